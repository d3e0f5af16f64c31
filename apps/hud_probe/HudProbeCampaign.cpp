// hud_probe's campaign screen: the stored player's ratings as given, the
// mission map's state as the player sees it, and a tap on a mission button.
#include "hud_probe/HudProbeCampaign.h"
#include "hud_probe/HudProbePlayer.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/DDLArray.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/campaign/MissionMap.h"
#include "game/hud/campaign/MissionPlanet.h"
#include "game/hud/campaign/PlanetMapInfo.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "game/hud/common/NotificationAmountElement.h"
#include "rt/text/TextField.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/combat/CampaignManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace hudprobe {

namespace {

using game::hud::MissionMap;
using game::hud::MissionPlanet;
using game::hud::dialog::CampaignHud;

// The highest value an entry may carry: three bits all set, 1 + 2 + 4.
constexpr int32_t kProbeRatingBits = 7;

// A whole number of the entry, or a runtime_error naming the entry.
int32_t probeRatingNumber(const std::string& text, const std::string& entry) {
    // The entry is passed along just for the message, so the user sees the whole faulty piece and
    // not the fragment that failed.
    const auto number = probeWholeNumber(text);
    if (!number)
        throw std::runtime_error("--ratings wants <planet>:<battle>=<bits>, not " + entry);
    return *number;
}

// Places and scales with no float noise.
std::string probeCampaignNumber(double value) {
    // Keeps three decimals: 12.34567 becomes 12.346. A tiny negative such as -0.0001 rounds to
    // minus zero, which equals 0 and is replaced by it, so no "-0" is printed.
    const double rounded = std::round(value * 1000) / 1000;
    return rt::num::toString(rounded == 0 ? 0 : rounded);
}

// Gives "-" for a null display, for one that is no movie clip and for a clip without a label, so
// callers need no checks of their own.
std::string probeCampaignLabel(const std::shared_ptr<rt::DisplayObject>& display) {
    auto* clip = dynamic_cast<rt::MovieClip*>(display.get());
    const std::string label = clip ? clip->currentLabel() : std::string();
    return label.empty() ? std::string("-") : label;
}

// Returns the first campaign screen in the queue, or null. The raw pointer keeps nothing alive, so
// it is fetched anew for each use and not stored.
CampaignHud* probeCampaignHud() {
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (auto* screen = dynamic_cast<CampaignHud*>(dialog.get()))
            return screen;
    }
    return nullptr;
}

std::shared_ptr<rt::DisplayObject> probeMapChild(const MissionMap& map, const std::string& name) {
    auto* container = map.getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

} // namespace

// Parses a list in which the planet carries over to later entries. "1:5=7,6=3,2:9=1" gives battle
// 5 with bits 7 and battle 6 with bits 3 on planet 1, then battle 9 with bits 1 on planet 2.
std::vector<ProbeRating> parseProbeRatings(const std::string& text) {
    std::vector<ProbeRating> ratings;
    std::istringstream entries(text);
    std::string entry;
    // Declared outside the loop so that the planet survives from entry to entry; -1 means that
    // none was given yet.
    int32_t planet = -1;
    // A trailing comma yields no further entry, but an empty entry between two commas has no "="
    // and is refused.
    while (std::getline(entries, entry, ',')) {
        const auto colon = entry.find(':');
        const auto equals = entry.find('=');
        // A colon after the equals sign, as in "3=1:2", is refused here, which keeps the substring
        // lengths below from underflowing.
        if (equals == std::string::npos || (colon != std::string::npos && colon > equals))
            throw std::runtime_error("--ratings wants <planet>:<battle>=<bits>, not " + entry);
        const size_t battleStart = colon == std::string::npos ? 0 : colon + 1;
        if (colon != std::string::npos)
            planet = probeRatingNumber(entry.substr(0, colon), entry);
        // Reached by a first entry such as "5=7", which has no earlier planet to take over.
        if (planet < 0)
            throw std::runtime_error("--ratings: " + entry + " names no planet before it");
        ProbeRating rating;
        rating.planet = planet;
        rating.battle = probeRatingNumber(entry.substr(battleStart, equals - battleStart), entry);
        rating.bits = probeRatingNumber(entry.substr(equals + 1), entry);
        if (rating.bits > kProbeRatingBits)
            throw std::runtime_error("--ratings: bits from 0 to 7, not " + entry);
        ratings.push_back(rating);
    }
    // An empty argument runs the loop zero times and ends up here.
    if (ratings.empty())
        throw std::runtime_error("--ratings wants <planet>:<battle>=<bits>[,...]");
    return ratings;
}

