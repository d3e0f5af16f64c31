#pragma once

#include "game/hud/dialog/Dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::hud::dialog {

// Narrows a pet or talisman list by element and rarity. Each mask bit set
// means that element or rarity was chosen; 0 means no filter. A button shows
// selected while its bit is clear. Only the close button reports the masks
// (elements, then rarity) to the caller.
class FilterPetListDialog : public Dialog {
    RT_DECLARE_CLASS(FilterPetListDialog)
public:
    using Callback = std::function<void(uint32_t elements, uint32_t rarity)>;

    struct FilterButtonRow {
        uint32_t bit;
        std::string_view name; // element name, or rarity tag
        std::string_view symbol;
    };
    // In the order the buttons are set up.
    static const std::array<FilterButtonRow, 6>& elementRows();
    static const std::array<FilterButtonRow, 6>& rarityRows();

    FilterPetListDialog(Callback callback, uint32_t elements, uint32_t rarity, bool forPets = true);

    // The ids of the elements that pass (aquatic, flame, flora, lightning,
    // snow, terra order); none when nothing passes.
    static std::optional<std::vector<int32_t>> getElementIdsFromFlag(uint32_t elements);
    // The display names of the rarities that pass, in rarity order; none when nothing passes.
    static std::optional<std::vector<std::string>> getRarityStringsFromFlag(uint32_t rarity);

    uint32_t elementsFilter() const { return m_ElementsFilter; }
    uint32_t rarityFilter() const { return m_RarityFilter; }
    // The button of a row's symbol, or null.
    std::shared_ptr<ButtonElement> filterButton(std::string_view symbol) const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void onCloseClick(rt::MouseEvent& event) override;

private:
    void setUpButtons(const std::array<FilterButtonRow, 6>& rows, bool elements);
    void toggleFilter(ButtonElement& button, uint32_t bit, bool elements);

    uint32_t m_ElementsFilter;
    uint32_t m_RarityFilter;
    bool m_ForPets;
    Callback m_ReturnFunction;
    // The buttons found, with the row they came from.
    std::vector<std::pair<std::shared_ptr<ButtonElement>, FilterButtonRow>> m_Buttons;
};

} // namespace game::hud::dialog
