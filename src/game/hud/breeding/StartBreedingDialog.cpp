/*
 * Runs the screen where the player picks two pets to breed, and the question asked before a
 * breeding is cancelled. Opening configures the two lists, binds the candidates and collects the
 * widgets; constructed() then attaches the list listeners and makes the first check. A newly
 * centred pet or a filter answer leads to checkNewSelection, which has checkPetsSelected recompute
 * m_Ready and redraw the preview, then sets the start button. A start click checks the pair again
 * before initiateBreed schedules the job and closes the dialog. The selected pets are not stored
 * here: they are read from the lists each time.
 */
#include "game/hud/breeding/StartBreedingDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

// The selector names serve both to find the list elements and to scope their variables. The pet
// names below are separate scopes that hold the currently centred pets.
constexpr const char* kSelectorLeft = "selectorLeft";
constexpr const char* kSelectorRight = "selectorRight";
constexpr const char* kPetLeft = "petLeft";
constexpr const char* kPetRight = "petRight";
// The same key registers the tutorial target in initDisplay and removes it in cleanupInternal.
constexpr std::string_view kStartTarget = "start breed button";
constexpr int32_t kProtrusionAmount = 170;
// Habitat pets whose canBreed is 0.
constexpr int32_t kCandidateMask = 4;

// By place in the rarity order, common first.
constexpr uint32_t kRarityColors[] = {0x44CA6F, 0x1E72B3, 0x9853C9, 0xD54141, 0xF27734, 0xFFD44B};

// Accepts a null element, so callers can pass the result of a failed lookup or cast.
void breedingShow(const std::shared_ptr<HudElement>& element, bool visible) {
    if (element)
        element->getDisplay()->setVisible(visible);
}

} // namespace

RT_DEFINE_CLASS(StartBreedingDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<StartBreedingDialog>&) {})
RT_DEFINE_CLASS(ConfirmationDialogCancelBreed, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogCancelBreed>&) {})

StartBreedingDialog::StartBreedingDialog(TilePtr breeder)
    : Dialog(createArt("StartBreedingDialogMC"), nullptr), m_TileHold(std::move(breeder)) {}

// Goes from id to rarity to name, and from the name's place in the rarity order to a colour. A
// name found at place 2 gives 0x9853C9. An unknown id, or a name not matched within the colour
// table, gives the default colour.
uint32_t StartBreedingDialog::getBarColorFromRarity(int32_t rarityId) {
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(rarityId));
    if (!rarity)
        return kBarColorDefault;
    // The names as the catalogue holds them, in rarity order.
    const auto& names = managers::MonsterRarityManager::rarityNamesInOrder();
    // Stops at the shorter of the two lists, so a seventh rarity would get the default colour and
    // not read past the six entries.
    for (size_t order = 0; order < names.size() && order < std::size(kRarityColors); ++order) {
        if (rarity->m_Name == names[order])
            return kRarityColors[order];
    }
    return kBarColorDefault;
}

std::vector<StartBreedingDialog::PetPtr> StartBreedingDialog::breedingCandidates() {
    std::vector<PetPtr> pets;
    const auto& player = Player::player();
    if (!player)
        return pets;
    // The result may be empty, in which case the candidate list stays empty as well.
    if (auto housed = player->getHabitatPets(kCandidateMask))
        pets = std::move(*housed);
    // Must come before the sort, whose comparison dereferences both pointers.
    std::erase(pets, nullptr);
    std::stable_sort(pets.begin(), pets.end(),
                     [](const PetPtr& a, const PetPtr& b) { return engine::Pet::petSortByRarity(*a, *b) < 0; });
    return pets;
}

// Gives null both when the child is missing and when it is of another type, so callers need one
// test for the two cases.
std::shared_ptr<PetListVerticalCenterSelect> StartBreedingDialog::selector(const char* name) const {
    return std::dynamic_pointer_cast<PetListVerticalCenterSelect>(getChildElementByName(name));
}

