/*
 * Pins the saved form of the records and how they react to changes and to old data. Render helpers
 * turn a record's field table into one line of text, which is compared with a literal table. Other
 * tests change fields, take the dirty records out of the static DDLRegistry as envelopes and
 * acknowledge the batch, or feed saved data in through applyObjectBase. The registry is shared
 * state, which the fixture resets before and after every test. Tests that rely on version upgrades
 * register them before they apply data.
 */
#include "engine/records/DDLArray.h"
#include "engine/records/DDLField.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "generated/Io2Fixture.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "generated/io2/EncounterSaveData.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/MonsterStatsSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/Position.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::DDLField;
using engine::DDLFieldKind;
using engine::DDLObject;
using engine::DDLRegistry;
using io2::PlayerSaveData;

class Io2RecordsTest : public io2test::Io2Fixture {};

// Keeps apart values that would print alike: undefined is _ and strings are quoted, so the text 0
// differs from the number 0. Number types are not told apart here; in a field line the kind letter
// does that.
std::string render(const rt::Value& value) {
    if (value.isUndefined())
        return "_";
    if (value.isString())
        return "\"" + value.asString() + "\"";
    return value.toString();
}

// "[-1*6]": the entries, equal neighbours run-length encoded.
std::string renderList(const rt::Array& list) {
    std::string text = "[";
    // The loop has no step of its own: i jumps to the end of the run. Entry i matches itself, so
    // end moves past i at least once and the loop finishes. Entries 0, 0, -1 give [0*2,-1*1], and
    // an empty list gives [].
    for (uint32_t i = 0; i < list.length();) {
        uint32_t end = i;
        while (end < list.length() && render(list.at(end)) == render(list.at(i)))
            ++end;
        text += (i > 0 ? "," : "") + render(list.at(i)) + "*" + std::to_string(end - i);
        i = end;
    }
    return text + "]";
}

// "label:<kind><bit>=<default>" per field, in declaration order.
std::string renderFields(const DDLObject& record, std::span<const DDLField> fields) {
    // Indexed by the number behind DDLFieldKind, so the letters stand in the order of the
    // enumerators. A kind added or moved there needs its letter at the same place here, or the
    // tables below stop matching.
    static const char* const kKinds = "iudbsncrx";
    std::string text;
    for (const DDLField& field : fields) {
        if (!text.empty())
            text += " ";
        text += std::string(field.label) + ":" + kKinds[static_cast<int>(field.kind)];
        // A retired field is shown by its label and x alone, as in timeStarted:x, with neither bit
        // nor default.
        if (field.kind == DDLFieldKind::Retired)
            continue;
        text += std::to_string(field.bit);
        // Arrays show their whole content and plain fields their value. Child records (c) and
        // record collections (r) end after the bit, as in pets:r12, since their content is saved
        // by records of their own.
        if (field.kind == DDLFieldKind::NativeArray)
            text += "=" + renderList(*field.read(record).as<rt::Array>());
        else if (field.isSavedByRecord())
            text += "=" + render(field.read(record));
    }
    return text;
}

// version is text, as classVersion returns it, and fields is exactly what renderFields gives for a
// new record. Bits may have gaps: PlayerStatsSaveData goes from 6 to 8.
struct RecordTable {
    const char* name;
    const char* version;
    const char* fields;
};

