/*
 * Maps a point in a box to the nearest mask sample, then reads that sample's bit.
 */
#include "engine/objects/vo/ModelHitTestDataVO.h"

#include <cmath>

namespace managers::vo {

bool ModelHitTestDataVO::hitsPoint(double x, double y, double width, double height) const {
    // Written as negations so that a NaN size is rejected too.
    if (!(width > 0) || !(height > 0))
        return false;
    // With maskWidth 64 and width 100, x 50 gives floor(32.0) = 32 and x 100 gives floor(63.5) =
    // 63, the last column.
    const double column = std::floor(x * (maskWidth - 1) / width + 0.5);
    const double row = std::floor(y * (maskHeight - 1) / height + 0.5);
    // Also keeps NaN and the far side of the box out of the integer conversion.
    if (!(column >= 0 && column < maskWidth && row >= 0 && row < maskHeight))
        return false;
    return sampleAt(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

bool ModelHitTestDataVO::sampleAt(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= maskWidth || row >= maskHeight)
        return false;
    // At width 64, column 5 of row 2 is sample 133: word 4, bit 5.
    const uint32_t sample = static_cast<uint32_t>(column + row * maskWidth);
    const uint32_t word = sample >> 5;
    if (word >= maskBits.size())
        return false;
    return (maskBits[word] >> (sample & 31)) & 1u;
}

} // namespace managers::vo
