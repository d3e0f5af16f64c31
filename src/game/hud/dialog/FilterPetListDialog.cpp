/*
 * Shows one button per element and per rarity and keeps two bit masks in step with them until the
 * close button hands both masks to the caller's callback. Set-up fills the button list, presses
 * change the masks, and clean-up walks the same list to undo handlers and variables. The static
 * helpers use the same bit values to turn a mask into element ids or rarity names, so a change to
 * a bit has to be made in both places.
 */
#include "game/hud/dialog/FilterPetListDialog.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(FilterPetListDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<FilterPetListDialog>&) {})

const std::array<FilterPetListDialog::FilterButtonRow, 6>& FilterPetListDialog::elementRows() {
    // Each bit has to match the bit of the same element in getElementIdsFromFlag: snow is 16 in
    // both, though it stands first here and fifth there.
    static const std::array<FilterButtonRow, 6> rows = {{{16, "snow", "SnowTypeButtonMC"},
                                                         {2, "flame", "FlameTypeButtonMC"},
                                                         {4, "flora", "FloraTypeButtonMC"},
                                                         {32, "terra", "TerraTypeButtonMC"},
                                                         {8, "lightning", "LightningTypeButtonMC"},
                                                         {1, "aquatic", "AquaticTypeButtonMC"}}};
    return rows;
}

const std::array<FilterPetListDialog::FilterButtonRow, 6>& FilterPetListDialog::rarityRows() {
    // A bit is 1 shifted left by the rarity's place in rarity order, because
    // getRarityStringsFromFlag works from place to bit: rare is 4, which is place 2 counted from
    // zero.
    static const std::array<FilterButtonRow, 6> rows = {{{1, "common", "commonBeastButtonMC"},
                                                         {2, "uncommon", "UncommonBeastButtonMC"},
                                                         {4, "rare", "RareBeastButtonMC"},
                                                         {8, "elite", "EliteBeastButtonMC"},
                                                         {16, "epic", "EpicBeastButtonMC"},
                                                         {32, "legendary", "LegendaryBeastButtonMC"}}};
    return rows;
}

FilterPetListDialog::FilterPetListDialog(Callback callback, uint32_t elements, uint32_t rarity, bool forPets)
    : Dialog(createArt("ScrollCollectionFilterOptionsMC"), nullptr), m_ElementsFilter(elements),
      m_RarityFilter(rarity), m_ForPets(forPets), m_ReturnFunction(std::move(callback)) {}

void FilterPetListDialog::initVariablesInternal() {
    setUpButtons(elementRows(), true);
    // filterButton finds only buttons already in m_Buttons, so the element buttons are set up
    // first and hidden afterwards. The element mask is still reported at close.
    if (!m_ForPets) {
        for (const auto& row : elementRows()) {
            if (auto button = filterButton(row.symbol))
                button->getDisplay()->setVisible(false);
            else
                rt::Log::error("FilterPetListDialog",
                               "FilterPetListDialog: the art has no " + std::string(row.symbol) + " to hide");
        }
    }
    setUpButtons(rarityRows(), false);
    Dialog::initVariablesInternal();
}

void FilterPetListDialog::setUpButtons(const std::array<FilterButtonRow, 6>& rows, bool elements) {
    const uint32_t mask = elements ? m_ElementsFilter : m_RarityFilter;
    for (const auto& row : rows) {
        auto button = findButton(row.symbol);
        if (!button)
            continue;
        // The look is the inverse of the bit: a mask of 2 leaves only flame deselected, and a mask
        // of 0 selects every button of the group.
        if ((mask & row.bit) == 0)
            button->select();
        else
            button->deselect();
        addVariable(rt::Value(static_cast<int32_t>(row.bit)), "index", button->getDisplay()->name());
        // A raw pointer keeps the stored handler from owning its own button; m_Buttons holds the
        // button until clean-up has removed the handler.
        ButtonElement* pressed = button.get();
        const uint32_t bit = row.bit;
        button->addClickFunction(
            [this, pressed, bit, elements](rt::MouseEvent&) { toggleFilter(*pressed, bit, elements); });
        m_Buttons.emplace_back(std::move(button), row);
    }
}

std::shared_ptr<ButtonElement> FilterPetListDialog::filterButton(std::string_view symbol) const {
    for (const auto& [button, row] : m_Buttons) {
        if (row.symbol == symbol)
            return button;
    }
    return nullptr;
}

// Flips the look and the bit together, so they stay opposite as set-up left them. With an element
// mask of 2, pressing snow (16) gives 18, and pressing it again gives 2.
void FilterPetListDialog::toggleFilter(ButtonElement& button, uint32_t bit, bool elements) {
    if (button.m_ButtonSelected)
        button.deselect();
    else
        button.select();
    if (elements)
        m_ElementsFilter ^= bit;
    else
        m_RarityFilter ^= bit;
}

void FilterPetListDialog::onCloseClick(rt::MouseEvent& event) {
    // The callback may drop the last outside reference to this dialog; this one keeps it alive for
    // the base call that follows.
    auto keepAlive = weak_from_this().lock();
    if (m_ReturnFunction)
        m_ReturnFunction(m_ElementsFilter, m_RarityFilter);
    Dialog::onCloseClick(event);
    event.stopPropagation();
}

void FilterPetListDialog::cleanupInternal() {
    // The handlers capture this, so they are removed before the dialog goes. The variables are
    // filed under the display names, which are read from the buttons before the list is cleared.
    for (const auto& [button, row] : m_Buttons) {
        button->removeClickFunction();
        removeVariable("index", button->getDisplay()->name());
    }
    m_Buttons.clear();
    Dialog::cleanupInternal();
}

std::optional<std::vector<int32_t>> FilterPetListDialog::getElementIdsFromFlag(uint32_t elements) {
    static constexpr std::array<std::pair<uint32_t, std::string_view>, 6> kBits = {
        {{1, "aquatic"}, {2, "flame"}, {4, "flora"}, {8, "lightning"}, {16, "snow"}, {32, "terra"}}};
    std::optional<std::vector<int32_t>> ids;
    for (const auto& [bit, name] : kBits) {
        // A mask of 0 lets every element through, and 18 gives flame, then snow. The list is
        // created at the first match, so a mask with none of the six bits returns no value rather
        // than an empty list.
        if (elements == 0 || (elements & bit) != 0) {
            if (!ids)
                ids.emplace();
            ids->push_back(managers::ElementManager::nameToId(name));
        }
    }
    return ids;
}

std::optional<std::vector<std::string>> FilterPetListDialog::getRarityStringsFromFlag(uint32_t rarity) {
    const auto& names = managers::MonsterRarityManager::rarityNamesInOrder();
    std::optional<std::vector<std::string>> strings;
    // A mask of 5 has bits 1 and 4 set and so picks places 0 and 2. If no place yields a name, the
    // result has no value.
    for (size_t position = 0; position < 6; ++position) {
        const uint32_t bit = 1u << position;
        // Rarity data without a text for a place has nothing to offer there.
        if ((rarity == 0 || (rarity & bit) != 0) && position < names.size()) {
            if (!strings)
                strings.emplace();
            strings->push_back(names[position]);
        }
    }
    return strings;
}

} // namespace game::hud::dialog
