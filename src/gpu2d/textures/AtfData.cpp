#include "gpu2d/textures/AtfData.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"

#include <string>

namespace gpu2d::textures {

namespace {

// The largest texture side the GPU context takes is 4096 = 2^12; a larger
// exponent is damaged data (2^31 and above would not even fit an int32).
constexpr uint32_t kMaxSideExponent = 12;

int32_t readSide(rt::ByteArray& data, const char* name) {
    const uint32_t exponent = data.readUnsignedByte();
    if (exponent > kMaxSideExponent)
        throw rt::ArgumentError(std::string("Invalid ATF data: ") + name + " 2^" + std::to_string(exponent) +
                                " is above 2^" + std::to_string(kMaxSideExponent));
    return int32_t(1) << exponent;
}

} // namespace

AtfData::AtfData(std::shared_ptr<rt::ByteArray> data) {
    if (!data)
        throw rt::TypeError("AtfData: data must not be null");
    if (!isAtfData(*data))
        throw rt::ArgumentError("Invalid ATF data");

    // Byte 6 is 0xFF in the newer layout, whose fields start at 12.
    const bool isNewLayout = data->length() > 6 && data->at(6) == 255;
    const uint32_t fieldsStart = isNewLayout ? 12 : 6;
    // Format, two size exponents and the level count must all be there.
    if (data->length() < fieldsStart + 4)
        throw rt::ArgumentError("Invalid ATF data: the header ends after " + std::to_string(data->length()) +
                                " bytes");
    data->setPosition(fieldsStart);

    switch (data->readUnsignedByte()) {
    case 0:
    case 1:
        mFormat = "bgra";
        break;
    case 2:
    case 3:
        mFormat = "compressed";
        break;
    case 4:
    case 5:
        mFormat = "compressedAlpha";
        break;
    default:
        throw rt::Error("Invalid ATF format");
    }

    mWidth = readSide(*data, "width");
    mHeight = readSide(*data, "height");
    mNumTextures = static_cast<int32_t>(data->readUnsignedByte());
    mData = data;

    // The newer layout may say that the mip levels are empty (bit 0) or give
    // the texture count in the upper bits of byte 5.
    const uint8_t flags = data->at(5);
    if (flags != 0 && isNewLayout) {
        const bool emptyMipmaps = (flags & 0x01) == 1;
        mNumTextures = emptyMipmaps ? 1 : (flags >> 1) & 0x7f;
    }
}

bool AtfData::isAtfData(const rt::ByteArray& data) {
    return data.length() >= 3 && data.at(0) == 'A' && data.at(1) == 'T' && data.at(2) == 'F';
}

} // namespace gpu2d::textures
