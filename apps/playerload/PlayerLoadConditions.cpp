/*
 * Evaluates named lists of conditions through EventManager, then watches the same lists while a
 * series of events is dispatched on the player. The file is checked and turned into lists and
 * events before the first line is printed, so malformed input throws without partial output. One
 * callback serves all the lists, and the index given at registration leads back to the list's
 * name. The listeners refer to local objects, so removing them is the last step before returning.
 */
#include "playerload/PlayerLoadConditions.h"

#include "contentc/ContentError.h"
#include "contentc/SourceNotation.h"

#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "managers/events/EventManager.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <utility>
#include <vector>

namespace playerload {

namespace {

using managers::EventManager;
using managers::vo::GameConditionVO;

// The value holds an rt::VectorObject whose items were each checked to be a GameConditionVO, which
// is why later code uses the casts without testing for null.
struct PlayerLoadConditionList {
    std::string name;
    rt::Value conditions;
};

// Uses the runtime's number text, so the output does not depend on the stream's precision setting.
std::string playerLoadConditionsNumber(double value) {
    return rt::num::toString(value);
}

// The ordered JSON type keeps the lists in file order, which fixes both the output order and the
// index each list is registered under. An empty list is accepted and gives an empty vector.
std::vector<PlayerLoadConditionList> playerLoadConditionLists(const nlohmann::ordered_json& lists,
                                                              const std::string& fileName) {
    if (!lists.is_object())
        throw contentc::ContentError(fileName + ": \"lists\" must be an object of lists");
    std::vector<PlayerLoadConditionList> result;
    for (const auto& [name, items] : lists.items()) {
        if (!items.is_array())
            throw contentc::ContentError(fileName + ": list " + name + " must be an array of conditions");
        auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
        for (size_t i = 0; i < items.size(); ++i) {
            // Names the place for error messages: the second item of list "win" in c.json gives
            // "c.json: win:1".
            const std::string where = fileName + ": " + name + ":" + std::to_string(i);
            if (!items[i].is_object())
                throw contentc::ContentError(where + " is not a condition");
            // The class name goes in first so that the notation reader builds the right type from
            // a plain object. The item's own fields are copied over it, so an item with its own
            // "$class" replaces this one.
            nlohmann::ordered_json typed = {{"$class", GameConditionVO::kAlias}};
            for (const auto& [field, value] : items[i].items())
                typed[field] = value;
            // Every name must be a declared field.
            const rt::Value condition = contentc::SourceNotation::toValue(typed, where);
            // Catches an item whose "$class" led to another type; the vector must hold conditions
            // only.
            if (!condition.is<GameConditionVO>())
                throw contentc::ContentError(where + " is not a condition");
            vector->items().push_back(condition);
        }
        result.push_back({name, rt::Value(vector)});
    }
    return result;
}

// The condition listener of one list: it prints what it is told.
class PlayerLoadConditionWatch {
public:
    PlayerLoadConditionWatch(std::vector<PlayerLoadConditionList>& lists, std::ostream& output)
        : m_Lists(lists), m_Output(output) {}

    // The index is the one passed to addConditionListener, so it is valid as long as the list
    // vector keeps its size and order while the listeners are registered. A null event is printed
    // as "(forced)".
    void onProgress(const gpu2d::events::Event* event, int32_t index, int32_t progress, const rt::Value&) {
        m_Output << "event " << (event ? event->type() : std::string("(forced)")) << " "
                 << m_Lists[static_cast<size_t>(index)].name << " progress " << progress << "\n";
    }

private:
    std::vector<PlayerLoadConditionList>& m_Lists;
    std::ostream& m_Output;
};

} // namespace

void playerLoadConditions(game::Player& player, const std::string& fileName, std::ostream& output) {
    const nlohmann::ordered_json source = contentc::SourceNotation::parseFile(fileName, fileName);
    if (!source.is_object() || !source.contains("lists"))
        throw contentc::ContentError(fileName + ": not {\"lists\": ..., \"events\": [...]}");
    // Must come before the evaluation loop, as it is the step that rejects bad lists.
    std::vector<PlayerLoadConditionList> lists = playerLoadConditionLists(source["lists"], fileName);
    std::vector<std::pair<std::string, int32_t>> events;
    if (source.contains("events")) {
        const nlohmann::ordered_json& list = source["events"];
        if (!list.is_array())
            throw contentc::ContentError(fileName + ": \"events\" must be an array");
        for (const nlohmann::ordered_json& event : list) {
            if (!event.is_object() || !event.contains("type") || !event["type"].is_string())
                throw contentc::ContentError(fileName + ": an event needs a \"type\"");
            // The id is optional: a missing one, or one that is not a JSON integer, such as "5" or
            // 2.5, becomes -1 instead of an error.
            const int32_t id =
                event.contains("id") && event["id"].is_number_integer() ? event["id"].get<int32_t>() : -1;
            events.emplace_back(event["type"].get<std::string>(), id);
        }
    }

    for (const PlayerLoadConditionList& list : lists) {
        // The raw pointer stays valid because list.conditions keeps the vector alive through the
        // loop.
        const auto* items = list.conditions.as<rt::VectorObject>().get();
        for (size_t i = 0; i < items->items().size(); ++i) {
            auto condition = items->items()[i].as<GameConditionVO>();
            const auto status = EventManager::checkConditionStatus(*condition, nullptr);
            output << "condition " << list.name << ":" << i << " " << condition->m_Type << " cur "
                   << status->curCount << " req " << status->reqCount << " percent "
                   << playerLoadConditionsNumber(status->percentComplete) << " complete "
                   << (status->complete ? 1 : 0) << "\n";
        }
        // These results are for the list as a whole and are asked for separately, not added up
        // from the condition lines above.
        const bool complete = EventManager::checkConditionsComplete(list.conditions);
        const double percentage = EventManager::getConditionsPercentage(list.conditions);
        const int32_t count = EventManager::getConditionsCount(list.conditions);
        const int32_t real = EventManager::getConditionsRealCount(list.conditions);
        const int32_t total = EventManager::getConditionsTotalCount(list.conditions);
        output << "list " << list.name << " complete " << (complete ? 1 : 0) << " percentage "
               << playerLoadConditionsNumber(percentage) << " count " << count << " real " << real
               << " total " << total << "\n";
    }

    // Declared outside the loops because the callback below is bound to its address; it has to
    // outlive the registrations.
    PlayerLoadConditionWatch watch(lists, output);
    // Kept in a variable because the same callback is passed again for removal.
    const EventManager::ConditionFunc callback = rt::bind(&watch, &PlayerLoadConditionWatch::onProgress);
    for (size_t i = 0; i < lists.size(); ++i)
        EventManager::addConditionListener(callback, static_cast<int32_t>(i), lists[i].conditions);
    for (const auto& [type, id] : events) {
        // The id travels as the event's runtime value. Progress lines are printed by the listeners
        // during the dispatch, so they follow the order of the events in the file.
        game::CustomEvent event{type, rt::Value(id)};
        player.dispatchEvent(event);
    }
    // The removal names index 0 but carries removeAll, as one call stands for the whole set of
    // lists. It has to come before watch goes out of scope.
    auto all = rt::Object::create();
    all->set("removeAll", true);
    EventManager::removeConditionListener(callback, 0, rt::Value(all));
}

} // namespace playerload
