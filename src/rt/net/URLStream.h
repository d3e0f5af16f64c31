#pragma once

#include "rt/amf/ByteArray.h"
#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class URLRequest;
class URLTransfer;

// The runtime's streaming loader: the bytes of the response can be read as
// they arrive. Each "progress" event follows a batch of new bytes, which
// raises bytesAvailable; the reads consume them in the byte order of
// `endian`. Reading more than is available throws rt::EOFError, as the
// runtime does. The events are those of URLLoader.
//
// `connected` is true from load() until close() or a failure; it stays true
// after "complete" so the rest can still be read. close() drops the unread
// bytes and throws the runtime's IOError #2029 when nothing is open.
class URLStream : public EventDispatcher {
public:
    static std::shared_ptr<URLStream> create() { return std::make_shared<URLStream>(); }

    URLStream() = default;
    ~URLStream() override;

    // Starts the request; a load in progress is dropped first, with its unread bytes.
    void load(const URLRequest& request);
    void close();
    bool connected() const { return m_IsConnected; }

    uint32_t bytesAvailable() const { return m_Buffer.bytesAvailable(); }
    Endian endian() const { return m_Buffer.endian(); }
    void setEndian(Endian endian) { m_Buffer.setEndian(endian); }

    // ---- reading (as ByteArray's) ----
    void readBytes(ByteArray& target, uint32_t offset = 0, uint32_t length = 0) {
        m_Buffer.readBytes(target, offset, length);
    }
    std::string readUTFBytes(uint32_t length) { return m_Buffer.readUTFBytes(length); }
    std::string readUTF() { return m_Buffer.readUTF(); }
    std::string readMultiByte(uint32_t length, std::string_view charSet) {
        return m_Buffer.readMultiByte(length, charSet);
    }
    bool readBoolean() { return m_Buffer.readBoolean(); }
    int32_t readByte() { return m_Buffer.readByte(); }
    uint32_t readUnsignedByte() { return m_Buffer.readUnsignedByte(); }
    int32_t readShort() { return m_Buffer.readShort(); }
    uint32_t readUnsignedShort() { return m_Buffer.readUnsignedShort(); }
    int32_t readInt() { return m_Buffer.readInt(); }
    uint32_t readUnsignedInt() { return m_Buffer.readUnsignedInt(); }
    double readFloat() { return m_Buffer.readFloat(); }
    double readDouble() { return m_Buffer.readDouble(); }
    Value readObject() { return m_Buffer.readObject(); }

private:
    void append(std::string_view bytes);

    std::weak_ptr<URLTransfer> m_Transfer;
    // Received bytes; the position is the read position. Bytes already read
    // are dropped now and then so a long download does not pile up.
    ByteArray m_Buffer;
    bool m_IsConnected = false;
};

} // namespace rt
