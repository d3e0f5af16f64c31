/*
 * Runs the dialog in which a pet is turned into a stored crystal, or a stored crystal is spent to
 * enhance a pet. A pet list and a crystal list announce their centred entries; checkNewSelection
 * then reads both, republishes the chosen pet and redraws the previews. The two action buttons go
 * through a chain of refusals, then a confirmation dialog, then the building manager, which does
 * the paying and scheduling. The steps share the selected pet, the finished storage jobs and a
 * flag that switches enhancing off, which no code here clears again.
 */
#include "game/hud/breeding/CrystalizePetDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CombatManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

constexpr const char* kCrystallizerLog = "CrystalizePetDialog";
// Instance names in the art. Those of the pet list and the new crystal also serve as the scope of
// published variables, so adding and removing a variable must use the same name.
constexpr const char* kCrystallizerPetList = "selectorLeft";
constexpr const char* kCrystallizerCrystalList = "selectorRight";
constexpr const char* kCrystallizerNewCrystal = "newCrystal";
constexpr const char* kCrystallizerWarningBg = "warningBg";

void crystallizerShow(const std::shared_ptr<HudElement>& element, bool visible) {
    if (element)
        element->getDisplay()->setVisible(visible);
}

// Both arguments are localisation keys, not finished text.
void crystallizerRefuse(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

// The pet's rarity ranks above what the building handles at its current level.
bool crystallizerAboveQuality(const engine::Pet& pet, const std::shared_ptr<engine::Tile>& tile) {
    // An unknown rank counts as too high: without a building quality or a pet tag the action is
    // refused. Otherwise only a result of 1 or more refuses, so a comparison of 0 passes.
    const auto quality = BM::getCurrentQuality(tile, -1);
    if (!quality || !pet.tag())
        return true;
    return managers::MonsterRarityManager::rarityCompare(rt::Value(pet.tag()->rarityId), rt::Value(quality)) >= 1;
}

// A missing tile or an absent job list reads as "0", so the text is never blank.
std::string crystallizerStorageCount(const std::shared_ptr<engine::Tile>& tile, int32_t slot) {
    const auto jobs = tile ? BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage, slot,
                                                     BM::kAppointmentSortNone, true)
                           : std::nullopt;
    return std::to_string(jobs ? jobs->size() : 0);
}

} // namespace

RT_DEFINE_CLASS(CrystalizePetDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<CrystalizePetDialog>& c) {
                    // Registered by name so that they can be read from outside by that name; the
                    // dialog publishes itself as kValueInfo, and one of its texts is called
                    // "info$currentCrystals".
                    c.reader("currentCrystals", &CrystalizePetDialog::currentCrystals)
                        .reader("totalCrystals", &CrystalizePetDialog::totalCrystals);
                })

CrystalizePetDialog::CrystalizePetDialog(TilePtr crystallizer, PetList pets)
    : Dialog(createArt("CrystalizePetDialogMC"), nullptr), m_ParentCrystallizer(std::move(crystallizer)),
      m_ValidPets(std::move(pets)) {
    // Nulls must go before initVariablesInternal sorts, because its comparator dereferences both
    // pets.
    std::erase(m_ValidPets, nullptr);
}

CrystalizePetDialog::~CrystalizePetDialog() = default;

// ---- the statics ---------------------------------------------------------------------------

std::optional<CrystalizePetDialog::PetList>
CrystalizePetDialog::removeImproperCrystalPets(const TilePtr& crystallizer, const std::optional<PetList>& pets) {
    // A returned list holds at least one pet, in the order given. A missing list, tile or quality
    // and an empty result all give nullopt, so callers have one case to test.
    if (!pets || !crystallizer)
        return std::nullopt;
    auto quality = BM::getCurrentQuality(crystallizer, -1);
    if (!quality)
        return std::nullopt;
    // Rarities are compared by their rank: with an accepted rank of 3, pets of rank 1 and 3 are
    // kept and one of rank 4 is dropped.
    const int32_t accepted = managers::MonsterRarityManager::getRarityOrder(rt::Value(quality));
    PetList kept;
    for (const auto& pet : *pets) {
        if (pet && managers::MonsterRarityManager::getRarityOrder(rt::Value(pet->getRarityName())) <= accepted)
            kept.push_back(pet);
    }
    if (kept.empty())
        return std::nullopt;
    return kept;
}

