/*
 * Replays a script of timed special-event steps against the loaded player and prints what comes of
 * them. The entry point puts a printing wrapper around the player's gift services and sends the
 * events manager's trace to the same stream, so gift lines, trace lines and record lines appear in
 * the order they happen. Each script line first sets the server clock, then either calls the
 * manager directly or dispatches an event on the player, and ends with a dump of the records. The
 * wrapper and the trace are taken down on success and on error alike.
 */
#include "playerload/PlayerLoadEvents.h"

#include "contentc/ContentError.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLArray.h"
#include "formats/json/JSON.h"
#include "game/player/Player.h"
#include "game/session/GiftBindings.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/loot/GiftServices.h"
#include "managers/session/TimeManager.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>

namespace playerload {

namespace {

// The player's own gift services, with each reward gift printed on its way.
class PlayerLoadGiftServices final : public managers::GiftServices {
public:
    PlayerLoadGiftServices(std::shared_ptr<managers::GiftServices> inner, std::ostream& output)
        : m_Inner(std::move(inner)), m_Output(output) {}

    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override {
        return m_Inner->eventDispatcher();
    }
    void addRewardGift(int32_t source, const engine::RewardTag& reward, std::string_view giver) override {
        // Printed before the inner call, so the gift line comes ahead of whatever the inner
        // service's own work prints.
        m_Output << "gift " << source << " " << giver << " " << reward.m_Type << ":" << reward.getId() << ":"
                 << reward.getValue() << ":" << reward.getCount() << "\n";
        m_Inner->addRewardGift(source, reward, giver);
    }
    SpecialEventRecord getSpecialEventSaveData(int32_t id) override {
        return m_Inner->getSpecialEventSaveData(id);
    }
    SpecialEventRecord addSpecialEventSaveData(int32_t id) override {
        return m_Inner->addSpecialEventSaveData(id);
    }
    void removeSpecialEventSaveData(int32_t id) override { m_Inner->removeSpecialEventSaveData(id); }
    std::vector<SpecialEventRecord> specialEventSaveDatas() override {
        return m_Inner->specialEventSaveDatas();
    }

private:
    // Shared with the caller, so the wrapped services stay alive after they are taken out of the
    // global slot.
    std::shared_ptr<managers::GiftServices> m_Inner;
    std::ostream& m_Output;
};

// Steps that stand for a change in the player go through the player's own dispatcher, so they
// reach the manager only by way of its listeners.
void playerLoadEventsDispatch(game::Player& player, std::string_view type, const rt::ObjectPtr& payload) {
    game::CustomEvent event{std::string(type), rt::Value(payload)};
    player.dispatchEvent(event);
}

void playerLoadEventsRecords(std::ostream& output) {
    // Reads through the installed services, which during a run are the printing wrapper; it
    // forwards this call unchanged.
    for (const auto& record : managers::GiftServices::get().specialEventSaveDatas())
        output << "record " << record->getEventId() << " data \"" << record->getData() << "\"\n";
}

void playerLoadEventsStep(game::Player& player, const std::string& line, std::ostream& output) {
    std::istringstream words(line);
    double seconds = 0;
    std::string step;
    // Written as a negated comparison so that a value that is not a number is refused along with
    // negative times.
    if (!(words >> seconds >> step) || !(seconds >= 0))
        throw contentc::ContentError("events: bad line " + line);
    // Has to come before the step is carried out, since the handlers may ask for the time.
    managers::TimeManager::setServerTime(seconds);
    if (step == "reply") {
        std::string json;
        // The body is the rest of the line, spaces included: "5 reply {...}" leaves " {...}" here,
        // with the leading space.
        std::getline(words, json);
        // The completion handler takes one array: an empty object at index 0 and the decoded body
        // at index 1.
        auto entry = rt::Array::create();
        entry->push(rt::Value(rt::Object::create()));
        try {
            entry->push(formats::json::JSON::decode(json));
        } catch (const rt::Error&) {
            // A decoding error is turned into the command's own error type, so the message names
            // the script line at fault.
            throw contentc::ContentError("events: bad reply " + line);
        }
        managers::SpecialEventsManager::onRefreshSpecialEventsComplete(entry);
    } else if (step == "spend") {
        double amount = 0;
        if (!(words >> amount) || !(amount > 0))
            throw contentc::ContentError("events: bad line " + line);
        auto payload = rt::Object::create();
        payload->set("varName", rt::Value("currency"));
        // Spending is a negative change: "10 spend 50" dispatches changeCount -50. The check above
        // demands a positive amount, so the sign here is certain.
        payload->set("changeCount", -amount);
        playerLoadEventsDispatch(player, game::Player::EVENT_GAME_VAR_CHANGE, payload);
    } else if (step == "rune") {
        int32_t id = 0;
        double count = 0;
        if (!(words >> id >> count))
            throw contentc::ContentError("events: bad line " + line);
        auto payload = rt::Object::create();
        payload->set("id", id);
        payload->set("changeCount", count);
        playerLoadEventsDispatch(player, game::Player::EVENT_ADDED_EVO_ITEM, payload);
    } else if (step == "tick") {
        // The manager does not return whether it asked the server, so a changed refresh time is
        // taken as the sign that it did.
        const double before = managers::SpecialEventsManager::lastRefreshTime();
        rt::Event event(rt::Event::kTimer);
        managers::SpecialEventsManager::onTimerFiveSeconds(event);
        if (managers::SpecialEventsManager::lastRefreshTime() != before)
            output << "refresh\n";
    } else {
        throw contentc::ContentError("events: bad line " + line);
    }
    playerLoadEventsRecords(output);
}

} // namespace

void playerLoadEvents(game::Player& player, const std::string& script, std::ostream& output) {
    std::ifstream file(script);
    if (!file)
        throw contentc::ContentError("events: cannot read " + script);
    game::installGiftBindings();
    // Installing null hands back the services bound on the line before, which then become the
    // wrapper's inner services. Without that binding first, there would be nothing of this run's
    // to wrap.
    const auto bound = managers::GiftServices::install(nullptr);
    managers::GiftServices::install(std::make_shared<PlayerLoadGiftServices>(bound, output));
    managers::SpecialEventsManager::setTrace([&output](const std::string& line) { output << line << "\n"; });
    try {
        for (std::string line; std::getline(file, line);) {
            if (line.empty() || line.front() == '#')
                continue;
            playerLoadEventsStep(player, line, output);
        }
    } catch (...) {
        // Both hooks refer to the caller's output stream, so they are removed before the error
        // leaves this function. The gift slot is left empty, as it is after a run without errors.
        managers::SpecialEventsManager::setTrace(nullptr);
        managers::GiftServices::install(nullptr);
        throw;
    }
    managers::SpecialEventsManager::setTrace(nullptr);
    managers::GiftServices::install(nullptr);
}

} // namespace playerload
