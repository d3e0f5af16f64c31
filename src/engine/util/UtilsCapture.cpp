// Utils: measuring what native display objects cover, capturing them as
// bitmaps, colour transforms from colours, and copying loaded clips.
#include "engine/util/Utils.h"

#include "engine/app/Globals.h"
#include "engine/util/TextUtils.h"
#include "formats/encoding/Base64.h"
#include "formats/images/JPGEncoder.h"
#include "formats/images/PNGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Loader.h"
#include "rt/display/LoaderInfo.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"
#include "rt/text/TextFormat.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kUtilsCaptureLog = "Utils";

// Made on first use and kept: measuring must not allocate 16 MiB per call.
std::shared_ptr<rt::BitmapData> s_GetBoundsBmd;

// One bitmap serves all measurements, so whoever draws into it must leave it fully transparent for
// the next user.
rt::BitmapData& boundsScratch() {
    if (!s_GetBoundsBmd) {
        s_GetBoundsBmd =
            rt::BitmapData::create(Utils::kBoundsScratchSize, Utils::kBoundsScratchSize, true, 0);
        s_GetBoundsBmd->lock();
    }
    return *s_GetBoundsBmd;
}

// Moves an object into a fresh holder sprite (whose space is its former
// parent's) and back to its old place on every way out.
class HeldObject {
public:
    // The shared pointer is taken before the object leaves its parent, which may be its only other
    // owner.
    explicit HeldObject(Utils::NativeObject& object) : m_Object(object.sharedDisplayObject()) {
        if (rt::DisplayObjectContainer* parent = object.parent()) {
            m_Parent = parent->sharedAs<rt::DisplayObjectContainer>();
            // The index has to be read before the removal, after which the object has none.
            m_Index = parent->getChildIndex(&object);
            parent->removeChild(&object);
        }
        m_Holder->addChild(m_Object);
    }
    // If the parent lost children meanwhile, the old index may lie past its end: an object from
    // index 5 goes to 3 when just three are left. An object that had no parent is simply released
    // from the holder.
    ~HeldObject() {
        m_Holder->removeChild(m_Object.get());
        if (m_Parent)
            m_Parent->addChildAt(m_Object, std::min(m_Index, m_Parent->numChildren()));
    }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;

    rt::Sprite& holder() { return *m_Holder; }
    rt::Rectangle bounds() const { return m_Object->getBounds(m_Holder.get()); }

private:
    std::shared_ptr<Utils::NativeObject> m_Object;
    std::shared_ptr<rt::Sprite> m_Holder = rt::Sprite::create();
    std::shared_ptr<rt::DisplayObjectContainer> m_Parent;
    int m_Index = 0;
};

// An object captured without a parent stands on the native stage meanwhile.
class TemporaryStagePlacement {
public:
    // Objects that have a parent are left alone, as is everything when there is no native stage.
    // m_Object then stays null and the destructor does nothing.
    explicit TemporaryStagePlacement(Utils::NativeObject& object) {
        if (object.parent() || !game::Globals::nativeStage)
            return;
        m_Object = object.sharedDisplayObject();
        game::Globals::nativeStage->addChild(m_Object);
    }
    // The parent is checked again, so an object that was moved elsewhere during the capture stays
    // in its new place.
    ~TemporaryStagePlacement() {
        if (m_Object && m_Object->parent() == game::Globals::nativeStage)
            game::Globals::nativeStage->removeChild(m_Object.get());
    }
    TemporaryStagePlacement(const TemporaryStagePlacement&) = delete;
    TemporaryStagePlacement& operator=(const TemporaryStagePlacement&) = delete;

private:
    std::shared_ptr<Utils::NativeObject> m_Object;
};

// A colour matrix recolours pixels in place and so cannot change an object's extent; other filters
// are taken as able to.
bool isColourMatrix(const rt::BitmapFilter& filter) {
    return dynamic_cast<const rt::ColorMatrixFilter*>(&filter) != nullptr;
}

// Cuts one channel out of a packed colour. For 0x336699 and a divisor of 256, the quotient
// truncates to 0x3366 and the low byte is 0x66.
int32_t lowByteOfQuotient(double color, double divisor) {
    return rt::num::toInt32(std::trunc(color / divisor)) & 0xFF;
}

} // namespace

