/*
 * Finds a dialog's two badges by name and gives both the same image for a difficulty. The owner
 * calls find before show, and reset when it is cleaned up.
 */
#include "game/hud/tournaments/TrialDifficultySymbols.h"

#include "game/hud/tournaments/TournamentImages.h"
#include "managers/combat/ChallengeManager.h"

namespace game::hud {

void TrialDifficultySymbols::find(const HudElement& dialog) {
    // An element that is missing or of another type gives null here, which is why show tests each
    // badge.
    m_Left = std::dynamic_pointer_cast<TournamentImages>(dialog.getChildElementByName("leftSymbol"));
    m_Right = std::dynamic_pointer_cast<TournamentImages>(dialog.getChildElementByName("rightSymbol"));
}

void TrialDifficultySymbols::show(int32_t difficulty) const {
    const char* label = difficulty == managers::ChallengeManager::kDifficultyNormal ? TournamentImages::kFrameNameSPnormal
                        : difficulty == managers::ChallengeManager::kDifficultyHard ? TournamentImages::kFrameNameSPheroic
                                                                                    : nullptr;
    if (!label)
        return;
    for (const auto& symbol : {m_Left, m_Right}) {
        if (symbol)
            symbol->setImage(label);
    }
}

// Drops the shared references, so this object no longer keeps the badges alive.
void TrialDifficultySymbols::reset() {
    m_Left.reset();
    m_Right.reset();
}

} // namespace game::hud
