#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/OtherPlayerLoader.h"
#include "rt/geom/ColorTransform.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace game::hud {

// One leader of a rarity: position, name, alliance, icon, medals, cup and,
// for a titled player, the title in its colours between name and alliance,
// all from the "info" the list binds. A tap opens the player's card, loading
// another player's record first; while that load is pending a tap does
// nothing, and the row's clean-up ends it.
class LeaderboardTournamentObject : public ButtonElement {
    RT_DECLARE_CLASS(LeaderboardTournamentObject)
public:
    static constexpr const char* kLoadingKey = "LeaderboardTournamentObject:showPlayerInfo";
    static constexpr const char* kBackgroundSymbol = "ModalBackgroundMC";

    LeaderboardTournamentObject(DisplayPtr display, HudElement* parent);
    ~LeaderboardTournamentObject() override;

    // The click function: nothing without a player id or while a load is pending.
    void getPlayerInfo();
    int32_t playerId() const { return m_PlayerId; }
    bool isLoading() const { return m_Loader.isPending(); }

    // The background's colour transform as the art first had it, shared by all rows (tests).
    static const std::optional<rt::ColorTransform>& originalColorTransform() { return s_OriginalColorTransform; }
    static void resetOriginalColorTransform() { s_OriginalColorTransform.reset(); }

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    int32_t m_PlayerId = -1;
    double m_OriginalPlayerY = std::numeric_limits<double>::quiet_NaN();
    double m_OriginalAllianceY = std::numeric_limits<double>::quiet_NaN();
    OtherPlayerLoader m_Loader;

    static inline std::optional<rt::ColorTransform> s_OriginalColorTransform;
};

} // namespace game::hud
