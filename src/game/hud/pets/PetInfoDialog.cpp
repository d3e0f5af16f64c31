/*
 * Runs the card of one pet: its stats, training, evolution and talisman slot, and the arrows that
 * step through the player's other pets. The constructor takes a snapshot of the habitat pets,
 * initVariablesInternal finds the buttons and binds the pet, and updateDisplayInternal derives
 * what is visible from the pet's current state on each redraw. Stepping swaps m_PetInfo, binds
 * again and redraws the same card. Dialogs opened from here report back through weak pointers or
 * close listeners, which cleanupInternal takes off before it lets go of the pet.
 */
#include "game/hud/pets/PetInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/UpgradeStar.h"
#include "game/hud/pets/PetShare.h"
#include "game/hud/pets/TalismanPetButton.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "gpu2d/events/Event.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kPetInfoLog = "PetInfoDialog";
constexpr std::string_view kTrainTarget = "train beast button";
constexpr std::string_view kCloseTarget = "close dialog";

// The card's own element names.
constexpr const char* kEvoItemPrefix = "EvoItem";
constexpr const char* kFormatResetTexts[] = {"pet$mobyTag$description", "info$skillOneInfo", "info$skillTwoInfo"};

// Serves all four skill readers. A null pet, a missing skill list, a position past its end or an
// empty entry falls through to the last line: a title then says that there is no skill, a
// description is empty.
std::string petInfoSkillText(const engine::Pet* pet, std::size_t position, bool title) {
    if (pet) {
        const auto& skills = pet->getSkills();
        if (skills && skills->size() > position && (*skills)[position]) {
            const auto& skill = *(*skills)[position];
            return title ? skill.name() : skill.description();
        }
    }
    return title ? managers::LocalizationManager::msg("no_pet_skill") : std::string();
}

} // namespace

RT_DEFINE_CLASS(PetInfoDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<PetInfoDialog>& c) {
    // These names are what the art can read through the "info" binding, as in "info$skillOneInfo";
    // renaming one here breaks that path.
    c.reader("skillOneTitle", &PetInfoDialog::skillOneTitle)
        .reader("skillOneInfo", &PetInfoDialog::skillOneInfo)
        .reader("skillTwoTitle", &PetInfoDialog::skillTwoTitle)
        .reader("skillTwoInfo", &PetInfoDialog::skillTwoInfo)
        .reader("m_TrainAnimationProgress", &PetInfoDialog::trainAnimationProgress);
})

PetInfoDialog::PetInfoDialog(int32_t type, PetPtr pet)
    : Dialog(createArt(type == kPetInfoTypeWithTraining ? "PetInfoDialogLightWithTrainingMC" : "PetInfoDialogMC"),
             nullptr) {
    kSingleTrainTime = 5;
    m_DialogType = type;
    // A snapshot taken once. Pets can leave the player while the card is open, so updatePetInfo
    // checks each candidate again before showing it.
    if (const auto& player = Player::player()) {
        if (auto pets = player->getHabitatPets(0))
            m_AllHabitatPets = std::move(*pets);
    }
    const auto found = std::find(m_AllHabitatPets.begin(), m_AllHabitatPets.end(), pet);
    // A pet that is not in the list gets position -1. The arrows still work from there: right goes
    // to 0, left goes to -2 and wraps to the last pet.
    m_CurrentPetPosition =
        found == m_AllHabitatPets.end() ? -1 : static_cast<int32_t>(found - m_AllHabitatPets.begin());
    // Moved only after the search above, which compares against it.
    m_PetInfo = std::move(pet);
    m_WaitForEvolveResponse = false;
    // The creator asks right after the push, before the first redraw.
    m_EvolveMode = m_PetInfo && m_PetInfo->canTrain() == engine::Pet::kPetStatusMustEvolve;
    takeHome(m_PetInfo);
    const auto forge = Player::player() ? Player::player()->getCosmicForge() : nullptr;
    // Needs a forge with no construction appointment scheduled. It is worked out once per card,
    // and updateDisplayInternal hides the talisman button when it is false.
    m_CanSeeTalismans = forge && !managers::BuildingManager::isAppointmentScheduled(
                                     forge, managers::BuildingManager::kAppointmentTypeConstruction, -1);
}

