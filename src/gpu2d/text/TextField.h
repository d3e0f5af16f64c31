#pragma once

#include "gpu2d/display/DisplayObjectContainer.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class BitmapFilter;
class TextField;
class TextFormat;
} // namespace rt

namespace gpu2d::text {

class BitmapFont;

// A display object that shows a string in a rectangular box. A font name
// registered as a bitmap font draws the glyphs as quads of one quad batch
// child (nothing is rasterised at run time); any other name renders the text
// natively into a bitmap that becomes the texture of one image child.
//
// Changes only mark the field; the contents are rebuilt at the next render,
// bounds query, text-bounds query or flattening. The class also keeps the
// bitmap fonts by name, per GPU context (shared by the framework instances
// of one Stage3D, kept across context losses).
class TextField : public display::DisplayObjectContainer {
public:
    static constexpr const char* BITMAP_FONT_DATA_NAME = "gpu2d.display.TextField.BitmapFonts";
    // The box size that stands for "no limit" while a box follows its text.
    static constexpr double UNLIMITED = 2147483647;

    TextField(int32_t width, int32_t height, std::string_view text, std::string_view fontName = "Verdana",
              double fontSize = 12, uint32_t color = 0x0, bool bold = false);
    ~TextField() override;

    // Disposes the image's texture and the quad batch, then the children.
    void dispose() override;
    // The box (not the text) in targetSpace.
    rt::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // The whole box hits, also where there is no text; children are not tested.
    DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    // Resize the box; the scale stays.
    void setWidth(double value) override;
    void setHeight(double value) override;

    // Rebuilds the contents when something changed. When it throws, the
    // field stays marked and the next trigger tries again.
    void redraw();
    // The text's bounds in the field's space (a copy).
    rt::Rectangle textBounds();

    const std::string& text() const { return mText; }
    void setText(std::string_view value);
    const std::string& fontName() const { return mFontName; }
    // Chooses the drawing path: a registered bitmap font or native text.
    // "mini" registers the built-in font on first use. Needs a current
    // framework instance (rt::TypeError otherwise).
    void setFontName(std::string_view value);
    double fontSize() const { return mFontSize; }
    void setFontSize(double value);
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    const std::string& hAlign() const { return mHAlign; }
    // Throws rt::ArgumentError "Invalid horizontal align: <value>".
    void setHAlign(std::string_view value);
    const std::string& vAlign() const { return mVAlign; }
    // Throws rt::ArgumentError "Invalid vertical align: <value>".
    void setVAlign(std::string_view value);
    bool border() const { return mBorder != nullptr; }
    void setBorder(bool value);
    bool bold() const { return mBold; }
    void setBold(bool value);
    bool italic() const { return mItalic; }
    void setItalic(bool value);
    bool underline() const { return mUnderline; }
    void setUnderline(bool value);
    bool kerning() const { return mKerning; }
    void setKerning(bool value);
    bool autoScale() const { return mAutoScale; }
    void setAutoScale(bool value);
    const std::string& autoSize() const { return mAutoSize; }
    void setAutoSize(std::string_view value);
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value);
    // The runtime's bitmap filters for native text; the bitmap makes room
    // for their reach. Refused on bitmap fonts with rt::Error.
    const std::vector<std::shared_ptr<rt::BitmapFilter>>& nativeFilters() const { return mNativeFilters; }
    void setNativeFilters(std::vector<std::shared_ptr<rt::BitmapFilter>> value);

    // Framework-internal (tests): the children of the two paths.
    const std::shared_ptr<display::QuadBatch>& quadBatch() const { return mQuadBatch; }
    const std::shared_ptr<display::Image>& image() const { return mImage; }
    bool isRenderedText() const { return mIsRenderedText; }
    bool requiresRedraw() const { return mRequiresRedraw; }

    // ---- class-wide ----
    // The format of natively rendered text ("bgraPacked4444" where the GPU has it).
    static const std::string& defaultTextureFormat();
    static void setDefaultTextureFormat(std::string value);
    // Stores the font under its lower-cased name (without a name, its own);
    // returns the name as given. An earlier font of that name is replaced, not disposed.
    static std::string registerBitmapFont(std::shared_ptr<BitmapFont> bitmapFont,
                                          std::optional<std::string> name = std::nullopt);
    static void unregisterBitmapFont(std::string_view name, bool dispose = true);
    static std::shared_ptr<BitmapFont> getBitmapFont(std::string_view name);

protected:
    // Runs on the native path after the text is set and before automatic
    // scaling, so that a subclass can format parts of the text. Must not
    // redraw another field (the native field is shared).
    virtual void formatText(rt::TextField& textField, const rt::TextFormat& textFormat);

private:
    void onFlatten(events::Event& event);
    void createRenderedContents();
    std::shared_ptr<rt::BitmapData> renderText(double scale, rt::Rectangle& resultTextBounds);
    void autoScaleNativeTextField(rt::TextField& textField);
    rt::Point calculateFilterOffset(rt::TextField& textField, std::string_view hAlign,
                                    std::string_view vAlign) const;
    void createComposedContents();
    void updateBorder();
    bool isHorizontalAutoSize() const;
    bool isVerticalAutoSize() const;

    double mFontSize = 12;
    uint32_t mColor = 0;
    std::string mText;
    std::string mFontName;
    std::string mHAlign = "center";
    std::string mVAlign = "center";
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mAutoScale = false;
    std::string mAutoSize = "none";
    bool mKerning = true;
    std::vector<std::shared_ptr<rt::BitmapFilter>> mNativeFilters;
    bool mRequiresRedraw = false;
    bool mIsRenderedText = false;
    std::optional<rt::Rectangle> mTextBounds;
    bool mBatchable = false;
    rt::Rectangle mHitArea;
    std::shared_ptr<display::Sprite> mBorder;
    std::shared_ptr<display::Image> mImage;
    std::shared_ptr<display::QuadBatch> mQuadBatch;

    static std::string sDefaultTextureFormat;
};

} // namespace gpu2d::text
