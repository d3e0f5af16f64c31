/*
 * Compiles the repository's own content folder into the data table, encodes and decodes it as the
 * shipped file would be, and compares the result with what went in. The class aliases must be
 * registered before any of this, because records are built and decoded through them. The same
 * scrambling parameters have to be used for encoding and decoding. One test compares re-encoded
 * bytes, the other looks into decoded referral records.
 */
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"

#include "engine/defs/loot/RewardTag.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each call uses a new writer, whose AMF3 reference tables start out empty. A value therefore
// gives the same bytes whether it came from the compiled or the decoded table, whatever was
// written before it.
std::vector<uint8_t> bundledAmfBytes(const rt::Value& value) {
    rt::ByteArray bytes;
    rt::Amf3Writer(bytes).writeValue(value);
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.length());
}

// A value that is no object leaves the pointer null, and dynamic_cast of null is null, so numbers,
// texts and the like simply give false.
bool isBundledList(const rt::Value& value) {
    const rt::Object* object = value.isObject() ? value.asObject().get() : nullptr;
    return dynamic_cast<const rt::Array*>(object) || dynamic_cast<const rt::VectorObject*>(object) ||
           dynamic_cast<const rt::VectorInt*>(object) || dynamic_cast<const rt::VectorUint*>(object) ||
           dynamic_cast<const rt::VectorNumber*>(object);
}

// The bundled data file as the client reads it: every list, decoded with the
// client's class aliases and written again, gives the bytes the compiler wrote
// for it, so no record loses, gains or reorders a field on the way.
TEST(BundledData, EveryListReencodesToTheSameBytes) {
    contentc::registerContentClasses();
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    const rt::ObjectPtr compiled = contentc::DataCompiler::buildTable(content);
    const auto sno = contentc::DataCompiler::scrambling();
    const rt::Value decoded =
        contentc::DataCompiler::decode(contentc::DataCompiler::encode(rt::Value(compiled), sno), sno);
    ASSERT_TRUE(decoded.isObject());

    // Counts the lists compared, because a table without lists would otherwise pass the loop
    // without checking anything.
    int lists = 0;
    for (const auto& [key, value] : compiled->dynamicMembers()) {
        if (!isBundledList(value))
            continue;
        ++lists;
        EXPECT_EQ(bundledAmfBytes(decoded.asObject()->get(key)), bundledAmfBytes(value)) << key;
    }
    EXPECT_GT(lists, 0);
    // The whole table is compared too, which covers the values that are not lists and the order of
    // the keys.
    EXPECT_EQ(bundledAmfBytes(decoded), bundledAmfBytes(rt::Value(compiled)));
}

// The referral rewards come back from the bundled data file as their records,
// each with its rewards.
TEST(BundledData, ReferralRewardsDecodeAsTheirRecords) {
    contentc::registerContentClasses();
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    const auto sno = contentc::DataCompiler::scrambling();
    const rt::Value decoded = contentc::DataCompiler::decode(
        contentc::DataCompiler::encode(rt::Value(contentc::DataCompiler::buildTable(content)), sno), sno);
    for (const char* key :
         {"ReferralManager.s_ReferringPlayerRewardTags", "ReferralManager.s_ReferredPlayerRewardTags"}) {
        // The cast gives null when the decoded value is not an object vector, so the pointer is
        // tested before its items are read.
        const auto list = decoded.get(key).as<rt::VectorObject>();
        ASSERT_TRUE(list && !list->items().empty()) << key;
        for (const auto& tag : list->itemsAs<managers::vo::ReferralRewardTag>()) {
            ASSERT_TRUE(tag) << key;
            EXPECT_GT(tag->m_ReferredPlayerLevel, 0) << key;
            ASSERT_FALSE(tag->m_Rewards.empty()) << key;
            for (const auto& reward : tag->m_Rewards)
                EXPECT_NE(reward->m_Type, 0) << key;
        }
    }
}

} // namespace