PetInfoDialog::~PetInfoDialog() = default;

// Sets habitat and slot together or clears both, so a pet without a home does not keep the habitat
// of the pet shown before it.
bool PetInfoDialog::takeHome(const PetPtr& pet) {
    const auto home = pet ? managers::BuildingManager::getPetHome(pet) : nullptr;
    if (!home) {
        m_ParentHabitat = nullptr;
        m_HabitatSlot = -1;
        return false;
    }
    // Through the economy's services: the playfield's tile in the game, the home world's in tools.
    m_ParentHabitat = managers::EconomyServices::get().getTileByLuid(home->getTileLuid());
    m_HabitatSlot = home->getSlot();
    return true;
}

void PetInfoDialog::setDialogFlags() {
    m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInBack | kDialogFlagNeverHide;
}

// ---- the readers of "info" ----

std::string PetInfoDialog::skillOneTitle() const {
    return petInfoSkillText(m_PetInfo.get(), 0, true);
}
std::string PetInfoDialog::skillOneInfo() const {
    return petInfoSkillText(m_PetInfo.get(), 0, false);
}
std::string PetInfoDialog::skillTwoTitle() const {
    return petInfoSkillText(m_PetInfo.get(), 1, true);
}
std::string PetInfoDialog::skillTwoInfo() const {
    return petInfoSkillText(m_PetInfo.get(), 1, false);
}

// Names outside the list stay silent, so no sound is requested for an element without an entry
// here; "snow" plays "info_snow".
void PetInfoDialog::playElementSound(const std::string& element) {
    static constexpr std::string_view kElements[] = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};
    if (std::find(std::begin(kElements), std::end(kElements), element) == std::end(kElements))
        return;
    managers::SoundManager::play("info_" + element, 0, rt::Value::null());
}

// ---- set-up ----

void PetInfoDialog::initVariablesInternal() {
    initButtons();
    // Publishes the card itself, which is what makes the registered readers reachable. It is bound
    // once here and not in bindPet, because stepping changes the pet but not the card.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    bindPet();
    for (auto& text : m_FloatingText) {
        text = rt::TextField::create();
        text->setEmbedFonts(true);
    }
    m_ExperienceFillBar = std::dynamic_pointer_cast<BasicFillBar>(getChildElementByName("experienceone"));
    // The progress starts at 4 for a pet at the maximum level and at 0 for others; updatePetInfo
    // applies the same rule at each step.
    m_TrainAnimationProgress = m_PetInfo && m_PetInfo->level() == kMaxPetLevel ? 4 : 0;
    m_TalismanButton = std::dynamic_pointer_cast<TalismanPetButton>(getChildElementByName("talismanInfo"));
    if (m_TalismanButton)
        m_TalismanButton->addClickFunction([this](rt::MouseEvent&) { onClickTalisman(); });
    Dialog::initVariablesInternal();
}

// Used for the first pet and again at each step, where the new values take the place of the old
// ones under the same names.
void PetInfoDialog::bindPet() {
    addVariable(MonsterBinding::of(m_PetInfo), HudVariableManager::kValuePet);
    if (!m_PetInfo)
        return;
    const auto talisman = m_PetInfo->getEquipedTalisman();
    // Null is bound explicitly for a pet without a talisman; otherwise the talisman of the pet
    // shown before would stay bound after a step.
    addVariable(talisman ? rt::Value(std::static_pointer_cast<rt::Object>(talisman)) : rt::Value::null(),
                HudVariableManager::kValueCenterSelectItem);
    // Each rune slot gets its own position under its element name, "EvoItem0" with 0 and so on.
    // PetEvoItemRequirement reads it to pick its rune from the stage's list.
    for (int32_t index = 0; index < kEvoItemCount; ++index)
        addVariable(rt::Value(index), HudVariableManager::kValueIndex, kEvoItemPrefix + std::to_string(index));
}

