/*
 * Shows one planet's missions: its clip, a button for each placed battle, and the stars,
 * three-star time and runes of the selected one. showPlanet fills the view and picks a mission,
 * showSelectedMission changes the choice, and startMissionBattle leads to the pre-battle dialog,
 * by way of the fuel dialog when fuel is short. Stars, runes, texts and the start button all work
 * from m_SelectedPlanet and m_SelectedMissionId. Mission buttons and the planet clip last for one
 * visit, and a generation counter keeps a clip that loads late out of the next one.
 */
#include "game/hud/campaign/MissionMap.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/campaign/MissionPlanet.h"
#include "game/hud/common/HudText.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/events/TutorialManager.h"
#include "managers/loot/LootManager.h"
#include "reel/mold/PointRecord.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace game::hud {

namespace {

constexpr std::string_view kMissionMapLog = "MissionMap";
constexpr std::string_view kMissionPlanetSymbol = "MissionPlanetMC";

// Moves a clip to a labelled frame if it can. A null display or one that is not a MovieClip is
// skipped and an rt::Error is swallowed, so callers pass art lookups in unchecked.
void missionMapFrame(const std::shared_ptr<rt::DisplayObject>& display, std::string_view label) {
    auto* clip = dynamic_cast<rt::MovieClip*>(display.get());
    if (!clip)
        return;
    try {
        clip->gotoAndStop(label);
    } catch (const rt::Error&) {
    }
}

// The result names both the art child and the "loot" variable of a slot, so the two must keep the
// same spelling: index 1 gives "rune1".
std::string missionMapRune(int index) {
    return "rune" + std::to_string(index);
}

} // namespace

// These readers are looked up by name on the object bound as "info". They read the current
// selection on each call, so a changed selection needs an updateDisplay() to reach the texts.
RT_DEFINE_CLASS(MissionMap, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<MissionMap>& c) {
    c.reader("missionName", &MissionMap::missionName)
        .reader("missionPlanetName", &MissionMap::missionPlanetName)
        .reader("getPlanetFuelCost", &MissionMap::getPlanetFuelCost)
        .reader("totalStars", &MissionMap::totalStars);
})

MissionMap::MissionMap(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

MissionMap::~MissionMap() = default;

std::shared_ptr<rt::DisplayObject> MissionMap::artChild(std::string_view name) const {
    auto* container = getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

rt::DisplayObjectContainer* MissionMap::planetParent() const {
    return dynamic_cast<rt::DisplayObjectContainer*>(artChild("planetParent").get());
}

void MissionMap::constructed() {
    // Clears the stars first, so the art does not show its own frames before a rating is known.
    for (int star = 0; star < 3; ++star)
        missionMapFrame(artChild("star" + std::to_string(star)), "none");
    HudElement::constructed();
    // Comes after the base call because it searches m_Children, which has to be filled by then.
    initButtons();
    resetRuneIcons();
}

void MissionMap::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), "info");
    // Bound even while no planet is chosen, as null, so the name exists from the start; showPlanet
    // binds the real planet later.
    addVariable(m_SelectedPlanet ? rt::Value(m_SelectedPlanet) : rt::Value::null(), "planet");
    HudElement::initVariablesInternal();
}

void MissionMap::initButtons() {
    for (const auto& child : m_Children) {
        auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!button || !button->getDisplay())
            continue;
        // Buttons are told apart by the class of their art, not by instance name. The first match
        // of each kind is kept and later ones are ignored.
        const std::string symbol = button->getDisplay()->qualifiedClassName();
        if (!m_StartBattleButton && symbol == "StartBattleMC")
            m_StartBattleButton = button;
        else if (!m_LeavePlanetButton && symbol == "CancelButtonMC")
            m_LeavePlanetButton = button;
    }
    if (m_StartBattleButton)
        m_StartBattleButton->addClickFunction([this](rt::MouseEvent& event) { startMissionBattle(event); });
    if (m_LeavePlanetButton)
        m_LeavePlanetButton->addClickFunction([this](rt::MouseEvent& event) { returnToPlanetMap(event); });
}

bool MissionMap::isShown() const {
    return m_Display->visible();
}

// Returns -1 when the player, the battle or the planet is missing. Callers treat that like 0, as
// not yet won; a positive rating is a set of bits, one per star.
int32_t MissionMap::ratingOf(int32_t battleId) const {
    auto* player = managers::CampaignPlayer::current();
    const auto battle = managers::CampaignManager::getBattleTagById(battleId);
    if (!player || !battle || !m_SelectedPlanet)
        return -1;
    return player->getCampaignProgressStarRating(*m_SelectedPlanet, *battle);
}

