/*
 * Feeds saved server replies into the tournament manager and reports what the tournaments hub
 * shows. ProbeTournaments parses one JSON file and passes its reply lists to the handlers of
 * MPTournamentManager; a later script step looks a pool up there and enables the root panel with
 * it. The manager is reached through static calls, so a destructor resets it once a file has been
 * applied. ProbeHubTrace is separate from that: it reads the current dialog after a frame and
 * writes its state when the text differs from the last one.
 */
#include "hud_probe/HudProbeTournaments.h"

#include "contentc/FileIo.h"
#include "formats/json/JSON.h"
#include "engine/app/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/MPTournamentNoneAvailable.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/MPTournamentRegisterElements.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentResults.h"
#include "game/tournament/TournamentEvent.h"
#include "rt/display/DisplayObject.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace hudprobe {

namespace {

using Manager = game::MPTournamentManager;
using ReplyHandler = void (*)(const rt::ArrayPtr&);

// In the order of the manager's cycle.
const std::pair<std::string_view, ReplyHandler> kProbeTournamentReplies[] = {
    {Manager::kGetTournamentPlayerInfo, &Manager::onPlayerInfoComplete},
    {Manager::kGetTournamentPoolInfo, &Manager::onTournamentPoolsComplete},
    {Manager::kGetTournamentInfo, &Manager::onLoadTournamentsComplete},
    {Manager::kGetTournamentRegistrationInfo, &Manager::onLoadRegistrationComplete},
};

// Anything but a number becomes NAN and so fails the same test as an infinite value: 2.5 is
// refused because trunc gives 2, and 3000000000 because it is out of range. The range test comes
// before the cast, since converting a double that does not fit int32_t is undefined. The limit is
// symmetric, so -2147483648 is refused too.
int32_t probeStake(const rt::Value& value, const std::string& file) {
    const double number = value.isNumber() ? value.toNumber() : NAN;
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 2147483647.0)
        throw std::runtime_error("--tournaments " + file + ": \"stakes\" wants two whole numbers");
    return static_cast<int32_t>(number);
}

} // namespace

// Leaves the manager alone unless apply() got as far as resetting it, so a run without the option
// does not touch it.
ProbeTournaments::~ProbeTournaments() {
    if (m_Applied)
        Manager::reset();
}

bool ProbeTournaments::takeOption(const std::vector<std::string>& arguments, size_t& index, std::string& file) {
    if (arguments[index] != "--tournaments")
        return false;
    // The value is the next argument, and index is left on it, so the caller's own step moves past
    // both.
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--tournaments needs a file");
    file = arguments[++index];
    return true;
}

