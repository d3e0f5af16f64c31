/*
 * Lets the player centre a pet in the left list and a talisman in the right one and equip the
 * pair. Set-up binds both lists, the portrait and the dialog itself as variables, then listens for
 * new centres, which refresh the portrait or the talisman's texts and art. Equipping goes from the
 * click through a confirmation to equipTalisman, then to a frame-by-frame rise of the talisman's
 * art with the controls inert. When the rise ends, the dialog either resets for another round or
 * closes. The centred pair is not stored but read from the lists when needed.
 */
#include "game/hud/talismans/TalismanEquipDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/player/Player.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

// These names serve twice: to find the child element and as the name its variables are bound
// under. A change to one must match the art.
constexpr const char* kPetList = "selectorLeft";
constexpr const char* kTalismanList = "selectorRight";
constexpr const char* kPortrait = "selectedPet";
constexpr const char* kTalismanArt = "selectedTalisman";
// The part after the "$" is a reader registered below, and the dialog binds itself as the info
// variable, so these texts get their content from its own methods.
constexpr const char* kTalismanName = "info$getTalismanName";
constexpr const char* kTalismanSkill = "info$getTalismanSkillDescription";

} // namespace

// Registers the text getters by name, so that they can be reached through the bound info variable.
// Renaming one here cuts off the element that names it.
RT_DEFINE_CLASS(TalismanEquipDialog, "com.vexmoor.game.hud.talismans", Dialog,
                [](rt::ClassBuilder<TalismanEquipDialog>& c) {
                    c.reader("getTalismanName", &TalismanEquipDialog::getTalismanName)
                        .reader("getTalismanSkillName", &TalismanEquipDialog::getTalismanSkillName)
                        .reader("getTalismanSkillDescription", &TalismanEquipDialog::getTalismanSkillDescription);
                })

TalismanEquipDialog::TalismanEquipDialog(PetPtr pet, TalismanPtr talisman)
    : Dialog(createArt("TalismanEquipDialogMC"), nullptr), m_TargetPet(std::move(pet)),
      m_TargetTalisman(std::move(talisman)) {}

TalismanEquipDialog::~TalismanEquipDialog() = default;

// ---- the texts ------------------------------------------------------------------------------

TalismanEquipDialog::TalismanPtr TalismanEquipDialog::centredTalisman() const {
    // Reads the list's centre afresh on each call. Null when the list is missing from the art or
    // its centre holds no talisman, as when a filter leaves nothing.
    return m_TalismanCollection ? talismanPickerCentre(*m_TalismanCollection).as<tracked::TalismanDataVO>() : nullptr;
}

// The pet counterpart of centredTalisman: it unwraps the monster bound to the list, and gives null
// without a list.
TalismanEquipDialog::PetPtr TalismanEquipDialog::centredPet() const {
    return m_PetCollection ? MonsterBinding::pet(m_PetCollection->getValue(HudVariableManager::kValuePet)) : nullptr;
}

std::string TalismanEquipDialog::getTalismanName() const {
    const auto talisman = centredTalisman();
    return talisman ? talisman->describeTalismanName() : "";
}

std::string TalismanEquipDialog::getTalismanSkillName() const {
    const auto talisman = centredTalisman();
    // A talisman may have no skill, so both steps are checked and the text is then empty.
    const auto skill = talisman ? talisman->getSkill() : nullptr;
    return skill ? skill->name() : "";
}

std::string TalismanEquipDialog::getTalismanSkillDescription() const {
    const auto talisman = centredTalisman();
    const auto skill = talisman ? talisman->getSkill() : nullptr;
    return skill ? skill->description() : "";
}

// ---- set-up ---------------------------------------------------------------------------------