// ---- bounds ------------------------------------------------------------------------------------

rt::Rectangle Utils::getVisibleBounds(NativeObject& displayObject) {
    // Holding the object makes its former parent's space the space of the drawing and of the
    // result. It returns to its parent when this goes out of scope.
    HeldObject held(displayObject);
    rt::BitmapData& scratch = boundsScratch();
    const rt::Rectangle bounds = held.bounds();
    // Centred in the scratch bitmap, so tall or wide art stays inside it.
    const double offsetX = scratch.width() / 2.0 - bounds.width / 2 - bounds.x;
    const double offsetY = scratch.height() / 2.0 - bounds.height / 2 - bounds.y;
    scratch.draw(held.holder(), rt::Matrix(1, 0, 0, 1, offsetX, offsetY));
    // Finds the smallest rectangle around pixels whose alpha is not zero, so transparent margins
    // within the nominal bounds are left out.
    rt::Rectangle visible = scratch.getColorBoundsRect(0xFF000000, 0, false);
    // Clearing this rectangle is enough, because pixels outside it have zero alpha. It has to
    // happen before the rectangle is moved out of bitmap coordinates.
    scratch.fillRect(visible, 0);
    // Undoes the centring. In a scratch 1000 wide, art 100 wide at x 20 gets an offset of 500 - 50
    // - 20 = 430 and is drawn at 450; subtracting 430 gives 20 again.
    visible.x -= offsetX;
    visible.y -= offsetY;
    return visible;
}

// Works out the extent by calculation from the filters and draws nothing, unlike getVisibleBounds,
// which looks at real pixels.
rt::Rectangle Utils::getFilteredBounds(NativeObject& displayObject) {
    HeldObject held(displayObject);
    const rt::Rectangle bounds = held.bounds();
    if (!hasPotentiallySizeAlteringFilters(displayObject))
        return bounds;
    // The list is kept here because the next line empties the object's own; it is put back before
    // returning.
    const auto filters = displayObject.filters();
    displayObject.setFilters({});
    rt::BitmapData& scratch = boundsScratch();
    const double centreX = scratch.width() / 2.0 - bounds.width / 2;
    const double centreY = scratch.height() / 2.0 - bounds.height / 2;
    rt::Rectangle area(centreX, centreY, bounds.width, bounds.height);
    // Each filter starts from the area the previous one produced, so their reaches add up.
    for (const auto& filter : filters) {
        if (!isColourMatrix(*filter))
            area = scratch.generateFilterRect(area, *filter);
    }
    scratch.fillRect(area, 0);
    // Leaves just the growth relative to the unfiltered bounds. If the filters add 5 on each side
    // of art at x 20, x is -5 here and 15 after the bounds' position is added, with a width 10
    // larger.
    area.x -= centreX;
    area.y -= centreY;
    // The bounds' own position stays where it was: only the filters' reach was added.
    area.x += bounds.x;
    area.y += bounds.y;
    displayObject.setFilters(filters);
    return area;
}

// Searches the object and its descendants, depth first, and stops at the first filter that is not
// a colour matrix.
bool Utils::hasPotentiallySizeAlteringFilters(const NativeObject& displayObject) {
    for (const auto& filter : displayObject.filters()) {
        if (!isColourMatrix(*filter))
            return true;
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&displayObject)) {
        const int count = container->numChildren();
        for (int index = 0; index < count; ++index) {
            if (hasPotentiallySizeAlteringFilters(*container->getChildAt(index)))
                return true;
        }
    }
    return false;
}

// ---- capture ------------------------------------------------------------------------------------

