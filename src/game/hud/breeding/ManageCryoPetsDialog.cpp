/*
 * Shows the pets stored in a cryo building and lets the player place, sell, filter or look them
 * up. The building's scheduled freeze jobs are resolved to pets through the player's pet index,
 * sorted and bound to a scrolling list. Whenever the list centres another pet, the pet and slot
 * variables are rebound and the enhancement display is refreshed. Placing and selling start from
 * the bound pet, and placing then searches the jobs for the one that holds it. Listeners and click
 * functions are attached during setup and detached in cleanup.
 */
#include "game/hud/breeding/ManageCryoPetsDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

// Used both to find the child element and to bind the pet list, so the two uses must keep the same
// name.
constexpr const char* kCryoList = "selectorLeft";
constexpr const char* kCryoSlot = "slot";
constexpr const char* kCryoLevel = "crystalizationLevel";
constexpr const char* kCryoCrystalClip = "crystalClip";

// Both arguments are localization keys, not finished text.
void cryoInfo(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

// A job holds just an index, so the pet is looked up anew on each call and the result can change
// when the player's pets do. A null job or a missing player gives null.
ManageCryoPetsDialog::PetPtr cryoPetOf(const ManageCryoPetsDialog::JobPtr& job) {
    const auto& player = Player::player();
    return job && player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr;
}

// The whole percent of the pet's crystal enhancement; 0 without a maximum.
int32_t cryoEnhancementPercent(const engine::Pet& pet) {
    const int32_t maximum = pet.getCrystalEnhancementMax();
    if (maximum <= 0)
        return 0;
    // Rounding down keeps 100 for a full enhancement: 199 of 200 is 99.5 and gives 99, while 1 of
    // 300 gives 0. The cast comes before the division to avoid integer division, and the cap of
    // 1.0e9 keeps the result within int32_t. Negative values give 0.
    const double percent = std::floor(static_cast<double>(pet.getCrystalEnhancement()) / maximum * 100.0);
    return percent > 0 ? static_cast<int32_t>(std::min(percent, 1.0e9)) : 0;
}

} // namespace

RT_DEFINE_CLASS(ManageCryoPetsDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<ManageCryoPetsDialog>&) {})

ManageCryoPetsDialog::ManageCryoPetsDialog(TilePtr cryo)
    : Dialog(createArt("ManageCryoPetsDialogMC"), nullptr), m_ParentCyroTile(std::move(cryo)) {}

ManageCryoPetsDialog::~ManageCryoPetsDialog() = default;

// Collects the jobs first, since the sorted pets, the starting selection and the bound slot are
// all derived from them.
void ManageCryoPetsDialog::initVariablesInternal() {
    m_AllAppointments = BM::getAppointmentDatas(m_ParentCyroTile, BM::kAppointmentTypeFreeze,
                                                BM::kAppointmentSlotScheduled, BM::kAppointmentSortNone, true)
                            .value_or(BM::JobList{});
    // Null jobs must go before the loop and the slot binding below, which both dereference the
    // entries.
    std::erase(m_AllAppointments, nullptr);
    m_SortedPets.clear();
    for (const auto& job : m_AllAppointments) {
        // A job whose pet cannot be found is logged and left out of the list, but it stays among
        // the appointments, so the two lists may differ in length.
        if (const auto pet = cryoPetOf(job))
            m_SortedPets.push_back(pet);
        else
            Debug::log("invalid pet in appointment: " + std::to_string(job->getPetIndex()), 0);
    }
    // A negative result puts the first pet ahead. The stable sort leaves pets that compare equal
    // in the order of their jobs.
    std::stable_sort(m_SortedPets.begin(), m_SortedPets.end(), [](const PetPtr& a, const PetPtr& b) {
        return engine::Pet::petSortByRarityThenDps(*a, *b) < 0;
    });
    // The starting pet comes from the first job, not from the first sorted pet, so that it matches
    // the slot bound below. It is provisional: checkNewSelection replaces it with the pet the list
    // has centred.
    if (!m_AllAppointments.empty())
        m_SelectedPet = cryoPetOf(m_AllAppointments.front());

    m_PetList = std::dynamic_pointer_cast<PetListVerticalCenterSelect>(getChildElementByName(kCryoList));
    if (m_PetList) {
        m_PetList->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_PetList->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                    rt::bind(this, &ManageCryoPetsDialog::onNewCenterSelected));
        // Remembers that the listener was added, so cleanup knows there is one to remove.
        m_ListHeard = true;
    }
    auto list = rt::VectorObject::create();
    for (const PetPtr& pet : m_SortedPets)
        list->push(MonsterBinding::of(pet));
    addVariable(rt::Value(list), HudVariableManager::kValuePetList, kCryoList);
    addVariable(TileValue::wrap(m_ParentCyroTile), HudVariableManager::kValueTile);
    addVariable(MonsterBinding::of(m_SelectedPet), HudVariableManager::kValuePet);
    // With no jobs the slot is bound as null, which boundSlot reports as -1.
    addVariable(m_AllAppointments.empty() ? rt::Value::null() : rt::Value(m_AllAppointments.front()->getSlot()),
                kCryoSlot);

    m_FilterButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButton"));
    // The click functions capture a bare this, which is why cleanup has to remove them.
    if (m_FilterButton)
        m_FilterButton->addClickFunction([this](rt::MouseEvent&) { onFilterClick(); });
    m_JournalButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("journalButton"));
    if (m_JournalButton)
        m_JournalButton->addClickFunction([this](rt::MouseEvent&) { toJournal(); });
    Dialog::initVariablesInternal();
}

