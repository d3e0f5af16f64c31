/*
 * Checks how an event fills its fields from a payload of loose type. A whole number sets one
 * field, an options object is read key by key with conversions, and other values leave the initial
 * state. The defaults of a missing option differ from the fields' initial values, so the two cases
 * are tested apart.
 */
#include "engine/events/CustomEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::CustomEvent;
using rt::Value;

TEST(CustomEvent, IntPayloadSetsOnlyTheId) {
    CustomEvent event("EVENT_USE_TILE", Value(42), true);
    EXPECT_EQ(event.type(), "EVENT_USE_TILE");
    EXPECT_TRUE(event.bubbles());
    EXPECT_EQ(event.id, 42);
    EXPECT_EQ(event.luid, 0);
    EXPECT_EQ(event.level, -1);
    // NaN marks a val that was never set. An options object without that key gives 0 instead.
    EXPECT_TRUE(std::isnan(event.val));
    // The number is not kept as data: both m_Data and data() stay empty, since only an options
    // object is stored.
    EXPECT_EQ(event.m_Data, nullptr);
    EXPECT_TRUE(event.data().isNull());
    // A whole number counts as an int.
    EXPECT_EQ(CustomEvent("x", Value(7.0)).id, 7);
}

TEST(CustomEvent, NullAndTextPayloadsLeaveTheInitialValues) {
    // A fraction such as 2.5 is not taken as an int, and true is not converted to 1. Each of these
    // payloads leaves the same state as passing none.
    for (const Value& payload : {Value::null(), Value(), Value("text"), Value(2.5), Value(true)}) {
        CustomEvent event("x", payload);
        EXPECT_EQ(event.id, 0);
        EXPECT_EQ(event.id2, 0);
        EXPECT_TRUE(std::isnan(event.val));
        EXPECT_FALSE(event.itemType.has_value());
        EXPECT_FALSE(event.varName.has_value());
        EXPECT_FALSE(event.message.has_value());
        EXPECT_EQ(event.changeCount, 1);
        EXPECT_FALSE(event.trigger.has_value());
        EXPECT_EQ(event.gameTarget, nullptr);
        EXPECT_EQ(event.gameTag, nullptr);
        EXPECT_EQ(event.battleEnemyParty, nullptr);
        EXPECT_FALSE(event.flag);
        EXPECT_EQ(event.luid, 0);
        EXPECT_EQ(event.level, -1);
        EXPECT_FALSE(event.requestType.has_value());
        EXPECT_EQ(event.m_Data, nullptr);
    }
}

TEST(CustomEvent, OptionsWithOnlyAGameTargetGiveTheOptionDefaults) {
    auto target = rt::Object::create();
    auto options = rt::Object::create();
    options->set("gameTarget", target);
    CustomEvent event("EVENT_TILE_INTERACTION", Value(options));
    EXPECT_EQ(event.gameTarget, target);
    EXPECT_EQ(event.gameTargetAs<rt::Object>(), target);
    // Once an options object is present, absent keys take their own defaults: -1 where the initial
    // value was 0, 0 in place of NaN, and empty text in place of no value. The message is an
    // exception and stays without a value.
    EXPECT_EQ(event.id, -1);
    EXPECT_EQ(event.id2, -1);
    EXPECT_EQ(event.val, 0);
    EXPECT_EQ(event.itemType, "");
    EXPECT_EQ(event.varName, "");
    EXPECT_FALSE(event.message.has_value());
    EXPECT_EQ(event.changeCount, 1);
    EXPECT_EQ(event.luid, -1);
    EXPECT_EQ(event.level, -1);
    // The event keeps the very object it was given, not a copy.
    EXPECT_EQ(event.m_Data, options);
}

TEST(CustomEvent, EveryFieldIsReadFromTheOptions) {
    auto tag = rt::Object::create();
    auto party = rt::Array::of({1, 2});
    auto options = rt::Object::create();
    // The values are given in other types than the fields have, to show the conversions: the text
    // "12" becomes 12, 3.9 is cut to 3, "2.5" becomes 2.5, the number 4 becomes the text "4", and
    // 1 becomes true.
    options->set("id", "12");
    options->set("id2", 3.9);
    options->set("val", "2.5");
    options->set("itemType", 4);
    options->set("varName", "coins");
    options->set("message", "hello");
    options->set("trigger", "tap");
    options->set("changeCount", -2);
    options->set("gameTag", tag);
    options->set("luid", 77);
    options->set("level", 5);
    options->set("requestType", "gift");
    options->set("battleEnemyParty", party);
    options->set("flag", 1);
    CustomEvent event("x", Value(options));
    EXPECT_EQ(event.id, 12);
    EXPECT_EQ(event.id2, 3);
    EXPECT_EQ(event.val, 2.5);
    EXPECT_EQ(event.itemType, "4");
    EXPECT_EQ(event.varName, "coins");
    EXPECT_EQ(event.message, "hello");
    EXPECT_EQ(event.trigger, "tap");
    EXPECT_EQ(event.changeCount, -2);
    EXPECT_EQ(event.gameTag, tag);
    EXPECT_EQ(event.luid, 77);
    EXPECT_EQ(event.level, 5);
    EXPECT_EQ(event.requestType, "gift");
    EXPECT_EQ(event.battleEnemyParty, party);
    EXPECT_TRUE(event.flag);
}

TEST(CustomEvent, ObjectFieldsOfAnotherTypeAreTypeErrors) {
    auto options = rt::Object::create();
    options->set("gameTarget", "not an object");
    // Object fields are not converted. A value of the wrong type throws from the constructor, so
    // no half-filled event comes out.
    EXPECT_THROW(CustomEvent("x", Value(options)), rt::TypeError);
    auto party = rt::Object::create();
    // The party has to be an Array; a plain object is refused just as the text was above.
    party->set("battleEnemyParty", rt::Object::create());
    EXPECT_THROW(CustomEvent("x", Value(party)), rt::TypeError);
}

} // namespace