// For clean-up only: it also removes "info", which bindPet does not put back, so it must not be
// used between two pets.
void PetInfoDialog::unbindPet() {
    for (int32_t index = 0; index < kEvoItemCount; ++index)
        removeVariable(HudVariableManager::kValueIndex, kEvoItemPrefix + std::to_string(index));
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueCenterSelectItem);
}

// Which of these exist depends on the art chosen in the constructor, so each lookup may give null
// and each use tests for it.
void PetInfoDialog::initButtons() {
    m_SellButton = findButton("SellPetInfoButtonMC");
    m_PlaceButton = findButton("MovePetInfoButtonMC");
    m_CrystalizeButton = findButton("CrystalizePetInfoButtonMC");
    m_TrainButton = findButton("TrainBeastButtonMC");
    m_EvolveButton = findButton("EvolveBeastButtonMC");
    m_RenameButton = findButton("RenameButtonMC");
    m_LevelToMaxButton = findButton("LevelToMaxButtonMC");
    m_ShareButton = findButton("ShareButtonMC");
    m_LeftArrow = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("leftArrow"));
    m_RightArrow = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("rightArrow"));
    m_MoreInfoButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("beastInfoButton"));

    if (m_SellButton)
        m_SellButton->addClickFunction([this](rt::MouseEvent&) { onSellClick(); });
    if (m_PlaceButton)
        m_PlaceButton->addClickFunction([this](rt::MouseEvent&) { onPlaceClick(); });
    if (m_CrystalizeButton) {
        m_CrystalizeButton->surpressMouseEffect(true);
        m_CrystalizeButton->addClickFunction([this](rt::MouseEvent&) { onCrystalizeClick(); });
    }
    // The tutorial target and the click are attached only when training is already allowed as the
    // card opens. updateDisplayInternal uses the same test to enable or disable the button.
    if (m_TrainButton && managers::TutorialManager::canTrain()) {
        HudServices::get().addTutorialTarget(kTrainTarget, m_TrainButton->getDisplay());
        m_TrainButton->addClickFunction([this](rt::MouseEvent&) { onTrainClick(); });
    }
    if (m_EvolveButton) {
        // Disabled until a redraw finds that the pet must evolve.
        m_EvolveButton->disable();
        m_EvolveButton->addClickFunction([this](rt::MouseEvent&) { onEvolveClick(); });
    }
    if (m_LeftArrow)
        m_LeftArrow->addClickFunction([this](rt::MouseEvent&) { onNextPetLeft(); });
    if (m_RightArrow)
        m_RightArrow->addClickFunction([this](rt::MouseEvent&) { onNextPetRight(); });
    if (m_RenameButton)
        m_RenameButton->addClickFunction([this](rt::MouseEvent&) { onRenameClick(); });
    if (m_MoreInfoButton)
        m_MoreInfoButton->addClickFunction([this](rt::MouseEvent&) { showMoreInfo(); });
    if (m_LevelToMaxButton && managers::TutorialManager::canLevelToMax())
        m_LevelToMaxButton->addClickFunction([this](rt::MouseEvent&) { preLevelToMax(); });
    if (m_ShareButton) {
        // Until the share tutorial is complete the button is hidden and gets no click.
        if (managers::TutorialManager::tutorialComplete(kShareTutorial))
            m_ShareButton->addClickFunction([this](rt::MouseEvent&) { shareThisPet(); });
        else
            m_ShareButton->getDisplay()->setVisible(false);
    }

    m_UpgradeStar = getChildElement<UpgradeStar>();
    // Gives null both for a missing child and for one that is not a HudText.
    const auto text = [this](const char* name) {
        return std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
    };
    m_PetAttack = text("pet$attack");
    m_PetDefense = text("pet$defense");
    m_PetSpeed = text("pet$speed");
    m_PetHealth = text("pet$maxHealth");
    m_PetDps = text("pet$dps");
    m_PetLevel = text("pet$level");
    m_PetLunarGain = text("pet$lunarProductionPerHour");
    if (m_PetDps)
        m_PetDps->setAbbrieviatedText(0);
    // Opening the card plays the element's sound; later pets get theirs from updatePetInfo.
    if (m_PetInfo && m_PetInfo->tag()) {
        if (const auto element = m_PetInfo->tag()->element())
            playElementSound(element->m_Name);
    }
}