// A negative result puts a first, so the stronger crystal leads: 30 attack and 20 defence (50)
// against 25 and 20 (45) gives -1. Equal sums give 0 whatever their split.
int32_t CrystalizePetDialog::sortCrystalsByPower(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b) {
    // In 64 bits: stored values are outside input and may be near the int limits.
    const int64_t powerA = int64_t{a.getAttack()} + a.getDefense();
    const int64_t powerB = int64_t{b.getAttack()} + b.getDefense();
    if (powerA > powerB)
        return -1;
    return powerA < powerB ? 1 : 0;
}

// The element decides before the power does: a crystal of element 3 with power 10 comes before one
// of element 2 with power 90. Power only orders crystals of the same element.
int32_t CrystalizePetDialog::sortCrystalsByElement(const tracked::CrystalDataVO& a, const tracked::CrystalDataVO& b) {
    if (a.getElementId() != b.getElementId())
        return a.getElementId() > b.getElementId() ? -1 : 1;
    return sortCrystalsByPower(a, b);
}

std::string CrystalizePetDialog::currentCrystals() const {
    return crystallizerStorageCount(m_ParentCrystallizer, BM::kAppointmentSlotScheduled);
}

std::string CrystalizePetDialog::totalCrystals() const {
    return crystallizerStorageCount(m_ParentCrystallizer, BM::kAppointmentSlotAny);
}

// ---- building ------------------------------------------------------------------------------

std::shared_ptr<PetListVerticalCenterSelect> CrystalizePetDialog::petSelector() const {
    // Looked up at each call instead of being kept like the crystal list. It is null when the
    // child is absent or of another type, which the callers test.
    return std::dynamic_pointer_cast<PetListVerticalCenterSelect>(getChildElementByName(kCrystallizerPetList));
}

// Reads the variable of the crystal list, not one of the dialog. The pointer itself matters:
// fuseCrystalToPetCallback finds the storage slot by comparing it with the crystals of the jobs.
CrystalizePetDialog::CrystalPtr CrystalizePetDialog::selectedCrystal() const {
    if (!m_CrystalSelector)
        return nullptr;
    return m_CrystalSelector->getValue(HudVariableManager::kValueCrystal).as<tracked::CrystalDataVO>();
}

// The pet last published on the dialog, normally by checkNewSelection. The click handlers act on
// this value.
CrystalizePetDialog::PetPtr CrystalizePetDialog::valuePet() const {
    return MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
}

// An empty list is turned into no list, so that a bare test of m_AllAppointments answers whether
// anything is stored. This is a snapshot and has to be read again after a crystal is spent.
void CrystalizePetDialog::readStoredCrystals() {
    m_AllAppointments = BM::getAppointmentDatas(m_ParentCrystallizer, BM::kAppointmentTypeCrystalStorage,
                                                BM::kAppointmentSlotFinished, BM::kAppointmentSortNone, true);
    if (m_AllAppointments && m_AllAppointments->empty())
        m_AllAppointments.reset();
}

