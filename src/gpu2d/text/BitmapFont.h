#pragma once

#include "gpu2d/Forward.h"
#include "rt/lang/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class XML;
}

namespace gpu2d::text {

class BitmapChar;

// A font drawn from one pre-rendered page texture, described in the XML form
// of the BMFont format (info, common, chars/char, kernings/kerning). It lays a
// string out in a box (word wrapping, automatic shrinking, alignment,
// kerning) and emits the glyphs into a quad batch or as a sprite of images.
//
// Metrics are in points: every length of the description is divided by the
// page's scale. A layout at font size s draws at scale s / size.
class BitmapFont : public rt::Object {
public:
    // The font size that stands for the native size (-2: twice the native size, ...).
    static constexpr double NATIVE_SIZE = -1;
    static constexpr const char* MINI = "mini";
    static constexpr int32_t CHAR_SPACE = 32;
    static constexpr int32_t CHAR_TAB = 9;
    static constexpr int32_t CHAR_NEWLINE = 10;
    static constexpr int32_t CHAR_CARRIAGE_RETURN = 13;
    // More visible glyphs than this in one batch fill throw rt::ArgumentError.
    static constexpr size_t MAX_GLYPHS = 8192;
    // Descriptions with a larger size (in points), or one that is not a
    // number, throw rt::ArgumentError.
    static constexpr double kMaxSize = 10000;

    // Both null: the built-in "mini" font. The font owns its page texture.
    // Throws rt::ArgumentError for a description whose size or line height
    // cannot lay text out (not a finite number, or a size beyond kMaxSize);
    // the texture is then left to the caller.
    explicit BitmapFont(textures::TexturePtr texture = nullptr,
                        std::shared_ptr<const rt::XML> fontXml = nullptr);
    ~BitmapFont() override;

    // Disposes the page texture.
    void dispose();

    std::shared_ptr<BitmapChar> getChar(int32_t charID) const;
    // Replaces an earlier glyph of that code.
    void addChar(int32_t charID, std::shared_ptr<BitmapChar> bitmapChar);

    // Appends one quad per visible glyph (the batch is not cleared first).
    void fillQuadBatch(display::QuadBatch& quadBatch, double width, double height, std::string_view text,
                       double fontSize = NATIVE_SIZE, uint32_t color = 0xffffff,
                       std::string_view hAlign = "center", std::string_view vAlign = "center",
                       bool autoScale = true, bool kerning = true);
    // One image per visible glyph; no glyph limit, no smoothing applied.
    std::shared_ptr<display::Sprite> createSprite(double width, double height, std::string_view text,
                                                  double fontSize = NATIVE_SIZE, uint32_t color = 0xffffff,
                                                  std::string_view hAlign = "center",
                                                  std::string_view vAlign = "center", bool autoScale = true,
                                                  bool kerning = true);

    const std::string& name() const { return mName; }
    double size() const { return mSize; }
    double lineHeight() const { return mLineHeight; }
    void setLineHeight(double value) { mLineHeight = value; }
    const std::string& smoothing() const;
    void setSmoothing(std::string_view value);
    double baseline() const { return mBaseline; }
    void setBaseline(double value) { mBaseline = value; }
    double offsetX() const { return mOffsetX; }
    void setOffsetX(double value) { mOffsetX = value; }
    double offsetY() const { return mOffsetY; }
    void setOffsetY(double value) { mOffsetY = value; }
    const textures::TexturePtr& texture() const { return mTexture; }

    // A placed glyph: valid until the next layout on the same font or the
    // next addChar.
    struct CharLocation {
        // Owned by the font.
        const BitmapChar* bitmapChar = nullptr;
        double scale = 0;
        double x = 0;
        double y = 0;
    };
    using CharLocationPtr = std::shared_ptr<CharLocation>;
    // The layout: the visible glyphs with their final positions and scale.
    const std::vector<CharLocationPtr>& arrangeChars(double width, double height, std::string_view text,
                                                     double fontSize = NATIVE_SIZE,
                                                     std::string_view hAlign = "center",
                                                     std::string_view vAlign = "center",
                                                     bool autoScale = true, bool kerning = true);

private:
    // Automatic scaling stops shrinking at this size or below.
    static constexpr double kSmallestShrinkingSize = 3;
    // Past 2^53, subtracting one point no longer changes a double.
    static constexpr double kLargestStepSize = 9007199254740992.0;

    // One layout pass at one font size; its lines are left in mLines.
    struct LayoutPass {
        double scale = 1;
        // The box in font points.
        double boxWidth = 0;
        double boxHeight = 0;
        // The top of the last line laid out.
        double lineTop = 0;
        // False when the pass was abandoned, cut the text or laid out nothing.
        bool isComplete = false;
    };

    void parseFontXml(const rt::XML& fontXml);
    LayoutPass layOut(double width, double height, double fontSize, bool autoScale, bool kerning);
    // The pass at the largest size, one point at a time below `fontSize`
    // (which did not fit), that fits, or else at the first size of 3 or less.
    LayoutPass shrinkToFit(double width, double height, double fontSize, bool kerning);
    // The layout's lookup: no reference counting, and a table for the codes
    // below 256 that nearly every text consists of.
    const BitmapChar* findChar(int32_t charID) const;

    textures::TexturePtr mTexture;
    std::unordered_map<int32_t, std::shared_ptr<BitmapChar>> mChars;
    std::array<const BitmapChar*, 256> mLowChars{};
    std::string mName = "unknown";
    double mSize = 14;
    double mLineHeight = 14;
    double mBaseline = 14;
    double mOffsetX = 0;
    double mOffsetY = 0;
    std::shared_ptr<display::Image> mHelperImage;
    // Placements of the last final layout, reused by the next.
    std::vector<CharLocationPtr> mCharLocationPool;
    // Scratch of arrangeChars, reused between layouts.
    std::vector<std::vector<CharLocationPtr>> mLines;
    std::vector<CharLocationPtr> mResult;
    std::u16string mCodes;
};

} // namespace gpu2d::text
