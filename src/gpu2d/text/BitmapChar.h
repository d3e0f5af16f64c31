#pragma once

#include "gpu2d/Forward.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace gpu2d::text {

// One glyph of a bitmap font: its region of the page, its offsets from the
// pen position and line top, its advance (all in points) and the kerning
// amounts against the characters that may precede it.
class BitmapChar {
public:
    BitmapChar(int32_t id, textures::TexturePtr texture, double xOffset, double yOffset, double xAdvance);
    ~BitmapChar();

    // Replaces an earlier amount for that preceding character.
    void addKerning(int32_t charID, double amount);
    // 0 without an amount.
    double getKerning(int32_t charID) const;
    std::shared_ptr<display::Image> createImage() const;

    int32_t charID() const { return mCharID; }
    double xOffset() const { return mXOffset; }
    double yOffset() const { return mYOffset; }
    double xAdvance() const { return mXAdvance; }
    const textures::TexturePtr& texture() const { return mTexture; }
    double width() const;
    double height() const;

private:
    textures::TexturePtr mTexture;
    int32_t mCharID = 0;
    double mXOffset = 0;
    double mYOffset = 0;
    double mXAdvance = 0;
    // Made at the first kerning.
    std::unique_ptr<std::unordered_map<int32_t, double>> mKernings;
};

} // namespace gpu2d::text
