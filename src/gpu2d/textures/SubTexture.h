#pragma once

#include "gpu2d/textures/Texture.h"
#include "rt/geom/Matrix.h"

#include <memory>
#include <optional>

namespace gpu2d::textures {

// A rectangular region of another texture: an atlas frame, a glyph, or the
// used part of a padded power-of-two texture. It may be stored rotated by a
// quarter turn and may carry a frame that places it in a larger logical image.
// Sub-textures nest; coordinates map through every level to the root.
class SubTexture : public Texture {
public:
    // region and frame in points of the parent; a null region is the whole parent.
    SubTexture(TexturePtr parentTexture, const std::optional<rt::Rectangle>& region = std::nullopt,
               bool ownsParent = false, const std::optional<rt::Rectangle>& frame = std::nullopt,
               bool rotated = false);
    ~SubTexture() override;

    void dispose() override;
    // Throws rt::ArgumentError "Textures with a frame can only be used on quads"
    // for a framed texture on other than 4 vertices.
    void adjustVertexData(utils::VertexData& vertexData, int32_t vertexID, int32_t count) override;
    void adjustTexCoords(std::vector<double>& texCoords, int32_t startIndex = 0, int32_t stride = 0,
                         int32_t count = -1) override;

    const TexturePtr& parent() const { return mParent; }
    bool ownsParent() const { return mOwnsParent; }
    bool rotated() const { return mRotated; }
    // The region in the parent's 0..1 coordinates.
    rt::Rectangle clipping() const;
    // Maps this texture's 0..1 coordinates to the parent's.
    const rt::Matrix& transformationMatrix() const { return mTransformationMatrix; }

    std::shared_ptr<rt::TextureBase> base() const override;
    ConcreteTexture* root() const override;
    std::string format() const override;
    bool mipMapping() const override;
    bool premultipliedAlpha() const override;
    double scale() const override;
    bool repeat() const override;
    double width() const override { return mWidth; }
    double height() const override { return mHeight; }
    double nativeWidth() const override { return mWidth * scale(); }
    double nativeHeight() const override { return mHeight * scale(); }
    const std::optional<rt::Rectangle>& frame() const override { return mFrame; }

private:
    TexturePtr mParent;
    bool mOwnsParent = false;
    std::optional<rt::Rectangle> mFrame;
    bool mRotated = false;
    double mWidth = 0;
    double mHeight = 0;
    rt::Matrix mTransformationMatrix;
};

} // namespace gpu2d::textures
