#pragma once

#include "rt/io/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rt {

class BitmapData;

// Writes bitmap data as PNG (libpng): straight 8-bit RGBA for a transparent
// bitmap, RGB for an opaque one. Screenshots of the headless client and the
// demos go through it.
class PngWriter {
public:
    struct EncodeResult {
        std::vector<uint8_t> bytes;
        // Empty on success.
        std::string error;

        bool ok() const { return error.empty(); }
        explicit operator bool() const { return ok(); }
    };

    [[nodiscard]] static EncodeResult encode(const BitmapData& bitmap);
    // Encodes and replaces the file atomically (missing folders are made).
    [[nodiscard]] static FileWriteResult write(const BitmapData& bitmap, const std::filesystem::path& path);
};

} // namespace rt
