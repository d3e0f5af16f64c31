/*
 * Turns a loosely typed payload into the typed fields of an event. An int payload sets the id
 * alone, an object is read key by key with a default for what is missing, and other payloads leave
 * the header's initial values in place. Text and object keys go through two helpers that let null
 * pass and, for objects, reject a wrong type.
 */
#include "engine/events/CustomEvent.h"

#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Value.h"

namespace game {

namespace {

using engine::Utils;

// A String field: null and undefined stay null, anything else becomes its text.
std::optional<std::string> textOf(const rt::Value& value) {
    if (value.isNullish())
        return std::nullopt;
    return value.toString();
}

// An object field must hold an object (or null); anything else is a type error.
rt::ObjectPtr objectOf(const rt::Value& value, const char* field) {
    if (value.isNullish())
        return nullptr;
    if (!value.isObject())
        throw rt::TypeError(std::string("CustomEvent: \"") + field + "\" must be an object, not " +
                                rt::getQualifiedClassName(value),
                            1034);
    return value.asObject();
}

} // namespace

CustomEvent::CustomEvent(std::string type, const rt::Value& payload, bool bubbles)
    : gpu2d::events::Event(std::move(type), bubbles, nullptr) {
    if (rt::getQualifiedClassName(payload) == "int") {
        id = payload.toInt32();
        return;
    }
    if (!payload.isObject())
        return;
    m_Data = payload.asObject();
    // These defaults differ from the header's initial values: an object payload without the keys
    // gives id2 and luid -1 and val 0, while an int payload leaves id2 and luid at 0 and val at
    // NaN.
    id = Utils::getObjectVal(payload, "id", -1).toInt32();
    id2 = Utils::getObjectVal(payload, "id2", -1).toInt32();
    val = Utils::getObjectVal(payload, "val", 0).toNumber();
    // A missing itemType or varName becomes empty text, whereas a missing message, trigger or
    // requestType stays nullopt.
    itemType = textOf(Utils::getObjectVal(payload, "itemType", ""));
    varName = textOf(Utils::getObjectVal(payload, "varName", ""));
    message = textOf(Utils::getObjectVal(payload, "message", nullptr));
    trigger = textOf(Utils::getObjectVal(payload, "trigger", nullptr));
    changeCount = Utils::getObjectVal(payload, "changeCount", 1).toNumber();
    gameTarget = objectOf(Utils::getObjectVal(payload, "gameTarget", nullptr), "gameTarget");
    gameTag = objectOf(Utils::getObjectVal(payload, "gameTag", nullptr), "gameTag");
    luid = Utils::getObjectVal(payload, "luid", -1).toInt32();
    level = Utils::getObjectVal(payload, "level", -1).toInt32();
    requestType = textOf(Utils::getObjectVal(payload, "requestType", nullptr));
    const rt::Value party = Utils::getObjectVal(payload, "battleEnemyParty", nullptr);
    if (!party.isNullish()) {
        battleEnemyParty = party.as<rt::Array>();
        // The cast gives null for an object of another class; throwing here keeps that apart from
        // an absent party.
        if (!battleEnemyParty)
            throw rt::TypeError("CustomEvent: \"battleEnemyParty\" must be an Array, not " +
                                    rt::getQualifiedClassName(party),
                                1034);
    }
    flag = Utils::getObjectVal(payload, "flag", false).toBoolean();
}

CustomEvent::~CustomEvent() = default;

} // namespace game
