// The crystallizer's crystal list against the stand-in server on loopback: a
// new player with a crystallizer holding two crystals sells one through its
// entry; after a restart the lunar gained and the one remaining crystal are
// read back. Also a sale whose crystal left storage meanwhile.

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
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/breeding/CrystalSelectorInfo.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
using game::hud::CrystalListVerticalCenterSelect;
using game::hud::HudVariableManager;

constexpr int32_t kCrystalListCrystallizer = 310;
// The same luid creates the tile and finds its building record again after the restart, so both
// uses must share this constant.
constexpr int32_t kCrystalListLuid = engine::GameObj::LUID_BUILD_OFFSET + 118;

// Runs the crystal list over a real player and the static managers. A test calls startClient(),
// then crystallizer() to store crystals, then list() to build the elements over that tile. Selling
// takes two steps: triggering an entry queues a dialog, which sellDialog() finds, and answer()
// presses one of its buttons.
class CrystalListStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so without
        // this check the set-up would go on without a working base.
        if (HasFatalFailure())
            return;
        // These managers are static and outlive a test, so they are reset here as well as in
        // TearDown. The art has to be loaded before list() can create its symbol.
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("hud_test"), "hud_test"));
        game::hud::HudServices::install(nullptr);
        game::hud::HudManager::reset();
        HudVariableManager::reset();
        managers::DialogManager::reset();
        BM::reset();
        // init() follows the reset, so the manager starts from its fresh state before a
        // crystallizer asks it for capacity or slots.
        BM::init();
    }
    void TearDown() override {
        // The elements are cleaned up while the managers they are bound through still stand. The
        // root is null when set-up failed, when no list was built, or when the test has already
        // released it.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        HudVariableManager::reset();
        art::ArtLibrary::reset();
        BM::reset();
        PlayerRestartFixture::TearDown();
    }

    // The player's crystallizer with those crystals stored, in order.
    std::shared_ptr<engine::Tile> crystallizer(game::Player& player,
                                               const std::vector<std::array<int32_t, 3>>& stored) {
        auto tile = player.newBuildTableTile(engine::TileTag::getTagByID(kCrystalListCrystallizer),
                                             kCrystalListLuid, std::make_shared<engine::IsoVec>(5, 6, 0));
        // ASSERT macros need a function returning void. This helper therefore records the failure
        // with EXPECT and returns null, and the test stops on its own ASSERT_TRUE(tile).
        EXPECT_TRUE(tile);
        if (!tile)
            return nullptr;
        // The record is filed under the luid and the current economy level, the same pair that
        // crystalsStored() looks up.
        auto building =
            player.createBuildingData(tile->luid(), managers::EconomyServices::get().getCurLevel());
        EXPECT_TRUE(building);
        if (!building)
            return nullptr;
        // Tile and record are linked both ways: the record keeps the tile's id and the tile holds
        // the record. This must be done before the building manager is asked about the tile.
        building->setTileId(tile->id());
        tile->setBuildingData(building);
        // Checked before storing, so that too little room shows up as its own failure. The tests
        // pass two crystals or none.
        EXPECT_GE(BM::getAppointmentCapacity(tile, BM::kAppointmentTypeCrystalStorage),
                  static_cast<int32_t>(stored.size()));
        // Each triple is element, attack, defence: {2, 2, 9} is a crystal of element 2 with attack
        // 2 and defence 9.
        for (const auto& [element, attack, defence] : stored) {
            managers::AppointmentOptions options;
            options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
            options.crystalData->setElementId(element);
            options.crystalData->setAttack(attack);
            options.crystalData->setDefense(defence);
            // A result of 0 counts as stored. A refused crystal records a failure but does not end
            // the loop.
            EXPECT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage,
                                              BM::kAppointmentSlotIdle, options),
                      0);
        }
        return tile;
    }

    // The list test symbol over the tile; its list.
    std::shared_ptr<CrystalListVerticalCenterSelect> list(const std::shared_ptr<engine::Tile>& tile) {
        auto instance = art::ArtLibrary::create("CrystalListTestMC");
        EXPECT_TRUE(instance);
        // This name becomes the prefix of the keys the elements look up, which is why the tile is
        // bound as "CrystalListTestMC.tile".
        instance->setName("CrystalListTestMC");
        // Bound before the elements are created: no update follows, so the list has to find its
        // tile while it is being built.
        HudVariableManager::addToHash("CrystalListTestMC.tile", game::hud::TileValue::wrap(tile));
        // Replaces the root held so far without cleaning it up. A caller building a second list
        // calls cleanup() on the old one first.
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
        auto found =
            std::dynamic_pointer_cast<CrystalListVerticalCenterSelect>(m_Root->getChildElementByName("list"));
        EXPECT_TRUE(found);
        return found;
    }

    // The queued sell dialog.
    static std::shared_ptr<game::hud::dialog::SellCrystalDialog> sellDialog() {
        // Returns the first sell dialog in the queue and passes over other kinds; null means that
        // none was queued.
        for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
            if (auto sell = std::dynamic_pointer_cast<game::hud::dialog::SellCrystalDialog>(dialog))
                return sell;
        }
        return nullptr;
    }
    // The sell button for 1, the cancel button for 0 (the dialog stands on no stage here).
    static void answer(game::hud::dialog::SellCrystalDialog& dialog, int32_t value) {
        // Any value other than 1 presses the decline button.
        const auto& button = value == 1 ? dialog.sellButton() : dialog.declineButton();
        // A failure here leaves answer() alone; the calling test goes on with its next line.
        ASSERT_TRUE(button);
        button->trigger();
        EXPECT_TRUE(dialog.isClosed());
    }

    // Keeps the element tree alive for as long as a test works with the list inside it.
    std::shared_ptr<game::hud::HudElement> m_Root;
};