// The children are collected first because disableEnhancing, called further down, hides some of
// them. The base class runs last, when the variables are already published.
void CrystalizePetDialog::initVariablesInternal() {
    const auto text = [this](const char* name) {
        return std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
    };
    m_CrystalSelector =
        std::dynamic_pointer_cast<CrystalListVerticalCenterSelect>(getChildElementByName(kCrystallizerCrystalList));
    m_SelectedPetProfile = getChildElementByName("selectedPet");
    m_CrystalFromSelectedPet = getChildElementByName(kCrystallizerNewCrystal);
    m_NewCrystalAtk = text("newCrystalStatAttack");
    m_NewCrystalDef = text("newCrystalStatDefense");
    m_NewCrystalTime = text("timeToCrystalize");
    m_NewPetStatPower = text("newEnhancementStatPower");
    m_NewPetStatPowerDif = text("newEnhancementStatPowerDiff");
    m_NewPetStatDescriptorPower = text("power");
    m_EnhancementTitleText = text("enhanceResults");
    m_EnhancementWarningText = text("warningText");
    m_CrystalsOwned = text("info$currentCrystals");
    // shared_from_this needs an existing shared owner, so this cannot move into the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);

    readStoredCrystals();
    m_SelectedPet = m_ValidPets.empty() ? nullptr : m_ValidPets.front();
    // The three-way comparison is turned into the strict "comes before" that the sort requires;
    // pets that compare equal keep the order they were passed in.
    std::stable_sort(m_ValidPets.begin(), m_ValidPets.end(),
                     [](const PetPtr& a, const PetPtr& b) { return engine::Pet::sortPetsByDps(*a, *b) < 0; });

    if (const auto pets = petSelector()) {
        pets->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
        pets->setCenterPointPercentage(kCenterPointPercentage);
        auto list = rt::VectorObject::create();
        for (const PetPtr& pet : m_ValidPets)
            list->push(MonsterBinding::of(pet));
        // Published under the pet list's name, so it is bound to that child, while the tile and
        // the pet below are published on the dialog itself.
        addVariable(rt::Value(list), HudVariableManager::kValuePetList, kCrystallizerPetList);
    }
    if (m_CrystalSelector) {
        m_CrystalSelector->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_CrystalSelector->setCenterPointPercentage(kCenterPointPercentage);
    }
    addVariable(TileValue::wrap(m_ParentCrystallizer), HudVariableManager::kValueTile);
    addVariable(MonsterBinding::of(m_SelectedPet), HudVariableManager::kValuePet);
    if (!m_AllAppointments)
        disableEnhancing();
    m_FilterButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButtonLeft"));
    if (m_FilterButton)
        m_FilterButton->addClickFunction([this](rt::MouseEvent&) { onFilterClick(); });
    Dialog::initVariablesInternal();
}

// The order matters at the end: checkNewSelection enables or disables the enhance button, so
// initButtons must have found it by then. It also fills the previews once without waiting for a
// list event.
void CrystalizePetDialog::constructed() {
    Dialog::constructed();
    showWarningBackdrop(false);
    listenToSelectors(true);
    initButtons();
    checkNewSelection();
}

void CrystalizePetDialog::initButtons() {
    // The click functions capture a plain this, which is why cleanupInternal has to remove them. A
    // button missing from the art is skipped.
    m_CrystalizePetButton = findButton("CrystalizeBeastButtonMC");
    if (m_CrystalizePetButton) {
        m_CrystalizePetButton->surpressMouseEffect(true);
        m_CrystalizePetButton->addClickFunction([this](rt::MouseEvent&) { onCrystalizeClick(); });
    }
    m_EnhancePetButton = findButton("EnhanceBeastButtonMC");
    if (m_EnhancePetButton) {
        m_EnhancePetButton->surpressMouseEffect(true);
        m_EnhancePetButton->addClickFunction([this](rt::MouseEvent&) { onEnhanceClick(); });
        // Hidden before the buttons were found (no stored crystal): it stays hidden.
        if (m_EnhancingDisabled)
            crystallizerShow(m_EnhancePetButton, false);
    }
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent&) { onInfoClick(); });
}

void CrystalizePetDialog::listenToSelectors(bool on) {
    // Repeating the current state does nothing, so the listeners are not added twice and cleanup
    // may call this even if they were never added.
    if (on == m_SelectorsHeard)
        return;
    m_SelectorsHeard = on;
    // Bound anew at each call, so removal depends on two bindings of the same object and method
    // being recognised as the same listener.
    const auto listener = rt::bind(this, &CrystalizePetDialog::onNewCenterSelected);
    for (const char* name : {kCrystallizerPetList, kCrystallizerCrystalList}) {
        const auto list = getChildElementByName(name);
        if (!list)
            continue;
        if (on)
            list->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, listener);
        else
            list->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected, listener);
    }
}

