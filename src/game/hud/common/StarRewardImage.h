#pragma once

#include "game/hud/HudElement.h"

#include <string>

namespace game::hud {

// The amount of a reward ("reward", a RewardTag) beside its picture: a
// crystal's attack and defence, or a game variable's amount abbreviated from
// 1000 on. Registered as "info" so that its art's "info$getRewardAmount" shows it.
class StarRewardImage : public HudElement {
    RT_DECLARE_CLASS(StarRewardImage)
public:
    // Amounts from this on are abbreviated ("1k", "2.5k").
    static constexpr int32_t kAbbreviateFrom = 1000;

    using HudElement::HudElement;
    ~StarRewardImage() override;

    // "12/9" for a crystal, "2.5k" for 2500 of a game variable; "" for other kinds and for none.
    std::string getRewardAmount() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
