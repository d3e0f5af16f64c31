/*
 * Feeds scripted drags and drops to the queued SpaceshipDialog and reports its party as text. An
 * option parsed first says which party to print; runStep then calls the dialog's own callbacks,
 * and flush after a frame compares the state with the strings it last printed, so only differences
 * come out. The dialog is looked up anew on each call and no pointer to it is kept. With no dialog
 * queued, flush stays silent while runStep throws, except for a drop the challenge picker can
 * take.
 */
#include "hud_probe/HudProbeSpaceship.h"

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/challenge/TeamChallengeSelectDialog.h"
#include "game/hud/common/HudDragable.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <ostream>
#include <stdexcept>

namespace hudprobe {

namespace {

game::hud::dialog::SpaceshipDialog* probeSpaceshipEditor() {
    return managers::DialogManager::getDialogByType<game::hud::dialog::SpaceshipDialog>();
}

// The first match in the order of pets() wins, so of two pets of one creature the second is
// reachable only through "drop-slot". A missing player ends in the same throw as a missing pet.
std::shared_ptr<engine::Pet> probeSpaceshipPetOfCreature(int32_t monster) {
    const auto& player = game::Player::player();
    if (player) {
        for (const auto& pet : player->pets())
            if (pet && pet->tag() && pet->tag()->id == monster)
                return pet;
    }
    throw std::runtime_error("the player has no pet of creature " + std::to_string(monster));
}

} // namespace

void probeEndTime(double serverSeconds) {
    auto* notice = managers::DialogManager::getDialogByType<game::hud::dialog::GettingAttackedDialog>();
    if (!notice)
        throw std::runtime_error("end-time: no under-attack notice is queued");
    notice->updateEndTime(rt::num::toInt32(serverSeconds));
}

ProbeSpaceshipTrace::ProbeSpaceshipTrace(ProbeSpaceshipOptions options, std::ostream& out)
    : m_Options(options), m_Out(out) {}

bool ProbeSpaceshipTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                     ProbeSpaceshipOptions& options) {
    if (arguments[index] != "--print-party")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--print-party wants a party id 0 to 3");
    // Moves index onto the value, so the caller's loop continues with the argument after it.
    const std::string& text = arguments[++index];
    // Exactly one character is accepted, so "", "12" and "-1" are refused; the size test comes
    // first because text[0] is read after it. '2' - '0' then gives party 2.
    if (text.size() != 1 || text[0] < '0' || text[0] > '3')
        throw std::runtime_error("--print-party wants a party id 0 to 3, not " + text);
    options.printParty = text[0] - '0';
    return true;
}

// Expects three values: creature id or slot, then x and y. With fewer, at() throws
// std::out_of_range.
void ProbeSpaceshipTrace::runStep(const std::string& op, const std::vector<double>& values) {
    auto* editor = probeSpaceshipEditor();
    if (!editor && op == "drop") {
        // Without a party editor a drop goes to the challenge team's picker, as its list reports one.
        if (auto* team = managers::DialogManager::getDialogByType<game::hud::dialog::TeamChallengeSelectDialog>()) {
            team->onPetDrop(probeSpaceshipPetOfCreature(rt::num::toInt32(values.at(0))), values.at(1), values.at(2));
            return;
        }
    }
    if (!editor)
        throw std::runtime_error(op + ": no party editor or challenge team picker is queued");
    std::shared_ptr<engine::Pet> pet;
    if (op == "drop-slot") {
        const int32_t slot = rt::num::toInt32(values.at(0));
        const auto& player = game::Player::player();
        // The slot belongs to the party open in the editor, which can differ from the one
        // --print-party names.
        pet = player ? player->getPetFromPartySlot(slot, editor->whichParty()) : nullptr;
        if (!pet || slot < 0 || slot > 5)
            throw std::runtime_error("drop-slot: no pet in slot " + rt::num::toString(values.at(0)));
    } else {
        pet = probeSpaceshipPetOfCreature(rt::num::toInt32(values.at(0)));
    }
    if (op == "drag")
        editor->onPetDrag(pet, values.at(1), values.at(2));
    else
        editor->onPetDrop(pet, values.at(1), values.at(2));
}

void ProbeSpaceshipTrace::flush(int frame) {
    if (!m_Options.printParty)
        return;
    auto* editor = probeSpaceshipEditor();
    if (!editor)
        return;
    // m_Printed is never reset, so an editor queued later does not repeat these lines.
    if (!m_Printed) {
        m_Printed = true;
        for (size_t slot = 0; slot < editor->partyHud().size(); ++slot) {
            const auto& element = editor->partyHud()[slot];
            if (!element)
                continue;
            // Bounds are taken relative to the stage, the space drag and drop use: x 100 with
            // width 40 prints 120.
            const auto bounds = element->getDisplay()->getBounds(game::Globals::nativeStage);
            m_Out << "slot " << slot << ' ' << rt::num::toString(bounds.x + bounds.width / 2) << ' '
                  << rt::num::toString(bounds.y + bounds.height / 2) << '\n';
        }
        const auto& pets = editor->availablePets();
        for (size_t index = 0; index < pets.size(); ++index)
            m_Out << "list " << index << " pet " << pets[index]->getIndex() << " monster "
                  << (pets[index]->tag() ? pets[index]->tag()->id : -1) << '\n';
    }
    // Without a player or such a party this stays empty and equals the initial m_Party, so nothing
    // is printed.
    std::string party;
    if (const auto& player = game::Player::player()) {
        if (const auto* slots = player->getPartyIds(*m_Options.printParty)) {
            for (const int32_t index : *slots)
                party += ' ' + std::to_string(index);
        }
    }
    if (party != m_Party) {
        m_Out << frame << " party " << *m_Options.printParty << party << '\n';
        m_Party = std::move(party);
    }
    // m_Size starts empty, so even "none" is printed once.
    std::string size = "none";
    if (const auto& text = editor->sizeText())
        size = "\"" + text->getText() + "\" valid " + (text->isValidFormat() ? "1" : "0") + " visible " +
               (text->getDisplay()->visible() ? "1" : "0");
    if (size != m_Size) {
        m_Out << frame << " size " << size << '\n';
        m_Size = std::move(size);
    }
}

} // namespace hudprobe
