/*
 * Draws a texture on a quad, keeping two sets of four vertices. The first, mVertexData, holds
 * positions and texture coordinates as callers set them; the second is a cached copy adjusted by
 * the texture. Changes go to the first set and mark the cache invalid, and the next copy request
 * rebuilds it. The corners run top left, top right, bottom left, bottom right.
 */
#include "gpu2d/display/Image.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/textures/TextureSmoothing.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/lang/Error.h"

namespace gpu2d::display {

namespace {

const textures::Texture& requireTexture(const textures::TexturePtr& texture) {
    if (!texture)
        throw rt::ArgumentError("Texture cannot be null");
    return *texture;
}

// A texture's frame takes precedence over its own width and height, so a framed texture gives a
// quad the size of the frame.
rt::Point sizeOf(const textures::Texture& texture) {
    if (const auto& frame = texture.frame())
        return rt::Point(frame->width, frame->height);
    return rt::Point(texture.width(), texture.height());
}

} // namespace

Image::Image(textures::TexturePtr texture)
    // Each argument checks the texture: their order of evaluation is open.
    : Quad(sizeOf(requireTexture(texture)).x, sizeOf(requireTexture(texture)).y, 0xffffff,
           requireTexture(texture).premultipliedAlpha()) {
    mVertexData->setTexCoords(0, 0.0, 0.0);
    mVertexData->setTexCoords(1, 1.0, 0.0);
    mVertexData->setTexCoords(2, 0.0, 1.0);
    mVertexData->setTexCoords(3, 1.0, 1.0);
    // Moved only now, because the base constructor's arguments still read the parameter.
    mTexture = std::move(texture);
    mVertexDataCache = std::make_unique<utils::VertexData>(4, mVertexData->premultipliedAlpha());
    // The cache starts out unfilled; the first copy fills it.
    mVertexDataCacheInvalid = true;
}

Image::~Image() = default;

std::shared_ptr<Image> Image::fromBitmapData(const std::shared_ptr<rt::BitmapData>& bitmapData,
                                             bool generateMipMaps, double scale) {
    return std::make_shared<Image>(
        textures::Texture::fromBitmapData(bitmapData, generateMipMaps, false, scale, "bgra", false));
}

// Must follow every change to mVertexData, or copies keep delivering the old vertices.
void Image::onVertexDataChanged() {
    mVertexDataCacheInvalid = true;
}

// Resets the corner positions to the current texture's size; texture coordinates stay as they are.
// Call it after setTexture when the new texture differs in size, as setTexture leaves the
// positions alone.
void Image::readjustSize() {
    const rt::Point size = sizeOf(*mTexture);
    mVertexData->setPosition(0, 0.0, 0.0);
    mVertexData->setPosition(1, size.x, 0.0);
    mVertexData->setPosition(2, 0.0, size.y);
    mVertexData->setPosition(3, size.x, size.y);
    onVertexDataChanged();
}

void Image::setTexCoords(int32_t vertexID, const rt::Point& coords) {
    setTexCoordsTo(vertexID, coords.x, coords.y);
}

void Image::setTexCoordsTo(int32_t vertexID, double u, double v) {
    mVertexData->setTexCoords(vertexID, u, v);
    onVertexDataChanged();
}

rt::Point Image::getTexCoords(int32_t vertexID) const {
    // Returns the coordinates as set, without the texture's adjustment.
    return mVertexData->getTexCoords(vertexID);
}

void Image::setTexture(textures::TexturePtr value) {
    if (!value)
        throw rt::ArgumentError("Texture cannot be null");
    if (value == mTexture)
        return;
    mTexture = std::move(value);
    // Both vertex sets have to match the alpha format of the new texture.
    mVertexData->setPremultipliedAlpha(mTexture->premultipliedAlpha());
    mVertexDataCache->setPremultipliedAlpha(mTexture->premultipliedAlpha(), false);
    onVertexDataChanged();
}

void Image::setSmoothing(std::string_view value) {
    // Checked before assigning, so a refused value leaves the old mode in place.
    if (!textures::TextureSmoothing::isValid(value))
        throw rt::ArgumentError("Invalid smoothing mode: " + std::string(value));
    mSmoothing = value;
}

void Image::copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID) const {
    copyVertexDataTransformedTo(targetData, targetVertexID, nullptr);
}

void Image::copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID,
                                        const rt::Matrix* matrix) const {
    if (mVertexDataCacheInvalid) {
        mVertexDataCacheInvalid = false;
        // The adjustment is applied to a fresh copy; done on mVertexData itself, it would add up
        // with every rebuild.
        mVertexData->copyTo(*mVertexDataCache);
        mTexture->adjustVertexData(*mVertexDataCache, 0, 4);
    }
    mVertexDataCache->copyTransformedTo(targetData, targetVertexID, matrix, 0, 4);
}

void Image::render(core::RenderSupport& support, double parentAlpha) {
    // Passes parentAlpha on as received; the image's own alpha isn't multiplied in here.
    support.batchQuad(*this, parentAlpha, mTexture, mSmoothing);
}

} // namespace gpu2d::display
