/*
 * Builds a vertical scrolling list with one entry for each known challenge of a tournament.
 * setTourny stores the tag, tears down the old entries and builds new ones. Each entry's data is
 * published as variables under its clip's name, and HudManager then creates the element for that
 * clip. resetList finds the same variables again through those names, so it must run before
 * another build replaces m_AllChallenges.
 */
#include "game/hud/tournaments/TournamentListScrollColleciton.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/TagListFields.h"
#include "game/hud/HudManager.h"
#include "game/hud/tournaments/TournamentChallengeListButton.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/TournamentTag.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TournamentListScrollColleciton, "com.vexmoor.game.hud.tournaments", ScrollCollection,
                [](rt::ClassBuilder<TournamentListScrollColleciton>&) {})

TournamentListScrollColleciton::TournamentListScrollColleciton(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

TournamentListScrollColleciton::~TournamentListScrollColleciton() = default;

void TournamentListScrollColleciton::setTourny(const std::shared_ptr<managers::vo::TournamentTag>& tag) {
    m_TournyHold = tag;
    resetList();
    createList();
}

void TournamentListScrollColleciton::createList() {
    m_Difficulty = 0;
    if (!m_TournyHold)
        return;
    m_Difficulty = managers::ChallengeManager::getTournamentDifficulty(*m_TournyHold);
    // From here the optional holds a list, even if no entry follows. resetList relies on this to
    // tell a built list from one never built.
    m_AllChallenges.emplace();
    int32_t index = 0;
    for (double number : engine::TagListFields::numbers(m_TournyHold->m_ChallengeList)) {
        const int32_t id = rt::num::toInt32(number);
        const auto challenge = managers::ChallengeManager::getChallenge(id);
        // A ladder naming no challenge has nothing to show or fight there.
        if (!challenge) {
            Debug::error("TournamentListScrollColleciton: tournament " + std::to_string(m_TournyHold->id) +
                         " names no challenge " + std::to_string(id));
            continue;
        }
        std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kEntrySymbol);
        if (!clip)
            break;
        // The index grows only for entries that were kept, so a skipped challenge leaves no gap.
        // With clips 60 high and the gap of 5, the second kept entry sits at 65 and is numbered 2.
        clip->setY(index * (clip->height() + kEntryGap));
        addScrollableObject(clip);
        const std::string name = clip->name();
        // The variables are added before checkDisplay so that they are already in scope when the
        // entry is created.
        addVariable(rt::Value(challenge), kValueChallenge, name);
        addVariable(rt::Value(static_cast<double>(index + 1)), kValueIndex, name);
        addVariable(rt::Value(m_Difficulty), kValueChallengeDifficulty, name);
        HudManager::checkDisplay(clip, this, true);
        auto entry = m_Children.empty() ? nullptr
                                        : std::dynamic_pointer_cast<TournamentChallengeListButton>(m_Children.back());
        // The new element is expected as the last child. Comparing its display with the clip
        // avoids taking an older child when none was created for this one; the variables and the
        // clip are then withdrawn, and the next challenge uses the same position.
        if (!entry || entry->getDisplay() != clip) {
            for (const char* variable : {kValueChallenge, kValueIndex, kValueChallengeDifficulty})
                removeVariable(variable, name);
            removeScrollableObject(clip);
            continue;
        }
        m_AllChallenges->push_back(entry);
        if (!managers::ChallengeManager::canBattleChallenge(*challenge, m_Difficulty))
            entry->lockChallenge();
        ++index;
    }
}

void TournamentListScrollColleciton::resetList() {
    if (!m_AllChallenges)
        return;
    for (const auto& entry : *m_AllChallenges) {
        // The name is read before the entry's cleanup, while its display is still there to ask.
        const std::string name = entry->getDisplay()->name();
        for (const char* variable : {kValueChallenge, kValueIndex, kValueChallengeDifficulty})
            removeVariable(variable, name);
        // The entry leaves m_Children before it is cleaned up; m_AllChallenges still holds a
        // reference, so it stays alive through the loop.
        std::erase(m_Children, std::static_pointer_cast<HudElement>(entry));
        entry->cleanup();
    }
    m_ScrollObjectRelativePosition = m_InitialObjectPosition.y;
    m_AllChallenges.reset();
    removeAllScrollableObjects();
}

void TournamentListScrollColleciton::enable() {
    ScrollCollection::enable();
    m_Display->setVisible(true);
}

void TournamentListScrollColleciton::disable() {
    ScrollCollection::disable();
    m_Display->setVisible(false);
}

void TournamentListScrollColleciton::initBehaviour() {
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void TournamentListScrollColleciton::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // Added after the base call, so the extra room at the end comes on top of the position the
    // base worked out.
    m_FinalObjectPosition.y += kEndScrollBuffer;
}

void TournamentListScrollColleciton::cleanupInternal() {
    // Runs before the base cleanup because it still needs the children, the variables and the
    // scroll objects.
    resetList();
    m_AllChallenges.reset();
    m_TournyHold = nullptr;
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
