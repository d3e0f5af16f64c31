// Saved records that a bug, an old client or a broken server can produce:
// a root record that does not load, counters at their limit, lists with
// gaps and repeated indices, and job slots of types no building runs.

#include "game/player/PlayerPetsFixture.h"

#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/session/SaveDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::Player;

// Adding one to this value overflows a signed 32-bit integer, so a counter or index holding it has
// no next value.
constexpr int32_t kHostileLoadMax = std::numeric_limits<int32_t>::max();

// Records refer to each other by the checksum of their path, written as decimal text. The same
// form serves as a blob's own name hash and as its parent reference.
std::string hostileLoadHash(const std::string& path) {
    return std::to_string(engine::Crc::crc(path));
}

// One blob of a load reply, as the server sends it.
rt::Value hostileLoadBlob(const std::string& path, uint32_t classHash, const rt::ObjectPtr& data,
                          const std::string& parentPath = {}) {
    // The parent is written into the caller's data object, so this has to happen before the object
    // is serialized below. A root passes no parent path and gets no such field.
    if (!parentPath.empty())
        data->set(engine::DDLObject::kFieldLabelDDLObjectParent, rt::Value(hostileLoadHash(parentPath)));
    // The record travels as a serialized object in base64 text inside the blob, so a test passes
    // through the same decoding as a real reply.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(data));
    auto blob = rt::Object::create();
    blob->set(engine::DDLBlobLoader::kBlobFieldSpecName, rt::Value(path));
    blob->set(engine::DDLBlobLoader::kBlobFieldSpecNameHash, rt::Value(hostileLoadHash(path)));
    blob->set(engine::DDLBlobLoader::kBlobData, rt::Value(engine::FastBase64::encode(bytes)));
    blob->set(engine::DDLBlobLoader::kBlobVersion, rt::Value(int32_t{1003}));
    blob->set(engine::DDLBlobLoader::kBlobClassNameHash, rt::Value(classHash));
    blob->set(engine::DDLBlobLoader::kBlobAppVersion, rt::Value(int32_t{0}));
    return rt::Value(blob);
}

// Fields that are not listed stay absent and are not set to a default, which lets a test tell a
// missing field from one holding false or 0.
rt::ObjectPtr hostileLoadData(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto data = rt::Object::create();
    for (const auto& [key, value] : fields)
        data->set(key, value);
    return data;
}

// Offers two ways into a load. A test can build blobs and pass them through loadReply, or write
// the records of a fresh player directly and call loadPlayerHandler. The first also covers
// decoding and linking of records, the second just the repairs made while loading.
class PlayerHostileLoadTest : public vex::test::PlayerPetsFixture {
protected:
    // Applies a load reply of player 42 and loads the main player from it.
    void loadReply(const Player::PlayerPtr& player, const std::vector<rt::Value>& blobs) {
        auto list = rt::Array::create();
        for (const rt::Value& blob : blobs)
            list->push(blob);
        auto info = rt::Object::create();
        info->set("serviceName", rt::Value("io2LoadMain"));
        // The reply has three parts: the service info, the list of blobs and the player id. That
        // id is also the path of the root record, "42". The callback turns the applied records
        // into the player's state.
        managers::SaveDataManager::onIo2LoadComplete(
            [player] { player->loadPlayerHandler(); },
            rt::Array::of({rt::Value(info), rt::Value(list), rt::Value(42)}));
    }

    // A new main player over no records, for the next case of a table.
    Player::PlayerPtr freshMainPlayer() {
        // Player, registry and save data manager keep static state, so one case's records would
        // still be there for the next. The log is cleared as well, because the tests count its
        // lines per case.
        game::Player::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::SaveDataManager::reset();
        m_LogLines.clear();
        return makePetsMainPlayer();
    }

    // Lists the paths of the records waiting to be saved, so a test can count which ones a load or
    // repair has touched.
    static std::vector<std::string> queuedSaves() {
        std::vector<std::string> saves;
        for (const auto& object : engine::DDLRegistry::dirtyObjects())
            saves.push_back(object->getFieldSpecification());
        return saves;
    }
};

// ---- a root record that did not load -----------------------------------------------------

