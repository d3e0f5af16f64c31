/*
 * Builds the scrolling planet list, waits for the planets' art, and then swaps the separate
 * displays for one picture. loadMapSprite counts the entries it adds, and each art report lowers
 * that count through loadedPlanet until zero triggers createPlanetsBitmap. The PlanetMapInfo
 * elements outlive the swap, so onClick can still match a tap against the rectangles they
 * recorded. Scrolling therefore moves the picture while the rectangles stay fixed, and the hit
 * test adds the scroll offset itself.
 */
#include "game/hud/campaign/PlanetMapScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/objects/DisposableImage.h"
#include "game/hud/HudManager.h"
#include "game/hud/campaign/PlanetMapInfo.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/events/TutorialManager.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/platform/NativeStage.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <string>

namespace game::hud {

namespace {

constexpr std::string_view kPlanetListLog = "PlanetMapScrollCollection";
constexpr const char* kPlanetInfoSymbol = "PlanetMapInfoMC";
constexpr const char* kPlanetLockSymbol = "LockMC";

// A child that is missing or is not a text field is passed over, so art may leave out any of these
// labels.
void planetListText(rt::DisplayObjectContainer& owner, std::string_view name, const std::string& text) {
    if (auto* field = dynamic_cast<rt::TextField*>(owner.getChildByName(name).get()))
        field->setText(text);
}

} // namespace

RT_DEFINE_CLASS(PlanetMapScrollCollection, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<PlanetMapScrollCollection>&) {})

PlanetMapScrollCollection::PlanetMapScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

PlanetMapScrollCollection::~PlanetMapScrollCollection() = default;

// Filling the list waits for the base class, since loadMapSprite adds nothing while m_DragObject
// is null.
void PlanetMapScrollCollection::constructed() {
    ScrollCollection::constructed();
    loadMapSprite();
}

void PlanetMapScrollCollection::loadMapSprite() {
    if (!m_DragObject)
        return;
    m_PlanetsLoaded = 0;
    auto* player = managers::CampaignPlayer::current();
    const auto& planets = managers::CampaignManager::planetTags();
    for (size_t index = 0; index < planets.size(); ++index) {
        const auto& planet = planets[index];
        if (!planet)
            continue;
        auto display = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(art::ArtLibrary::create(kPlanetInfoSymbol));
        // The symbol is the same for each planet, so the first failure ends the loop instead of
        // being logged again for the rest.
        if (!display) {
            rt::Log::error(kPlanetListLog, "no PlanetMapInfoMC for the planet list");
            return;
        }
        // Names by place, so two planets of one id keep their own bindings.
        display->setName("planet" + std::to_string(index));
        display->setX(planet->m_X);
        display->setY(planet->m_Y);
        planetListText(*display, "planet$planetTitle", planet->m_LocName);
        const int32_t stars = player ? player->getStarRating(*planet) : 0;
        // Three stars for each battle: a planet with 4 battles and 7 stars won reads "7/12". A
        // negative star count is shown as 0.
        const int64_t available = 3 * static_cast<int64_t>(engine::TagListFields::values(planet->m_BattleIds).size());
        planetListText(*display, "player$getPlanetProgress",
                       std::to_string(stars < 0 ? 0 : stars) + "/" + std::to_string(available));
        // Bound under the display's own name and before checkDisplay, because PlanetMapInfo reads
        // "planet" as soon as it is constructed.
        addVariable(rt::Value(planet), "planet", display->name());
        // Counted before the entry is set up, so that its report finds itself expected;
        // loadedPlanet ignores reports while the count is 0.
        ++m_PlanetsLoaded;
        addScrollableObject(display);
        if (planet->id == managers::TutorialManager::kTargetFirstCampaignPlanetId)
            managers::TutorialManager::addTarget(managers::TutorialManager::kTargetFirstCampaignPlanet,
                                                 std::static_pointer_cast<rt::DisplayObject>(display));
        // The same test as in PlanetMapInfo::constructed, so the lock and the silhouette appear
        // together. The lock is added before checkDisplay looks at the entry.
        if (!player || !managers::CampaignManager::isUnlocked(*player, *planet)) {
            if (auto lock = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
                    art::ArtLibrary::create(kPlanetLockSymbol))) {
                planetListText(*lock, "planet$starRequirement", std::to_string(planet->m_StarRequirement));
                display->addChild(lock);
            }
        }
        HudManager::checkDisplay(display, this, true);
    }
}

std::vector<std::shared_ptr<PlanetMapInfo>> PlanetMapScrollCollection::planetEntries() const {
    std::vector<std::shared_ptr<PlanetMapInfo>> entries;
    // Goes through the child elements and not the scroll objects, because flattening takes the
    // entries' displays out of the latter.
    for (const auto& child : m_Children) {
        if (auto entry = std::dynamic_pointer_cast<PlanetMapInfo>(child))
            entries.push_back(std::move(entry));
    }
    return entries;
}

