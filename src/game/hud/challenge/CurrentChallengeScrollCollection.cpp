/*
 * Shows the standings of a running challenge as a scrolling list, rebuilt from the
 * "challengePlayers" array at each display update. For every valid entry it creates a clip, binds
 * the player and a shared rank under the clip's name, and lets HudManager make the row element.
 * The order of the array is taken as given, so it must already run from the highest points to the
 * lowest. m_Rows records what was built, so that the next build or the final cleanup can unbind
 * it.
 */
#include "game/hud/challenge/CurrentChallengeScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game::hud {

RT_DEFINE_CLASS(ChallengeStandingsRank, "com.vexmoor.game.hud.common", rt::Object,
                [](rt::ClassBuilder<ChallengeStandingsRank>& c) {
                    // Registers toString as a readable member, which lets the art reach the rank
                    // text by name.
                    c.reader("toString", &ChallengeStandingsRank::toString);
                })

RT_DEFINE_CLASS(CurrentChallengeScrollCollection, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<CurrentChallengeScrollCollection>&) {})

CurrentChallengeScrollCollection::CurrentChallengeScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

CurrentChallengeScrollCollection::~CurrentChallengeScrollCollection() = default;

void CurrentChallengeScrollCollection::updateDisplayInternal() {
    setupList();
    ScrollCollection::updateDisplayInternal();
}

void CurrentChallengeScrollCollection::setupList() {
    const rt::ArrayPtr players = getValue("challengePlayers").as<rt::Array>();
    // An absent or empty list returns before clearRows, so rows from an earlier build stay on
    // screen.
    if (!players || players->length() == 0)
        return;
    clearRows();
    int32_t rank = 0;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    // Bounded by the server's list: the participants of one challenge.
    const uint32_t count = players->length();
    for (uint32_t j = 0; j < count; ++j) {
        const auto player = managers::ChallengePlayerStateValue::unwrap(players->at(j));
        if (!player)
            continue;
        const std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
        if (!clip) {
            rt::Log::error("CurrentChallengeScrollCollection", std::string(kRowSymbol) + " is not in the art");
            return;
        }
        const std::string name = clip->name();
        addVariable(players->at(j), "challengePlayer", name);
        // The rank rises by one at each lower score, so 50, 30, 30, 10 gives 1, 2, 2, 3; the
        // places taken by a tie are not skipped as they are in
        // ChallengeResultsScrollCollection::rankRows.
        if (player->getPoints() < lowest) {
            lowest = player->getPoints();
            ++rank;
        }
        addVariable(rt::Value(std::make_shared<ChallengeStandingsRank>(rank)), "index", name);
        clip->setX(0);
        // The offset counts rows built, not j, so a skipped entry leaves no gap.
        clip->setY(static_cast<double>(m_Rows.size()) * (clip->height() + m_YSpacing));
        addScrollableObject(clip);
        clip->setCacheAsBitmap(true);
        HudManager::checkDisplay(clip, this, true);
        const auto row = m_Children.empty() ? nullptr : m_Children.back();
        // If the last child does not belong to this clip, no row was made for it: its bindings and
        // the clip are removed, and the rows before it stay.
        if (!row || row->getDisplay() != clip) {
            removeVariable("challengePlayer", name);
            removeVariable("index", name);
            removeScrollableObject(clip);
            rt::Log::error("CurrentChallengeScrollCollection", std::string(kRowSymbol) + " makes no row");
            return;
        }
        m_Rows.push_back(row);
    }
}

void CurrentChallengeScrollCollection::clearRows() {
    for (const auto& row : m_Rows) {
        // The clip is held locally because its name and the clip itself are needed around the
        // row's cleanup.
        const std::shared_ptr<rt::DisplayObject> clip = row->getDisplay();
        removeVariable("challengePlayer", clip->name());
        removeVariable("index", clip->name());
        row->cleanup();
        std::erase(m_Children, row);
        removeScrollableObject(clip);
    }
    m_Rows.clear();
}

void CurrentChallengeScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // Adds 30 to the end position that the base class has just worked out, so the base call has to
    // come first.
    m_FinalObjectPosition.y += kEndExtra;
}

void CurrentChallengeScrollCollection::cleanupInternal() {
    // Unlike clearRows, this drops just the bindings and the references, without cleaning up row
    // elements or removing clips itself. The names are read while the rows still have their
    // displays.
    for (const auto& row : m_Rows) {
        removeVariable("challengePlayer", row->getDisplay()->name());
        removeVariable("index", row->getDisplay()->name());
    }
    m_Rows.clear();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
