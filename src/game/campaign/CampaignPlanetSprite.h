#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CampaignPlanetTag;
}
namespace rt {
class ColorMatrixFilter;
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
} // namespace rt

namespace game::campaign {

// One planet's panel on the campaign map: its art, name and star progress,
// and a lock with the unlock requirements or the marker of an open planet
// not yet won. It is assembled on the native display list, waits for the
// planet art (loaded at low priority) and is then drawn into one GPU image.
class CampaignPlanetSprite : public gpu2d::display::Sprite {
public:
    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;

    // A tap rectangle of the panel, in unscaled map pixels.
    class PlanetRectangle {
    public:
        PlanetRectangle(const rt::Rectangle& clickArea, PlanetPtr planetTag)
            : m_ClickArea(clickArea), m_PlanetTag(std::move(planetTag)) {}
        rt::Rectangle m_ClickArea;
        PlanetPtr m_PlanetTag;
    };

    static constexpr const char* kInfoSymbol = "PlanetMapInfoMC";
    static constexpr const char* kLockSymbol = "LockMC";
    static constexpr const char* kNewSymbol = "NewDialogObjectMC";

    // Starts assembling the panel and counts it among the panels not yet an image.
    static std::shared_ptr<CampaignPlanetSprite> create(PlanetPtr tag);
    explicit CampaignPlanetSprite(PlanetPtr tag);
    ~CampaignPlanetSprite() override;

    // 0 when tag is this panel's planet, -1 otherwise.
    int32_t hasPlanet(const engine::CampaignPlanetTag* tag) const;
    // Drops the image and assembles the panel anew.
    void reloadPlanets();
    bool isComplete() const { return !m_PlacementSprite; }

    // Red, green and blue become 0, alpha stays: locked planets show as silhouettes.
    static const std::vector<double>& desaturateMatrix();
    static const std::shared_ptr<rt::ColorMatrixFilter>& desaturateFilter();

    // What the last assembly showed, for tools and tests.
    struct Shown {
        std::string progress;
        bool lock = false;
        bool isNew = false;
        bool art = false;
    };
    const Shown& shown() const { return m_Shown; }

    PlanetPtr m_CampaignPlanetTag;
    std::vector<PlanetRectangle> m_LoadedPlanets;
    int32_t m_LoadedPlanetsCounter = 0;
    std::shared_ptr<rt::Sprite> m_PlacementSprite;
    // The information panel while the panel is assembled; null once it is an image.
    std::shared_ptr<rt::DisplayObjectContainer> m_Info;
    double m_PlanetOffset = 0;

private:
    void loadPlanets();
    std::shared_ptr<rt::DisplayObjectContainer> createPlanetSprite(const PlanetPtr& tag);
    void spriteLoadComplete(const std::shared_ptr<rt::DisplayObject>& art,
                            const std::shared_ptr<rt::DisplayObjectContainer>& container);
    void checkCompleteLoad();

    // Bumped by each assembly, so art arriving for an earlier one is dropped.
    uint32_t m_Assembly = 0;
    // The current assembly waits for planet art.
    bool m_ArtRequested = false;
    Shown m_Shown;
};

} // namespace game::campaign
