/*
 * Builds a clip for each player of the bound pool, has it made into a row and stacks the rows
 * downwards in the scroll container. The list files "info" and "player" under the clip's name
 * before the row is made, because the row reads "info" during its own set-up to find its rewards.
 * Rows are held both in m_AllItems and in m_Children, and clearList takes them out of both.
 */
#include "game/hud/tournaments/TournamentResultsScrollList.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/hud/tournaments/TournamentPlaceRewards.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Object.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TournamentResultsScrollItem, "com.vexmoor.game.hud.tournaments", HudElement,
                [](rt::ClassBuilder<TournamentResultsScrollItem>&) {})
RT_DEFINE_CLASS(TournamentResultsScrollList, "com.vexmoor.game.hud.tournaments", ScrollCollection,
                [](rt::ClassBuilder<TournamentResultsScrollList>&) {})

TournamentResultsScrollItem::~TournamentResultsScrollItem() = default;

// Binds the rewards before the base set-up runs. Without a pool or an "info" object the row is
// still set up, just without rewards.
void TournamentResultsScrollItem::initVariablesInternal() {
    const auto pool = getValue("tournamentPool").as<TournamentPool>();
    const rt::Value info = getValue("info");
    if (pool && info.isObject()) {
        // The index is the place counted from 1, as createList stores it: the first row has 1.
        const int32_t place = info.get("index").toInt32();
        const auto rewards = tournamentPlaceRewards(pool->m_Cup, place, pool->m_Tier);
        // Slots count from 0: two rewards fill "item0" and "item1", and "item2" gets no binding.
        for (size_t k = 0; k < rewards.size() && k < 3; ++k)
            addVariable(rt::Value(rewards[k]), "reward", "item" + std::to_string(k));
    }
    HudElement::initVariablesInternal();
}

void TournamentResultsScrollItem::cleanupInternal() {
    removeVariable("player");
    removeVariable("info");
    HudElement::cleanupInternal();
}

TournamentResultsScrollList::TournamentResultsScrollList(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

TournamentResultsScrollList::~TournamentResultsScrollList() = default;

void TournamentResultsScrollList::initBehaviour() {
    // The content container holds the rows only: its drawn placeholder would
    // cover the dialog and stretch the scroll range.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

// Makes the first build once the base has finished. If no pool is bound by then, createList
// returns at once and a later call builds the rows.
void TournamentResultsScrollList::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    createList();
}

void TournamentResultsScrollList::createList() {
    const auto pool = getValue("tournamentPool").as<TournamentPool>();
    if (!pool)
        return;
    clearList();
    // From here on the optional holds a value, so a pool without players leaves an empty list,
    // which differs from never having built one.
    m_AllItems.emplace();
    // Counts the rows kept, not the players visited, so a skipped player leaves no gap in the
    // stack or in the numbering.
    int32_t c = 0;
    for (const auto& player : pool->getPlayers()) {
        if (!player)
            continue;
        std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
        // The symbol is the same for each player, so a failed clip ends the loop; the rows built
        // so far stay.
        if (!clip)
            break;
        const std::string name = clip->name();
        auto info = rt::Object::create();
        info->set("index", rt::Value(static_cast<double>(c + 1)));
        addVariable(rt::Value(info), "info", name);
        addVariable(rt::Value(player), "player", name);
        HudManager::checkDisplay(clip, this, true);
        // Moves the clip down by the rows above it: with a clip 50 high and the spacing of 12, the
        // third row (c = 2) moves by 2 * 62 = 124.
        clip->setY(clip->y() + c * (clip->height() + m_YSpacing));
        addScrollableObject(clip);
        // A new row is expected at the end of m_Children. If none was made, the last child is
        // still an earlier one, which the comparison of its display with the clip detects.
        auto row = m_Children.empty() ? nullptr
                                      : std::dynamic_pointer_cast<TournamentResultsScrollItem>(m_Children.back());
        if (!row || row->getDisplay() != clip) {
            // The art made no row of it: nothing half bound stays behind.
            removeVariable("info", name);
            removeVariable("player", name);
            removeScrollableObject(clip);
            continue;
        }
        m_AllItems->push_back(row);
        ++c;
    }
}

// m_AllItems keeps each row alive through its clean-up and its removal from m_Children, and is
// dropped only afterwards. A second call finds no value and returns.
void TournamentResultsScrollList::clearList() {
    if (!m_AllItems)
        return;
    for (const auto& row : *m_AllItems) {
        row->cleanup();
        std::erase(m_Children, std::static_pointer_cast<HudElement>(row));
    }
    m_AllItems.reset();
    removeAllScrollableObjects();
}

void TournamentResultsScrollList::cleanupInternal() {
    // The rows go first, so the base clean-up no longer finds them among the children.
    clearList();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
