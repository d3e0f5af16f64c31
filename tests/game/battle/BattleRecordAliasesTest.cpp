// The game registers its battle record's aliases itself: the managers' alias
// table no longer names them, and a record written after this registration
// alone reads back as itself.

#include "game/battle/BattleRecordData.h"

#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(BattleRecordAliases, TheGameRegistersItsRecordsAliasesItself) {
    using game::battle::BattlePlayerItem;
    using game::battle::BattlePlayerMove;
    using game::battle::BattleRecordData;
    auto& registry = rt::ClassRegistry::instance();
    registry.clearAliases();
    managers::RegisterClassAliases::registerClassAliases();
    for (const auto& row : managers::RegisterClassAliases::rows())
        EXPECT_FALSE(row.alias.starts_with("com.vexmoor.game.battle.")) << row.alias;
    EXPECT_EQ(rt::getClassByAlias(BattleRecordData::kAlias), nullptr);

    BattleRecordData::registerClassAliases();
    const struct {
        std::string_view alias;
        const rt::ClassInfo& info;
    } cases[] = {{BattleRecordData::kAlias, BattleRecordData::staticClassInfo()},
                 {BattlePlayerMove::kAlias, BattlePlayerMove::staticClassInfo()},
                 {BattlePlayerItem::kAlias, BattlePlayerItem::staticClassInfo()}};
    for (const auto& c : cases) {
        EXPECT_EQ(rt::getClassByAlias(c.alias), &c.info) << c.alias;
        EXPECT_EQ(registry.aliasOf(c.info), c.alias);
    }

    auto record = std::make_shared<BattleRecordData>();
    record->m_Seed = 17;
    record->addMove(1, 0, 2, 3, 40);
    record->addItem(7, 1, 1, 2, 55);
    const auto read = BattleRecordData::toRecord(BattleRecordData::toString(*record));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_Seed, 17);
    ASSERT_EQ(read->moves().size(), 1u);
    EXPECT_EQ(read->moves()[0]->m_DefenderPos, 3);
    ASSERT_EQ(read->items().size(), 1u);
    EXPECT_EQ(read->items()[0]->m_ItemId, 7);
}