TEST_F(PlayerHostileLoadTest, OnlyTheServersWordMakesANewPlayer) {
    // Three states are needed because a missing flag must not be treated like one the server sent:
    // absent and false both mean an existing player here, and just a sent true marks a new one.
    enum class Flag { Absent, False, True };
    struct Case {
        const char* name;
        bool hasRoot;
        const char* rootParent; // null: none
        bool hasOthers;
        bool isNew;
        Flag firstTimePlayer = Flag::False;
    };
    // A new player is expected in two cases: when the reply holds no records at all, and when the
    // root itself says so.
    const Case cases[] = {
        {"no records at all", false, nullptr, false, true},
        {"a root that applies", true, nullptr, true, false},
        {"a root naming an unknown parent", true, "12345", true, false},
        {"no root but other records", false, nullptr, true, false},
        // Old or partial records: the flag's default is not the server's word.
        {"a root without the flag", true, nullptr, true, false, Flag::Absent},
        {"a root without the flag, alone", true, nullptr, false, false, Flag::Absent},
        {"a root that says it is new", true, nullptr, false, true, Flag::True},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = freshMainPlayer();
        std::vector<rt::Value> blobs;
        if (c.hasRoot) {
            // The currency and level are unlike those of a new player, so the checks below can
            // tell a root that was applied from one filled with defaults.
            auto root = hostileLoadData(
                {{"version", rt::Value("3")}, {"currency", rt::Value(50000)}, {"level", rt::Value(30)}});
            if (c.firstTimePlayer != Flag::Absent)
                root->set("firstTimePlayer", rt::Value(c.firstTimePlayer == Flag::True));
            if (c.rootParent)
                root->set("ddlObjectParent", rt::Value(c.rootParent));
            blobs.push_back(hostileLoadBlob("42", io2::PlayerSaveData::classNameHash(), root));
        }
        // A pet record without a usable root shows that the player does exist on the server, which
        // separates a broken load from a new player.
        if (c.hasOthers)
            blobs.push_back(hostileLoadBlob(
                "42/pets/p1", io2::PetSaveData::classNameHash(),
                hostileLoadData(
                    {{"index", rt::Value(0)}, {"tagId", rt::Value(kRareId)}, {"level", rt::Value(3)}}),
                "42/pets"));
        // Takes the saves already waiting and drops them, so that later collections hold just what
        // the load and the steps after it caused.
        engine::DDLRegistry::collectDirtyEnvelopes();
        loadReply(player, blobs);

        ASSERT_TRUE(player->m_PlayerDataLoaded);
        // The root counts as bad when other records came with it and it is either absent or names
        // a parent that cannot be found. An empty reply is not bad, because nothing in it
        // contradicts a new player.
        const bool isBadRoot = c.hasOthers && (!c.hasRoot || c.rootParent);
        EXPECT_EQ(player->m_FirstSession, c.isNew);
        EXPECT_EQ(player->m_RootRecordBad, isBadRoot);
        if (isBadRoot) {
            // Nothing of the player goes to the server, now or later.
            EXPECT_FALSE(engine::DDLRegistry::collectDirtyEnvelopes());
            // Play goes on in memory, but even a direct change and a new pet must not queue a
            // save. The values held here did not come from the saved root, and sending them would
            // replace the player's real ones.
            player->setCurrency(7);
            ASSERT_TRUE(player->newPetById(kRareId, 1, rt::Value::null(), "", rt::Value::null()));
            EXPECT_FALSE(engine::DDLRegistry::collectDirtyEnvelopes());
            EXPECT_FALSE(player->m_PlayerSaveData->isReadWrite());
            EXPECT_EQ(logLinesWith("did not load; the player is read-only").size(), 1u);
        }
        if (c.hasRoot && !c.rootParent && !c.isNew) {
            EXPECT_EQ(player->currency(), 50000);
            EXPECT_EQ(player->getLevel(), 30);
            EXPECT_FALSE(player->getFirstTimePlayer());
            // The load changes the statistics only: the root's values stay
            // on the server as they are.
            const auto batch = engine::DDLRegistry::collectDirtyEnvelopes();
            // The batch is null when nothing is waiting, and the loop then runs over an empty
            // list. Envelopes of other paths are skipped, since the statistics may well have
            // changed.
            for (const rt::Value& envelope : batch ? batch->envelopes->items() : std::vector<rt::Value>{}) {
                if (envelope.get(engine::DDLObject::kEnvelopeFieldPath).toString() != "42")
                    continue;
                const rt::ObjectPtr data = envelope.get(engine::DDLObject::kEnvelopeData).asObject();
                ASSERT_TRUE(data);
                // An envelope carries the changed fields, so a field that is absent here was not
                // touched by the load.
                EXPECT_FALSE(data->hasOwnProperty("currency"));
                EXPECT_FALSE(data->hasOwnProperty("firstTimePlayer"));
                EXPECT_FALSE(data->hasOwnProperty("planetPos"));
            }
        }
    }
}

