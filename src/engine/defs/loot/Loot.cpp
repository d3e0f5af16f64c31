/*
 * Runs a pickup from creation to collection. The constructor resolves the tag and starts loading
 * the art; when a clip arrives, loaderCallback() picks an image through igRender() and calls
 * spawn(), which shows the pickup and starts listening for taps. From there a tap or the timer in
 * update() leads to collect(). Asynchronous callbacks hold a weak reference to `m_Alive` and do
 * nothing once it has expired. A null `images` marks a pickup that has been cleaned up.
 */
#include "engine/defs/loot/Loot.h"
#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/DisposableImage.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/util/Geom.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/geom/Rectangle.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kLootLog = "Loot";
constexpr const char* kLootPlaceholderName = "QuestionMark";
constexpr const char* kLootPlaceholderSymbol = "QuestionMarkMC";

// The question mark of the art library while the pickup's own art loads; an
// empty sprite where no library with it is loaded (tools, tests).
std::shared_ptr<rt::DisplayObject> lootPlaceholder() {
    std::shared_ptr<rt::DisplayObject> placeholder;
    if (art::ArtLibrary::has(kLootPlaceholderSymbol))
        placeholder = art::ArtLibrary::create(kLootPlaceholderSymbol);
    if (!placeholder)
        placeholder = std::make_shared<rt::Sprite>();
    // loaderCallback() finds the placeholder by this name in order to remove it.
    placeholder->setName(kLootPlaceholderName);
    return placeholder;
}

// Vector art as a GPU image; without a GPU context (headless) an invisible
// quad of the art's size stands in, so layout and hit areas still work.
std::shared_ptr<gpu2d::display::DisplayObject> lootGpuImage(rt::DisplayObject& art) {
    const gpu2d::core::Gpu2D* gpu = gpu2d::core::Gpu2D::current();
    if (gpu && gpu->contextValid())
        return Gpu2DUtils::fromFlashDisplayObject(art);
    // Art without a size still gets a quad of 1 by 1.
    auto quad = std::make_shared<gpu2d::display::Quad>(std::max(art.width(), 1.0), std::max(art.height(), 1.0));
    quad->setAlpha(0);
    return quad;
}

} // namespace

// ---- images ----

bool LootImage::hitTestImage(double x, double y) const {
    return movieClip && movieClip->hitTestPoint(x, y, true);
}

double LootImage::width() const {
    return movieClip ? movieClip->width() : 0;
}

double LootImage::height() const {
    return movieClip ? movieClip->height() : 0;
}

// Has no effect without a clip, so a scale set before the clip exists is lost.
void LootImage::setScaleX(double value) {
    if (movieClip)
        movieClip->setScaleX(value);
}

void LootImage::setScaleY(double value) {
    if (movieClip)
        movieClip->setScaleY(value);
}

// ---- pickups ----

Loot::Loot(const rt::Value& tagOrId, int32_t valueArg, const rt::Value& params) : GameObj(CLASS_LOOT) {
    spawnDelayInSecs = Utils::getObjectVal(params, "spawnDelayInSecs", 0).toNumber();
    const rt::Value p = Utils::getObjectVal(params, "pos", rt::Value::null());
    if (auto given = tagOrId.as<LootTag>())
        tag = given;
    else if (!tagOrId.isNullish())
        tag = RewardTagLookups::current().getLootTagById(tagOrId.toInt32());
    if (!tag)
        rt::Log::info(kLootLog, "Tried to create invalid loot: " + tagOrId.toString());
    // An amount below 1 means "use the tag's own"; without a tag it becomes 0.
    value = valueArg >= 1 ? valueArg : (tag ? tag->value : 0);
    // Runs once tag and value are settled, but before position and images exist, so it can't rely
    // on those.
    giveReward(params);
    collected = false;
    if (const auto at = p.as<IsoVec>())
        pos.copy(*at);
    // Must precede load(), which returns at once without it.
    images = std::make_unique<std::vector<std::shared_ptr<LootImage>>>();
    load();
    setAlpha(0);
}