// ---- redraw ----

void PetInfoDialog::setChildVisible(const char* name, bool visible) {
    // A child that this art does not have is ignored, so callers can name elements that exist in
    // only one of the layouts.
    if (auto* container = getDisplayAsContainer()) {
        if (const auto child = container->getChildByName(name))
            child->setVisible(visible);
    }
}

void PetInfoDialog::updateDisplayInternal() {
    // Without a pet only the base redraw runs; the code below uses the pet without further tests.
    if (!m_PetInfo) {
        Dialog::updateDisplayInternal();
        return;
    }
    updateCrystalStatsAmount();
    int32_t code = m_PetInfo->canTrain();
    // Refreshed on each redraw, because training or evolving changes the status while the card is
    // open. It swaps the experience bar for the rune requirements and the train button for the
    // evolve button.
    m_EvolveMode = code == engine::Pet::kPetStatusMustEvolve;
    setChildVisible("PetLevelXpBar", !m_EvolveMode);
    const bool canTrain = managers::TutorialManager::canTrain();
    if (m_TrainButton) {
        if (canTrain)
            m_TrainButton->enable();
        else
            m_TrainButton->disable();
        code = m_PetInfo->canTrain();
        m_TrainButton->getDisplay()->setVisible(code == engine::Pet::kPetStatusOk && !m_EvolveMode);
        // Starts empty and is written even when no case matches, which clears a warning left by
        // the pet shown before.
        std::string warning;
        if (code == engine::Pet::kPetStatusMaxLevel)
            warning = managers::LocalizationManager::msg("petinfo_max_level");
        else if (code == engine::Pet::kPetStatusInBreeding)
            warning = managers::LocalizationManager::msg("petinfo_in_breeding");
        else if (code == engine::Pet::kPetStatusInFusion)
            warning = managers::LocalizationManager::msg("petinfo_in_fusion");
        if (auto warningText = std::dynamic_pointer_cast<HudText>(getChildElementByName("warningText")))
            warningText->setText(warning);
    } else {
        // A layout without a train button ignores the training status, so below only the level
        // decides whether the level-to-max button shows. A pet in breeding would hide that button
        // in the other layout, but not in this one.
        code = engine::Pet::kPetStatusOk;
    }
    if (m_LevelToMaxButton) {
        if (managers::TutorialManager::canLevelToMax())
            m_LevelToMaxButton->enable();
        else
            m_LevelToMaxButton->disable();
        m_LevelToMaxButton->getDisplay()->setVisible(code == engine::Pet::kPetStatusOk &&
                                                     m_PetInfo->level() != kMaxPetLevel);
    }
    setChildVisible("attackShape", m_PetInfo->getAttackShapeFromSkills() != nullptr);
    setChildVisible("PetEvoItemRequirements", m_EvolveMode);
    if (m_EvolveButton) {
        if (m_EvolveMode)
            m_EvolveButton->enable();
        else
            m_EvolveButton->disable();
        m_EvolveButton->getDisplay()->setVisible(m_EvolveMode);
    }
    // Limited to the active dialog, so a card lying under another one does not bring up the
    // evolution tutorial. The viewed mark is set only if it is not there yet.
    if (isActive() && m_EvolveMode) {
        HudServices::get().showTutorialDialog(kEvolveTutorialDialog);
        if (!HudServices::get().isTutorialDialogViewed(kEvolveTutorialDialog))
            HudServices::get().setTutorialDialogViewed(kEvolveTutorialDialog);
    }
    if (m_TalismanButton) {
        const std::string slot = m_TalismanButton->getDisplay()->name();
        // Both variables go first, so the slot ends up with either a talisman or a rarity and not
        // with a leftover of the other kind from an earlier redraw.
        removeVariable(HudVariableManager::kValueTalisman, slot);
        removeVariable(HudVariableManager::kValueTalismanRarity, slot);
        if (const auto talisman = m_PetInfo->getEquipedTalisman()) {
            m_TalismanButton->addClickFunction([this](rt::MouseEvent&) { onClickTalisman(); });
            addVariable(rt::Value(std::static_pointer_cast<rt::Object>(talisman)), HudVariableManager::kValueTalisman,
                        slot);
            m_TalismanButton->getDisplay()->setVisible(true);
        } else {
            const auto rarities = managers::MonsterRarityManager::getAllIds();
            // Takes the fifth rarity id for the empty slot; with fewer than five ids null is bound
            // and the list is not read past its end.
            addVariable(rarities.size() > 4 ? rt::Value(rarities[4]) : rt::Value::null(),
                        HudVariableManager::kValueTalismanRarity, slot);
        }
        // Comes after the branches above because it has to override the setVisible(true) of a worn
        // talisman.
        if (!m_CanSeeTalismans)
            m_TalismanButton->getDisplay()->setVisible(false);
    }
    Dialog::updateDisplayInternal();
}