void CrystalizePetDialog::onNewCenterSelected(rt::Event&) {
    checkNewSelection();
}

bool CrystalizePetDialog::warningBackdropShown() const {
    const auto* container = getDisplayAsContainer();
    const auto backdrop = container ? container->getChildByName(kCrystallizerWarningBg) : nullptr;
    return backdrop && backdrop->visible();
}

// The backdrop is reached as plain art through the display container, not as a HUD element.
// Without it the call has no effect.
void CrystalizePetDialog::showWarningBackdrop(bool shown) {
    const auto* container = getDisplayAsContainer();
    if (const auto backdrop = container ? container->getChildByName(kCrystallizerWarningBg) : nullptr)
        backdrop->setVisible(shown);
}

// ---- the selection -------------------------------------------------------------------------

void CrystalizePetDialog::clearPreview() {
    m_PreviewCrystal.reset();
    for (const auto& text : {m_NewCrystalAtk, m_NewCrystalDef, m_NewCrystalTime})
        if (text)
            text->setText("");
    // The file name is cleared before the elements below update, otherwise they would redraw with
    // the picture of the previous pet.
    addVariable(rt::Value::null(), HudVariableManager::kValueFilename, kCrystallizerNewCrystal);
    if (m_SelectedPetProfile)
        m_SelectedPetProfile->updateDisplay();
    if (m_CrystalFromSelectedPet)
        m_CrystalFromSelectedPet->updateDisplay();
}

// Works from the current state of both lists and ignores which of them changed, so events,
// filters, a finished enhancement and the first build can all share it.
void CrystalizePetDialog::checkNewSelection() {
    if (isCleanedUp())
        return;
    const auto pets = petSelector();
    // The list's pet is copied into the field and onto the dialog together; valuePet and the
    // buttons read the dialog's value, so the two must change in step.
    m_SelectedPet = pets ? MonsterBinding::pet(pets->getValue(HudVariableManager::kValuePet)) : nullptr;
    addVariable(MonsterBinding::of(m_SelectedPet), HudVariableManager::kValuePet);
    if (!m_SelectedPet) {
        // A filter emptied the list: nothing to preview, nothing to act on.
        clearPreview();
        if (!m_EnhancingDisabled) {
            for (const auto& text : {m_NewPetStatPower, m_NewPetStatPowerDif, m_NewPetStatDescriptorPower,
                                     m_EnhancementTitleText, m_EnhancementWarningText})
                crystallizerShow(text, false);
            showWarningBackdrop(false);
            if (m_EnhancePetButton)
                m_EnhancePetButton->disable();
        }
        if (m_CrystalsOwned)
            m_CrystalsOwned->updateDisplay();
        return;
    }
    // A fresh crystal is filled for the preview at each selection, so no stored crystal is
    // touched.
    m_PreviewCrystal = std::make_shared<tracked::CrystalDataVO>();
    m_SelectedPet->populateCrystal(*m_PreviewCrystal);
    if (m_SelectedPetProfile)
        m_SelectedPetProfile->updateDisplay();
    if (m_NewCrystalAtk)
        m_NewCrystalAtk->setText(std::to_string(m_PreviewCrystal->getAttack()));
    if (m_NewCrystalDef)
        m_NewCrystalDef->setText(std::to_string(m_PreviewCrystal->getDefense()));
    if (m_NewCrystalTime)
        m_NewCrystalTime->setText(managers::TimeManager::secsToString(m_SelectedPet->calcCrystallizationTime(), -1, 0));
    // The picture is found through the loot matching the preview crystal. Without one a null file
    // name is published, which also replaces the previous pet's picture.
    const auto loot = managers::LootManager::getCrystalForCrystalData(*m_PreviewCrystal);
    addVariable(loot ? rt::Value(loot->getFilename()) : rt::Value::null(), HudVariableManager::kValueFilename,
                kCrystallizerNewCrystal);
    if (m_CrystalFromSelectedPet)
        m_CrystalFromSelectedPet->updateDisplay();
    if (m_CrystalsOwned)
        m_CrystalsOwned->updateDisplay();

    const CrystalPtr crystal = selectedCrystal();
    // An absent or invalid crystal switches enhancing off for the dialog as a whole, not just for
    // this selection, since the flag set by disableEnhancing stays set.
    if (!crystal || !crystal->isValid()) {
        disableEnhancing();
        return;
    }
    const int32_t element = crystal->getElementId();
    // A crystal of element 2 fits a pet of element 2, and a wild-card crystal fits any pet.
    // onEnhanceClick applies the same rule, so a change here has to be made there too.
    const bool match = element == m_SelectedPet->getElementId() || element == managers::ElementManager::kWildCardElementId;
    showEnhancePreview(match);
    if (!match)
        return;
    // Only attack and defence grow; speed and health are the pet's own. A pet with 100 attack and
    // 80 defence and a crystal of 15 and 10 is rated at 115 and 90.
    const int32_t power = managers::CombatManager::userFriendlyPower(
        m_SelectedPet->attack() + crystal->getAttack(), m_SelectedPet->speed(),
        m_SelectedPet->defense() + crystal->getDefense(), m_SelectedPet->maxHealth());
    if (m_NewPetStatPower)
        m_NewPetStatPower->setText(
            engine::Utils::createAbbreviatedTextValueForString(rt::num::toString(power), kAbbreviateFrom));
    // The gain is the new rating less the pet's current power: 1200 against 1150 hands 50 to the
    // abbreviation, which shortens it according to kAbbreviateFrom.
    if (m_NewPetStatPowerDif)
        m_NewPetStatPowerDif->setText("(+" +
                                      engine::Utils::createAbbreviatedTextValueForString(
                                          rt::num::toString(power - m_SelectedPet->power()), kAbbreviateFrom) +
                                      ")");
}