// Every record's saved layout: the server and stored data depend on these
// labels, bits and defaults.
const RecordTable kRecordTables[] = {
    {"AppointmentSaveData", "1",
     "type:i3=0 slot:i4=-1 startTime:d5=0 duration:d6=-1 pauseCount:i7=0 petIndex:i8=-1 petIndex2:i9=-1 "
     "crystalSaveData:c10 eggData:c11 itemAppointmentSaveData:c12 recipeId:i13=-1 timeStarted:x "
     "timeRequiredSeconds:x parentOnePetIndex:x parentTwoPetIndex:x"},
    {"BuildingSaveData", "1",
     "level:i3=0 tileId:i4=0 luid:i5=0 timesUsed:i6=0 upgrade:i7=0 appointmentDatas:r8"},
    {"ChatSaveData", "1", "deletedMessages:n3=[_*16] deleteMessageIterator:i4=0 mutedPlayers:n5=[]"},
    {"CrystalSaveData", "1", "elementId:i3=-1 attack:i4=0 defense:i5=0"},
    {"PlayerStatsSaveData", "2",
     "totalLogins:i3=0 daysPlayed:i4=0 consecutiveDaysPlayed:i5=0 totalCurrency2Spent:i6=0 "
     "totalCurrency2Crm:i8=0 "
     "totalCurrency2Earned:i9=0 lastServerTime:u11=0 totalFuses:i12=0 totalVisits:i13=0 "
     "totalGiftsGiven:i14=0 "
     "totalPvpBattlesWon:i15=0 totalCrystalsUsed:n16=[_*6] totalCrystalsCreated:n17=[_*6] "
     "totalBreedByElement:n18=[0*6] totalHatchByRarity:n19=[0*6] totalRunesFromBattle:n20=[0*30] "
     "totalPvpBattlesLost:i21=0 advanceTipsFlag:u22=0 totalPetsThatReachedMax:n23=[0*6] "
     "lastBredPetsIds:n24=[-1*10] rateAppLastVersion:s25=\"\" totalBreedByRarity:n26=[0*6] "
     "totalCrystalsFromMaxBeast:n27=[0*6] lastNewsCrc:u28=0 totalChallengeWins:i30=0 usdBought:d31=0"},
    {"PlayerGiftSaveData", "1",
     "givenGiftPlayerId:n3=[0*12] givenGiftTimeStamp:n4=[0*12] giftUpgradeLevel:i5=0"},
    {"EggSaveData", "1", "lootId:i3=-1 monsterId:i4=-1 breedingTimeSeconds:x variantChance:d5=1"},
    {"EvoItemSaveData", "1", "id:i3=-1 count:i4=0"},
    {"ItemAppointmentSaveData", "1", "lootId:i3=-1 type:i4=0"},
    {"ItemSaveData", "1", "lootId:i3=-1 upgradeLevel:i4=0"},
    {"MonsterStatsSaveData", "1", "maxHealth:i3=0 attack:i4=0 defense:i5=0"},
    {"EncounterSaveData", "1", "ids:n3=[0*128] seenBits:n4=[0*4] ownedBits:n5=[0*4]"},
    {"SkillPointSaveData", "1", "skillPointId:i3=-1 state:i4=-1"},
    {"StoreItemSaveData", "1", "storeItemId:i3=-1 state:i4=-1 lastPurchaseTime:i5=0"},
    {"Position", "1", "x:d3=0 y:d4=0 z:d5=0"},
    {"CampaignPlanetProgressSaveData", "2",
     "planetId:i3=0 battleIds:n4=[-1*10] battleStarRankings:n5=[-1*10] planetResetTime:u6=0"},
    {"PetSaveData", "1",
     "name:s3=\"\" index:i4=-1 level:i5=1 trainingXp:i6=0 echelon:i7=0 evolutionStage:i8=0 "
     "evolutionSkillOptions:n9=[\"\"*3] tagId:i10=0 skinId:i11=0 inBreeding:b12=false inCryo:b13=false "
     "inFusion:b14=false inIncubation:b15=false crystalEnhancement:i16=0 statIncFromCrystals:c17 "
     "statIncFromFusion:c18 equipedTalisman:i19=-1"},
    {"RuntimeOptions", "1", "mutedSound:b3=false mutedMusic:b4=false"},
    {"ReplayData", "1", "id:i3=-1 revenge:b4=false"},
    {"ItemRecipeSaveData", "1", "recipeId:i3=-1 state:i4=-1"},
    {"TalismanCrystalSaveData", "1",
     "isUnlocked:b3=false type:i4=-1 crystal:c5 elementLock:i6=-1 typeModifiers:u7=0 percentPower:i8=100"},
    {"TalismanSaveData", "1", "recipeId:i3=0 talismanCrystals:r4 index:i5=-1"},
    {"IapSaveData", "1",
     "regularStartSts:u3=0 regularNextSts:u4=0 regularPromotionId:i5=-1 lastTransactionSts:u6=0 "
     "vipExpiresSts:u7=0"},
    {"PromotionSaveData", "1", "id:i3=0 expiredSts:u4=0 eligibleStartingSts:u5=0 purchased:b6=false"},
    {"PlayerChallengeSaveData", "1",
     "challengeTokens:d3=0 challengeFuel:d4=0 challengeFuelSts:u5=0 lastChallengeId:i6=0 "
     "lastRewardChallengeId:i7=0"},
    {"RewardSaveData", "1",
     "type:i3=0 gameVar:s4=\"\" id:i5=0 val:i6=1 count:i7=1 monsterLevel:i8=1 shieldTimeSeconds:i9=0 "
     "crystal:c10 "
     "talisman:c11"},
    {"RewardGiftSaveData", "1",
     "uniqueId:s3=\"\" timeAdded:i4=0 subsortOrder:i5=0 giftSource:i6=0 reward:c7 giverName:s8=\"\" "
     "otherPlayerId:i9=0"},
    {"PlayerSaveData", "3",
     "activePlanetId:i3=0 planetId:i4=0 level:i5=1 xpTowardNextLevel:i6=0 pvpMedalRisk:i7=0 medals:i8=0 "
     "planetPos:c9 homeworldExpansions:x party:n10=[-1*6] partyLength:i11=0 pets:r12 currency:d13=-1 "
     "currency2:d14=-1 fuel:d15=-1 fuelSts:u16=0 fuelUpgrade:u17=0 fuelSpeedUpgrade:u18=0 "
     "fuelSpeedUpgradeSts:u19=0 buildingTable:r20 itemUpgrades:r21 tiles:r22 monsters:r23 evoItems:r24 "
     "battleEggQueue:r25 battleCrystalQueue:r26 planetProgress:r27 runtimeOptions:c28 "
     "firstTimePlayer:b29=true "
     "expansionStoreItemIds:n31=[_*16] tutorialIndex:i32=0 tutorialId:i33=-1 tutorialLastId:i34=-1 "
     "tutorialDialogs:i35=0 tutorialStargems:i36=0 skillPoints:r37 storeItems:r38 lastPlayTime:i39=0 "
     "shieldEndTime:i40=0 lastAllianceId:i41=-1 lastAllianceRank:i42=-1 lastAllianceMsgViewTime:d43=-1 "
     "removedTileLuids:n44=[-1*32] playerStatsSaveData:c45 habitatPercent:d46=-1 habitatTimestamp:i47=-1 "
     "givenGiftPlayerId:x givenGiftTimeStamp:x offensiveBattles:n48=[_*32] lastDailyBonusGiven:i49=-1 "
     "totalDailyBonusGiven:i50=0 learnedElementsFromBreeding:n51=[0*36] replayData:r52 "
     "hasAutoBattleToggled:b53=false maxPetIndex:i54=-1 totalLunarJacked:d55=0 "
     "maxStargemsFromGiftsPerDay:i56=0 "
     "spaceshipLevel:i57=0 iapSaveData:c58 promotions:r59 lastPromotionPurchased:i60=0 "
     "lastPromotionPurchasedSts:u61=0 challengeFuel:x challengeFuelSts:x lastChallengeId:x "
     "highestRarityHatched:i62=0 challengeSaveData:c63 giftSaveData:c64 topMonsterPower:i65=0 "
     "chatSaveData:c66 "
     "tournaments:r67 mptournaments:r68 lastTournamentSignupNotifyT:u69=0 lastTournamentStartNotifyT:u70=0 "
     "dust:d72=-1 itemRecipes:r73 maxTalismanIndex:i74=-1 talismans:r75 specialEvents:r76 battleStyle:i77=0 "
     "referringPlayerId:i78=-1 rewardGifts:r79"},
    {"TileSaveData", "1", "luid:i3=0 tagId:i4=0 x:i5=0 y:i6=0 z:i7=0"},
    {"TournamentSaveData", "1", "id:i3=0 normalIndex:i4=0 hardIndex:i5=0"},
    {"MPTournamentSaveData", "3", "eventId:i3=0 medals:i4=0 party:n5=[-1*6] items:n6=[-1*4]"},
    {"SpecialEventSaveData", "1", "eventId:i3=0 eventTagId:i4=0 eventValue:d5=0 data:s6=\"\""},
};