// Visibility decides first: a hidden slot gives null without a look at its variable.
std::shared_ptr<engine::LootTag> MissionMap::shownRune(int index) const {
    const auto rune = artChild(missionMapRune(index));
    if (!rune || !rune->visible())
        return nullptr;
    return HudVariableManager::getValue(getHudElementName("loot", missionMapRune(index))).as<engine::LootTag>();
}

MissionMap::BattlePtr MissionMap::selectedBattle() const {
    return managers::CampaignManager::getBattleTagById(m_SelectedMissionId);
}

void MissionMap::showPlanet(const PlanetPtr& planet, const BattlePtr& battle) {
    if (!planet)
        return;
    // A planet still shown is left first, so its buttons and clip do not pile up.
    if (m_SelectedPlanet && isShown())
        leavePlanet(false);
    m_Display->setVisible(true);
    m_SelectedPlanet = planet;
    addVariable(rt::Value(planet), "planet");
    if (m_StartBattleButton) {
        // The button is reused from planet to planet, so it is enabled explicitly here; a planet
        // the player may not fight would otherwise leave it disabled for the next.
        if (managers::TutorialManager::canFightBattle(*planet)) {
            m_StartBattleButton->enable();
        } else {
            m_StartBattleButton->disable();
            // The lesson once: its viewed mark keeps it from every later opening.
            managers::TutorialManager::showTutorialDialog(kDialogShipUpgradeNeeded);
            managers::TutorialManager::setTutorialDialogViewed(kDialogShipUpgradeNeeded);
        }
    }
    if (auto* parent = planetParent())
        parent->addChild(createPlanetSprite(*planet));
    // Needs m_SelectedPlanet, set above, and gives the default selection that the passed battle
    // may replace.
    findLastImcompleteMission();
    // The passed battle wins only when no mission is left to win. With missions 11, 12, 13 rated
    // 7, 0, 0 the search stops at 12 and a passed 11 is ignored; rated 7, 3, 1 it ends on 13, and
    // 11 takes its place.
    if (battle) {
        const int32_t rating = ratingOf(m_SelectedMissionId);
        if (rating != 0 && rating != -1)
            m_SelectedMissionId = battle->id;
    }
    updateStars();
    resetRuneIcons();

    const auto ids = engine::TagListFields::values(planet->m_BattleIds);
    const auto positions = engine::TagListFields::values(planet->m_BattleIdPositions);
    auto* parent = planetParent();
    // Ids and positions are parallel lists joined by index. A bad entry costs its own button and
    // the loop goes on, while missing art or a missing parent ends it, since the later entries
    // need the same two.
    for (size_t index = 0; index < ids.size(); ++index) {
        if (!ids[index].isNumber())
            continue;
        const int32_t id = ids[index].toInt32();
        if (index >= positions.size()) {
            rt::Log::error(kMissionMapLog, "planet " + std::to_string(planet->id) + " has no position for battle " +
                                               std::to_string(id) + "; it gets no button");
            continue;
        }
        rt::Point at;
        try {
            at = reel::mold::PointRecord::pointOf(positions[index], "m_BattleIdPositions");
        } catch (const rt::Error& error) {
            rt::Log::error(kMissionMapLog, std::string("battle position: ") + error.what());
            continue;
        }
        auto display = art::ArtLibrary::create(kMissionPlanetSymbol);
        if (!display || !parent) {
            rt::Log::error(kMissionMapLog, "no MissionPlanetMC or planetParent for the mission buttons");
            break;
        }
        // Named by list index, not battle id: if entry 1 is skipped, the buttons are "mission0"
        // and "mission2". The name is also the key of the "battleTag" variable, which
        // removeMissionButtons uses to unbind it.
        display->setName("mission" + std::to_string(index));
        display->setX(at.x - kFailureInX);
        display->setY(at.y - kFailureInY);
        parent->addChild(display);
        // Bound before checkDisplay, so the id is there when the clip's element is made. Despite
        // its name the variable holds the number, not the tag.
        addVariable(rt::Value(id), "battleTag", display->name());
        HudManager::checkDisplay(display, this, true);
        // The element just made for the clip is expected at the end of m_Children; the cast leaves
        // the selection alone if something else is there.
        if (id == m_SelectedMissionId && !m_Children.empty()) {
            if (auto* button = dynamic_cast<MissionPlanet*>(m_Children.back().get())) {
                button->selectThisMission();
                m_SelectedMission = button;
                showRunesForBattle();
            }
        }
    }
    // Comes last, so the texts read the final planet and mission.
    updateDisplay();
    if (m_StartBattleButton)
        managers::TutorialManager::addTarget(kStartBattleTarget, m_StartBattleButton->getDisplay());
    rt::Log::info(kMissionMapLog, "planet " + std::to_string(planet->id) + " shows its missions, " +
                                      std::to_string(m_SelectedMissionId) + " selected");
}

