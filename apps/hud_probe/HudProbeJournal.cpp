/*
 * Marks bestiary records on the run's player, drives the first bestiary list under a root from
 * script steps and prints that list's state when it changes. Encounters are parsed while options
 * are taken and applied later by applyEncounters, which needs the player to exist by then. runStep
 * rebinds the list's filter values and tells the list, and afterFrame builds a text of the whole
 * state and compares it with the last one printed.
 */
#include "hud_probe/HudProbeJournal.h"
#include "hud_probe/HudProbePlayer.h"

#include "engine/creatures/MonsterTag.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/pets/BeastJournalIcon.h"
#include "game/hud/pets/BeastTypesScrollList.h"
#include "game/hud/pets/BeastsByType.h"
#include "game/player/Player.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace hudprobe {

namespace {

using game::hud::BeastTypesScrollList;
using game::hud::HudVariableManager;

// A whole number of the encounters' text, or a runtime_error naming the text.
int probeJournalNumber(const std::string& part, const std::string& text) {
    // The part is what gets parsed; the whole text is passed along just for the error message.
    const auto number = probeWholeNumber(part);
    if (!number)
        throw std::runtime_error("--encounters wants <id>:<form>=seen|owned,…, not " + text);
    return *number;
}

// For example "12:1=owned,7:0=seen" gives {12, 1, true} and {7, 0, false}. One malformed entry
// rejects the whole text.
std::vector<ProbeJournalOptions::Encounter> parseProbeEncounters(const std::string& text) {
    std::vector<ProbeJournalOptions::Encounter> encounters;
    std::istringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        const auto colon = entry.find(':');
        const auto equals = entry.find('=');
        // The first colon must come before the first equals sign, so "5=seen:1" is refused. This
        // also keeps the length in the form's substr below from going negative.
        if (colon == std::string::npos || equals == std::string::npos || equals < colon)
            throw std::runtime_error("--encounters wants <id>:<form>=seen|owned,…, not " + text);
        const std::string look = entry.substr(equals + 1);
        if (look != "seen" && look != "owned")
            throw std::runtime_error("--encounters wants <id>:<form>=seen|owned,…, not " + text);
        // In "12:1=owned" the colon is at 2 and the equals sign at 4, so the id is the first two
        // characters and the form is the 4 - 2 - 1 = 1 character from position 3.
        encounters.push_back({probeJournalNumber(entry.substr(0, colon), text),
                              probeJournalNumber(entry.substr(colon + 1, equals - colon - 1), text),
                              look == "owned"});
    }
    // Reached with an empty list when the text itself is empty, as getline then yields no entry.
    // An empty entry between commas has already failed above for want of a colon.
    if (encounters.empty())
        throw std::runtime_error("--encounters wants <id>:<form>=seen|owned,…, not " + text);
    return encounters;
}

// Searches depth first and tests the element before its children, so the root itself may be the
// list.
BeastTypesScrollList* probeJournalList(game::hud::HudElement* element) {
    if (!element)
        return nullptr;
    if (auto* list = dynamic_cast<BeastTypesScrollList*>(element))
        return list;
    for (const auto& child : element->children())
        if (auto* list = probeJournalList(child.get()))
            return list;
    return nullptr;
}

// "colour" (owned), "grey" (the icon's own filter) or "dark" (its image's).
const char* probeJournalLook(const game::hud::HudElement& icon) {
    // The icon's own filter is tested first, so an icon with filters on both itself and its image
    // reads "grey".
    if (!icon.getDisplay()->filters().empty())
        return "grey";
    const auto image = icon.getChildElementByType<game::hud::HudImage>();
    if (image && !image->getDisplay()->filters().empty())
        return "dark";
    return "colour";
}

