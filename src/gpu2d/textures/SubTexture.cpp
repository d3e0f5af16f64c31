/*
 * Turns a region of a parent texture into a matrix once, at construction, and later applies it to
 * texture coordinates. Vertex data goes through the coordinate mapping first, then has its corners
 * pulled in by the frame. Nested regions are resolved by walking up the parents to the first
 * texture that isn't a sub-texture. Format, scale, GPU object and similar properties are asked of
 * the parent on each call, not stored.
 */
#include "gpu2d/textures/SubTexture.h"

#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/RectangleUtil.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

namespace gpu2d::textures {

SubTexture::SubTexture(TexturePtr parentTexture, const std::optional<rt::Rectangle>& region, bool ownsParent,
                       const std::optional<rt::Rectangle>& frame, bool rotated)
    : mParent(std::move(parentTexture)), mOwnsParent(ownsParent), mFrame(frame), mRotated(rotated) {
    if (!mParent)
        throw rt::TypeError("SubTexture: parent texture must not be null");
    const rt::Rectangle area = region ? *region : rt::Rectangle(0, 0, mParent->width(), mParent->height());
    // A region stored on its side swaps its lengths: 20 by 50 points in the parent reads as 50 by
    // 20 here.
    mWidth = rotated ? area.height : area.width;
    mHeight = rotated ? area.width : area.height;

    if (rotated) {
        // The quarter turn maps (u, v) to (-v, u). Shifting v by -1 first makes that (1 - v, u),
        // which stays within 0..1.
        mTransformationMatrix.translate(0, -1);
        mTransformationMatrix.rotate(1.5707963267948966);
    }
    // Shrinks the unit square to the region: 64 points at x 32 of a 256 point parent give scale
    // 0.25 and offset 0.125, so u = 1 becomes 0.375.
    mTransformationMatrix.scale(area.width / mParent->width(), area.height / mParent->height());
    mTransformationMatrix.translate(area.x / mParent->width(), area.y / mParent->height());
}

SubTexture::~SubTexture() = default;

void SubTexture::dispose() {
    // Only an owned parent goes too; a shared atlas must survive for its other regions.
    if (mOwnsParent)
        mParent->dispose();
    Texture::dispose();
}

void SubTexture::adjustVertexData(utils::VertexData& vertexData, int32_t vertexID, int32_t count) {
    // The stride leaves out the pair itself, hence the minus 2.
    adjustTexCoords(vertexData.rawData(),
                    vertexID * utils::VertexData::ELEMENTS_PER_VERTEX + utils::VertexData::TEXCOORD_OFFSET,
                    utils::VertexData::ELEMENTS_PER_VERTEX - 2, count);
    if (!mFrame)
        return;
    if (count != 4)
        throw rt::ArgumentError("Textures with a frame can only be used on quads");
    // With a 70 by 60 region in the frame (-10, -5, 100, 80) the deltas are 20 and 15, so a 100 by
    // 80 quad shrinks to x 10..80 and y 5..65. The corners run top left, top right, bottom left,
    // bottom right.
    const double deltaRight = mFrame->width + mFrame->x - mWidth;
    const double deltaBottom = mFrame->height + mFrame->y - mHeight;
    vertexData.translateVertex(vertexID, -mFrame->x, -mFrame->y);
    vertexData.translateVertex(vertexID + 1, -deltaRight, -mFrame->y);
    vertexData.translateVertex(vertexID + 2, -mFrame->x, -deltaBottom);
    vertexData.translateVertex(vertexID + 3, -deltaRight, -deltaBottom);
}

void SubTexture::adjustTexCoords(std::vector<double>& texCoords, int32_t startIndex, int32_t stride,
                                 int32_t count) {
    const int64_t length = static_cast<int64_t>(texCoords.size());
    // 8 values with no stride give (8 - 0 - 2) / 2 + 1 = 4 pairs.
    if (count < 0)
        count = rt::num::toInt32(double(length - startIndex - 2) / double(stride + 2) + 1);
    const int64_t endIndex = int64_t(startIndex) + int64_t(count) * (stride + 2);

    // The innermost level's matrix applies first.
    rt::Matrix chain;
    for (const Texture* texture = this; texture;) {
        const auto* sub = dynamic_cast<const SubTexture*>(texture);
        if (!sub)
            break;
        // Order matters: a left half inside a right half takes u = 1 to 0.5 and then to 0.75; the
        // reverse order would give 0.5.
        chain.concat(sub->mTransformationMatrix);
        texture = sub->mParent.get();
    }

    for (int64_t i = startIndex; i < endIndex; i += stride + 2) {
        // Checked pair by pair, so earlier pairs are already mapped when this throws.
        if (i < 0 || i + 1 >= length)
            throw rt::RangeError("The index " + std::to_string(i + 1) + " is out of range " +
                                     std::to_string(length) + ".",
                                 1125);
        const rt::Point coords = utils::MatrixUtil::transformCoords(chain, texCoords[static_cast<size_t>(i)],
                                                                    texCoords[static_cast<size_t>(i + 1)]);
        texCoords[static_cast<size_t>(i)] = coords.x;
        texCoords[static_cast<size_t>(i + 1)] = coords.y;
    }
}

rt::Rectangle SubTexture::clipping() const {
    const rt::Point topLeft = utils::MatrixUtil::transformCoords(mTransformationMatrix, 0.0, 0.0);
    // For a rotated region the mapped corners swap sides horizontally, so the width comes out
    // negative until it is normalized.
    const rt::Point bottomRight = utils::MatrixUtil::transformCoords(mTransformationMatrix, 1.0, 1.0);
    rt::Rectangle result(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    utils::RectangleUtil::normalize(result);
    return result;
}

std::shared_ptr<rt::TextureBase> SubTexture::base() const {
    // Asked anew each time, because a render texture as parent can change its GPU texture between
    // passes.
    return mParent->base();
}

ConcreteTexture* SubTexture::root() const {
    return mParent->root();
}

std::string SubTexture::format() const {
    return mParent->format();
}

bool SubTexture::mipMapping() const {
    return mParent->mipMapping();
}

bool SubTexture::premultipliedAlpha() const {
    return mParent->premultipliedAlpha();
}

double SubTexture::scale() const {
    return mParent->scale();
}

bool SubTexture::repeat() const {
    return mParent->repeat();
}

} // namespace gpu2d::textures