// The stored crystals of the player's crystallizer record, as element:attack:defence.
std::vector<std::string> crystalsStored(const game::Player& player) {
    std::vector<std::string> crystals;
    // Reads the player's own record and not a tile, so it also works after a restart, when the new
    // player has no tile from crystallizer().
    const auto record =
        player.getBuildingData(kCrystalListLuid, managers::EconomyServices::get().getCurLevel());
    // This marker tells a lost record apart from one that is there but holds no crystals, which
    // gives an empty vector.
    if (!record)
        return {"no crystallizer"};
    for (const auto& job :
         record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage))) {
        // Slots without a valid crystal are skipped, so a slot emptied by a sale leaves no entry
        // behind.
        const auto crystal = job ? job->getCrystalData() : nullptr;
        if (crystal && crystal->isValid())
            crystals.push_back(std::to_string(crystal->getElementId()) + ":" +
                               std::to_string(crystal->getAttack()) + ":" +
                               std::to_string(crystal->getDefense()));
    }
    return crystals;
}

TEST_F(CrystalListStandinTest, ACrystalSoldThroughItsEntryIsSavedAcrossARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto tile = crystallizer(*player, {{1, 5, 3}, {2, 2, 9}});
    ASSERT_TRUE(tile);
    const auto shown = list(tile);
    ASSERT_TRUE(shown);
    // Element 2 first; it is the chosen crystal.
    ASSERT_EQ(shown->crystalSelectors().size(), 2u);
    // A copy of the pointer, so the entry stays alive when the sale rebuilds the list it came
    // from.
    const auto first = shown->crystalSelectors().front();
    const auto crystal =
        first->getValue(HudVariableManager::kValueCrystal).as<game::tracked::CrystalDataVO>();
    ASSERT_TRUE(crystal);
    EXPECT_EQ(crystal->getElementId(), 2);
    // Compares pointers: the list has to offer the very record that its first entry shows, not an
    // equal copy.
    EXPECT_EQ(shown->getValue(HudVariableManager::kValueCrystal).as<game::tracked::CrystalDataVO>(), crystal);

    // The check is on the difference, so the test does not depend on how much a new player starts
    // with.
    const int32_t before = player->currency();
    // 5 + 2 x (2 + 9) with the content's sell value (the stored record is emptied by the sale).
    const int32_t value = crystal->getSellValue();
    EXPECT_EQ(value, 27);
    // This only opens the question. Currency and storage change once the dialog is answered.
    first->trigger();
    const auto dialog = sellDialog();
    ASSERT_TRUE(dialog) << allLog();
    answer(*dialog, 1);
    EXPECT_EQ(player->currency(), before + value);
    EXPECT_EQ(crystalsStored(*player), std::vector<std::string>{"1:5:3"});
    // The sale rebuilt the list: one entry is left, and the choice has moved from the sold crystal
    // to element 1.
    ASSERT_EQ(shown->crystalSelectors().size(), 1u);
    EXPECT_EQ(
        shown->getValue(HudVariableManager::kValueCrystal).as<game::tracked::CrystalDataVO>()->getElementId(),
        1);
    // The sale must reach the server before the client is dropped, or the restart would read the
    // state from before it. The wrapper stops the test if a fatal failure occurs inside
    // saveOnTimer().
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // The elements still show the old player's tile, so they go before the client is reset. With
    // the pointer cleared, TearDown has nothing left to clean.
    m_Root->cleanup();
    m_Root.reset();
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->currency(), before + value) << allLog();
    EXPECT_EQ(crystalsStored(*player), std::vector<std::string>{"1:5:3"});
}

