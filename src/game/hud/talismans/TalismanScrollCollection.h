#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::tracked {
class TalismanDataVO;
}

namespace game::hud {

// The talisman list of the modify and equip dialogs: the owner's
// "centerSelectList", culled by "talismanListType" (0 all, 1 with crystal
// sockets, 2 not on a pet, anything else none) and, for types 1 and 2, by
// the rarity filter of setFilters. The owner rebuilds it after setFilters.
class TalismanScrollCollection : public ScrollCollectionCenterSelect {
    RT_DECLARE_CLASS(TalismanScrollCollection)
public:
    static constexpr int32_t kTalismanListTypeNone = 0;
    static constexpr int32_t kTalismanListTypeCrystals = 1;
    static constexpr int32_t kTalismanListTypeEquiped = 2;

    TalismanScrollCollection(DisplayPtr display, HudElement* parent);
    ~TalismanScrollCollection() override;

    // Rarity flag bits as the pet lists' filter has them; flags naming no
    // rarity turn the filter off.
    void setFilters(uint32_t rarityFlags);
    // Centres the entry of the talisman with the same index; nothing when none has it.
    void ScrollToTalisman(const tracked::TalismanDataVO& talisman);
    // Listens on the stage again without rebuilding the press area.
    void enable() override;

    int32_t cullingType() const { return m_CullingType; }
    uint32_t rarityFilter() const { return m_RarityFilter; }
    const std::optional<std::vector<std::string>>& goodRarities() const { return m_GoodRarities; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    // The first entry is centred while the list is built, before its centre is known: once the
    // press area is measured it is brought to the centre again.
    void createClickRectangle() override;
    bool canShowElement(const rt::Value& item) override;

private:
    bool passesRarityFilter(const tracked::TalismanDataVO& talisman) const;

    int32_t m_CullingType = kTalismanListTypeNone;
    uint32_t m_RarityFilter = 0;
    std::optional<std::vector<std::string>> m_GoodRarities;
};

} // namespace game::hud
