/*
 * Lays out the login-bonus chests for the current cycle and grants today's reward on a tap.
 * initVariablesInternal hides surplus chests, unlocks the days reached and attaches reward and
 * listener to today's chest, which is kept in m_SelectedChest. The click handler takes the reward
 * back from that chest, grants it and advances the player's count. Both the click and the clean-up
 * go through stopListening.
 */
#include "game/hud/store/DailyBonusDialog.h"

#include "engine/defs/loot/RewardTag.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/main/DailyBonusChest.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/DailyBonusManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>
#include <string>

namespace game::hud::dialog {

namespace {

constexpr const char* kDailyBonusLog = "DailyBonusDialog";
// Highest number of chest names looked up when hiding surplus ones; a cycle of 7 days hides chest7
// to chest14.
constexpr int32_t kDailyBonusArtChests = 15;

} // namespace

RT_DEFINE_CLASS(DailyBonusDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<DailyBonusDialog>&) {})

DailyBonusDialog::DailyBonusDialog(int32_t lastDailyTime, int32_t totalCount)
    : Dialog(createArt("LoginBonusMC"), nullptr), m_LastDailyTime(lastDailyTime), m_TotalCount(totalCount) {}

void DailyBonusDialog::initVariablesInternal() {
    Dialog::initVariablesInternal();
    // Checked before the count is divided by it: a cycle without days shows nothing.
    const int32_t days = managers::DailyBonusManager::cycleLength();
    // The art's chests past the cycle stand for no day: they are not shown.
    for (int32_t index = std::max(days, 0); index < kDailyBonusArtChests; ++index) {
        if (auto spare = getChildElementByName("chest" + std::to_string(index)))
            spare->getDisplay()->setVisible(false);
    }
    if (days < 1)
        return;
    // Zero-based day within the cycle. With 7 days a count of 9 gives 2; a count of -1 gives -1,
    // then 6 after adding 7, so the index stays in range for negative counts too.
    const int32_t today = (m_TotalCount % days + days) % days;
    auto reward = managers::DailyBonusManager::getDailyBonusReward(m_LastDailyTime, m_TotalCount);
    for (int32_t index = 0; index < days; ++index) {
        const std::string name = "chest" + std::to_string(index);
        auto chest = std::dynamic_pointer_cast<DailyBonusChest>(getChildElementByName(name));
        if (!chest)
            continue;
        if (index > today)
            continue;
        chest->showLock(false);
        // Earlier days end here, unlocked but without a listener. Today's chest does too when
        // there is no reward, which leaves m_SelectedChest empty.
        if (index < today || !reward)
            continue;
        m_SelectedChest = chest;
        // Registered under the chest's display name, so getValue on the chest finds it at the
        // click and cleanupInternal can remove it by the same name.
        addVariable(rt::Value(reward), HudVariableManager::kValueReward, chest->getDisplay()->name());
        m_SelectedChest->addEventListener(rt::MouseEvent::kClick,
                                          rt::bind(this, &DailyBonusDialog::onDailyBonusChestClick));
    }
    if (!m_SelectedChest)
        rt::Log::error(kDailyBonusLog, "DailyBonusDialog: no chest or no reward for day " + std::to_string(today) +
                                           " of " + std::to_string(days) + "; nothing to collect");
}

void DailyBonusDialog::onDailyBonusChestClick(rt::Event&) {
    // The local pointer keeps the chest alive through the grant, even if the member is reset
    // meanwhile.
    auto chest = m_SelectedChest;
    if (!chest)
        return;
    // Once a dialog: the listener goes before anything is granted.
    stopListening();
    auto reward = chest->getValue(HudVariableManager::kValueReward).as<engine::RewardTag>();
    if (!reward)
        return;
    managers::LootManager::giveReward(reward, "daily bonus", nullptr);
    // The count moves on only after a reward was handed over; the early returns above leave it
    // unchanged.
    if (const auto& player = Player::player())
        player->increaseDailyBonusCount();
    chest->showReward();
}

// Runs at the click and again at clean-up, and does nothing when no chest was selected. Event and
// handler must match those given to addEventListener.
void DailyBonusDialog::stopListening() {
    if (m_SelectedChest)
        m_SelectedChest->removeEventListener(rt::MouseEvent::kClick,
                                             rt::bind(this, &DailyBonusDialog::onDailyBonusChestClick));
}

void DailyBonusDialog::cleanupInternal() {
    // The listener and the variable are both found through m_SelectedChest, so the pointer is
    // reset last.
    stopListening();
    if (m_SelectedChest)
        removeVariable(HudVariableManager::kValueReward, m_SelectedChest->getDisplay()->name());
    m_SelectedChest.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