void TalismanEquipDialog::initVariablesInternal() {
    auto talismans = rt::VectorObject::create(tracked::TalismanDataVO::kAlias);
    for (const auto& talisman : managers::TalismanManager::getTalismans()) {
        if (talisman)
            talismans->push(rt::Value(talisman));
    }
    addVariable(rt::Value(talismans), HudVariableManager::kValueCenterSelectList, kTalismanList);

    // A player without habitat or cryo pets has none to list: the portrait stays unbound.
    std::vector<PetPtr> pets;
    if (const auto& player = Player::player()) {
        if (auto found = player->getHabitatAndCryoPets(0))
            pets = std::move(*found);
    }
    // The nulls have to go before the sort, whose comparison dereferences both pets.
    std::erase(pets, nullptr);
    // Pets that compare as equal keep the order the player's list gave them.
    std::stable_sort(pets.begin(), pets.end(),
                     [](const PetPtr& a, const PetPtr& b) { return engine::Pet::sortPetsByDps(*a, *b) < 0; });
    auto petList = rt::VectorObject::create();
    for (const auto& pet : pets)
        petList->push(MonsterBinding::of(pet));
    addVariable(rt::Value(petList), HudVariableManager::kValuePetList, kPetList);

    m_PetCollection = std::dynamic_pointer_cast<PetListVerticalCenterLight>(getChildElementByName(kPetList));
    if (m_PetCollection) {
        m_PetCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
        m_PetCollection->setCenterPointPercentage(0.23);
        m_PetCollection->setSelectorType(PetListVerticalCenterLight::kSelectionTypeReverse);
        // Bound under the display's own name, not kPetList, so cleanup has to ask the collection
        // for that name again.
        addVariable(rt::Value(0), HudVariableManager::kValuePetStatusOverrider,
                    m_PetCollection->getDisplay()->name());
    }
    m_TalismanCollection = std::dynamic_pointer_cast<TalismanScrollCollection>(getChildElementByName(kTalismanList));
    if (m_TalismanCollection) {
        m_TalismanCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_TalismanCollection->setCenterPointPercentage(0.7);
    }

    m_SelectedPetPortrait = getChildElementByName(kPortrait);
    if (m_SelectedPetPortrait) {
        const std::string portrait = m_SelectedPetPortrait->getDisplay()->name();
        // The portrait starts with the first pet of the sorted list. A pet given to the dialog is
        // bound afterwards under the same name and so takes its place.
        if (!pets.empty())
            addVariable(MonsterBinding::of(pets.front()), HudVariableManager::kValuePet, portrait);
        if (m_TargetPet)
            addVariable(MonsterBinding::of(m_TargetPet), HudVariableManager::kValuePet, portrait);
    }
    m_SelectedTalisman = getChildElementByName(kTalismanArt);
    if (m_SelectedTalisman) {
        const double y = m_SelectedTalisman->getDisplay()->y();
        // Remembers where the art stands, so that resetAfterDance can put it back. Converting a
        // NaN or an out-of-range double to an integer is undefined, hence the check and the clamp:
        // 1e9 fits in an int32_t. The fraction is cut off, so 120.7 is kept as 120.
        m_StartingLocation = std::isfinite(y) ? static_cast<int32_t>(std::clamp(y, -1e9, 1e9)) : 0;
    }

    m_EquipButton = findButton("EquipButtonMC");
    if (m_EquipButton)
        m_EquipButton->surpressMouseEffect(true);

    // shared_from_this() works only once a shared_ptr owns the dialog, so this cannot move into
    // the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    addVariable(rt::Value(TalismanScrollCollection::kTalismanListTypeEquiped), HudVariableManager::kValueTalismanListType,
                kTalismanList);

    if (m_TalismanCollection)
        m_TalismanCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                               rt::bind(this, &TalismanEquipDialog::updateTalismanInfo));
    if (m_PetCollection)
        m_PetCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                          rt::bind(this, &TalismanEquipDialog::updatePetInfo));
    // Tells cleanup that the two centre listeners were added and have to be removed.
    m_Listening = true;

    m_FilterButtonLeft = findButton("FilterButtonMC");
    m_FilterButtonRight = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButtonRight"));
    m_InfoButton = findButton("InfoDialogButtonMC");
    setButtonsLive(true);
    Dialog::initVariablesInternal();
}

void TalismanEquipDialog::initCompletedInternal() {
    // The scrolling needs the lists filled, so it waits for this stage. The talisman's texts, art
    // and equip button are refreshed last, when the centre has been chosen.
    if (m_TargetPet && m_PetCollection)
        m_PetCollection->ScrollToPet(*m_TargetPet);
    if (m_TargetTalisman && m_TalismanCollection)
        m_TalismanCollection->ScrollToTalisman(*m_TargetTalisman);
    Dialog::initCompletedInternal();
    refreshTalismanInfo();
}