std::shared_ptr<rt::Bitmap> Utils::displayObjectToBitmap(NativeObject& displayObject,
                                                         const CaptureOptions& options) {
    // Failures are logged and end in null, the same result as for an empty region, so callers need
    // one check. The temporary placement is undone before the handler runs.
    try {
        // Has to come before the region is measured: the default region is taken in the parent's
        // space, and for a loose object that parent is the stage it is placed on here.
        TemporaryStagePlacement placement(displayObject);
        const rt::Rectangle region = options.region.value_or(displayObject.getBounds(displayObject.parent()));
        if (region.width <= 0 || region.height <= 0)
            return nullptr;
        const double destWidth = options.destWidth.value_or(region.width);
        const double destHeight = options.destHeight.value_or(region.height);
        // Starting from the object's own matrix keeps its scale and rotation. The translation then
        // brings the region's top left corner to 0,0 of the bitmap.
        rt::Matrix matrix = displayObject.matrix();
        matrix.translate(-region.x, -region.y);
        double bitmapWidth = region.width;
        double bitmapHeight = region.height;
        if (destWidth != region.width || destHeight != region.height) {
            // Fitted uniformly into the box, never enlarged.
            const rt::Point fitted = clampDimensions(region.width, region.height, destWidth, destHeight);
            bitmapWidth = std::min(fitted.x, destWidth);
            bitmapHeight = std::min(fitted.y, destHeight);
            // Scaling follows the translation, so the corner stays at 0,0. A region of 200 by 100
            // in a box of 50 by 50 is fitted to 50 by 25, a factor of 0.25 both ways.
            matrix.scale(fitted.x / region.width, fitted.y / region.height);
        }
        // Fractions are cut off, so 50.9 becomes 50 pixels. The fill colour has zero alpha, which
        // leaves undrawn areas transparent.
        auto bitmapData =
            rt::BitmapData::create(rt::num::toInt32(std::trunc(bitmapWidth)),
                                   rt::num::toInt32(std::trunc(bitmapHeight)), true, 0x00FFFFFF);
        bitmapData->draw(displayObject, matrix, options.colorTransform, std::nullopt, options.smoothing);
        auto bitmap = rt::Bitmap::create(bitmapData, "auto");
        bitmap->setSmoothing(true);
        return bitmap;
    } catch (const std::exception& error) {
        const std::string stars(41, '*');
        rt::Log::info(kUtilsCaptureLog, stars);
        rt::Log::info(kUtilsCaptureLog,
                      "Could not generated bitmap name: " + displayObject.name() + " error: " + error.what());
        rt::Log::info(kUtilsCaptureLog, "callstack:");
        rt::Log::info(kUtilsCaptureLog, "    width: " + rt::Value(displayObject.width()).toString() +
                                       " height: " + rt::Value(displayObject.height()).toString());
        rt::Log::info(kUtilsCaptureLog, stars);
        return nullptr;
    }
}

std::shared_ptr<rt::Bitmap> Utils::textToBitmap(std::string_view text, const TextCaptureOptions& options) {
    rt::TextFormat format;
    format.font = TextUtils::kTextFormatGameFont().font;
    format.size = options.size;
    format.color = options.color;
    auto field = rt::TextField::create();
    field->setSelectable(false);
    // The field sizes itself to its text, so the bounds measured for the capture follow the text.
    field->setAutoSize(rt::TextFieldAutoSize::kCenter);
    field->setText(text);
    // The default format applies to text set later, the next call to the text already there.
    field->setDefaultTextFormat(format);
    field->setTextFormat(format);
    field->setEmbedFonts(true);
    field->setAntiAliasType("advanced");
    // The field has no parent, so the capture places it on the native stage for the time of the
    // drawing, if there is one.
    return displayObjectToBitmap(*field, options);
}

// Returns the encoded file as Base64 text, not as raw bytes.
std::string Utils::bitmapToPng(const rt::BitmapData& bitmapData) {
    rt::ByteArrayPtr bytes = formats::images::PNGEncoder::encode(bitmapData);
    return formats::encoding::Base64::encodeByteArray(*bytes);
}

// JPEG has no alpha channel, so transparency is lost here, while bitmapToPng can keep it.
std::string Utils::bitmapToJpeg(const rt::BitmapData& bitmapData) {
    formats::images::JPGEncoder encoder(70);
    rt::ByteArrayPtr bytes = encoder.encode(bitmapData);
    return formats::encoding::Base64::encodeByteArray(*bytes);
}

// ---- colours ------------------------------------------------------------------------------------

