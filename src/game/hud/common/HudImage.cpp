/*
 * Fills placeholder art from a bound value: HudImage shows a movie clip scaled to its frame,
 * HudDynamicImage copies pixels into a bitmap of its own. Both measure the placeholder in
 * constructed() before they reset its scale and empty it, because the drawn size cannot be read
 * afterwards. HudImage's update turns the value into a ready clip or a name; loadImage() requests
 * a named clip and onLoadComplete() leads to place(), while a ready clip is placed at once.
 * m_CurrentThing remembers the last request, so an unchanged name is not loaded again.
 * HudDynamicImage has no such memory and calls its bound function on every update.
 */
#include "game/hud/common/HudImage.h"

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudVariableManager.h"
#include "game/session/Debug.h"
#include "gpu2d/display/DisplayObject.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/UIManager.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace game::hud {

namespace {

constexpr const char* kHudImageLog = "Debug";
constexpr std::string_view kHudImageBattlefield = "BattlefieldImageMC";
constexpr std::string_view kHudImageMascot = "MascotImageMC";

// The frame symbols around a placeholder; all but the mascot frame give the frame size.
constexpr std::array<std::string_view, 13> kHudImageFrames = {
    "LootImageMC",     "PetImageMC",  "PetFullBodyImageMC",  "PetPortraitImageMC",   "StoreItemImageMC",
    "StoreTabImageMC", "TileImageMC", "BeastJournalImageMC", "BeastFullBodyImageMC", kHudImageBattlefield,
    kHudImageMascot,   "NpcImageMC",  "FilenameImageMC"};
constexpr std::array<std::string_view, 3> kHudImagePetFrames = {"PetImageMC", "PetFullBodyImageMC",
                                                                "PetPortraitImageMC"};

// Looks a reader up by name in the value's class info and calls it. The found flag separates a
// class without that reader from a reader that returned null; values that are no object, or have
// no class info, count as not found.
rt::Value hudImageReader(const rt::Value& value, std::string_view name, bool& found) {
    found = false;
    const rt::Object* object = value.asObject().get();
    const rt::ClassInfo* info = object ? object->classInfo() : nullptr;
    if (!info)
        return rt::Value::null();
    if (const auto* reader = info->findReader(name)) {
        found = true;
        return (*reader)(*object);
    }
    return rt::Value::null();
}

// Removes index 0 until nothing is left, since the remaining children move up after each removal.
// A display that is no container is left as it is.
void hudImageRemoveChildren(rt::DisplayObject& display) {
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&display);
    if (!container)
        return;
    while (container->numChildren() > 0)
        container->removeChildAt(0);
}

} // namespace

RT_DEFINE_CLASS(HudImage, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<HudImage>&) {})
RT_DEFINE_CLASS(HudDynamicImage, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<HudDynamicImage>&) {})

// ---- HudImage ----------------------------------------------------------------------

HudImage::~HudImage() = default;

void HudImage::constructed() {
    HudElement::constructed();
    // The frame is the size at which the art author drew it: read before any scale is reset.
    if (rt::DisplayObjectContainer* parent = m_Display->parent()) {
        // The parent's symbol decides whose size counts: a known frame lends its own, while the
        // mascot frame and unknown parents leave it to the placeholder. Without a parent neither
        // size is set here.
        m_FrameSymbol = parent->qualifiedClassName();
        const bool isFrame =
            std::find(kHudImageFrames.begin(), kHudImageFrames.end(), m_FrameSymbol) != kHudImageFrames.end();
        if (isFrame && m_FrameSymbol != kHudImageMascot) {
            m_Width = parent->width();
            m_Height = parent->height();
            // The clip is fitted to the size just read, so a scale left on the frame would be
            // applied to it a second time.
            parent->setScaleX(1);
            parent->setScaleY(1);
            // In this frame place() stretches the clip to the full width and height, each axis by
            // its own factor.
            if (m_FrameSymbol == kHudImageBattlefield)
                kPreserveAspectRatio = false;
        } else {
            m_Width = m_Display->width();
            m_Height = m_Display->height();
        }
    }
    m_Display->setScaleX(1);
    m_Display->setScaleY(1);
    hudImageRemoveChildren(*m_Display);
}

