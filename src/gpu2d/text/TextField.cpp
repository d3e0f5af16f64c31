/*
 * Draws a string in a box along one of two paths and rebuilds the result on demand. Setters store
 * values and mark the field; redraw then fills a quad batch from a registered bitmap font or has
 * the native path produce an image, and fits the border last. The path is picked when the font
 * name is set, by a lookup in a registry held in the current Gpu2D's context data, so a bitmap
 * font has to be registered before a field is given its name. Auto-sizing writes the box size back
 * during a rebuild, which is why size queries redraw first.
 */
#include "gpu2d/text/TextField.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/HAlign.h"
#include "gpu2d/text/TextFieldAutoSize.h"
#include "gpu2d/text/VAlign.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/RectangleUtil.h"
#include "rt/lang/Error.h"
#include "rt/lang/Utf16.h"

#include <unordered_map>

namespace gpu2d::text {

namespace {

// The bitmap fonts of one Stage3D, by lower-cased name.
class BitmapFontRegistry : public rt::Object {
public:
    std::unordered_map<std::string, std::shared_ptr<BitmapFont>> fonts;
};

core::Gpu2D& currentGpu2D() {
    core::Gpu2D* current = core::Gpu2D::current();
    if (!current)
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.");
    return *current;
}

BitmapFontRegistry& bitmapFonts() {
    // The reference points at the stored entry itself, so assigning the new registry through it
    // below lets later calls find the same one.
    rt::Value& entry = currentGpu2D().contextData().values[TextField::BITMAP_FONT_DATA_NAME];
    std::shared_ptr<BitmapFontRegistry> registry = entry.as<BitmapFontRegistry>();
    if (!registry) {
        registry = std::make_shared<BitmapFontRegistry>();
        entry = rt::Value(registry);
    }
    return *registry;
}

} // namespace

std::string TextField::sDefaultTextureFormat = "bgraPacked4444";

TextField::TextField(int32_t width, int32_t height, std::string_view text, std::string_view fontName,
                     double fontSize, uint32_t color, bool bold)
    : mFontSize(fontSize), mColor(color), mText(text), mBold(bold), mHitArea(0, 0, width, height) {
    // The stored name is still empty here, so a non-empty name passes the equality check, picks
    // the drawing path and sets the first redraw mark.
    setFontName(fontName);
    addEventListener(events::Event::FLATTEN, rt::bind(this, &TextField::onFlatten));
}

TextField::~TextField() = default;

void TextField::dispose() {
    removeEventListener(events::Event::FLATTEN, rt::bind(this, &TextField::onFlatten));
    // The field owns the texture made for its rendered image, so it is released here separately
    // from the image, which goes with the children.
    if (mImage && mImage->texture())
        mImage->texture()->dispose();
    if (mQuadBatch)
        mQuadBatch->dispose();
    DisplayObjectContainer::dispose();
}

void TextField::onFlatten(events::Event&) {
    if (mRequiresRedraw)
        redraw();
}

// ---- display object ---------------------------------------------------------------------------

void TextField::render(core::RenderSupport& support, double parentAlpha) {
    if (mRequiresRedraw)
        redraw();
    DisplayObjectContainer::render(support, parentAlpha);
}

// Redrawing has to come before the box is read: auto-sizing and the native path both change its
// size while rebuilding.
rt::Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    // Contents are rebuilt lazily, also on a bounds query.
    if (mRequiresRedraw)
        const_cast<TextField*>(this)->redraw();
    const rt::Matrix matrix = getTransformationMatrix(targetSpace);
    return utils::RectangleUtil::getBounds(mHitArea, matrix);
}

display::DisplayObject* TextField::hitTest(const rt::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    return mHitArea.contains(localPoint.x, localPoint.y) ? this : nullptr;
}

// With horizontal auto-sizing the next redraw replaces this width by that of the text.
void TextField::setWidth(double value) {
    // The box changes, not the scale.
    mHitArea.width = value;
    mRequiresRedraw = true;
}

void TextField::setHeight(double value) {
    mHitArea.height = value;
    mRequiresRedraw = true;
}

// ---- contents ---------------------------------------------------------------------------------

void TextField::redraw() {
    if (!mRequiresRedraw)
        return;
    if (mIsRenderedText)
        createRenderedContents();
    else
        createComposedContents();
    // The contents may have resized the box, so the border follows them. The mark is cleared last,
    // so an exception from either step leaves it set.
    updateBorder();
    mRequiresRedraw = false;
}

