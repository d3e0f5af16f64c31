#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game::tracked {
class CrystalDataVO;
}

namespace game::hud {

class CrystalSelectorInfo;

// The crystallizer's crystal list: one entry ("CrystalSelectorInfoMC") per
// finished storage job of the owner's "tile", highest element first and the
// strongest first within an element (equal keys in storage order). The entry
// sticking out furthest is the chosen crystal, published as the list's
// "crystal" and announced with "New Center Selected"; each entry's crystal is
// published under the entry's instance name. The base builds no list of its
// own (its three types are null); the entries have no look of their own for
// being chosen, the protrusion alone shows it.
class CrystalListVerticalCenterSelect : public ScrollCollectionCenterSelect {
    RT_DECLARE_CLASS(CrystalListVerticalCenterSelect)
public:
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;
    using EntryPtr = std::shared_ptr<CrystalSelectorInfo>;

    static constexpr const char* kEventNewCenterSelected = "New Center Selected";

    CrystalListVerticalCenterSelect(DisplayPtr display, HudElement* parent, uint32_t direction);
    ~CrystalListVerticalCenterSelect() override;

    virtual void markCrystalAsSelected();
    // The entry sticking out furthest (the first of equals); -1 without entries. The argument is unused.
    virtual int32_t getSelectedCrystalAt(int32_t unused = 0) const;
    // Rebuilt from the storage as it is now, from the top.
    virtual void resetCrystalList();
    // After a sale: rebuilt, and the owner told of the choice even when it is the same crystal.
    virtual void soldCrystal();

    // The entries of the current build, in list order (empty when cleaned up).
    const std::vector<EntryPtr>& crystalSelectors() const;
    const std::vector<CrystalPtr>& crystalsList() const { return m_CrystalsList; }

protected:
    virtual void setupCrystalList();
    void initVariablesInternal() override;
    void handleObjectDragging() override;
    void snapCollectionPosition() override;
    void resetSelectedProtrution() override;
    void flickCollection(rt::Event& event) override;
    virtual void cleanupCrystalList();
    void cleanupInternal() override;

    std::optional<std::vector<EntryPtr>> m_ScrollCrystalSelectors;
    std::vector<CrystalPtr> m_CrystalsList;

private:
    // The crystals of the bound tile's storage in display order; none without a tile.
    std::vector<CrystalPtr> readCrystals() const;
    void publishCrystal(const CrystalPtr& crystal, std::string_view childName = {});
};

} // namespace game::hud