void Loot::load() {
    if (!tag || !images)
        return;
    PlayfieldServices& services = PlayfieldServices::get();
    // Gives back the clips of an earlier load before their slots are overwritten.
    for (const auto& image : *images) {
        if (image)
            services.unloadArtClip(image->movieClip);
    }
    addToModelDictionary();
    const auto files = TagListFields::records<vo::FilenameTagVO>(tag->filenames, "filenames", kLootLog);
    for (size_t i = 0; i < files.size(); ++i) {
        const auto file = files[i];
        if (!file)
            continue;
        auto image = std::make_shared<LootImage>();
        // An image keeps the index of its file, so files [a, null, c] leave slot 1 null. That is
        // why the loops over `images` test each entry.
        if (images->size() <= i)
            images->resize(i + 1);
        (*images)[i] = image;
        // The callback captures a raw `this`, which is only usable while `alive` has not expired.
        // A strong reference to the image here would keep it alive for as long as the loader holds
        // the callback.
        std::weak_ptr<LootImage> weakImage = image;
        std::weak_ptr<bool> alive = m_Alive;
        image->movieClip = services.loadArtClip(
            file->getFilename(), [weakImage, alive, this](const std::shared_ptr<rt::MovieClip>& clip) {
                const auto imageRef = weakImage.lock();
                // A pickup that is gone takes no callbacks.
                if (!imageRef || alive.expired())
                    return;
                loaderCallback(clip, *imageRef, *this);
            });
        image->isLoaded = false;
        if (image->movieClip) {
            image->movieClip->addChild(lootPlaceholder());
        }
        image->animName = file->animName;
        addAnimName(image->animName);
        image->rot = file->rot;
        // Has to follow the assignment of movieClip, since the setters need a clip.
        image->setScaleY(tag->scale);
        image->setScaleX(tag->scale);
    }
}

// Empty slots count as loaded, and so does a pickup after cleanup().
bool Loot::isLoaded() const {
    if (!images)
        return true;
    return std::all_of(images->begin(), images->end(), [](const auto& image) { return !image || image->isLoaded; });
}

// Called once for each clip that arrives, so with several files spawn() repeats and the
// auto-collect time starts again.
void Loot::loaderCallback(const std::shared_ptr<rt::MovieClip>& clip, LootImage& image, Loot& loot) {
    if (!loot.images)
        return;
    image.isLoaded = true;
    if (image.movieClip) {
        if (auto placeholder = Utils::getChildByName(image.movieClip.get(), kLootPlaceholderName))
            Utils::safeRemovaleOfDisplayObject(placeholder.get());
    }
    Utils::stopAll(clip.get(), -1);
    // Must come before spawn(): without a current image this call only chooses one and puts it
    // into the model.
    loot.igRender(1.0);
    loot.spawn();
}

void Loot::spawn() {
    spawnTime = PlayfieldServices::get().getTime();
    // The random part spreads out pickups that appear together, so they aren't all collected at
    // the same moment.
    autoCollectTime = AUTO_COLLECT_SECONDS + MathUtils::random();
    if (m_Model) {
        m_Model->setScaleX(0.2);
        m_Model->setScaleY(0.2);
    }
    setAlpha(1);
    // update() ignores the pickup while a delay is left, so clearing it here is what lets the
    // timer run.
    spawnDelayInSecs = 0;
    setX(Iso::getX(pos));
    setY(Iso::getY(pos));
    onSpawnAnimComplete();
}

void Loot::onSpawnAnimComplete() {
    if (!m_Model)
        return;
    m_Model->setScaleX(1.0);
    m_Model->setScaleY(1.0);
    std::weak_ptr<bool> alive = m_Alive;
    PlayfieldServices::get().setTapListener(m_Model, [alive, this] {
        if (!alive.expired())
            onCollect();
    });
    m_TapListening = true;
}

void Loot::onCollect() {
    // The listener goes first, so a second tap can't collect the same pickup again.
    PlayfieldServices::get().setTapListener(m_Model, nullptr);
    m_TapListening = false;
    collect();
}

void Loot::update() {
    if (spawnDelayInSecs > 0 || collected || !autoCollect || !(autoCollectTime > 0))
        return;
    // The limit is in seconds and the clock in milliseconds: a limit of 5.5 collects once more
    // than 5500 ms have passed.
    if (autoCollectTime * 1000 < PlayfieldServices::get().getTime() - spawnTime)
        collect();
}

void Loot::pauseLoot() {
    // -1 means not paused; a repeated call keeps the first pause time.
    if (pauseTime == -1)
        pauseTime = PlayfieldServices::get().getTime();
}

void Loot::unpauseLoot() {
    if (pauseTime == -1)
        return;
    // Shifts the spawn time so that the pause doesn't count. Spawned at 1000, paused at 4000 and
    // resumed at 9000, it moves to 6000, which leaves the 3000 already elapsed.
    spawnTime = PlayfieldServices::get().getTime() - (pauseTime - spawnTime);
    pauseTime = -1;
}

