/*
 * Fills one place row: sets its text, looks up what the place pays for the cup and tier, and binds
 * the rewards to the image slots. The display is updated last, after the new bindings are in
 * place.
 */
#include "game/hud/tournaments/TournamentReward.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/TournamentPlaceRewards.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TournamentReward, "com.vexmoor.game.hud.tournaments", HudElement,
                [](rt::ClassBuilder<TournamentReward>&) {})

TournamentReward::~TournamentReward() = default;

void TournamentReward::setPlace(int32_t place, int32_t tier, int32_t cup) {
    m_Place = place;
    // Place 2 reads "tournament_reward_2". Place 4 leaves the text alone, but its rewards are
    // still looked up and bound below.
    if (place >= 1 && place <= 3) {
        if (auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("place")))
            text->setText(managers::LocalizationManager::msg("tournament_reward_" + std::to_string(place)));
    }
    loadRewardImages(tournamentPlaceRewards(cup, place, tier));
    updateDisplay();
}

void TournamentReward::loadRewardImages(const std::vector<std::shared_ptr<engine::RewardTag>>& rewards) {
    for (size_t k = 0; k < rewards.size() && k < 3; ++k)
        addVariable(rt::Value(rewards[k]), "reward", "item" + std::to_string(k));
}

} // namespace game::hud