// ---- counters at their limit -------------------------------------------------------------

TEST_F(PlayerHostileLoadTest, CountersAtTheirLimitStayThere) {
    auto player = makePetsMainPlayer();
    io2::PlayerSaveData& record = *player->m_PlayerSaveData;
    io2::PlayerStatsSaveData& stats = *record.m_PlayerStatsSaveData;
    // The counters live in different places: the statistics, the root record, a table by rarity
    // and a list by item. Three closures per row let one loop treat them alike.
    struct Counter {
        const char* name;
        std::function<void()> setAtLimit;
        std::function<void()> increase;
        std::function<int32_t()> read;
    };
    const std::vector<Counter> counters = {
        {"fusions", [&] { stats.setTotalFuses(kHostileLoadMax); }, [&] { player->increaseFusionCount(); },
         [&] { return stats.getTotalFuses(); }},
        {"pvp wins", [&] { stats.setTotalPvpBattlesWon(kHostileLoadMax); },
         [&] { player->increasePvpWinsCount(); }, [&] { return stats.getTotalPvpBattlesWon(); }},
        {"pvp losses", [&] { stats.setTotalPvpBattlesLost(kHostileLoadMax); },
         [&] { player->increasePvpLoseCount(); }, [&] { return stats.getTotalPvpBattlesLost(); }},
        {"challenge wins", [&] { stats.setTotalChallengeWins(kHostileLoadMax); },
         [&] { player->increaseChallengeWinsCount(); }, [&] { return stats.getTotalChallengeWins(); }},
        {"daily bonuses", [&] { record.setTotalDailyBonusGiven(kHostileLoadMax); },
         [&] { player->increaseDailyBonusCount(); }, [&] { return record.getTotalDailyBonusGiven(); }},
        {"breeds of a rarity", [&] { stats.m_TotalBreedByRarity->setAt(3, rt::Value(kHostileLoadMax)); },
         [&] { player->increaseBreedCountByRarity(3); },
         [&] { return stats.m_TotalBreedByRarity->getAt(3).toInt32(); }},
        {"evo items", [&] { player->incEvoItemCount(9, kHostileLoadMax); },
         [&] { player->incEvoItemCount(9, 1); }, [&] { return player->getEvoItemCount(9); }},
        {"logins", [&] { stats.setTotalLogins(kHostileLoadMax); }, [&] { player->loadPlayerHandler(); },
         [&] { return stats.getTotalLogins(); }},
    };
    // One more step from the limit would wrap to the smallest integer. Two steps are taken so that
    // the value has to hold on a repeated hit and the report must not come twice.
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
        counter.setAtLimit();
        counter.increase();
        counter.increase();
        EXPECT_EQ(counter.read(), kHostileLoadMax);
    }
    // Sums over a table of counters at the limit stay there too.
    stats.m_TotalBreedByRarity->setAt(4, rt::Value(kHostileLoadMax));
    // An argument of -1 asks for the sum over the rarities. Rarity 3 is still at the limit from
    // the loop, so two full entries are added; plain 32-bit arithmetic would give -2.
    EXPECT_EQ(player->getBreedCountByRarity(-1), kHostileLoadMax);
    // One line per counter, however often it is hit.
    EXPECT_EQ(logLinesWith("IO2 error: counter totalFuses is at its limit").size(), 1u);
}

TEST_F(PlayerHostileLoadTest, NoPetOrTalismanIsMadeOnceTheIndicesAreUsedUp) {
    auto player = makePetsMainPlayer();
    io2::PlayerSaveData& record = *player->m_PlayerSaveData;
    // Leaves exactly one index to hand out. The first pet takes it, and the second has to be
    // refused.
    record.setMaxPetIndex(kHostileLoadMax - 1);
    auto last = player->newPetById(kRareId, 1, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->getIndex(), kHostileLoadMax);
    // The length is taken before the refused call to show that no record is created for a pet that
    // cannot get an index. A leftover record would be saved without a pet behind it.
    const auto petRecords = record.m_Pets->length();
    EXPECT_FALSE(player->newPetById(kRareId, 1, rt::Value::null(), "", rt::Value::null()));
    EXPECT_EQ(record.m_Pets->length(), petRecords);
    EXPECT_EQ(player->m_Pets.size(), 1u);
    // -1 stands for no index left. Asking does not move the counter, which stays at the limit.
    EXPECT_EQ(player->newPetIndex(), -1);
    EXPECT_EQ(record.getMaxPetIndex(), kHostileLoadMax);

    // Talismans follow the same rule, here starting with the counter already at the limit: no
    // record is added and the next index reads -1.
    record.setMaxTalismanIndex(kHostileLoadMax);
    EXPECT_FALSE(player->addNewTalismanData());
    EXPECT_EQ(player->getNextTalismanIndex(), -1);
    EXPECT_EQ(record.m_Talismans->length(), 0);
    EXPECT_EQ(record.getMaxTalismanIndex(), kHostileLoadMax);
}

