/*
 * Drives the two filters of the beast list, one element and a mask of rarities, from twelve
 * optional buttons. initVariablesInternal resets both filters and publishes them as HUD variables.
 * A click then changes the field, publishes it again and tells the list to refilter. On both rows
 * a button in the selected state is the greyed one, so the page on show and the rarities in the
 * mask are the deselected buttons. A button or list that the art lacks stays null and is passed
 * over wherever it is used.
 */
#include "game/hud/pets/BestiaryDialog.h"

#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/pets/BeastTypesScrollList.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Num.h"

#include <string>
#include <string_view>

namespace game::hud::dialog {

namespace {

constexpr const char* kBestiaryLog = "BestiaryDialog";

// By element id: aquatic 0, flame 1, flora 2, lightning 3, snow 4, terra 5.
constexpr std::string_view kElementSymbols[] = {"AquaticTypeButtonMC",   "FlameTypeButtonMC", "FloraTypeButtonMC",
                                                "LightningTypeButtonMC", "SnowTypeButtonMC",  "TerraTypeButtonMC"};
// Common to legendary.
constexpr std::string_view kRaritySymbols[] = {"commonBeastButtonMC", "UncommonBeastButtonMC",
                                               "RareBeastButtonMC",   "EliteBeastButtonMC",
                                               "EpicBeastButtonMC",   "LegendaryBeastButtonMC"};
constexpr uint32_t kRarityFlags[] = {BestiaryDialog::kRarityFlagCommon, BestiaryDialog::kRarityFlagUncommon,
                                     BestiaryDialog::kRarityFlagRare,   BestiaryDialog::kRarityFlagElite,
                                     BestiaryDialog::kRarityFlagEpic,   BestiaryDialog::kRarityFlagLegendary};
// The order the buttons are set up, greyed and cleaned up in: snow, flame, flora, terra, lightning, aquatic.
constexpr int32_t kElementOrder[] = {4, 1, 2, 5, 3, 0};

// The getters return references, so an out-of-range index needs a null pointer that outlives the
// call; the function-local static is that object.
const std::shared_ptr<ButtonElement>& bestiaryNoButton() {
    static const std::shared_ptr<ButtonElement> none;
    return none;
}

} // namespace

RT_DEFINE_CLASS(BestiaryDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<BestiaryDialog>&) {})

BestiaryDialog::BestiaryDialog() : Dialog(createArt("PetJournalMC"), nullptr) {}

BestiaryDialog::~BestiaryDialog() = default;

void BestiaryDialog::constructed() {
    Dialog::constructed();
    initButtons();
    initWindows();
}

void BestiaryDialog::setDialogFlags() {
    m_DialogFlag = kDialogFlagFullScreenDialog;
}

// The bounds test runs before the cast to size_t, so -1 or 6 yields the shared null and never
// indexes the array.
const std::shared_ptr<ButtonElement>& BestiaryDialog::elementButton(int32_t element) const {
    return element >= 0 && element < kElementCount ? m_ElementButtons[static_cast<size_t>(element)]
                                                   : bestiaryNoButton();
}

// m_RarityButtons is declared with kElementCount as well, so the same bound of 6 fits it.
const std::shared_ptr<ButtonElement>& BestiaryDialog::rarityButton(int32_t position) const {
    return position >= 0 && position < kElementCount ? m_RarityButtons[static_cast<size_t>(position)]
                                                     : bestiaryNoButton();
}

void BestiaryDialog::initVariablesInternal() {
    m_SelectedBeastsMask = 0;
    m_SelectedBeastElement = 0;
    addVariable(rt::Value(0), HudVariableManager::kValueRarityMask);
    addVariable(rt::Value(0), HudVariableManager::kValueMonsterElement);
    Dialog::initVariablesInternal();
}

