/*
 * Lets the player fill the party chosen by m_WhichParty by dragging pets between a scrolling list
 * and six slots. initVariablesInternal gathers the pets on offer, takes a snapshot of the party as
 * it opened and binds both to the HUD; drags then only preview the size, while drops go through
 * setPartyPet, which writes to the Player at once. Since edits are live, Revert works by writing
 * the snapshot back, and Confirm only judges the party already stored. Tournament sessions also
 * keep the pet indices in m_TournamentPets, which close() saves under the event's id. The ways out
 * shown here all end in close(), which takes effect once.
 */
#include "game/hud/battle/SpaceshipDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudDragable.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <cmath>

namespace game::hud::dialog {

namespace {

constexpr const char* kSpaceshipLog = "SpaceshipDialog";
// The slot parser in initVariablesInternal reads the digit at position 5, the length of this
// prefix, so the two have to change together.
constexpr std::string_view kSpaceshipSlotPrefix = "party";
constexpr const char* kSpaceshipPetList = "petList";
constexpr const char* kSpaceshipPetStatusOverrider = "petStatusOverrider";
constexpr const char* kSpaceshipPetBpOverrider = "petBpOverrider";
constexpr const char* kSpaceshipPetInfoOverrider = "petInfoOverrider";
constexpr const char* kSpaceshipChallengePlayer = "challengePlayer";
constexpr const char* kSpaceshipLimit = "spaceshipLimit";
// PetStatusIcon's "show none" and "hide none".
constexpr int32_t kSpaceshipPetStatusDontShow = 15;
constexpr int32_t kSpaceshipPetStatusNone = 0;

// Gives null for an option that was not passed, so the casts and unwraps in the constructor treat
// a missing option and a null one alike and leave the member empty.
rt::Value spaceshipOption(const rt::Value& options, std::string_view key) {
    return engine::Utils::getObjectVal(options, key, rt::Value::null());
}

// An empty slot counts as size 0, which lets the drag and drop sums subtract an occupant without
// first asking whether there is one.
int32_t spaceshipPetSize(const SpaceshipDialog::PetPtr& pet) {
    return pet && pet->tag() ? pet->tag()->spaceShipSlots() : 0;
}

// Builds the name a slot's variables are bound under, for example "party3" for slot 3. It has to
// match the name of the art's slot element.
std::string spaceshipSlotName(int32_t slot) {
    return std::string(kSpaceshipSlotPrefix) + std::to_string(slot);
}

} // namespace

// Registers the class with the runtime under its package name and with Dialog as its base; the
// empty builder adds nothing further.
RT_DEFINE_CLASS(SpaceshipDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<SpaceshipDialog>&) {})

SpaceshipDialog::SpaceshipDialog(int32_t whichParty, bool allowNoPets, const rt::Value& options)
    : Dialog(createArt("SpaceshipDialogMC"), nullptr) {
    m_RarityFilter = 0;
    m_ElementFilter = 0;
    m_WhichParty = whichParty;
    m_AllowNoPets = allowNoPets;
    m_CloseCampaignOnBadParty =
        engine::Utils::getObjectVal(options, "closeCampaignOnBadParty", rt::Value(false)).toBoolean();
    // The options decide the kind of session: at most one source of limits is consulted later,
    // with the planet taking precedence over the arena challenge.
    m_ChallengePlanet = managers::ChallengePlanetValue::unwrap(spaceshipOption(options, "challengePlanet"));
    m_ChallengePlayerStateValue = spaceshipOption(options, "challengePlayerState");
    m_ChallengePlayerState = managers::ChallengePlayerStateValue::unwrap(m_ChallengePlayerStateValue);
    // A value that does not unwrap to a player state is dropped as well, so the raw value and the
    // unwrapped pointer are either both set or both empty. The raw value is what gets bound for
    // the HUD later.
    if (!m_ChallengePlayerState)
        m_ChallengePlayerStateValue = rt::Value::null();
    m_ArenaChallenge = spaceshipOption(options, "arenaChallenge").as<managers::vo::ChallengeTag>();
    m_TournamentPlayer = spaceshipOption(options, "tournamentPlayer").as<TournamentPlayer>();
    const auto card = spaceshipOption(options, "tournamentDialogInfo").as<TournamentMultiplayerInfoDialog>();
    m_TournamentDialogInfo = card;
    // The card itself is held weakly and may go away while the editor is open. This flag remembers
    // that the editor was opened from one, so the rules that depend on it do not change halfway
    // through.
    m_HasTournamentDialogInfo = card != nullptr;
    m_Event = spaceshipOption(options, "tournamentEvent").as<TournamentEvent>();
    // The array exists only for tournament sessions, and its presence is what the other methods
    // test before mirroring a change. -1 marks an empty slot, the same value setPartyPet uses for
    // no pet.
    if (m_TournamentPlayer || m_Event) {
        m_TournamentPets.emplace();
        m_TournamentPets->fill(-1);
    }
}