// Replaces the stored progress with the given ratings. Needs a loaded player and campaign
// definitions, as each id is looked up before anything is written.
void applyProbeRatings(const std::vector<ProbeRating>& ratings) {
    const auto& player = game::Player::player();
    if (!player || !player->m_PlayerSaveData)
        throw std::runtime_error("--ratings wants --player-data");
    // Checked first: a refused entry leaves the stored progress as it was.
    for (const ProbeRating& rating : ratings) {
        if (!managers::CampaignManager::getCampaignPlanetTagById(rating.planet))
            throw std::runtime_error("--ratings: no campaign planet " + std::to_string(rating.planet));
        if (!managers::CampaignManager::getBattleTagById(rating.battle))
            throw std::runtime_error("--ratings: no campaign battle " + std::to_string(rating.battle));
    }
    engine::DDLArray& planets = *player->m_PlayerSaveData->m_PlanetProgress;
    // Removes the whole stored progress, so a battle not listed counts as unplayed rather than
    // keeping its old rating.
    planets.splice(0, planets.length());
    for (const ProbeRating& rating : ratings) {
        try {
            // Both lookups are dereferenced without a test because the first loop has already
            // found each of these ids.
            player->setCampaignProgress(*managers::CampaignManager::getCampaignPlanetTagById(rating.planet),
                                        *managers::CampaignManager::getBattleTagById(rating.battle),
                                        static_cast<uint32_t>(rating.bits));
        } catch (const rt::Error& error) {
            // Turned into a runtime_error so that a failure here has the same type and prefix as
            // the other --ratings errors.
            throw std::runtime_error(std::string("--ratings: ") + error.what());
        }
    }
}

std::string probeCampaignState() {
    CampaignHud* screen = probeCampaignHud();
    const auto map = screen ? screen->missionMap() : nullptr;
    if (!map)
        return {};
    std::ostringstream text;
    const auto& planet = map->selectedPlanet();
    // The selected mission prints as "-" without a planet and also when its id is 0, which stands
    // for no selection here.
    text << "map " << (map->isShown() ? "shown" : "hidden") << " planet "
         << (planet ? std::to_string(planet->id) : std::string("-")) << " selected "
         << (planet && map->selectedMissionId() ? std::to_string(map->selectedMissionId()) : std::string("-"))
         << " stars ";
    // Each star is read from the label its clip shows, not from the stored rating. A star clip
    // that is absent has the label "-" and so counts as 0.
    for (int star = 0; star < 3; ++star)
        text << (probeCampaignLabel(probeMapChild(*map, "star" + std::to_string(star))) == "star" ? '1' : '0');
    std::string runes;
    // Empty slots are skipped, but the index still names the display child, so a rune in slot 2 is
    // looked up as "rune2" even if it is the first one printed. Entries take the form id@x, joined
    // by commas.
    for (int index = 0; index < MissionMap::kRuneCount; ++index) {
        const auto rune = map->shownRune(index);
        if (!rune)
            continue;
        runes += (runes.empty() ? "" : ",") + std::to_string(rune->id) + "@" +
                 probeCampaignNumber(probeMapChild(*map, "rune" + std::to_string(index))->x());
    }
    text << " runes " << (runes.empty() ? std::string("-") : runes) << '\n';
    for (const auto& button : map->missionButtons()) {
        const auto& display = button->getDisplay();
        const int32_t id = button->battleId();
        const auto battle = managers::CampaignManager::getBattleTagById(id);
        // A missing planet or battle tag counts as locked. The order of the tests matters, since
        // isBattleUnlocked dereferences both.
        const bool locked = !planet || !battle || !managers::CampaignManager::isBattleUnlocked(*planet, *battle);
        const double scale = display->scaleX();
        const auto battleButton = button->battleButton();
        // Width and height are divided by their own scales to give the unscaled size: a width of
        // 90 at scale 0.5 prints as 180. A scale of 0 prints a size of 0. The frame label is taken
        // from the inner battle button.
        text << "mission " << id << " rating " << map->ratingOf(id) << " at " << probeCampaignNumber(display->x())
             << ' ' << probeCampaignNumber(display->y()) << " size "
             << probeCampaignNumber(scale != 0 ? display->width() / scale : 0) << ' '
             << probeCampaignNumber(display->scaleY() != 0 ? display->height() / display->scaleY() : 0)
             << " scale " << probeCampaignNumber(scale) << " frame "
             << probeCampaignLabel(battleButton ? battleButton->getDisplay() : nullptr) << " locked "
             << (locked ? 1 : 0) << '\n';
    }
    return text.str();
}