TEST_F(CrystalListStandinTest, ASaleOfACrystalThatLeftStorageMeanwhileChangesNothing) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto tile = crystallizer(*player, {{1, 5, 3}, {2, 2, 9}});
    ASSERT_TRUE(tile);
    const auto shown = list(tile);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->crystalSelectors().size(), 2u);
    const auto entry = shown->crystalSelectors().front();
    // The dialog is opened while its crystal is still stored, so the sale is valid when asked for
    // and stale when answered.
    entry->trigger();
    const auto dialog = sellDialog();
    ASSERT_TRUE(dialog);
    // The crystal leaves storage another way before the answer.
    const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage,
                                              BM::kAppointmentSlotFinished, BM::kAppointmentSortNone, true);
    ASSERT_TRUE(jobs);
    const auto crystal =
        entry->getValue(HudVariableManager::kValueCrystal).as<game::tracked::CrystalDataVO>();
    for (const auto& job : *jobs) {
        // The job is matched by the identity of its crystal, and completing that job's slot takes
        // the crystal out without a sale.
        if (job->getCrystalData() == crystal)
            BM::completeAppointment(tile, BM::kAppointmentTypeCrystalStorage, job->getSlot());
    }
    // Read after the completion, so that only the answer's effect on the currency is measured.
    const int32_t before = player->currency();
    // The line is a debug one.
    const rt::LogLevel level = rt::Log::level();
    rt::Log::setLevel(rt::LogLevel::Debug);
    // The search below starts at this length, so a line logged earlier cannot satisfy it.
    const auto logged = allLog().size();
    answer(*dialog, 1);
    // The level is global to the process. An ASSERT inside answer() returns to this test, so the
    // old level is restored in that case too.
    rt::Log::setLevel(level);
    EXPECT_EQ(player->currency(), before);
    EXPECT_EQ(crystalsStored(*player), std::vector<std::string>{"1:5:3"});
    EXPECT_NE(allLog().find("trying to sell crystal data that isn't part of the crystallizer", logged),
              std::string::npos)
        << allLog();
    // The list was not rebuilt: the old entries stay.
    EXPECT_EQ(shown->crystalSelectors().size(), 2u);
}

TEST_F(CrystalListStandinTest, AnEmptyStorageOrNoTileListsNothingAndChoosesNoCrystal) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto empty = crystallizer(*player, {});
    ASSERT_TRUE(empty);
    // The second round binds a null tile, which the list must treat like a crystallizer with
    // nothing in it.
    for (const auto& tile : {empty, std::shared_ptr<engine::Tile>()}) {
        SCOPED_TRACE(tile ? "empty storage" : "no tile");
        // list() overwrites the root, so the first round's elements are cleaned up before the
        // second round builds its own.
        if (m_Root)
            m_Root->cleanup();
        const auto shown = list(tile);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->crystalSelectors().empty());
        EXPECT_TRUE(shown->crystalsList().empty());
        EXPECT_FALSE(shown->getSelectedObject());
        EXPECT_TRUE(shown->getValue(HudVariableManager::kValueCrystal).isNull());
        // A rebuild of nothing chooses nothing either.
        shown->resetCrystalList();
        EXPECT_FALSE(shown->getSelectedObject());
        EXPECT_TRUE(shown->getValue(HudVariableManager::kValueCrystal).isNull());
    }
}

} // namespace

#endif // VEX_HAVE_STANDIN