// Reads the pet variable of the list itself, so the answer follows the list's current state and
// not the last event handled.
StartBreedingDialog::PetPtr StartBreedingDialog::selectedPet(const char* name) const {
    const auto list = selector(name);
    return list ? MonsterBinding::pet(list->getValue(HudVariableManager::kValuePet)) : nullptr;
}

void StartBreedingDialog::initVariablesInternal() {
    addVariable(TileValue::wrap(m_TileHold), HudVariableManager::kValueTile);
    addVariable(rt::Value(kStatusOverrider), HudVariableManager::kValuePetStatusOverrider);
    const auto left = std::dynamic_pointer_cast<PetListVerticalCenterLight>(getChildElementByName(kSelectorLeft));
    const auto right = std::dynamic_pointer_cast<PetListVerticalCenterLight>(getChildElementByName(kSelectorRight));
    // The lists mirror each other: the left one protrudes to the right and the right one to the
    // left, by the same amount.
    if (left) {
        left->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightExpo);
        left->setProtructionAmount(kProtrusionAmount);
        left->setSelectorType(PetListVerticalCenterLight::kSelectionTypeReverse);
    }
    if (right) {
        right->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftExpo);
        right->setProtructionAmount(kProtrusionAmount);
    }
    const auto& player = Player::player();
    const PetPtr first = player ? player->getLastBredFirstPetFromStack() : nullptr;
    // canBreed answers 0 for a pet that can breed. A remembered second pet with any other answer
    // is therefore treated below like having none.
    const PetPtr second = player ? player->getLastBredSecondPetFromStack() : nullptr;
    // The two lists would otherwise open on the same pet.
    if ((!second || second->canBreed() != 0) && right)
        right->offsetInitialPet();
    // Both lists get the same candidates in the same order, so one pet can be centred on both
    // sides. checkPetsSelected keeps such a pair from being ready.
    auto candidates = rt::VectorObject::create();
    for (const PetPtr& pet : breedingCandidates())
        candidates->push(MonsterBinding::of(pet));
    addVariable(rt::Value(candidates), HudVariableManager::kValuePetList, kSelectorLeft);
    addVariable(MonsterBinding::of(first), HudVariableManager::kValueLastBredPet, kSelectorLeft);
    addVariable(rt::Value(candidates), HudVariableManager::kValuePetList, kSelectorRight);
    addVariable(MonsterBinding::of(second), HudVariableManager::kValueLastBredPet, kSelectorRight);
    m_BreedTimeText = std::dynamic_pointer_cast<HudText>(getChildElementByName("timeToBreed"));
    const size_t rarities = managers::MonsterRarityManager::getAllIds().size();
    for (size_t index = 0; index < rarities; ++index) {
        auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("rarity" + std::to_string(index)));
        auto bar = std::dynamic_pointer_cast<BasicFillBar>(getChildElementByName("rarityBar" + std::to_string(index)));
        // A row is kept only when both its text and its bar exist. This keeps the two vectors the
        // same length, so one index finds both halves of a row. If "rarity2" were missing, index 2
        // would hold the widgets numbered 3.
        if (!text || !bar)
            continue;
        bar->colorBar(kBarColorDefault);
        m_AllRarityText.push_back(std::move(text));
        m_AllRarityBars.push_back(std::move(bar));
    }
    // Asked once per opening. When filtering is not allowed the buttons are hidden, though their
    // click functions are still set.
    const bool canFilter = managers::TutorialManager::canFilterBreeder();
    m_FilterButtonLeft = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButtonLeft"));
    m_FilterButtonRight = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButtonRight"));
    if (m_FilterButtonLeft) {
        m_FilterButtonLeft->addClickFunction([this](rt::MouseEvent&) { onFilterClick(true); });
        breedingShow(m_FilterButtonLeft, canFilter);
    }
    if (m_FilterButtonRight) {
        m_FilterButtonRight->addClickFunction([this](rt::MouseEvent&) { onFilterClick(false); });
        breedingShow(m_FilterButtonRight, canFilter);
    }
    initDisplay();
    Dialog::initVariablesInternal();
}

