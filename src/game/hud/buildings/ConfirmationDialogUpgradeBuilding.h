#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Tile;
}
namespace rt {
class DisplayObject;
class MouseEvent;
} // namespace rt

namespace game::hud::dialog {

// Upgrade a home-world building: up to three benefit lines (icon, label,
// current value, arrow, next value) by building type, the level reached, the
// upgrade's time and its price on the accept button ("BuyBuildingUpgradeButtonMC",
// no tutorial target), and a cover with the reason when it cannot be bought.
// Lines, price icons, cover and reason are computed once at opening. An accept
// short of lunar or dust opens that shortage dialog for the full price and
// retries itself when it reports 1. With a callback the answer goes to it
// (answer, then "callbackParams"); without one an accepted upgrade is paid for
// and scheduled here. Options: "tile", "callbackParams", "sound".
class ConfirmationDialogUpgradeBuilding : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogUpgradeBuilding)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;

    ConfirmationDialogUpgradeBuilding(Callback callback, const rt::Value& options);

    // The level after the upgrade.
    std::string upgradeLevel() const;
    // The upgrade's duration, every unit.
    std::string upgradeTimeInfo() const;
    // The text key of the reason a scheduling code gives for the cover; empty
    // when the code shows no cover.
    static std::string failureReasonKey(int32_t code, int32_t tileId);

protected:
    void constructed() override;
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void initButtons() override;
    void onAcceptClick(rt::MouseEvent& event) override;
    void sendCallBackInternal() override;

private:
    // The art with its benefit lines, cover and reason, before the base sees it.
    static DisplayPtr preparedArt(const rt::Value& options);
    static void initUnlocks(rt::DisplayObject& art, const TilePtr& tile);
    static void checkForFailure(rt::DisplayObject& art, const TilePtr& tile);
    static void setIcon(rt::DisplayObject& art, int line, bool on, std::string_view symbol,
                        std::string_view labelKey, const std::string& current, const std::string& next);
    void initText();
    void accept();
    void onRetryAccept(int32_t result);
    TilePtr tile() const;
    std::string readUpgradeTime() const;

    std::string m_UpgradeTimeText;
};

} // namespace game::hud::dialog