void TextField::createComposedContents() {
    // Left over from the native path after a change of font name; its texture belongs to this
    // field.
    if (mImage) {
        mImage->removeFromParent(true);
        if (mImage->texture())
            mImage->texture()->dispose();
        mImage = nullptr;
    }

    if (!mQuadBatch) {
        mQuadBatch = std::make_shared<display::QuadBatch>();
        mQuadBatch->setTouchable(false);
        addChild(mQuadBatch);
    } else {
        // fillQuadBatch appends, so without the reset the old glyphs would stay beneath the new
        // ones.
        mQuadBatch->reset();
    }

    // Looked up on every rebuild, since the font may have been replaced or unregistered after the
    // name was set. The local pointer keeps it alive during the layout.
    std::shared_ptr<BitmapFont> bitmapFont = getBitmapFont(mFontName);
    if (!bitmapFont)
        throw rt::Error("Bitmap font not registered: " + mFontName);

    double width = mHitArea.width;
    double height = mHitArea.height;
    std::string_view hAlign = mHAlign;
    std::string_view vAlign = mVAlign;
    // An unlimited box needs left and top alignment: centring in a width of 2147483647 would put
    // the text more than a thousand million points from the origin.
    if (isHorizontalAutoSize()) {
        width = UNLIMITED;
        hAlign = HAlign::LEFT;
    }
    if (isVerticalAutoSize()) {
        height = UNLIMITED;
        vAlign = VAlign::TOP;
    }

    bitmapFont->fillQuadBatch(*mQuadBatch, width, height, mText, mFontSize, mColor, hAlign, vAlign,
                              mAutoScale, mKerning);
    // A batch created above does not have the field's setting yet, as setBatchable can only reach
    // an existing one.
    mQuadBatch->setBatchable(mBatchable);

    if (mAutoSize != TextFieldAutoSize::NONE) {
        mTextBounds = mQuadBatch->getBounds(mQuadBatch.get());
        // The offset is added so that the box ends at the text's right edge: bounds with x 2 and
        // width 50 give a box 52 wide.
        if (isHorizontalAutoSize())
            mHitArea.width = mTextBounds->x + mTextBounds->width;
        if (isVerticalAutoSize())
            mHitArea.height = mTextBounds->y + mTextBounds->height;
    } else {
        // Drops the bounds of the previous text; textBounds() measures again when asked.
        mTextBounds.reset();
    }
}

// The child index alone decides which side a quad forms, and the casts rely on setBorder adding
// nothing but quads. The lines lie inside the box: at width 100 the right one starts at x 99. The
// top and left lines stay at the origin and need no position.
void TextField::updateBorder() {
    if (!mBorder)
        return;
    const double width = mHitArea.width;
    const double height = mHitArea.height;
    auto& topLine = static_cast<display::Quad&>(*mBorder->getChildAt(0));
    auto& rightLine = static_cast<display::Quad&>(*mBorder->getChildAt(1));
    auto& bottomLine = static_cast<display::Quad&>(*mBorder->getChildAt(2));
    auto& leftLine = static_cast<display::Quad&>(*mBorder->getChildAt(3));

    topLine.setWidth(width);
    topLine.setHeight(1);
    bottomLine.setWidth(width);
    bottomLine.setHeight(1);
    leftLine.setWidth(1);
    leftLine.setHeight(height);
    rightLine.setWidth(1);
    rightLine.setHeight(height);
    rightLine.setX(width - 1);
    bottomLine.setY(height - 1);
    topLine.setColor(mColor);
    rightLine.setColor(mColor);
    bottomLine.setColor(mColor);
    leftLine.setColor(mColor);
}

bool TextField::isHorizontalAutoSize() const {
    return mAutoSize == TextFieldAutoSize::HORIZONTAL || mAutoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
}

bool TextField::isVerticalAutoSize() const {
    return mAutoSize == TextFieldAutoSize::VERTICAL || mAutoSize == TextFieldAutoSize::BOTH_DIRECTIONS;
}

rt::Rectangle TextField::textBounds() {
    if (mRequiresRedraw)
        redraw();
    // Reached without stored bounds after a bitmap-font rebuild with no auto-sizing; the result is
    // kept until the next rebuild.
    if (!mTextBounds)
        mTextBounds = mQuadBatch ? mQuadBatch->getBounds(mQuadBatch.get()) : rt::Rectangle();
    return *mTextBounds;
}

// ---- properties -------------------------------------------------------------------------------

void TextField::setText(std::string_view value) {
    if (value == mText)
        return;
    mText = value;
    mRequiresRedraw = true;
}

void TextField::setFontName(std::string_view value) {
    if (value == mFontName)
        return;
    // Registration must precede the lookup below, or the field would take the native path. This
    // comparison is case-sensitive, while the lookup is not.
    if (value == BitmapFont::MINI && !bitmapFonts().fonts.contains(BitmapFont::MINI))
        registerBitmapFont(std::make_shared<BitmapFont>());
    mFontName = value;
    mRequiresRedraw = true;
    // The path is decided here only.
    mIsRenderedText = getBitmapFont(value) == nullptr;
}