rt::ColorTransform Utils::getColorTransform(double color, const rt::Value& options) {
    const double multiplier = getObjectVal(options, "colorMultiplier", rt::Value(1)).toNumber();
    rt::ColorTransform transform;
    // A channel value of 128 means unchanged. With a multiplier of 1, 0xFF8040 gives red 255 /
    // 128, about 1.99, green 1 and blue 0.5. NaN fails this test too and stays neutral.
    if (color >= 0) {
        transform.redMultiplier = multiplier * lowByteOfQuotient(color, 65536) / 128;
        transform.greenMultiplier = multiplier * lowByteOfQuotient(color, 256) / 128;
        transform.blueMultiplier = multiplier * lowByteOfQuotient(color, 1) / 128;
    }
    // A negative colour has no channels to read: it stays neutral (multipliers 1).
    transform.redOffset = 0;
    transform.greenOffset = 0;
    transform.blueOffset = 0;
    return transform;
}

// Goes the opposite way to getColorTransform: multipliers 1, 1, 1 become 128 in each channel,
// which is 0x808080.
int32_t Utils::rgbToColor(double r, double g, double b) {
    const auto channel = [](double value) {
        return static_cast<double>(rt::num::toInt32(std::trunc(value * 128)));
    };
    // No clamping: a multiplier of 2 or more carries into the next channel, as stored colours always did.
    return rt::num::toInt32(channel(r) * 65536 + channel(g) * 256 + channel(b));
}

// ---- clip copies ------------------------------------------------------------------------------------

void Utils::duplicateMovieClip(const NativeObject& clip, DuplicateComplete onComplete,
                               std::vector<rt::Value> onCompleteParams) {
    // The copy is made by loading the clip's own bytes a second time. The function returns before
    // that load has ended, and the copy arrives through onComplete.
    const std::shared_ptr<rt::LoaderInfo>& loaderInfo = clip.loaderInfo();
    if (!loaderInfo || !loaderInfo->bytes()) {
        // Without bytes there is nothing to wait for: the callback runs with null before this
        // function returns.
        if (onComplete)
            onComplete(nullptr, onCompleteParams);
        return;
    }
    // The load's own listeners keep the loader alive until it ends either way, then drop themselves.
    struct PendingCopy {
        std::shared_ptr<rt::Loader> loader = rt::Loader::create();
        rt::ListenerId completeId = rt::kNoListener;
        rt::ListenerId failureId = rt::kNoListener;
        DuplicateComplete onComplete;
        std::vector<rt::Value> onCompleteParams;
        // Each listener owns the pending record, which owns the loader they are attached to.
        // Removing both breaks that ring; if one stayed, the loader would never be freed.
        void finish() {
            loader->contentLoaderInfo()->removeEventListener(completeId);
            loader->contentLoaderInfo()->removeEventListener(failureId);
        }
    };
    auto pending = std::make_shared<PendingCopy>();
    pending->onComplete = std::move(onComplete);
    pending->onCompleteParams = std::move(onCompleteParams);
    const std::shared_ptr<rt::LoaderInfo>& target = pending->loader->contentLoaderInfo();
    pending->completeId = target->addEventListener(
        rt::Event::kComplete, rt::EventListener([pending](rt::Event&) {
            // Removing the listener may destroy this very lambda and its captured pointer, so a
            // local copy is taken first and used from here on.
            auto keepAlive = pending;
            keepAlive->finish();
            if (keepAlive->onComplete)
                keepAlive->onComplete(keepAlive->loader->content(), keepAlive->onCompleteParams);
        }));
    pending->failureId = target->addEventListener(
        rt::Event::kIoError, rt::EventListener([pending](rt::Event&) {
            // Needed for the same reason as in the complete listener. A failed load is logged and
            // onComplete is not called.
            auto keepAlive = pending;
            keepAlive->finish();
            rt::Log::warning(kUtilsCaptureLog, "duplicateMovieClip: the clip's bytes are no loadable data");
        }));
    // Data only: the copy is made from the clip's bytes and never runs code carried in them.
    rt::LoaderContext context;
    context.allowCodeImport = false;
    // Started last, so that both listeners are in place before either event can arrive.
    pending->loader->loadBytes(*loaderInfo->bytes(), context);
}

} // namespace engine
