// Buildings and their slots over the save records: the repair of damaged
// slots at load, new idle slots, and deleting a slot or a building.

#include "generated/Io2Fixture.h"

#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/EggSaveData.h"

#include <string>
#include <vector>

namespace {

using game::tracked::BuildingAppointmentDataVO;
using game::tracked::BuildingDataVO;

constexpr int32_t kBuildingRecordsBreed = 1;
constexpr int32_t kBuildingRecordsCraft = 5;

// The slot numbers of a type's list, in list order.
std::vector<int32_t> buildingRecordsSlots(BuildingDataVO& building, int32_t type) {
    std::vector<int32_t> slots;
    for (const auto& appointment : building.getAppointmentDatasForType(type))
        slots.push_back(appointment->getSlot());
    return slots;
}

} // namespace

class BuildingRecordsTest : public io2test::Io2Fixture {
protected:
    void SetUp() override {
        Io2Fixture::SetUp();
        m_Player = makePlayer();
        m_Saved = io2::BuildingSaveData::create(std::nullopt, m_Player->m_BuildingTable);
        m_Saved->setLuid(31);
    }

    // A saved slot as the server returns it; petIndex tells records apart.
    std::shared_ptr<io2::AppointmentSaveData> saveSlot(int32_t type, int32_t slot, int32_t petIndex = -1) {
        auto record = io2::AppointmentSaveData::create(std::nullopt, m_Saved->m_AppointmentDatas);
        record->setType(type);
        record->setSlot(slot);
        record->setPetIndex(petIndex);
        return record;
    }

    // The saved state as loaded: nothing waits to be saved.
    void finishLoading() { saveAndAcknowledge(); }

    // The slot records whose deletion the next save sends (their
    // sub-records go with them).
    std::vector<std::string> deletedSlotPaths() {
        std::vector<std::string> paths;
        for (const auto& envelope : collectEnvelopes()) {
            if (envelope->get("type").toString() == "delete" &&
                envelope->get("classNameHash").toNumber() == io2::AppointmentSaveData::classNameHash())
                paths.push_back(envelope->get("saveObjectFieldSpecification").toString());
        }
        return paths;
    }

    std::shared_ptr<io2::PlayerSaveData> m_Player;
    std::shared_ptr<io2::BuildingSaveData> m_Saved;
};