// Elements in one of the three pet frames also listen to the pet's evolution, in addition to what
// the base class sets up.
void HudImage::initVariablesInternal() {
    if (std::find(kHudImagePetFrames.begin(), kHudImagePetFrames.end(), m_FrameSymbol) !=
        kHudImagePetFrames.end())
        HudVariableManager::addListener(*this, "pet$evolution");
    HudElement::initVariablesInternal();
}

void HudImage::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const rt::Value value = getValue("");
    std::optional<std::string> name;
    std::shared_ptr<rt::MovieClip> clip;
    // Tries the sources in order: the value's getIconPath reader, or its plain string when it has
    // no such reader, and only if that text is empty its getIcon reader. A value that counts as
    // false yields neither name nor clip, and loadImage() then clears the picture.
    if (value.toBoolean()) {
        bool hasIconPath = false;
        const rt::Value iconPath = hudImageReader(value, "getIconPath", hasIconPath);
        name = hasIconPath ? iconPath.toString() : value.toString();
        if (name->empty()) {
            bool hasIcon = false;
            const rt::Value icon = hudImageReader(value, "getIcon", hasIcon);
            if (hasIcon) {
                if (m_MovieClip)
                    return;
                clip = icon.as<rt::MovieClip>();
            }
        }
    }
    // The old clip must go before the new one is assigned, because cleanupMovieClip() works on
    // m_MovieClip. Storing the clip itself in m_CurrentThing makes a name that follows compare as
    // different, so it does get loaded.
    if (clip && !(rt::Value(clip) == m_CurrentThing)) {
        cleanupMovieClip();
        m_MovieClip = clip;
        m_CurrentThing = rt::Value(clip);
        place();
        return;
    }
    loadImage(name);
}

void HudImage::loadImage(const std::optional<std::string>& name) {
    const rt::Value wanted = name ? rt::Value(*name) : rt::Value::null();
    // The same name again keeps the clip that is shown or still loading.
    if (wanted == m_CurrentThing)
        return;
    // Recorded before the name is examined, so a missing or refused name is logged once per change
    // and not on every update.
    m_CurrentThing = wanted;
    // Runs ahead of the checks below: a missing or refused name leaves the placeholder empty
    // instead of showing the previous picture.
    cleanupMovieClip();
    if (!name || name->empty()) {
        Debug::log("HudImage: cant find a filename function to load at: " + getRootName(), 0);
        return;
    }
    // Matches the text anywhere in the name, not just at its end. Such a name is only logged, and
    // nothing is loaded for it.
    if (name->find(".zip") != std::string::npos) {
        rt::Log::info(kHudImageLog, "HudImage: trying to load a reel file into the ui at: " + getRootName());
        return;
    }
    // A UI image name stands for its file; anything else is a file path.
    const std::string url = managers::UIManager::getImageFilename(*name).value_or(*name);
    auto args = std::make_shared<managers::loader::LoadArgumentsVO>();
    args->m_Flags = managers::loader::LoadArgumentsVO::kFlagDecodeAtRender;
    // Fitting needs the clip's width and height, so placing waits for this callback.
    args->m_OnAssetComplete = rt::bind(this, &HudImage::onLoadComplete);
    m_MovieClip = managers::MovieClipAssetManager::load(url, args);
}

// The clip may have been dropped since the request; then there is nothing to place.
void HudImage::onLoadComplete(const rt::ObjectPtr&, const std::vector<rt::Value>&) {
    if (m_MovieClip)
        place();
}

