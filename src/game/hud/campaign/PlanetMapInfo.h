#pragma once

#include "game/hud/HudElement.h"
#include "rt/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class CampaignPlanetTag;
}
namespace rt {
class ColorMatrixFilter;
class MovieClip;
class Sprite;
} // namespace rt

namespace game::hud {

// One planet of the native planet list: its name, its stars won out of the
// stars available, its lock and its art. Reads its planet from "planet",
// bound by the list. Once the art has arrived the entry knows its tap
// rectangle (in the list content's coordinates, before scrolling) and
// reports it to the list.
class PlanetMapInfo : public HudElement {
    RT_DECLARE_CLASS(PlanetMapInfo)
public:
    // Every entry 0 but alpha to alpha: a locked planet is a black silhouette.
    static const std::vector<double> s_DesaturateMatrix;
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_DesaturateFilter();

    static constexpr const char* kInvalidPlanetTitle = "invalid planet";
    static constexpr const char* kInvalidPlanetText = "2 <= # battles <= 5";

    PlanetMapInfo(DisplayPtr display, HudElement* parent);
    ~PlanetMapInfo() override;

    // A tap on this planet: a planet outside 2 to 5 battles is a content
    // error shown as an information dialog; other taps do nothing here (the
    // planet map opens planets).
    void onThisPlanetClicked(rt::Event& event);

    std::shared_ptr<engine::CampaignPlanetTag> planet() const;
    bool isUnlocked() const { return m_IsUnlocked; }
    const std::optional<rt::Rectangle>& clickRectangle() const { return m_ClickRectangle; }
    const std::shared_ptr<rt::MovieClip>& planetClip() const { return m_PlanetClip; }

protected:
    void constructed() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<rt::Sprite> createPlanetSprite();
    void spriteLoadComplete(const std::shared_ptr<rt::Sprite>& sprite);

    bool m_IsUnlocked = false;
    std::shared_ptr<rt::MovieClip> m_PlanetClip;
    std::optional<rt::Rectangle> m_ClickRectangle;
};

} // namespace game::hud
