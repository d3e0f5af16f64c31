// TextField's second drawing path: text laid out and rasterised by the
// runtime's native text field, uploaded as the texture of one image child.

#include "gpu2d/text/TextField.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/text/HAlign.h"
#include "gpu2d/text/VAlign.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/MathUtil.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"
#include "rt/display/Sprite.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/filters/BlurFilter.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/filters/GlowFilter.h"
#include "rt/geom/Matrix.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <cmath>

namespace gpu2d::text {

namespace {

// One native field shared by every text field; it holds no text between
// renderings. It sits in a holder so that drawing the holder applies the
// field's own filters.
struct SharedNativeField {
    std::shared_ptr<rt::Sprite> holder = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::TextField> field = rt::TextField::create();

    SharedNativeField() { holder->addChild(field); }
};

SharedNativeField& sharedNativeField() {
    static SharedNativeField shared;
    return shared;
}

// The reach of a runtime filter: blur amounts, and the offset of a shadow
// (angle in degrees); 0 where the filter has no such property.
struct FilterReach {
    double blurX = 0;
    double blurY = 0;
    double angle = 0;
    double distance = 0;
};

FilterReach reachOf(const rt::BitmapFilter& filter) {
    if (const auto* blur = dynamic_cast<const rt::BlurFilter*>(&filter))
        return {blur->blurX(), blur->blurY(), 0, 0};
    if (const auto* glow = dynamic_cast<const rt::GlowFilter*>(&filter))
        return {glow->blurX(), glow->blurY(), 0, 0};
    if (const auto* shadow = dynamic_cast<const rt::DropShadowFilter*>(&filter))
        return {shadow->blurX(), shadow->blurY(), shadow->angle(), shadow->distance()};
    const auto number = [&](const char* name) {
        const rt::Value value = filter.get(name);
        return value.isNumber() ? value.toNumber() : 0.0;
    };
    return {number("blurX"), number("blurY"), number("angle"), number("distance")};
}

} // namespace

void TextField::createRenderedContents() {
    if (mQuadBatch) {
        mQuadBatch->removeFromParent(true);
        mQuadBatch = nullptr;
    }
    if (!mTextBounds)
        mTextBounds = rt::Rectangle();

    const double scale = core::Gpu2D::currentContentScaleFactor();
    std::shared_ptr<rt::BitmapData> bitmapData = renderText(scale, *mTextBounds);
    const std::string format = sDefaultTextureFormat;

    mHitArea.width = bitmapData->width() / scale;
    mHitArea.height = bitmapData->height() / scale;

    textures::TexturePtr texture =
        textures::Texture::fromBitmapData(bitmapData, false, false, scale, format, false);

    // After a context loss the texture renders the field's current text again.
    if (textures::ConcreteTexture* root = texture->root()) {
        std::weak_ptr<TextField> weakSelf = std::static_pointer_cast<TextField>(weak_from_this().lock());
        root->setOnRestore([weakSelf, root, scale] {
            std::shared_ptr<TextField> self = weakSelf.lock();
            if (!self)
                return;
            if (!self->mTextBounds)
                self->mTextBounds = rt::Rectangle();
            std::shared_ptr<rt::BitmapData> restored = self->renderText(scale, *self->mTextBounds);
            root->uploadBitmapData(*restored);
            restored->dispose();
        });
    }

    bitmapData->dispose();

    if (!mImage) {
        mImage = std::make_shared<display::Image>(texture);
        mImage->setTouchable(false);
        addChild(mImage);
    } else {
        if (mImage->texture())
            mImage->texture()->dispose();
        mImage->setTexture(texture);
        mImage->readjustSize();
    }
}

void TextField::formatText(rt::TextField&, const rt::TextFormat&) {}

std::shared_ptr<rt::BitmapData> TextField::renderText(double scale, rt::Rectangle& resultTextBounds) {
    double width = mHitArea.width * scale;
    double height = mHitArea.height * scale;
    std::string hAlign = mHAlign;
    std::string vAlign = mVAlign;
    if (isHorizontalAutoSize()) {
        width = UNLIMITED;
        hAlign = HAlign::LEFT;
    }
    if (isVerticalAutoSize()) {
        height = UNLIMITED;
        vAlign = VAlign::TOP;
    }

    rt::TextFormat textFormat(mFontName, mFontSize * scale, mColor, mBold, mItalic, mUnderline, std::nullopt,
                              std::nullopt, hAlign);
    textFormat.kerning = mKerning;

    SharedNativeField& shared = sharedNativeField();
    rt::TextField& textField = *shared.field;
    textField.setDefaultTextFormat(textFormat);
    textField.setWidth(width);
    textField.setHeight(height);
    textField.setAntiAliasType("advanced");
    textField.setSelectable(false);
    textField.setMultiline(true);
    textField.setWordWrap(true);
    textField.setText(mText);
    textField.setEmbedFonts(true);
    textField.setFilters(mNativeFilters);

    // A font that is not embedded falls back to the device font of that name.
    if (textField.textWidth() == 0.0 || textField.textHeight() == 0.0)
        textField.setEmbedFonts(false);

    formatText(textField, textFormat);

    if (mAutoScale)
        autoScaleNativeTextField(textField);

    const double textWidth = textField.textWidth();
    const double textHeight = textField.textHeight();

    if (isHorizontalAutoSize()) {
        width = std::ceil(textWidth + 5);
        textField.setWidth(width);
    }
    if (isVerticalAutoSize()) {
        height = std::ceil(textHeight + 4);
        textField.setHeight(height);
    }

    if (width < 1)
        width = 1.0;
    if (height < 1)
        height = 1.0;

    double xOffset = 0.0;
    if (hAlign == HAlign::LEFT)
        xOffset = 2;
    else if (hAlign == HAlign::CENTER)
        xOffset = (width - textWidth) / 2.0;
    else if (hAlign == HAlign::RIGHT)
        xOffset = width - textWidth - 2;

    double yOffset = 0.0;
    if (vAlign == VAlign::TOP)
        yOffset = 2;
    else if (vAlign == VAlign::CENTER)
        yOffset = (height - textHeight) / 2.0;
    else if (vAlign == VAlign::BOTTOM)
        yOffset = height - textHeight - 2;

    const rt::Point filterOffset = calculateFilterOffset(textField, hAlign, vAlign);

    auto bitmapData = rt::BitmapData::create(rt::num::toInt32(width), rt::num::toInt32(height), true, 0x0);
    // The native field aligns horizontally itself; the vertical alignment is this shift.
    const rt::Matrix drawMatrix(1, 0, 0, 1, filterOffset.x, filterOffset.y + rt::num::toInt32(yOffset) - 2);
    bitmapData->draw(*shared.holder, drawMatrix);

    // The shared field keeps no text between renderings.
    textField.setText("");

    resultTextBounds.setTo((xOffset + filterOffset.x) / scale, (yOffset + filterOffset.y) / scale,
                           textWidth / scale, textHeight / scale);
    return bitmapData;
}

void TextField::autoScaleNativeTextField(rt::TextField& textField) {
    const double size = textField.defaultTextFormat().size.value_or(12.0);
    const int32_t maxHeight = rt::num::toInt32(textField.height() - 4);
    const int32_t maxWidth = rt::num::toInt32(textField.width() - 4);
    const auto fits = [&] { return textField.textWidth() <= maxWidth && textField.textHeight() <= maxHeight; };
    const auto applySize = [&](double candidate) {
        rt::TextFormat format = textField.defaultTextFormat();
        format.size = candidate;
        textField.setTextFormat(format);
    };

    // The sizes tried are the requested one less 0, 1, 2, ... points, down to
    // the last one above 4 points, which stays whether it fits or not. A
    // smaller size only leaves more room, so the first fit is found by
    // doubling the step until a size fits and then halving the interval: a
    // number of layouts logarithmic in the size, also for a huge or infinite
    // one. A size that is not a number is left alone.
    if (fits() || !(size > 4))
        return;
    constexpr double kLargestStepSize = 9007199254740992.0; // 2^53: one point less is still exact
    const double base = std::min(size, kLargestStepSize);
    const double lastStep = std::ceil(base - 4) - 1;
    double failingStep = -1;
    double fittingStep = 0;
    for (double step = 1;; step *= 2) {
        fittingStep = std::min(failingStep + step, lastStep);
        applySize(base - fittingStep);
        if (fits() || fittingStep == lastStep)
            break;
        failingStep = fittingStep;
    }
    double appliedStep = fittingStep;
    while (fittingStep - failingStep > 1) {
        const double middle = failingStep + std::floor((fittingStep - failingStep) / 2);
        applySize(base - middle);
        appliedStep = middle;
        if (fits())
            fittingStep = middle;
        else
            failingStep = middle;
    }
    if (appliedStep != fittingStep)
        applySize(base - fittingStep);
}

rt::Point TextField::calculateFilterOffset(rt::TextField& textField, std::string_view hAlign,
                                           std::string_view vAlign) const {
    rt::Point result;
    const std::vector<std::shared_ptr<rt::BitmapFilter>> filters = textField.filters();
    if (filters.empty())
        return result;

    const double textWidth = textField.textWidth();
    const double textHeight = textField.textHeight();
    rt::Rectangle bounds;

    for (const std::shared_ptr<rt::BitmapFilter>& filter : filters) {
        const FilterReach reach = reachOf(*filter);
        const double angle = utils::deg2rad(reach.angle);
        const double marginX = reach.blurX * 1.33;
        const double marginY = reach.blurY * 1.33;
        const double offsetX = reach.distance * std::cos(angle) - marginX / 2.0;
        const double offsetY = reach.distance * std::sin(angle) - marginY / 2.0;
        const rt::Rectangle filterBounds(offsetX, offsetY, textWidth + marginX, textHeight + marginY);
        bounds = bounds.unionWith(filterBounds);
    }

    if (hAlign == HAlign::LEFT && bounds.x < 0)
        result.x = -bounds.x;
    else if (hAlign == HAlign::RIGHT && bounds.x > 0)
        result.x = -(bounds.right() - textWidth);

    if (vAlign == VAlign::TOP && bounds.y < 0)
        result.y = -bounds.y;
    else if (vAlign == VAlign::BOTTOM && bounds.y > 0)
        result.y = -(bounds.bottom() - textHeight);

    return result;
}

} // namespace gpu2d::text
