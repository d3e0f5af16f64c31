/*
 * Recolours pixels one at a time through the stored matrix. Pixels arrive premultiplied, so apply
 * converts each to straight colour, runs transformColor and premultiplies the result again.
 */
#include "rt/filters/ColorMatrixFilter.h"

#include "rt/image/BitmapData.h"

#include <algorithm>

namespace rt {

namespace {

constexpr ColorMatrixFilter::Values kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// The negated test sends NaN to 0 along with negatives. Capping comes before the cast: 300 becomes
// 255.5 and then 255.
uint32_t toChannel(double value) {
    if (!(value > 0))
        return 0;
    return static_cast<uint32_t>(std::min(value, 255.0) + 0.5);
}

} // namespace

std::shared_ptr<ColorMatrixFilter> ColorMatrixFilter::create(const std::vector<double>& matrix) {
    return std::make_shared<ColorMatrixFilter>(matrix);
}

ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>& matrix) {
    setMatrix(matrix);
}

void ColorMatrixFilter::setMatrix(const std::vector<double>& matrix) {
    // Starting from the identity keeps values of an earlier matrix from surviving behind a shorter
    // new list.
    m_Matrix = kIdentity;
    std::copy_n(matrix.begin(), std::min<size_t>(matrix.size(), m_Matrix.size()), m_Matrix.begin());
}

uint32_t ColorMatrixFilter::transformColor(uint32_t argb) const {
    const double red = (argb >> 16) & 0xFF;
    const double green = (argb >> 8) & 0xFF;
    const double blue = argb & 0xFF;
    const double alpha = argb >> 24;
    const auto row = [&](int index) {
        const double* m = &m_Matrix[static_cast<size_t>(index) * 5];
        return toChannel(m[0] * red + m[1] * green + m[2] * blue + m[3] * alpha + m[4]);
    };
    // Rows are stored red first, but alpha, row 3, goes in the top byte.
    return row(3) << 24 | row(0) << 16 | row(1) << 8 | row(2);
}

std::shared_ptr<BitmapFilter> ColorMatrixFilter::clone() const {
    return std::make_shared<ColorMatrixFilter>(*this);
}

void ColorMatrixFilter::apply(std::span<uint32_t> pixels, int, int) const {
    // Runs of equal pixels are common in art; remember the last result.
    uint32_t lastInput = 0;
    // Seeded with the result for 0, so the remembered pair is valid before the first pixel.
    // Transparent pixels are mapped too, since an alpha offset can make them visible.
    uint32_t lastOutput = BitmapData::premultiply(transformColor(0));
    for (uint32_t& pixel : pixels) {
        if (pixel != lastInput) {
            lastInput = pixel;
            lastOutput = BitmapData::premultiply(transformColor(BitmapData::unpremultiply(pixel)));
        }
        pixel = lastOutput;
    }
}

} // namespace rt
