/*
 * Computes and uploads the per-pass constants for a blur whose strength is spread over several
 * passes, and picks the shader for each pass. Changing a blur value recomputes the number of
 * passes and the margins, which FragmentFilter then uses to size its textures and drive its loop.
 * For each pass that loop calls activate, which derives the sample weights and offsets from the
 * pass index and the texture size before uploading them. The uniform colour matters only in the
 * last pass, so glow and drop shadow are the same blur with another mode, tint and offset.
 */
#include "gpu2d/filters/BlurFilter.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/filters/FragmentFilterMode.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/Color.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace gpu2d::filters {

namespace {

// v0 is the centre sample; v1, v2 lie before it and v3, v4 after it.
constexpr const char* kVertexShader =
    "m44 op, va0, vc0       \n"  // 4x4 matrix transform to output space
    "mov v0, va1            \n"  // pos:  0 |
    "sub v1, va1, vc4.zwxx  \n"  // pos: -2 |
    "sub v2, va1, vc4.xyxx  \n"  // pos: -1 | --> kernel positions
    "add v3, va1, vc4.xyxx  \n"  // pos: +1 |     (only 1st two parts are relevant)
    "add v4, va1, vc4.zwxx  \n"; // pos: +2 |

// Constant fc0 holds the centre weight in x, the near pair's weight in y and the far pair's in z.
// The code ends with four products summed in ft5 and the fifth still in ft4, so an ending has to
// add ft4 itself.
constexpr const char* kFragmentShaderCommon = "tex ft0,  v0, fs0 <2d, clamp, linear, mipnone>          \n"
                                              "mul ft5, ft0, fc0.xxxx                         \n"
                                              "tex ft1,  v1, fs0 <2d, clamp, linear, mipnone>          \n"
                                              "mul ft1, ft1, fc0.zzzz                         \n"
                                              "add ft5, ft5, ft1                              \n"
                                              "tex ft2,  v2, fs0 <2d, clamp, linear, mipnone>          \n"
                                              "mul ft2, ft2, fc0.yyyy                         \n"
                                              "add ft5, ft5, ft2                              \n"
                                              "tex ft3,  v3, fs0 <2d, clamp, linear, mipnone>          \n"
                                              "mul ft3, ft3, fc0.yyyy                         \n"
                                              "add ft5, ft5, ft3                              \n"
                                              "tex ft4,  v4, fs0 <2d, clamp, linear, mipnone>          \n"
                                              "mul ft4, ft4, fc0.zzzz                         \n";

// Writing the final addition straight to the output saves the extra step that the tinted ending
// needs.
constexpr const char* kNormalEnding = "add  oc, ft5, ft4                              \n";

// The sum's colour becomes the uniform colour times the sum's alpha, all times the uniform alpha.
constexpr const char* kTintedEnding = "add ft5, ft5, ft4                              \n"
                                      "mul ft5.xyz, fc1.xyz, ft5.www                  \n"
                                      "mul oc, ft5, fc1.wwww                          \n";

} // namespace

// The programs are created here because a base constructor cannot reach the override in this
// class. Both blur values are stored before the single update: going through the setters could see
// 0 and 0 for a moment and turn a blurX of 0 into 0.001 for good.
BlurFilter::BlurFilter(double blurX, double blurY, double resolution) : FragmentFilter(1, resolution) {
    createPrograms();
    mBlurX = blurX;
    mBlurY = blurY;
    updateMarginsAndPasses();
}

BlurFilter::~BlurFilter() = default;

std::shared_ptr<BlurFilter> BlurFilter::createGlow(uint32_t color, double alpha, double blur,
                                                   double resolution) {
    // BELOW makes the filter draw the blurred shape first and the untouched object on top, so only
    // the part that spreads past the object's edges shows around it.
    auto glow = std::make_shared<BlurFilter>(blur, blur, resolution);
    glow->setMode(FragmentFilterMode::BELOW);
    glow->setUniformColor(true, color, alpha);
    return glow;
}

std::shared_ptr<BlurFilter> BlurFilter::createDropShadow(double distance, double angle, uint32_t color,
                                                         double alpha, double blur, double resolution) {
    auto dropShadow = std::make_shared<BlurFilter>(blur, blur, resolution);
    // The polar offset becomes x and y: distance 4 at angle 0.785 moves the shadow by about 2.83
    // on each axis.
    dropShadow->setOffsetX(std::cos(angle) * distance);
    dropShadow->setOffsetY(std::sin(angle) * distance);
    dropShadow->setMode(FragmentFilterMode::BELOW);
    dropShadow->setUniformColor(true, color, alpha);
    return dropShadow;
}

// ---- programs -----------------------------------------------------------------------------------

void BlurFilter::createPrograms() {
    // Both variants are fetched up front, so switching the uniform colour on or off later needs no
    // program work.
    mNormalProgram = createProgram(false);
    mTintedProgram = createProgram(true);
}

// Programs are registered by name with the current Gpu2D, so all blur filters of that instance
// share them and only the first one assembles the source. Without a current instance the result is
// null, and the filter has no program until createPrograms runs again.
std::shared_ptr<rt::Program3D> BlurFilter::createProgram(bool tinted) {
    core::Gpu2D* target = core::Gpu2D::current();
    if (!target)
        return nullptr;
    const char* programName = tinted ? TINTED_PROGRAM_NAME : NORMAL_PROGRAM_NAME;
    if (target->hasProgram(programName))
        return target->getProgram(programName);
    const std::string fragmentShader =
        std::string(kFragmentShaderCommon) + (tinted ? kTintedEnding : kNormalEnding);
    return target->registerProgramFromSource(programName, kVertexShader, fragmentShader);
}

