#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RewardTag;
}

namespace game::hud {

// One row naming a tournament place and what it pays for a cup and tier: the
// "place" text (first to third place only) and up to three reward images
// "item0" to "item2". Each call rebinds the images from the first.
class TournamentReward : public HudElement {
    RT_DECLARE_CLASS(TournamentReward)
public:
    using HudElement::HudElement;
    ~TournamentReward() override;

    void setPlace(int32_t place, int32_t tier, int32_t cup);
    int32_t place() const { return m_Place; }

private:
    void loadRewardImages(const std::vector<std::shared_ptr<engine::RewardTag>>& rewards);

    int32_t m_Place = 0;
};

} // namespace game::hud