// Finds the start and info buttons and sets their clicks. The start button is also offered to the
// tutorial, and m_StartTarget records that for cleanup.
void StartBreedingDialog::initDisplay() {
    m_StartButton = findButton("BreedButtonMC");
    if (m_StartButton) {
        m_StartButton->addClickFunction([this](rt::MouseEvent& event) { onStartClick(event); });
        HudServices::get().addTutorialTarget(kStartTarget, m_StartButton->getDisplay());
        m_StartTarget = true;
    }
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });
}

// A centre chosen while the lists were being filled came before the listeners, so the first check
// is made by hand.
void StartBreedingDialog::constructed() {
    Dialog::constructed();
    listenToSelectors(true);
    checkNewSelection();
}

// The flag makes repeated calls with the same value do nothing, so listeners are not added twice.
// The listener is bound anew on each call, so removal depends on rt::bind giving one that matches
// the earlier one for the same object and method.
void StartBreedingDialog::listenToSelectors(bool on) {
    if (on == m_SelectorsHeard)
        return;
    m_SelectorsHeard = on;
    const auto listener = rt::bind(this, &StartBreedingDialog::onNewCenterSelected);
    for (const char* name : {kSelectorLeft, kSelectorRight}) {
        const auto list = getChildElementByName(name);
        if (!list)
            continue;
        if (on)
            list->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, listener);
        else
            list->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, listener);
    }
}

void StartBreedingDialog::onNewCenterSelected(rt::Event&) {
    checkNewSelection();
}

// checkPetsSelected has to run first because it sets m_Ready. Even a ready pair leaves the button
// disabled while the tutorial forbids breeding.
void StartBreedingDialog::checkNewSelection() {
    checkPetsSelected();
    if (m_StartButton) {
        if (m_Ready && managers::TutorialManager::canBreed())
            m_StartButton->enable();
        else
            m_StartButton->disable();
    }
}

// Thresholds run from 0 to 1 and the result is a percent. With thresholds 0, 0.7 and 0.9 the three
// entries get 70, 20 and 10. A position past the end gives 0.
double StartBreedingDialog::drawChance(const utils::RollTable& table, size_t position) {
    const auto& entries = table.getTable();
    if (position >= entries.size())
        return 0;
    // A draw above an entry's threshold and not above the next one's lands on
    // it; the first entry takes everything from 0 on.
    const double lower = position == 0 ? 0 : entries[position].chanceThresh;
    // The last entry's band runs up to 1, having no next threshold to end it.
    const double upper = position + 1 < entries.size() ? entries[position + 1].chanceThresh : 1;
    // Thresholds above 1 cannot be drawn. If 0.9 is followed by 1.2, the first band ends at 1 and
    // gives 10, while the entry at 1.2 would come out negative and is clamped to 0.
    return std::clamp(std::min(upper, 1.0) - std::max(lower, 0.0), 0.0, 1.0) * 100;
}

