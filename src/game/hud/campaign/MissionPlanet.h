#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
} // namespace engine
namespace rt {
class ColorMatrixFilter;
class DropShadowFilter;
} // namespace rt

namespace game::hud {

class ButtonElement;

// One mission button on an opened planet: its battle's stars, its name, and
// the selected look (full size, drop shadow, frame "selected") or the
// unselected one (three quarters, slightly darkened, frame "none"). The art's
// position names the button's bottom centre. Reads its battle id from
// "battleTag" and the planet from "planet", bound by the mission map.
class MissionPlanet : public HudElement {
    RT_DECLARE_CLASS(MissionPlanet)
public:
    static constexpr double kUnselectedScale = 0.75;

    // Red, green and blue lowered by 70, alpha kept.
    static const std::vector<double> s_DesaturateMatrix;
    static const std::shared_ptr<rt::ColorMatrixFilter>& kSlightDarkenFilter();
    static const std::shared_ptr<rt::DropShadowFilter>& kDropShadowFilter();

    MissionPlanet(DisplayPtr display, HudElement* parent);
    ~MissionPlanet() override;

    void selectThisMission();
    void deselectThisMission();
    std::string missionName() const;
    int32_t battleId() const;
    std::shared_ptr<ButtonElement> battleButton() const;

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::CampaignBattleTag> battleTag() const;
    std::shared_ptr<engine::CampaignPlanetTag> planet() const;
    void initBehaviour();
    void updateStars();
    void onSelectThisMission();
    // Scales the display, keeping its bottom centre where it is.
    void scaleAroundBottom(double scale);
};

} // namespace game::hud