// Taps the first button that carries the battle id. A press that is not accepted is part of the
// normal output and is printed with its reason, whereas a missing button throws.
void probeMission(int32_t battleId, int frame, std::ostream& out) {
    CampaignHud* screen = probeCampaignHud();
    const auto map = screen ? screen->missionMap() : nullptr;
    if (map) {
        for (const auto& button : map->missionButtons()) {
            if (button->battleId() != battleId)
                continue;
            const auto battleButton = button->battleButton();
            // Leaves the loop for the throw below, so a mission without an inner button is treated
            // like one not on the map.
            if (!battleButton)
                break;
            // Uses the player's way of pressing, which reports an outcome instead of assuming that
            // the button can be pressed.
            const auto press = battleButton->pressAsPlayer();
            if (press != game::hud::ButtonElement::PlayerPress::Pressed)
                out << frame << " mission: " << battleId << " is "
                    << game::hud::ButtonElement::playerPressWord(press) << '\n';
            return;
        }
    }
    throw std::runtime_error("mission: the campaign screen shows no button of battle " + std::to_string(battleId));
}

void watchProbePlanets(const int& frame, std::ostream& out) {
    using game::hud::PlanetMapScrollCollection;
    // The hooks are static and hold frame and out by reference. Both must stay alive until
    // unwatchProbePlanets runs, and the printed frame is the one current when the hook fires.
    PlanetMapScrollCollection::s_OnReported = [&frame, &out](int32_t left) {
        out << frame << " reported " << left << '\n';
    };
    PlanetMapScrollCollection::s_OnFlattened = [&frame, &out](size_t objects) {
        out << frame << " flattened objects " << objects << '\n';
    };
}

void unwatchProbePlanets() {
    // Clears both hooks, so that no later report reaches a stream or frame counter that has gone.
    game::hud::PlanetMapScrollCollection::s_OnReported = nullptr;
    game::hud::PlanetMapScrollCollection::s_OnFlattened = nullptr;
}

// Prints one line for each planet entry of the list. The root may be the list itself or hold it as
// a child; with neither, nothing is printed.
void printProbePlanets(const game::hud::HudElement* root, std::ostream& out) {
    using game::hud::PlanetMapScrollCollection;
    if (!root)
        return;
    const auto* list = dynamic_cast<const PlanetMapScrollCollection*>(root);
    // Declared outside the branch so that the child list stays owned while the raw pointer is used
    // in the loop below.
    std::shared_ptr<PlanetMapScrollCollection> child;
    if (!list) {
        child = root->getChildElement<PlanetMapScrollCollection>();
        list = child.get();
    }
    if (!list)
        return;
    for (const auto& entry : list->planetEntries()) {
        const auto planet = entry->planet();
        // Stays empty when the entry has no container or when the named child is no text field,
        // and then prints as "".
        std::string progress;
        if (auto* container = entry->getDisplayAsContainer()) {
            if (auto* field = dynamic_cast<rt::TextField*>(container->getChildByName("player$getPlanetProgress").get()))
                progress = field->text();
        }
        // The lock is 1 when the entry has a LockElement child; the campaign rules are not asked
        // here.
        out << "planet " << (planet ? std::to_string(planet->id) : std::string("-")) << " progress \"" << progress
            << "\" lock " << (entry->getChildElement<game::hud::LockElement>() ? 1 : 0) << " rect ";
        // An entry without a click rectangle prints "-" in place of x, y, width and height.
        if (const auto& rectangle = entry->clickRectangle())
            out << rt::num::toString(rectangle->x) << ' ' << rt::num::toString(rectangle->y) << ' '
                << rt::num::toString(rectangle->width) << ' ' << rt::num::toString(rectangle->height);
        else
            out << '-';
        out << '\n';
    }
}

} // namespace hudprobe