// The native size is in pixels, which is what the sample offsets must be measured in. Vertex
// constant 4 is the first one after the 4x4 matrix in vc0 to vc3.
void BlurFilter::activate(int32_t pass, rt::Context3D& context, const textures::Texture& texture) {
    updateParameters(pass, rt::num::toInt32(texture.nativeWidth()), rt::num::toInt32(texture.nativeHeight()));

    context.setProgramConstantsFromVector("vertex", 4, std::span<const double>(mOffsets));
    context.setProgramConstantsFromVector("fragment", 0, std::span<const double>(mWeights));

    // Earlier passes keep the plain program, since the tint discards the blurred colour and needs
    // only the final alpha.
    if (mUniformColor && pass == numPasses() - 1) {
        context.setProgramConstantsFromVector("fragment", 1, std::span<const double>(mColor));
        context.setProgram(mTintedProgram);
    } else {
        context.setProgram(mNormalProgram);
    }
}

// ---- parameters ---------------------------------------------------------------------------------

void BlurFilter::updateParameters(int32_t pass, int32_t textureWidth, int32_t textureHeight) {
    // Passes below blurX are horizontal and the rest vertical; the last pass of a direction takes
    // the fractional remainder. With blurX 1.5 and blurY 1 there are three passes: pass 0 has
    // sigma 2, pass 1 has min(1, 0.5) * 2 = 1, and pass 2 is vertical with 1 - (2 - 2) = 1, so
    // sigma 2 again.
    double sigma = 0;
    double pixelSize = 0;
    const bool horizontal = pass < mBlurX;
    if (horizontal) {
        sigma = std::min(1.0, mBlurX - pass) * MAX_SIGMA;
        pixelSize = 1.0 / textureWidth;
    } else {
        sigma = std::min(1.0, mBlurY - (pass - std::ceil(mBlurX))) * MAX_SIGMA;
        pixelSize = 1.0 / textureHeight;
    }

    const double twoSigmaSq = 2 * sigma * sigma;
    const double multiplier = 1.0 / std::sqrt(twoSigmaSq * std::numbers::pi);
    // At sigma 2 the raw weights are about 0.199, 0.176, 0.121, 0.065 and 0.027.
    for (int i = 0; i < 5; ++i)
        mTmpWeights[static_cast<size_t>(i)] = multiplier * std::exp(-i * i / twoSigmaSq);

    // Pairs of neighbouring texels share one linearly filtered sample.
    mWeights[0] = mTmpWeights[0];
    mWeights[1] = mTmpWeights[1] + mTmpWeights[2];
    mWeights[2] = mTmpWeights[3] + mTmpWeights[4];
    // The pair weights count twice because each is used on both sides of the centre. Scaling the
    // total to 1 keeps the brightness: five raw weights cut off the tail of the curve, and at
    // sigma 2 they add up to only about 0.977.
    const double weightSum = mWeights[0] + 2 * mWeights[1] + 2 * mWeights[2];
    const double invWeightSum = 1.0 / weightSum;
    mWeights[0] *= invWeightSum;
    mWeights[1] *= invWeightSum;
    mWeights[2] *= invWeightSum;

    // A weight of 0 (a blur too small to reach the neighbours) places its
    // sample at the centre instead of at 0 / 0.
    const double offset1 =
        mWeights[1] == 0 ? 0.0 : (pixelSize * mTmpWeights[1] + 2 * pixelSize * mTmpWeights[2]) / mWeights[1];
    const double offset2 =
        mWeights[2] == 0 ? 0.0
                         : (3 * pixelSize * mTmpWeights[3] + 4 * pixelSize * mTmpWeights[4]) / mWeights[2];

    // The vertex shader reads the near offset from x and y and the far one from z and w, so the
    // zeros keep the other axis still.
    if (horizontal)
        mOffsets = {offset1, 0, offset2, 0};
    else
        mOffsets = {0, offset1, 0, offset2};
}

void BlurFilter::updateMarginsAndPasses() {
    // There is always at least one pass.
    if (mBlurX == 0 && mBlurY == 0)
        mBlurX = 0.001;
    // Each direction is rounded up by itself, so blurX 1.2 and blurY 0.5 give 2 + 1 passes. A
    // direction with blur 0 adds none.
    setNumPasses(rt::num::toInt32(std::ceil(mBlurX) + std::ceil(mBlurY)));
    // The margin gives the blur room outside the object. It is divided by the resolution because a
    // coarser texture has larger texels: blur 1 at resolution 0.5 gives (3 + 1) / 0.5 = 8.
    setMarginX((3 + std::ceil(mBlurX)) / resolution());
    setMarginY((3 + std::ceil(mBlurY)) / resolution());
}

// ---- settings -----------------------------------------------------------------------------------

void BlurFilter::setUniformColor(bool enable, uint32_t color, double alpha) {
    // The shader works with channels from 0 to 1, so 0xff8000 becomes about 1, 0.5 and 0. The
    // colour is stored even when enable is false, but is then not uploaded.
    mColor[0] = utils::Color::getRed(color) / 255.0;
    mColor[1] = utils::Color::getGreen(color) / 255.0;
    mColor[2] = utils::Color::getBlue(color) / 255.0;
    mColor[3] = alpha;
    mUniformColor = enable;
}

// Setting 0 while blurY is also 0 stores 0.001, which blurX() then returns and which stays when
// blurY is raised later.
void BlurFilter::setBlurX(double value) {
    mBlurX = value;
    updateMarginsAndPasses();
}

void BlurFilter::setBlurY(double value) {
    mBlurY = value;
    updateMarginsAndPasses();
}

} // namespace gpu2d::filters