// Names are kept once, in order of first appearance; the first becomes the default in getImage().
void Loot::addAnimName(std::string_view animName) {
    if (std::find(animNameArray.begin(), animNameArray.end(), animName) == animNameArray.end())
        animNameArray.emplace_back(animName);
}

// An empty name means the current animation, and the first such call also sets it to the first
// known name. A name that matches no image returns null, so callers must check.
std::shared_ptr<LootImage> Loot::getImage(std::string_view animName) {
    if (!images || images->empty()) {
        rt::Log::error(kLootLog, "Tried to render loot with no images.  Loot name: " + (tag ? tag->name : "") +
                                     ", id: " + (tag ? std::to_string(tag->id) : ""));
        return nullptr;
    }
    std::string wanted(animName);
    if (wanted.empty()) {
        if (curAnimName.empty() && !animNameArray.empty())
            curAnimName = animNameArray.front();
        wanted = curAnimName;
    }
    for (const auto& image : *images) {
        if (image && image->animName == wanted)
            return image;
    }
    return wanted.empty() ? images->front() : nullptr;
}

void Loot::playAnim(std::string_view animName) {
    auto found = std::find(animNameArray.begin(), animNameArray.end(), animName);
    // An unknown name leaves the current animation selected.
    if (found != animNameArray.end()) {
        curAnimIndex = static_cast<int32_t>(found - animNameArray.begin());
        curAnimName = std::string(animName);
    }
    curImage = getImage(curAnimName);
}

void Loot::incAnim() {
    // Also protects the modulo below from a zero size. With three names, index 2 wraps to 0.
    if (animNameArray.empty())
        return;
    curAnimIndex = (curAnimIndex + 1) % static_cast<int32_t>(animNameArray.size());
    playAnim(animNameArray[static_cast<size_t>(curAnimIndex)]);
}

void Loot::setCurImage(const std::shared_ptr<LootImage>& image) {
    if (!image || !m_Model)
        return;
    Utils::removeChildren(m_Model.get(), 10000);
    if (image->movieClip)
        m_Model->addChild(lootGpuImage(*image->movieClip));
    curImage = image;
}

void Loot::igRender(double t) {
    // The first render only selects the image; position, scale and click area follow from the next
    // one.
    if (!curImage) {
        setCurImage(getImage(curAnimName));
        return;
    }
    setX(Iso::getX(pos));
    setY(Iso::getY(pos));
    const double scale = Iso::getScale() * t * (tag ? tag->scale : 1.0);
    curImage->setScaleX(scale);
    curImage->setScaleY(scale);
    // Measured after scaling, so the click area matches the size on screen.
    const double w = curImage->width(), h = curImage->height();
    // The click area is built once and kept while it has a parent. A width other than 0 also
    // proves that movieClip is set, which the getBounds call below depends on.
    if (w == 0 || h == 0 || !m_Model || (clickPadding && clickPadding->parent()))
        return;
    // The ellipse covers 80 percent of each side and is centred: at width 100 it is 80 wide and
    // starts 50 - 40 = 10 from the left edge.
    const double padW = 0.8 * w, padH = 0.8 * h;
    auto ellipse = Geom::drawEllipse(padW, padH, 0xFFFFFF, 0, 0);
    clickPadding = lootGpuImage(*ellipse);
    const rt::Rectangle bounds = curImage->movieClip->getBounds(curImage->movieClip.get());
    clickPadding->setX(bounds.left() + w / 2 - padW / 2);
    clickPadding->setY(bounds.top() + h / 2 - padH / 2);
    // Index 0 places it behind the art.
    m_Model->addChildAt(clickPadding, 0);
}

bool Loot::hitTest(int32_t px, int32_t py) const {
    return curImage && curImage->hitTestImage(px, py);
}

void Loot::cleanup() {
    if (m_Model)
        m_Model->removeFromParent(false);
    GameObj::cleanup();
    if (images) {
        for (const auto& image : *images) {
            if (image)
                PlayfieldServices::get().unloadArtClip(image->movieClip);
        }
        // From here load(), loaderCallback() and getImage() return early, and a second cleanup()
        // unloads nothing twice.
        images = nullptr;
        curImage = nullptr;
    }
}

void Loot::onCollectComplete() {
    if (m_Model)
        m_Model->removeFromParent(false);
}

} // namespace engine
