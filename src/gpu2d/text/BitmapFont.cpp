/*
 * Turns a texture and its XML description into a table of glyphs, then lays out text with them as
 * quads or as a sprite of images. Both outputs go through arrangeChars, which has layOut break the
 * text into mLines, retries smaller sizes through shrinkToFit, and then aligns and scales the
 * result. Layout works in the font's own size, and positions are multiplied by the scale only at
 * the end. The code units, lines, result list and pool of locations are members reused by each
 * call, so a layout must be consumed before the next one starts.
 */
#include "gpu2d/text/BitmapFont.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/text/BitmapChar.h"
#include "gpu2d/text/MiniBitmapFont.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace gpu2d::text {

namespace {

constexpr const char* kBitmapFontLog = "Gpu2D";

// Attributes read as the description's numbers: empty or non-numeric text is
// NaN as a number and 0 as an integer.
double readNumber(const pugi::xml_node& node, const char* name) {
    // pugixml returns an empty string for an absent attribute, even on an absent node, so a
    // missing value is read the same way as an empty one.
    return rt::num::parseFloat(node.attribute(name).as_string());
}

int32_t readInteger(const pugi::xml_node& node, const char* name) {
    return rt::num::toInt32(rt::num::parseInt(node.attribute(name).as_string(), 10));
}

} // namespace

