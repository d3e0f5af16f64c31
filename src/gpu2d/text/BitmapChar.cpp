/*
 * Holds one glyph's metrics and region for BitmapFont, which fills the kerning table while parsing
 * and reads it during layout. The table is keyed by the preceding character: after addKerning(65,
 * -1) this glyph moves by -1 when it follows character 65, while other predecessors, or a glyph
 * without a table, give 0.
 */
#include "gpu2d/text/BitmapChar.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"

namespace gpu2d::text {

BitmapChar::BitmapChar(int32_t id, textures::TexturePtr texture, double xOffset, double yOffset,
                       double xAdvance)
    : mTexture(std::move(texture)), mCharID(id), mXOffset(xOffset), mYOffset(yOffset), mXAdvance(xAdvance) {}

BitmapChar::~BitmapChar() = default;

void BitmapChar::addKerning(int32_t charID, double amount) {
    if (!mKernings)
        mKernings = std::make_unique<std::unordered_map<int32_t, double>>();
    (*mKernings)[charID] = amount;
}

double BitmapChar::getKerning(int32_t charID) const {
    if (!mKernings)
        return 0.0;
    auto found = mKernings->find(charID);
    return found == mKernings->end() ? 0.0 : found->second;
}

std::shared_ptr<display::Image> BitmapChar::createImage() const {
    return std::make_shared<display::Image>(mTexture);
}

double BitmapChar::width() const {
    return mTexture->width();
}

double BitmapChar::height() const {
    return mTexture->height();
}

} // namespace gpu2d::text
