#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class CampaignPlanetTag;
}

namespace game::hud {

class PlanetMapInfo;

// Every campaign planet as a vertical list on the native display list, each
// entry at its map position. The entries show one by one while their art
// loads; when the last expected art has reported, the content is drawn into
// one bitmap that scrolls instead, and the entries stay child elements so
// taps are resolved against their rectangles. A planet without art never
// reports, so such a list stays unflattened.
class PlanetMapScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(PlanetMapScrollCollection)
public:
    PlanetMapScrollCollection(DisplayPtr display, HudElement* parent);
    ~PlanetMapScrollCollection() override;

    // One entry per campaign planet, in the campaign's order.
    void loadMapSprite();
    // The report of an entry whose art has arrived.
    void loadedPlanet(const rt::Rectangle& rectangle);
    // Replaces the entries' displays by one bitmap of the content.
    void createPlanetsBitmap();
    // Scrolls to the planet's entry; an unknown planet does nothing.
    void scrollToPlanet(const engine::CampaignPlanetTag& planet);
    // Dragging on again after a zoomed planet.
    void backFromZoomPlanet();

    void moveScrollItemsY(double value) override;

    int32_t planetsLoading() const { return m_PlanetsLoaded; }
    bool isFlattened() const { return m_Flattened; }
    std::vector<std::shared_ptr<PlanetMapInfo>> planetEntries() const;

    // Called after each art report with the count still due, and after a
    // flattening with the number of scroll objects left (the probe's trace).
    static inline std::function<void(int32_t)> s_OnReported;
    static inline std::function<void(size_t)> s_OnFlattened;

protected:
    void constructed() override;
    void onClick(rt::Event& event) override;
    void cleanupInternal() override;

private:
    int32_t m_PlanetsLoaded = 0;
    bool m_Flattened = false;
};

} // namespace game::hud
