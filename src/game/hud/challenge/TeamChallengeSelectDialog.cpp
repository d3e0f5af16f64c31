/*
 * Keeps the picked team in m_SelectedPets, a vector with one entry per place, and mirrors each
 * change to the grid slot of the same index and to the list's status variable. A pet dropped from
 * the list arrives in onPetDrop and is added; one dragged off the grid comes back through
 * removePetFromSelectedList. The confirm button leads to onCloseClick, which refuses an empty
 * team, asks about a partial one and passes a full one straight to confirmLessThanTotalPets. That
 * method sends the pets to the alliance manager and closes; the cancel button closes without
 * sending.
 */
#include "game/hud/challenge/TeamChallengeSelectDialog.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/challenge/TeamChallengeScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::hud::dialog {

RT_DEFINE_CLASS(TeamChallengeSelectDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<TeamChallengeSelectDialog>&) {})

namespace {

constexpr const char* kPetList = "petList";
constexpr const char* kPetSelector = "petSelector";
constexpr const char* kSelectedBeasts = "selectedBeasts";

} // namespace

TeamChallengeSelectDialog::TeamChallengeSelectDialog() : Dialog(createArt(kSymbol), nullptr) {}

TeamChallengeSelectDialog::~TeamChallengeSelectDialog() = default;

std::string TeamChallengeSelectDialog::selectedBeastsText(int32_t picked, int32_t teamSize) {
    return std::to_string(picked) + " / " + std::to_string(teamSize);
}

void TeamChallengeSelectDialog::initClose() {
    // Confirm is installed as the dialog's close button, so its click is handled by onCloseClick,
    // while cancel gets a handler of its own that skips those checks.
    initCloseWith("DoneButtonMC");
    m_ReturnButton = findButton("CancelButtonMC");
    if (m_ReturnButton)
        m_ReturnButton->addClickFunction([this](rt::MouseEvent& event) { onReturnClick(event); });
}

void TeamChallengeSelectDialog::initVariablesInternal() {
    m_AllPetsList = std::dynamic_pointer_cast<TeamChallengeVerticalDragable>(getChildElementByName(kPetList));
    if (m_AllPetsList) {
        // The list keeps the callback, so it holds the dialog weakly and does nothing once the
        // dialog is gone.
        const std::weak_ptr<rt::Object> weak = shared_from_this();
        m_AllPetsList->addPetDropCallback([weak](const PetPtr& pet, double x, double y) {
            if (const auto self = std::static_pointer_cast<TeamChallengeSelectDialog>(weak.lock()))
                self->onPetDrop(pet, x, y);
        });
    }
    std::vector<PetPtr> candidates;
    if (const auto& player = Player::player()) {
        if (auto habitat = player->getHabitatPets(0))
            candidates = std::move(*habitat);
    }
    // The sort below dereferences both pets, so null entries have to go first.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), nullptr), candidates.end());
    // sortPetsByDps gives a signed result, and negative puts the first pet ahead. The stable sort
    // keeps pets that compare equal in habitat order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PetPtr& a, const PetPtr& b) { return engine::Pet::sortPetsByDps(*a, *b) < 0; });
    auto list = rt::Array::create();
    for (const auto& pet : candidates)
        list->push(MonsterBinding::of(pet));
    addVariable(rt::Value(list), HudVariableManager::kValuePetList, kPetList);
    addVariable(rt::Value(Player::kPartyIdAllianceChallenge), HudVariableManager::kValuePetPartyId);
    addVariable(rt::Value(true), HudVariableManager::kValuePetBpOverrider);
    m_SelectedPetList = std::dynamic_pointer_cast<TeamChallengeScrollCollection>(getChildElementByName(kPetSelector));
    Dialog::initVariablesInternal();
}

void TeamChallengeSelectDialog::updateDisplayInternal() {
    if (const auto count = std::dynamic_pointer_cast<HudText>(getChildElementByName(kSelectedBeasts)))
        count->setText(selectedBeastsText(getPetsSelected(), managers::AllianceManager::getChallengePlayerTeamSize()));
    Dialog::updateDisplayInternal();
}

void TeamChallengeSelectDialog::bindSelectedPets() {
    auto team = rt::Array::create();
    // Free places are sent as null, so an entry's index in the array stays its place in the team.
    for (const auto& pet : m_SelectedPets)
        team->push(pet ? MonsterBinding::of(pet) : rt::Value::null());
    addVariable(rt::Value(team), HudVariableManager::kValuePetStatus, kPetList);
    // Refreshes the count text, which updateDisplayInternal recomputes from the team.
    updateDisplay();
}

void TeamChallengeSelectDialog::addPetToSelectedList(const PetPtr& pet) {
    // Null marks a free place in the vector, so a null pet must not get as far as the searches
    // below.
    if (!pet)
        return;
    // The team keeps the size it had at the first pick.
    if (m_SelectedPets.empty())
        m_SelectedPets.resize(
            static_cast<size_t>(std::max(0, managers::AllianceManager::getChallengePlayerTeamSize())));
    if (std::find(m_SelectedPets.begin(), m_SelectedPets.end(), pet) != m_SelectedPets.end())
        return;
    // The first null is the lowest free place: with A, null, C on the team, a new pet takes index
    // 1 and shows in slot "pet1".
    const auto free = std::find(m_SelectedPets.begin(), m_SelectedPets.end(), nullptr);
    if (free == m_SelectedPets.end())
        return;
    *free = pet;
    if (m_SelectedPetList)
        m_SelectedPetList->addPetToList(pet, static_cast<int32_t>(free - m_SelectedPets.begin()));
    bindSelectedPets();
}