SpaceshipDialog::~SpaceshipDialog() = default;

void SpaceshipDialog::setDialogFlags() {
    m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;
}

void SpaceshipDialog::constructed() {
    Dialog::constructed();
    // Registers the target with an empty display object for as long as the dialog lives;
    // cleanupInternal removes it with the same null.
    HudServices::get().addTutorialTarget(managers::TutorialManager::kTargetPartyWindowHidden,
                                         std::shared_ptr<rt::DisplayObject>());
}

bool SpaceshipDialog::hasTournamentDialog() const {
    return m_HasTournamentDialogInfo;
}

// ---- set-up ----

std::vector<SpaceshipDialog::PetPtr> SpaceshipDialog::takeAvailablePets() const {
    // Each party kind has its own source of pets. When the object a source needs is absent, such
    // as an arena challenge for the trial party, the list stays empty and the dialog still opens.
    std::vector<PetPtr> pets;
    switch (m_WhichParty) {
    case Player::kPartyIdDefault:
        if (const auto& player = Player::player()) {
            if (auto habitat = player->getHabitatPets(0))
                pets = std::move(*habitat);
        }
        break;
    case Player::kPartyIdAllianceChallenge:
        pets = managers::AllianceManager::getAvailableChallengePets(m_ChallengePlanet.get());
        break;
    case Player::kPartyIdChallenge:
        if (m_ArenaChallenge)
            pets = managers::ChallengeManager::getAvailableChallengePets(*m_ArenaChallenge);
        break;
    case Player::kPartyIdTournament:
        if (m_Event)
            pets = MPTournamentManager::getAvailableTournamentPets(*m_Event);
        break;
    default:
        rt::Log::error(kSpaceshipLog, "no party " + std::to_string(m_WhichParty) + ": no pets to choose from");
        break;
    }
    // Nulls have to go before the sort, because the comparison dereferences both pets. The stable
    // sort keeps pets that compare equal in the order their source gave them.
    pets.erase(std::remove(pets.begin(), pets.end(), nullptr), pets.end());
    std::stable_sort(pets.begin(), pets.end(),
                     [](const PetPtr& a, const PetPtr& b) { return engine::Pet::sortPetsByDps(*a, *b) < 0; });
    return pets;
}

