/*
 * Runs two commands on a loaded player: one drives the missions and prints their state, the other
 * plays a timed script against the local notification manager. Both work by swapping in services
 * that print what the managers ask for, running the managers' load step, feeding them events
 * through the player, then resetting the manager and putting the former services back. The
 * missions command reports bad arguments by throwing, while the notification command writes to the
 * error stream and returns false. In the notification command the server clock comes from the
 * script, and the device clock is that time plus a fixed offset.
 */
#include "playerload/PlayerLoadMissions.h"

#include "contentc/ContentError.h"
#include "contentc/FileIo.h"

#include "engine/app/Globals.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/LocalNotificationManager.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "rt/platform/FakeLocalNotificationExtension.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

namespace playerload {

namespace {

using managers::SkillPointManager;

// The player's records, with the dialogs printed.
class PlayerLoadSkillPointServices final : public managers::SkillPointServices {
public:
    PlayerLoadSkillPointServices(game::Player& player, std::ostream& output)
        : m_Player(player), m_Output(output) {}
    // The services exist only around a loaded player, so the answer is constant.
    bool hasPlayer() override { return true; }
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        return m_Player.getSkillPointProgress(id);
    }
    void addSkillPointProgress(int32_t id) override { m_Player.addSkillPointProgress(id); }
    void deleteSkillPointProgress(int32_t id) override { m_Player.deleteSkillPointProgress(id); }
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission) override {
        // A dialog without a mission prints id 0.
        m_Output << "dialog complete " << (mission ? mission->id : 0) << "\n";
    }
    void rateThisAppDialog() override { m_Output << "dialog rate\n"; }
    void closeAllCompleteMissionDialogs() override { m_Output << "dialog closeAll\n"; }

private:
    game::Player& m_Player;
    std::ostream& m_Output;
};

std::optional<int32_t> playerLoadMissionsWhole(const std::string& text) {
    // Digits only, so a sign or a space is refused; nine of them at most, so the largest value,
    // 999999999, fits an int32.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

// The script's player: the shield and the tank as the lines set them; the
// device clock runs the offset ahead of the server's.
class PlayerLoadNotificationServices final : public managers::LocalNotificationServices {
public:
    PlayerLoadNotificationServices(game::Player& player, double offset)
        : m_Player(player), m_Offset(offset) {}
    bool hasPlayer() override { return true; }
    int32_t getShieldEndTime() override { return shieldEnd; }
    double getMaxFuel() override { return maxFuel; }
    double getFuelReplenishRatePerSecond() override { return rate; }
    int32_t getSpaceshipLevel() override { return m_Player.getSpaceshipLevel(); }
    // In milliseconds, while the server time and the offset are in seconds: server time 100 with
    // offset 30 gives 130000.
    double deviceTimeMs() override { return (managers::TimeManager::getServerTime() + m_Offset) * 1000; }

    // Public so that the script loop can set them between events; the manager sees them through
    // the getters above.
    int32_t shieldEnd = 0;
    double maxFuel = 0;
    double rate = 0;

private:
    game::Player& m_Player;
    double m_Offset;
};

// Prints what the manager asks of the device.
class PlayerLoadNotificationExtension final : public rt::FakeLocalNotificationExtension {
public:
    PlayerLoadNotificationExtension(std::ostream& output, double offset)
        : m_Output(output), m_Offset(offset) {}
    void cancel(std::string_view code) override {
        // The fake's own bookkeeping runs first in each of these overrides; the printing is an
        // addition to it and does not replace it.
        FakeLocalNotificationExtension::cancel(code);
        m_Output << "cancelled " << code << "\n";
    }
    void setApplicationBadgeNumber(int number) override {
        FakeLocalNotificationExtension::setApplicationBadgeNumber(number);
        m_Output << "badge " << number << "\n";
    }
    void notifyUser(std::string_view code, const rt::Notification& notification) override {
        FakeLocalNotificationExtension::notifyUser(code, notification);
        const double now = managers::TimeManager::getServerTime();
        // Turns the device date back into server seconds by adding the remaining wait to the
        // current server time. With now 100, offset 30 and a fire date of 190000, the wait is
        // (190000 - 130000) / 1000 = 60, so it prints 160.
        const double fire = now + (notification.fireDate - (now + m_Offset) * 1000) / 1000;
        m_Output << "scheduled " << code << " fire " << rt::num::toString(std::round(fire)) << " date "
                 << rt::num::toString(notification.fireDate) << " \"" << notification.title << "\"\n";
    }

private:
    std::ostream& m_Output;
    double m_Offset;
};

} // namespace