void TeamChallengeSelectDialog::removePetFromSelectedList(const PetPtr& pet) {
    if (!pet)
        return;
    // The place is set to null and not erased. Erasing would shift the later pets down and break
    // the match between vector index and grid slot.
    const auto place = std::find(m_SelectedPets.begin(), m_SelectedPets.end(), pet);
    if (place == m_SelectedPets.end())
        return;
    *place = nullptr;
    if (m_SelectedPetList)
        m_SelectedPetList->removePetFromList(static_cast<int32_t>(place - m_SelectedPets.begin()));
    bindSelectedPets();
}

int32_t TeamChallengeSelectDialog::getPetsSelected() const {
    // Counts the taken places; the vector's size would give the team size instead.
    return static_cast<int32_t>(std::count_if(m_SelectedPets.begin(), m_SelectedPets.end(),
                                              [](const PetPtr& pet) { return pet != nullptr; }));
}

void TeamChallengeSelectDialog::onPetDrop(const PetPtr& pet, double stageX, double stageY) {
    // Without a grid in the art there is no drop target, so the drop is ignored.
    if (!m_SelectedPetList)
        return;
    const std::shared_ptr<rt::DisplayObject>& selector = m_SelectedPetList->getDisplay();
    // The same stage rectangle as in the grid's own onPetDrop, read the other way round: here a
    // point inside adds the pet, there a point outside removes it.
    rt::Point corner(selector->x(), selector->y());
    if (auto* parent = selector->parent())
        corner = parent->localToGlobal(corner);
    const double scale = std::isfinite(Globals::s_GlobalScale) ? Globals::s_GlobalScale : 1;
    if (engine::MathUtils::isPointInRectScalar(stageX, stageY, corner.x, corner.y, selector->width() * scale,
                                               selector->height() * scale))
        addPetToSelectedList(pet);
}

// With a team size of 3, no pick shows a notice and leaves the dialog open, 3 picks are handed on
// at once, and 1 or 2 picks ask first.
void TeamChallengeSelectDialog::onCloseClick(rt::MouseEvent&) {
    const int32_t picked = getPetsSelected();
    if (picked == 0) {
        HudCreationManager::infoDialog(managers::LocalizationManager::msg("infodialog_8_title"),
                                       managers::LocalizationManager::msg("create_challenge_team_no_party"));
        return;
    }
    if (picked >= managers::AllianceManager::getChallengePlayerTeamSize()) {
        // A full team needs no question, so the answer "yes" is passed in directly and both ways
        // share one hand-over.
        confirmLessThanTotalPets(ConfirmationDialog::kReturnTypeTrue);
        return;
    }
    auto options = rt::Object::create();
    options->set("title", rt::Value(managers::LocalizationManager::msg("confirmation_dialog_confirm")));
    options->set("info", rt::Value(managers::LocalizationManager::msg("create_challenge_party_still_room")));
    const std::weak_ptr<rt::Object> weak = shared_from_this();
    HudCreationManager::confirmationDialogSimple(
        [weak](const std::vector<rt::Value>& arguments) {
            // The answer can come after the dialog is gone, hence the weak pointer. The first
            // argument carries the button chosen; an answer without arguments changes nothing.
            const auto self = std::static_pointer_cast<TeamChallengeSelectDialog>(weak.lock());
            if (self && !arguments.empty())
                self->confirmLessThanTotalPets(arguments.front().toInt32());
        },
        rt::Value(options));
}

void TeamChallengeSelectDialog::confirmLessThanTotalPets(int32_t result) {
    // The closed check stops a late answer from sending the team after the dialog was cancelled or
    // already confirmed.
    if (result != ConfirmationDialog::kReturnTypeTrue || isClosed())
        return;
    // A copy without the free places: A, null, C is handed on as A, C. It is kept apart from
    // m_SelectedPets, which cleanupInternal empties.
    m_HandedOn = m_SelectedPets;
    m_HandedOn.erase(std::remove(m_HandedOn.begin(), m_HandedOn.end(), nullptr), m_HandedOn.end());
    // The completion callback captures nothing, because the dialog closes on the next line and may
    // not exist when the reply comes.
    managers::AllianceManager::setChallengePets(m_HandedOn, [] { onSetChallengePetsComplete(); });
    close();
}

void TeamChallengeSelectDialog::onSetChallengePetsComplete() {
    // The map opens only if the challenge is still on and the manager now reports a team as set.
    if (managers::AllianceManager::isInAllianceChallenge() && managers::AllianceManager::hasSetChallengePets())
        managers::AllianceManager::showChallengeMap(nullptr, managers::AllianceManager::kShowChallengeMapNormal, true);
}

void TeamChallengeSelectDialog::onReturnClick(rt::MouseEvent&) {
    close();
}

void TeamChallengeSelectDialog::cleanupInternal() {
    // The button's click function holds a bare pointer to this dialog, so it must not outlive it.
    if (m_ReturnButton)
        m_ReturnButton->removeClickFunction();
    if (m_AllPetsList)
        m_AllPetsList->addPetDropCallback(nullptr);
    // These keys and names must match the ones bound in initVariablesInternal and
    // bindSelectedPets.
    removeVariable(HudVariableManager::kValuePetList, kPetList);
    removeVariable(HudVariableManager::kValuePetPartyId);
    removeVariable(HudVariableManager::kValuePetBpOverrider);
    removeVariable(HudVariableManager::kValuePetStatus, kPetList);
    m_SelectedPets.clear();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
