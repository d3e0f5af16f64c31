/*
 * Runs HTTP transfers on one libcurl multi handle and reports their progress to receivers. start()
 * sets up an easy handle and queues it, and poll() then drives curl, whose callbacks only collect
 * the head and body in a Transfer. Once curl has returned, deliver() passes on what has gathered,
 * in the order opened, head, data, end. Because receivers are called outside curl's callbacks,
 * they may start or cancel transfers from inside a report. wait() only blocks until there is
 * activity, so progress still needs a poll() after it.
 */
#include "rt/net/CurlHttpTransport.h"

#include "rt/app/Config.h"
#include "rt/net/HttpReceiver.h"
#include "rt/net/HttpRequest.h"
#include "rt/net/HttpResponseHead.h"
#include "rt/app/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

namespace {

constexpr const char* kCurlHttpTransportLog = "CurlHttpTransport";
// Loopback never goes through a proxy, whatever the environment says.
constexpr const char* kNoProxyHosts = "localhost,127.0.0.1,::1";
// Going past this limit makes curl fail the transfer, which endOf reports as Failed.
constexpr long kMaxRedirects = 10;

// curl's global set-up has to come before other curl calls, and call_once keeps transports built
// on several threads from running it twice.
void initCurlOnce() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Line ends are cut only at the back, so the "\r\n" line that closes a header block becomes empty.
// The result points into the caller's text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// The casts matter because tolower is undefined for negative char values. Texts of different
// lengths compare unequal.
bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Judges the transfer, not the HTTP status: a 404 that arrives whole is Completed.
HttpEnd endOf(CURLcode code) {
    if (code == CURLE_OK)
        return HttpEnd::Completed;
    if (code == CURLE_UNSUPPORTED_PROTOCOL)
        return HttpEnd::Refused;
    return HttpEnd::Failed;
}

} // namespace

// ---- one transfer ----------------------------------------------------------------

namespace {

// Curl holds raw pointers to this object and its error buffer, so it must stay at one address
// while its easy handle is in use; that is why the map stores it through unique_ptr.
struct Transfer {
    HttpTransferId id = kNoHttpTransfer;
    std::shared_ptr<HttpReceiver> receiver;
    EasyHandle easy;
    HeaderList headers;
    std::string requestUrl;
    bool followRedirects = true;

    // Collected by curl's callbacks, handed over by poll().
    std::string pendingData;
    // The block fields describe the header block being read and start afresh with each status
    // line; finishHead copies them into head once the block proves final.
    int blockStatus = 0;
    std::vector<URLRequestHeader> blockHeaders;
    bool hasBlockLocation = false;
    bool isHeadReady = false;
    HttpResponseHead head;

    // The first two flags record what deliver() has already reported, so a receiver hears of the
    // opening and of the head once each. isDone and result are set by poll() from curl's
    // completion message.
    bool isOpened = false;
    bool isHeadDelivered = false;
    bool isDone = false;
    CURLcode result = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The data is not zero-terminated, so the size must be passed along. Returning another count than
// was offered would make curl abort the transfer.
size_t writeCallback(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->pendingData.append(data, size * count);
    return size * count;
}

// Reads the effective URL and length from curl while the easy handle still exists. After followed
// redirects the URL is the last one requested, and a length of -1 means the size is not known.
void finishHead(Transfer& transfer) {
    transfer.head.status = transfer.blockStatus;
    transfer.head.headers = transfer.blockHeaders;
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    transfer.head.url = effectiveUrl ? effectiveUrl : transfer.requestUrl;
    transfer.head.redirected = transfer.head.url != transfer.requestUrl;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer.head.contentLength = length;
    transfer.isHeadReady = true;
}

// Called once per header line, status lines and the blank line that ends each
// block included. Interim blocks (100 Continue, redirects curl follows) are
// dropped; the head of the final response is kept.
size_t headerCallback(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // Headers of an earlier block, such as a redirect's, must not mix with those of the next
        // response.
        transfer->blockHeaders.clear();
        transfer->hasBlockLocation = false;
        transfer->blockStatus = 0;
        const size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            int status = 0;
            // Three digits, whatever follows.
            const size_t end = std::min(line.size(), space + 4);
            // For "HTTP/1.1 404 Not Found" the space is at 8 and end is 12, so indexes 9 to 11
            // build 4, 40, 404. "HTTP/2 200" works the same way from its space at 6.
            for (size_t index = space + 1; index < end && line[index] >= '0' && line[index] <= '9'; ++index)
                status = status * 10 + (line[index] - '0');
            transfer->blockStatus = status;
        }
        return line.size();
    }
    if (trimmed(line).empty()) {
        const int status = transfer->blockStatus;
        const bool isInterim = status >= 100 && status < 200;
        // A 302 with a Location is skipped only when curl will follow it. With redirects off, or
        // for a 304 without a Location, the block is the final answer.
        const bool isFollowed =
            transfer->followRedirects && status >= 300 && status < 400 && transfer->hasBlockLocation;
        if (!isInterim && !isFollowed && !transfer->isHeadReady)
            finishHead(*transfer);
        return line.size();
    }
    // Splitting at the first colon keeps later ones in the value: "Host: a:80" gives "Host" and
    // "a:80". Repeated names stay separate entries in arrival order.
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        URLRequestHeader header{std::string(trimmed(line.substr(0, colon))),
                                std::string(trimmed(line.substr(colon + 1)))};
        if (equalsIgnoringCase(header.name, "Location"))
            transfer->hasBlockLocation = true;
        transfer->blockHeaders.push_back(std::move(header));
    }
    return line.size();
}

} // namespace

