#pragma once

#include "game/hud/HudElement.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class MonsterTag;
}
namespace rt {
class Event;
}

namespace game::hud {

// The bestiary row of one element ("slot", species in "petList"): one line
// per species in ascending rarity, one icon per evolution stage. The grid is
// measured from the template icons of its art, which are taken off before
// the art is converted so none becomes an element. Icons are created over
// several frames (20 ms a frame, whole species at a time); "rarityMask" only
// decides the layout pass.
class BeastsByType : public HudElement {
    RT_DECLARE_CLASS(BeastsByType)
public:
    static constexpr int32_t kTimePerFrame = 20;
    static constexpr const char* kIconSymbol = "BeastJournalIconMC";

    // Measures and removes the templates before the base constructor runs.
    BeastsByType(DisplayPtr display, HudElement* parent);
    ~BeastsByType() override;

    void updateBeasts();
    void onBeastJournalImageLoaded() { ++m_AllCreatedBeastProfiles; }

    bool isBeastListCreated() const { return m_BeastListCreated; }
    double allBeastsOfType() const { return m_AllBeastsOfType; }
    int32_t allCreatedBeastProfiles() const { return m_AllCreatedBeastProfiles; }
    int32_t displayOffsetX() const { return m_DisplayOffsetX; }
    int32_t displayOffsetY() const { return m_DisplayOffsetY; }
    int32_t displaySpacingX() const { return m_DisplaySpacingX; }
    int32_t displaySpacingY() const { return m_DisplaySpacingY; }
    int32_t displaysPerRow() const { return m_DisplaysPerRow; }
    const std::vector<DisplayPtr>& allBeastsInList() const { return m_AllBeastsInList; }
    // Of ascending rarity; species of equal rarity keep the catalogue's order.
    static int32_t sortMonsterTagsByRarity(const engine::MonsterTag& a, const engine::MonsterTag& b);

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    double calcualteBeastsByType() const;
    void setupBeasts(const DisplayPtr& container);
    void createBeastList();
    void createBeastIconsOverTime(rt::Event& event);
    void updateBeastList();
    bool getFlagFromElementName(const std::string& name) const;
    std::vector<std::shared_ptr<engine::MonsterTag>> petList() const;
    void stopCreating();

    int32_t m_DisplayOffsetX = 0;
    int32_t m_DisplayOffsetY = 0;
    int32_t m_DisplaySpacingX = 0;
    int32_t m_DisplaySpacingY = 0;
    int32_t m_DisplaysPerRow = 0;
    bool m_BeastListCreated = false;
    double m_AllBeastsOfType = std::nan("");
    int32_t m_AllCreatedBeastProfiles = 0;
    int32_t m_CreatedBeastProfiles = 0;
    std::vector<DisplayPtr> m_AllBeastsInList;
    std::vector<std::shared_ptr<engine::MonsterTag>> m_SortedSpecies;
    uint64_t m_EnterFrameListener = 0;
};

} // namespace game::hud
