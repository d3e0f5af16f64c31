// The crystal picker against the stand-in server on loopback: a new player
// with a crystallizer holding two crystals and a talisman with one socket
// moves a crystal through the picker; after a restart the socket's saved
// record holds its values and the storage only the other crystal.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/talismans/SelectTalismanCrystalCollection.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanCrystalScrollCollection.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "engine/defs/loot/LootTag.h"
#include "managers/loot/LootManager.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;

// Tag id of the building that stores the crystals.
constexpr int32_t kPickerStandinCrystallizer = 310;
// A fixed id instead of a fresh one, so that storedCrystals() can find the same crystallizer
// record in the player loaded after a restart.
constexpr int32_t kPickerStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 117;

// Works on a real client that can be stopped and started again, so it can check what was saved as
// well as what is in memory. Each test builds a crystallizer or a talisman, binds a record to test
// art through the HUD variables, and acts on the elements made from that art. The managers it uses
// hold global state, which is why they are reset both before and after each test.
class TalismanPickerStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before going on without a working fixture.
        if (HasFatalFailure())
            return;
        // Old art is dropped and both libraries are loaded before a test can create a symbol from
        // them.
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("hud_test"), "hud_test"));
        game::hud::HudServices::install(nullptr);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogManager::reset();
        // The reset comes before init, so the building manager starts without anything left by an
        // earlier test.
        BM::reset();
        BM::init();
    }
    void TearDown() override {
        // The root is null when a test stopped before making its elements. Otherwise it is cleaned
        // up while the HUD managers still hold their state, ahead of the resets below.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        art::ArtLibrary::reset();
        BM::reset();
        PlayerRestartFixture::TearDown();
    }

    // Root of the elements under test. The restart test releases it itself before it drops the
    // client.
    std::shared_ptr<game::hud::HudElement> m_Root;
};

// The stored crystals of the player's crystallizer record, as element:attack:defence.
std::vector<std::string> storedCrystals(const game::Player& player, int32_t level) {
    std::vector<std::string> crystals;
    // Looks in the player's record by id and level and not at a tile, so it also works after a
    // restart, when the test has no tile in hand.
    const auto record = player.getBuildingData(kPickerStandinLuid, level);
    // A missing record gives a marker text, so it cannot be mistaken for a crystallizer that is
    // there but empty.
    if (!record)
        return {"no crystallizer"};
    for (const auto& job : record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage))) {
        const auto crystal = job ? job->getCrystalData() : nullptr;
        // Jobs without a crystal and crystals that are no longer valid are left out, so a storage
        // place that has been emptied adds nothing to the result.
        if (crystal && crystal->isValid())
            crystals.push_back(std::to_string(crystal->getElementId()) + ":" + std::to_string(crystal->getAttack()) +
                               ":" + std::to_string(crystal->getDefense()));
    }
    return crystals;
}