// Prepares the dialog's state and bindings in a fixed order: the slots and the offered pets come
// first, then the party is cleaned against them, then the texts and variables are made from the
// cleaned party. The base class runs last, when all of these are in place.
void SpaceshipDialog::initVariablesInternal() {
    const auto& player = Player::player();
    // 1. The dialog and the pet status marks.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    // A session opened with only a tournament event, and no tournament player, keeps the status
    // marks.
    const bool hideStatus = m_ChallengePlanet || m_ArenaChallenge || m_TournamentPlayer;
    addVariable(rt::Value(hideStatus ? kSpaceshipPetStatusDontShow : kSpaceshipPetStatusNone),
                kSpaceshipPetStatusOverrider);

    // 2. The six slots, by the digit after "party".
    const std::weak_ptr<SpaceshipDialog> weakSelf =
        std::static_pointer_cast<SpaceshipDialog>(shared_from_this());
    // The callbacks are handed to elements that are themselves children of this dialog, so they
    // hold it weakly; a strong pointer would form a cycle and keep the dialog alive.
    auto onDrag = [weakSelf](const PetPtr& pet, double x, double y) {
        if (const auto self = weakSelf.lock())
            self->onPetDrag(pet, x, y);
    };
    auto onDrop = [weakSelf](const PetPtr& pet, double x, double y) {
        if (const auto self = weakSelf.lock())
            self->onPetDrop(pet, x, y);
    };
    for (const auto& child : m_Children) {
        const std::string& name = child->getDisplay()->name();
        auto slotElement = std::dynamic_pointer_cast<HudDragable>(child);
        // Other children share the prefix, such as "partySizeText", so the element must also be
        // draggable to count as a slot.
        if (!slotElement || name.compare(0, kSpaceshipSlotPrefix.size(), kSpaceshipSlotPrefix) != 0)
            continue;
        // Only the character after the prefix is read: "party3" gives '3' - '0' = 3, while a bare
        // "party" gives -1 and is logged and skipped.
        const int32_t slot = name.size() > 5 ? name[5] - '0' : -1;
        if (slot < 0 || slot >= kSlotCount) {
            rt::Log::error(kSpaceshipLog, "the slot " + name + " names no slot 0 to 5");
            continue;
        }
        // A draggable slot that is not a portrait gets no callbacks, yet it is still stored below
        // and so can still receive a drop.
        if (auto portrait = std::dynamic_pointer_cast<PetProfileIconDragable>(slotElement)) {
            portrait->addPetDragCallback(onDrag);
            portrait->addPetDropCallback(onDrop);
        }
        m_PartyHud[static_cast<size_t>(slot)] = slotElement;
    }

    // 3. The pets the party kind may take, strongest first.
    m_AvailablePets = takeAvailablePets();

    // 4. A trial party that outgrew the trial's ship starts empty.
    if (player && m_WhichParty == Player::kPartyIdChallenge &&
        getTotalSpaceShipSize() < player->getCurrentSpaceShipSize(m_WhichParty))
        player->clearParty(m_WhichParty);

    // 5. The party as it opened.
    const int32_t eventId = m_Event ? m_Event->m_Id : -1;
    // The snapshot is taken after the trial party may have been cleared, so Revert cannot bring
    // back a party that was too big for the ship.
    if (player)
        m_InitialPetSetup = player->createPartyAsPets(true, m_WhichParty, eventId);
    // Without a player the snapshot is still empty here. Padding it with nulls gives the loops
    // below their six entries to index.
    m_InitialPetSetup.resize(kSlotCount);

    // 6. A pet the list does not offer leaves the party.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        PetPtr& pet = m_InitialPetSetup[static_cast<size_t>(slot)];
        if (!pet)
            continue;
        // The search compares pointers, so a pet counts as offered only if the list holds the very
        // same object, not another one with equal data.
        const bool offered = std::find(m_AvailablePets.begin(), m_AvailablePets.end(), pet) != m_AvailablePets.end();
        if (!offered) {
            // The removal is made in the player's party and the snapshot alike. If only one were
            // changed, Revert would put the unavailable pet back or the slots would show a party
            // the player does not have.
            if (player)
                player->removeFromParty(pet->getIndex(), m_WhichParty);
            pet = nullptr;
            if (m_TournamentPets)
                (*m_TournamentPets)[static_cast<size_t>(slot)] = -1;
        } else if (m_TournamentPets) {
            (*m_TournamentPets)[static_cast<size_t>(slot)] = pet->getIndex();
        }
    }

    // 7. The size and power texts.
    m_SizeText = std::dynamic_pointer_cast<HudText>(getChildElementByName("partySizeText"));
    m_PowerText = std::dynamic_pointer_cast<HudText>(getChildElementByName("partyPowerText"));
    // The -1 asks for the party as stored, which by now has lost the pets that were not offered.
    showSpaceShipSize(-1);

    // 8. Tournament parties have no ship-size limit.
    if (hasTournamentDialog() || m_TournamentPlayer) {
        for (const char* name : {"partySizeText", "partySizeSymbol"}) {
            if (const auto element = getChildElementByName(name))
                element->getDisplay()->setVisible(false);
        }
        addVariable(rt::Value(true), kSpaceshipPetBpOverrider);
        // Remembered so that cleanupInternal removes this variable only when it was bound;
        // m_ChallengePlayerBound does the same for the challenge player.
        m_BpOverriderBound = true;
    }

    // 9. The list and the bindings it reads.
    m_PetList = std::dynamic_pointer_cast<PetListVerticalDragable>(getChildElementByName(kSpaceshipPetList));
    if (m_PetList) {
        m_PetList->addPetDragCallback(onDrag);
        m_PetList->addPetDropCallback(onDrop);
    }
    // The array keeps the order of m_AvailablePets, so the list receives the pets already sorted.
    auto list = rt::Array::create();
    for (const auto& pet : m_AvailablePets)
        list->push(MonsterBinding::of(pet));
    addVariable(rt::Value(list), HudVariableManager::kValuePetList, kSpaceshipPetList);
    addVariable(rt::Value(m_WhichParty), HudVariableManager::kValuePetPartyId);
    if (m_ChallengePlayerState) {
        addVariable(m_ChallengePlayerStateValue, kSpaceshipChallengePlayer);
        m_ChallengePlayerBound = true;
    } else if (const auto shield = getChildElementByName("shield")) {
        shield->getDisplay()->setVisible(false);
    }
    addVariable(rt::Value(getTotalSpaceShipSize()), kSpaceshipLimit);

    // 10. The opening party in its slots.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        // Only filled slots are bound at opening. A slot emptied later keeps its variable, bound
        // to a null pet, until cleanupInternal removes it.
        if (const PetPtr& pet = m_InitialPetSetup[static_cast<size_t>(slot)])
            setPartyPetVariable(slot, pet);
    }
    Dialog::initVariablesInternal();
}

