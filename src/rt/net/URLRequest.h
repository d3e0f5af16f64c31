#pragma once

#include "rt/net/HttpRequest.h"
#include "rt/lang/Object.h"
#include "rt/net/URLRequestHeader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The runtime's request: a URL, a method and the data to send. `data` may be
// URLVariables (sent URL-encoded), a ByteArray (sent as it is) or any other
// value (sent as its text). For GET the variables or text become the query
// string; for the other methods they are the body.
class URLRequest : public Object {
public:
    static constexpr const char* kGet = "GET";
    static constexpr const char* kPost = "POST";
    static constexpr const char* kPut = "PUT";
    static constexpr const char* kDelete = "DELETE";
    static constexpr const char* kHead = "HEAD";
    static constexpr const char* kOptions = "OPTIONS";
    // The content type when none is set, as the runtime sends it.
    static constexpr const char* kDefaultContentType = "application/x-www-form-urlencoded";

    static std::shared_ptr<URLRequest> create(std::string url = "") {
        return std::make_shared<URLRequest>(std::move(url));
    }

    explicit URLRequest(std::string url = "") : m_Url(std::move(url)) {}

    const std::string& url() const { return m_Url; }
    void setUrl(std::string url) { m_Url = std::move(url); }
    const std::string& method() const { return m_Method; }
    // One of the methods above (throws rt::ArgumentError #2008 for others).
    void setMethod(std::string_view method);
    const Value& data() const { return m_Data; }
    void setData(Value data) { m_Data = std::move(data); }
    // "" sends kDefaultContentType.
    const std::string& contentType() const { return m_ContentType; }
    void setContentType(std::string contentType) { m_ContentType = std::move(contentType); }
    const std::vector<URLRequestHeader>& requestHeaders() const { return m_RequestHeaders; }
    void setRequestHeaders(std::vector<URLRequestHeader> headers) { m_RequestHeaders = std::move(headers); }
    // Milliseconds without progress before the transfer fails; 0 for the default.
    double idleTimeout() const { return m_IdleTimeout; }
    void setIdleTimeout(double milliseconds) { m_IdleTimeout = milliseconds; }
    bool followRedirects() const { return m_FollowRedirects; }
    void setFollowRedirects(bool follow) { m_FollowRedirects = follow; }
    // The runtime's HTTP cache switches. We keep no HTTP cache, so both are
    // stored and have no effect: every request goes to the server.
    bool useCache() const { return m_UseCache; }
    void setUseCache(bool useCache) { m_UseCache = useCache; }
    bool cacheResponse() const { return m_CacheResponse; }
    void setCacheResponse(bool cacheResponse) { m_CacheResponse = cacheResponse; }

    // What goes on the wire: the URL with its query, the headers and the body.
    HttpRequest toHttpRequest() const;

private:
    std::string m_Url;
    std::string m_Method = kGet;
    Value m_Data;
    std::string m_ContentType;
    std::vector<URLRequestHeader> m_RequestHeaders;
    double m_IdleTimeout = 0;
    bool m_FollowRedirects = true;
    bool m_UseCache = true;
    bool m_CacheResponse = true;
};

} // namespace rt