TEST_F(TalismanPickerStandinTest, ACrystalMovedThroughThePickerIsSavedAcrossARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    auto tile = player->newBuildTableTile(engine::TileTag::getTagByID(kPickerStandinCrystallizer), kPickerStandinLuid,
                                          std::make_shared<engine::IsoVec>(5, 6, 0));
    ASSERT_TRUE(tile);
    // Building data is kept per id and level. The same level has to be used later to read the
    // record back, so it is held in a variable.
    const int32_t level = managers::EconomyServices::get().getCurLevel();
    auto building = player->createBuildingData(tile->luid(), level);
    ASSERT_TRUE(building);
    // The record and the tile are tied together both ways: the record takes the tile's id and the
    // tile takes the record. Scheduling then works on the very record that storedCrystals() reads.
    building->setTileId(tile->id());
    tile->setBuildingData(building);
    // Two crystals are stored next. With room for fewer, a later check would fail for a reason
    // that has nothing to do with the picker.
    ASSERT_GE(BM::getAppointmentCapacity(tile, BM::kAppointmentTypeCrystalStorage), 2) << allLog();
    // Each triple is element, attack and defence, so the storage starts out with 1:5:3 and 2:2:9.
    for (const auto& [element, attack, defence] : std::vector<std::array<int32_t, 3>>{{1, 5, 3}, {2, 2, 9}}) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(element);
        options.crystalData->setAttack(attack);
        options.crystalData->setDefense(defence);
        ASSERT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options),
                  0);
    }
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    talisman->setRecipeId(1);
    // The talisman's record must exist before the socket, which creates its own record inside it.
    talisman->createSaveData();
    ASSERT_TRUE(talisman->getSaveData());
    auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
    socket->setUnlocked(true);
    socket->setType(2);
    socket->setElementLock(0);
    socket->setTypeModifiers(1);
    socket->setPercentPower(100);
    socket->createSaveData(talisman->getSaveData());
    talisman->setTalismanCrystalData(socket);
    // Taken now because no object survives the restart. The index is what finds the same talisman
    // in the newly loaded player.
    const int32_t index = talisman->getIndex();

    // The picker: the strongest crystal (2:2:9) is centred; confirm, then yes to the second question.
    auto instance = art::ArtLibrary::create("TalismanPickerTestMC");
    ASSERT_TRUE(instance);
    instance->setName("TalismanPickerTestMC");
    // The key is the instance's name, the child's name and the variable. It has to be set before
    // the elements are created on the next line, so that the socket button finds its record as it
    // is built.
    game::hud::HudVariableManager::addToHash("TalismanPickerTestMC.socket.crystal", rt::Value(socket));
    m_Root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
    auto button = std::dynamic_pointer_cast<game::hud::TalismanCrystalButton>(m_Root->getChildElementByName("socket"));
    ASSERT_TRUE(button);
    // Triggering the button of an empty socket opens the picker, which then appears as a child of
    // that button.
    button->trigger();
    auto popup = button->getChildElement<game::hud::SelectTalismanCrystalCollection>();
    ASSERT_TRUE(popup);
    auto confirm = std::dynamic_pointer_cast<game::hud::ButtonElement>(popup->getChildElementByName("confirmButton"));
    ASSERT_TRUE(confirm);
    confirm->trigger();
    // Confirming asks a second question and moves nothing yet, so both crystals are still in the
    // list.
    ASSERT_EQ(popup->list()->selectableObjects().size(), 2u);
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSetTalismanCrystal> question;
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (auto asked = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogSetTalismanCrystal>(dialog))
            question = asked;
    }
    ASSERT_TRUE(question) << allLog();
    ASSERT_TRUE(question->acceptButton());
    question->acceptButton()->trigger();
    // The yes closes the picker and takes the chosen 2:2:9 out of storage, which leaves 1:5:3.
    EXPECT_FALSE(button->crystalSelector());
    EXPECT_EQ(storedCrystals(*player, level), std::vector<std::string>{"1:5:3"});
    // The wrapper stops the test if the save helper fails, since its own fatal failure would not
    // carry over. Without a finished save the restart below would prove nothing.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // The elements refer to records of the running player, so they are taken down before that
    // client goes.
    m_Root->cleanup();
    m_Root.reset();
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto loaded = player->getTalismanByIndex(index);
    ASSERT_TRUE(loaded) << allLog();
    ASSERT_TRUE(loaded->m_CrystalSlots);
    ASSERT_EQ(loaded->m_CrystalSlots->items().size(), 1u);
    const auto slot = loaded->m_CrystalSlots->items()[0].as<game::tracked::TalismanCrystalDataVO>();
    ASSERT_TRUE(slot && slot->m_CrystalData);
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments.
    EXPECT_EQ((std::vector<int32_t>{slot->m_CrystalData->getElementId(), slot->m_CrystalData->getAttack(),
                                    slot->m_CrystalData->getDefense()}),
              (std::vector<int32_t>{2, 2, 9}));
    // Checked again on the loaded player: the crystal must not be saved in the socket and in
    // storage at once.
    EXPECT_EQ(storedCrystals(*player, level), std::vector<std::string>{"1:5:3"});
}

