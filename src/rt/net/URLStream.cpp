/*
 * Feeds the bytes of one transfer at a time into a buffer that callers read from. The hooks given
 * to the transfer capture this stream by raw pointer, so the transfer has to be cancelled before
 * the stream goes away or loads again. New bytes are appended without moving the read position,
 * except when the part already read is cut off.
 */
#include "rt/net/URLStream.h"

#include "rt/lang/Error.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLTransfer.h"

#include <utility>

namespace rt {

namespace {

// Read bytes are dropped from the buffer once they are this many and more
// than half of it.
constexpr uint32_t kCompactThreshold = 64 * 1024;

} // namespace

URLStream::~URLStream() {
    if (auto transfer = std::exchange(m_Transfer, {}).lock())
        transfer->cancel();
}

void URLStream::load(const URLRequest& request) {
    // The member is emptied before cancel() runs, so a nested call finds no transfer to cancel a
    // second time.
    if (auto transfer = std::exchange(m_Transfer, {}).lock())
        transfer->cancel();
    const Endian endian = m_Buffer.endian();
    m_Buffer.clear();
    m_Buffer.setEndian(endian);
    m_IsConnected = true;

    URLTransfer::Hooks hooks;
    hooks.received = [this](std::string_view bytes) { append(bytes); };
    // The buffer is left alone here, so bytes received before a failure can still be read.
    hooks.failed = [this] { m_IsConnected = false; };
    m_Transfer = URLTransfer::start(*this, request, std::move(hooks));
}

void URLStream::close() {
    if (!m_IsConnected)
        throw Error("Error #2029: This URLStream object does not have a stream opened.", 2029, "IOError");
    m_IsConnected = false;
    const Endian endian = m_Buffer.endian();
    m_Buffer.clear();
    m_Buffer.setEndian(endian);
    // Last: cancelling may release this stream.
    if (auto transfer = std::exchange(m_Transfer, {}).lock())
        transfer->cancel();
}

void URLStream::append(std::string_view bytes) {
    std::vector<uint8_t>& storage = m_Buffer.bytes();
    const uint32_t position = m_Buffer.position();
    // With position 70000 in 100000 bytes, both tests hold: 70000 bytes are erased, 30000 stay and
    // the position becomes 0. Waiting for more than half keeps the bytes moved below the bytes
    // dropped.
    if (position >= kCompactThreshold && position > storage.size() / 2) {
        const size_t consumed = std::min<size_t>(position, storage.size());
        storage.erase(storage.begin(), storage.begin() + static_cast<std::ptrdiff_t>(consumed));
        m_Buffer.setPosition(position - static_cast<uint32_t>(consumed));
    }
    storage.insert(storage.end(), bytes.begin(), bytes.end());
}

} // namespace rt