// The equip, info and close buttons and both filters: live, or inert while the talisman rises.
void TalismanEquipDialog::setButtonsLive(bool live) {
    // Removes a function only where there is one, so going inert twice does no harm. The close
    // button is special: on the first live call it keeps the function it has, but going inert
    // takes that away, and the next live call sees it has none and adds onCloseClick.
    const auto set = [live](const std::shared_ptr<ButtonElement>& button, ButtonElement::ClickFunction function) {
        if (!button)
            return;
        if (live)
            button->addClickFunction(std::move(function));
        else if (button->getClickFunction())
            button->removeClickFunction();
    };
    set(m_EquipButton, [this](rt::MouseEvent& event) { onEquipClick(event); });
    set(m_InfoButton, [this](rt::MouseEvent& event) { onInfoClick(event); });
    // The base gave the close button its function already.
    if (!live || (m_CloseButton && !m_CloseButton->getClickFunction()))
        set(m_CloseButton, [this](rt::MouseEvent& event) { onCloseClick(event); });
    set(m_FilterButtonLeft, [this](rt::MouseEvent& event) { onFilterClickLeft(event); });
    set(m_FilterButtonRight, [this](rt::MouseEvent& event) { onFilterClickRight(event); });
}

// ---- the centred pet and talisman -----------------------------------------------------------

void TalismanEquipDialog::updatePetInfo(rt::Event&) {
    refreshPetInfo();
}

// Binds the list's current pet to the portrait and redraws it. It needs both parts and otherwise
// leaves the old binding alone.
void TalismanEquipDialog::refreshPetInfo() {
    if (!m_SelectedPetPortrait || !m_PetCollection)
        return;
    const std::string portrait = m_SelectedPetPortrait->getDisplay()->name();
    addVariable(m_PetCollection->getValue(HudVariableManager::kValuePet), HudVariableManager::kValuePet, portrait);
    m_SelectedPetPortrait->updateDisplay();
}

void TalismanEquipDialog::updateTalismanInfo(rt::Event&) {
    refreshTalismanInfo();
}

void TalismanEquipDialog::refreshTalismanInfo() {
    if (auto name = std::dynamic_pointer_cast<HudText>(getChildElementByName(kTalismanName))) {
        name->resetToStartText();
        name->updateDisplay();
    }
    if (const auto skill = getChildElementByName(kTalismanSkill))
        skill->updateDisplay();
    const auto talisman = centredTalisman();
    // Without a centred talisman the art's variable is set to null, so the previous talisman does
    // not linger, and the equip button below is disabled.
    addVariable(talisman ? rt::Value(talisman) : rt::Value::null(), HudVariableManager::kValueTalisman, kTalismanArt);
    if (m_SelectedTalisman)
        m_SelectedTalisman->updateDisplay();
    if (m_EquipButton) {
        if (talisman)
            m_EquipButton->enable();
        else
            m_EquipButton->disable();
    }
}

// ---- equipping ------------------------------------------------------------------------------

void TalismanEquipDialog::onEquipClick(rt::MouseEvent&) {
    // A click counts only with both a pet and a talisman centred, so no confirmation opens for
    // half a pair.
    const auto pet = centredPet();
    const auto talisman = centredTalisman();
    if (!pet || !talisman)
        return;
    auto options = rt::Object::create();
    options->set("title", LocalizationManager::msg("confirmation_dialog_confirm"));
    // canEquipTalisman() only chooses the explanation here; both cases ask the same question and
    // share the callback.
    options->set("info", LocalizationManager::msg(pet->canEquipTalisman() ? "talisman_equip_info"
                                                                          : "talisman_equip_soulbound_info"));
    // Falls back to -1 when there is no equip button to take the sound from.
    options->set("sound", m_EquipButton ? m_EquipButton->getButtonSoundId() : -1);
    // The confirmation may outlive this dialog. A weak pointer neither keeps the dialog alive nor
    // dangles: the answer is dropped if the dialog is gone or closed, or if no argument came with
    // it.
    const std::weak_ptr<HudElement> weak = std::static_pointer_cast<HudElement>(shared_from_this());
    HudCreationManager::confirmationDialogSimple(
        [weak](const std::vector<rt::Value>& arguments) {
            const auto self = std::dynamic_pointer_cast<TalismanEquipDialog>(weak.lock());
            if (self && !self->isClosed() && !arguments.empty())
                self->equipTalisman(arguments.front().toInt32());
        },
        rt::Value(options));
}

