/*
 * Shows a multiplayer tournament battle's result in terms of medals. The stakes come from
 * MPTournamentManager, while the rarity and the medals held come from the pool passed to the
 * constructor. initVariablesInternal requests the pool reload and binds the art's variables;
 * initCompletedInternal then writes both amounts and shows just the set that fits the outcome.
 * Each of the two steps ends in the base's version of itself.
 */
#include "game/hud/battle/EndMPTournamentBattleDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/ui/TipsManager.h"
#include "rt/display/DisplayObject.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(EndMPTournamentBattleDialog, "com.vexmoor.game.hud.dialog", BattleResultDialog,
                [](rt::ClassBuilder<EndMPTournamentBattleDialog>&) {})

EndMPTournamentBattleDialog::EndMPTournamentBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                                         PoolPtr pool)
    : BattleResultDialog("MPTournamentEndBattleDialogMC", std::move(callback), outcome, Player::kPartyIdTournament,
                         managers::TipsManager::kCategoryTournament),
      m_Pool(std::move(pool)) {}

EndMPTournamentBattleDialog::~EndMPTournamentBattleDialog() = default;

// With a loseElo of -20, a player holding 50 medals loses 20 and one holding 12 loses 12. Without
// a pool or a player in it the held count is 0, so the same stake costs nothing.
int32_t EndMPTournamentBattleDialog::medalsLost() const {
    // Stakes come from the server: the negation is taken in 64 bits.
    const int64_t stake = -static_cast<int64_t>(MPTournamentManager::loseElo());
    const int64_t held = m_Pool && m_Pool->m_Player ? m_Pool->m_Player->getMedals() : 0;
    // Negating the lowest 32-bit value gives 2147483648, one more than int32_t can hold; the clamp
    // brings it to 2147483647 before the cast.
    const int64_t lost = std::clamp<int64_t>(std::min(stake, held), std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(lost);
}

void EndMPTournamentBattleDialog::initVariablesInternal() {
    // The reload does not replace m_Pool: the dialog goes on reading the pool object it was given.
    MPTournamentManager::loadPoolInfo();
    bindParty();
    if (auto caption = std::dynamic_pointer_cast<HudText>(getChildElementByName("rewardText")))
        caption->setText(managers::LocalizationManager::msg("REWARDS:"));
    addVariable(rt::Value(shared_from_this()), "info");
    BattleResultDialog::initVariablesInternal();
}

void EndMPTournamentBattleDialog::initCompletedInternal() {
    // Without a pool the symbols keep the rarity the art shows by default. Names the art lacks, or
    // that belong to another kind of element, are skipped.
    if (m_Pool) {
        for (const char* name : {"leftSymbol", "rightSymbol", "medals", "defeat_medals"}) {
            if (auto symbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
                symbol->setRarity(m_Pool->m_RarityId);
        }
    }
    // Both amounts are written whatever the outcome; the loop below decides which one is seen. The
    // win stake is shown as it comes, while the loss is capped by medalsLost.
    if (auto won = std::dynamic_pointer_cast<HudText>(getChildElementByName("elo")))
        won->setText(std::to_string(MPTournamentManager::winElo()));
    if (auto lost = std::dynamic_pointer_cast<HudText>(getChildElementByName("defeat_elo")))
        lost->setText(std::to_string(medalsLost()));
    // The art holds both results' medals in one place: only the outcome's show.
    for (const auto& [name, shown] : {std::pair{"elo", m_Outcome.victory}, std::pair{"medals", m_Outcome.victory},
                                      std::pair{"defeat_elo", !m_Outcome.victory},
                                      std::pair{"defeat_medals", !m_Outcome.victory}}) {
        // The lookup takes plain elements without a cast, so one loop covers both the texts and
        // the symbols.
        if (const auto element = getChildElementByName(name))
            element->getDisplay()->setVisible(shown);
    }
    BattleResultDialog::initCompletedInternal();
}

} // namespace game::hud::dialog