void SpaceshipDialog::initClose() {
    Dialog::initClose();
    // The home and trial parties are left through Confirm only.
    if (m_CloseButton && !m_ChallengePlanet && m_WhichParty != Player::kPartyIdTournament)
        m_CloseButton->getDisplay()->setVisible(false);
    m_ConfirmButton = findButton("ConfirmButtonMC");
    if (m_ConfirmButton) {
        // The button handlers hold a plain pointer to the dialog, which is why cleanupInternal has
        // to take them off the buttons again.
        m_ConfirmButton->addClickFunction([this](rt::MouseEvent&) { onConfirmClick(); });
        HudServices::get().addTutorialTarget(managers::TutorialManager::kTargetSpaceshipConfirm,
                                             m_ConfirmButton->getDisplay());
    }
    m_RevertButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("revert"));
    // The art may name its revert button or only carry it by class, so the name is tried first and
    // the class second. If neither is found, the dialog simply has no Revert.
    if (!m_RevertButton)
        m_RevertButton = findButton("RevertChangesDialogButtonMC");
    if (m_RevertButton)
        m_RevertButton->addClickFunction([this](rt::MouseEvent&) { onRevertClick(); });
    m_FilterButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButton"));
    if (m_FilterButton) {
        m_FilterButton->addClickFunction([this](rt::MouseEvent&) { onFilterClick(); });
        m_FilterButton->setEnabled(managers::TutorialManager::showShipFilter());
    }
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent&) { onInfoClick(); });
}

// ---- sizes ----

int32_t SpaceshipDialog::getTotalSpaceShipSize() const {
    // The planet's own maximum wins over everything else, then the arena challenge's limit, and
    // only without either does the player's ship decide.
    if (m_ChallengePlanet)
        return m_ChallengePlanet->getBeastPointMax();
    if (m_ArenaChallenge) {
        // The limit counts pets of the tournament's rarity, so it is turned into room by
        // multiplying with that rarity's slots: a limit of 4 and a rarity of 5 slots give 20. A
        // limit of -1 means none was set and takes the default.
        int32_t limit = managers::ChallengeManager::getBeastLimit(m_ArenaChallenge->m_ChallengeActions);
        if (limit == -1)
            limit = kDefaultBeastLimit;
        const auto tournament = managers::ChallengeManager::getTournamentFromChallenge(*m_ArenaChallenge);
        const auto rarity =
            tournament ? managers::MonsterRarityManager::getRarity(rt::Value(tournament->m_Rarity)) : nullptr;
        if (!rarity) {
            rt::Log::error(kSpaceshipLog, "the trial " + m_ArenaChallenge->m_LocNameTag +
                                              " has no tournament of a known rarity: no room in the ship");
            return 0;
        }
        // The product is made in 64 bits and clamped, since two large 32-bit factors would
        // overflow before any check could see it.
        const int64_t total = static_cast<int64_t>(limit) * rarity->m_SpaceShipSlots;
        return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    }
    const auto& player = Player::player();
    return player ? player->getTotalSpaceShipSize(-1) : 0;
}

// This counts pets, whereas getTotalSpaceShipSize measures the room they take up; Confirm checks
// the two separately.
int32_t SpaceshipDialog::getMaxPetsInParty() const {
    return m_ChallengePlayerState ? m_ChallengePlayerState->getMaxPetsInParty() : kSlotCount;
}

int32_t SpaceshipDialog::currentSize() const {
    const auto& player = Player::player();
    return player ? player->getCurrentSpaceShipSize(m_WhichParty) : 0;
}