// The selection is read once directly, so the first pet shown does not depend on a scroll event
// arriving.
void ManageCryoPetsDialog::constructed() {
    Dialog::constructed();
    checkNewSelection();
    initButtons();
}

// A button missing from the art is skipped, and the rest still work.
void ManageCryoPetsDialog::initButtons() {
    m_PlacePetButton = findButton("PlacePetButtonMC");
    if (m_PlacePetButton)
        m_PlacePetButton->addClickFunction([this](rt::MouseEvent&) { onPlaceClick(); });
    m_SellPetButton = findButton("SellDialogButtonMC");
    if (m_SellPetButton)
        m_SellPetButton->addClickFunction([this](rt::MouseEvent&) { onSellClick(); });
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent&) { onInfoClick(); });
}

// Gives -1 when the dialog is cleaned up or the bound value is not a number, so callers need no
// separate check for an unset slot.
int32_t ManageCryoPetsDialog::boundSlot() const {
    if (isCleanedUp())
        return -1;
    const rt::Value slot = getValue(kCryoSlot);
    return slot.isNumber() ? slot.toInt32() : -1;
}

void ManageCryoPetsDialog::onNewCenterSelected(rt::Event&) {
    checkNewSelection();
}

// Compares pointers, not pet contents, so it finds a job when the player's lookup returns the very
// same pet object. The first match wins, and null means no job holds the pet.
ManageCryoPetsDialog::JobPtr ManageCryoPetsDialog::findAppointmentFromPet(const PetPtr& pet) const {
    if (!pet)
        return nullptr;
    for (const auto& job : m_AllAppointments)
        if (cryoPetOf(job) == pet)
            return job;
    return nullptr;
}

// Serves both the setup and the list's event. The variables are rebound before updateDisplay so
// that the refresh sees the new pet.
void ManageCryoPetsDialog::checkNewSelection() {
    if (isCleanedUp())
        return;
    // Without a list the selection becomes null, and the null pet is bound as well.
    m_SelectedPet = m_PetList ? MonsterBinding::pet(m_PetList->getValue(HudVariableManager::kValuePet)) : nullptr;
    addVariable(MonsterBinding::of(m_SelectedPet), HudVariableManager::kValuePet);
    // The slot is rebound when a job matches; otherwise the previous value stays. Code that needs
    // the job should therefore search by pet, as onPlaceClick does.
    if (const auto job = findAppointmentFromPet(m_SelectedPet))
        addVariable(rt::Value(job->getSlot()), kCryoSlot);
    showEnhancement();
    updateDisplay();
}

// A percent of 0 blanks the text and hides the crystal. This covers no selection, a pet without a
// maximum and an enhancement below one percent.
void ManageCryoPetsDialog::showEnhancement() {
    const int32_t percent = m_SelectedPet ? cryoEnhancementPercent(*m_SelectedPet) : 0;
    if (const auto level = std::dynamic_pointer_cast<HudText>(getChildElementByName(kCryoLevel)))
        level->setText(percent != 0 ? std::to_string(percent) + "%" : std::string());
    if (auto* clip = crystalClip())
        clip->setVisible(percent != 0);
}

// The pointer is not an owner: the container holds the clip, so use the result at once and do not
// store it.
rt::DisplayObject* ManageCryoPetsDialog::crystalClip() const {
    const auto* container = getDisplayAsContainer();
    return container ? container->getChildByName(kCryoCrystalClip).get() : nullptr;
}

bool ManageCryoPetsDialog::crystalClipShown() const {
    const auto* clip = crystalClip();
    return clip && clip->visible();
}

