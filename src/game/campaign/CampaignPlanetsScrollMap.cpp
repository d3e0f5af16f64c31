/*
 * Keeps the campaign's planet panels in a static list that outlives a single map, and shows them
 * on a scrolling map that takes taps. preloadPlanets has to build the panels before initPlanets
 * can add them to a map; cleanupPlanets takes them off again but leaves them in the list for the
 * next map. A tap runs from onClick through planetAt, which compares it with the panels'
 * rectangles in stage coordinates. Opening a planet disables the map until "NoBattleSelected"
 * arrives on the native stage.
 */
#include "game/campaign/CampaignPlanetsScrollMap.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/objects/DisposableImage.h"
#include "game/campaign/CampaignPlanetSprite.h"
#include "game/hud/HudServices.h"
#include "managers/assets/UIManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace game::campaign {

namespace {

constexpr std::string_view kCampaignPlanetsScrollMapLog = "CampaignPlanetsScrollMap";

bool campaignPlanetsScrollMapOpen(const engine::CampaignPlanetTag& tag) {
    managers::CampaignPlayer* player = managers::CampaignPlayer::current();
    return player && managers::CampaignManager::isUnlocked(*player, tag);
}

// The policy gets functions rather than values, so it reads the click area and the info height as
// they are when it asks.
std::unique_ptr<maps::PlanetScrollPolicy> campaignPlanetsScrollMapPolicy() {
    return std::make_unique<maps::VerticalPlanetScrollPolicy>(
        [] { return CampaignPlanetsScrollMap::s_PvePlanetClickArea; },
        [] { return CampaignPlanetsScrollMap::s_PlanetMapInfoHeight; });
}

} // namespace

// ---- the panels of the run ------------------------------------------------------------------------

void CampaignPlanetsScrollMap::preloadPlanets() {
    createNewPlanets();
    // Measured on a fresh info symbol without planet art; 0 when the library lacks the symbol.
    const auto info = art::ArtLibrary::create(CampaignPlanetSprite::kInfoSymbol);
    s_PlanetMapInfoHeight = info ? info->height() : 0;
}

double CampaignPlanetsScrollMap::sortPlanetTagsByY(const engine::CampaignPlanetTag& a,
                                                   const engine::CampaignPlanetTag& b) {
    if (a.m_Y < b.m_Y)
        return -1;
    return a.m_Y == b.m_Y ? 0 : 1;
}

void CampaignPlanetsScrollMap::createNewPlanets() {
    s_PreloadedMaps.clear();
    std::vector<PlanetPtr> tags;
    for (const PlanetPtr& tag : managers::CampaignManager::planetTags()) {
        if (tag)
            tags.push_back(tag);
    }
    // The order matters beyond drawing: reloadSelectedPlanet takes the following panel as the next
    // planet, and the last open planet in this order ends up as s_LastUnlockedPlanet. With y of
    // 100, 200 and 300 and the first two open, that is the one at 200. Equal y keeps the manager's
    // order.
    std::stable_sort(tags.begin(), tags.end(),
                     [](const PlanetPtr& a, const PlanetPtr& b) { return sortPlanetTagsByY(*a, *b) < 0; });
    // Zeroed before the loop, since create counts its panel up and may count it down again at
    // once.
    s_ExternalLoadedPlanetsCounter = 0;
    for (const PlanetPtr& tag : tags) {
        auto panel = CampaignPlanetSprite::create(tag);
        s_PreloadedMaps.push_back(panel);
        if (campaignPlanetsScrollMapOpen(*tag))
            s_LastUnlockedPlanet = tag;
        if (tag->id == kTargetFirstCampaignPlanetId)
            hud::HudServices::get().addTutorialTarget(
                kTargetFirstCampaignPlanet, std::static_pointer_cast<gpu2d::display::DisplayObject>(panel));
    }
}