SpaceshipDialog::PetPtr SpaceshipDialog::partyPet(int32_t slot) const {
    const auto& player = Player::player();
    return player ? player->getPetFromPartySlot(slot, m_WhichParty) : nullptr;
}

// The fraction is dropped after each addition, not once at the end: powers of 10.7 and 5.6 give
// 10, then 15, where a plain sum of 16.3 would give 16. A total that is not finite shows as 0, as
// it cannot be converted to an integer.
int32_t SpaceshipDialog::partyPower() const {
    double power = 0;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (const PetPtr pet = partyPet(slot))
            power = std::trunc(power + pet->power());
    }
    return std::isfinite(power) ? static_cast<int32_t>(std::clamp<double>(power, INT32_MIN, INT32_MAX)) : 0;
}

// Drops pass -1 to show the stored party, while a drag passes its previewed size. The power text
// is taken from the stored party either way, so it does not move during a drag.
void SpaceshipDialog::showSpaceShipSize(int32_t used) {
    if (used == -1)
        used = currentSize();
    const int32_t capacity = getTotalSpaceShipSize();
    if (m_SizeText) {
        m_SizeText->setText(std::to_string(used) + " / " + std::to_string(capacity));
        // The text keeps its valid look when the ship is exactly full, so 20 / 20 is fine and 21 /
        // 20 is not.
        m_SizeText->setValidFormat(capacity >= used);
    }
    if (m_PowerText)
        m_PowerText->setText(engine::Utils::numberWithCommas(partyPower()));
}

// Returns the first slot whose display contains the point, so the lower number wins if two
// overlap, and -1 when the point is outside them all. Callers read -1 as a place outside the
// party.
int32_t SpaceshipDialog::getPartySlotAt(double x, double y) const {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const auto& element = m_PartyHud[static_cast<size_t>(slot)];
        if (element && element->getDisplay()->hitTestPoint(x, y, false))
            return slot;
    }
    return -1;
}

// ---- dragging ----

void SpaceshipDialog::onPetDrag(const PetPtr& pet, double x, double y) {
    // Only the size text changes here; nothing is stored until the drop. The size can change only
    // when a pet enters or leaves the party, so moving between two slots, or dragging from the
    // list over empty space, shows the current size.
    const auto& player = Player::player();
    if (!pet || !player || isClosed())
        return;
    const int32_t target = getPartySlotAt(std::trunc(x), std::trunc(y));
    const int32_t source = player->getPartySlotFromPet(pet->getIndex(), m_WhichParty);
    const int32_t current = currentSize();
    int64_t previewed = current;
    if (target >= 0 && source < 0) {
        // For example, at 18 used, a list pet of size 5 held over an occupant of size 3 previews
        // 18 + 5 - 3 = 20.
        previewed += spaceshipPetSize(pet);
        if (const PetPtr occupant = partyPet(target))
            previewed -= spaceshipPetSize(occupant);
    } else if (target < 0 && source >= 0) {
        previewed -= spaceshipPetSize(pet);
    }
    showSpaceShipSize(static_cast<int32_t>(std::clamp<int64_t>(previewed, INT32_MIN + 1, INT32_MAX)));
}

// Turns the end of a drag into one of three edits: a list pet replaces the occupant of a slot, a
// party pet trades places with another slot, or a party pet dropped outside the slots leaves the
// party.
void SpaceshipDialog::onPetDrop(const PetPtr& pet, double x, double y) {
    const auto& player = Player::player();
    if (!pet || !player || isClosed())
        return;
    const int32_t target = getPartySlotAt(std::trunc(x), std::trunc(y));
    const int32_t source = player->getPartySlotFromPet(pet->getIndex(), m_WhichParty);
    // Covers a pet put back on its own slot and also a list pet dropped outside the slots, where
    // both values are -1. Redrawing the size undoes the preview of the drag.
    if (target == source) {
        showSpaceShipSize(-1);
        return;
    }
    PetPtr occupant;
    if (target >= 0) {
        // The occupant has to be read before the target slot is overwritten, because it is needed
        // afterwards to fill the source slot.
        occupant = partyPet(target);
        const int64_t current = currentSize();
        int64_t after = current;
        if (source < 0)
            after += spaceshipPetSize(pet) - spaceshipPetSize(occupant);
        // An oversized party may still be changed as long as it does not grow. With 25 used of 20,
        // swapping a pet of 5 for one of 3 gives 23 and passes, while with 18 of 20, an exchange
        // that ends at 21 is refused. A trade between slots leaves the size as it was and so
        // passes, and a tournament player has no limit.
        const bool allowed = after <= getTotalSpaceShipSize() || after <= current || m_TournamentPlayer;
        if (!allowed) {
            const char* text = m_ChallengePlanet   ? "challenge_planet_maxbp"
                               : m_ArenaChallenge ? "trials_team_req"
                                                  : "infodialog_29_info";
            showRefusal("infodialog_21_title", managers::LocalizationManager::msg(text));
            showSpaceShipSize(-1);
            return;
        }
        setPartyPet(target, pet);
    }
    // A pet from a slot: the occupant takes its place, or the slot empties.
    if (source >= 0)
        setPartyPet(source, target >= 0 ? occupant : nullptr);
    showSpaceShipSize(-1);
}

