#pragma once

#include "gpu2d/filters/FragmentFilter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gpu2d::filters {

// Transforms the colour of every pixel with a 4 x 5 matrix: rows for red,
// green, blue and alpha, each with factors for the input red, green, blue
// and alpha and an offset in 0..255. The adjustments multiply the current
// matrix, so they accumulate in the order applied.
class ColorMatrixFilter : public FragmentFilter {
public:
    static constexpr const char* PROGRAM_NAME = "CMF";
    static constexpr double LUMA_R = 0.299;
    static constexpr double LUMA_G = 0.587;
    static constexpr double LUMA_B = 0.114;
    static const std::array<double, 20> IDENTITY;
    // The alpha floor that keeps the shader's division by alpha safe.
    static const std::array<double, 4> MIN_COLOR;

    // No matrix: identity.
    explicit ColorMatrixFilter(const std::optional<std::vector<double>>& matrix = std::nullopt);
    ~ColorMatrixFilter() override;

    void invert();
    void adjustSaturation(double sat);
    void adjustContrast(double value);
    void adjustBrightness(double value);
    // 1 is half a turn.
    void adjustHue(double value);
    void tint(uint32_t color, double amount = 1.0);
    void reset();
    // Applies the given matrix after the current one.
    void concat(const std::vector<double>& matrix);

    // The user matrix, row by row.
    const std::vector<double>& matrix() const { return mUserMatrix; }
    // Length other than 20 throws rt::ArgumentError "Invalid matrix length: must be 20"; none resets.
    void setMatrix(const std::optional<std::vector<double>>& value);
    // The shader constants fc0..fc4 (factors by row, then the offsets / 255).
    const std::vector<double>& shaderMatrix() const { return mShaderMatrix; }

protected:
    void createPrograms() override;
    void activate(int32_t pass, rt::Context3D& context, const textures::Texture& texture) override;

private:
    void concatValues(std::initializer_list<double> values);
    void copyMatrix(const std::vector<double>& from, std::vector<double>& to);
    void updateShaderMatrix();

    std::shared_ptr<rt::Program3D> mShaderProgram;
    std::vector<double> mUserMatrix;
    std::vector<double> mShaderMatrix;

    static std::array<double, 20> sTmpMatrix1;
    static std::vector<double> sTmpMatrix2;
};

} // namespace gpu2d::filters
