/*
 * Writes a filled action to serialized bytes and reads it back, checking that its class and four
 * fields survive.
 */
#include "engine/defs/vo/CrmActionVO.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(CrmActionVO, RestoresFromTheDataFileUnderItsAlias) {
    using managers::vo::CrmActionVO;
    // The alias must be registered before writing and reading, because it ties the name in the
    // bytes to the class.
    rt::registerClassAlias(CrmActionVO::kAlias, CrmActionVO::staticClassInfo());
    auto action = std::make_shared<CrmActionVO>();
    action->name = "grant_gems";
    action->id = 12;
    action->type = "add game var";
    action->gameVar = "currency2";
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(action));
    bytes.setPosition(0);
    const auto restored = bytes.readObject().as<CrmActionVO>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->name, "grant_gems");
    EXPECT_EQ(restored->id, 12);
    EXPECT_EQ(restored->type, "add game var");
    EXPECT_EQ(restored->gameVar, "currency2");
}

} // namespace