// Slots 0 and 2 load as 0, 1 and 2; the new slot 1 is idle and saved.
TEST_F(BuildingRecordsTest, AMissingSlotIsFilledWithANewIdleSlot) {
    saveSlot(kBuildingRecordsBreed, 2, 7);
    saveSlot(kBuildingRecordsBreed, 0, 8);
    finishLoading();

    BuildingDataVO building(m_Saved);
    EXPECT_EQ(buildingRecordsSlots(building, kBuildingRecordsBreed), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(m_Saved->m_AppointmentDatas->length(), 3);
    const auto& added = building.getAppointmentDatasForType(kBuildingRecordsBreed)[1];
    EXPECT_EQ(added->getTileLuid(), 31);
    EXPECT_EQ(added->getType(), kBuildingRecordsBreed);
    EXPECT_FALSE(added->isScheduled());
    EXPECT_EQ(added->getStartTime(), 0);
    EXPECT_EQ(added->getDuration(), -1);
    EXPECT_EQ(added->getPetIndex(), -1);
    EXPECT_EQ(added->getParentTwoPetIndex(), -1);
    EXPECT_EQ(added->getRecipeId(), -1);
    // Only the new slot goes to the server.
    const auto envelopes = collectEnvelopes();
    ASSERT_EQ(envelopes.size(), 1u);
    EXPECT_EQ(envelopes[0]->get("type").toString(), "update");
    EXPECT_EQ(dataOf(envelopes[0])->get("slot").toInt32(), 1);
}

// The lunar boost, dust and recipe jobs are repaired like the others; a
// type past the recipe is left as saved.
TEST_F(BuildingRecordsTest, EveryJobTypeIsRepairedAndOnlyUnknownOnesAreLeft) {
    for (const int32_t type : {13, 14, 15, 16})
        saveSlot(type, 1);
    finishLoading();

    BuildingDataVO building(m_Saved);
    for (const int32_t type : {13, 14, 15})
        EXPECT_EQ(buildingRecordsSlots(building, type), (std::vector<int32_t>{0, 1})) << type;
    EXPECT_EQ(buildingRecordsSlots(building, 16), (std::vector<int32_t>{1}));
}

// Duplicates and negative slots are deleted from the saved state; so are
// slot numbers above 64, which would otherwise be filled up to (2^31 - 1
// made billions of slots), each with an "IO2 error:" line.
TEST_F(BuildingRecordsTest, DuplicateNegativeAndDamagedSlotsAreDeleted) {
    const auto first = saveSlot(kBuildingRecordsCraft, 0, 1);
    const auto duplicate = saveSlot(kBuildingRecordsCraft, 0, 2);
    const auto negative = saveSlot(kBuildingRecordsCraft, -3);
    saveSlot(kBuildingRecordsCraft, 64, 3);
    const auto past = saveSlot(kBuildingRecordsCraft, 65);
    const auto huge = saveSlot(kBuildingRecordsCraft, 2147483647);
    saveSlot(kBuildingRecordsBreed, 0);
    finishLoading();

    BuildingDataVO building(m_Saved);
    const auto& crafts = building.getAppointmentDatasForType(kBuildingRecordsCraft);
    ASSERT_EQ(crafts.size(), 65u);
    EXPECT_EQ(crafts.front()->getSaveData(), first);
    EXPECT_EQ(crafts.back()->getSlot(), 64);
    EXPECT_EQ(crafts.back()->getPetIndex(), 3);
    EXPECT_EQ(buildingRecordsSlots(building, kBuildingRecordsBreed), (std::vector<int32_t>{0}));
    // 65 craft slots and the breeding one.
    EXPECT_EQ(m_Saved->m_AppointmentDatas->length(), 66);
    for (const auto& gone : {duplicate, negative, past, huge})
        EXPECT_TRUE(gone->getIsDeleted());
    const auto deleted = deletedSlotPaths();
    EXPECT_EQ(deleted.size(), 4u);
    EXPECT_TRUE(hasLogLine("IO2 error: building 31 slot 65 of type 5 deleted as damaged"));
    EXPECT_TRUE(hasLogLine("IO2 error: building 31 slot 2147483647 of type 5 deleted as damaged"));
}

// Another player's records are read-only: the same repair stays in memory.
TEST_F(BuildingRecordsTest, AnotherPlayersRepairQueuesNothing) {
    saveSlot(kBuildingRecordsBreed, 2);
    saveSlot(kBuildingRecordsBreed, 2);
    saveSlot(kBuildingRecordsBreed, 90);
    finishLoading();
    m_Player->setReadWrite(false);

    BuildingDataVO building(m_Saved);
    EXPECT_EQ(buildingRecordsSlots(building, kBuildingRecordsBreed), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(collectEnvelopes().empty());
}

TEST_F(BuildingRecordsTest, SlotViewsWriteThroughAndDestroyOnlyOnce) {
    saveSlot(kBuildingRecordsBreed, 0);
    finishLoading();
    BuildingDataVO building(m_Saved);
    const auto slot = building.getAppointmentDatasForType(kBuildingRecordsBreed)[0];
    const auto record = slot->getSaveData();

    slot->setParentOnePetIndex(4);
    slot->setFeederPetIndex(9);
    slot->getEggData()->setMonsterId(12);
    slot->getCrystalData()->setAttack(6);
    slot->getLaboratoryItemData()->setLootId(40);
    EXPECT_EQ(record->getPetIndex(), 4);
    EXPECT_EQ(slot->getBasePetIndex(), 4);
    EXPECT_EQ(record->getPetIndex2(), 9);
    EXPECT_EQ(slot->getParentTwoPetIndex(), 9);
    EXPECT_EQ(record->m_EggData->getMonsterId(), 12);
    EXPECT_TRUE(slot->getEggData()->isValid());
    EXPECT_EQ(record->m_CrystalSaveData->getAttack(), 6);
    EXPECT_TRUE(slot->getLaboratoryItemData()->isValid());
    slot->getLaboratoryItemData()->reset();
    EXPECT_FALSE(slot->getLaboratoryItemData()->isValid());

    slot->destroy(m_Saved->m_AppointmentDatas);
    EXPECT_EQ(slot->getSaveData(), nullptr);
    EXPECT_TRUE(record->getIsDeleted());
    EXPECT_EQ(m_Saved->m_AppointmentDatas->length(), 0);
    EXPECT_NO_THROW(slot->destroy(m_Saved->m_AppointmentDatas));
    EXPECT_EQ(deletedSlotPaths().size(), 1u);
}

TEST_F(BuildingRecordsTest, ATypeWithoutSlotsGetsAnEmptyListAndDestroyDeletesTheBuilding) {
    finishLoading();
    BuildingDataVO building(m_Saved);
    EXPECT_TRUE(building.getAppointmentDatasForType(kBuildingRecordsCraft).empty());
    EXPECT_EQ(building.appointmentDataHash().count(kBuildingRecordsCraft), 1u);
    building.addAppointmentData(kBuildingRecordsCraft, 0);
    building.setTimesUsed(3);
    EXPECT_EQ(m_Saved->getTimesUsed(), 3);

    building.destroy();
    EXPECT_TRUE(building.appointmentDataHash().empty());
    EXPECT_TRUE(m_Saved->getIsDeleted());
}

// An egg is valid when it names its loot or, failing that, a monster.
TEST(EggDataVOTest, IsValidByLootOrMonster) {
    struct Case {
        int32_t lootId;
        int32_t monsterId;
        bool valid;
    };
    for (const Case& c : {Case{-1, -1, false}, Case{0, -1, true}, Case{-1, 0, true}, Case{-2, 5, true}}) {
        managers::vo::EggDataVO egg;
        egg.setLootId(c.lootId);
        egg.setMonsterId(c.monsterId);
        EXPECT_EQ(egg.isValid(), c.valid) << c.lootId << " " << c.monsterId;
    }
    managers::vo::EggDataVO egg;
    egg.setMonsterId(3);
    egg.setVariantChance(0.5);
    egg.reset();
    EXPECT_FALSE(egg.isValid());
    EXPECT_EQ(egg.getVariantChance(), 1);
}

// The lists of the known types are reached through an index beside the map:
// whatever was asked, added or destroyed, each type answers the map's own list.
TEST_F(BuildingRecordsTest, EveryTypeAnswersTheMapsOwnListAcrossAddsAndDestroy) {
    saveSlot(kBuildingRecordsCraft, 0);
    finishLoading();
    BuildingDataVO building(m_Saved);
    const std::vector<int32_t> types = {0, kBuildingRecordsBreed, kBuildingRecordsCraft, 15, 16, -1, 1000};
    const auto expectTheMapsLists = [&](const char* step, size_t crafts) {
        SCOPED_TRACE(step);
        for (const int32_t type : types) {
            const auto* list = &building.getAppointmentDatasForType(type);
            EXPECT_EQ(list, &building.appointmentDataHash().at(type)) << type;
        }
        EXPECT_EQ(building.getAppointmentDatasForType(kBuildingRecordsCraft).size(), crafts);
    };
    expectTheMapsLists("loaded", 1);
    for (const int32_t type : types)
        building.addAppointmentData(type, 0);
    expectTheMapsLists("a slot more of each", 2);
    EXPECT_EQ(buildingRecordsSlots(building, 16), (std::vector<int32_t>{0}));
    building.destroy();
    EXPECT_TRUE(building.appointmentDataHash().empty());
    expectTheMapsLists("destroyed, then asked again", 0);
    for (const int32_t type : types)
        EXPECT_TRUE(building.getAppointmentDatasForType(type).empty()) << type;
}