void CrystalizePetDialog::showEnhancePreview(bool match) {
    // Once enhancing is off, this return keeps a later selection from showing again what
    // disableEnhancing hid.
    if (m_EnhancingDisabled)
        return;
    for (const auto& text :
         {m_NewPetStatPower, m_NewPetStatPowerDif, m_NewPetStatDescriptorPower, m_EnhancementTitleText})
        crystallizerShow(text, match);
    // The warning and the preview exclude each other: a mismatch hides the power texts, shows the
    // warning with its backdrop and disables the button.
    crystallizerShow(m_EnhancementWarningText, !match);
    showWarningBackdrop(!match);
    if (!m_EnhancePetButton)
        return;
    if (match)
        m_EnhancePetButton->enable();
    else
        m_EnhancePetButton->disable();
}

void CrystalizePetDialog::disableEnhancing() {
    // The flag outlasts the call: it makes showEnhancePreview return early and has initButtons
    // hide a button found later. Calling this repeatedly changes nothing more.
    m_EnhancingDisabled = true;
    for (const auto& text : {m_NewPetStatPower, m_NewPetStatPowerDif, m_NewPetStatDescriptorPower,
                             m_EnhancementTitleText, m_EnhancementWarningText})
        crystallizerShow(text, false);
    showWarningBackdrop(false);
    crystallizerShow(getChildElementByName("selectedPet"), false);
    // Looked up by display type because the first call can come from initVariablesInternal, before
    // initButtons has set m_EnhancePetButton.
    crystallizerShow(getChildElementByDisplayType("EnhanceBeastButtonMC"), false);
}

// ---- crystallising -------------------------------------------------------------------------

