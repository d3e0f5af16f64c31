#pragma once

#include "game/hud/dialog/Dialog.h"

#include <array>
#include <cstdint>
#include <memory>

namespace game::hud {
class BeastTypesScrollList;
}

namespace game::hud::dialog {

// The full-screen bestiary: the list of every beast type of one element,
// one button per element to switch the page and six rarity buttons that
// narrow the list. It owns only the two filters, handed to the list through
// "monsterElement" and "rarityMask"; each opening starts on the aquatic page
// with no rarity filter.
//
// Two-phase: create<>() runs the life cycle, then the buttons and the list
// are found.
class BestiaryDialog : public Dialog {
    RT_DECLARE_CLASS(BestiaryDialog)
public:
    static constexpr uint32_t kRarityFlagCommon = 1;
    static constexpr uint32_t kRarityFlagUncommon = 2;
    static constexpr uint32_t kRarityFlagRare = 4;
    static constexpr uint32_t kRarityFlagElite = 8;
    static constexpr uint32_t kRarityFlagEpic = 16;
    static constexpr uint32_t kRarityFlagLegendary = 32;
    static constexpr uint32_t kRarityFlagMythic = 64;
    static constexpr int32_t kElementCount = 6;

    BestiaryDialog();
    ~BestiaryDialog() override;

    uint32_t selectedBeastsMask() const { return m_SelectedBeastsMask; }
    int32_t selectedBeastElement() const { return m_SelectedBeastElement; }
    // By element id (aquatic 0 to terra 5); null when the art lacks it.
    const std::shared_ptr<ButtonElement>& elementButton(int32_t element) const;
    // By position, common 0 to legendary 5; null when the art lacks it.
    const std::shared_ptr<ButtonElement>& rarityButton(int32_t position) const;
    const std::shared_ptr<BeastTypesScrollList>& beastList() const { return m_BeastList; }

    // Shows the element's page (also the one already shown).
    void toggleElement(int32_t element);
    void toggleNewRarityFilter(rt::MouseEvent& event);

protected:
    void constructed() override;
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void initWindows();
    void deselectAllElementButtons();

    uint32_t m_SelectedBeastsMask = 0;
    int32_t m_SelectedBeastElement = 0;
    std::array<std::shared_ptr<ButtonElement>, kElementCount> m_ElementButtons;
    std::array<std::shared_ptr<ButtonElement>, kElementCount> m_RarityButtons;
    std::shared_ptr<BeastTypesScrollList> m_BeastList;
};

} // namespace game::hud::dialog