// The one place where a drop changes a slot. It keeps the HUD variable, the tournament copy and
// the player's party in step, so a new way of editing the party should go through here or update
// all three, as Revert does.
void SpaceshipDialog::setPartyPet(int32_t slot, const PetPtr& pet) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    const int32_t index = pet ? pet->getIndex() : -1;
    setPartyPetVariable(slot, pet);
    // The slot is redrawn after its variable has been replaced, and the list further down after
    // the player's party has changed, so both redraw from the new state.
    if (const auto& element = m_PartyHud[static_cast<size_t>(slot)])
        element->updateDisplay();
    if (m_TournamentPets)
        (*m_TournamentPets)[static_cast<size_t>(slot)] = index;
    if (const auto& player = Player::player())
        player->setPartySlot(slot, index, m_WhichParty);
    if (m_PetList)
        m_PetList->updateDisplay();
}

// A null pet is allowed and is bound like any other, which is how a slot is shown as emptied.
void SpaceshipDialog::setPartyPetVariable(int32_t slot, const PetPtr& pet) {
    const std::string root = spaceshipSlotName(slot);
    addVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, root);
    addVariable(rt::Value(true), kSpaceshipPetInfoOverrider, root);
}

void SpaceshipDialog::removePartyPetVariable(int32_t slot) {
    const std::string root = spaceshipSlotName(slot);
    removeVariable(HudVariableManager::kValuePet, root);
    removeVariable(kSpaceshipPetInfoOverrider, root);
}

void SpaceshipDialog::showRefusal(const std::string& titleTag, const std::string& text) {
    HudCreationManager::infoDialog(managers::LocalizationManager::msg(titleTag), text);
}

// ---- buttons ----

void SpaceshipDialog::onRevertClick() {
    // Writes the snapshot back into all three places itself and redraws the whole dialog once,
    // instead of redrawing the slot and the list for each slot. Sizes are not checked, as this is
    // the party the dialog opened with.
    const auto& player = Player::player();
    // close() empties the snapshot, so the second bound makes a late press restore nothing instead
    // of reading past the end.
    for (int32_t slot = 0; slot < kSlotCount && slot < static_cast<int32_t>(m_InitialPetSetup.size()); ++slot) {
        const PetPtr& pet = m_InitialPetSetup[static_cast<size_t>(slot)];
        const int32_t index = pet ? pet->getIndex() : -1;
        setPartyPetVariable(slot, pet);
        if (m_TournamentPets)
            (*m_TournamentPets)[static_cast<size_t>(slot)] = index;
        if (player)
            player->setPartySlot(slot, index, m_WhichParty);
    }
    updateDisplay();
    showSpaceShipSize(-1);
}

void SpaceshipDialog::onFilterClick() {
    const std::weak_ptr<SpaceshipDialog> weakSelf =
        std::static_pointer_cast<SpaceshipDialog>(shared_from_this());
    // The current filters are passed along so the filter dialog can start from them. The answer
    // may come after this dialog is gone, hence the weak pointer.
    HudCreationManager::filterPetListDialog(
        [weakSelf](uint32_t elements, uint32_t rarity) {
            if (const auto self = weakSelf.lock())
                self->updateListFromFilter(elements, rarity);
        },
        m_ElementFilter, m_RarityFilter, true);
}

void SpaceshipDialog::updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter) {
    // The choice is remembered even when there is no list to apply it to, and is what the next
    // opening of the filter dialog receives.
    m_ElementFilter = elementFilter;
    m_RarityFilter = rarityFilter;
    if (!m_PetList || isClosed())
        return;
    m_PetList->setFilters(elementFilter, rarityFilter);
    m_PetList->updateDisplay();
}

