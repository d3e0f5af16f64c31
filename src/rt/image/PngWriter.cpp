/*
 * Unpacks a bitmap's 32-bit pixels into tightly packed byte rows, lets libpng's simplified API
 * compress them in memory, and can then save the result. Saving encodes first and goes to the disk
 * only when that succeeded, so an encoding failure leaves an existing file as it was.
 */
#include "rt/image/PngWriter.h"

#include "rt/image/BitmapData.h"

#include <png.h>

#include <cstring>
#include <span>

namespace rt {

PngWriter::EncodeResult PngWriter::encode(const BitmapData& bitmap) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
        return {{}, "PngWriter: the bitmap has no pixels (disposed?)"};

    const bool isTransparent = bitmap.transparent();
    const std::size_t channels = isTransparent ? 4 : 3;
    const std::span<const uint32_t> pixels = bitmap.pixels();
    std::vector<uint8_t> rows(pixels.size() * channels);
    uint8_t* out = rows.data();
    // Shifts fix the byte order whatever the machine's own is: an opaque 0xFF102030 becomes 10 20
    // 30.
    for (const uint32_t stored : pixels) {
        // PNG stores straight colour; the bitmap keeps it premultiplied.
        const uint32_t argb = isTransparent ? BitmapData::unpremultiply(stored) : stored;
        *out++ = static_cast<uint8_t>(argb >> 16);
        *out++ = static_cast<uint8_t>(argb >> 8);
        *out++ = static_cast<uint8_t>(argb);
        if (isTransparent)
            *out++ = static_cast<uint8_t>(argb >> 24);
    }

    png_image image;
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = isTransparent ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    // A null buffer makes libpng report the size only. The row stride of 0 means rows without
    // padding, as filled above.
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr))
        return {{}, std::string("PngWriter: ") + image.message};
    EncodeResult result;
    result.bytes.resize(size);
    if (!png_image_write_to_memory(&image, result.bytes.data(), &size, 0, rows.data(), 0, nullptr))
        return {{}, std::string("PngWriter: ") + image.message};
    // The second call sets size to the bytes really written, so the buffer is cut to that.
    result.bytes.resize(size);
    return result;
}

FileWriteResult PngWriter::write(const BitmapData& bitmap, const std::filesystem::path& path) {
    EncodeResult encoded = encode(bitmap);
    if (!encoded)
        return {encoded.error + " (" + path.string() + ")"};
    return writeFileAtomically(path, encoded.bytes);
}

} // namespace rt