void TalismanEquipDialog::equipTalisman(int32_t answer) {
    // Only an answer of 1 equips. The m_Dancing check keeps a second answer from equipping again
    // while the art is still rising.
    if (answer != 1 || m_Dancing)
        return;
    // The pair is read again at the time of the answer, so either half may be missing by now even
    // though the click had both.
    const auto pet = centredPet();
    const auto talisman = centredTalisman();
    if (!pet || !talisman)
        return;
    // The pet changes first, so that the list entry and the portrait redrawn after it show the new
    // state before the controls go inert.
    pet->equipTalisman(talisman);
    if (m_PetCollection)
        m_PetCollection->updateSelectedElement();
    if (m_SelectedPetPortrait)
        m_SelectedPetPortrait->updateDisplay();
    startTheFusionDance();
}

void TalismanEquipDialog::listenToDance(bool on) {
    // Makes the call repeatable: the frame listener is never added twice, and cleanup can switch
    // it off without knowing whether the art was rising.
    if (on == m_Dancing)
        return;
    const auto listener = rt::bind(this, &TalismanEquipDialog::theFusionDance);
    if (on)
        m_Display->addEventListener(rt::Event::kEnterFrame, listener);
    else
        m_Display->removeEventListener(rt::Event::kEnterFrame, listener);
    m_Dancing = on;
}

void TalismanEquipDialog::startTheFusionDance() {
    if (m_PetCollection)
        m_PetCollection->disable();
    if (m_TalismanCollection)
        m_TalismanCollection->disable();
    // Takes the click functions off the buttons, close included, so the player cannot start
    // anything else until the rise is over.
    setButtonsLive(false);
    // Back to 0 before the listener starts, so each round begins with the same pause.
    m_FusionDanceSteps = 0;
    listenToDance(true);
}

// Runs once per frame. The art rests while the step count is 0 to 5, then moves up. At step 6 the
// power is 0, so it moves by the full kFusionDanceSpeed; at step 7 that is multiplied by the
// friction once, at step 8 twice.
void TalismanEquipDialog::theFusionDance(rt::Event&) {
    const auto& art = m_SelectedTalisman ? m_SelectedTalisman->getDisplay() : nullptr;
    if (art && m_FusionDanceSteps > 5) {
        const double step = kFusionDanceSpeed * std::pow(kFusionDanceFriction, m_FusionDanceSteps - 6);
        // The lower bound of 1 keeps the art moving however small the power gets; without it the
        // art might never reach its goal and the controls would stay inert. std::clamp also
        // requires kFusionDanceSpeed to be at least 1.
        art->setY(art->y() - std::clamp(step, 1.0, kFusionDanceSpeed));
    }
    ++m_FusionDanceSteps;
    // Smaller y is higher up, so the rise goes on until y is at or below kFusionDanceDistance.
    // Without art there is nothing to wait for and the first frame ends it.
    if (art && art->y() > kFusionDanceDistance)
        return;
    // The listener goes before either outcome, and m_Dancing turns false with it, so the back
    // button works again after a reset.
    listenToDance(false);
    if (managers::TalismanManager::getEquipableTalismans())
        resetAfterDance();
    else
        close();
}

// Undoes startTheFusionDance and returns the art to its stored position. The list is reset before
// the refresh, because the refresh reads the new centre, and the buttons are live before it,
// because it has the last word on whether equip is enabled.
void TalismanEquipDialog::resetAfterDance() {
    if (m_PetCollection)
        m_PetCollection->enable();
    if (m_TalismanCollection)
        m_TalismanCollection->enable();
    setButtonsLive(true);
    if (m_SelectedTalisman)
        m_SelectedTalisman->getDisplay()->setY(m_StartingLocation);
    if (m_TalismanCollection)
        m_TalismanCollection->resetList();
    refreshTalismanInfo();
}

