#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/OtherPlayerLoader.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "rt/geom/ColorTransform.h"

namespace managers {
class PlayerInfoVO;
}

namespace game::hud {

class HudText;

// One row of the players page, bound as "friend" with the page's sort as
// "info": rank, icon, name, alliance (members only), the player's title in
// its colours between name and alliance, and the value ranked by with its
// unit icon. A tap opens the player's card, loading another player's record
// first; a tap while that load is pending does nothing, and the row's
// clean-up ends it.
class LeaderboardPlayerObject : public ButtonElement {
    RT_DECLARE_CLASS(LeaderboardPlayerObject)
public:
    static constexpr const char* kLoadingKey = "LeaderboardPlayerObject:showPlayerInfo";
    static constexpr const char* kBackgroundSymbol = "ModalBackgroundMC";

    LeaderboardPlayerObject(DisplayPtr display, HudElement* parent);
    ~LeaderboardPlayerObject() override;

    // The click function: nothing without a player or while a load is pending.
    void showPlayerInfo();
    const std::shared_ptr<managers::PlayerInfoVO>& player() const { return m_PlayerHold; }
    bool isLoading() const { return m_Loader.isPending(); }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> textChild(const char* name) const;
    void showChild(const char* name, bool shown) const;

    std::shared_ptr<HudText> m_TotalLunarJackedText;
    std::shared_ptr<managers::PlayerInfoVO> m_PlayerHold;
    OtherPlayerLoader m_Loader;
    // The art's places and tint, restored for a player without a title.
    double m_ArtNameY = std::numeric_limits<double>::quiet_NaN();
    double m_ArtAllianceY = std::numeric_limits<double>::quiet_NaN();
    std::optional<rt::ColorTransform> m_ArtTint;
};

} // namespace game::hud
