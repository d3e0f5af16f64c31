/*
 * Plays scripted replies through the real transport interface, one step per poll. start() records
 * the request and settles its reply at once; poll() then walks each transfer through open, delay,
 * head, body and end, keeping its progress in the transfer's entry in m_Transfers. Callbacks may
 * start or cancel transfers, so deliver() trusts no pointer into that map across a call to a
 * receiver.
 */
#include "rt/net/FakeHttpTransport.h"

#include "rt/net/HttpReceiver.h"
#include "rt/net/HttpResponseHead.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace rt {

namespace {

// With the rule "/a", both "/a" and "/a?x=1" match; with the rule "/a?x=1", neither "/a" nor
// "/a?x=2" does. A request without "?" gives npos, and substr then keeps the whole URL.
bool urlMatches(std::string_view ruleUrl, std::string_view requestUrl) {
    if (ruleUrl.find('?') != std::string_view::npos)
        return ruleUrl == requestUrl;
    return ruleUrl == requestUrl.substr(0, requestUrl.find('?'));
}

} // namespace

std::shared_ptr<FakeHttpTransport> FakeHttpTransport::install() {
    auto transport = std::make_shared<FakeHttpTransport>();
    setHttpTransport(transport);
    return transport;
}

void FakeHttpTransport::reply(std::string method, std::string url, FakeHttpReply reply, Repeat repeat) {
    m_Rules.push_back(Rule{std::move(method), std::move(url), std::move(reply), repeat});
}

// Also drops the responder. Transfers already started keep the reply they were given.
void FakeHttpTransport::clearRules() {
    m_Rules.clear();
    m_Responder = nullptr;
}

FakeHttpReply FakeHttpTransport::replyFor(const HttpRequest& request) {
    if (m_Responder) {
        if (std::optional<FakeHttpReply> reply = m_Responder(request))
            return std::move(*reply);
    }
    for (auto it = m_Rules.begin(); it != m_Rules.end(); ++it) {
        if (!it->method.empty() && it->method != request.method)
            continue;
        if (!urlMatches(it->url, request.url))
            continue;
        // Copied before the erase, which destroys the rule and invalidates the iterator.
        FakeHttpReply reply = it->reply;
        if (it->repeat == Repeat::Once)
            m_Rules.erase(it);
        return reply;
    }
    FakeHttpReply notFound;
    notFound.status = 404;
    notFound.body = "Not Found";
    return notFound;
}

HttpTransferId FakeHttpTransport::start(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver) {
    m_Requests.push_back(request);
    Transfer transfer;
    transfer.request = request;
    transfer.receiver = std::move(receiver);
    // Chosen here and not when the reply is due: a Once rule is used up even if the transfer is
    // cancelled before its first poll, and later rule changes do not touch it.
    transfer.reply = replyFor(request);
    transfer.remainingDelay = std::max(0, transfer.reply.delayFrames);
    const HttpTransferId id = nextTransferId();
    m_Transfers.emplace(id, std::move(transfer));
    return id;
}

void FakeHttpTransport::cancel(HttpTransferId id) {
    m_Transfers.erase(id);
}

void FakeHttpTransport::poll() {
    // A snapshot of the ids, since callbacks may change the map. Transfers started meanwhile wait
    // for the next poll; cancelled ones are skipped by deliver().
    std::vector<HttpTransferId> ids;
    ids.reserve(m_Transfers.size());
    for (const auto& entry : m_Transfers)
        ids.push_back(entry.first);
    for (const HttpTransferId id : ids)
        deliver(id);
}

void FakeHttpTransport::deliver(HttpTransferId id) {
    // Receivers may cancel while they hear: look the transfer up after each call.
    auto find = [&]() -> Transfer* {
        auto it = m_Transfers.find(id);
        return it == m_Transfers.end() ? nullptr : &it->second;
    };
    auto end = [&](HttpEnd how, std::string_view detail) {
        // The entry goes before the receiver hears the end, so activeTransfers() no longer counts
        // it and a cancel from the callback finds nothing. The moved pointer keeps the receiver
        // alive for the call.
        auto receiver = std::move(m_Transfers.at(id).receiver);
        m_Transfers.erase(id);
        receiver->httpEnded(how, detail);
    };
    Transfer* transfer = find();
    if (!transfer)
        return;
    if (!transfer->isOpened) {
        transfer->isOpened = true;
        // An owning copy: a cancel inside the callback erases the entry and its reference to the
        // receiver.
        auto receiver = transfer->receiver;
        receiver->httpOpened();
        if (!(transfer = find()))
            return;
    } else if (transfer->remainingDelay > 0) {
        // Not reached in the poll that opens. With delayFrames 2, poll 1 opens, poll 2 counts down
        // to 1 and poll 3 reaches 0 and goes on to the reply.
        --transfer->remainingDelay;
    }
    if (transfer->remainingDelay > 0)
        return;

    const FakeHttpReply& reply = transfer->reply;
    if (reply.drop)
        return end(HttpEnd::Failed, "connection dropped (scripted)");
    if (reply.refuse)
        return end(HttpEnd::Refused, "refused (scripted)");
    if (!transfer->isHeadSent) {
        transfer->isHeadSent = true;
        HttpResponseHead head;
        head.status = reply.status;
        head.headers = reply.headers;
        head.url = transfer->request.url;
        // Taken from the scripted body whatever the headers say, so an empty body reports 0, not
        // -1.
        head.contentLength = static_cast<int64_t>(reply.body.size());
        auto receiver = transfer->receiver;
        receiver->httpResponded(head);
        if (!(transfer = find()))
            return;
    }
    const std::string& body = transfer->reply.body;
    if (transfer->bodySent < body.size()) {
        // A 2500 byte body with chunkSize 1024 arrives as 1024, 1024 and 452 bytes over three
        // polls; the last one also ends the transfer.
        const std::size_t chunk = transfer->reply.chunkSize > 0 ? transfer->reply.chunkSize : body.size();
        const std::size_t count = std::min(chunk, body.size() - transfer->bodySent);
        const std::string_view bytes = std::string_view(body).substr(transfer->bodySent, count);
        transfer->bodySent += count;
        // The reply lives in the transfer, which a listener may cancel: hand over a copy.
        const std::string copy(bytes);
        auto receiver = transfer->receiver;
        receiver->httpReceived(copy);
        if (!(transfer = find()))
            return;
        if (transfer->bodySent < transfer->reply.body.size())
            return;
    }
    end(HttpEnd::Completed, "");
}

} // namespace rt
