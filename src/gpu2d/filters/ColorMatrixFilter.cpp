/*
 * Keeps a colour matrix in two layouts, one for callers and one for the shader, and applies it to
 * the filtered object in a single pass. The adjustments build a 20-value matrix and pass it
 * through concatValues to concat, which multiplies it onto the user matrix. Both concat and
 * setMatrix finish by rebuilding the shader layout, and activate uploads that layout as it stands,
 * so a change to the user matrix must be followed by updateShaderMatrix.
 */
#include "gpu2d/filters/ColorMatrixFilter.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/utils/Color.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"

#include <cmath>
#include <numbers>

namespace gpu2d::filters {

namespace {

constexpr const char* kFragmentShader =
    "tex ft0, v0,  fs0 <2d, clamp, linear, mipnone>  \n" // read texture colour
    "max ft0, ft0, fc5              \n"                  // avoid division through zero below
    "div ft0.xyz, ft0.xyz, ft0.www  \n"                  // restore original (non-PMA) RGB values
    "m44 ft0, ft0, fc0              \n"                  // multiply colour with 4x4 matrix
    "add ft0, ft0, fc4              \n"                  // add offset
    "mul ft0.xyz, ft0.xyz, ft0.www  \n"                  // multiply with alpha again (PMA)
    "mov oc, ft0                    \n";                 // copy to output

} // namespace

const std::array<double, 20> ColorMatrixFilter::IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                            0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
// Only alpha has a floor above 0; the zeros leave the colour channels as they are.
const std::array<double, 4> ColorMatrixFilter::MIN_COLOR = {0, 0, 0, 0.0001};
// Scratch storage shared by all instances; its contents matter only during one concat call.
std::array<double, 20> ColorMatrixFilter::sTmpMatrix1;
std::vector<double> ColorMatrixFilter::sTmpMatrix2;

// A matrix of the wrong length throws from setMatrix, so no filter is built from it.
ColorMatrixFilter::ColorMatrixFilter(const std::optional<std::vector<double>>& matrix)
    : FragmentFilter(1, 1.0) {
    createPrograms();
    setMatrix(matrix);
}

ColorMatrixFilter::~ColorMatrixFilter() = default;

// ---- program ----------------------------------------------------------------------------------

void ColorMatrixFilter::createPrograms() {
    // Without a current instance there is nowhere to register the program, and mShaderProgram
    // keeps its value, which is null for a new filter.
    core::Gpu2D* target = core::Gpu2D::current();
    if (!target)
        return;
    if (target->hasProgram(PROGRAM_NAME))
        mShaderProgram = target->getProgram(PROGRAM_NAME);
    else
        mShaderProgram = target->registerProgramFromSource(PROGRAM_NAME, STD_VERTEX_SHADER, kFragmentShader);
}

void ColorMatrixFilter::activate(int32_t, rt::Context3D& context, const textures::Texture&) {
    // The 20 values fill fc0 to fc4, four to a register: one register for each row of factors,
    // then one for the offsets. The alpha floor therefore goes to fc5.
    context.setProgramConstantsFromVector("fragment", 0, std::span<const double>(mShaderMatrix));
    context.setProgramConstantsFromVector("fragment", 5, std::span<const double>(MIN_COLOR));
    context.setProgram(mShaderProgram);
}

// ---- adjustments --------------------------------------------------------------------------------

void ColorMatrixFilter::invert() {
    // Each colour channel becomes 255 minus itself, so 200 turns into 55; alpha is kept.
    concatValues({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

// 0 changes nothing and -1 gives greyscale: sat becomes 0 and invSat 1, so every colour row equals
// the luma factors. Since those add up to 1, each row does too, and greys keep their value at any
// setting.
void ColorMatrixFilter::adjustSaturation(double sat) {
    sat += 1;
    const double invSat = 1 - sat;
    const double invLumR = invSat * LUMA_R;
    const double invLumG = invSat * LUMA_G;
    const double invLumB = invSat * LUMA_B;
    concatValues({invLumR + sat,
                  invLumG,
                  invLumB,
                  0,
                  0,
                  invLumR,
                  invLumG + sat,
                  invLumB,
                  0,
                  0,
                  invLumR,
                  invLumG,
                  invLumB + sat,
                  0,
                  0,
                  0,
                  0,
                  0,
                  1,
                  0});
}

// The offset keeps the middle value 128 in place. A value of 1 gives s = 2 and o = -128, so 128
// maps to 2 * 128 - 128 = 128, while -1 turns every colour into 128.
void ColorMatrixFilter::adjustContrast(double value) {
    const double s = value + 1;
    const double o = 128 * (1 - s);
    concatValues({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustBrightness(double value) {
    // Offsets are in 0..255, so a brightness of 0.5 adds 127.5 to each colour channel.
    value *= 255;
    concatValues({1, 0, 0, 0, value, 0, 1, 0, 0, value, 0, 0, 1, 0, value, 0, 0, 0, 1, 0});
}

// At 0 the cosine is 1 and the sine 0, which leaves the identity. The cosine and sine factors of
// each row add up to 0 and the luma factors to 1, so greys stay unchanged at every angle.
void ColorMatrixFilter::adjustHue(double value) {
    value *= std::numbers::pi;
    const double c = std::cos(value);
    const double s = std::sin(value);
    concatValues({
        LUMA_R + c * (1 - LUMA_R) + s * (-LUMA_R),
        LUMA_G + c * (-LUMA_G) + s * (-LUMA_G),
        LUMA_B + c * (-LUMA_B) + s * (1 - LUMA_B),
        0,
        0,
        LUMA_R + c * (-LUMA_R) + s * 0.143,
        LUMA_G + c * (1 - LUMA_G) + s * 0.14,
        LUMA_B + c * (-LUMA_B) + s * -0.283,
        0,
        0,
        LUMA_R + c * (-LUMA_R) + s * (-(1 - LUMA_R)),
        LUMA_G + c * (-LUMA_G) + s * LUMA_G,
        LUMA_B + c * (1 - LUMA_B) + s * LUMA_B,
        0,
        0,
        0,
        0,
        0,
        1,
        0,
    });
}

// Mixes the original colour, weighted 1 - amount, with the tint colour scaled by the pixel's
// luminance. Amount 0 is the identity. With red and amount 0.5, a white pixel keeps red at 255
// while green and blue drop to 127.5.
void ColorMatrixFilter::tint(uint32_t color, double amount) {
    const double r = utils::Color::getRed(color) / 255.0;
    const double g = utils::Color::getGreen(color) / 255.0;
    const double b = utils::Color::getBlue(color) / 255.0;
    const double q = 1 - amount;
    const double rA = amount * r;
    const double gA = amount * g;
    const double bA = amount * b;
    concatValues({q + rA * LUMA_R,
                  rA * LUMA_G,
                  rA * LUMA_B,
                  0,
                  0,
                  gA * LUMA_R,
                  q + gA * LUMA_G,
                  gA * LUMA_B,
                  0,
                  0,
                  bA * LUMA_R,
                  bA * LUMA_G,
                  q + bA * LUMA_B,
                  0,
                  0,
                  0,
                  0,
                  0,
                  1,
                  0});
}

void ColorMatrixFilter::reset() {
    setMatrix(std::nullopt);
}

// ---- matrix -------------------------------------------------------------------------------------

void ColorMatrixFilter::concat(const std::vector<double>& matrix) {
    // Reading past a shorter list would be undefined here.
    if (matrix.size() < 20)
        throw rt::ArgumentError("Invalid matrix length: must be 20");
    // Row y of the product starts at index i. The 4 x 5 matrices act as if they had a fifth row 0
    // 0 0 0 1, which is why only the offset column (x == 4) adds the new matrix's own offset.
    // Order matters: brightness 1 then contrast 1 gives the offset 2 * 255 - 128 = 382, the
    // reverse gives -128 + 255 = 127.
    size_t i = 0;
    for (size_t y = 0; y < 4; ++y) {
        for (size_t x = 0; x < 5; ++x) {
            sTmpMatrix1[i + x] = matrix[i] * mUserMatrix[x] + matrix[i + 1] * mUserMatrix[x + 5] +
                                 matrix[i + 2] * mUserMatrix[x + 10] + matrix[i + 3] * mUserMatrix[x + 15] +
                                 (x == 4 ? matrix[i + 4] : 0);
        }
        i += 5;
    }
    // The result is copied back only when complete, because every output row reads all four rows
    // of the old matrix.
    mUserMatrix.assign(sTmpMatrix1.begin(), sTmpMatrix1.end());
    updateShaderMatrix();
}

void ColorMatrixFilter::concatValues(std::initializer_list<double> values) {
    sTmpMatrix2.assign(values);
    concat(sTmpMatrix2);
}

// Needs at least 20 values in from; setMatrix checks the length before calling.
void ColorMatrixFilter::copyMatrix(const std::vector<double>& from, std::vector<double>& to) {
    to.assign(from.begin(), from.begin() + 20);
}

// The length is checked before anything is written, so a throw leaves the current matrix in place.
void ColorMatrixFilter::setMatrix(const std::optional<std::vector<double>>& value) {
    if (value && value->size() != 20)
        throw rt::ArgumentError("Invalid matrix length: must be 20");
    if (!value)
        mUserMatrix.assign(IDENTITY.begin(), IDENTITY.end());
    else
        copyMatrix(*value, mUserMatrix);
    updateShaderMatrix();
}

void ColorMatrixFilter::updateShaderMatrix() {
    const std::vector<double>& u = mUserMatrix;
    // The fifth value of each row moves to the end, because the shader multiplies by the 4x4 part
    // first and adds the offsets afterwards. Dividing by 255 fits them to channels from 0 to 1: an
    // offset of 127.5 becomes 0.5.
    mShaderMatrix = {u[0],  u[1],  u[2],         u[3],         u[5],          u[6],         u[7],
                     u[8],  u[10], u[11],        u[12],        u[13],         u[15],        u[16],
                     u[17], u[18], u[4] / 255.0, u[9] / 255.0, u[14] / 255.0, u[19] / 255.0};
}

} // namespace gpu2d::filters
