/*
 * Checks the request method and flattens the stored settings into an HttpRequest. The conversion
 * is const and builds a fresh object on each call, so the stored URL and headers are never altered
 * by it. The method decides where the data goes, the query for GET and HEAD and the body
 * otherwise, and also whether a content type is added.
 */
#include "rt/net/URLRequest.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLVariables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace rt {

void URLRequest::setMethod(std::string_view method) {
    static constexpr std::array<std::string_view, 6> kMethods = {kGet, kPost, kPut, kDelete, kHead, kOptions};
    for (const std::string_view known : kMethods) {
        // The match is exact, so "get" throws; a rejected value leaves the earlier method in
        // place.
        if (method == known) {
            m_Method = known;
            return;
        }
    }
    throw ArgumentError("Error #2008: Parameter method must be one of the accepted values.", 2008);
}

HttpRequest URLRequest::toHttpRequest() const {
    HttpRequest request;
    request.url = m_Url;
    request.method = m_Method;
    request.headers = m_RequestHeaders;
    request.followRedirects = m_FollowRedirects;
    // Zero, negative, infinite and NaN timeouts leave the field untouched. Rounding up turns 0.4
    // into 1 instead of 0.
    if (m_IdleTimeout > 0 && std::isfinite(m_IdleTimeout))
        request.idleTimeoutMs = num::toIntClamped(std::ceil(m_IdleTimeout));

    const bool isQuery = m_Method == kGet || m_Method == kHead;
    if (auto bytes = m_Data.as<ByteArray>()) {
        if (!isQuery)
            request.body.assign(reinterpret_cast<const char*>(bytes->data()), bytes->length());
    } else if (!m_Data.isNullish()) {
        auto variables = m_Data.as<URLVariables>();
        std::string text = variables ? variables->toString() : m_Data.toString();
        if (isQuery) {
            if (!text.empty()) {
                // With the text "b=2", "page" becomes "page?b=2" and "page?a=1" becomes
                // "page?a=1&b=2".
                request.url += request.url.find('?') == std::string::npos ? '?' : '&';
                request.url += text;
            }
        } else {
            request.body = std::move(text);
        }
    }
    const bool hasContentType =
        std::any_of(request.headers.begin(), request.headers.end(), [](const auto& header) {
            // The length test must come first, because std::equal reads as many characters of the
            // literal as the name has.
            return header.name.size() == 12 &&
                   std::equal(header.name.begin(), header.name.end(), "content-type", [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == b;
                   });
        });
    if (!isQuery && !hasContentType)
        request.headers.push_back(
            {"Content-Type", m_ContentType.empty() ? kDefaultContentType : m_ContentType});
    return request;
}

} // namespace rt