void playerLoadMissions(game::Player& player, const std::vector<std::string>& arguments,
                        std::ostream& output) {
    std::vector<std::string> events;
    // True while plain words are taken as event types; "--events" starts such a run.
    bool inEvents = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--level=", 0) == 0) {
            const auto level = playerLoadMissionsWhole(argument.substr(8));
            if (!level)
                throw contentc::ContentError("missions: --level takes a whole number");
            // Applied during parsing, so the level is in place before the manager's load step
            // looks at the player.
            player.setLevel(*level);
            // Ends the run of event types: in "--events A --level=5 B", A is dispatched and B is
            // refused as unknown.
            inEvents = false;
        } else if (argument == "--events")
            inEvents = true;
        else if (inEvents)
            events.push_back(argument);
        else
            throw contentc::ContentError("missions: unknown argument " + argument);
    }
    const auto previous =
        managers::SkillPointServices::install(std::make_shared<PlayerLoadSkillPointServices>(player, output));
    for (const char* type : {"kEventViewedSkillPoint", "EVENT_SKILLPOINT_COMPLETE",
                             "EVENT_SKILLPOINT_COLLECTED", "EVENT_SKILL_POINTS_CHANGE"}) {
        player.addEventListener(type, [&output](gpu2d::events::Event& event) {
            // Events that are not custom events carry no id and print 0.
            const auto* custom = dynamic_cast<const game::CustomEvent*>(&event);
            output << "event " << event.type() << " " << (custom ? custom->id : 0) << "\n";
        });
    }
    // Must follow the installation and the listeners, so that dialogs and events raised during
    // loading are printed too.
    SkillPointManager::onGameLoadComplete();
    for (const std::string& type : events) {
        output << "dispatch " << type << "\n";
        // One event for each name, in command-line order, with -1 as its payload.
        game::CustomEvent event{type, rt::Value(-1)};
        player.dispatchEvent(event);
    }
    for (const auto& mission : SkillPointManager::allSkillTags()) {
        const auto record = player.getSkillPointProgress(mission->id);
        // A mission without conditions counts as 0 here, whatever its status says.
        const double fraction =
            mission->m_CompleteConditions
                ? managers::EventManager::getConditionsPercentage(rt::Value(mission->m_CompleteConditions))
                : 0;
        output << "mission " << mission->id << " status " << SkillPointManager::getStatus(mission->id)
               << " record " << (record ? 1 : 0) << " percent "
               << rt::num::toString(std::isfinite(fraction) ? fraction * 100 : 0) << "\n";
    }
    // Reset while the printing services are still installed, before the former ones return.
    SkillPointManager::reset();
    managers::SkillPointServices::install(previous);
}

