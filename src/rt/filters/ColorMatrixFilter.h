#pragma once

#include "rt/filters/BitmapFilter.h"

#include <array>
#include <vector>

namespace rt {

// A 4 x 5 colour matrix over straight colour: rows red, green, blue, alpha;
// columns red, green, blue, alpha and an offset in 0..255 units.
class ColorMatrixFilter : public BitmapFilter {
public:
    using Values = std::array<double, 20>;

    static std::shared_ptr<ColorMatrixFilter> create(const std::vector<double>& matrix = {});
    // Fewer than 20 values leave the rest of the identity matrix; extra values are ignored.
    explicit ColorMatrixFilter(const std::vector<double>& matrix = {});

    const Values& matrix() const { return m_Matrix; }
    void setMatrix(const std::vector<double>& matrix);
    // Straight 0xAARRGGBB in and out.
    uint32_t transformColor(uint32_t argb) const;

    std::shared_ptr<BitmapFilter> clone() const override;
    FilterMargins margins() const override { return {}; }
    void apply(std::span<uint32_t> pixels, int width, int height) const override;

private:
    Values m_Matrix{};
};

} // namespace rt
