#pragma once

#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class URLRequest;
class URLTransfer;

// The runtime's loader: fetches a whole response and hands it over as `data`
// when "complete" is dispatched. Events, in order: "open",
// "httpResponseStatus", "progress" (any number), then "httpStatus" and
// "complete" — or "httpStatus" and "ioError" (status 400 and above, or no
// response) or "securityError". Everything is dispatched from the frame
// pump, never inside load(). A closed loader dispatches nothing more.
class URLLoader : public EventDispatcher {
public:
    // Data formats.
    static constexpr const char* kText = "text";
    static constexpr const char* kBinary = "binary";
    static constexpr const char* kVariables = "variables";

    static std::shared_ptr<URLLoader> create() { return std::make_shared<URLLoader>(); }

    URLLoader() = default;
    ~URLLoader() override;

    // "text" (data is the body as a string; a UTF-8 or UTF-16 byte order mark
    // is honoured), "binary" (a ByteArray at position 0) or "variables"
    // (URLVariables decoded from the body). Other names throw
    // rt::ArgumentError #2008.
    const std::string& dataFormat() const { return m_DataFormat; }
    void setDataFormat(std::string_view format);

    // The last completed response; undefined before the first.
    const Value& data() const { return m_Data; }
    uint64_t bytesLoaded() const { return m_BytesLoaded; }
    // 0 while the size is not known.
    uint64_t bytesTotal() const { return m_BytesTotal; }

    // Starts the request; a load in progress is closed first.
    void load(const URLRequest& request);
    // Stops the load in progress; nothing more is dispatched for it.
    void close();

private:
    std::weak_ptr<URLTransfer> m_Transfer;
    std::string m_DataFormat = kText;
    Value m_Data;
    std::string m_Body;
    uint64_t m_BytesLoaded = 0;
    uint64_t m_BytesTotal = 0;
};

} // namespace rt