void BestiaryDialog::initButtons() {
    // The loop variable is the element id, not the position in the order: the first pass handles
    // id 4, the snow button. It is captured by value, so each click keeps its own id.
    for (int32_t element : kElementOrder) {
        auto& button = m_ElementButtons[static_cast<size_t>(element)];
        button = findButton(kElementSymbols[element]);
        if (button)
            button->addClickFunction([this, element](rt::MouseEvent&) { toggleElement(element); });
        else
            // Art without a page's button: that page cannot be chosen.
            rt::Log::error(kBestiaryLog, "the art has no " + std::string(kElementSymbols[element]) + "; its page is left out");
    }
    // A rarity missing from the art is skipped without a log entry; its flag then has no click
    // that could put it into the mask.
    for (size_t position = 0; position < m_RarityButtons.size(); ++position) {
        auto& button = m_RarityButtons[position];
        button = findButton(kRaritySymbols[position]);
        if (!button)
            continue;
        // Stored under the button's own display name, so that toggleNewRarityFilter can read the
        // flag back from whichever button was clicked.
        addVariable(rt::Value(kRarityFlags[position]), HudVariableManager::kValueIndex, button->getDisplay()->name());
        button->select();
        button->addClickFunction([this](rt::MouseEvent& event) { toggleNewRarityFilter(event); });
    }
    // Matches the element 0 set in initVariablesInternal: everything is greyed, then aquatic is
    // lifted out.
    deselectAllElementButtons();
    if (const auto& aquatic = m_ElementButtons[0])
        aquatic->deselect();
}

void BestiaryDialog::initWindows() {
    m_BeastList = getChildElement<BeastTypesScrollList>();
}

void BestiaryDialog::deselectAllElementButtons() {
    for (int32_t element : kElementOrder) {
        if (const auto& button = m_ElementButtons[static_cast<size_t>(element)])
            button->select();
    }
}

// An id without a button returns before anything changes, so the old page and filter stay. The row
// is greyed before the chosen button is deselected; the other way round would grey the chosen one
// too. The list is told last, when the field and the variable already hold the new element.
void BestiaryDialog::toggleElement(int32_t element) {
    const auto& button = elementButton(element);
    if (!button)
        return;
    deselectAllElementButtons();
    button->deselect();
    m_SelectedBeastElement = element;
    addVariable(rt::Value(element), HudVariableManager::kValueMonsterElement);
    if (m_BeastList)
        m_BeastList->onFilterChanged();
}

// One handler serves all six buttons and finds its button through the event. An event of another
// type, or one without a ButtonElement as target, changes nothing.
void BestiaryDialog::toggleNewRarityFilter(rt::MouseEvent& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto button = click ? click->targetButtonAs<ButtonElement>() : nullptr;
    if (!button)
        return;
    if (button->m_ButtonSelected)
        button->deselect();
    else
        button->select();
    const rt::Value flag = button->getValue(HudVariableManager::kValueIndex);
    // XOR flips the flag in step with the button's state. From mask 0, a click on rare (4) gives
    // 4, legendary (32) then gives 36, and rare again leaves 32. Selecting or deselecting a rarity
    // button elsewhere without touching the mask would put the two out of step.
    m_SelectedBeastsMask ^= flag.isNullish() ? 0u : rt::num::toUint32(flag.toNumber());
    addVariable(rt::Value(m_SelectedBeastsMask), HudVariableManager::kValueRarityMask);
    if (m_BeastList)
        m_BeastList->onFilterChanged();
}

void BestiaryDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueRarityMask);
    removeVariable(HudVariableManager::kValueMonsterElement);
    m_BeastList = nullptr;
    for (int32_t element : kElementOrder) {
        if (const auto& button = m_ElementButtons[static_cast<size_t>(element)])
            button->removeClickFunction();
    }
    // The flags were stored per button name, so they are removed by the same names.
    for (size_t position = 0; position < m_RarityButtons.size(); ++position) {
        if (const auto& button = m_RarityButtons[position]) {
            button->removeClickFunction();
            removeVariable(HudVariableManager::kValueIndex, button->getDisplay()->name());
        }
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
