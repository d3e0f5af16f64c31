#include "rt/image/ImageDecoder.h"

#include "rt/image/BitmapData.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace rt {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};

// The runtime refuses bitmaps beyond these; checking before allocating also
// keeps a damaged header from asking for gigabytes.
std::string checkSize(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(BitmapData::kMaxSide) ||
        height > static_cast<uint32_t>(BitmapData::kMaxSide) ||
        static_cast<uint64_t>(width) * height > static_cast<uint64_t>(BitmapData::kMaxPixels))
        return "ImageDecoder: an image of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is beyond the bitmap limits";
    return {};
}

// ---- PNG ----------------------------------------------------------------------------------

// Frees libpng's state on every way out.
class PngImage {
public:
    PngImage() {
        std::memset(&m_Image, 0, sizeof m_Image);
        m_Image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&m_Image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image& get() { return m_Image; }

private:
    png_image m_Image;
};

ImageDecoder::Result decodePng(std::span<const uint8_t> bytes) {
    PngImage holder;
    png_image& image = holder.get();
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {nullptr, std::string("ImageDecoder: bad PNG: ") + image.message};
    if (std::string error = checkSize(image.width, image.height); !error.empty())
        return {nullptr, error};

    // PNG_FORMAT_FLAG_ALPHA also stands for a tRNS transparent colour.
    const bool isTransparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // B, G, R, A bytes are one little-endian 0xAARRGGBB word; 8-bit output
    // of the simplified reader is straight (not premultiplied) colour.
    image.format = PNG_FORMAT_BGRA;
    auto bitmap =
        BitmapData::create(static_cast<int>(image.width), static_cast<int>(image.height), isTransparent, 0);
    std::span<uint32_t> pixels = bitmap->pixels();
    // The reader writes straight into the picture's words (no second buffer
    // of the whole image), which are then made premultiplied or opaque in place.
    static_assert(sizeof(uint32_t) == 4);
    if (PNG_IMAGE_SIZE(image) != pixels.size_bytes())
        return {nullptr, "ImageDecoder: bad PNG: unexpected image size"};
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {nullptr, std::string("ImageDecoder: bad PNG: ") + image.message};
    for (uint32_t& word : pixels) {
        const auto* pixel = reinterpret_cast<const uint8_t*>(&word);
        const uint32_t argb = static_cast<uint32_t>(pixel[3]) << 24 | static_cast<uint32_t>(pixel[2]) << 16 |
                              static_cast<uint32_t>(pixel[1]) << 8 | pixel[0];
        word = isTransparent ? BitmapData::premultiply(argb) : (argb | 0xFF000000u);
    }
    return {bitmap, {}};
}

// ---- JPEG ---------------------------------------------------------------------------------

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back into the phase that was running. The phases touch only this
// plain state and raw memory, so no C++ object is left half-updated by the jump.
struct JpegState {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* state = reinterpret_cast<JpegState*>(info->client_data);
    info->err->format_message(info, state->message);
    std::longjmp(state->jump, 1);
}

// Silences libjpeg's warnings (printed to stderr by default).
void onJpegMessage(j_common_ptr, int) {}

// Reads the markers up to the first scan and settles the output size, which
// allocates nothing in proportion to the image.
bool readJpegHeader(JpegState& state, std::span<const uint8_t> bytes) {
    if (setjmp(state.jump))
        return false;
    jpeg_mem_src(&state.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&state.info, TRUE);
    state.info.out_color_space = JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&state.info);
    return true;
}

// Allocates the decoder's buffers for the whole image (for a progressive
// JPEG, every coefficient of it), so only after the size was checked.
bool startJpeg(JpegState& state) {
    if (setjmp(state.jump))
        return false;
    jpeg_start_decompress(&state.info);
    return true;
}

// Rows go straight into the bitmap's words: B, G, R, A bytes are one
// little-endian 0xAARRGGBB word with alpha 0xFF.
bool readJpegRows(JpegState& state, uint8_t* destination, std::size_t rowBytes) {
    if (setjmp(state.jump))
        return false;
    while (state.info.output_scanline < state.info.output_height) {
        JSAMPROW row = destination + static_cast<std::size_t>(state.info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&state.info, &row, 1);
    }
    jpeg_finish_decompress(&state.info);
    return true;
}

ImageDecoder::Result decodeJpeg(std::span<const uint8_t> bytes) {
    static_assert(std::endian::native == std::endian::little, "JPEG rows are read as little-endian words");
    JpegState state{};
    state.info.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = onJpegError;
    state.errors.emit_message = onJpegMessage;
    jpeg_create_decompress(&state.info);
    state.info.client_data = &state;
    struct Destroy {
        JpegState& state;
        ~Destroy() { jpeg_destroy_decompress(&state.info); }
    } destroy{state};

    if (!readJpegHeader(state, bytes))
        return {nullptr, std::string("ImageDecoder: bad JPEG: ") + state.message};
    if (std::string error = checkSize(state.info.output_width, state.info.output_height); !error.empty())
        return {nullptr, error};
    if (!startJpeg(state))
        return {nullptr, std::string("ImageDecoder: bad JPEG: ") + state.message};
    auto bitmap = BitmapData::create(static_cast<int>(state.info.output_width),
                                     static_cast<int>(state.info.output_height), false, 0xFF000000);
    std::span<uint32_t> pixels = bitmap->pixels();
    if (!readJpegRows(state, reinterpret_cast<uint8_t*>(pixels.data()),
                      static_cast<std::size_t>(state.info.output_width) * 4))
        return {nullptr, std::string("ImageDecoder: bad JPEG: ") + state.message};
    return {bitmap, {}};
}

} // namespace

ImageDecoder::Format ImageDecoder::detectFormat(std::span<const uint8_t> bytes) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return Format::Png;
    if (bytes.size() >= sizeof kJpegSignature &&
        std::memcmp(bytes.data(), kJpegSignature, sizeof kJpegSignature) == 0)
        return Format::Jpeg;
    return Format::Unknown;
}

ImageDecoder::Result ImageDecoder::decode(std::span<const uint8_t> bytes) {
    switch (detectFormat(bytes)) {
    case Format::Png:
        return decodePng(bytes);
    case Format::Jpeg:
        return decodeJpeg(bytes);
    case Format::Unknown:
        break;
    }
    return {nullptr, "ImageDecoder: the data is neither PNG nor JPEG"};
}

ImageDecoder::Result ImageDecoder::decodeFile(const std::filesystem::path& path) {
    // A folder opens as a stream whose first read throws.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {nullptr, "ImageDecoder: not a file: " + path.string()};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {nullptr, "ImageDecoder: cannot open " + path.string()};
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (file.bad())
        return {nullptr, "ImageDecoder: cannot read " + path.string()};
    Result result = decode(bytes);
    if (!result.ok())
        result.error += " (" + path.string() + ")";
    return result;
}

} // namespace rt