// Walks the list in order and stops at the first mission rated 0 or -1, not the last. If all are
// won, the last numeric id stays selected. m_SelectedPlanet must be set.
void MissionMap::findLastImcompleteMission() {
    for (const auto& id : engine::TagListFields::values(m_SelectedPlanet->m_BattleIds)) {
        if (!id.isNumber())
            continue;
        m_SelectedMissionId = id.toInt32();
        const int32_t rating = ratingOf(m_SelectedMissionId);
        if (rating == 0 || rating == -1)
            return;
    }
}

void MissionMap::updateStars() {
    const int32_t rating = ratingOf(m_SelectedMissionId);
    // Bit n of the rating lights star n: 5 is binary 101 and lights stars 0 and 2. The test for a
    // positive rating matters because -1 has all bits set and would light all three.
    for (int star = 0; star < 3; ++star)
        missionMapFrame(artChild("star" + std::to_string(star)),
                        rating > 0 && (rating & (1 << star)) != 0 ? "star" : "none");
    auto field = std::dynamic_pointer_cast<rt::TextField>(artChild("threeStarText"));
    if (!field)
        return;
    const auto battle = selectedBattle();
    std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>> spawns;
    if (battle) {
        for (const auto& spawn : engine::TagListFields::records<managers::vo::SpawnInfoVO>(
                 battle->m_SpawnInfo, "m_SpawnInfo", kMissionMapLog))
            spawns.push_back(spawn);
    }
    // An empty spawn list is passed as null, which also covers a battle that was not found.
    const int32_t milliseconds = game::battle::Battle::thirdStarTime(spawns.empty() ? nullptr : &spawns);
    // Rounds down to whole seconds: 90500 milliseconds become 90.
    const auto seconds = static_cast<int32_t>(std::floor(milliseconds / 1000.0));
    auto parameters = rt::Array::create();
    parameters->push(rt::Value(seconds));
    const std::string text = managers::LocalizationManager::msg("battle_three_star", rt::Value(parameters));
    // The field may be wrapped in a HudText element, and then the text goes through that; a bare
    // field is set directly.
    if (auto element = std::dynamic_pointer_cast<HudText>(getChildElementByDisplay(field.get())))
        element->setText(text);
    else
        field->setText(text);
}

void MissionMap::resetRuneIcons() {
    for (int index = 0; index < kRuneCount; ++index) {
        if (const auto rune = artChild(missionMapRune(index)))
            rune->setVisible(false);
        // The variable goes along with the icon, so a hidden slot keeps no rune of the previous
        // battle.
        removeVariable("loot", missionMapRune(index));
    }
}

void MissionMap::showRunesForBattle() {
    const auto battle = selectedBattle();
    if (!battle)
        return;
    std::vector<std::shared_ptr<engine::LootTag>> runes;
    // A repeated id gets one icon, and an id without a loot tag gets none: 4, 4, 9 gives two runes
    // if both tags exist.
    std::vector<int32_t> seen;
    for (const auto& id : engine::TagListFields::values(battle->m_RuneRewards)) {
        if (!id.isNumber() || std::find(seen.begin(), seen.end(), id.toInt32()) != seen.end())
            continue;
        seen.push_back(id.toInt32());
        if (auto tag = managers::LootManager::getTagById(id.toInt32()))
            runes.push_back(std::move(tag));
    }
    const auto caption = artChild("elementsText");
    // The row is centred on the middle of the caption, or on 0 if the art has no caption.
    const double anchor = caption ? caption->x() + caption->width() / 2 : 0;
    // Rewards beyond the art's slots are dropped, and the row is centred by the number that
    // remains.
    const size_t count = std::min(runes.size(), static_cast<size_t>(kRuneCount));
    const double n = static_cast<double>(count);
    for (size_t index = 0; index < count; ++index) {
        const std::string name = missionMapRune(static_cast<int>(index));
        const auto rune = artChild(name);
        if (!rune)
            continue;
        rune->setVisible(true);
        // The row starts half its length, less half a pixel, left of the anchor. With an anchor of
        // 200, two runes and a spacing of, say, 40, the offset is 39.5 and the icons stand at
        // 160.5 and 200.5.
        rune->setX(anchor + kRuneSpacing * static_cast<double>(index) - (kRuneSpacing * n - 1) / 2);
        // The tag must be bound before the element updates, or the icon would be drawn without it.
        addVariable(rt::Value(runes[index]), "loot", name);
        if (const auto element = getChildElementByDisplay(rune.get()))
            element->updateDisplay();
    }
}