void CrystalizePetDialog::onCrystalizeClick() {
    // Nothing is paid or scheduled in this method. Each check either refuses and returns or lets
    // the next one run, and the confirmation steps take over at the end.
    const PetPtr pet = valuePet();
    if (!pet)
        return;
    // Played before the checks, so a refused click is heard as well.
    managers::SoundManager::playById(managers::UIManager::getDefaultButtonSound(), 0, rt::Value::null());
    if (MPTournamentManager::getPetIsInMPTournament(*pet)) {
        crystallizerRefuse("infodialog_8_title", "tournament_pet_error");
        return;
    }
    const auto& player = Player::player();
    // A missing player shares this refusal, which also lets the lines below use player without
    // another test.
    if (!player || !player->canRemovePet(*pet)) {
        crystallizerRefuse("infodialog_11_title", "infodialog_12_info");
        return;
    }
    const TilePtr tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    if (crystallizerAboveQuality(*pet, tile)) {
        crystallizerRefuse("infodialog_11_title", "infodialog_55_info");
        return;
    }
    // Having exactly the cost is enough: with a cost of 500, a balance of 500 passes and 499 is
    // refused.
    if (player->getGameVar("currency", false) < pet->calcCrystalizationCost()) {
        crystallizerRefuse("infodialog_11_title", "infodialog_14_info");
        return;
    }
    // A pet among the player's best kTopBeasts gets an extra warning first. Its answer resumes in
    // crystalizePetBestConfirmation, so the ordinary confirmation still follows.
    if (player->isTopBeast(pet, kTopBeasts)) {
        auto options = rt::Object::create();
        options->set("title", rt::Value(LocalizationManager::msg("tutorial_dialog_496_title")));
        options->set("info", rt::Value(LocalizationManager::msg("tutorial_dialog_119_desc")));
        options->set("pet", getValue(HudVariableManager::kValuePet));
        options->set("fromDialog", rt::Value(shared_from_this()));
        options->set("tile", getValue(HudVariableManager::kValueTile));
        // Held weakly: the warning may answer after this dialog closed.
        const std::weak_ptr<rt::Object> weak = weak_from_this();
        HudCreationManager::confirmationDialogCrystalPetTheBest(
            [weak](const std::vector<rt::Value>& answer) {
                const auto alive = std::static_pointer_cast<CrystalizePetDialog>(weak.lock());
                if (!alive || alive->isCleanedUp())
                    return;
                const auto at = [&answer](size_t index) {
                    return index < answer.size() ? answer[index] : rt::Value::null();
                };
                // The answer is read in the order result, pet, dialog, tile; entries that are
                // missing become null.
                alive->crystalizePetBestConfirmation(at(0).toInt32(), at(1), at(2), at(3));
            },
            rt::Value(options));
        return;
    }
    // No warning is needed for other pets, so the next step is entered directly with the result a
    // confirmed warning would give.
    crystalizePetBestConfirmation(ConfirmationDialog::kReturnTypeTrue, getValue(HudVariableManager::kValuePet),
                                  rt::Value(shared_from_this()), getValue(HudVariableManager::kValueTile));
}

void CrystalizePetDialog::crystalizePetBestConfirmation(int32_t result, const rt::Value& petValue,
                                                        const rt::Value& dialog, const rt::Value& tile) {
    if (result != ConfirmationDialog::kReturnTypeTrue)
        return;
    // The pet is taken from the argument and not from m_SelectedPet, so moving the list while the
    // warning was open does not switch the pet.
    const PetPtr pet = MonsterBinding::pet(petValue);
    if (!pet)
        return;
    // The detour through a 64-bit integer drops any fraction: 90.7 seconds would be shown as 90.
    const auto seconds = static_cast<double>(static_cast<int64_t>(pet->calcCrystallizationTime()));
    auto values = rt::Array::create();
    values->push(rt::Value(managers::TimeManager::secsToString(seconds, -1, 0)));
    // A pet defending a challenge planet is not refused here; only the text of the confirmation
    // differs.
    const bool defending = managers::AllianceManager::getPetIsDefendingChallengePlanet(*pet);
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("infodialog_12_title")));
    options->set("info", rt::Value(LocalizationManager::msg(defending ? "infodialog_66_info" : "infodialog_13_info",
                                                            rt::Value(values))));
    options->set("pet", petValue);
    options->set("fromDialog", dialog);
    options->set("tile", tile);
    options->set("sound", rt::Value(m_CrystalizePetButton ? m_CrystalizePetButton->getButtonSoundId() : -1));
    // This callback captures nothing of the dialog. The pet, the dialog and the tile come back in
    // the answer, so it needs no check that this dialog is still alive.
    HudCreationManager::confirmationDialogCrystalPet(
        [](const std::vector<rt::Value>& answer) {
            const auto at = [&answer](size_t index) {
                return index < answer.size() ? answer[index] : rt::Value::null();
            };
            BM::crystalizePetConfirmation(at(0).toInt32(), MonsterBinding::pet(at(1)),
                                          ConfirmationDialogSellPet::economyDialog(at(2)), TileValue::unwrap(at(3)));
        },
        rt::Value(options));
}