// Recomputes readiness and the whole preview from the two centred pets. It leaves the start button
// alone; checkNewSelection does that.
void StartBreedingDialog::checkPetsSelected() {
    const PetPtr right = selectedPet(kSelectorRight);
    const PetPtr left = selectedPet(kSelectorLeft);
    // Set before the early return below, so an incomplete pair also updates it. The comparison is
    // by pointer: the same pet on both sides is not ready, yet its preview is still worked out.
    m_Ready = right && left && right != left;
    // Bound even when null, so a side without a centred pet does not keep showing the previous
    // one.
    addVariable(MonsterBinding::of(left), HudVariableManager::kValuePet, kPetLeft);
    addVariable(MonsterBinding::of(right), HudVariableManager::kValuePet, kPetRight);
    // The calculations below need both tags; without them the time, icons and bars are not
    // touched.
    if (!right || !left || !right->tag() || !left->tag())
        return;
    const auto& player = Player::player();
    if (m_BreedTimeText) {
        // The right pet is passed first here and in the calls below, matching initiateBreed, where
        // it is parent one.
        const double seconds = managers::BreedingManager::getBreedingTimeSeconds(right->tag(), left->tag(), m_TileHold);
        m_BreedTimeText->setText(managers::TimeManager::secsToString(seconds, -1, 0));
    }
    const auto elements = managers::BreedingManager::getChildElementRollTable(right->tag(), left->tag());
    // The rarity table also depends on both pets' levels and on the player's level, taken as 1
    // when there is no player.
    const auto rarities = managers::BreedingManager::getChildRarityRollTableByTag(
        right->tag(), left->tag(), right->level(), left->level(), player ? player->level() : 1);
    // What this pair of parent elements has already given the player. Without a player it is 0.
    const int32_t seen = player ? player->getElementsSeenInBreeding(right->getElementId(), left->getElementId()) : 0;
    const auto& elementEntries = elements.getTable();
    for (int slot = 0; slot < kMaxElementsFromBreeding; ++slot) {
        const std::string name = "element" + std::to_string(slot);
        const auto icon = getChildElementByName(name);
        if (!icon)
            continue;
        // Icons beyond the table's entries are hidden, and entries beyond the fourth have no icon.
        if (static_cast<size_t>(slot) >= elementEntries.size()) {
            breedingShow(icon, false);
            continue;
        }
        breedingShow(icon, true);
        const int32_t element = elementEntries[static_cast<size_t>(slot)].index;
        // An element not yet seen from this pairing is bound as -2 in place of its id, which keeps
        // the real one from being shown.
        const int32_t shown = Player::hasThisElementBeenSeenInThisData(element, seen) ? element : -2;
        addVariable(rt::Value(shown), HudVariableManager::kValueMonsterElement, name);
        icon->updateDisplay();
    }
    const auto& rarityEntries = rarities.getTable();
    // Rows follow the order of the roll table, so row 0 is not tied to one rarity. Colour and name
    // are therefore looked up again from the entry's id each time. With two entries, rows 0 and 1
    // are shown and the rest hidden.
    for (size_t row = 0; row < m_AllRarityBars.size(); ++row) {
        const auto& bar = m_AllRarityBars[row];
        const auto& text = m_AllRarityText[row];
        if (row >= rarityEntries.size()) {
            breedingShow(bar, false);
            breedingShow(text, false);
            continue;
        }
        breedingShow(bar, true);
        breedingShow(text, true);
        const auto& entry = rarityEntries[row];
        // The bar's range is 0 to 100 to fit drawChance's percent.
        bar->updateBarWithValue(0, 100, drawChance(rarities, row));
        bar->colorBar(getBarColorFromRarity(entry.index));
        const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(entry.index));
        text->setText(rarity ? rarity->m_Name : std::string());
        bar->updateDisplay();
        text->updateDisplay();
    }
}

// Opens the filter dialog with this side's current filters and sends the answer back to the same
// side.
void StartBreedingDialog::onFilterClick(bool left) {
    // Held weakly: the filter dialog may answer after this dialog closed.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::filterPetListDialog(
        [weak, left](uint32_t elementFilter, uint32_t rarityFilter) {
            // The cast holds because the weak pointer was taken from this very dialog. A dialog
            // can be cleaned up while something still owns it, so a successful lock alone is not
            // enough.
            const auto alive = std::static_pointer_cast<StartBreedingDialog>(weak.lock());
            if (!alive || alive->isCleanedUp())
                return;
            if (left)
                alive->updateListFromFilterLeft(elementFilter, rarityFilter);
            else
                alive->updateListFromFilterRight(elementFilter, rarityFilter);
        },
        left ? m_ElementFilterLeft : m_ElementFilterRight, left ? m_RarityFilterLeft : m_RarityFilterRight, true);
}

// The filters are stored even if the list is missing, so the next filter dialog starts from them.
// Rebuilding the list can change the centred pet, so the selection is checked directly afterwards.
void StartBreedingDialog::updateListFromFilterLeft(uint32_t elementFilter, uint32_t rarityFilter) {
    m_ElementFilterLeft = elementFilter;
    m_RarityFilterLeft = rarityFilter;
    if (const auto list = selector(kSelectorLeft)) {
        list->setFilters(elementFilter, rarityFilter);
        list->resetPetList();
        checkNewSelection();
    }
}