void TextField::setFontSize(double value) {
    if (value == mFontSize)
        return;
    mFontSize = value;
    mRequiresRedraw = true;
}

void TextField::setColor(uint32_t value) {
    if (value == mColor)
        return;
    mColor = value;
    mRequiresRedraw = true;
}

void TextField::setHAlign(std::string_view value) {
    // Checked before anything is stored, so a refused value leaves the field as it was.
    if (!HAlign::isValid(value))
        throw rt::ArgumentError("Invalid horizontal align: " + std::string(value));
    if (value == mHAlign)
        return;
    mHAlign = value;
    mRequiresRedraw = true;
}

void TextField::setVAlign(std::string_view value) {
    if (!VAlign::isValid(value))
        throw rt::ArgumentError("Invalid vertical align: " + std::string(value));
    if (value == mVAlign)
        return;
    mVAlign = value;
    mRequiresRedraw = true;
}

void TextField::setBorder(bool value) {
    if (value && !mBorder) {
        mBorder = std::make_shared<display::Sprite>();
        addChild(mBorder);
        // Four identical quads; updateBorder gives them their sides, sizes and colour at once,
        // without a rebuild of the contents.
        for (int i = 0; i < 4; ++i)
            mBorder->addChild(std::make_shared<display::Quad>(1.0, 1.0));
        updateBorder();
    } else if (!value && mBorder) {
        mBorder->removeFromParent(true);
        mBorder = nullptr;
    }
}

void TextField::setBold(bool value) {
    // Bold, italic and underline enter only the native text format, so a bitmap-font field is
    // rebuilt with the same look.
    if (value == mBold)
        return;
    mBold = value;
    mRequiresRedraw = true;
}

void TextField::setItalic(bool value) {
    if (value == mItalic)
        return;
    mItalic = value;
    mRequiresRedraw = true;
}

void TextField::setUnderline(bool value) {
    if (value == mUnderline)
        return;
    mUnderline = value;
    mRequiresRedraw = true;
}

void TextField::setKerning(bool value) {
    if (value == mKerning)
        return;
    mKerning = value;
    mRequiresRedraw = true;
}

void TextField::setAutoScale(bool value) {
    if (value == mAutoScale)
        return;
    mAutoScale = value;
    mRequiresRedraw = true;
}

void TextField::setAutoSize(std::string_view value) {
    if (value == mAutoSize)
        return;
    // The box keeps its last fitted size when auto-sizing is turned off; the size set earlier is
    // not restored.
    mAutoSize = value;
    mRequiresRedraw = true;
}

void TextField::setBatchable(bool value) {
    // Passed straight to the batch, as the glyphs do not depend on it; the stored value serves a
    // batch created later.
    mBatchable = value;
    if (mQuadBatch)
        mQuadBatch->setBatchable(value);
}

void TextField::setNativeFilters(std::vector<std::shared_ptr<rt::BitmapFilter>> value) {
    if (!mIsRenderedText)
        throw rt::Error("The TextField.nativeFilters property cannot be used on Bitmap fonts.");
    // The filter objects are shared with the caller, so changing one in place does not mark the
    // field; setting the list again does. The list stays stored, unused, if the field later
    // changes to a bitmap font.
    mNativeFilters = std::move(value);
    mRequiresRedraw = true;
}

// ---- class-wide -------------------------------------------------------------------------------

const std::string& TextField::defaultTextureFormat() {
    return sDefaultTextureFormat;
}

// Read when a native text is rendered, so textures already made keep their format until their
// field is rebuilt.
void TextField::setDefaultTextureFormat(std::string value) {
    sDefaultTextureFormat = std::move(value);
}

std::string TextField::registerBitmapFont(std::shared_ptr<BitmapFont> bitmapFont,
                                          std::optional<std::string> name) {
    // Without a name the font is dereferenced, so it must not be null then; its name is copied
    // before the pointer is moved away.
    if (!name)
        name = bitmapFont->name();
    bitmapFonts().fonts[rt::asciiLowerCase(*name)] = std::move(bitmapFont);
    return *name;
}

void TextField::unregisterBitmapFont(std::string_view name, bool dispose) {
    auto& fonts = bitmapFonts().fonts;
    auto found = fonts.find(rt::asciiLowerCase(name));
    if (found == fonts.end())
        return;
    // Disposal comes before the erase, which invalidates the iterator and drops the registry's
    // reference.
    if (dispose && found->second)
        found->second->dispose();
    fonts.erase(found);
}

std::shared_ptr<BitmapFont> TextField::getBitmapFont(std::string_view name) {
    auto& fonts = bitmapFonts().fonts;
    // Uses find so that asking for an unknown name adds no empty entry; the null result is what
    // sends a field to the native path.
    auto found = fonts.find(rt::asciiLowerCase(name));
    return found == fonts.end() ? nullptr : found->second;
}

} // namespace gpu2d::text