TEST_F(PlayerHostileLoadTest, ATalismanAtTheLargestIndexDoesNotWrapTheCounter) {
    auto player = makePetsMainPlayer();
    io2::PlayerSaveData& record = *player->m_PlayerSaveData;
    auto saved = io2::TalismanSaveData::create(std::nullopt, record.m_Talismans);
    saved->setIndex(kHostileLoadMax);
    saved->setRecipeId(0); // unknown: the repair still reads its index
    // The counter is far behind the saved index, so the load has something to repair. An index
    // plus one would overflow at this value.
    record.setMaxTalismanIndex(3);
    player->loadPlayerHandler();
    // The exact result is left open: the counter must not fall below where it was.
    EXPECT_GE(record.getMaxTalismanIndex(), 3);
    // A wrapped counter would be reported as raised to a negative number, and the minus sign in
    // the searched text would find it.
    EXPECT_TRUE(logLinesWith("raised to -").empty());
}

TEST_F(PlayerHostileLoadTest, ANegativePetIndexCounterIsRaisedToTheHighestPet) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The counter is the highest index handed out, with -1 for none. The repaired value is the
    // highest saved pet index, or -1 without pets, whenever the counter is below that.
    struct Case {
        const char* name;
        int32_t counter;
        std::vector<int32_t> petIndices;
        int32_t repaired;
    };
    const Case cases[] = {
        {"below -1, no pets", -5, {}, -1},
        {"the smallest int, no pets", kMin, {}, -1},
        {"the smallest int, with pets", kMin, {2, 7}, 7},
        {"none handed out yet", -1, {}, -1},
        {"in step", 7, {2, 7}, 7},
        {"the highest far above the others", -5, {2, 5000, 7}, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rt::Value> blobs = {
            hostileLoadBlob("42", io2::PlayerSaveData::classNameHash(),
                            hostileLoadData({{"version", rt::Value("3")},
                                             {"firstTimePlayer", rt::Value(false)},
                                             {"maxPetIndex", rt::Value(c.counter)}}))};
        for (const int32_t index : c.petIndices)
            blobs.push_back(hostileLoadBlob(
                "42/pets/p" + std::to_string(index), io2::PetSaveData::classNameHash(),
                hostileLoadData(
                    {{"index", rt::Value(index)}, {"tagId", rt::Value(kRareId)}, {"level", rt::Value(3)}}),
                "42/pets"));
        auto player = freshMainPlayer();
        loadReply(player, blobs);
        EXPECT_EQ(player->getMaxPetIndex(), c.repaired);
        // A line is logged when the counter really was raised. With 7 saved and 7 as the highest
        // pet, or with -1 and no pets, nothing is reported.
        EXPECT_EQ(logLinesWith("IO2 error: maxPetIndex").size(), c.counter < c.repaired ? 1u : 0u);
        // The next pet is one that can be found.
        auto pet = player->newPetById(kRareId, 1, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet);
        EXPECT_EQ(pet->getIndex(), c.repaired + 1);
        EXPECT_EQ(player->getPetByPetIndex(c.repaired + 1), pet);
    }
}