// Shows the enhancement as a whole percentage, rounded down: 3 of 8 is 37.5 and reads "37%".
// Anything under one percent, such as 1 of 200, floors to 0 and hides both the clip and the text.
void PetInfoDialog::updateCrystalStatsAmount() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    // In doubles: a maximum of 0 gives no number, which counts as 0.
    const double percent = std::floor(static_cast<double>(pet->getCrystalEnhancement()) /
                                      static_cast<double>(pet->getCrystalEnhancementMax()) * 100);
    // The finite test also guards the cast to long long below, which is undefined for an infinite
    // value or a NaN.
    const bool shown = std::isfinite(percent) && percent != 0;
    setChildVisible("crystalClip", shown);
    if (auto level = std::dynamic_pointer_cast<HudText>(getChildElementByName("crystalizationLevel")))
        level->setText(shown ? std::to_string(static_cast<long long>(percent)) + "%" : std::string());
}

// ---- stepping ----

void PetInfoDialog::onNextPetLeft() {
    onNextPet(-1);
}

void PetInfoDialog::onNextPetRight() {
    onNextPet(1);
}

void PetInfoDialog::onNextPet(int32_t delta) {
    if (!updatePetInfo(delta)) {
        // Every pet the card stepped through has left the player or its home.
        close();
        // Must not go on: closing may already have let go of m_PetInfo, which the next test
        // dereferences.
        return;
    }
    // A pet that still has an evolution skill to choose brings up that choice as soon as the
    // arrows reach it.
    if (m_PetInfo->hasUndeterminedEvolutionSkillOption(-1))
        HudCreationManager::createPetSkillsDialog(m_PetInfo);
}