void MissionMap::showSelectedMission(int32_t battleId, MissionPlanet* button) {
    // Tapping the selected button again must not deselect it, hence the comparison.
    if (m_SelectedMission && m_SelectedMission != button)
        m_SelectedMission->deselectThisMission();
    m_SelectedMission = button;
    m_SelectedMissionId = battleId;
    updateStars();
    // Old icons are cleared first, because the new battle may have fewer runes and
    // showRunesForBattle hides none.
    resetRuneIcons();
    showRunesForBattle();
    updateDisplay();
}

void MissionMap::startMissionBattle(rt::MouseEvent&) {
    const auto battle = selectedBattle();
    if (!battle || !m_SelectedPlanet)
        return;
    auto* player = managers::CampaignPlayer::current();
    // This only asks whether the fuel is there and takes nothing. Without a campaign player the
    // fuel dialog opens as well.
    if (player && player->canPayFuel(m_SelectedPlanet->getBattleFuelCost())) {
        openPreBattle();
        return;
    }
    auto options = rt::Object::create();
    options->set("planet", rt::Value(m_SelectedPlanet));
    HudCreationManager::purchaseFuelFromBattleDialog(
        [this](const std::vector<rt::Value>& arguments) {
            onReturnFromPurchaseFuel(arguments.empty() || !arguments[0].isNumber() ? 0 : arguments[0].toInt32());
        },
        rt::Value(options));
}

void MissionMap::openPreBattle() {
    // Checked again because the fuel dialog's answer leads here too, some time after the first
    // check.
    const auto battle = selectedBattle();
    if (!battle || !m_SelectedPlanet)
        return;
    // Under any parent other than CampaignHud the dialog gets a null screen.
    auto* screen = dynamic_cast<dialog::CampaignHud*>(m_Parent);
    const auto hud = screen ? std::static_pointer_cast<dialog::CampaignHud>(screen->shared_from_this()) : nullptr;
    HudCreationManager::pvePreBattleDialog(hud, m_SelectedPlanet, battle);
}

void MissionMap::onReturnFromPurchaseFuel(int32_t result) {
    // The fuel dialog has bought the fuel before answering; buying here would pay twice.
    if (result == dialog::ConfirmationDialog::kReturnTypeBattleFuel ||
        result == dialog::ConfirmationDialog::kReturnTypeRefillFuel)
        openPreBattle();
}

// Changes visibility and the tutorial target only. Planet and mission stay selected, so the name
// readers still answer, and the buttons and clip are left to leavePlanet.
void MissionMap::hide() {
    m_Display->setVisible(false);
    if (m_StartBattleButton)
        managers::TutorialManager::removeTarget(kStartBattleTarget, m_StartBattleButton->getDisplay());
}

void MissionMap::onAndroidBackButton() {
    leavePlanet(true);
}

void MissionMap::returnToPlanetMap(rt::MouseEvent&) {
    leavePlanet(true);
}

void MissionMap::unloadPlanetClip() {
    // Counts up even when no clip is held, which turns a load still under way stale: a callback
    // that captured 4 finds 5 and drops its clip.
    ++m_PlanetGeneration;
    if (m_ZoomPlanetClip) {
        managers::MovieClipAssetManager::unload(m_ZoomPlanetClip);
        m_ZoomPlanetClip = nullptr;
    }
}

void MissionMap::removeMissionButtons() {
    // This is a raw pointer into a button owned by m_Children, so it is cleared before the buttons
    // go.
    m_SelectedMission = nullptr;
    // The art's own elements come first; the mission buttons were appended after them.
    for (size_t index = m_Children.size(); index-- > 1;) {
        // Going backwards keeps the indexes still to be visited valid after an erase. The copied
        // pointer keeps the child alive past its removal from the list, for its name and
        // cleanup().
        const auto child = m_Children[index];
        if (!child->getDisplay() || child->getDisplay()->qualifiedClassName() != kMissionPlanetSymbol)
            continue;
        m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
        removeVariable("battleTag", child->getDisplay()->name());
        child->cleanup();
    }
}