void SpaceshipDialog::onInfoClick() {
    HudCreationManager::tutorialDialog(HudServices::get().getTutorialDialog(managers::TutorialManager::kDialogSpaceship));
}

// Checks the stored party in a fixed order: too many pets, too much size, then the battle or
// tournament rule. The first one broken is the one reported, and the dialog stays open.
// m_AllowNoPets lifts only the last of them.
void SpaceshipDialog::onConfirmClick() {
    const auto& player = Player::player();
    if (!player || isClosed())
        return;
    // 1. What the rules read.
    const int32_t used = currentSize();
    const int32_t capacity = getTotalSpaceShipSize();
    const int32_t count = player->getNumPetsInParty(m_WhichParty);
    const int32_t maximum = getMaxPetsInParty();
    const auto restriction = m_Event ? MPTournamentManager::getTournamentRestriction(m_Event.get()) : nullptr;
    // Serves only the text of the refusal; the rule itself compares the pet count with m_MaxParty
    // below.
    const int32_t sizeLimit = restriction ? restriction->m_MaxParty : kSlotCount;
    auto limitArguments = rt::Array::create();
    limitArguments->push(rt::Value(sizeLimit));
    std::string tournamentMessage =
        managers::LocalizationManager::msg("tournament_team_req", rt::Value(limitArguments));
    // This answer stands only when there is no tournament restriction; with one, both branches
    // below replace it.
    bool ok = player->partyCanBattle(m_WhichParty);

    // 2. The tournament's party rule.
    if (restriction) {
        // The check by ids runs only for a party of exactly the required count. Any other count
        // goes to the plain comparison, which then refuses it.
        if (restriction->m_TwoOfThree && restriction->m_MaxParty == count) {
            std::vector<int32_t> ids = MPTournamentManager::getRandomIds(*m_Event);
            const std::vector<std::string> names = MPTournamentManager::getRandomNames(*m_Event);
            for (int32_t slot = 0; slot < kSlotCount; ++slot) {
                const PetPtr pet = partyPet(slot);
                if (!pet)
                    continue;
                // A matched id is struck off, so a second pet with the same id cannot count for it
                // again. With three ids, two matches leave 1 and pass, while a single match leaves
                // 2 and is refused.
                const auto found = std::find(ids.begin(), ids.end(), pet->id());
                if (found != ids.end())
                    ids.erase(found);
            }
            ok = ids.size() < 2;
            if (!ok) {
                std::string joined;
                // The refusal lists every name, including those already in the party, joined by
                // commas without spaces.
                for (const auto& name : names)
                    joined += (joined.empty() ? "" : ",") + name;
                tournamentMessage = joined;
            }
        } else {
            ok = restriction->m_MaxParty == count;
        }
    }

    // 3. - 5. The refusals; the editor stays open.
    if (count > maximum) {
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(m_ChallengePlayerState ? m_ChallengePlayerState->getDefendingBeastCount() : 0));
        arguments->push(rt::Value(m_ChallengePlayerState ? m_ChallengePlayerState->getDefendingBeastCountMax() : 0));
        arguments->push(rt::Value(maximum));
        showRefusal("infodialog_31_title",
                    managers::LocalizationManager::msg("challenge_planet_maxnumpets", rt::Value(arguments)));
        return;
    }
    // Tournament parties are exempt, matching the size text that is hidden for them and the drop
    // rule that lets a tournament player exceed the ship.
    if (used > capacity && m_WhichParty != Player::kPartyIdTournament) {
        showRefusal("infodialog_31_title", managers::LocalizationManager::msg("challenge_planet_maxteam"));
        return;
    }
    if (!ok && !m_AllowNoPets) {
        showRefusal("infodialog_31_title", m_WhichParty == Player::kPartyIdTournament
                                               ? tournamentMessage
                                               : managers::LocalizationManager::msg("infodialog_60_info"));
        return;
    }

    // 6. A registration from the registration panel.
    if (m_WhichParty == Player::kPartyIdTournament && m_TournamentPlayer && m_Event && !hasTournamentDialog()) {
        MPTournamentManager::registerForTournament(m_Event->m_Id);
        player->clearParty(Player::kPartyIdTournament);
    }

    // 7. Closed, or an unusable home party from the campaign leaves the campaign behind the curtain.
    if (ok || !m_CloseCampaignOnBadParty) {
        close();
        return;
    }
    const std::weak_ptr<SpaceshipDialog> weakSelf =
        std::static_pointer_cast<SpaceshipDialog>(shared_from_this());
    // The dialog stays open until the curtain's callback, which holds it weakly and does nothing
    // if it has gone by then.
    HudManager::onTransitionHudElements([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->onFadeComplete();
    });
}

