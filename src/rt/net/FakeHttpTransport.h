#pragma once

#include "rt/net/HttpRequest.h"
#include "rt/net/HttpTransport.h"
#include "rt/net/URLRequestHeader.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// A scripted reply of FakeHttpTransport:
//   FakeHttpReply::ok("{...}").delayed(2)
//   FakeHttpReply::withStatus(503)
//   FakeHttpReply::ok(bytes).inChunks(1024)
//   FakeHttpReply::dropped()
struct FakeHttpReply {
    int status = 200;
    std::vector<URLRequestHeader> headers;
    std::string body;
    // Polls (frames) between the one that reports "open" and the one that
    // brings the reply; 0 brings it in the same poll as "open".
    int delayFrames = 0;
    // Body bytes handed over per poll; 0 hands the whole body over at once.
    std::size_t chunkSize = 0;
    // The connection fails when the reply is due: no response, an I/O error.
    bool drop = false;
    // The transport refuses the URL (a security error) when the reply is due.
    bool refuse = false;

    static FakeHttpReply ok(std::string body) {
        FakeHttpReply reply;
        reply.body = std::move(body);
        return reply;
    }
    static FakeHttpReply withStatus(int status, std::string body = "") {
        FakeHttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static FakeHttpReply dropped() {
        FakeHttpReply reply;
        reply.drop = true;
        return reply;
    }
    static FakeHttpReply refused() {
        FakeHttpReply reply;
        reply.refuse = true;
        return reply;
    }
    FakeHttpReply delayed(int frames) && {
        delayFrames = frames;
        return std::move(*this);
    }
    FakeHttpReply inChunks(std::size_t bytesPerPoll) && {
        chunkSize = bytesPerPoll;
        return std::move(*this);
    }
    FakeHttpReply withHeader(std::string name, std::string value) && {
        headers.push_back({std::move(name), std::move(value)});
        return std::move(*this);
    }
};

// A transport that answers from a script, for tests of every layer. Each
// request is recorded; its reply comes from the responder when one is set and
// answers, else from the first matching rule, else a 404. One poll() is one
// frame: the first reports "open", the reply follows after delayFrames more.
class FakeHttpTransport final : public HttpTransport {
public:
    using Responder = std::function<std::optional<FakeHttpReply>(const HttpRequest& request)>;
    enum class Repeat { Always, Once };

    // Installs a new fake as the transport and returns it.
    static std::shared_ptr<FakeHttpTransport> install();

    // A rule for `url` and `method` ("" for any method). A url without "?"
    // matches requests whatever their query string; a url with "?" must match
    // whole. Rules are tried in the order they were added; a Once rule is
    // dropped after its first use.
    void reply(std::string method, std::string url, FakeHttpReply reply, Repeat repeat = Repeat::Always);
    void reply(std::string url, FakeHttpReply reply, Repeat repeat = Repeat::Always) {
        this->reply("", std::move(url), std::move(reply), repeat);
    }
    // Asked first for every request (matching on the body, say); nullopt
    // falls through to the rules.
    void setResponder(Responder responder) { m_Responder = std::move(responder); }
    void clearRules();

    // Every request started, in order.
    const std::vector<HttpRequest>& requests() const { return m_Requests; }
    const HttpRequest* lastRequest() const { return m_Requests.empty() ? nullptr : &m_Requests.back(); }
    void clearRequests() { m_Requests.clear(); }

    HttpTransferId start(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver) override;
    void cancel(HttpTransferId id) override;
    void poll() override;
    std::size_t activeTransfers() const override { return m_Transfers.size(); }

private:
    struct Rule {
        std::string method;
        std::string url;
        FakeHttpReply reply;
        Repeat repeat = Repeat::Always;
    };
    struct Transfer {
        HttpRequest request;
        std::shared_ptr<HttpReceiver> receiver;
        FakeHttpReply reply;
        bool isOpened = false;
        bool isHeadSent = false;
        int remainingDelay = 0;
        std::size_t bodySent = 0;
    };

    FakeHttpReply replyFor(const HttpRequest& request);
    void deliver(HttpTransferId id);

    Responder m_Responder;
    std::vector<Rule> m_Rules;
    std::vector<HttpRequest> m_Requests;
    std::map<HttpTransferId, Transfer> m_Transfers;
};

} // namespace rt