// ---- every record ---------------------------------------------------------------------

TEST_F(Io2RecordsTest, EveryRecordIsRegisteredUnderItsClassNameHashInOrder) {
    const auto& hashes = DDLRegistry::classNameHashes();
    ASSERT_EQ(hashes.size(), std::size(kRecordTables));
    // Compares by position, so the rows of kRecordTables have to stand in the order of
    // registration, and a new record class needs its row at the same place. The size check above
    // stops the test before a missing row could be read.
    for (size_t i = 0; i < hashes.size(); ++i) {
        const std::string name = kRecordTables[i].name;
        EXPECT_EQ(hashes[i], engine::Crc::crc(name)) << name;
        const auto* definition = DDLRegistry::getClassDefinition(hashes[i]);
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->name, name);
        EXPECT_EQ(rt::getDefinitionByName("com.vexmoor.generated.io2." + name),
                  rt::getClassByAlias("com.vexmoor.generated.io2." + name));
    }
    // The loop takes its expected hashes from Crc itself, so a change in Crc could pass it unseen.
    // These literal numbers would not move along.
    EXPECT_EQ(PlayerSaveData::classNameHash(), 1954682401u);
    EXPECT_EQ(io2::PlayerStatsSaveData::classNameHash(), 552722356u);
    EXPECT_EQ(io2::CampaignPlanetProgressSaveData::classNameHash(), 2411870053u);
}