// A null tag, or one without a panel, changes nothing.
void CampaignPlanetsScrollMap::reloadSelectedPlanet(const PlanetPtr& tag) {
    if (!tag)
        return;
    for (size_t index = 0; index < s_PreloadedMaps.size(); ++index) {
        if (s_PreloadedMaps[index]->hasPlanet(tag.get()) == -1)
            continue;
        s_PreloadedMaps[index]->reloadPlanets();
        // The next planet may have opened with this one's progress.
        if (index + 1 < s_PreloadedMaps.size())
            s_PreloadedMaps[index + 1]->reloadPlanets();
        if (campaignPlanetsScrollMapOpen(*tag))
            s_LastUnlockedPlanet = tag;
    }
}

void CampaignPlanetsScrollMap::reloadAllPlanets() {
    for (const auto& panel : s_PreloadedMaps) {
        panel->reloadPlanets();
        if (campaignPlanetsScrollMapOpen(*panel->m_CampaignPlanetTag))
            s_LastUnlockedPlanet = panel->m_CampaignPlanetTag;
    }
}

// After this, preloadPlanets must run again before a map has planets to show.
void CampaignPlanetsScrollMap::reset() {
    s_PreloadedMaps.clear();
    s_LastUnlockedPlanet = nullptr;
    s_ExternalLoadedPlanetsCounter = 0;
    s_PlanetMapInfoHeight = 0;
    s_PvePlanetClickArea.reset();
}

// ---- one map --------------------------------------------------------------------------------------

CampaignPlanetsScrollMap::CampaignPlanetsScrollMap(PlanetPtr returnTo, bool returnedFromBossBattle)
    : PlanetScrollMap(campaignPlanetsScrollMapPolicy()), m_ReturnToPlanet(std::move(returnTo)),
      m_ReturnedFromBossBattle(returnedFromBossBattle) {}

// The stage's listener is bound to this map, so it has to go before the map does.
CampaignPlanetsScrollMap::~CampaignPlanetsScrollMap() {
    stopListeningForNoBattleSelected();
}

void CampaignPlanetsScrollMap::initPlanets() {
    m_DeltaPosition = rt::Point(0, 0);
    const double scale = Globals::s_GlobalScale;
    if (auto background = managers::CampaignManager::getBackground()) {
        background->setName(std::string(kBackgroundName));
        background->setScaleX(scale * kStarBgScale);
        background->setScaleY(scale * kStarBgScale);
        background->setRotation(0);
        addChild(background);
        // The map's origin is the stage's middle (planets are placed from it):
        // the field is centred there so that it covers the stage's width.
        background->setX(-background->width() * 0.5);
        background->setY(kStarBgOffsetY);
        m_StarBgOffsetY = kStarBgOffsetY;
    }
    for (const auto& panel : s_PreloadedMaps) {
        panel->setScaleX(scale);
        panel->setScaleY(scale);
        addChild(panel);
        // m_X 200 and m_Y 600 at scale 0.5 place the panel at 100 and 300.
        panel->setY(panel->m_CampaignPlanetTag->m_Y * scale);
        panel->setX(panel->m_CampaignPlanetTag->m_X * scale);
    }
    setFinalObjects();
    createClickRectangle();
    m_InitialObjectPosition = 0;
    m_ScrollObjectRelativePosition = 0;
    // Returning to a planet from anything but a boss battle leaves the map disabled until
    // "NoBattleSelected" arrives. Otherwise it is enabled at once and scrolls to the last unlocked
    // planet, even if a planet to return to was given.
    if (m_ReturnToPlanet && !m_ReturnedFromBossBattle) {
        disable();
        listenForNoBattleSelected();
        scrollToPlanet(m_ReturnToPlanet);
    } else {
        enable();
        scrollToPlanet(s_LastUnlockedPlanet);
    }
}

// Children are removed from last to first, so the indices still to visit do not shift.
void CampaignPlanetsScrollMap::cleanupPlanets() {
    disable();
    // The panels are the run's: they leave the map undisposed.
    for (int32_t index = numChildren() - 1; index >= 0; --index)
        removeChildAt(index);
    stopListeningForNoBattleSelected();
}

// Looks for the same tag object, not an equal id. A null tag or one without a panel leaves the
// scroll position alone.
void CampaignPlanetsScrollMap::scrollToPlanet(const PlanetPtr& tag) {
    for (const auto& panel : s_PreloadedMaps) {
        if (panel->m_CampaignPlanetTag == tag) {
            scrollToObject(panel.get());
            return;
        }
    }
}