std::string probeJournalState(const BeastTypesScrollList& list) {
    std::ostringstream state;
    const int32_t element = HudVariableManager::getValue(HudVariableManager::kValueMonsterElement).toInt32();
    state << "journal element " << element;
    // While the row builds, the progress line is the whole state and no icons are listed, so each
    // step of the count makes a new text for afterFrame to print.
    if (list.isLoading()) {
        state << " loading " << rt::num::toString(list.getCurrentLoaded()) << '/'
              << rt::num::toString(list.getAllBeastsCount()) << '\n';
        return state.str();
    }
    state << " shown enabled " << (list.isEnabled() ? 1 : 0) << '\n';
    const auto* row = list.currentRow();
    if (!row)
        return state.str();
    for (const auto& display : row->allBeastsInList()) {
        // The row's list also holds displays that have no parent at the moment; these are not
        // shown and get no line.
        if (!display->parent())
            continue;
        const auto icon = row->getChildElementByDisplay(display.get());
        if (!icon)
            continue;
        // An icon without a monster tag is printed with the species -1, and a display that is no
        // MovieClip with an empty frame label.
        const auto tag = icon->getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
        const auto* clip = dynamic_cast<const rt::MovieClip*>(display.get());
        state << "icon " << (tag ? tag->id : -1) << ':' << icon->getValue(HudVariableManager::kValueIndex).toInt32()
              << " at " << rt::num::toString(display->x()) << ' ' << rt::num::toString(display->y()) << " look "
              << probeJournalLook(*icon) << " frame \"" << (clip ? clip->currentLabel() : std::string()) << "\"\n";
    }
    return state.str();
}

} // namespace

ProbeJournalTrace::ProbeJournalTrace(ProbeJournalOptions options, std::ostream& out)
    : m_Options(std::move(options)), m_Out(out) {}

bool ProbeJournalTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                   ProbeJournalOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--print-journal") {
        options.print = true;
        return true;
    }
    if (argument != "--encounters")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--encounters needs a value");
    // Entries are appended, so a repeated --encounters adds to the earlier ones.
    for (const auto& encounter : parseProbeEncounters(arguments[++index]))
        options.encounters.push_back(encounter);
    return true;
}

void ProbeJournalTrace::applyEncounters() const {
    // Returns before the player is looked up, so a run without encounters needs no player.
    if (m_Options.encounters.empty())
        return;
    const auto& player = game::Player::player();
    if (!player)
        throw std::runtime_error("--encounters wants --player-data or --economy");
    // Applied in the order given, so a record named twice gets both calls, the later entry last.
    for (const auto& encounter : m_Options.encounters) {
        if (encounter.owned)
            player->setMonsterEncounterDataOwned(encounter.id, encounter.form);
        else
            player->setMonsterEncounterDataSeen(encounter.id, encounter.form);
    }
}

void ProbeJournalTrace::runStep(game::hud::HudElement* root, const std::vector<double>& values) const {
    auto* list = probeJournalList(root);
    if (!list)
        throw std::runtime_error("journal wants a bestiary list (BeastTypesScrollListMC) in the symbol");
    // Both values must be bound before onFilterChanged, which is told of the change without being
    // passed them. The values hold the two numbers stepNumbers asks for; they are read without a
    // range check.
    HudVariableManager::addToHash(HudVariableManager::kValueMonsterElement, rt::Value(rt::num::toInt32(values[0])));
    HudVariableManager::addToHash(HudVariableManager::kValueRarityMask, rt::Value(rt::num::toUint32(values[1])));
    list->onFilterChanged();
}

void ProbeJournalTrace::afterFrame(game::hud::HudElement* root, int frame) {
    if (!m_Options.print)
        return;
    const auto* list = probeJournalList(root);
    if (!list)
        return;
    std::string state = probeJournalState(*list);
    // The kept text has no frame number in it, otherwise each frame would count as a change.
    if (state == m_Last)
        return;
    m_Last = state;
    // The frame number starts the state's first line.
    m_Out << frame << ' ' << state;
}

} // namespace hudprobe
