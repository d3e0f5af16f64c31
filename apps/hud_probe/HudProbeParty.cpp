/*
 * Binds pets and a side to a party symbol, starts its in and out animations and prints how the
 * portraits move. The caller fills the options with takeOption, calls start once the root is
 * built, runStep for a script line and flush after a frame. m_Xs holds the last known x of each
 * slot and is the baseline for flush, so start and runStep renew it after they change the layout.
 * Finish events are only counted when they arrive and printed by the next flush.
 */
#include "hud_probe/HudProbeParty.h"
#include "hud_probe/HudProbe.h"

#include "hud_probe/HudProbeNames.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/Defs.h"
#include "formats/json/JSON.h"
#include "game/player/Player.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/common/PetProfileIcon.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <ostream>
#include <stdexcept>
#include <utility>

namespace hudprobe {

// The stream is kept by reference and has to outlive this object.
ProbePartyTrace::ProbePartyTrace(ProbePartyOptions options, std::ostream& out)
    : m_Options(std::move(options)), m_Out(out) {}

// The listener goes first. The shared definitions are reset only when this object loaded them;
// those that came with a stored player stay as they are.
ProbePartyTrace::~ProbePartyTrace() {
    stop();
    if (!m_LoadedDefinitions)
        return;
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
}

// The services and class aliases are set up before the content is loaded. The flag is set last, so
// the destructor resets only after a load that completed.
void ProbePartyTrace::loadDefinitions() {
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    loadProbeContent();
    m_LoadedDefinitions = true;
}

// For an option with a value, index is left on the value, and the caller's own step then reaches
// the next argument.
bool ProbePartyTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                 ProbePartyOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--trace-party") {
        options.trace = true;
        return true;
    }
    // Foreign arguments leave before the check for a value, so one at the end of the line is no
    // error here.
    if (argument != "--party" && argument != "--side")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error(argument + " needs a value");
    const std::string& value = arguments[++index];
    if (argument == "--party") {
        options.party = value;
        return true;
    }
    // The text is compared as it stands, so "+1" or "01" is refused too.
    if (value != "1" && value != "-1")
        throw std::runtime_error("--side wants 1 or -1, not " + value);
    options.side = value == "1" ? game::hud::PartySetupCollection::kSideAttacker
                                : game::hud::PartySetupCollection::kSideDefender;
    return true;
}

// With no party option m_Party stays null, which makes flush and stop do nothing and runStep
// throw.
void ProbePartyTrace::start(game::hud::HudElement* root) {
    if (!m_Options.wanted())
        return;
    // A null root fails the cast as well and ends in the same error.
    m_Party = dynamic_cast<game::hud::PartySetupCollection*>(root);
    if (!m_Party)
        throw std::runtime_error("--party, --side and --trace-party want a party symbol (AttackingPartyMC, "
                                 "DefendingPartyMC)");
    if (m_Options.party) {
        // Without a stored player the pets' definitions come from the bundled content.
        if (!game::Player::player())
            loadDefinitions();
        // Names become ids only after the definitions are there, hence the load just before.
        const rt::Value pets = resolveProbeNames(formats::json::JSON::decode(*m_Options.party));
        if (!pets.as<rt::Array>() && !pets.as<rt::VectorObject>())
            throw std::runtime_error("--party wants a JSON list");
        m_Party->setPartyPets(pets);
        m_Party->updateDisplay();
    }
    if (m_Options.side)
        m_Party->setSide(*m_Options.side);
    m_Party->addEventListener(game::hud::PartySetupCollection::kEventFinishPartySetupAnimation,
                              rt::bind(this, &ProbePartyTrace::onFinish));
    m_Listening = true;
    // Read after the pets and the side are set, so that the first flush does not report the set-up
    // as movement.
    m_Xs = currentXs();
    if (!m_Options.trace)
        return;
    // A dash stands both for a slot without a portrait and for a portrait without a monster.
    for (int32_t slot = 0; slot < game::hud::PartySetupCollection::kSlotCount; ++slot) {
        const auto& portrait = m_Party->partySlots()[static_cast<size_t>(slot)];
        const auto monster = portrait ? game::hud::MonsterBinding::monster(
                                            portrait->getValue(game::hud::HudVariableManager::kValuePet))
                                      : nullptr;
        m_Out << "party" << slot << " power ";
        if (monster)
            m_Out << monster->power() << '\n';
        else
            m_Out << "-\n";
    }
}

void ProbePartyTrace::runStep(const std::string& direction) {
    if (!m_Party)
        throw std::runtime_error("party wants a party symbol and one of --party, --side, --trace-party");
    if (direction == "in")
        m_Party->setupAndExecuteAnimationIn();
    else if (direction == "out")
        m_Party->setupAndExecuteAnimationOut();
    else
        throw std::runtime_error("party wants in or out, not " + direction);
    // Starting an animation can move the portraits at once. Taking the new positions as the
    // baseline keeps that jump out of the next flush; the start lines show it instead.
    m_Xs = currentXs();
    if (!m_Options.trace)
        return;
    for (size_t slot = 0; slot < m_Xs.size(); ++slot) {
        if (m_Party->partySlots()[slot])
            m_Out << "start party" << slot << " x " << m_Xs[slot] << '\n';
    }
}

void ProbePartyTrace::flush(int frame) {
    if (!m_Party)
        return;
    const std::vector<double> xs = currentXs();
    // Both lengths are checked, as the slots are read anew and need not match the stored list.
    for (size_t slot = 0; slot < xs.size() && slot < m_Xs.size(); ++slot) {
        // Compared exactly: slot 0 going from 10 to 12.5 in frame 5 prints "5 party0 x 12.5".
        if (xs[slot] != m_Xs[slot] && m_Options.trace)
            m_Out << frame << " party" << slot << " x " << xs[slot] << '\n';
    }
    m_Xs = xs;
    // The count runs down to zero even without tracing, so no finish is carried into a later
    // frame.
    for (; m_Finishes > 0; --m_Finishes) {
        if (m_Options.trace)
            m_Out << frame << " finish\n";
    }
}

// Can be called more than once, and the destructor calls it again. The handler is bound anew from
// the same object and method as in start.
void ProbePartyTrace::stop() {
    if (m_Party && m_Listening)
        m_Party->removeEventListener(game::hud::PartySetupCollection::kEventFinishPartySetupAnimation,
                                     rt::bind(this, &ProbePartyTrace::onFinish));
    m_Listening = false;
    m_Party = nullptr;
}

// Does not print, because the frame number is known only in flush.
void ProbePartyTrace::onFinish(rt::Event&) {
    ++m_Finishes;
}

// An empty slot gives 0 rather than being left out, so that an index in the list stays the slot
// number.
std::vector<double> ProbePartyTrace::currentXs() const {
    std::vector<double> xs;
    if (!m_Party)
        return xs;
    for (const auto& portrait : m_Party->partySlots())
        xs.push_back(portrait ? portrait->getDisplay()->x() : 0.0);
    return xs;
}

} // namespace hudprobe