// ---- enhancing -----------------------------------------------------------------------------

void CrystalizePetDialog::onEnhanceClick() {
    const PetPtr pet = valuePet();
    if (!pet)
        return;
    managers::SoundManager::playById(managers::UIManager::getDefaultButtonSound(), 0, rt::Value::null());
    const CrystalPtr crystal = selectedCrystal();
    if (!crystal || !crystal->isValid())
        return;
    const TilePtr tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    if (crystallizerAboveQuality(*pet, tile)) {
        crystallizerRefuse("infodialog_27_title", "infodialog_54_info");
        return;
    }
    // The first attempt with a weak crystal shows a tutorial and stops. It is marked as viewed at
    // once, so the next click goes on to the confirmation. The sum is taken in 64 bits so that it
    // cannot overflow.
    if (!managers::TutorialManager::isTutorialDialogViewed(kTutorialWeakCrystal) &&
        int64_t{crystal->getAttack()} + crystal->getDefense() < kWeakCrystalPower) {
        managers::TutorialManager::showTutorialDialog(kTutorialWeakCrystal);
        managers::TutorialManager::setTutorialDialogViewed(kTutorialWeakCrystal);
        return;
    }
    const int32_t element = crystal->getElementId();
    if (element != pet->getElementId() && element != managers::ElementManager::kWildCardElementId) {
        crystallizerRefuse("infodialog_27_title", "infodialog_21_info");
        return;
    }
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("infodialog_25_title")));
    options->set("info", rt::Value(LocalizationManager::msg("infodialog_43_info")));
    options->set("sound", rt::Value(m_EnhancePetButton ? m_EnhancePetButton->getButtonSoundId() : -1));
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::confirmationDialogSimple(
        [weak](const std::vector<rt::Value>& answer) {
            const auto alive = std::static_pointer_cast<CrystalizePetDialog>(weak.lock());
            // Only the result is passed on, with 0 for an empty answer, which
            // fuseCrystalToPetCallback has to tell apart from a confirmation.
            if (alive && !alive->isCleanedUp())
                alive->fuseCrystalToPetCallback(answer.empty() ? 0 : answer[0].toInt32());
        },
        rt::Value(options));
}