// Moves the card to the next pet that can still be shown, in steps of delta (-1 or 1), wrapping at
// both ends. It returns false when none is left; m_PetInfo then still holds the old pet, and
// onNextPet closes the card.
bool PetInfoDialog::updatePetInfo(int32_t delta) {
    // The running animation belongs to the pet being left, so it ends before the pet is swapped.
    stopTrainAnimation();
    for (const char* name : kFormatResetTexts) {
        if (auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            text->resetFormat();
    }
    const auto size = static_cast<int32_t>(m_AllHabitatPets.size());
    const auto& player = Player::player();
    // A pet sold, crystallised, fused away or moved to cryo since the card opened is skipped.
    PetPtr next;
    // At most one full round, which ends on the starting pet: a player with a single pet steps
    // back to that pet. With three pets at position 2, a step right wraps to 0, and if that pet is
    // gone it goes on to 1. An empty list fails at once.
    for (int32_t tried = 0; tried < size && !next; ++tried) {
        m_CurrentPetPosition += delta;
        if (m_CurrentPetPosition < 0)
            m_CurrentPetPosition = size - 1;
        else if (m_CurrentPetPosition >= size)
            m_CurrentPetPosition = 0;
        const PetPtr& candidate = m_AllHabitatPets[static_cast<std::size_t>(m_CurrentPetPosition)];
        // The index has to lead back to this very object, so a snapshot entry whose index now
        // gives nothing or another pet is refused. The home test ensures that takeHome below finds
        // one.
        if (candidate && player && player->getPetByPetIndex(candidate->getIndex()) == candidate &&
            !candidate->inCryo() && managers::BuildingManager::getPetHome(candidate))
            next = candidate;
    }
    if (!next)
        return false;
    m_PetInfo = next;
    takeHome(m_PetInfo);
    // Has to come before the redraw, because updateCrystalStatsAmount reads the pet from the
    // binding and not from m_PetInfo.
    bindPet();
    m_TrainAnimationProgress = m_PetInfo->level() == kMaxPetLevel ? 4 : 0;
    if (m_ExperienceFillBar)
        m_ExperienceFillBar->reformatBar();
    if (const auto element = m_PetInfo->tag() ? m_PetInfo->tag()->element() : nullptr)
        playElementSound(element->m_Name);
    updateDisplay();
    return true;
}

// ---- rename, more information ----

void PetInfoDialog::onRenameClick() {
    if (!m_PetInfo)
        return;
    auto data = rt::Object::create();
    data->set("pet", MonsterBinding::of(m_PetInfo));
    // The name dialog may answer after this card has gone. The weak pointer covers a destroyed
    // card, the clean-up test one that is closed but still held somewhere.
    const std::weak_ptr<PetInfoDialog> card = sharedAs<PetInfoDialog>();
    HudCreationManager::confirmationDialogSetPetNameDialog(
        [card](const std::vector<rt::Value>& answer) {
            const auto alive = card.lock();
            if (!alive || alive->isCleanedUp())
                return;
            // A short answer is filled up with result 0 and an empty name, so neither index runs
            // past the end.
            alive->renamePetCallback(answer.empty() ? 0 : answer[0].toInt32(),
                                     answer.size() > 1 ? answer[1].toString() : std::string());
        },
        rt::Value(data));
}

void PetInfoDialog::renamePetCallback(int32_t result, const std::string& name) {
    if (result != ConfirmationDialog::kReturnTypeTrue || !m_PetInfo)
        return;
    // Drops a listener still waiting from an earlier rename, so at most one pet is listened to at
    // a time.
    stopListeningToName();
    // Remembered separately, because the arrows can move m_PetInfo to another pet before the name
    // change is reported; the listener has to come off the pet it was put on.
    m_RenamedPet = m_PetInfo;
    m_RenamedPet->events().addEventListener(engine::Pet::PET_NAME_CHANGED, rt::bind(this, &PetInfoDialog::updateName));
    // Called after the listener is in place, so that an event raised during this call is not
    // missed.
    m_PetInfo->setPetName(name);
}

// Redraws only the name text, not the whole card, and then stops listening: each rename registers
// anew.
void PetInfoDialog::updateName(gpu2d::events::Event&) {
    if (auto shown = getChildElementByName("pet$petNameAndLevel"))
        shown->updateDisplay();
    stopListeningToName();
}

void PetInfoDialog::stopListeningToName() {
    if (!m_RenamedPet)
        return;
    // Removal names the same event, object and method as the registration in renamePetCallback;
    // the two have to be changed together.
    m_RenamedPet->events().removeEventListener(engine::Pet::PET_NAME_CHANGED,
                                               rt::bind(this, &PetInfoDialog::updateName));
    m_RenamedPet = nullptr;
}

void PetInfoDialog::showMoreInfo() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    // Passes the pet's current stage, so the species information opens at the form the card shows.
    if (pet)
        HudCreationManager::beastInfoDialog(pet->tag(), pet->getEvolutionStage());
}

