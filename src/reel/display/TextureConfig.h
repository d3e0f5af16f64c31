#pragma once

#include "reel/display/ITextureGenerator.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>
#include <string>

namespace reel::display {

// One texture request recorded by a TextureGenerator until it can be carried out.
class TextureConfig final {
public:
    static constexpr uint32_t kEmbedded = 0;
    static constexpr uint32_t kBitmap = 1;
    static constexpr uint32_t kBitmapData = 2;
    static constexpr uint32_t kAtf = 3;
    static constexpr uint32_t kColor = 4;
    static constexpr uint32_t kEmpty = 5;

    TextureConfig(uint32_t type, rt::ObjectPtr data, ITextureGenerator::Callback callback)
        : m_Type(type), m_Data(std::move(data)), m_Callback(std::move(callback)) {}

    uint32_t type() const { return m_Type; }
    // A bitmap, bitmap data or ATF bytes; null for the other kinds.
    const rt::ObjectPtr& data() const { return m_Data; }
    const ITextureGenerator::Callback& callback() const { return m_Callback; }

    // For kEmbedded: makes the asset.
    gpu2d::textures::Texture::AssetClass m_AssetClass;
    double m_Width = std::numeric_limits<double>::quiet_NaN();
    double m_Height = std::numeric_limits<double>::quiet_NaN();
    uint32_t m_Color = 0;
    double m_Scale = std::numeric_limits<double>::quiet_NaN();
    bool m_OptimizeForRenderToTexture = false;
    bool m_GenerateMipMaps = false;
    std::string m_Format;
    bool m_PremultipliedAlpha = false;

private:
    uint32_t m_Type;
    rt::ObjectPtr m_Data;
    ITextureGenerator::Callback m_Callback;
};

} // namespace reel::display