TEST_F(PlayerHostileLoadTest, ALoadedLevelIsClampedToTheLevelTable) {
    struct Case {
        int32_t saved;
        int32_t loaded;
    };
    // Valid levels run from 1 to kMaxPlayerLevel. Values above are cut to the maximum, 0 and below
    // become 1, and 30 passes unchanged.
    const Case cases[] = {{kHostileLoadMax, Player::kMaxPlayerLevel},
                          {Player::kMaxPlayerLevel + 1, Player::kMaxPlayerLevel},
                          {0, 1},
                          {std::numeric_limits<int32_t>::min(), 1},
                          {30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        auto player = freshMainPlayer();
        loadReply(player, {hostileLoadBlob("42", io2::PlayerSaveData::classNameHash(),
                                           hostileLoadData({{"version", rt::Value("3")},
                                                            {"firstTimePlayer", rt::Value(false)},
                                                            {"level", rt::Value(c.saved)}}))});
        EXPECT_EQ(player->m_PlayerSaveData->getLevel(), c.loaded);
        // A corrected level is reported once; a level already in range leaves no line.
        EXPECT_EQ(logLinesWith("IO2 error: level").size(), c.saved == c.loaded ? 0u : 1u);
        // The readers that look one level up.
        EXPECT_GE(player->getXPToGoBeforeLevelingUp(), 0);
        EXPECT_GE(player->calcXpForCurrentLevel(), 0);
    }
    // Another player's record stays as saved, and reads in range all the same.
    auto other = makeOtherPlayer(77);
    // The main player's load corrects the record itself. For another player the clamping shows in
    // getLevel.
    other->m_PlayerSaveData->setLevel(kHostileLoadMax);
    other->loadPlayerHandler();
    EXPECT_EQ(other->getLevel(), Player::kMaxPlayerLevel);
}

// ---- lists with gaps and repeats ---------------------------------------------------------

TEST_F(PlayerHostileLoadTest, ANewExpansionTakesTheFirstFreeSlot) {
    auto player = makePetsMainPlayer();
    engine::DDLArray& saved = *player->m_PlayerSaveData->m_ExpansionStoreItemIds;
    // A saved 0 marks a free slot, so this list has gaps at both ends around the ids 12 and 15.
    for (const auto& [slot, id] : {std::pair{0, 0}, {1, 12}, {2, 15}, {3, 0}})
        saved.setAt(slot, rt::Value(id));
    player->loadPlayerHandler();
    player->setHomeworldExpansion(20);
    std::vector<int32_t> ids;
    for (int32_t slot = 0; slot < saved.length(); ++slot)
        ids.push_back(saved.getAt(slot).toInt32());
    // Counting the ids shows that 20 went in exactly once and replaced neither 12 nor 15. The
    // remaining free slot is not counted as an expansion, so the count is 3.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 12), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 15), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 20), 1);
    EXPECT_EQ(player->getHomeworldExpansionCount(), 3);
}

TEST_F(PlayerHostileLoadTest, RepeatedIndicesLoadOnce) {
    auto player = makePetsMainPlayer();
    io2::PlayerSaveData& record = *player->m_PlayerSaveData;
    record.setFirstTimePlayer(false);
    // Creating a record with the list as parent also enters it there, in this order. The second
    // record is therefore the repeated 4, fetched below at position 1.
    for (int32_t index : {4, 4, 5}) {
        auto pet = io2::PetSaveData::create(std::nullopt, record.m_Pets);
        pet->setTagId(kRareId);
        pet->setIndex(index);
    }
    const auto duplicatePet = record.m_Pets->recordAt<io2::PetSaveData>(1);
    // The same pet in all three party slots keeps the first one, and the other two are emptied to
    // -1.
    for (int32_t slot : {0, 1, 2})
        record.m_Party->setAt(slot, rt::Value(5));
    player->loadPlayerHandler();

    // The first record with an index wins and the saved order is kept, so 4, 4, 5 gives the pets 4
    // and 5.
    ASSERT_EQ(player->m_Pets.size(), 2u);
    EXPECT_EQ(player->m_Pets[0]->getIndex(), 4);
    EXPECT_EQ(player->m_Pets[1]->getIndex(), 5);
    // The repeat is reported and stays on the server.
    EXPECT_FALSE(duplicatePet->getIsDeleted());
    const auto reported = managers::SaveDataManager::pendingBadBlobs();
    EXPECT_EQ(reported, std::vector<std::string>{duplicatePet->getFieldSpecificationHash()});
    EXPECT_EQ((std::vector<int32_t>{player->m_PartyPetIds[0][0], player->m_PartyPetIds[0][1],
                                    player->m_PartyPetIds[0][2]}),
              (std::vector<int32_t>{5, -1, -1}));
}

TEST_F(PlayerHostileLoadTest, RepeatedIndicesLoadOnceWhateverTheirSize) {
    // Small indices and large ones are kept apart while loading: a repeat on
    // either side, and on the edge between them, still loads once.
    struct Case {
        const char* name;
        std::vector<int32_t> saved;
        std::vector<int32_t> loaded;
    };
    // The loaded lists follow the order of the saved records and are not sorted: the largest index
    // stays ahead of 1.
    const Case cases[] = {
        {"small", {0, 3, 0, 3}, {0, 3}},
        {"largest", {kHostileLoadMax, 1, kHostileLoadMax}, {kHostileLoadMax, 1}},
        {"around a thousand", {1030, 1040, 1050, 1030, 1040, 1050}, {1030, 1040, 1050}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = freshMainPlayer();
        io2::PlayerSaveData& record = *player->m_PlayerSaveData;
        record.setFirstTimePlayer(false);
        for (const int32_t index : c.saved) {
            auto pet = io2::PetSaveData::create(std::nullopt, record.m_Pets);
            pet->setTagId(kRareId);
            pet->setIndex(index);
        }
        player->loadPlayerHandler();
        std::vector<int32_t> loaded;
        for (const auto& pet : player->m_Pets)
            loaded.push_back(pet->getIndex());
        EXPECT_EQ(loaded, c.loaded);
        // One line is logged per dropped record: two for the small indices, one for the largest
        // and three around a thousand.
        EXPECT_EQ(logLinesWith("IO2 error: pet ").size(), c.saved.size() - c.loaded.size());
    }
}

// ---- numbers that are not numbers ---------------------------------------------------------

TEST_F(PlayerHostileLoadTest, NotANumberReadsAsZero) {
    struct Case {
        const char* name;
        rt::Value fuel;
        double read;
    };
    // NaN compares false with every number, so a range check made by comparison can let it
    // through. It has to become 0 when the field is read. Text that holds a number is still
    // accepted as that number.
    const Case cases[] = {
        {"NaN", rt::Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {"a word", rt::Value("full"), 0},
        {"a large number as text", rt::Value("1500000000"), 1500000000},
        {"a number", rt::Value(12.5), 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = freshMainPlayer();
        loadReply(player, {hostileLoadBlob("42", io2::PlayerSaveData::classNameHash(),
                                           hostileLoadData({{"version", rt::Value("3")},
                                                            {"firstTimePlayer", rt::Value(false)},
                                                            {"fuel", c.fuel}}))});
        EXPECT_EQ(player->m_PlayerSaveData->getFuel(), c.read);
        // A zero in this table always stands for a replaced value, so it also tells which cases
        // must be reported. A case with a real saved 0 would need its own column.
        EXPECT_EQ(logLinesWith("field fuel holds").size(), c.read == 0 ? 1u : 0u);
    }
}

// ---- job slots ----------------------------------------------------------------------------

TEST_F(PlayerHostileLoadTest, SlotRepairsMakeNothingForUnknownTypes) {
    auto player = makePetsMainPlayer();
    auto building = io2::BuildingSaveData::create(std::nullopt, player->m_PlayerSaveData->m_BuildingTable);
    // Makes 200 jobs of different types, 1000 to 1199, each at slot 64. Filling the slots below
    // would create 64 records per type, 12800 in all, from a small save.
    for (int32_t type = 1000; type < 1200; ++type) {
        auto job = io2::AppointmentSaveData::create(std::nullopt, building->m_AppointmentDatas);
        job->setType(type);
        job->setSlot(64);
    }
    // A known type with a gap is still filled in.
    auto job = io2::AppointmentSaveData::create(std::nullopt, building->m_AppointmentDatas);
    job->setType(1);
    job->setSlot(2);
    // Clears the saves queued by building this setup, so that the count at the end covers the
    // repair alone.
    engine::DDLRegistry::collectDirtyEnvelopes();
    const int32_t before = building->m_AppointmentDatas->length();

    // Creating the view is what runs the slot repair, so the lengths have to be compared around
    // this line.
    game::tracked::BuildingDataVO view(building);
    // The job of type 1 sits at slot 2, so slots 0 and 1 are missing and two records are added,
    // which makes three for that type. A job of type 1000 stays the single one it was.
    EXPECT_EQ(building->m_AppointmentDatas->length(), before + 2);
    EXPECT_EQ(view.appointmentDataHash().at(1).size(), 3u);
    EXPECT_EQ(view.appointmentDataHash().at(1000).size(), 1u);
    EXPECT_EQ(queuedSaves().size(), 2u);
    // Each of the 200 unknown types is reported once, while the known type leaves no such line.
    EXPECT_EQ(logLinesWith("of unknown type").size(), 200u);
}

} // namespace