TEST_F(TalismanPickerStandinTest, OfTwoEqualStoredCrystalsOnlyTheChosenObjectLeavesStorage) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    auto tile = player->newBuildTableTile(engine::TileTag::getTagByID(kPickerStandinCrystallizer), kPickerStandinLuid,
                                          std::make_shared<engine::IsoVec>(5, 6, 0));
    ASSERT_TRUE(tile);
    const int32_t level = managers::EconomyServices::get().getCurLevel();
    auto building = player->createBuildingData(tile->luid(), level);
    ASSERT_TRUE(building);
    building->setTileId(tile->id());
    tile->setBuildingData(building);
    ASSERT_GE(BM::getAppointmentCapacity(tile, BM::kAppointmentTypeCrystalStorage), 2) << allLog();
    // Both crystals have the same values, so text such as 2:2:9 cannot tell them apart. The checks
    // below compare objects instead.
    for (const auto& [element, attack, defence] : std::vector<std::array<int32_t, 3>>{{2, 2, 9}, {2, 2, 9}}) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(element);
        options.crystalData->setAttack(attack);
        options.crystalData->setDefense(defence);
        ASSERT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options),
                  0);
    }
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    talisman->setRecipeId(1);
    talisman->createSaveData();
    ASSERT_TRUE(talisman->getSaveData());
    auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
    socket->setUnlocked(true);
    socket->setType(2);
    socket->setElementLock(0);
    socket->setTypeModifiers(1);
    socket->setPercentPower(100);
    socket->createSaveData(talisman->getSaveData());
    talisman->setTalismanCrystalData(socket);
    const int32_t index = talisman->getIndex();

    // The picker: the strongest crystal (2:2:9) is centred; confirm, then yes to the second question.
    auto instance = art::ArtLibrary::create("TalismanPickerTestMC");
    ASSERT_TRUE(instance);
    instance->setName("TalismanPickerTestMC");
    game::hud::HudVariableManager::addToHash("TalismanPickerTestMC.socket.crystal", rt::Value(socket));
    m_Root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
    auto button = std::dynamic_pointer_cast<game::hud::TalismanCrystalButton>(m_Root->getChildElementByName("socket"));
    ASSERT_TRUE(button);
    button->trigger();
    auto popup = button->getChildElement<game::hud::SelectTalismanCrystalCollection>();
    ASSERT_TRUE(popup);
    auto confirm = std::dynamic_pointer_cast<game::hud::ButtonElement>(popup->getChildElementByName("confirmButton"));
    ASSERT_TRUE(confirm);
    // The very object the picker has centred, taken before confirming so that it can be compared
    // with the storage jobs.
    const auto chosen = popup->savedCrystal();
    ASSERT_TRUE(chosen);
    // The list is copied, which keeps both jobs at hand for comparison after one of them has left
    // the storage.
    const auto before = *BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage,
                                                 BM::kAppointmentSlotFinished, BM::kAppointmentSortNone, true);
    ASSERT_EQ(before.size(), 2u);
    // Picks the job that does not hold the chosen crystal. Were the first job's crystal the chosen
    // one, this would be the second job, and the other way round.
    const auto other = before[0]->getCrystalData() == chosen ? before[1] : before[0];
    // Guards the test itself: if both jobs shared one crystal object, the comparison below would
    // mean nothing.
    ASSERT_NE(other->getCrystalData(), chosen);
    confirm->trigger();
    ASSERT_EQ(popup->list()->selectableObjects().size(), 2u);
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSetTalismanCrystal> question;
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (auto asked = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogSetTalismanCrystal>(dialog))
            question = asked;
    }
    ASSERT_TRUE(question) << allLog();
    ASSERT_TRUE(question->acceptButton());
    question->acceptButton()->trigger();
    const auto after = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage,
                                               BM::kAppointmentSlotFinished, BM::kAppointmentSortNone, true);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), 1u);
    // The job that stays must be the one not chosen. A removal that looked for equal values could
    // take the wrong one and still leave a single 2:2:9.
    EXPECT_EQ(after->front(), other);
    EXPECT_TRUE(other->getCrystalData()->isValid());
    EXPECT_EQ(storedCrystals(*player, level), std::vector<std::string>{"2:2:9"});
    // The socket holds a copy of the values, not the storage's object.
    EXPECT_NE(socket->m_CrystalData, chosen);
    // The defence of 9 has reached the socket's save record too, not just its live crystal.
    EXPECT_EQ(socket->getSaveData()->m_Crystal->getDefense(), 9);
}