bool playerLoadNotify(game::Player& player, const std::vector<std::string>& arguments, std::ostream& output,
                      std::ostream& errors) {
    // Left empty by a missing or malformed "--device=", so the check after the loop covers both
    // cases.
    std::optional<int32_t> device;
    std::optional<std::string> script;
    double offset = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--device=", 0) == 0)
            device = playerLoadMissionsWhole(argument.substr(9));
        else if (argument.rfind("--device-offset=", 0) == 0) {
            const std::string text = argument.substr(16);
            // The number parser takes digits only, so the sign is split off and put back: "-30" is
            // read as 30 and stored as -30. A lone "-" leaves empty text and is refused.
            const bool negative = !text.empty() && text[0] == '-';
            const auto seconds = playerLoadMissionsWhole(negative ? text.substr(1) : text);
            if (!seconds) {
                errors << "playerload: notify: --device-offset takes whole seconds\n";
                return false;
            }
            offset = negative ? -*seconds : *seconds;
        } else if (argument == "--script" && i + 1 < arguments.size())
            script = arguments[++i];
        else {
            errors << "playerload: notify: unknown argument " << argument << "\n";
            return false;
        }
    }
    if (!device || !script) {
        errors << "playerload: notify needs --device=<type> and --script <file>\n";
        return false;
    }
    // Arguments and script are dealt with before any global state is touched, so the early returns
    // up to here have nothing to restore.
    std::ifstream input(*script);
    if (!input) {
        errors << "playerload: cannot read " << *script << "\n";
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);) {
        // The carriage return goes before the emptiness test, so a blank line from a file with
        // CRLF endings is skipped as well.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }

    // From here on global state is replaced. Each former value is kept for the end of the
    // function, so a failure in the script loop must leave by break, not by return.
    const uint32_t previousDevice = game::Globals::s_DeviceType;
    game::Globals::s_DeviceType = static_cast<uint32_t>(*device);
    // Kept as a typed local pointer, because the "action" verb calls the extension directly.
    auto extension = std::make_shared<PlayerLoadNotificationExtension>(output, offset);
    const auto previousExtension = rt::LocalNotificationExtension::install(extension);
    auto services = std::make_shared<PlayerLoadNotificationServices>(player, offset);
    const auto previousServices = managers::LocalNotificationServices::install(services);
    using managers::LocalNotificationManager;
    bool ok = true;
    output << "fuel-delay " << LocalNotificationManager::getFuelNotificationSeconds() << "\n";
    output << "at load\n";
    LocalNotificationManager::init();
    LocalNotificationManager::onGameLoadComplete();
    for (const std::string& line : lines) {
        std::istringstream words(line);
        double now = 0;
        std::string verb;
        if (!(words >> now >> verb) || !std::isfinite(now)) {
            errors << "playerload: notify: bad line: " << line << "\n";
            ok = false;
            break;
        }
        // Set ahead of the verb, since the device time and the printed fire times are derived from
        // it.
        managers::TimeManager::setServerTime(now);
        output << "at " << line << "\n";
        if (verb == "shield") {
            double end = 0;
            words >> end;
            // Clamped before the cast, because converting a double outside the int32 range is
            // undefined: 3000000000 becomes 2147483647 and a negative end becomes 0. A missing
            // number leaves 0.
            services->shieldEnd = static_cast<int32_t>(std::clamp(end, 0.0, 2147483647.0));
            game::CustomEvent event{std::string(game::Player::kEventAddShieldTime), rt::Value(-1)};
            player.dispatchEvent(event);
        } else if (verb == "fuel") {
            double amount = 0;
            // The capacity and the rate go into the services before the dispatch, so listeners
            // that ask for them see the new tank. Values left off the end of the line keep what an
            // earlier line set. The amount travels as the event's payload.
            words >> amount >> services->maxFuel >> services->rate;
            game::CustomEvent event{std::string(game::Player::kEventFuelChange),
                                    rt::Value(rt::num::toInt32(amount))};
            player.dispatchEvent(event);
        } else if (verb == "register") {
            double start = 0;
            words >> start;
            LocalNotificationManager::onTournamentRegisterStart(rt::num::toInt32(start));
        } else if (verb == "unregister")
            LocalNotificationManager::onTournamentRegisterCancel();
        else if (verb == "reschedule" || verb == "deactivate")
            // A deactivation reschedules the jobs, as the game's handler does.
            LocalNotificationManager::rescheduleAppointments();
        else if (verb == "action") {
            std::string code;
            words >> code;
            extension->act(code);
        } else {
            errors << "playerload: notify: unknown verb in: " << line << "\n";
            // The loop stops at the first bad line; output printed before it stands, and the
            // result is false.
            ok = false;
            break;
        }
    }
    // The manager is reset while the script's services and extension are still in place, then the
    // globals are put back in the reverse of the order they were replaced.
    LocalNotificationManager::reset();
    managers::LocalNotificationServices::install(previousServices);
    rt::LocalNotificationExtension::install(previousExtension);
    game::Globals::s_DeviceType = previousDevice;
    return ok;
}

} // namespace playerload
