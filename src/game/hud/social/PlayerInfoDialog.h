#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class AllianceVO;
class PlayerInfoVO;
} // namespace managers

namespace game {
class Player;
}

namespace game::hud::dialog {

// The card of any player: name, level, medals, emblem, alliance and title
// from the public summary ("friend"), the six pets of the home party with
// their summed power from the player's record. Built complete when opened;
// the texts follow their bindings at each redraw. Without a record (a
// holder not loaded yet) the card shows the summary alone, no pets and
// power "0".
class PlayerInfoDialog : public Dialog {
    RT_DECLARE_CLASS(PlayerInfoDialog)
public:
    static constexpr int32_t kPartySlots = 6;

    // The record may be null; `info` is the summary's binding (or null);
    // `cleanupPlayer` releases the record at clean-up unless it is the local player.
    PlayerInfoDialog(std::shared_ptr<Player> player, rt::Value info, bool cleanupPlayer);
    ~PlayerInfoDialog() override;

    // The summed power of the party pets, grouped by commas.
    std::string playerPartyPower() const;
    int32_t totalPower() const { return m_TotalPower; }
    const std::shared_ptr<Player>& playerData() const { return m_PlayerData; }
    const rt::Value& playerInfo() const { return m_PlayerInfo; }
    bool cleansUpPlayer() const { return m_Cleanup; }
    const std::shared_ptr<managers::AllianceVO>& allianceData() const { return m_AllianceData; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void onCloseClick(rt::MouseEvent& event) override;

private:
    void showTitle(const managers::PlayerInfoVO& info);

    std::shared_ptr<Player> m_PlayerData;
    rt::Value m_PlayerInfo;
    bool m_Cleanup = false;
    std::shared_ptr<managers::AllianceVO> m_AllianceData;
    int32_t m_TotalPower = 0;
};

} // namespace game::hud::dialog