// The previewed crystal's picture on the socket while the picker is open; cancel brings back the
// socket's own (none for an empty socket).
TEST_F(TalismanPickerStandinTest, TheSocketShowsThePreviewedCrystalAndAfterCancelItsOwnPicture) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    auto tile = player->newBuildTableTile(engine::TileTag::getTagByID(kPickerStandinCrystallizer), kPickerStandinLuid,
                                          std::make_shared<engine::IsoVec>(5, 6, 0));
    ASSERT_TRUE(tile);
    auto building = player->createBuildingData(tile->luid(), managers::EconomyServices::get().getCurLevel());
    ASSERT_TRUE(building);
    building->setTileId(tile->id());
    tile->setBuildingData(building);
    for (const auto& [element, attack, defence] : std::vector<std::array<int32_t, 3>>{{1, 5, 3}, {2, 2, 9}}) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(element);
        options.crystalData->setAttack(attack);
        options.crystalData->setDefense(defence);
        ASSERT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options),
                  0);
    }
    // This socket has no talisman and no save record. The test previews and cancels, so nothing is
    // ever written through it.
    auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
    socket->setUnlocked(true);
    socket->setType(2);
    socket->setElementLock(0);
    auto instance = art::ArtLibrary::create("TalismanPickerTestMC");
    ASSERT_TRUE(instance);
    instance->setName("TalismanPickerTestMC");
    game::hud::HudVariableManager::addToHash("TalismanPickerTestMC.socket.crystal", rt::Value(socket));
    m_Root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
    auto button = std::dynamic_pointer_cast<game::hud::TalismanCrystalButton>(m_Root->getChildElementByName("socket"));
    ASSERT_TRUE(button);
    // Looks the picture up anew on each call, so the same helper serves before, during and after
    // the preview.
    const auto picture = [&button] {
        return button->getValue(game::hud::HudVariableManager::kValueLoot).as<engine::LootTag>();
    };
    EXPECT_FALSE(picture());

    button->trigger();
    auto popup = button->getChildElement<game::hud::SelectTalismanCrystalCollection>();
    ASSERT_TRUE(popup);
    // The picker has a crystal centred as soon as it opens, so the preview is there without any
    // scrolling. It is the one of element 2, although that was stored second.
    const auto previewed = popup->savedCrystal();
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->getElementId(), 2);
    // The expected picture is looked up from the previewed crystal itself, so the test does not
    // depend on a particular loot name.
    const auto flora = managers::LootManager::getCrystalForCrystalData(*previewed);
    ASSERT_TRUE(flora);
    EXPECT_EQ(picture(), flora);
    // Previewing changes only the picture: the socket keeps no crystal.
    EXPECT_FALSE(socket->m_CrystalData && socket->m_CrystalData->isValid());

    auto cancel = std::dynamic_pointer_cast<game::hud::ButtonElement>(popup->getChildElementByName("cancelButton"));
    ASSERT_TRUE(cancel);
    cancel->trigger();
    // The update lets the HUD settle after the cancel before the socket's picture is read again.
    game::hud::HudManager::update();
    EXPECT_FALSE(button->crystalSelector());
    EXPECT_FALSE(picture());
    // Both crystals are still stored, in the order in which they went in.
    EXPECT_EQ(storedCrystals(*player, managers::EconomyServices::get().getCurLevel()),
              (std::vector<std::string>{"1:5:3", "2:2:9"}));
}

// A list entry shows each socket's crystal: its picture on "crystal0" to "crystal2", none past its sockets.
TEST_F(TalismanPickerStandinTest, AListEntryShowsItsSocketsCrystalPictures) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    talisman->setRecipeId(1);
    talisman->createSaveData();
    ASSERT_TRUE(talisman->getSaveData());
    // Keeps the crystals placed in sockets, so the expected picture can be worked out from the
    // same object further down.
    std::vector<std::shared_ptr<game::tracked::CrystalDataVO>> held;
    // One socket of each kind a talisman holds; this one carries an aquatic crystal.
    for (const int32_t element : {3}) {
        auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
        socket->setUnlocked(true);
        socket->setType(2);
        socket->setElementLock(0);
        socket->createSaveData(talisman->getSaveData());
        // An element of 0 or less would give a socket without a crystal. The one value used here
        // is 3, so the socket is filled.
        if (element > 0) {
            auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
            crystal->setElementId(element);
            crystal->setAttack(4);
            crystal->setDefense(4);
            socket->setCrystalData(crystal);
            held.push_back(crystal);
        }
        talisman->setTalismanCrystalData(socket);
    }
    auto instance = art::ArtLibrary::create("TalismanListTestMC");
    ASSERT_TRUE(instance);
    instance->setName("TalismanListTestMC");
    auto list = rt::VectorObject::create(game::tracked::TalismanDataVO::kAlias);
    list->push(rt::Value(talisman));
    // The list and its type are set under the instance's name before the elements are created,
    // since the collection takes its contents from these variables.
    game::hud::HudVariableManager::addToHash("TalismanListTestMC.centerSelectList", rt::Value(list));
    game::hud::HudVariableManager::addToHash("TalismanListTestMC.talismanListType", rt::Value(0));
    m_Root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
    // The entries are read after an update, so the list has had the chance to build them.
    game::hud::HudManager::update();
    auto shown = std::dynamic_pointer_cast<game::hud::TalismanScrollCollection>(m_Root->getChildElementByName("list"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->selectableObjects().size(), 1u);
    const auto& entry = shown->selectableObjects().front();
    // Builds the key from the entry's root name, the child and "loot", so for "crystal0" it ends
    // in ".crystal0.loot". A child with no picture gives null.
    const auto pictureOn = [&entry](const char* child) {
        return game::hud::HudVariableManager::getHashValue(entry->getRootName() + "." + child + ".loot")
            .as<engine::LootTag>();
    };
    ASSERT_EQ(held.size(), 1u);
    const auto aquatic = managers::LootManager::getCrystalForCrystalData(*held.front());
    ASSERT_TRUE(aquatic);
    EXPECT_EQ(pictureOn("crystal0"), aquatic);
    // The talisman has a single socket, so the second and third places must stay without a picture
    // instead of repeating the first.
    EXPECT_FALSE(pictureOn("crystal1"));
    EXPECT_FALSE(pictureOn("crystal2"));
}

} // namespace

#endif // VEX_HAVE_STANDIN
