#pragma once

#include "gpu2d/filters/FragmentFilter.h"

#include <array>
#include <cstdint>
#include <memory>

namespace gpu2d::filters {

// A separable Gaussian blur: horizontal passes, then vertical ones, each
// taking five samples placed between texels so that linear filtering covers
// the texels at distances -4 to 4. With a uniform colour the last pass
// replaces the colour by one colour and keeps the alpha, which gives glows
// and drop shadows (drawn below the object).
class BlurFilter : public FragmentFilter {
public:
    static constexpr const char* NORMAL_PROGRAM_NAME = "BF_n";
    static constexpr const char* TINTED_PROGRAM_NAME = "BF_t";
    // The Gaussian standard deviation of a full pass, in texels.
    static constexpr double MAX_SIGMA = 2.0;

    explicit BlurFilter(double blurX = 1, double blurY = 1, double resolution = 1);
    ~BlurFilter() override;

    // angle in radians.
    static std::shared_ptr<BlurFilter> createGlow(uint32_t color = 0xffff00, double alpha = 1.0,
                                                  double blur = 1.0, double resolution = 0.5);
    static std::shared_ptr<BlurFilter> createDropShadow(double distance = 4.0, double angle = 0.785,
                                                        uint32_t color = 0x0, double alpha = 0.5,
                                                        double blur = 1.0, double resolution = 0.5);

    // color 0xRRGGBB.
    void setUniformColor(bool enable, uint32_t color = 0x0, double alpha = 1.0);

    double blurX() const { return mBlurX; }
    void setBlurX(double value);
    double blurY() const { return mBlurY; }
    void setBlurY(double value);

    // Framework-internal (tests): the constants of the last pass set up.
    const std::array<double, 4>& offsets() const { return mOffsets; }
    const std::array<double, 4>& weights() const { return mWeights; }
    const std::array<double, 4>& color() const { return mColor; }
    bool uniformColor() const { return mUniformColor; }
    // Computes the constants of a pass over a texture of the given size in pixels.
    void updateParameters(int32_t pass, int32_t textureWidth, int32_t textureHeight);

    using FragmentFilter::marginX;
    using FragmentFilter::marginY;
    using FragmentFilter::numPasses;

protected:
    void createPrograms() override;
    void activate(int32_t pass, rt::Context3D& context, const textures::Texture& texture) override;

private:
    std::shared_ptr<rt::Program3D> createProgram(bool tinted);
    void updateMarginsAndPasses();

    std::shared_ptr<rt::Program3D> mNormalProgram;
    std::shared_ptr<rt::Program3D> mTintedProgram;
    std::array<double, 4> mOffsets{0, 0, 0, 0};
    std::array<double, 4> mWeights{0, 0, 0, 0};
    std::array<double, 4> mColor{1, 1, 1, 1};
    double mBlurX = 0;
    double mBlurY = 0;
    bool mUniformColor = false;
    // The raw Gaussian weights of texel distances 0 to 4.
    std::array<double, 5> mTmpWeights{};
};

} // namespace gpu2d::filters