void HudImage::place() {
    engine::Utils::stopAll(m_MovieClip.get(), -1);
    engine::Utils::resetRegPoint(static_cast<rt::DisplayObject*>(m_MovieClip.get()), false);
    // Takes the smaller factor for both axes and centres the rest. A 200 by 80 clip in a 100 by 60
    // frame has factors 0.5 and 0.75; at 0.5 it measures 100 by 40 and sits at x 0, y 10. Without
    // the aspect rule it would fill all of 100 by 60.
    double scaleX = m_Width / m_MovieClip->width();
    double scaleY = m_Height / m_MovieClip->height();
    if (kPreserveAspectRatio) {
        scaleX = engine::MathUtils::minf(scaleX, scaleY);
        scaleY = scaleX;
    }
    m_MovieClip->setScaleX(scaleX);
    m_MovieClip->setScaleY(scaleY);
    // Must follow the scaling, since the clip's width and height are read again here at their
    // scaled size.
    m_MovieClip->setX((m_Width - m_MovieClip->width()) * 0.5);
    m_MovieClip->setY((m_Height - m_MovieClip->height()) * 0.5);
    if (auto* container = getDisplayAsContainer())
        container->addChild(m_MovieClip);
    // Sent last, so a listener finds the clip in its final size and position.
    HudEvent loaded(kHudImageFinishedLoading, rt::Value::null(), true, false);
    m_Display->dispatchEvent(loaded);
}

// Takes the clip off the display before unloading it. Clips that came from getIcon go the same way
// as loaded ones.
void HudImage::cleanupMovieClip() {
    if (!m_MovieClip)
        return;
    engine::Utils::safeRemovaleOfDisplayObject(static_cast<rt::DisplayObject*>(m_MovieClip.get()));
    managers::MovieClipAssetManager::unload(m_MovieClip);
    m_MovieClip = nullptr;
}

void HudImage::cleanupInternal() {
    cleanupMovieClip();
    HudElement::cleanupInternal();
}

// ---- HudDynamicImage ---------------------------------------------------------------

void HudDynamicImage::constructed() {
    HudElement::constructed();
    // Frame symbols play no part here: the size is the placeholder's own, and it is read only when
    // there is a parent.
    if (m_Display->parent()) {
        m_Width = m_Display->width();
        m_Height = m_Display->height();
    }
    m_Display->setScaleX(1);
    m_Display->setScaleY(1);
    hudImageRemoveChildren(*m_Display);
    // At least one pixel each way: a placeholder drawn thinner still gets a bitmap.
    const int width = std::max(1, rt::num::toInt32(m_Width));
    const int height = std::max(1, rt::num::toInt32(m_Height));
    // Created once at a fixed size; each update writes into this same bitmap, so the child added
    // below never has to be replaced.
    m_BitmapData = rt::BitmapData::create(width, height, false, 0);
    m_Bitmap = rt::Bitmap::create(m_BitmapData);
    m_Bitmap->setPixelSnapping("auto");
    m_Bitmap->setSmoothing(false);
    if (auto* container = getDisplayAsContainer())
        container->addChild(m_Bitmap);
}

void HudDynamicImage::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const rt::Value value = getValue("");
    auto function = value.toBoolean() ? value.as<rt::Function>() : nullptr;
    // A value that is no function leaves the last picture standing.
    if (!function)
        return;
    const rt::Value result = function->call({});
    // The type of the result picks the path: an rt display object is drawn, bitmap data is copied,
    // and a gpu2d object or anything else changes nothing.
    if (auto display = result.as<rt::DisplayObject>()) {
        copyFromFlashDisplayObject(*display);
        return;
    }
    if (result.as<gpu2d::display::DisplayObject>())
        return;
    if (auto bitmap = result.as<rt::BitmapData>())
        copyFromBitmapData(*bitmap, nullptr, nullptr);
}

void HudDynamicImage::copyFromBitmapData(const rt::BitmapData& source, const rt::Rectangle* sourceRect,
                                         const rt::Point* destPoint) {
    // By default the copy starts at the source's top left corner and covers the placeholder's
    // size. Pixels are not scaled: of an 80 by 80 source, a 50 by 50 placeholder shows the top
    // left 50 by 50.
    const rt::Rectangle rect = sourceRect ? *sourceRect : rt::Rectangle(0, 0, m_Width, m_Height);
    const rt::Point point = destPoint ? *destPoint : rt::Point(0, 0);
    m_BitmapData->copyPixels(source, rect, point);
}

// Drawn without a transform, so the source is not fitted to the bitmap and whatever lies beyond
// its edges is cut off.
void HudDynamicImage::copyFromFlashDisplayObject(rt::DisplayObject& source) {
    m_BitmapData->draw(source);
}

} // namespace game::hud