void StartBreedingDialog::updateListFromFilterRight(uint32_t elementFilter, uint32_t rarityFilter) {
    m_ElementFilterRight = elementFilter;
    m_RarityFilterRight = rarityFilter;
    if (const auto list = selector(kSelectorRight)) {
        list->setFilters(elementFilter, rarityFilter);
        list->resetPetList();
        checkNewSelection();
    }
}

// Checks the pair again at the moment of the click, so m_Ready reflects what is centred now.
void StartBreedingDialog::onStartClick(rt::MouseEvent&) {
    checkPetsSelected();
    if (m_Ready)
        initiateBreed(ConfirmationDialog::kReturnTypeTrue);
}

// Takes a confirmation result, and any answer but true does nothing. The start click passes true
// directly, with no question asked.
void StartBreedingDialog::initiateBreed(int32_t answer) {
    if (answer != ConfirmationDialog::kReturnTypeTrue)
        return;
    // The tile and both parents are read before close(), because cleanup removes the variables
    // they come from.
    const TilePtr tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    managers::AppointmentOptions options;
    options.parentOnePet = selectedPet(kSelectorRight);
    options.parentTwoPet = selectedPet(kSelectorLeft);
    const int32_t code = BM::scheduleAppointment(tile, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle, options);
    // Done whatever the scheduling returned; the code is looked at only after the dialog has
    // closed.
    if (const auto& player = Player::player())
        player->removeLastBredPair();
    // Closed first, so the message opens after this dialog is done. From here on only the local
    // result code is used, no member.
    close();
    // A refused job must not look like a started one.
    if (code != BM::kAppointmentErrorNone)
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_8_title"),
                                       LocalizationManager::msg("infodialog_bad_appointment"));
}

void StartBreedingDialog::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::infoDialog(LocalizationManager::msg("breeding_info_title"),
                                   LocalizationManager::msg("breeding_info_info"));
}

void StartBreedingDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueTile);
    // Detached before the list variables are removed, so a centre change caused by emptying a list
    // cannot start a new check halfway through cleanup.
    listenToSelectors(false);
    removeVariable(HudVariableManager::kValuePetStatusOverrider);
    for (const char* name : {kSelectorLeft, kSelectorRight}) {
        removeVariable(HudVariableManager::kValuePetList, name);
        removeVariable(HudVariableManager::kValueLastBredPet, name);
    }
    removeVariable(HudVariableManager::kValuePet, kPetLeft);
    removeVariable(HudVariableManager::kValuePet, kPetRight);
    // Covers all four names, including those that had no element bound for the last pair.
    for (int slot = 0; slot < kMaxElementsFromBreeding; ++slot)
        removeVariable(HudVariableManager::kValueMonsterElement, "element" + std::to_string(slot));
    // The click functions capture a plain pointer to this dialog, so they are removed here and
    // cannot call it once it is gone.
    if (m_StartButton) {
        m_StartButton->removeClickFunction();
        // Removed only if initDisplay registered it.
        if (m_StartTarget)
            HudServices::get().removeTutorialTarget(kStartTarget, nullptr);
    }
    if (m_InfoButton)
        m_InfoButton->removeClickFunction();
    if (m_FilterButtonLeft)
        m_FilterButtonLeft->removeClickFunction();
    if (m_FilterButtonRight)
        m_FilterButtonRight->removeClickFunction();
    Dialog::cleanupInternal();
}

// ---- the cancel confirmation ----------------------------------------------------------------

ConfirmationDialogCancelBreed::ConfirmationDialogCancelBreed(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
    // Kept as a plain value, to be handed back with the answer. It is null when the options carry
    // no "tile".
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
}

// Replaces the base answer with one that carries the tile too, so the receiver knows which
// building was meant.
void ConfirmationDialogCancelBreed::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // The callback is moved out and the member cleared before the call, so it runs at most once,
    // even if it leads back here. The explicit null is needed because a move alone need not leave
    // the member empty.
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), m_TargetTile});
}

} // namespace game::hud::dialog