void CrystalizePetDialog::fuseCrystalToPetCallback(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeTrue)
        return;
    // Read again because the selection may have changed, or the crystal may have gone, between the
    // click and the answer.
    const PetPtr pet = valuePet();
    const CrystalPtr crystal = selectedCrystal();
    if (!pet || !crystal || !crystal->isValid())
        return;
    // The slot that holds this very crystal, found before anything is paid: without
    // it the crystal would be applied and stay in storage, usable again.
    std::optional<int32_t> slot;
    // The match is by object and not by values, so of two equal crystals the one selected gives
    // the slot.
    if (m_AllAppointments) {
        for (const auto& job : *m_AllAppointments)
            if (job && job->getCrystalData() == crystal)
                slot = job->getSlot();
    }
    if (!slot) {
        rt::Log::error(kCrystallizerLog, "fuseCrystalToPetCallback: the crystal is in no storage slot; nothing enhanced");
        return;
    }
    const TilePtr tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    managers::AppointmentOptions options;
    options.petIndex = pet->getIndex();
    options.crystalData = crystal;
    // Paying and scheduling are a single call. With any code other than kAppointmentErrorNone this
    // method returns before storage is touched; only invalid options are explained to the player.
    const int32_t code =
        BM::payForAndScheduleAppointment(tile, BM::kAppointmentTypeCrystalEnhance, BM::kAppointmentSlotIdle, options);
    if (code == BM::kAppointmentErrorInvalidOptions) {
        crystallizerRefuse("infodialog_5_title", "infodialog_47_info");
        return;
    }
    if (code != BM::kAppointmentErrorNone)
        return;
    // Held: the steps below may let go of this dialog's last owner.
    const auto self = shared_from_this();
    if (const auto& player = Player::player())
        player->increaseFuseCrystalCount(m_SelectedPet);
    // The gain is worked out now, before the crystal applies; the dialog keeps its own copy
    // of the crystal, since the storage slot's is emptied next.
    auto shown = std::make_shared<tracked::CrystalDataVO>();
    shown->copy(*crystal);
    HudCreationManager::newPetStatsDialog(m_SelectedPet, shown);
    BM::completeAppointment(tile, BM::kAppointmentTypeCrystalStorage, *slot);
    // The spent crystal's storage job is completed above; the enhancement is a second job,
    // expected to be finished already. If it is not found, that is logged and the refresh below
    // still runs.
    if (const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeCrystalEnhance, BM::kAppointmentSlotFinished))
        BM::completeAppointment(tile, BM::kAppointmentTypeCrystalEnhance, job->getSlot());
    else
        rt::Log::error(kCrystallizerLog, "fuseCrystalToPetCallback: the enhancement did not finish");
    // The completions may have led to this dialog being cleaned up, in which case its lists must
    // not be rebuilt.
    if (isCleanedUp())
        return;
    if (m_CrystalSelector)
        m_CrystalSelector->resetCrystalList();
    // Storage is read again after the spent slot was emptied. If that was the last crystal,
    // enhancing goes off before checkNewSelection redraws the rest.
    readStoredCrystals();
    if (!m_AllAppointments)
        disableEnhancing();
    if (m_CrystalSelector)
        m_CrystalSelector->updateDisplay();
    if (const auto pets = petSelector())
        pets->updateDisplay();
    checkNewSelection();
}

// ---- filters and info ----------------------------------------------------------------------

void CrystalizePetDialog::onFilterClick() {
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elementFilter, uint32_t rarityFilter) {
            const auto alive = std::static_pointer_cast<CrystalizePetDialog>(weak.lock());
            if (alive && !alive->isCleanedUp())
                alive->updateListFromFilter(elementFilter, rarityFilter);
        },
        m_ElementFilter, m_RarityFilter, true);
}

void CrystalizePetDialog::updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter) {
    // Kept for the next opening of the filter dialog, even without a pet list. The list is rebuilt
    // before checkNewSelection, which would otherwise read the old centre; a filter that matches
    // no pet leads to its empty case.
    m_ElementFilter = elementFilter;
    m_RarityFilter = rarityFilter;
    if (const auto pets = petSelector()) {
        pets->setFilters(elementFilter, rarityFilter);
        pets->resetPetList();
    }
    checkNewSelection();
}

void CrystalizePetDialog::onInfoClick() {
    // A missing tutorial entry is only logged, so the click then shows nothing.
    if (const auto tag = managers::TutorialManager::getTutorialDialog(kTutorialCrystallizer))
        HudCreationManager::tutorialDialog(tag);
    else
        rt::Log::error(kCrystallizerLog, "onInfoClick: no tutorial dialog " + std::to_string(kTutorialCrystallizer));
}

// ---- clean-up ------------------------------------------------------------------------------

void CrystalizePetDialog::cleanupInternal() {
    // Undoes what initVariablesInternal and checkNewSelection published, with the same names and
    // scopes. The listeners and click functions refer to this object, so they are removed before
    // the base class cleans up.
    removeVariable(HudVariableManager::kValueTile);
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValueFilename, kCrystallizerNewCrystal);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValuePetList, kCrystallizerPetList);
    listenToSelectors(false);
    for (const auto& button : {m_CrystalizePetButton, m_InfoButton, m_EnhancePetButton, m_FilterButton})
        if (button)
            button->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