// ---- the transport ------------------------------------------------------------------

struct CurlHttpTransport::Impl {
    Options options;
    // Declared before transfers, so it is destroyed after them and the easy handles are gone
    // before the multi handle is cleaned up.
    MultiHandle multi;
    // Ordered by id, so receivers hear about transfers in the order they started.
    std::map<HttpTransferId, std::unique_ptr<Transfer>> transfers;
    std::size_t connectionsOpened = 0;

    // The easy handle must leave the multi handle first, since erasing the entry destroys the
    // Transfer and cleans the easy handle up.
    void remove(std::map<HttpTransferId, std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi.get(), it->second->easy.get());
        transfers.erase(it);
    }
    void deliver(HttpTransferId id);
};

namespace {

CurlHttpTransport::Options optionsFromSettings() {
    // "httpCaFile": a PEM file of certificate authorities to trust besides
    // the system's (a server with its own certificate); empty for none.
    Config& config = Config::instance();
    // A key that is already defined keeps its value; the empty default means no CURLOPT_CAINFO is
    // set.
    if (!config.has("httpCaFile"))
        config.define("httpCaFile", "");
    CurlHttpTransport::Options options;
    options.caFile = config.getString("httpCaFile");
    return options;
}

} // namespace

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(optionsFromSettings()) {}

CurlHttpTransport::CurlHttpTransport(Options options) : m_Impl(std::make_unique<Impl>()) {
    initCurlOnce();
    m_Impl->options = std::move(options);
    m_Impl->multi.reset(curl_multi_init());
}

// Transfers still running are dropped without httpEnded, so receivers get no last report from
// here.
CurlHttpTransport::~CurlHttpTransport() {
    while (!m_Impl->transfers.empty())
        m_Impl->remove(m_Impl->transfers.begin());
}

// Nothing is reported from here, so the caller has the id before the receiver hears of the
// transfer in a later poll(). Curl copies string options, so the request need not outlive the
// call.
HttpTransferId CurlHttpTransport::start(const HttpRequest& request, std::shared_ptr<HttpReceiver> receiver) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextTransferId();
    transfer->receiver = std::move(receiver);
    transfer->requestUrl = request.url;
    transfer->followRedirects = request.followRedirects;
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Another scheme, in the request or in a redirect, ends with CURLE_UNSUPPORTED_PROTOCOL, which
    // endOf turns into Refused.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, kNoProxyHosts);
    // Lets poll() get from curl's completion message back to this Transfer. The pointer stays good
    // when the unique_ptr moves into the map.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &headerCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (!m_Impl->options.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_Impl->options.caFile.c_str());

    // The idle time-out: the connection must be made, and then bytes must keep
    // coming, within it (curl counts the second in whole seconds).
    const int idleMs =
        request.idleTimeoutMs > 0 ? request.idleTimeoutMs : m_Impl->options.defaultIdleTimeoutMs;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(idleMs));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounds up to whole seconds: 2500 ms gives 3 and 200 ms gives 1. The minimum of 1 matters
    // because curl takes 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, (idleMs + 999) / 1000)));

    const std::string& method = request.method;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Tells curl that no body follows; naming HEAD through CURLOPT_CUSTOMREQUEST alone would
        // leave it waiting for one.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method == "POST")
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // The size must be set before the copy: curl then takes that many bytes, zero bytes
        // included, instead of stopping at the first zero. An empty body is sent with length 0.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    // An empty "Expect:" stops curl from waiting for 100 Continue before large bodies.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const URLRequestHeader& header : request.headers)
        list = curl_slist_append(list, (header.name + ": " + header.value).c_str());
    // Curl keeps only the pointer to the list, so the Transfer owns it for as long as the easy
    // handle may use it.
    transfer->headers.reset(list);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    // Saved first because the move below empties transfer.
    const HttpTransferId id = transfer->id;
    curl_multi_add_handle(m_Impl->multi.get(), easy);
    m_Impl->transfers.emplace(id, std::move(transfer));
    return id;
}

