#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Pixel kernels shared by the filters. Buffers are premultiplied 0xAARRGGBB
// (or 8-bit coverage), `width` per row; outside the buffer counts as transparent.
namespace rt::filterkernels {

// Half-width of the box the runtime's blur amount gives (a blur of 4 averages 5 pixels).
int boxRadius(double blur);
// The reach of quality passes of that box.
int blurReach(double blur, int quality);

// Box-blurs every channel, quality passes per axis.
void blurPixels(std::span<uint32_t> pixels, int width, int height, double blurX, double blurY, int quality);
// The same for one 8-bit plane.
void blurPlane(std::vector<uint8_t>& plane, int width, int height, double blurX, double blurY, int quality);

struct GlowOptions {
    uint32_t color = 0;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
    bool isInner = false;
    bool isKnockout = false;
    bool isObjectHidden = false;
    // Where the glow sits relative to the object (drop shadows), whole pixels.
    int offsetX = 0;
    int offsetY = 0;
};

// A glow or shadow of the pixels' alpha, composed with the pixels.
void glow(std::span<uint32_t> pixels, int width, int height, const GlowOptions& options);

} // namespace rt::filterkernels
