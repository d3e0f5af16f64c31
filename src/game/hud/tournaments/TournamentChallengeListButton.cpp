/*
 * Shows one trial as a list button with its medals, first reward and claimed mark, and opens the
 * trial's dialog on a tap. The trial and its difficulty are not stored: they come from the bound
 * variables "challenge" and "challengeDifficulty", read anew in each step that needs them. The
 * first initialisation step finds the children, sets texts and binds the reward, and the
 * completion step then picks the medal images. Buttons start unlocked, and lockChallenge turns one
 * into a dimmed row without a click.
 */
#include "game/hud/tournaments/TournamentChallengeListButton.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "managers/combat/ChallengeManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/filters/ColorMatrixFilter.h"

namespace game::hud {

RT_DEFINE_CLASS(TournamentChallengeListButton, "com.vexmoor.game.hud.tournaments", ButtonElement,
                [](rt::ClassBuilder<TournamentChallengeListButton>&) {})

namespace {
constexpr const char* kRewardChild = "reward";
}

TournamentChallengeListButton::TournamentChallengeListButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {
    addClickFunction([this](rt::MouseEvent& event) { selectThisChallenge(event); });
    m_Display->setCacheAsBitmap(true);
}

TournamentChallengeListButton::~TournamentChallengeListButton() = default;

// Works on the art clip directly, so the child needs no HUD element of its own. A missing
// container or name is ignored.
void TournamentChallengeListButton::showChild(const char* name, bool visible) {
    if (const auto* container = getDisplayAsContainer()) {
        if (const auto child = container->getChildByName(name))
            child->setVisible(visible);
    }
}

void TournamentChallengeListButton::initVariablesInternal() {
    m_NormalMedal = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("normalMedal"));
    m_HeroicMedal = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("heroicMedal"));
    // Puts the row in its open state. lockChallenge has to run after this step, or the filter and
    // lock it shows would be hidden again while the click stays removed.
    showChild("challengeFilter", false);
    showChild("challengeLock", false);
    if (const auto lock = getChildElementByName("challengeLock")) {
        if (const auto text = std::dynamic_pointer_cast<HudText>(lock->getChildElementByName("beatChallengeText")))
            text->setText(managers::LocalizationManager::msg("tournament_challenge_lock"));
    }
    if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("rewardText")))
        text->setText(managers::LocalizationManager::msg("tournament_challenge_reward"));
    const auto challenge = getValue("challenge").as<managers::vo::ChallengeTag>();
    const int32_t difficulty = getValue("challengeDifficulty").toInt32();
    if (challenge) {
        // The last argument includes completed trials, so a won trial still has a reward to show
        // beside its claimed mark.
        const auto rewards = managers::ChallengeManager::getRewardsForDifficulty(*challenge, difficulty, true);
        if (rewards && !rewards->empty())
            addVariable(rt::Value(rewards->front()), HudVariableManager::kValueReward, kRewardChild);
    }
    const auto claimed = std::dynamic_pointer_cast<HudText>(getChildElementByName("claimed"));
    const auto reward = getChildElementByName(kRewardChild);
    // Completion is checked at the button's own difficulty: a win at another one leaves the mark
    // hidden and the reward in colour.
    if (claimed && reward) {
        claimed->getDisplay()->setVisible(false);
        if (challenge && managers::ChallengeManager::isChallengeComplete(*challenge, difficulty)) {
            claimed->getDisplay()->setVisible(true);
            reward->getDisplay()->setFilters({s_DesaturateFilter()});
        }
    }
    ButtonElement::initVariablesInternal();
}

void TournamentChallengeListButton::initCompletedInternal() {
    const auto challenge = getValue("challenge").as<managers::vo::ChallengeTag>();
    const int32_t difficulty = getValue("challengeDifficulty").toInt32();
    // False when no challenge is bound, which leaves both medals dark.
    const auto complete = [&](int32_t at) {
        return challenge && managers::ChallengeManager::isChallengeComplete(*challenge, at);
    };
    // Each medal follows its own difficulty, not the button's. With normal won, heroic not yet won
    // and the button at kDifficultyHard, the normal medal is lit and the heroic one is dark but
    // visible.
    if (m_NormalMedal)
        m_NormalMedal->setImage(complete(managers::ChallengeManager::kDifficultyNormal)
                                    ? TournamentImages::kFrameNameSPnormal
                                    : TournamentImages::kFrameNameSPnormalDark);
    if (m_HeroicMedal) {
        m_HeroicMedal->setImage(complete(managers::ChallengeManager::kDifficultyHard)
                                    ? TournamentImages::kFrameNameSPheroic
                                    : TournamentImages::kFrameNameSPheroicDark);
        // The heroic medal shows once heroic is open.
        if (difficulty < managers::ChallengeManager::kDifficultyHard)
            m_HeroicMedal->getDisplay()->setVisible(false);
    }
    ButtonElement::initCompletedInternal();
}

void TournamentChallengeListButton::lockChallenge() {
    showChild("challengeFilter", true);
    showChild("challengeLock", true);
    setScaleWithClick(false);
    // Taps no longer reach selectThisChallenge after this. No method of the class restores the
    // click or clears m_Locked, so a locked button stays locked.
    removeClickFunction();
    m_Locked = true;
}

void TournamentChallengeListButton::selectThisChallenge(rt::MouseEvent&) {
    // Read at the tap, so the dialog gets what is bound at that moment. Without a challenge the
    // tap does nothing.
    const auto challenge = getValue("challenge").as<managers::vo::ChallengeTag>();
    const int32_t difficulty = getValue("challengeDifficulty").toInt32();
    if (challenge)
        HudCreationManager::tournyChallengeInfoDialog(challenge, difficulty);
}

void TournamentChallengeListButton::cleanupInternal() {
    // The name and the scope have to match the addVariable call in initVariablesInternal.
    removeVariable(HudVariableManager::kValueReward, kRewardChild);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