TEST_F(Io2RecordsTest, FieldTablesArePinned) {
    for (const RecordTable& table : kRecordTables) {
        const auto* definition = DDLRegistry::getClassDefinition(engine::Crc::crc(table.name));
        ASSERT_TRUE(definition) << table.name;
        // Made without a parent and left untouched, so the rendered values are the defaults.
        auto record = definition->create(std::string(table.name) + "-pin", DDLObject::kSaveDataNullParent);
        EXPECT_EQ(record->getClassNameHash(), engine::Crc::crc(table.name));
        EXPECT_EQ(record->classVersion(), table.version) << table.name;
        EXPECT_EQ(renderFields(*record, definition->fields()), table.fields) << table.name;
        // Defaults never mark anything.
        EXPECT_TRUE(record->modifiedBits().none()) << table.name;
        for (const DDLField& field : definition->fields()) {
            // A record's data object also carries entries that are not fields, such as version and
            // ddlObjectParent, so a field under a reserved label would collide with them.
            EXPECT_NE(field.label, DDLObject::kFieldLabelVersion);
            EXPECT_NE(field.label, DDLObject::kFieldLabelDDLObjectParent);
            EXPECT_NE(field.label, DDLObject::kFieldLabelDebugVerbose);
        }
    }
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

// ---- the main record --------------------------------------------------------------------

TEST_F(Io2RecordsTest, PlayerSaveDataHas44PlainFieldsAndFiveNativeArrays) {
    int plain = 0;
    int native = 0;
    for (const DDLField& field : PlayerSaveData::fieldTable()) {
        // A bool adds 0 or 1. Retired fields, child records and record collections count in
        // neither sum. A new plain field or array has to raise its number here as well as join the
        // table row.
        plain += field.isSavedByRecord() && field.kind != DDLFieldKind::NativeArray;
        native += field.kind == DDLFieldKind::NativeArray;
    }
    EXPECT_EQ(plain, 44);
    EXPECT_EQ(native, 5);
}

TEST_F(Io2RecordsTest, OneChangedFieldTravelsAloneWithTheVersion) {
    struct Case {
        std::string label;
        std::function<void(PlayerSaveData&)> change;
    };
    const Case cases[] = {
        {"topMonsterPower", [](PlayerSaveData& p) { p.setTopMonsterPower(900); }},
        {"tutorialId", [](PlayerSaveData& p) { p.setTutorialId(4); }},
        {"dust", [](PlayerSaveData& p) { p.setDust(3.5); }},
        {"party", [](PlayerSaveData& p) { p.m_Party->setAt(0, rt::Value(2)); }},
    };
    auto player = makePlayer();
    // The same player goes through all cases, so the batch is acknowledged at the end of each
    // round; otherwise topMonsterPower would still be dirty and travel with tutorialId. For party,
    // changing one entry sends the array under its label.
    for (const Case& c : cases) {
        c.change(*player);
        auto batch = DDLRegistry::collectDirtyEnvelopes();
        ASSERT_TRUE(batch) << c.label;
        ASSERT_EQ(batch->envelopes->length(), 1u) << c.label;
        const auto data = dataOf(batch->envelopes->at(0).asObject());
        EXPECT_EQ(keysOf(data), (std::vector<std::string>{"version", c.label}));
        EXPECT_EQ(data->get("version"), rt::Value("3"));
        DDLRegistry::markSaved(batch->batchId);
    }
}

TEST_F(Io2RecordsTest, ChildRecordsAndElementsTravelInTheirOwnEnvelopes) {
    auto player = makePlayer();
    player->setLevel(2);
    player->m_RuntimeOptions->setMutedSound(true);
    auto pet = io2::PetSaveData::create(DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
    pet->m_StatIncFromFusion->setAttack(3);
    const auto envelopes = collectEnvelopes();
    // Four records changed, so there are four envelopes. The version travels with the player,
    // whose class is at 3, and not with the others, which are at 1. The new pet has no field set
    // and still sends ddlObjectParent.
    ASSERT_EQ(envelopes.size(), 4u);
    struct Expected {
        std::string fieldPath;
        std::vector<std::string> keys;
    };
    // A path is the player's name, then a field label, then the generated name of a record in a
    // collection, then the label of that record's child.
    const std::string petPath = "123/pets/" + pet->getSaveObjectName();
    const Expected expected[] = {
        {"123", {"version", "level"}},
        {"123/runtimeOptions", {"mutedSound"}},
        {petPath, {"ddlObjectParent"}},
        {petPath + "/statIncFromFusion", {"attack"}},
    };
    // Compared by index, so the order counts too: the player, its child, the pet, the pet's child.
    for (size_t i = 0; i < envelopes.size(); ++i) {
        EXPECT_EQ(envelopes[i]->get("saveObjectFieldSpecification"), rt::Value(expected[i].fieldPath));
        EXPECT_EQ(keysOf(dataOf(envelopes[i])), expected[i].keys) << expected[i].fieldPath;
    }
}

TEST_F(Io2RecordsTest, RetiredAndForeignLabelsAreIgnored) {
    auto player = makePlayer();
    // The rendered line serves as a snapshot of the saved fields, so one comparison afterwards
    // covers them together.
    const std::string before = renderFields(*player, PlayerSaveData::fieldTable());
    auto data = rt::Object::create();
    data->set("version", rt::Value("3"));
    // Three kinds of label are mixed: retired ones, then pets and planetPos, whose content belongs
    // to records of their own, and one the class does not know. The version is the current 3, so
    // no upgrade has a part in the result.
    for (const char* label :
         {"homeworldExpansions", "givenGiftPlayerId", "givenGiftTimeStamp", "challengeFuel",
          "challengeFuelSts", "lastChallengeId", "pets", "planetPos", "unknown"})
        data->set(label, rt::Value(5));
    player->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(renderFields(*player, PlayerSaveData::fieldTable()), before);

    // Marking by name follows the same rule: a label that is not a field saved by the player
    // record itself sets no bit and puts nothing on the dirty list.
    for (const char* label : {"pets", "playerStatsSaveData", "version", "homeworldExpansions", "unknown"})
        player->markFieldDirtyByName(label);
    EXPECT_TRUE(player->modifiedBits().none());
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
}

TEST_F(Io2RecordsTest, PlayerDataOfVersion1IsUpgradedTo3InOneCall) {
    io2::Io2Global::registerVersionUpgrades();
    auto player = makePlayer();
    auto data = rt::Object::create();
    // The data has no version entry and is taken as version 1, so the steps 1->2 and 2->3 run one
    // after the other in the same call.
    data->set("level", rt::Value(7));
    data->set("breedingCount", rt::Value(1));
    data->set("hatchingCount", rt::Value(2));
    data->set("givenGiftPlayerId", rt::Value(3));
    player->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(player->getLevel(), 7);
    // The upgrade works on the passed object itself and takes the old labels out of it.
    EXPECT_EQ(keysOf(data), std::vector<std::string>{"level"});
    for (const char* line : {"Upgraded breedingCount progress 1->2", "Upgraded hatching progress 1->2",
                             "Upgraded gifting ids 2->3"})
        EXPECT_TRUE(hasLogLine(line)) << line;
    // givenGiftTimeStamp was not in the data, so the step that would move it logs nothing.
    EXPECT_FALSE(hasLogLine("Upgraded gifting times 2->3"));
    // Saved back in the new layout.
    const auto envelopes = collectEnvelopes();
    // After an upgrade the applied field stays marked, so the next batch carries level together
    // with the new version. Data applied without an upgrade marks nothing, as the item in
    // AppliedValuesTakeTheFieldTypes shows.
    ASSERT_EQ(envelopes.size(), 1u);
    EXPECT_EQ(keysOf(dataOf(envelopes[0])), (std::vector<std::string>{"version", "level"}));
}

// ---- the other records' upgrades ------------------------------------------------------------

TEST_F(Io2RecordsTest, StatisticsAndCampaignUpgrades) {
    io2::Io2Global::registerVersionUpgrades();
    auto player = makePlayer();
    auto stats = player->m_PlayerStatsSaveData;
    // Entry 5 gets a 9 that the two-entry data does not reach; a reset limited to the supplied
    // entries would leave it standing.
    stats->m_TotalCrystalsUsed->initializeElement(5, rt::Value(9));
    auto data = rt::Object::create();
    data->set("totalCrystalsUsed", rt::Value(rt::Array::of({rt::Value(4), rt::Value(4)})));
    stats->applyObjectBase(DDLObject::kSaveDataVersion, data);
    // All six entries restart, the last one too.
    EXPECT_EQ(renderList(*stats->m_TotalCrystalsUsed->getArrayValues()), "[0*6]");
    EXPECT_EQ(renderList(*stats->m_TotalPetsThatReachedMax->getArrayValues()), "[0*6]");
    EXPECT_TRUE(hasLogLine("PlayerStatsSaveData 1->2 upgraded"));

    auto campaign = io2::CampaignPlanetProgressSaveData::create(DDLObject::kSaveObjectNameAutoGenerate,
                                                                player->m_PlanetProgress);
    data = rt::Object::create();
    data->set("version", rt::Value("1"));
    data->set("battleStarRankings", rt::Value(rt::Array::of({rt::Value(3), rt::Value(1), rt::Value(-1)})));
    campaign->applyObjectBase(DDLObject::kSaveDataVersion, data);
    // The upgrade turns a ranking of 3 into 5 and keeps 1 and -1. The data fills three of ten
    // entries; its -1 and the seven defaults after it make the run of 8.
    EXPECT_EQ(renderList(*campaign->m_BattleStarRankings->getArrayValues()), "[5*1,1*1,-1*8]");
    EXPECT_TRUE(
        campaign->isFieldModified(io2::CampaignPlanetProgressSaveData::kModifiedBitBattleStarRankings));
}

TEST_F(Io2RecordsTest, TournamentDataWithoutAnUpgradeIsAppliedAsItIs) {
    io2::Io2Global::registerVersionUpgrades();
    auto tournament = io2::MPTournamentSaveData::create("t", DDLObject::kSaveDataNullParent);
    EXPECT_EQ(tournament->writeToObjectInternal()->get("version"), rt::Value("3"));
    auto data = rt::Object::create();
    // Version 2 is behind the class's 3, and no upgrade step is found for this record. The data is
    // still applied, with a log line naming the class hash, and nothing is marked.
    data->set("version", rt::Value("2"));
    data->set("eventId", rt::Value(11));
    tournament->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(tournament->getEventId(), 11);
    EXPECT_TRUE(
        hasLogLine("Unable to upgrade data: " + std::to_string(io2::MPTournamentSaveData::classNameHash())));
    EXPECT_TRUE(tournament->modifiedBits().none());
}

// ---- field behaviour ----------------------------------------------------------------------

TEST_F(Io2RecordsTest, SettersMarkOnlyRealChanges) {
    auto player = makePlayer();
    // Both calls set the value the field already has by default, -1 and 0, so nothing becomes
    // dirty.
    player->setReferringPlayerId(-1);
    player->m_PlanetPos->setX(0);
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());

    // NaN is unequal to everything, so it always counts as a change.
    player->m_PlanetPos->setX(rt::num::kNaN);
    // Clears the mark of the first NaN, so that the one checked below can come from the second
    // call alone.
    saveAndAcknowledge();
    player->m_PlanetPos->setX(rt::num::kNaN);
    EXPECT_TRUE(player->m_PlanetPos->isFieldModified(io2::Position::kModifiedBitX));

    auto pet = io2::PetSaveData::create("pet", DDLObject::kSaveDataNullParent);
    // One changed entry sends the whole array, with its untouched neighbours as empty strings.
    pet->m_EvolutionSkillOptions->setAt(1, rt::Value("a"));
    EXPECT_EQ(keysOf(pet->writeToObjectInternal()), std::vector<std::string>{"evolutionSkillOptions"});
    EXPECT_EQ(renderList(*pet->writeToObjectInternal()->get("evolutionSkillOptions").as<rt::Array>()),
              "[\"\"*1,\"a\"*1,\"\"*1]");

    auto slot = io2::TalismanCrystalSaveData::create("slot", DDLObject::kSaveDataNullParent);
    // 3 would fit a signed value too; the point is that the written value keeps the field's
    // unsigned type.
    slot->setTypeModifiers(3);
    EXPECT_TRUE(slot->writeToObjectInternal()->get("typeModifiers").isUint());
}

TEST_F(Io2RecordsTest, AppliedValuesTakeTheFieldTypes) {
    auto item = io2::ItemSaveData::create("item", DDLObject::kSaveDataNullParent);
    auto data = rt::Object::create();
    // The text 12 is converted for the int field, and the unknown label below is passed over.
    // Applying loaded data leaves the record unmarked, or it would be sent straight back.
    data->set("lootId", rt::Value("12"));
    data->set("notALabel", rt::Value(1));
    item->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(item->getLootId(), 12);
    EXPECT_TRUE(item->modifiedBits().none());

    auto gift = io2::RewardGiftSaveData::create("gift", DDLObject::kSaveDataNullParent);
    data = rt::Object::create();
    data->set("giverName", rt::Value::null());
    // 4294967297 is 2^32 + 1. timeAdded is an int field and keeps the low 32 bits, so 1 is left.
    // The null above becomes an empty string in its text field.
    data->set("timeAdded", rt::Value(4294967297.0));
    gift->applyObjectBase(DDLObject::kSaveDataVersion, data);
    EXPECT_EQ(gift->getGiverName(), "");
    EXPECT_EQ(gift->getTimeAdded(), 1);
}

// ---- helpers beside the records --------------------------------------------------------------

TEST_F(Io2RecordsTest, EncounterKeysPackStageAndMonster) {
    struct Case {
        int32_t monsterId;
        int32_t stage;
        int32_t key;
    };
    // The stage sits in the top three bits and the monster id in the lower 29: stage 1 with id 7
    // is 2^29 + 7. A wider id is cut, 0x3FFFFFFF to 0x1FFFFFFF, so it cannot spill into the stage.
    // Stage 7 sets the sign bit, which makes that key a negative int32_t.
    const Case cases[] = {
        {7, 1, (1 << 29) | 7},
        {7, 0, 7},
        {0x3FFFFFFF, 0, 0x1FFFFFFF},
        {1, 7, static_cast<int32_t>(0xE0000001u)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(io2::EncounterSaveData::makeEncounterKey(c.monsterId, c.stage), c.key);
}

TEST_F(Io2RecordsTest, GiftSortKeyIsExactIn64Bits) {
    auto early = io2::RewardGiftSaveData::create("early", DDLObject::kSaveDataNullParent);
    auto late = io2::RewardGiftSaveData::create("late", DDLObject::kSaveDataNullParent);
    early->setTimeAdded(1700000000);
    early->setSubsortOrder(2);
    late->setTimeAdded(1700000001);
    late->setSubsortOrder(2);
    // The key is subsortOrder - timeAdded * 100, here 2 - 170000000000, far beyond 32 bits. One
    // second more lowers it by 100, so in ascending order the newer gift comes first.
    EXPECT_EQ(early->getSortKey(), 2 - 170000000000LL);
    EXPECT_EQ(late->getSortKey(), early->getSortKey() - 100);
}

TEST_F(Io2RecordsTest, GiftSlotsAreAtMostTwelve) {
    // The count is held between 0 and 12: 20 becomes 12 and -1 becomes 0. Twelve is also the
    // length of givenGiftPlayerId and givenGiftTimeStamp in the table above, so a larger count
    // would run past them.
    const std::pair<int32_t, int32_t> cases[] = {{3, 3}, {12, 12}, {20, 12}, {-1, 0}};
    for (const auto& [tuningValue, slots] : cases)
        EXPECT_EQ(io2::PlayerGiftSaveData::usableSlotCount(tuningValue), slots) << tuningValue;
}

} // namespace