// ---- talisman slot ----

void PetInfoDialog::onClickTalisman() {
    if (!m_PetInfo)
        return;
    // A worn talisman wins over the cases below: its information opens even while the forge is
    // being upgraded.
    if (const auto talisman = m_PetInfo->getEquipedTalisman()) {
        listenToDialogClose(HudCreationManager::talismanInfoDialog(talisman, true, true));
        return;
    }
    const auto list = managers::TalismanManager::getEquipableTalismans();
    const auto forge = Player::player() ? Player::player()->getCosmicForge() : nullptr;
    using managers::LocalizationManager;
    // Tested before the list, so during a forge upgrade the player gets the upgrade message even
    // when there are talismans to equip. With no upgrade running, an empty or missing list leads
    // to the message that nothing can be equipped.
    if (forge && managers::BuildingManager::isAppointmentScheduled(
                     forge, managers::BuildingManager::kAppointmentTypeUpgrade, -1)) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_8_title"),
                                       LocalizationManager::msg("cosmic_forge_upgrade_error"));
    } else if (list && !list->empty()) {
        listenToDialogClose(HudCreationManager::talismanEquipDialog(m_PetInfo, nullptr));
    } else {
        HudCreationManager::infoDialog(LocalizationManager::msg("talisman_cant_dialog_title"),
                                       LocalizationManager::msg("talisman_cant_equip_info"));
    }
}

// Redraws the card once the dialog closes. A null dialog is ignored, so the result of a creation
// call can be passed in directly.
void PetInfoDialog::listenToDialogClose(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog)
        return;
    dialog->addEventListener(kEventTypeClose, rt::bind(this, &PetInfoDialog::updateTalismanInfo));
    // Held weakly, so the card does not keep closed dialogs alive. Entries stay in the list until
    // clean-up, where those that have expired are skipped.
    m_WatchedDialogs.push_back(dialog);
}

// Takes itself off the closed dialog first, then redraws, since the talisman may have been changed
// there.
void PetInfoDialog::updateTalismanInfo(rt::Event& event) {
    if (auto* closed = dynamic_cast<rt::EventDispatcher*>(event.target()))
        closed->removeEventListener(kEventTypeClose, rt::bind(this, &PetInfoDialog::updateTalismanInfo));
    updateDisplay();
}

void PetInfoDialog::onPetSkillsDialogClose(rt::Event& event) {
    if (auto* closed = dynamic_cast<rt::EventDispatcher*>(event.target()))
        closed->removeEventListener(kEventTypeClose, rt::bind(this, &PetInfoDialog::onPetSkillsDialogClose));
    updateDisplay();
}

// The counterpart of listenToDialogClose for the skill choice, with its own handler but the same
// watch list.
void PetInfoDialog::listenToSkillChoice(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog)
        return;
    dialog->addEventListener(kEventTypeClose, rt::bind(this, &PetInfoDialog::onPetSkillsDialogClose));
    m_WatchedDialogs.push_back(dialog);
}

void PetInfoDialog::stopListeningToDialogs() {
    for (const auto& watched : m_WatchedDialogs) {
        if (const auto dialog = watched.lock()) {
            // The list does not record which handler a dialog was given, so both are removed from
            // each one.
            dialog->removeEventListener(kEventTypeClose, rt::bind(this, &PetInfoDialog::updateTalismanInfo));
            dialog->removeEventListener(kEventTypeClose, rt::bind(this, &PetInfoDialog::onPetSkillsDialogClose));
        }
    }
    m_WatchedDialogs.clear();
}

