#pragma once

#include <cstdint>
#include <vector>

namespace managers::vo {

// The coverage mask of one model source and frame: at most 64 by 64
// samples, one bit each, set where the rasterised art has any alpha.
// Sample k = column + row * maskWidth is bit (k mod 32), counted from the
// least significant bit, of word k / 32; bits past the last sample are 0.
class ModelHitTestDataVO {
public:
    // The sample a point falls on, for a point within a box of that size
    // whose edges map to the first and last columns and rows (halves round
    // up). Callers check that the point lies in the box.
    bool hitsPoint(double x, double y, double width, double height) const;
    bool sampleAt(int32_t column, int32_t row) const;

    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    std::vector<uint32_t> maskBits;
    // The textures of this source and frame that use the mask.
    int32_t refCount = 0;
};

} // namespace managers::vo
