#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Independent decoders (libpng, libjpeg) that check our encoders' output.
namespace formats_test {

struct DecodedImage {
    bool isOk = false;
    std::string error;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Row by row, `channels` bytes per pixel.
    std::vector<uint8_t> pixels;
};

// 8-bit RGBA files only (what our encoder writes); CRCs are checked.
DecodedImage decodePng(std::span<const uint8_t> file);
// Any baseline JPEG, decoded to RGB.
DecodedImage decodeJpeg(std::span<const uint8_t> file);
// libjpeg's own baseline encoding of RGB pixels with 4:4:4 sampling at a quality.
std::vector<uint8_t> encodeJpegWithLibjpeg(const std::vector<uint8_t>& rgb, int width, int height,
                                           int quality);

} // namespace formats_test
