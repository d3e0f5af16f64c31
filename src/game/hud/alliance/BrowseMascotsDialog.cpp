/*
 * Offers the player's habitat pets as alliance emblems and reports the choice to its listeners.
 * Initialisation finds the grid, thins the pets to one per species and evolution stage, and binds
 * them under the grid's display name. A pick is stored by closeAfterSelection, which then calls
 * close, and close sends the one event that carries it. The pick must therefore be stored before
 * closing.
 */
#include "game/hud/alliance/BrowseMascotsDialog.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/alliance/MascotListVerticalSelect.h"
#include "game/player/Player.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <unordered_map>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(BrowseMascotsDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<BrowseMascotsDialog>&) {})

namespace {

// Species and evolution stage in one key.
int64_t browseMascotPair(const engine::Pet& pet) {
    // Species 5 at stage 2 gives 0x500000002. The unsigned cast keeps a negative stage from
    // spilling into the species half, and pets without a tag share species 0.
    const int64_t species = pet.tag() ? pet.tag()->id : 0;
    return (species << 32) ^ static_cast<uint32_t>(pet.getEvolutionStage());
}

} // namespace

BrowseMascotsDialog::BrowseMascotsDialog() : Dialog(createArt(kArtSymbol), nullptr) {}

BrowseMascotsDialog::~BrowseMascotsDialog() = default;

std::vector<BrowseMascotsDialog::PetPtr> BrowseMascotsDialog::RemoveDupelicateMonsters(const std::vector<PetPtr>& pets) {
    // The last position of each pair decides both who stays and where.
    std::unordered_map<int64_t, size_t> last;
    last.reserve(pets.size());
    for (size_t index = 0; index < pets.size(); ++index) {
        if (pets[index])
            last[browseMascotPair(*pets[index])] = index;
    }
    std::vector<PetPtr> out;
    out.reserve(last.size());
    // For A1, B1, A2, where A1 and A2 are the same pair, the last positions are 2 for A and 1 for
    // B, so the result is B1, A2.
    for (size_t index = 0; index < pets.size(); ++index) {
        if (pets[index] && last[browseMascotPair(*pets[index])] == index)
            out.push_back(pets[index]);
    }
    return out;
}

void BrowseMascotsDialog::initVariablesInternal() {
    if (!m_MascotList)
        m_MascotList = getChildElement<MascotListVerticalSelect>();
    if (m_MascotList) {
        std::vector<PetPtr> habitatPets;
        // Without a player or pets an empty list is still bound.
        if (const auto& player = Player::player()) {
            if (auto pets = player->getHabitatPets(0))
                habitatPets = std::move(*pets);
        }
        auto list = rt::Array::create();
        for (const PetPtr& pet : RemoveDupelicateMonsters(habitatPets))
            list->push(MonsterBinding::of(pet));
        addVariable(rt::Value(list), HudVariableManager::kValuePetList, m_MascotList->getDisplay()->name());
    }
    Dialog::initVariablesInternal();
}

void BrowseMascotsDialog::closeAfterSelection(const PetPtr& pet) {
    m_SelectedMascot = pet;
    close();
}

void BrowseMascotsDialog::close() {
    // The flag is set before the event goes out, so a listener that calls close again does not
    // cause a second event.
    if (!isClosed() && !m_SelectionSent) {
        m_SelectionSent = true;
        // Held: a listener may drop the last other reference to this dialog.
        const auto held = shared_from_this();
        auto data = rt::Object::create();
        data->set(HudVariableManager::kValuePet,
                  m_SelectedMascot ? MonsterBinding::of(m_SelectedMascot) : rt::Value::null());
        HudEvent selected{std::string(kEventSelectedMascot), rt::Value(data)};
        dispatchEvent(selected);
    }
    Dialog::close();
}

void BrowseMascotsDialog::cleanupInternal() {
    // Uses the same name the list was bound under; without a grid nothing was bound.
    if (m_MascotList)
        removeVariable(HudVariableManager::kValuePetList, m_MascotList->getDisplay()->name());
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