void ProbeTournaments::apply(const std::string& file, bool playerLoaded) {
    if (file.empty())
        return;
    if (!playerLoaded)
        throw std::runtime_error("--tournaments wants --player-data");
    const std::vector<uint8_t> bytes = contentc::FileIo::readBytes(file);
    rt::Value decoded;
    // Parser errors are thrown again with the option and file name in front, as the parser is
    // handed just the text.
    try {
        decoded = formats::json::JSON::decode(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& error) {
        throw std::runtime_error("--tournaments " + file + ": " + error.what());
    }
    // A list at the top level is refused separately, because the replies are looked up by key.
    if (!decoded.isObject() || decoded.as<rt::Array>())
        throw std::runtime_error("--tournaments " + file + ": not an object of replies");
    // Starts from a reset manager, with the definitions set up before the first handler runs. The
    // flag is set ahead of the handlers, so a reply that throws halfway still leads to the reset
    // in the destructor.
    Manager::reset();
    m_Applied = true;
    Manager::initDefinitions();
    // The table decides the order, not the order of keys in the file. A key that is absent or null
    // is skipped, and the load count does not move for it.
    for (const auto& [service, handler] : kProbeTournamentReplies) {
        const rt::Value reply = decoded.get(service);
        if (reply.isNullish())
            continue;
        const auto list = reply.as<rt::Array>();
        if (!list)
            throw std::runtime_error("--tournaments " + file + ": \"" + std::string(service) + "\" is no reply list");
        // Each reply ends one part of a cycle, as a sent query's would.
        Manager::incLoadCount();
        handler(list);
    }
    // Optional, like the replies. Both numbers are checked before setStakes is entered, so one bad
    // stake sets neither.
    const rt::Value stakes = decoded.get("stakes");
    if (!stakes.isNullish()) {
        const auto pair = stakes.as<rt::Array>();
        if (!pair || pair->length() != 2)
            throw std::runtime_error("--tournaments " + file + ": \"stakes\" wants [win, lose]");
        Manager::setStakes(probeStake(pair->at(0), file), probeStake(pair->at(1), file));
    }
}

void ProbeTournaments::runStep(game::hud::HudElement* root, const std::string& poolId) {
    auto* panel = dynamic_cast<game::hud::MPTournamentPoolElements*>(root);
    if (!panel)
        throw std::runtime_error("pool wants --symbol MPTournamentsPoolMC");
    // The count of characters read shows whether the whole text was a number: "12x" gives 2 of 3
    // and is refused. Text that stoi rejects, or a number beyond int, ends with a count of 0.
    size_t used = 0;
    int32_t id = -1;
    try {
        id = std::stoi(poolId, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != poolId.size())
        throw std::runtime_error("pool wants a pool id, not " + poolId);
    const auto pool = Manager::getPool(id);
    if (!pool)
        throw std::runtime_error("pool: no tournament pool " + poolId + " (--tournaments)");
    // As the hub does: the panel's own figures are the player's entry in the pool.
    game::hud::HudVariableManager::addToHash(
        panel->getHudElementName("player", {}),
        pool->m_Player ? rt::Value(std::static_pointer_cast<rt::Object>(pool->m_Player)) : rt::Value::null());
    panel->enable(pool);
}

} // namespace hudprobe

namespace hudprobe {

namespace {

// A missing element or one without a display counts as hidden. The flag tested is the display's
// own; a hidden parent is not looked at.
bool probeHubShown(const std::shared_ptr<game::hud::HudElement>& element) {
    return element && element->getDisplay() && element->getDisplay()->visible();
}

const char* probeHubWord(bool shown) { return shown ? "shown" : "hidden"; }

} // namespace

bool ProbeHubTrace::takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeHubOptions& options) {
    if (arguments[index] == "--print-hub") {
        options.print = true;
        return true;
    }
    if (arguments[index] != "--name")
        return false;
    // --print-hub above takes no value and leaves index where it is; --name moves it on to its
    // text.
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--name needs a text");
    options.name = arguments[++index];
    return true;
}

// Without --name the player name stays as loaded; an empty text given with --name is still
// applied.
void ProbeHubTrace::applyName() const {
    if (m_Options.name)
        game::Globals::playerName = *m_Options.name;
}

std::string ProbeHubTrace::describe(int frame) {
    using game::hud::dialog::TournamentDialog;
    const TournamentDialog* hub = TournamentDialog::s_CurrentDialog;
    if (!hub)
        return {};
    std::ostringstream line;
    // The first visible panel in this order gives the word, so a register panel shown together
    // with a pool panel is reported as "register".
    const char* panel = probeHubShown(hub->registerPanel())               ? "register"
                        : probeHubShown(hub->getTournamentPoolElements()) ? "pool"
                        : probeHubShown(hub->resultsPanel())              ? "results"
                        : probeHubShown(hub->emptyPanel())                ? "empty"
                                                                          : "none";
    // With no event a dash stands in for the id, for example "12 hub mode 1 event - panel pool
    // heading shown log hidden".
    line << frame << " hub mode " << hub->mode() << " event "
         << (hub->event() ? std::to_string(hub->event()->m_Id) : std::string("-")) << " panel " << panel
         << " heading " << probeHubWord(probeHubShown(hub->heading())) << " log "
         << probeHubWord(probeHubShown(hub->battleLogButton())) << '\n';
    if (probeHubShown(hub->registerPanel())) {
        const auto& shown = *hub->registerPanel();
        using View = game::hud::MPTournamentRegisterElements::View;
        // Any view other than Registered and Closing is written as "open".
        const char* view = shown.view() == View::Registered ? "registered"
                           : shown.view() == View::Closing  ? "closing"
                                                            : "open";
        line << frame << " register view " << view << " time ";
        if (probeHubShown(shown.timeRemaining()))
            line << '"' << shown.timeRemaining()->getText() << '"';
        else
            line << "hidden";
        line << " cancel " << (probeHubShown(shown.cancelButton()) ? 1 : 0) << " register "
             << (probeHubShown(shown.registerButton()) ? 1 : 0) << " icons " << shown.iconStates() << '\n';
    }
    return line.str();
}

void ProbeHubTrace::afterFrame(int frame) {
    if (!m_Options.print)
        return;
    // Compared without the frame number: a line only when something changed.
    std::string now = describe(0);
    // Closing the hub makes the text empty: nothing is written then, but the stored text is
    // cleared, so the same hub opened again is printed afresh. Before the first hub both texts are
    // empty and nothing is printed.
    if (now == m_Last)
        return;
    m_Last = std::move(now);
    m_Out << describe(frame);
}

} // namespace hudprobe
