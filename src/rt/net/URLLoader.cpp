/*
 * Gathers a response body through the hooks of a URLTransfer and converts it to the chosen data
 * format once the transfer succeeds. The loader keeps only a weak reference to the transfer, and
 * load() closes the previous one before it resets the counters.
 */
#include "rt/net/URLLoader.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/app/Log.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLTransfer.h"
#include "rt/net/URLVariables.h"

#include <utility>

namespace rt {

URLLoader::~URLLoader() {
    close();
}

void URLLoader::setDataFormat(std::string_view format) {
    if (format != kText && format != kBinary && format != kVariables)
        throw ArgumentError("Error #2008: Parameter dataFormat must be one of the accepted values.", 2008);
    m_DataFormat = format;
}

void URLLoader::load(const URLRequest& request) {
    close();
    m_Body.clear();
    m_BytesLoaded = 0;
    m_BytesTotal = 0;

    // The hooks capture a bare this, which is why the destructor calls close().
    URLTransfer::Hooks hooks;
    hooks.received = [this](std::string_view bytes) {
        m_Body.append(bytes);
        if (auto transfer = m_Transfer.lock()) {
            m_BytesLoaded = transfer->bytesLoaded();
            m_BytesTotal = transfer->bytesTotal();
        }
    };
    hooks.succeeded = [this] {
        std::string body = std::exchange(m_Body, {});
        // Without a known size the total is still 0 here: 500 bytes loaded make it 500.
        if (m_BytesTotal < m_BytesLoaded)
            m_BytesTotal = m_BytesLoaded;
        if (m_DataFormat == kBinary) {
            m_Data = ByteArray::create(std::vector<uint8_t>(body.begin(), body.end()));
            return true;
        }
        // Text and variables both decode through ByteArray, which deals with a byte order mark.
        const std::string text = ByteArray(std::vector<uint8_t>(body.begin(), body.end())).toString();
        if (m_DataFormat == kText) {
            m_Data = text;
            return true;
        }
        try {
            m_Data = URLVariables::create(text);
            return true;
        } catch (const Error& error) {
            // m_Data keeps the value of the previous response when the variables do not parse.
            Log::warning("URLLoader", error.message());
            return false;
        }
    };
    hooks.failed = [this] { m_Body.clear(); };
    m_Transfer = URLTransfer::start(*this, request, std::move(hooks));
}

void URLLoader::close() {
    m_Body.clear();
    // Last: cancelling may release this loader.
    if (auto transfer = std::exchange(m_Transfer, {}).lock())
        transfer->cancel();
}

} // namespace rt