// ---- the actions later work fills in ----

// onSellClick and onPlaceClick: PetInfoDialogActions.cpp.
// onCrystalizeClick: PetInfoDialogActions.cpp.
// onEvolveClick and preLevelToMax: PetInfoDialogEvolution.cpp.
void PetInfoDialog::shareThisPet() {
    if (!m_PetInfo)
        return;
    const auto& player = Player::player();
    std::vector<rt::Value> values = petShareParameters(*m_PetInfo, player ? player->getPlayerName() : std::string());
    // Paired with doneLoading under the same key in showBeastLink, which runs on a good and on a
    // bad reply alike; an early return there would leave the loading state on.
    HudManager::startLoading(kShareLoadingKey, true);
    // The card does not wait for the reply: it may be closed by then.
    managers::TransactionManager::queueList("shareBeast",
                                            managers::TransactionManager::Callback(&PetInfoDialog::showBeastLink),
                                            std::move(values));
}

// Called without a card, so it can use only the reply and shared services.
void PetInfoDialog::showBeastLink(const rt::ArrayPtr& result) {
    if (const auto links = petShareLinks(result)) {
        HudCreationManager::petShareCompleteDialog(links->collection, links->pet);
        Debug::log("we got our url collection link here: " + links->collection, 0);
        Debug::log("we got our url beast link here: " + links->pet, 0);
        Debug::log("we got our image beast link here: " + links->image, 0);
    } else {
        Debug::error("Failed to get a url when sharing our beast card");
    }
    HudManager::doneLoading(kShareLoadingKey);
}

// ---- active, clean-up ----

void PetInfoDialog::onGainedActive() {
    // Set each time the card becomes active, so the name "close dialog" points at this card's
    // close button again after another dialog was in front.
    if (m_CloseButton)
        HudServices::get().addTutorialTarget(kCloseTarget, m_CloseButton->getDisplay());
    Dialog::onGainedActive();
}

void PetInfoDialog::cleanupInternal() {
    cleanupFloatingText();
    for (const auto& button : {m_SellButton, m_PlaceButton, m_CrystalizeButton, m_EvolveButton}) {
        if (button)
            button->removeClickFunction();
    }
    if (m_TrainButton) {
        // The target is removed whenever the button exists, although initButtons registers it only
        // if training was allowed.
        HudServices::get().removeTutorialTarget(kTrainTarget, nullptr);
        m_TrainButton->removeClickFunction();
    }
    for (const auto& button : {m_LeftArrow, m_RightArrow, m_RenameButton}) {
        if (button)
            button->removeClickFunction();
    }
    if (m_UpgradeStar) {
        m_UpgradeStar->cleanup();
        m_UpgradeStar = nullptr;
    }
    if (m_TalismanButton) {
        // The same name that updateDisplayInternal bound the slot's variables under; it is read
        // from the display, so this has to happen while the button is still there.
        const std::string slot = m_TalismanButton->getDisplay()->name();
        removeVariable(HudVariableManager::kValueTalisman, slot);
        removeVariable(HudVariableManager::kValueTalismanRarity, slot);
    }
    unbindPet();
    // The flag tells whether the frame listener is attached, so it is removed only then and reset
    // together with it.
    if (m_ListeningToEnterFrame) {
        removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &PetInfoDialog::onEnterFrame));
        m_ListeningToEnterFrame = false;
    }
    // A rename's answer, or a talisman dialog or skill choice closing after the card went, finds nothing of it.
    stopListeningToName();
    stopListeningToDialogs();
    // From here on the handlers that test m_PetInfo first, such as the rename callback and the
    // talisman click, return without doing anything.
    m_PetInfo = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
