/*
 * Exercises two small value types: a cost with a type, an amount and an item id, and a duration
 * kept as separate days, hours, minutes and seconds. The cost part checks defaults, access to the
 * amount by name, and restoring from serialized bytes. The duration part checks splitting,
 * printing, and parsing from both XML and dynamic objects, where the two parsers treat bad input
 * differently.
 */
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

using engine::vo::CostVO;
using engine::vo::TimeLengthVO;

} // namespace

TEST(CostVO, ConstructionDefaultsAndTheValueAccessor) {
    const CostVO none;
    EXPECT_EQ(none.m_Type, CostVO::kCostTypeNone);
    EXPECT_EQ(none.value(), 0);
    EXPECT_EQ(none.getItemId(), -1);
    CostVO currency(CostVO::kCostTypeCurrency, 250);
    EXPECT_EQ(currency.m_Type, 1u);
    EXPECT_EQ(currency.svValue, 250);
    EXPECT_EQ(currency.itemID, -1);
    // The dynamic name "value" is another way to write svValue.
    currency.set("value", rt::Value(40));
    EXPECT_EQ(currency.svValue, 40);

    // Stored costs that name the amount "value" still restore it.
    CostVO::registerClassAliases();
    auto stored = rt::Object::create();
    // Gives a plain object the cost's alias, so the bytes name that class and reading them back
    // builds a CostVO.
    stored->setUnknownAlias(CostVO::kAlias);
    stored->set("m_Type", rt::Value(8));
    stored->set("value", rt::Value(3));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(stored));
    // Reading starts at the current position, which writing left at the end.
    bytes.setPosition(0);
    const auto restored = bytes.readObject().as<CostVO>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->m_Type, CostVO::kCostTypeFuel);
    EXPECT_EQ(restored->svValue, 3);
    // The stored object had no item id, so the default must survive.
    EXPECT_EQ(restored->itemID, -1);
}

TEST(TimeLengthVO, SplitsTotalsAndPrints) {
    struct Case {
        double total;
        double days, hours, minutes, seconds;
    };
    // 90061.9 is 86400 + 3600 + 60 + 1 with the fraction dropped. Negative totals truncate towards
    // zero, so -61 becomes -1 minute and -1 second, not -2 minutes and 59 seconds.
    const Case cases[] = {
        {90061.9, 1, 1, 1, 1},
        {-61, 0, 0, -1, -1},
        {3907, 0, 1, 5, 7},
        {0, 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        TimeLengthVO length;
        length.setTotalSeconds(test.total);
        EXPECT_EQ(length.m_Days, test.days) << test.total;
        EXPECT_EQ(length.m_Hours, test.hours) << test.total;
        EXPECT_EQ(length.m_Minutes, test.minutes) << test.total;
        EXPECT_EQ(length.m_Seconds, test.seconds) << test.total;
    }

    // The constructor stores 90 in the seconds field without splitting it. Only normalize carries
    // it over, changing the object itself as well as returning it.
    TimeLengthVO ninety(90);
    EXPECT_EQ(ninety.getTotalSeconds(), 90);
    EXPECT_EQ(ninety.toString(), " 0:00:90");
    EXPECT_EQ(ninety.normalize().toString(), " 0:01:30");
    EXPECT_EQ(ninety.m_Minutes, 1);
    EXPECT_EQ(TimeLengthVO(7, 5, 1).toString(), " 1:05:07");
    // The days part is printed only when there are days; minutes and seconds are padded to two
    // digits, hours are not.
    EXPECT_EQ(TimeLengthVO(7, 5, 1, 2).toString(), " 2d 1:05:07");
    EXPECT_EQ(TimeLengthVO().toString(), " 0:00:00");
    EXPECT_EQ(TimeLengthVO(1, 2, 3, 4).getTotalSeconds(), 1 + 2 * 60 + 3 * 3600 + 4 * 86400);
}

TEST(TimeLengthVO, ParsesOneDurationElement) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<def><time_length><hours>2</hours><seconds>5</seconds></time_length>"
                                     "<shield><days>1</days></shield><shield/></def>"));
    const pugi::xml_node def = document.child("def");
    const auto parsed = TimeLengthVO::parseXmlTimeLength(def);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->getTotalSeconds(), 2 * 3600 + 5);
    // The XML parser returns null for a repeated element as well as for a missing one.
    EXPECT_EQ(TimeLengthVO::parseXmlTimeLength(def, "shield"), nullptr) << "two elements";
    EXPECT_EQ(TimeLengthVO::parseXmlTimeLength(def, "cooldown"), nullptr);

    auto element = rt::Object::create();
    // Number fields may arrive as text: "3" minutes gives 180 seconds.
    element->set("minutes", rt::Value("3"));
    auto node = rt::Object::create();
    node->set("time_length", rt::Value(element));
    EXPECT_EQ(TimeLengthVO::parseTimeLength(rt::Value(node))->getTotalSeconds(), 180);
    node->set("twice", rt::Value(rt::Array::of({rt::Value(element), rt::Value(element)})));
    // The object parser throws where the XML parser returns null, so its callers need a handler
    // and not a null check.
    EXPECT_THROW(TimeLengthVO::parseTimeLength(rt::Value(node), "twice"), rt::Error);
    EXPECT_THROW(TimeLengthVO::parseTimeLength(rt::Value(node), "missing"), rt::Error);
}