BitmapFont::BitmapFont(textures::TexturePtr texture, std::shared_ptr<const rt::XML> fontXml) {
    // The built-in font is used only when both arguments are null; a texture without a description
    // gives a font with no glyphs parsed.
    if (!texture && !fontXml) {
        texture = MiniBitmapFont::texture();
        fontXml = MiniBitmapFont::xml();
    }
    mTexture = std::move(texture);
    // Must exist before parsing, because a description with smooth="0" calls setSmoothing, which
    // writes to this image.
    mHelperImage = std::make_shared<display::Image>(mTexture);
    if (fontXml)
        parseFontXml(*fontXml);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::dispose() {
    if (mTexture)
        mTexture->dispose();
}

// ---- description ------------------------------------------------------------------------------

void BitmapFont::parseFontXml(const rt::XML& fontXml) {
    // The description counts in texture pixels and the font in points, so its measures are divided
    // by the texture scale: a size of 32 on a texture of scale 2 becomes 16. The frame's x and y
    // are added to glyph positions after that division.
    const double scale = mTexture->scale();
    const std::optional<rt::Rectangle>& frame = mTexture->frame();
    const double frameX = frame ? frame->x : 0.0;
    const double frameY = frame ? frame->y : 0.0;

    const pugi::xml_node root = fontXml.root();
    const pugi::xml_node info = root.child("info");
    const pugi::xml_node common = root.child("common");
    mName = info.attribute("face").as_string();
    mSize = readNumber(info, "size") / scale;
    mLineHeight = readNumber(common, "lineHeight") / scale;
    mBaseline = readNumber(common, "base") / scale;
    if (std::string_view(info.attribute("smooth").as_string()) == "0")
        setSmoothing("none");

    // A zero size becomes 16 and a negative one loses its sign, so -12 becomes 12. NaN fails this
    // comparison and goes on to the check below, which throws.
    if (mSize <= 0) {
        rt::Log::warning(kBitmapFontLog, "[Gpu2D] Warning: invalid font size in '" + mName + "' font.");
        mSize = mSize == 0.0 ? 16.0 : mSize * -1.0;
    }
    // Layout divides by the size and steps by the line height: a size that is
    // not a number or absurdly large, or a line height that is not a number,
    // cannot lay any text out.
    if (!std::isfinite(mSize) || mSize > kMaxSize)
        throw rt::ArgumentError("BitmapFont: size " + rt::num::toString(mSize) + " of font '" + mName +
                                "' is not a usable size");
    if (!std::isfinite(mLineHeight))
        throw rt::ArgumentError("BitmapFont: line height " + rt::num::toString(mLineHeight) + " of font '" +
                                mName + "' is not a usable line height");

    // An absent "chars" node gives an empty range, so the loop simply does not run. When an id
    // occurs twice, addChar keeps the later glyph.
    for (const pugi::xml_node& charElement : root.child("chars").children("char")) {
        const int32_t id = readInteger(charElement, "id");
        const double xOffset = readNumber(charElement, "xoffset") / scale;
        const double yOffset = readNumber(charElement, "yoffset") / scale;
        const double xAdvance = readNumber(charElement, "xadvance") / scale;
        const rt::Rectangle region(
            readNumber(charElement, "x") / scale + frameX, readNumber(charElement, "y") / scale + frameY,
            readNumber(charElement, "width") / scale, readNumber(charElement, "height") / scale);
        textures::TexturePtr glyphTexture = textures::Texture::fromTexture(mTexture, region);
        addChar(id, std::make_shared<BitmapChar>(id, std::move(glyphTexture), xOffset, yOffset, xAdvance));
    }

    // Runs after the glyphs are in place, since each amount is stored on the second glyph of its
    // pair under the id of the first. With scale 2, first 65, second 86 and amount -2, glyph 86
    // gets -1 for predecessor 65. Pairs whose second glyph is unknown are skipped.
    for (const pugi::xml_node& kerning : root.child("kernings").children("kerning")) {
        const int32_t first = readInteger(kerning, "first");
        const int32_t second = readInteger(kerning, "second");
        const double amount = readNumber(kerning, "amount") / scale;
        if (std::shared_ptr<BitmapChar> glyph = getChar(second))
            glyph->addKerning(first, amount);
    }
}

std::shared_ptr<BitmapChar> BitmapFont::getChar(int32_t charID) const {
    auto found = mChars.find(charID);
    return found == mChars.end() ? nullptr : found->second;
}

// The low-id table holds a plain pointer to the glyph that mChars owns. It has to be filled before
// the move, which leaves bitmapChar null.
void BitmapFont::addChar(int32_t charID, std::shared_ptr<BitmapChar> bitmapChar) {
    if (charID >= 0 && charID < static_cast<int32_t>(mLowChars.size()))
        mLowChars[static_cast<size_t>(charID)] = bitmapChar.get();
    mChars[charID] = std::move(bitmapChar);
}

// Lookup for the layout loop: low ids are read straight from the table, and negative or larger ids
// go through the map. The pointer does not own the glyph and is valid while mChars holds it.
const BitmapChar* BitmapFont::findChar(int32_t charID) const {
    if (charID >= 0 && charID < static_cast<int32_t>(mLowChars.size()))
        return mLowChars[static_cast<size_t>(charID)];
    auto found = mChars.find(charID);
    return found == mChars.end() ? nullptr : found->second.get();
}

// The helper image is the only holder of this setting; the font keeps no copy.
const std::string& BitmapFont::smoothing() const {
    return mHelperImage->smoothing();
}

void BitmapFont::setSmoothing(std::string_view value) {
    mHelperImage->setSmoothing(value);
}

// ---- output -----------------------------------------------------------------------------------

void BitmapFont::fillQuadBatch(display::QuadBatch& quadBatch, double width, double height,
                               std::string_view text, double fontSize, uint32_t color,
                               std::string_view hAlign, std::string_view vAlign, bool autoScale,
                               bool kerning) {
    // A reference to mResult, not a copy, so nothing in this method may start another layout while
    // it is being read.
    const std::vector<CharLocationPtr>& charLocations =
        arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    mHelperImage->setColor(color);
    // Checked before the first quad is added, so a text that is too long leaves the batch
    // untouched. Only glyphs with an area count, because arrangeChars leaves the others out.
    if (charLocations.size() > MAX_GLYPHS)
        throw rt::ArgumentError("Bitmap Font text is limited to 8192 characters.");

    // One image re-targeted per glyph: the batch copies its vertices.
    for (const CharLocationPtr& charLocation : charLocations) {
        // Glyph regions differ in size, so the image is readjusted after each change of texture
        // and before its position and scale are set.
        mHelperImage->setTexture(charLocation->bitmapChar->texture());
        mHelperImage->readjustSize();
        mHelperImage->setX(charLocation->x);
        mHelperImage->setY(charLocation->y);
        mHelperImage->setScaleY(charLocation->scale);
        mHelperImage->setScaleX(charLocation->scale);
        quadBatch.addImage(*mHelperImage);
    }
}

std::shared_ptr<display::Sprite> BitmapFont::createSprite(double width, double height, std::string_view text,
                                                          double fontSize, uint32_t color,
                                                          std::string_view hAlign, std::string_view vAlign,
                                                          bool autoScale, bool kerning) {
    // Same layout as fillQuadBatch, but each glyph gets an image of its own as a child, with no
    // limit on their number.
    const std::vector<CharLocationPtr>& charLocations =
        arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    auto sprite = std::make_shared<display::Sprite>();
    for (const CharLocationPtr& charLocation : charLocations) {
        std::shared_ptr<display::Image> charImage = charLocation->bitmapChar->createImage();
        charImage->setX(charLocation->x);
        charImage->setY(charLocation->y);
        charImage->setScaleY(charLocation->scale);
        charImage->setScaleX(charLocation->scale);
        charImage->setColor(color);
        sprite->addChild(charImage);
    }
    return sprite;
}

// ---- layout -----------------------------------------------------------------------------------

const std::vector<BitmapFont::CharLocationPtr>&
BitmapFont::arrangeChars(double width, double height, std::string_view text, double fontSize,
                         std::string_view hAlign, std::string_view vAlign, bool autoScale, bool kerning) {
    // Emptied first because its entries are also in the pool, and layOut is about to overwrite
    // them.
    mResult.clear();
    if (text.empty())
        return mResult;
    // A negative size is a multiple of the font's own size: -2 with a font of size 16 gives 32.
    if (fontSize < 0)
        fontSize *= -mSize;

    // Decoded once for all the sizes tried. Ids are UTF-16 code units, so a character above U+FFFF
    // takes two entries, each looked up separately.
    mCodes = rt::toUtf16(text);
    LayoutPass pass = layOut(width, height, fontSize, autoScale, kerning);
    if (autoScale && !pass.isComplete && fontSize > kSmallestShrinkingSize)
        pass = shrinkToFit(width, height, fontSize, kerning);
    const double scale = pass.scale;
    const double containerWidth = pass.boxWidth;
    const double containerHeight = pass.boxHeight;
    const double currentY = pass.lineTop;

    // Lower edge of the last line. With two lines of 20 in a box of 100, lineTop is 20 and bottom
    // 40, so "bottom" shifts the text by 60 and "center" by 30.
    const double bottom = currentY + mLineHeight;
    int32_t yOffset = 0;
    if (vAlign == "bottom")
        yOffset = rt::num::toInt32(containerHeight - bottom);
    else if (vAlign == "center")
        yOffset = rt::num::toInt32((containerHeight - bottom) / 2);

    for (std::vector<CharLocationPtr>& line : mLines) {
        if (line.empty())
            continue;
        const CharLocation& last = *line.back();
        // Pen position after the last glyph: its offset is taken off again and its advance added,
        // so x 42 with offset 2 and advance 10 gives 50. In a box of 101, centring gives 25.5, cut
        // to 25.
        const double right = last.x - last.bitmapChar->xOffset() + last.bitmapChar->xAdvance();
        int32_t xOffset = 0;
        if (hAlign == "right")
            xOffset = rt::num::toInt32(containerWidth - right);
        else if (hAlign == "center")
            xOffset = rt::num::toInt32((containerWidth - right) / 2);

        for (CharLocationPtr& charLocation : line) {
            charLocation->x = scale * (charLocation->x + xOffset + mOffsetX);
            charLocation->y = scale * (charLocation->y + yOffset + mOffsetY);
            charLocation->scale = scale;
            // Glyphs without an area, as spaces often are, have done their work by advancing the
            // pen and need no quad. They still go back to the pool.
            if (charLocation->bitmapChar->width() > 0 && charLocation->bitmapChar->height() > 0)
                mResult.push_back(charLocation);
            // The pool and mResult now share this location, which is why the returned list holds
            // only until the next layout.
            mCharLocationPool.push_back(std::move(charLocation));
        }
    }
    mLines.clear();
    return mResult;
}

// Makes one attempt at one size and leaves its lines in mLines, in unscaled font units. isComplete
// is set only when the last code unit has been placed; otherwise the text was cut or, with
// autoScale, has to be tried smaller.
BitmapFont::LayoutPass BitmapFont::layOut(double width, double height, double fontSize, bool autoScale,
                                          bool kerning) {
    LayoutPass pass;
    mLines.clear();
    pass.scale = fontSize / mSize;
    // The box is converted to font units instead of scaling each glyph: size 24 with a font of 16
    // gives scale 1.5, and a width of 300 becomes 200.
    pass.boxWidth = width / pass.scale;
    pass.boxHeight = height / pass.scale;
    // Written as a negation so that a box height of NaN also ends here, with no lines.
    if (!(mLineHeight <= pass.boxHeight))
        return pass; // not even one line fits

    const double containerWidth = pass.boxWidth;
    const double containerHeight = pass.boxHeight;
    const int32_t numChars = static_cast<int32_t>(mCodes.size());
    double currentY = 0;
    int32_t lastWhiteSpace = -1;
    int32_t lastCharID = -1;
    double currentX = 0;
    std::vector<CharLocationPtr> currentLine;

    for (int32_t i = 0; i < numChars; ++i) {
        bool lineFull = false;
        const int32_t charID = mCodes[static_cast<size_t>(i)];
        const BitmapChar* bitmapChar = findChar(charID);

        if (charID == CHAR_NEWLINE || charID == CHAR_CARRIAGE_RETURN) {
            lineFull = true;
        } else if (!bitmapChar) {
            rt::Log::debug(kBitmapFontLog, "[Gpu2D] Missing character: " + std::to_string(charID));
        } else {
            if (charID == CHAR_SPACE || charID == CHAR_TAB)
                lastWhiteSpace = i;
            // Moves the pen before the glyph is placed. lastCharID is -1 at the start of a line,
            // so the last glyph of the line above has no influence.
            if (kerning)
                currentX += bitmapChar->getKerning(lastCharID);

            CharLocationPtr charLocation;
            if (mCharLocationPool.empty()) {
                charLocation = std::make_shared<CharLocation>();
            } else {
                charLocation = std::move(mCharLocationPool.back());
                mCharLocationPool.pop_back();
            }
            charLocation->bitmapChar = bitmapChar;
            charLocation->x = currentX + bitmapChar->xOffset();
            charLocation->y = currentY + bitmapChar->yOffset();
            currentLine.push_back(charLocation);
            currentX += bitmapChar->xAdvance();

            // The glyph's right edge decides, not its advance: at pen 90 with offset 1 and width 8
            // it ends at 99 and fits a box of 100, even if its advance is 12.
            if (charLocation->x + bitmapChar->width() > containerWidth) {
                // Too wide: shrink the font, or move the word (or the
                // character) that overflows to the next line.
                if (autoScale && lastWhiteSpace == -1)
                    break;
                // In "ab cd" with d overflowing, i is 4 and the space is at 2, so two glyphs are
                // removed and i goes back to 2. The space is then dropped at the break, and the
                // loop resumes at c.
                const int32_t numCharsToRemove = lastWhiteSpace == -1 ? 1 : i - lastWhiteSpace;
                currentLine.resize(
                    currentLine.size() -
                    std::min<size_t>(currentLine.size(), static_cast<size_t>(numCharsToRemove)));
                // Not even one glyph fits the width. Stopping here keeps the loop from retrying
                // the same character on one empty line after another.
                if (currentLine.empty())
                    break;
                i -= numCharsToRemove;
                lineFull = true;
            } else {
                lastCharID = charID;
            }
        }

        // Tested ahead of lineFull, so a newline at the very end closes the current line and adds
        // no empty one.
        if (i == numChars - 1) {
            mLines.push_back(std::move(currentLine));
            pass.isComplete = true;
        } else if (lineFull) {
            mLines.push_back(std::move(currentLine));
            // A moved-from vector has no specified content, so it is cleared before it collects
            // the next line.
            currentLine.clear();
            // A white space at a break is not drawn.
            if (lastWhiteSpace == i && !mLines.back().empty())
                mLines.back().pop_back();
            // The next line would end two line heights below the current top. With lines of 20 in
            // a height of 50, a second line fits (40) and a third does not (60).
            if (currentY + 2 * mLineHeight <= containerHeight) {
                currentX = 0;
                currentY += mLineHeight;
                lastWhiteSpace = -1;
                lastCharID = -1;
            } else {
                break; // the text is cut after this line
            }
        }
    }
    pass.lineTop = currentY;
    return pass;
}

BitmapFont::LayoutPass BitmapFont::shrinkToFit(double width, double height, double fontSize, bool kerning) {
    // The sizes tried are the requested one less 1, 2, 3, ... points, up to
    // the first that fits or the first of 3 points or less, which is taken
    // whether it fits or not. A smaller size only leaves more room, so the
    // first fit is found by doubling the step until a size fits and then
    // halving the interval: a number of passes logarithmic in the size.
    // Beyond 2^53 steps of one point are no longer exact, so they start there.
    const bool isClamped = fontSize > kLargestStepSize;
    const double base = isClamped ? kLargestStepSize : fontSize;
    // Number of steps to the first size at or below the limit, rounded up: from 24.5 with a limit
    // of 3 it is 22, which gives 2.5.
    const double lastStep = std::ceil(base - kSmallestShrinkingSize);
    // arrangeChars has already seen the requested size fail, so step 0 counts as failed. A clamped
    // base has not been tried yet, and -1 makes step 0 the first attempt.
    double failingStep = isClamped ? -1 : 0; // every step up to this one overflows
    double step = 1;
    double fittingStep = 0;
    LayoutPass pass;
    while (true) {
        // From size 20 where 13 is the first to fit, this loop tries steps 1, 3 and 7, and 7 fits.
        // Capping at lastStep ensures the loop ends even when no size fits.
        fittingStep = std::min(failingStep + step, lastStep);
        pass = layOut(width, height, base - fittingStep, true, kerning);
        if (pass.isComplete || fittingStep == lastStep)
            break;
        failingStep = fittingStep;
        step *= 2;
    }
    double laidOutStep = fittingStep;
    // Narrows the gap between the last failing and the fitting step. Continuing the example, 3 and
    // 7 lead to 5 and then 6, which both fail, leaving 7.
    while (fittingStep - failingStep > 1) {
        const double middle = failingStep + std::floor((fittingStep - failingStep) / 2);
        pass = layOut(width, height, base - middle, true, kerning);
        laidOutStep = middle;
        if (pass.isComplete)
            fittingStep = middle;
        else
            failingStep = middle;
    }
    // mLines holds the lines of the latest attempt, and arrangeChars reads them together with the
    // returned pass. In the example that attempt was step 6, so step 7 is laid out again.
    if (laidOutStep != fittingStep)
        pass = layOut(width, height, base - fittingStep, true, kerning);
    return pass;
}

} // namespace gpu2d::text
