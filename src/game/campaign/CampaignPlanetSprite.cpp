/*
 * Builds one planet's panel in stages: loadPlanets lays out the texts and the lock or marker,
 * createPlanetSprite requests the art, spriteLoadComplete fits the art in, and checkCompleteLoad
 * draws the result into one image. Art may arrive much later, so a non-null m_PlacementSprite
 * marks a panel still being assembled, and m_Assembly tells a current delivery from an outdated
 * one. The static counter in CampaignPlanetsScrollMap holds the number of unfinished panels; a
 * panel must be counted up once before it completes, because completion counts it down once.
 */
#include "game/campaign/CampaignPlanetSprite.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/util/Profiler.h"
#include "engine/util/TextUtils.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <string>
#include <utility>

namespace game::campaign {

namespace {

constexpr std::string_view kCampaignPlanetSpriteLog = "CampaignPlanetSprite";
// loadPlanets gives these names to the lock and the marker; spriteLoadComplete finds them by name
// to shift them once the art's height is known.
constexpr std::string_view kCampaignPlanetSpriteLockName = "Lock";
constexpr std::string_view kCampaignPlanetSpriteNewName = "newTag";

// Null when the child is missing or is no text field; campaignPlanetSpriteFit accepts that null.
rt::TextField* campaignPlanetSpriteText(const rt::DisplayObjectContainer& owner, std::string_view name) {
    return dynamic_cast<rt::TextField*>(owner.getChildByName(name).get());
}

// Sets the text, then picks the font that covers it and shrinks it to fit.
void campaignPlanetSpriteFit(rt::TextField* field, std::string_view text) {
    if (!field)
        return;
    field->setText(text);
    engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
    engine::TextUtils::resizeTextToTextfield(*field);
}

bool campaignPlanetSpriteOpen(const engine::CampaignPlanetTag& tag) {
    managers::CampaignPlayer* player = managers::CampaignPlayer::current();
    return player && managers::CampaignManager::isUnlocked(*player, tag);
}

int32_t campaignPlanetSpriteStars(const engine::CampaignPlanetTag& tag) {
    managers::CampaignPlayer* player = managers::CampaignPlayer::current();
    return player ? player->getStarRating(tag) : 0;
}

} // namespace

// Assembly cannot start in the constructor: createPlanetSprite calls shared_from_this, which needs
// a shared_ptr that already owns the panel.
std::shared_ptr<CampaignPlanetSprite> CampaignPlanetSprite::create(PlanetPtr tag) {
    auto panel = std::make_shared<CampaignPlanetSprite>(std::move(tag));
    // Counted first: a planet without art completes within loadPlanets.
    ++CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter;
    panel->loadPlanets();
    return panel;
}

CampaignPlanetSprite::CampaignPlanetSprite(PlanetPtr tag) : m_CampaignPlanetTag(std::move(tag)) {}

CampaignPlanetSprite::~CampaignPlanetSprite() = default;

const std::vector<double>& CampaignPlanetSprite::desaturateMatrix() {
    static const std::vector<double> matrix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& CampaignPlanetSprite::desaturateFilter() {
    static const auto filter = std::make_shared<rt::ColorMatrixFilter>(desaturateMatrix());
    return filter;
}

// Compares addresses, not ids: another tag object with equal contents gives -1, and so does null.
int32_t CampaignPlanetSprite::hasPlanet(const engine::CampaignPlanetTag* tag) const {
    return tag && tag == m_CampaignPlanetTag.get() ? 0 : -1;
}

// A panel reloaded while it still waits for art keeps its one count, and the earlier delivery is
// ignored. Until the new assembly adds a tap rectangle, the planet cannot be hit.
void CampaignPlanetSprite::reloadPlanets() {
    removeChildren(0, -1, true);
    m_LoadedPlanets.clear();
    // The panel is no image again until its assembly completes.
    if (!m_PlacementSprite)
        ++CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter;
    loadPlanets();
}

// ---- assembling -------------------------------------------------------------------------------------

void CampaignPlanetSprite::loadPlanets() {
    ++m_Assembly;
    m_LoadedPlanetsCounter = 0;
    m_PlanetOffset = 0;
    m_PlacementSprite = rt::Sprite::create();
    const engine::CampaignPlanetTag& tag = *m_CampaignPlanetTag;
    std::shared_ptr<rt::DisplayObjectContainer> info = art::ArtLibrary::create(kInfoSymbol);
    if (!info) {
        rt::Log::error(kCampaignPlanetSpriteLog, std::string("the art library has no ") + kInfoSymbol);
        info = rt::Sprite::create();
    }
    campaignPlanetSpriteFit(campaignPlanetSpriteText(*info, "planet$planetTitle"), tag.m_LocName);
    const int32_t stars = campaignPlanetSpriteStars(tag);
    // Three stars per battle: 7 stars on a planet with 5 battles read "7/15".
    const auto battles = engine::TagListFields::values(tag.m_BattleIds).size();
    m_Shown = Shown();
    m_Shown.progress = std::to_string(stars) + "/" + std::to_string(3 * battles);
    campaignPlanetSpriteFit(campaignPlanetSpriteText(*info, "player$getPlanetProgress"), m_Shown.progress);

    if (!campaignPlanetSpriteOpen(tag)) {
        if (auto lock = art::ArtLibrary::create(kLockSymbol)) {
            lock->setName(std::string(kCampaignPlanetSpriteLockName));
            rt::TextField* requirement = campaignPlanetSpriteText(*lock, "planet$starRequirement");
            // A requirement of 0 hides both the number and the star, leaving the text about the
            // previous planet.
            if (tag.m_StarRequirement != 0) {
                if (requirement)
                    requirement->setText(std::to_string(tag.m_StarRequirement));
            } else {
                if (auto star = lock->getChildByName("lockStar"))
                    star->setVisible(false);
                if (requirement)
                    requirement->setVisible(false);
            }
            campaignPlanetSpriteFit(campaignPlanetSpriteText(*lock, "planet$previousPlanetRequirement"),
                                    managers::LocalizationManager::msg(tag.previousPlanetRequirement()));
            // The text already in the field serves as the message key, so it is read before the
            // translation replaces it.
            if (rt::TextField* defeat = campaignPlanetSpriteText(*lock, "defeatText"))
                campaignPlanetSpriteFit(defeat, managers::LocalizationManager::msg(defeat->text()));
            info->addChild(lock);
            m_Shown.lock = true;
        }
    } else if (stars == 0) {
        if (auto marker = art::ArtLibrary::create(kNewSymbol)) {
            marker->setName(std::string(kCampaignPlanetSpriteNewName));
            if (rt::TextField* warning = campaignPlanetSpriteText(*marker, "warningText"))
                campaignPlanetSpriteFit(warning, managers::LocalizationManager::msg(warning->text()));
            info->addChild(marker);
            m_Shown.isNew = true;
        }
    }
    m_Info = info;
    const std::shared_ptr<rt::DisplayObjectContainer> container = createPlanetSprite(m_CampaignPlanetTag);
    // Index 0 puts the art behind the texts, lock and marker. The container must hang in info,
    // since spriteLoadComplete refuses one with another parent.
    info->addChildAt(container, 0);
    // One piece of art is outstanding now; spriteLoadComplete takes the count back to 0.
    ++m_LoadedPlanetsCounter;
    // Without art nothing will arrive: the panel completes with an empty art layer.
    if (!m_ArtRequested)
        spriteLoadComplete(rt::Sprite::create(), container);
}

// Returns an empty container; the art joins it in spriteLoadComplete. m_ArtRequested stays false
// when the tag names no file or the load yields no clip, and loadPlanets then completes the panel
// itself.
std::shared_ptr<rt::DisplayObjectContainer> CampaignPlanetSprite::createPlanetSprite(const PlanetPtr& tag) {
    auto container = rt::Sprite::create();
    m_ArtRequested = false;
    const std::string file = tag->getFilename();
    if (file.empty())
        return container;
    auto args = std::make_shared<managers::loader::LoadArgumentsVO>();
    args->m_Priority = managers::loader::LoadArgumentsVO::kPriorityLow;
    // Weak references, so that a pending load does not keep a discarded panel alive.
    std::weak_ptr<CampaignPlanetSprite> weakSelf =
        std::static_pointer_cast<CampaignPlanetSprite>(shared_from_this());
    std::weak_ptr<rt::DisplayObjectContainer> weakContainer = container;
    const uint32_t assembly = m_Assembly;
    // The callbacks are built before load returns the clip, so they share this slot, which is
    // filled afterwards.
    auto placeholder = std::make_shared<std::weak_ptr<rt::MovieClip>>();
    const auto deliver = [weakSelf, weakContainer, assembly, placeholder](const rt::ObjectPtr& loaded) {
        const auto self = weakSelf.lock();
        const auto holder = weakContainer.lock();
        // If reloadPlanets runs during assembly 1, m_Assembly becomes 2 and art delivered for 1 is
        // dropped. The test on m_PlacementSprite drops a second delivery to a finished panel.
        if (!self || !holder || self->m_Assembly != assembly || !self->m_PlacementSprite)
            return;
        // The art is the placeholder that holds what was loaded.
        std::shared_ptr<rt::DisplayObject> art = placeholder->lock();
        if (!art)
            art = std::dynamic_pointer_cast<rt::DisplayObject>(loaded);
        self->spriteLoadComplete(art ? art : rt::Sprite::create(), holder);
    };
    args->m_OnAssetComplete = [deliver](const rt::ObjectPtr& loaded, const std::vector<rt::Value>&) {
        deliver(loaded);
    };
    // Art that cannot be had leaves the panel without it rather than unfinished.
    args->m_OnError = [deliver, file](rt::Event&) {
        rt::Log::warning(kCampaignPlanetSpriteLog, "no planet art " + file);
        deliver(nullptr);
    };
    auto clip = managers::MovieClipAssetManager::load(file, args);
    if (!clip)
        return container;
    m_ArtRequested = true;
    *placeholder = clip;
    if (std::isfinite(tag->m_Scale)) {
        clip->setScaleX(tag->m_Scale);
        clip->setScaleY(tag->m_Scale);
    }
    return container;
}

void CampaignPlanetSprite::spriteLoadComplete(const std::shared_ptr<rt::DisplayObject>& art,
                                              const std::shared_ptr<rt::DisplayObjectContainer>& container) {
    const std::shared_ptr<rt::DisplayObjectContainer> info = m_Info;
    if (!info || container->parent() != info.get() || !m_PlacementSprite)
        return;
    const engine::CampaignPlanetTag& tag = *m_CampaignPlanetTag;
    art->setX(-art->width() * 0.5);
    art->setY(0);
    // Both widths are taken before the art joins info, because it may widen the panel.
    const double infoWidth = info->width();
    const double artWidth = art->width();
    container->addChild(art);
    // Art 200 high moves the lock down by 100; a marker 40 high and 60 wide moves down by 80 and
    // left by 30.
    if (auto lock = info->getChildByName(kCampaignPlanetSpriteLockName)) {
        lock->setY(lock->y() + art->height() * 0.5);
    } else if (auto marker = info->getChildByName(kCampaignPlanetSpriteNewName)) {
        marker->setY(marker->y() + art->height() * 0.5 - marker->height() * 0.5);
        marker->setX(marker->x() - marker->width() * 0.5);
    }
    // The filter goes on the art alone, so the texts and the lock keep their colours.
    if (campaignPlanetSpriteOpen(tag))
        art->setFilters({});
    else
        art->setFilters({desaturateFilter()});
    m_PlacementSprite->addChild(info);
    // Shifts left by half the difference in width: info 300 wide, art 200 wide and m_X 500 give
    // 450.
    info->setX(tag.m_X - (infoWidth * 0.5 - artWidth * 0.5));
    info->setY(tag.m_Y);
    m_PlanetOffset = -art->width() * 0.5;
    m_Shown.art = art->width() > 0 && art->height() > 0;
    // The tap rectangle starts at the art's left edge but takes info's full size, now including
    // the art: m_X 500 and art 200 wide give a left edge of 400.
    m_LoadedPlanets.emplace_back(
        rt::Rectangle(tag.m_X - art->width() * 0.5, tag.m_Y, info->width(), info->height()),
        m_CampaignPlanetTag);
    --m_LoadedPlanetsCounter;
    checkCompleteLoad();
}

void CampaignPlanetSprite::checkCompleteLoad() {
    if (m_LoadedPlanetsCounter >= 1 || !m_PlacementSprite)
        return;
    if (--CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter == 0)
        engine::Profiler::traceTime("CampaignPlanetSprite checkCompleteLoad");
    // Must be drawn before removeChildren empties the sprite.
    auto image = engine::Gpu2DUtils::fromFlashDisplayObjectPackedAlpha(*m_PlacementSprite);
    addChild(image);
    image->setX(image->x() + m_PlanetOffset);
    m_PlacementSprite->removeChildren();
    // From here isComplete is true, and the next reloadPlanets counts the panel again.
    m_PlacementSprite = nullptr;
    m_Info = nullptr;
}

} // namespace game::campaign
