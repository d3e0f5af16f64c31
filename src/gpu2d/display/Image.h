#pragma once

#include "gpu2d/display/Quad.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class BitmapData;
}

namespace gpu2d::display {

// A quad that shows a texture. The texture is referenced, not owned:
// disposing the image leaves it to its owner.
class Image : public Quad {
public:
    // Size from the texture's frame, or its width and height. Throws
    // rt::ArgumentError "Texture cannot be null".
    explicit Image(textures::TexturePtr texture);
    ~Image() override;

    static std::shared_ptr<Image> fromBitmapData(const std::shared_ptr<rt::BitmapData>& bitmapData,
                                                 bool generateMipMaps = true, double scale = 1);

    void render(core::RenderSupport& support, double parentAlpha) override;
    // Copies carry the texture's adjustment (atlas region, frame offsets).
    void copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID = 0) const override;
    void copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID = 0,
                                     const rt::Matrix* matrix = nullptr) const override;

    // Sets the corner positions again from the current texture's size.
    void readjustSize();
    void setTexCoords(int32_t vertexID, const rt::Point& coords);
    void setTexCoordsTo(int32_t vertexID, double u, double v);
    // As set on the image, before the texture's adjustment.
    rt::Point getTexCoords(int32_t vertexID) const;

    const textures::TexturePtr& texture() const { return mTexture; }
    // Keeps the size: call readjustSize for a texture of another size.
    void setTexture(textures::TexturePtr value);
    const std::string& smoothing() const { return mSmoothing; }
    // Throws rt::ArgumentError "Invalid smoothing mode: <value>".
    void setSmoothing(std::string_view value);

protected:
    void onVertexDataChanged() override;

private:
    textures::TexturePtr mTexture;
    std::string mSmoothing = "bilinear";
    std::unique_ptr<utils::VertexData> mVertexDataCache;
    mutable bool mVertexDataCacheInvalid = true;
};

} // namespace gpu2d::display
