#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace rt {

class BitmapData;

// Turns PNG and JPEG files into bitmap data (libpng, libjpeg-turbo), stored
// premultiplied as the runtime stores it. A PNG with an alpha channel or a
// transparent colour gives a transparent bitmap; other PNGs and every JPEG
// give an opaque one. Colour values are taken as they are in the file (no
// gamma or colour-profile conversion), so a pixel reads back as written.
class ImageDecoder {
public:
    enum class Format { Unknown, Png, Jpeg };

    struct Result {
        // Null on failure.
        std::shared_ptr<BitmapData> bitmap;
        // Empty on success; otherwise says what is wrong with the image.
        std::string error;

        bool ok() const { return error.empty(); }
        explicit operator bool() const { return ok(); }
    };

    // From the file's signature bytes.
    static Format detectFormat(std::span<const uint8_t> bytes);

    // Fails for an unknown format, damaged data, or a size beyond the
    // runtime's bitmap limits.
    [[nodiscard]] static Result decode(std::span<const uint8_t> bytes);
    [[nodiscard]] static Result decodeFile(const std::filesystem::path& path);
};

} // namespace rt