// Serves a single event: it unregisters itself, and the next opened planet registers it again.
void CampaignPlanetsScrollMap::enableScrolling(rt::Event&) {
    enable();
    stopListeningForNoBattleSelected();
}

// The flag prevents a second registration. Without a stage it stays false, so a later call can
// still register.
void CampaignPlanetsScrollMap::listenForNoBattleSelected() {
    rt::NativeStage* native = stage();
    if (!native || m_ListensForNoBattle)
        return;
    native->addEventListener(kEventNoBattleSelected,
                             rt::bind(this, &CampaignPlanetsScrollMap::enableScrolling));
    m_ListensForNoBattle = true;
}

void CampaignPlanetsScrollMap::stopListeningForNoBattleSelected() {
    if (!m_ListensForNoBattle)
        return;
    m_ListensForNoBattle = false;
    if (rt::NativeStage* native = stage())
        native->removeEventListener(kEventNoBattleSelected,
                                    rt::bind(this, &CampaignPlanetsScrollMap::enableScrolling));
}

// Scales the area, then adds the map's position and vertical scroll. With scale 0.5, x 320, y 0
// and scroll -100, the area (400, 600, 200, 300) becomes (520, 200, 100, 150).
rt::Rectangle CampaignPlanetsScrollMap::stageRectangle(const rt::Rectangle& area) const {
    const double scale = Globals::s_GlobalScale;
    return rt::Rectangle(x() + area.x * scale, m_ScrollObjectRelativePosition + y() + area.y * scale,
                         area.width * scale, area.height * scale);
}

// Returns locked planets too; onClick sorts them out. Where rectangles overlap, the panel earlier
// in y order wins.
CampaignPlanetsScrollMap::PlanetPtr CampaignPlanetsScrollMap::planetAt(double stageX, double stageY) const {
    for (const auto& panel : s_PreloadedMaps) {
        for (const auto& rectangle : panel->m_LoadedPlanets) {
            const rt::Rectangle area = stageRectangle(rectangle.m_ClickArea);
            // Every edge belongs to the rectangle.
            if (stageX >= area.x && stageX <= area.x + area.width && stageY >= area.y &&
                stageY <= area.y + area.height)
                return rectangle.m_PlanetTag;
        }
    }
    return nullptr;
}

// Empty while the tag's panel is still being assembled, since its rectangle comes with the art.
std::optional<rt::Rectangle> CampaignPlanetsScrollMap::planetArea(const engine::CampaignPlanetTag& tag) const {
    for (const auto& panel : s_PreloadedMaps) {
        for (const auto& rectangle : panel->m_LoadedPlanets) {
            if (rectangle.m_PlanetTag.get() == &tag)
                return stageRectangle(rectangle.m_ClickArea);
        }
    }
    return std::nullopt;
}

// A missing click rectangle refuses the press just as a disabled map does.
bool CampaignPlanetsScrollMap::acceptsPressAt(double stageX, double stageY) const {
    return isEnabled() && m_ClickAreaRectangle && m_ClickAreaRectangle->contains(stageX, stageY);
}

// Takes the position from the stage's mouse, not from the event. A tap beside the planets or on a
// locked one does nothing.
void CampaignPlanetsScrollMap::onClick(rt::Event&) {
    const rt::NativeStage* native = stage();
    if (!native)
        return;
    const PlanetPtr planet = planetAt(native->mouseX(), native->mouseY());
    if (!planet || !campaignPlanetsScrollMapOpen(*planet))
        return;
    // Without a campaign screen nothing opens and nothing would ever send
    // "NoBattleSelected": the map stays as it is.
    if (!managers::CampaignManager::showSelectedPlanet(planet)) {
        rt::Log::info(kCampaignPlanetsScrollMapLog, "planet " + std::to_string(planet->id) +
                                                        " tapped: no campaign screen opens; the map stays enabled");
        return;
    }
    managers::SoundManager::playById(managers::UIManager::getDefaultButtonSound());
    // Comes only after the campaign screen has taken the planet; enableScrolling undoes it when
    // the event arrives.
    disable();
    listenForNoBattleSelected();
}

} // namespace game::campaign