void ManageCryoPetsDialog::onPlaceClick() {
    // The building and the pet are read from the bound variables, the same values the display
    // works from.
    const auto tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    // The pet's own storage job: a bound slot may be left from another pet.
    const auto job = findAppointmentFromPet(pet);
    if (!job)
        return;
    // The index is captured rather than the pet, so each check of a tile asks the player for the
    // pet as it is at that moment.
    const int32_t petIndex = job->getPetIndex();
    const auto validate = [petIndex](const TilePtr& target) {
        const auto& player = Player::player();
        return BM::validPetPlacementLocation(player ? player->getPetByPetIndex(petIndex) : nullptr, nullptr, target);
    };
    // The selection outlives this dialog: it holds the job and the cryo building itself.
    const auto complete = [tile, job](const TilePtr& target) { BM::finalizePlacePet(tile, job, target); };
    managers::EconomyServices::get().startTileSelect(validate, complete, nullptr, &BM::invalidPetLocation, 1,
                                                     rt::Value::null());
    close();
}

void ManageCryoPetsDialog::onSellClick() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    const auto& player = Player::player();
    // The count covers all the player's pets, not just the frozen ones: with 1 the sale is
    // refused, with 2 it goes on. A missing player gets the same refusal.
    if (!player || player->pets().size() <= 1) {
        cryoInfo("infodialog_10_title", "infodialog_11_info");
        return;
    }
    std::string info;
    // Defending a challenge planet does not stop the sale; it supplies the text shown in the
    // question.
    if (managers::AllianceManager::getPetIsDefendingChallengePlanet(*pet)) {
        info = LocalizationManager::msg("infodialog_67_info");
    } else if (MPTournamentManager::getPetIsInMPTournament(*pet)) {
        cryoInfo("infodialog_8_title", "tournament_pet_error");
        return;
    }
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("infodialog_9_title")));
    options->set("info", rt::Value(info));
    options->set("pet", getValue(HudVariableManager::kValuePet));
    options->set("fromDialog", rt::Value(shared_from_this()));
    HudCreationManager::confirmationDialogSellPet(ConfirmationDialogSellPet::toEconomy(&BM::sellCryoPetConfirmation),
                                                  rt::Value(options));
}

// Rebuilds the list first, so the length and selection tested afterwards are current. With no pets
// left it tells the player and closes the dialog.
void ManageCryoPetsDialog::updatePetList() {
    if (isCleanedUp() || !m_PetList)
        return;
    m_PetList->resetPetList();
    if (m_PetList->petListLength() != 0) {
        HudElement::updateDisplay();
        if (m_PetList->getSelectedObject())
            return;
        // The list has pets but none is selected, so both filters are reset to 0 and the list is
        // built again with them.
        m_ElementFilter = 0;
        m_RarityFilter = 0;
        m_PetList->setFilters(m_ElementFilter, m_RarityFilter);
        m_PetList->resetPetList();
        return;
    }
    cryoInfo("infodialog_16_title", "infodialog_23_info");
    close();
}

void ManageCryoPetsDialog::onInfoClick() {
    cryoInfo("cryo_info_title", "cryo_info_info");
}

void ManageCryoPetsDialog::onFilterClick() {
    // A weak reference lets the dialog go away while the filter dialog is open; the answer is then
    // dropped. The cleaned-up check covers a dialog that is still held by someone after its
    // cleanup.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elementFilter, uint32_t rarityFilter) {
            const auto alive = std::static_pointer_cast<ManageCryoPetsDialog>(weak.lock());
            if (alive && !alive->isCleanedUp())
                alive->updateListFromFilter(elementFilter, rarityFilter);
        },
        m_ElementFilter, m_RarityFilter, true);
}

void ManageCryoPetsDialog::updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter) {
    // The filters are stored even without a list, because the filter dialog is opened with them
    // next time.
    m_ElementFilter = elementFilter;
    m_RarityFilter = rarityFilter;
    if (!m_PetList)
        return;
    m_PetList->setFilters(m_ElementFilter, m_RarityFilter);
    // Setting the filters is followed by a rebuild here, as in updatePetList.
    m_PetList->resetPetList();
}

void ManageCryoPetsDialog::toJournal() {
    if (m_SelectedPet)
        HudCreationManager::beastInfoDialog(m_SelectedPet->tag(), m_SelectedPet->getEvolutionStage());
}

// Undoes the setup before the base cleanup runs. The listener is removed with a binding of the
// same object and method it was added with.
void ManageCryoPetsDialog::cleanupInternal() {
    if (m_PetList && m_ListHeard)
        m_PetList->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                       rt::bind(this, &ManageCryoPetsDialog::onNewCenterSelected));
    m_ListHeard = false;
    removeVariable(HudVariableManager::kValueTile);
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(kCryoSlot);
    // The array holds pointers to the members, which avoids copying the shared pointers; a button
    // that was never found is null and skipped.
    for (const auto* button : {&m_PlacePetButton, &m_SellPetButton, &m_InfoButton, &m_FilterButton, &m_JournalButton})
        if (*button)
            (*button)->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