void PlanetMapScrollCollection::loadedPlanet(const rt::Rectangle&) {
    // Reports past the expected ones (after the flattening) change nothing.
    if (m_PlanetsLoaded <= 0)
        return;
    --m_PlanetsLoaded;
    // The hook runs before any flattening, so for three planets it sees 2, 1 and 0, and the
    // flattening hook follows the 0.
    if (s_OnReported)
        s_OnReported(m_PlanetsLoaded);
    if (m_PlanetsLoaded == 0)
        createPlanetsBitmap();
}

void PlanetMapScrollCollection::createPlanetsBitmap() {
    if (!m_DragObject)
        return;
    // Bitmaps already in the list are hidden while the content is drawn, so they do not end up in
    // the new picture as well; they are kept and shown again below.
    for (const auto& item : m_AllScrollObjects)
        item->setVisible(dynamic_cast<rt::Bitmap*>(item.get()) == nullptr);
    // Rounded up so a fractional edge is not cut off: a width of 640.2 needs 641 pixels.
    const int width = static_cast<int>(std::ceil(m_DragObject->width()));
    const int height = static_cast<int>(std::ceil(m_DragObject->height()));
    std::shared_ptr<rt::BitmapData> data;
    try {
        if (width > 0 && height > 0)
            data = rt::BitmapData::create(width, height, true, 0);
    } catch (const rt::Error& error) {
        // Content too large for one picture keeps its entries.
        rt::Log::error(kPlanetListLog, std::string("planet list not flattened: ") + error.what());
    }
    // Reached with empty content or after a failed allocation. Showing everything again undoes the
    // hiding above, and the list goes on scrolling its separate entries.
    if (!data) {
        for (const auto& item : m_AllScrollObjects)
            item->setVisible(true);
        return;
    }
    data->draw(*m_DragObject, std::nullopt, std::nullopt, std::nullopt, true);
    auto bitmap = rt::Bitmap::create(data, "auto", false);
    // Iterates over a copy, because removeScrollableObject works on the list itself and could
    // upset a loop running over it.
    const auto objects = m_AllScrollObjects;
    for (const auto& item : objects) {
        if (dynamic_cast<rt::Bitmap*>(item.get()))
            item->setVisible(true);
        else
            removeScrollableObject(item);
    }
    addScrollableObject(bitmap);
    m_Flattened = true;
    if (s_OnFlattened)
        s_OnFlattened(m_AllScrollObjects.size());
}

void PlanetMapScrollCollection::moveScrollItemsY(double value) {
    // The first object stays where it is.
    for (size_t index = 1; index < m_AllScrollObjects.size(); ++index)
        m_AllScrollObjects[index]->setY(m_AllScrollObjects[index]->y() - value);
}

void PlanetMapScrollCollection::onClick(rt::Event& event) {
    if (!Globals::nativeStage)
        return;
    // The display's position is in its parent's coordinates, so the parent converts it to global
    // ones for comparison with the stage's mouse position.
    rt::Point origin(m_Display->x(), m_Display->y());
    if (auto* parent = m_Display->parent())
        origin = parent->localToGlobal(origin);
    const double mx = Globals::nativeStage->mouseX();
    const double my = Globals::nativeStage->mouseY();
    // A scroll position that is not finite counts as 0, since it would otherwise make each
    // comparison below fail.
    const double scroll = std::isfinite(m_ScrollObjectRelativePosition) ? m_ScrollObjectRelativePosition : 0;
    for (const auto& entry : planetEntries()) {
        const auto& rectangle = entry->clickRectangle();
        if (!rectangle)
            continue;
        // With the origin at (0, 50), a rectangle at (240, 500) sized 120 by 100 and a scroll of
        // -200, the planet takes taps from x 240 to 360 and y 350 to 450. Edges count as hits, and
        // where rectangles overlap the first entry wins.
        const double left = origin.x + rectangle->x;
        const double top = origin.y + rectangle->y + scroll;
        if (mx >= left && mx <= left + rectangle->width && my >= top && my <= top + rectangle->height) {
            entry->onThisPlanetClicked(event);
            return;
        }
    }
}

void PlanetMapScrollCollection::scrollToPlanet(const engine::CampaignPlanetTag& planet) {
    for (const auto& entry : planetEntries()) {
        const auto tag = entry->planet();
        // Compared by id and not by pointer; where two planets share an id, the first entry found
        // is used.
        if (tag && tag->id == planet.id) {
            scrollToObject(entry->getDisplay());
            return;
        }
    }
}

void PlanetMapScrollCollection::backFromZoomPlanet() {
    enable();
}

void PlanetMapScrollCollection::cleanupInternal() {
    // The background comes from CampaignManager, so its position is put back to the origin here
    // and not left as this list had it.
    if (const auto background = managers::CampaignManager::getBackground()) {
        background->setX(0);
        background->setY(0);
    }
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
