/*
 * Extends the shared battle result dialog with the planet and the points of an alliance challenge.
 * The constructor gives the base its art name, party id and tip category, and keeps the planet and
 * the gained items for later. Set-up binds the planet and the dialog itself, so challengePoints
 * can be read by name from "info", and clean-up drops the planet before the base cleans up.
 */
#include "game/hud/battle/EndAllianceChallengeBattleDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/ChallengePlanetBinding.h"
#include "game/player/Player.h"
#include "managers/ui/TipsManager.h"
#include "rt/lang/Array.h"

#include <utility>

namespace game::hud::dialog {

namespace {

// Adding and removing share this name, so the two cannot drift apart.
constexpr std::string_view kChallengePlanet = "challengePlanet";

} // namespace

RT_DEFINE_CLASS(EndAllianceChallengeBattleDialog, "com.vexmoor.game.hud.dialog", BattleResultDialog,
                [](rt::ClassBuilder<EndAllianceChallengeBattleDialog>& c) {
                    c.reader("challengePoints", &EndAllianceChallengeBattleDialog::challengePoints);
                })

EndAllianceChallengeBattleDialog::EndAllianceChallengeBattleDialog(Callback callback,
                                                                   const battle::BattleOutcome& outcome,
                                                                   ItemsPtr items, rt::Value challengePlanet)
    : BattleResultDialog("AllianceChallengeEndBattleDialogMC", std::move(callback), outcome,
                         Player::kPartyIdAllianceChallenge, managers::TipsManager::kCategoryAllianceChallenge),
      m_ChallengePlanet(std::move(challengePlanet)), m_GainedItems(std::move(items)) {}

EndAllianceChallengeBattleDialog::~EndAllianceChallengeBattleDialog() = default;

std::string EndAllianceChallengeBattleDialog::challengePoints() const {
    // The message takes its parameters as an array, even for a single one. Without a record of
    // gained items the points read as 0.
    auto values = rt::Array::create();
    values->push(rt::Value(m_GainedItems ? m_GainedItems->m_ChallengePlanetPoints : 0));
    return managers::LocalizationManager::msg("challenge_points", rt::Value(values));
}

void EndAllianceChallengeBattleDialog::initVariablesInternal() {
    // The base runs last, so the party and both variables are already bound when its set-up
    // starts.
    bindParty();
    addVariable(ChallengePlanetBinding::of(m_ChallengePlanet), kChallengePlanet);
    addVariable(rt::Value(shared_from_this()), "info");
    BattleResultDialog::initVariablesInternal();
}

void EndAllianceChallengeBattleDialog::cleanupInternal() {
    removeVariable(kChallengePlanet);
    BattleResultDialog::cleanupInternal();
}

} // namespace game::hud::dialog
