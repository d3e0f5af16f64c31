#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class ByteArray;
}

namespace gpu2d::textures {

// The header of ATF texture data: format, size and number of mip levels.
// Parsing leaves the buffer's read position just behind the header.
class AtfData {
public:
    // Throws rt::ArgumentError "Invalid ATF data" (a message starting so for a
    // header cut short or a side above 4096) or rt::Error "Invalid ATF format".
    explicit AtfData(std::shared_ptr<rt::ByteArray> data);

    static bool isAtfData(const rt::ByteArray& data);

    const std::string& format() const { return mFormat; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    int32_t numTextures() const { return mNumTextures; }
    // Shared with the caller, not copied.
    const std::shared_ptr<rt::ByteArray>& data() const { return mData; }

private:
    std::string mFormat;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mNumTextures = 0;
    std::shared_ptr<rt::ByteArray> mData;
};

} // namespace gpu2d::textures
