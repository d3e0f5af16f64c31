#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <memory>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
} // namespace engine

namespace game::hud {

// The button of one campaign battle of a planet, bound to "planet" and
// "battleTag". A locked battle shows only its cover and lock and ignores
// taps; an unlocked one pays the planet's fuel, starts the battle through the
// game and tells its dialog with "battleInitiated". Short of fuel, the
// no-fuel dialog opens instead.
class BattleInfo : public ButtonElement {
    RT_DECLARE_CLASS(BattleInfo)
public:
    static constexpr const char* kBattleInitiated = "battleInitiated";
    static constexpr const char* kLockIconName = "lockicon";
    static constexpr const char* kCoverSymbol = "ModalBackgroundMC";

    BattleInfo(DisplayPtr display, HudElement* parent);
    ~BattleInfo() override;

    bool isListening() const { return static_cast<bool>(getClickFunction()); }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::CampaignPlanetTag> planet() const;
    std::shared_ptr<engine::CampaignBattleTag> battleTag() const;
    void onClick(rt::Event& event);

    // Set from a paid start until the game declines it: a second tap meanwhile pays nothing.
    bool m_Starting = false;
};

} // namespace game::hud