void TalismanEquipDialog::onAndroidBackButton() {
    // The back key does not go through the buttons, so making them inert is not enough; it is
    // ignored here while the art rises.
    if (m_Dancing)
        return;
    Dialog::onAndroidBackButton();
}

// ---- filters and the tutorial ---------------------------------------------------------------

void TalismanEquipDialog::onFilterClickLeft(rt::MouseEvent&) {
    const std::weak_ptr<HudElement> weak = std::static_pointer_cast<HudElement>(shared_from_this());
    // The filter dialog gets the choice made last time and may answer after this dialog has gone,
    // hence the weak pointer.
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elements, uint32_t rarity) {
            if (const auto self = std::dynamic_pointer_cast<TalismanEquipDialog>(weak.lock()))
                self->updateListFromFilterLeft(elements, rarity);
        },
        m_ElementFilterLeft, m_RarityFilterLeft, true);
}

void TalismanEquipDialog::onFilterClickRight(rt::MouseEvent&) {
    const std::weak_ptr<HudElement> weak = std::static_pointer_cast<HudElement>(shared_from_this());
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elements, uint32_t rarity) {
            // The right list is filtered by rarity alone: 0 is passed for the elements, and the
            // elements that come back are ignored by updateListFromFilterRight.
            if (const auto self = std::dynamic_pointer_cast<TalismanEquipDialog>(weak.lock()))
                self->updateListFromFilterRight(elements, rarity);
        },
        0, m_RarityFilterRight, false);
}

void TalismanEquipDialog::updateListFromFilterLeft(uint32_t elements, uint32_t rarity) {
    // Stored even if there is no list, so the next filter dialog opens with this choice.
    m_ElementFilterLeft = elements;
    m_RarityFilterLeft = rarity;
    if (!m_PetCollection)
        return;
    // The order matters: the filters must be set before the list is rebuilt, and the portrait
    // takes its pet from the rebuilt list.
    m_PetCollection->setFilters(elements, rarity);
    m_PetCollection->resetPetList();
    refreshPetInfo();
}

void TalismanEquipDialog::updateListFromFilterRight(uint32_t, uint32_t rarity) {
    m_RarityFilterRight = rarity;
    if (!m_TalismanCollection)
        return;
    // Same order as on the left. If no talisman passes the filter, the refresh clears the art and
    // disables equip.
    m_TalismanCollection->setFilters(rarity);
    m_TalismanCollection->resetList();
    refreshTalismanInfo();
}

void TalismanEquipDialog::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::tutorialDialog(HudServices::get().getTutorialDialog(kEquipTutorial));
}

// ---- the end --------------------------------------------------------------------------------

void TalismanEquipDialog::cleanupInternal() {
    // Skipped if set-up never got as far as adding the listeners. The flag is cleared so that a
    // second cleanup does not remove them again.
    if (m_Listening) {
        if (m_TalismanCollection)
            m_TalismanCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                                      rt::bind(this, &TalismanEquipDialog::updateTalismanInfo));
        if (m_PetCollection)
            m_PetCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                                 rt::bind(this, &TalismanEquipDialog::updatePetInfo));
        m_Listening = false;
    }
    // Closed by the manager while the talisman rises: the frame listener goes too.
    listenToDance(false);
    // Must give the name used when the pet was bound, which is the portrait's display name;
    // kPortrait stands in when there is no such child.
    const std::string portrait = m_SelectedPetPortrait ? m_SelectedPetPortrait->getDisplay()->name() : kPortrait;
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValuePet, portrait);
    removeVariable(HudVariableManager::kValueCenterSelectList, kTalismanList);
    removeVariable(HudVariableManager::kValuePetList, kPetList);
    removeVariable(HudVariableManager::kValueTalismanListType, kTalismanList);
    // The collection is still needed here for its display name. Without a collection the variable
    // was never bound.
    if (m_PetCollection)
        removeVariable(HudVariableManager::kValuePetStatusOverrider, m_PetCollection->getDisplay()->name());
    removeVariable(HudVariableManager::kValueTalisman, kTalismanArt);
    // The click functions hold a plain pointer to this dialog, so they must not stay on the
    // buttons once it goes.
    setButtonsLive(false);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
