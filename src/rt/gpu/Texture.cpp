/*
 * Fills the mip levels of a texture, either one at a time from bitmaps or bytes, or several at
 * once from an ATF container. Single uploads check the level number, work out that level's size
 * and leave conversion and size checks to TextureBase. The container path validates the whole
 * header against this texture first, then walks the level data with one running position and
 * passes on just the DXT part. An asynchronous call differs only in the event queued after the
 * upload.
 */
#include "rt/gpu/Texture.h"

#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <string>

namespace rt {

namespace {

// Reads the big-endian lengths and header fields of an ATF container.
class AtfReader {
public:
    explicit AtfReader(std::span<const uint8_t> data) : m_Data(data) {}

    uint8_t byteAt(std::size_t offset) const {
        // Header fields and length prefixes pass through this check, so truncated data throws
        // instead of being read past its end.
        if (offset >= m_Data.size())
            throw Error("Texture: the ATF data ends inside its header", 3679);
        return m_Data[offset];
    }
    uint32_t readLength(std::size_t& position, bool isWide) const {
        // Takes 4 bytes when wide, otherwise 3, most significant first, and leaves position just
        // after them. The bytes 00 01 02 give 258.
        uint32_t value = 0;
        for (int index = 0; index < (isWide ? 4 : 3); ++index)
            value = value << 8 | byteAt(position++);
        return value;
    }
    std::span<const uint8_t> readBlob(std::size_t& position, bool isWide) const {
        const uint32_t length = readLength(position, isWide);
        // Compares with the bytes that remain instead of adding length to position, so a huge
        // length cannot wrap the sum.
        if (length > m_Data.size() - std::min(position, m_Data.size()))
            throw Error("Texture: the ATF data ends inside a texture level", 3679);
        const std::span<const uint8_t> blob = m_Data.subspan(position, length);
        position += length;
        return blob;
    }

private:
    std::span<const uint8_t> m_Data;
};

} // namespace

Texture::Texture(Context3D& context, int width, int height, Context3DTextureFormat format,
                 bool optimizeForRenderToTexture, int streamingLevels)
    : TextureBase(context, Context3DResourceKind::Texture, width, height, format, optimizeForRenderToTexture),
      m_StreamingLevels(streamingLevels) {}

Texture::~Texture() = default;

int Texture::levelCount() const {
    int levels = 1;
    // Halves the longer side until it reaches 1. For 8 x 2 the sides 8, 4, 2 and 1 give 4 levels.
    for (int side = std::max(width(), height()); side > 1; side >>= 1)
        ++levels;
    return levels;
}

void Texture::checkLevel(int miplevel) const {
    if (miplevel < 0 || miplevel >= levelCount())
        throw RangeError("Texture: mip level " + std::to_string(miplevel) + " is out of range", 3680);
}

void Texture::uploadFromBitmapData(const BitmapData& source, int miplevel) {
    // Must come before the shifts below, because shifting by a negative or too large count is
    // undefined.
    checkLevel(miplevel);
    // The shorter side reaches zero first and is held at 1: level 2 of an 8 x 2 texture is 2 x 1.
    uploadBitmapLevel(source, miplevel, std::max(1, width() >> miplevel), std::max(1, height() >> miplevel));
}

void Texture::uploadFromByteArray(const ByteArray& data, int byteArrayOffset, int miplevel) {
    if (byteArrayOffset < 0 || static_cast<uint32_t>(byteArrayOffset) > data.length())
        throw RangeError("Texture: byte array offset " + std::to_string(byteArrayOffset) + " is out of range",
                         3768);
    uploadFromBytes(
        std::span(data.data() + byteArrayOffset, data.length() - static_cast<uint32_t>(byteArrayOffset)),
        miplevel);
}

void Texture::uploadFromBytes(std::span<const uint8_t> data, int miplevel) {
    checkLevel(miplevel);
    uploadBytesLevel(data, miplevel, std::max(1, width() >> miplevel), std::max(1, height() >> miplevel));
}

void Texture::uploadCompressedTextureFromByteArray(const ByteArray& data, int byteArrayOffset, bool async) {
    if (byteArrayOffset < 0 || static_cast<uint32_t>(byteArrayOffset) > data.length())
        throw RangeError("Texture: byte array offset " + std::to_string(byteArrayOffset) + " is out of range",
                         3768);
    uploadCompressedTexture(
        std::span(data.data() + byteArrayOffset, data.length() - static_cast<uint32_t>(byteArrayOffset)),
        async);
}

// The ATF container: "ATF", then either the older header (24-bit length at 3,
// format at 6) or the newer one (0xFF at 6, version at 7, 32-bit length at 8,
// format at 12). The format byte's low 7 bits are the format code, bit 7 marks
// a cube map; then come log2 of width and height and the number of levels.
// Each level of the raw block formats (codes 3 and 5) holds length-prefixed
// blobs: DXT, PVRTC, ETC1 and, from version 3, ETC2. Only DXT is used here;
// an empty blob is allowed for the others.
void Texture::uploadCompressedTexture(std::span<const uint8_t> atfData, bool async) {
    // The returned context is not used here. The call stands first so that an exception from it
    // comes ahead of any ATF error.
    liveContext("Texture");
    const AtfReader reader(atfData);
    if (atfData.size() < 3 || atfData[0] != 'A' || atfData[1] != 'T' || atfData[2] != 'F')
        throw Error("Texture: the data is not ATF", 3679);
    const bool isNewer = reader.byteAt(6) == 0xFF;
    const int version = isNewer ? reader.byteAt(7) : 0;
    // Position now moves through format, width, height and level count in that order. The first
    // blob therefore starts at byte 16 with the newer header and at byte 10 with the older one.
    std::size_t position = isNewer ? 12 : 6;
    const uint8_t formatByte = reader.byteAt(position++);
    const int formatCode = formatByte & 0x7F;
    const int log2Width = reader.byteAt(position++);
    const int log2Height = reader.byteAt(position++);
    int levels = reader.byteAt(position++);
    // In the newer header a nonzero byte 5 overrides the level count: an odd value means one
    // level, otherwise the upper 7 bits hold the count, so 0x08 gives 4. In the older header byte
    // 5 belongs to the length and is left alone.
    if (isNewer && atfData[5] != 0)
        levels = (atfData[5] & 1) ? 1 : (atfData[5] >> 1) & 0x7F;

    if (formatByte & 0x80)
        throw Error("Texture: ATF cube maps need a cube texture", 3679);
    if (formatCode != 3 && formatCode != 5)
        throw Error("Texture: ATF format code " + std::to_string(formatCode) +
                        " is not supported (raw DXT blocks, codes 3 and 5, are)",
                    3679);
    const Context3DTextureFormat atfFormat =
        formatCode == 3 ? Context3DTextureFormat::Compressed : Context3DTextureFormat::CompressedAlpha;
    if (atfFormat != format())
        throw Error("Texture: the ATF data is " + std::string(toName(atfFormat)) + " but the texture is " +
                        std::string(toName(format())),
                    3679);
    // The limit of 12 is tested first, which keeps the shifts within int and caps a side at 4096.
    if (log2Width > 12 || log2Height > 12 || (1 << log2Width) != width() || (1 << log2Height) != height())
        throw Error("Texture: the ATF data's size does not match the texture's " + std::to_string(width()) +
                        " x " + std::to_string(height()),
                    3679);
    // A count of 0 still reads one level, and a count beyond the full chain is cut to it.
    levels = std::clamp(levels, 1, levelCount());

    const int blobsPerLevel = version >= 3 ? 4 : 3;
    for (int level = 0; level < levels; ++level) {
        const std::span<const uint8_t> dxt = reader.readBlob(position, isNewer);
        // These blobs are read only to move position past them. Skipping this would make the next
        // level start at the wrong length prefix.
        for (int blob = 1; blob < blobsPerLevel; ++blob)
            reader.readBlob(position, isNewer);
        uploadBytesLevel(dxt, level, std::max(1, width() >> level), std::max(1, height() >> level));
    }

    if (async) {
        // The queued call holds no ownership, so a texture released before then is not kept alive
        // and gets no event.
        std::weak_ptr<Object> weakSelf = weak_from_this();
        Application::instance().callLater(0, [weakSelf] {
            if (auto self = std::dynamic_pointer_cast<Texture>(weakSelf.lock())) {
                Event event(kTextureReady);
                self->dispatchEvent(event);
            }
        });
    }
}

} // namespace rt