// The receiver gets no httpEnded for a cancelled transfer. An id that is unknown or already ended
// is ignored.
void CurlHttpTransport::cancel(HttpTransferId id) {
    if (auto it = m_Impl->transfers.find(id); it != m_Impl->transfers.end())
        m_Impl->remove(it);
}

std::size_t CurlHttpTransport::activeTransfers() const {
    return m_Impl->transfers.size();
}

std::size_t CurlHttpTransport::connectionsOpened() const {
    return m_Impl->connectionsOpened;
}

void CurlHttpTransport::wait(int timeoutMs) {
    if (m_Impl->transfers.empty())
        return;
    int ready = 0;
    curl_multi_poll(m_Impl->multi.get(), nullptr, 0, timeoutMs, &ready);
}

void CurlHttpTransport::poll() {
    if (m_Impl->transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(m_Impl->multi.get(), &running);
    int queued = 0;
    // All messages are read before any receiver runs, because a message is no longer valid once
    // its easy handle is removed. The outcome is stored in the Transfer for deliver().
    while (CURLMsg* message = curl_multi_info_read(m_Impl->multi.get(), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer)
            continue;
        transfer->isDone = true;
        transfer->result = message->data.result;
        // Counts new connections only: 0 when one was reused, more than 1 when redirects needed
        // others. Cancelled transfers do not reach this count.
        long connects = 0;
        if (curl_easy_getinfo(message->easy_handle, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK &&
            connects > 0)
            m_Impl->connectionsOpened += static_cast<std::size_t>(connects);
    }

    // Receivers may cancel or start transfers while they hear: walk a snapshot
    // of ids and look each one up again before every report.
    std::vector<HttpTransferId> ids;
    // A transfer started during these reports is not in the snapshot and is first heard of in the
    // next poll().
    ids.reserve(m_Impl->transfers.size());
    for (const auto& [id, transfer] : m_Impl->transfers)
        ids.push_back(id);
    for (const HttpTransferId id : ids)
        m_Impl->deliver(id);
}

// One call can pass on several stages, so a short response may go from opened to ended in a single
// poll().
void CurlHttpTransport::Impl::deliver(HttpTransferId id) {
    auto find = [&]() -> Transfer* {
        auto it = transfers.find(id);
        return it == transfers.end() ? nullptr : it->second.get();
    };
    Transfer* transfer = find();
    if (!transfer)
        return;
    // Each report may run listeners that cancel this transfer: keep the
    // receiver alive across the call and look the transfer up again after it.
    if (!transfer->isOpened) {
        // Set before the call, so a receiver that polls again from inside it does not hear the
        // opening twice.
        transfer->isOpened = true;
        auto receiver = transfer->receiver;
        receiver->httpOpened();
        if (!(transfer = find()))
            return;
    }
    // A transfer that succeeded without a final header block still gets a head, so httpResponded
    // comes before a Completed end. A failed one may end without any head.
    if (!transfer->isHeadReady && transfer->isDone && transfer->result == CURLE_OK)
        finishHead(*transfer);
    if (transfer->isHeadReady && !transfer->isHeadDelivered) {
        transfer->isHeadDelivered = true;
        auto receiver = transfer->receiver;
        receiver->httpResponded(transfer->head);
        if (!(transfer = find()))
            return;
    }
    if (!transfer->pendingData.empty()) {
        // Takes the bytes out before the call, so they survive a cancel that destroys the Transfer
        // and are not delivered twice.
        std::string data = std::move(transfer->pendingData);
        transfer->pendingData.clear();
        auto receiver = transfer->receiver;
        receiver->httpReceived(data);
        if (!(transfer = find()))
            return;
    }
    if (!transfer->isDone)
        return;
    const HttpEnd end = endOf(transfer->result);
    std::string detail;
    if (end != HttpEnd::Completed) {
        // Curl's own message is more specific, but the buffer may be empty; the general text for
        // the code then stands in.
        detail = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(transfer->result);
        // Without the query: it may carry session values.
        const std::string_view url = transfer->requestUrl;
        Log::info(kCurlHttpTransportLog, std::string(url.substr(0, url.find('?'))) + ": " + detail);
    }
    auto receiver = transfer->receiver;
    // Removed before the last report, so the receiver finds the transfer gone from
    // activeTransfers() and may start another at once. From here only the local copies can be
    // used, as the Transfer is destroyed.
    remove(transfers.find(id));
    receiver->httpEnded(end, detail);
}

} // namespace rt
