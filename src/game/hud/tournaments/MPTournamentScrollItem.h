#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/OtherPlayerLoader.h"

#include <memory>

namespace game {
class Player;
class TournamentPlayer;
class TournamentPool;
} // namespace game

namespace game::hud::dialog {
class TournamentMultiplayerInfoDialog;
}

namespace game::hud {

// One player of a tournament pool's list, bound as "player" under the row's
// instance name: a tap loads the player's full record (the waiting key held
// meanwhile) and opens the opponent card on it. The local player's own row
// is disabled. While a row's load is pending, further taps are ignored.
class MPTournamentScrollItem : public ButtonElement {
    RT_DECLARE_CLASS(MPTournamentScrollItem)
public:
    static constexpr std::string_view kLoadingKey = "MPTournamentScrollItem:selectThisPlayer";

    // The card opened last from a row, while it exists.
    static inline std::weak_ptr<dialog::TournamentMultiplayerInfoDialog> s_CurrentDialog;
    static void reset() { s_CurrentDialog.reset(); }

    MPTournamentScrollItem(DisplayPtr display, HudElement* parent);
    ~MPTournamentScrollItem() override;

    void selectThisPlayer();
    // Binds the entry as "friend" and redraws the row.
    void setPlayerInfo(const std::shared_ptr<TournamentPlayer>& player);

    const std::shared_ptr<Player>& playerInstance() const { return m_PlayerInstance; }
    bool isLoading() const { return m_Loader.isPending(); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<TournamentPlayer> boundPlayer() const;

    std::shared_ptr<Player> m_PlayerInstance;
    std::shared_ptr<TournamentPool> m_Pool;
    OtherPlayerLoader m_Loader;
    bool m_FriendBound = false;
};

} // namespace game::hud
