/*
 * Fills the trial result dialog's art in stages that BattleResultDialog's own steps build on. The
 * constructor makes sure there is a gains record, initVariablesInternal binds party, dialog and
 * reward and looks up the two symbols, and initCompletedInternal then gives those symbols the
 * difficulty's image. initButtons connects the two choices, and cleanupInternal undoes what this
 * class bound before handing over to the base.
 */
#include "game/hud/battle/EndChallengeBattleDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/player/Player.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/ui/TipsManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

namespace {

// One name serves both the binding in initVariablesInternal and the removal in cleanupInternal;
// the two must stay the same.
constexpr std::string_view kTrialReward = "reward";

} // namespace

RT_DEFINE_CLASS(EndChallengeBattleDialog, "com.vexmoor.game.hud.dialog", BattleResultDialog,
                [](rt::ClassBuilder<EndChallengeBattleDialog>&) {})

EndChallengeBattleDialog::EndChallengeBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                                   ItemsPtr items, ChallengePtr challenge, int32_t difficulty)
    : BattleResultDialog("ChallengeEndBattleDialogMC", std::move(callback), outcome, Player::kPartyIdChallenge,
                         managers::TipsManager::kCategoryTrial),
      m_ChallengeDifficultyHold(difficulty), m_ChallengeHold(std::move(challenge)), m_GainedItems(std::move(items)) {
    // The record is read throughout; a missing one reads as nothing gained.
    if (!m_GainedItems)
        m_GainedItems = std::make_shared<battle::EndBattleItemsVO>();
}

EndChallengeBattleDialog::~EndChallengeBattleDialog() = default;

void EndChallengeBattleDialog::initVariablesInternal() {
    bindParty();
    addVariable(rt::Value(shared_from_this()), "info");
    // The list pointer itself may be null, which is a different case from an empty list: front()
    // is reached only after both checks.
    const auto& rewards = m_GainedItems->m_Rewards;
    if (rewards && !rewards->empty()) {
        addVariable(rt::Value(std::static_pointer_cast<rt::Object>(rewards->front())), kTrialReward);
        // Remembered because cleanupInternal must remove the variable only if it was added here.
        m_RewardBound = true;
    }
    if (auto caption = std::dynamic_pointer_cast<HudText>(getChildElementByName("rewardText"))) {
        if (rewards)
            caption->setText(managers::LocalizationManager::msg("tournament_challenge_reward"));
        else
            caption->getDisplay()->setVisible(false);
    }
    m_LeftSymbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("leftSymbol"));
    m_RightSymbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("rightSymbol"));
    BattleResultDialog::initVariablesInternal();
}

void EndChallengeBattleDialog::initCompletedInternal() {
    // 2 picks the heroic image and 1 the normal one; with another value, such as the default 0,
    // label stays null and the symbols keep the image the art gave them.
    const char* label = m_ChallengeDifficultyHold == kDifficultyHeroic   ? TournamentImages::kFrameNameSPheroic
                        : m_ChallengeDifficultyHold == kDifficultyNormal ? TournamentImages::kFrameNameSPnormal
                                                                          : nullptr;
    if (label) {
        for (const auto& symbol : {m_LeftSymbol, m_RightSymbol}) {
            if (symbol)
                symbol->setImage(label);
        }
    }
    BattleResultDialog::initCompletedInternal();
}

void EndChallengeBattleDialog::initButtons() {
    // Each button is optional in the art, so a missing one leaves a null pointer and no handler.
    m_AcceptButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("doneButton"));
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
    m_RebattleButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("rebattleButton"));
    // The battle-again button answers through the decline path, Done through the accept path.
    if (m_RebattleButton)
        m_RebattleButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
}

void EndChallengeBattleDialog::cleanupInternal() {
    if (m_RewardBound) {
        removeVariable(kTrialReward);
        m_RewardBound = false;
    }
    // The handler holds a bare this, so it must not outlive the dialog's cleanup.
    if (m_RebattleButton)
        m_RebattleButton->removeClickFunction();
    m_LeftSymbol.reset();
    m_RightSymbol.reset();
    BattleResultDialog::cleanupInternal();
}

} // namespace game::hud::dialog
