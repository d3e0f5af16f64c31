#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace rt {
class MovieClip;
}
namespace engine {
class RewardTag;
}

namespace game::hud {

// One chest of the daily login bonus: its reward ("reward" in its scope, set
// by the dialog that holds it) shown in "theBonus", a lock, and the opening
// animation of its "chest" clip, out of which the reward grows from frame
// kAnimationSwitch on.
class DailyBonusChest : public HudElement {
    RT_DECLARE_CLASS(DailyBonusChest)
public:
    static constexpr int32_t kAnimationSwitch = 5;

    DailyBonusChest(DisplayPtr display, HudElement* parent);
    ~DailyBonusChest() override;

    std::shared_ptr<rt::DisplayObject> m_DailyBonus;
    std::shared_ptr<rt::MovieClip> m_DailyChest;
    std::shared_ptr<engine::RewardTag> m_Goodies;
    bool m_DoesShowLock = true;

    void initBehaviour();
    void updateDailyBonusDisplay();
    // Set by the dialog before the chest's variables are initialised.
    void showLock(bool show) { m_DoesShowLock = show; }
    // Plays the chest from its first frame; the reward grows out of it.
    void showReward();
    void showDailyBonusAnimation(rt::Event& event);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
