#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

namespace game::hud {

// One entry of the crystal picker's list: its crystal ("centerSelectItem",
// bound again as "crystal" for "crystal$getAttack" and "crystal$getDefense"),
// the crystal's picture ("loot") and loot name ("crystalName"), and a
// "selectionBackground" on "selected" while centred.
class TalismanCrystalSelector : public ButtonElement, public CenterSelectItem {
    RT_DECLARE_CLASS(TalismanCrystalSelector)
public:
    TalismanCrystalSelector(DisplayPtr display, HudElement* parent);
    ~TalismanCrystalSelector() override;

    void selected() override;
    void deselected() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

// Sends a "selectionBackground" child to a frame label it has.
void showTalismanSelectionBackground(HudElement& entry, const char* label);

} // namespace game::hud