// Empties the view in both uses; announce adds the log line and the stage event. The event goes
// out last, so its listeners find the map hidden and the buttons gone.
void MissionMap::leavePlanet(bool announce) {
    hide();
    unloadPlanetClip();
    removeMissionButtons();
    if (auto* parent = planetParent())
        parent->removeChildren();
    if (announce && m_SelectedPlanet)
        rt::Log::info(kMissionMapLog, "planet " + std::to_string(m_SelectedPlanet->id) + " left for the planet map");
    if (announce && Globals::nativeStage) {
        rt::Event event(std::string(kEventTypeNoBattleSelected), false, false);
        Globals::nativeStage->dispatchEvent(event);
    }
}

// Returns a sprite at once, for the caller to place, and the clip joins it when loading ends. A
// planet without a file name gets an empty sprite and starts no load.
std::shared_ptr<rt::Sprite> MissionMap::createPlanetSprite(const engine::CampaignPlanetTag& planet) {
    auto sprite = rt::Sprite::create();
    const std::string file = planet.getFilename();
    if (file.empty())
        return sprite;
    auto args = std::make_shared<managers::loader::LoadArgumentsVO>();
    const uint64_t generation = m_PlanetGeneration;
    // Both pointers are weak, so a load under way keeps neither the map nor the sprite alive.
    std::weak_ptr<rt::Object> weakSelf = shared_from_this();
    std::weak_ptr<rt::Sprite> weakSprite = sprite;
    args->m_OnAssetComplete = [weakSelf, weakSprite, generation](const rt::ObjectPtr&, const std::vector<rt::Value>&) {
        const auto self = std::static_pointer_cast<MissionMap>(weakSelf.lock());
        const auto holder = weakSprite.lock();
        if (!self)
            return;
        // A clip for a planet already left (or after clean-up) is not shown.
        if (self->m_PlanetGeneration != generation || self->isCleanedUp() || !holder) {
            return;
        }
        self->spriteLoadComplete(holder);
    };
    m_ZoomPlanetClip = managers::MovieClipAssetManager::load(file, args);
    return sprite;
}

void MissionMap::spriteLoadComplete(const std::shared_ptr<rt::Sprite>& sprite) {
    if (!m_ZoomPlanetClip)
        return;
    // Puts the clip's middle on the sprite's origin: a 600 by 400 clip moves to (-300, -200). This
    // waits for the load because the size is not known earlier.
    m_ZoomPlanetClip->setX(-m_ZoomPlanetClip->width() / 2);
    m_ZoomPlanetClip->setY(-m_ZoomPlanetClip->height() / 2);
    sprite->addChild(m_ZoomPlanetClip);
}

std::vector<std::shared_ptr<MissionPlanet>> MissionMap::missionButtons() const {
    std::vector<std::shared_ptr<MissionPlanet>> buttons;
    // Picks the buttons out by type, since m_Children also holds the art's own elements.
    for (const auto& child : m_Children) {
        if (auto button = std::dynamic_pointer_cast<MissionPlanet>(child))
            buttons.push_back(std::move(button));
    }
    return buttons;
}

std::string MissionMap::missionName() const {
    const auto battle = selectedBattle();
    return battle ? battle->m_LocName : std::string();
}

std::string MissionMap::missionPlanetName() const {
    return m_SelectedPlanet ? m_SelectedPlanet->m_LocName : std::string();
}

// Empty rather than "0" without a planet, so no cost is shown where none is known.
std::string MissionMap::getPlanetFuelCost() const {
    return m_SelectedPlanet ? std::to_string(m_SelectedPlanet->getBattleFuelCost()) : std::string();
}

std::string MissionMap::totalStars() const {
    auto* player = managers::CampaignPlayer::current();
    return std::to_string(player ? player->getTotalStarRating() : 0);
}

// Takes the view down without leavePlanet, so no event is sent for a map that is going away.
// unloadPlanetClip also makes a pending load stale. The base clean-up runs last, because the steps
// before it still use the display and the children.
void MissionMap::cleanupInternal() {
    hide();
    removeVariable("info");
    removeVariable("planet");
    unloadPlanetClip();
    removeMissionButtons();
    resetRuneIcons();
    if (auto* parent = planetParent())
        parent->removeChildren();
    if (m_StartBattleButton)
        m_StartBattleButton->removeClickFunction();
    if (m_LeavePlanetButton)
        m_LeavePlanetButton->removeClickFunction();
    HudElement::cleanupInternal();
}

} // namespace game::hud