void SpaceshipDialog::onFadeComplete() {
    close();
    managers::CampaignManager::hideMap();
}

void SpaceshipDialog::onCloseClick(rt::MouseEvent&) {
    managers::AllianceManager::cancelLoadoutForChallengeBattle();
    // Without a tournament card there is nothing to hold the player back, and the edits already
    // stored stay as they are: closing does not revert them.
    if (!hasTournamentDialog()) {
        close();
        return;
    }
    const auto& player = Player::player();
    const auto restriction = m_Event ? MPTournamentManager::getTournamentRestriction(m_Event.get()) : nullptr;
    // Opened from a card, the editor may not be left with an unusable party. Either test is
    // enough: the party can battle, or it has exactly the count the restriction demands.
    const bool canClose =
        player && (player->partyCanBattle(m_WhichParty) ||
                   (restriction && player->getNumPetsInParty(m_WhichParty) == restriction->m_MaxParty));
    if (!canClose) {
        showRefusal("infodialog_31_title", managers::LocalizationManager::msg("tournament_team_defend"));
        return;
    }
    // The card is told only now that the editor does close.
    if (const auto card = m_TournamentDialogInfo.lock())
        card->cancelLoadoutForMPBattle();
    close();
}

void SpaceshipDialog::onAndroidBackButton() {
    // Where initClose has hidden the close button, the back key acts as Confirm instead, so those
    // parties pass the same checks whichever way they are left.
    if (m_CloseButton && m_CloseButton->getDisplay()->visible()) {
        withBackKeyEvent([this](rt::MouseEvent& event) { onCloseClick(event); });
        return;
    }
    if (m_ConfirmButton)
        onConfirmClick();
}

// ---- closing ----

void SpaceshipDialog::close() {
    // Makes a second call harmless, so the party is not saved or announced twice.
    if (isClosed())
        return;
    const auto& player = Player::player();
    // All six slots are written, including the -1 of empty ones, so a pet taken out also
    // disappears from the saved party.
    if (m_TournamentPets && m_Event && player) {
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            player->setTournamentParty(slot, (*m_TournamentPets)[static_cast<size_t>(slot)], m_Event->m_Id);
        // The party reaches the server at once.
        managers::SaveDataManager::exec();
        managers::TransactionManager::flush();
    }
    m_InitialPetSetup.clear();
    // The event tells the player's listeners that the party may have changed; it is sent on
    // closing even when nothing was edited. The flag is set before the dispatch, so a listener
    // that leads back here cannot cause a second one.
    if (player && !m_PartySizeEventSent) {
        m_PartySizeEventSent = true;
        CustomEvent changed(std::string(Player::kEventPartySizeChanged), rt::Value(-1), false);
        player->dispatchEvent(changed);
    }
    Dialog::close();
}

// Undoes what the set-up bound and registered. A variable or tutorial target added there needs its
// removal here, with the same name and root.
void SpaceshipDialog::cleanupInternal() {
    Dialog::cleanupInternal();
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValuePetList, kSpaceshipPetList);
    removeVariable(HudVariableManager::kValuePetPartyId);
    if (m_ChallengePlayerBound)
        removeVariable(kSpaceshipChallengePlayer);
    removeVariable(kSpaceshipLimit);
    removeVariable(kSpaceshipPetStatusOverrider);
    if (m_BpOverriderBound)
        removeVariable(kSpaceshipPetBpOverrider);
    // Goes through every slot, not just the filled ones, since a drop or Revert may have bound a
    // slot that was empty at opening.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        removePartyPetVariable(slot);
    for (const auto& button : {m_RevertButton, m_ConfirmButton, m_InfoButton, m_FilterButton}) {
        if (button)
            button->removeClickFunction();
    }
    auto& services = HudServices::get();
    services.removeTutorialTarget(managers::TutorialManager::kTargetPartyWindowHidden, nullptr);
    if (m_ConfirmButton)
        services.removeTutorialTarget(managers::TutorialManager::kTargetSpaceshipConfirm,
                                      m_ConfirmButton->getDisplay());
    m_PetList = nullptr;
    // Letting go of the slot elements also makes getPartySlotAt answer -1 from here on.
    m_PartyHud = {};
}

} // namespace game::hud::dialog
