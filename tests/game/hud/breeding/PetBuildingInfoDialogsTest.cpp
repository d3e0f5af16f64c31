// The pet buildings' information dialogs over the bundled content and art:
// a breeder, an incubator and a fusion chamber of the main player, three pets.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/PetBuildingInfoDialogs.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;

constexpr int32_t kInfoBreederTile = 301;
constexpr int32_t kInfoIncubatorTile = 300;
constexpr int32_t kInfoFusionTile = 302;
// Server time in seconds. Jobs start at this moment, so a job of 5400 seconds shows "01h 30m 00s"
// until the time is moved.
constexpr double kInfoNow = 1000000;

// Opens information dialogs the way the HUD does. A test makes a tile with building(), starts jobs
// on it with run(), then calls open(), which creates and redraws the dialog. petOf() and bound()
// read what the dialog has bound under its own name.
class PetBuildingInfoDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        managers::TimeManager::setServerTime(kInfoNow);
        // The order fixes the indices the tests use: m_Pets[0] is species 21, [1] is 484 and [2]
        // is 202.
        for (int32_t species : {21, 484, 202})
            m_Pets.push_back(m_Player->newPetById(species, 5, rt::Value::null(), "", rt::Value::null()));
    }
    void TearDown() override {
        // The pets belong to the player, so these references are dropped before the base takes the
        // player down.
        m_Pets.clear();
        EconomyDialogsFixture::TearDown();
    }
    std::shared_ptr<engine::Tile> building(int32_t tileTag, int32_t upgrade = 0) {
        // Further buildings stand six tiles apart: the first at x 4, the next at x 10.
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(tileTag), engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(4 + 6 * m_Built++, 4, 0));
        // Creates the record that the next line writes to, so it has to come first.
        BM::createBuildingDataFromTile(tile);
        // Upgrades count from 0, so upgrade 0 is a building of level 1.
        tile->buildingData()->setUpgrade(upgrade);
        return tile;
    }
    // The building's job of that type and slot, started now and finishing in `seconds`.
    static JobPtr run(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot, double seconds) {
        // The job must already exist for that slot; run() only schedules it. With 600 seconds it
        // finishes at 1000600.
        auto job = BM::getAppointmentData(tile, type, slot);
        EXPECT_TRUE(job) << "type " << type << " slot " << slot;
        if (job)
            job->schedule(kInfoNow, seconds);
        return job;
    }
    template <typename T> std::shared_ptr<T> open(const std::shared_ptr<engine::Tile>& tile) {
        // Going through the creation manager also checks that the tile leads to the right kind of
        // dialog: any other kind makes the cast null.
        auto dialog = std::dynamic_pointer_cast<T>(HudCreationManager::tileInfoDialog(tile));
        EXPECT_TRUE(dialog);
        if (dialog)
            redraw(*dialog);
        return dialog;
    }
    static std::shared_ptr<engine::Pet> petOf(const HudElement& dialog, const char* child) {
        return game::hud::MonsterBinding::pet(HudVariableManager::getValue(dialog.getHudElementName("pet", child)));
    }
    // Without a child the key is the dialog's own, and with one it is that child's, as in
    // bound(dialog, "index", "egg1").
    static rt::Value bound(const HudElement& dialog, std::string_view name, std::string_view child = {}) {
        return HudVariableManager::getValue(dialog.getHudElementName(name, child));
    }

    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
    int m_Built = 0;
};

TEST_F(PetBuildingInfoDialogsTest, TheBreedingInfoShowsBothParentsAndTheTimeLeftOrNothing) {
    auto breeder = building(kInfoBreederTile, 1);
    auto idle = open<dlg::BreedingInfoDialog>(breeder);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->m_DialogFlag, 2u);
    EXPECT_EQ(text(*idle, "timeRemaining"), "");
    EXPECT_FALSE(petOf(*idle, "petOne"));
    EXPECT_FALSE(petOf(*idle, "petTwo"));
    EXPECT_EQ(bound(*idle, "filename").toString(), breeder->tag()->getIconPath(1)) << "at the upgrade index";
    EXPECT_EQ(bound(*idle, "petStatusOverrider").toInt32(), 15);
    EXPECT_EQ(text(*idle, "tile$tileName"), breeder->tileName());
    EXPECT_EQ(text(*idle, "tile$tag$description"), breeder->tag()->description);
    EXPECT_FALSE(breeder->tag()->description.empty());
    idle->close();
    // Closing must remove the dialog's bindings, or a dialog opened later could read this one's
    // tile.
    EXPECT_TRUE(bound(*idle, "tile").isNullish()) << "cleaned up";

    auto job = run(breeder, BM::kAppointmentTypeBreed, 0, 5400);
    // The job stores pet indices and not pointers. The dialog has to find the pets by them, and
    // the checks below compare the pets it found.
    job->setParentOnePetIndex(m_Pets[0]->getIndex());
    job->setParentTwoPetIndex(m_Pets[2]->getIndex());
    auto busy = open<dlg::BreedingInfoDialog>(breeder);
    EXPECT_EQ(petOf(*busy, "petOne"), m_Pets[0]);
    EXPECT_EQ(petOf(*busy, "petTwo"), m_Pets[2]);
    EXPECT_EQ(text(*busy, "timeRemaining"), "01h 30m 00s");
    // The snapshot's finish time counts down at each redraw.
    managers::TimeManager::setServerTime(kInfoNow + 60);
    // The finish time stays fixed while the server time moves on: 5400 - 60 = 5340 seconds, which
    // is 1 hour 29 minutes.
    redraw(*busy);
    EXPECT_EQ(text(*busy, "timeRemaining"), "01h 29m 00s");
    busy->close();
    EXPECT_FALSE(petOf(*busy, "petOne"));
}

TEST_F(PetBuildingInfoDialogsTest, TheFusionInfoShowsPausedRunningOrNothing) {
    auto fusion = building(kInfoFusionTile);
    auto idle = open<dlg::FusionInfoDialog>(fusion);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->m_DialogFlag, 2u);
    EXPECT_EQ(text(*idle, "timeRemaining"), "");
    EXPECT_FALSE(petOf(*idle, "petOne"));
    idle->close();
    auto job = run(fusion, BM::kAppointmentTypeFuse, 0, 600);
    // A fusion job names one base pet, which the dialog shows as "petOne".
    job->setBasePetIndex(m_Pets[1]->getIndex());
    auto running = open<dlg::FusionInfoDialog>(fusion);
    EXPECT_EQ(text(*running, "timeRemaining"), "10m 00s");
    EXPECT_EQ(petOf(*running, "petOne"), m_Pets[1]) << "the base pet";
    running->close();
    // The job is still scheduled when paused, so the dialog has to check for the pause before it
    // shows a time.
    job->addPause(kInfoNow);
    auto paused = open<dlg::FusionInfoDialog>(fusion);
    EXPECT_EQ(text(*paused, "timeRemaining"), LocalizationManager::msg("fusion_is_paused"));
    // The line above accepts whatever the key yields; the literal pins the words themselves.
    EXPECT_EQ(text(*paused, "timeRemaining"), "The fusion is paused") << "the English text";
    paused->close();
}

TEST_F(PetBuildingInfoDialogsTest, TheIncubatorInfoShowsItsEggsSoonestFirstAndTheEmptySlots) {
    // Built at upgrade 2 so that slots 0 and 1 both exist when the jobs are started.
    auto incubator = building(kInfoIncubatorTile, 2);
    // The longer job goes in the lower slot, so slot order and finishing order differ and the
    // sorting can be seen.
    auto later = run(incubator, BM::kAppointmentTypeIncubate, 0, 600);
    auto sooner = run(incubator, BM::kAppointmentTypeIncubate, 1, 300);
    for (const auto& job : {later, sooner})
        if (job && job->getEggData())
            job->getEggData()->setMonsterId(484);
    // An incubator of level 1 has opened only its first slot.
    incubator->buildingData()->setUpgrade(0);
    auto dialog = open<dlg::IncubatorInfoDialog>(incubator);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_DialogFlag, 2u);
    EXPECT_EQ(dlg::IncubatorInfoDialog::kEggSlots, 3);
    // Egg 1 holds the job from slot 1, which ends after 300 seconds, and egg 2 the job from slot
    // 0, which ends after 600.
    EXPECT_EQ(game::hud::AppointmentValue::unwrap(bound(*dialog, "appointment", "egg1")), sooner);
    EXPECT_EQ(game::hud::AppointmentValue::unwrap(bound(*dialog, "appointment", "egg2")), later);
    EXPECT_TRUE(bound(*dialog, "appointment", "egg3").isNullish()) << "only its index";
    // The eggs count from 1, unlike the job slots, and an egg without a job has its index too.
    for (int32_t slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(bound(*dialog, "index", "egg" + std::to_string(slot)).toInt32(), slot);
    EXPECT_EQ(text(*dialog, "egg1.timeRemaining"), "05m 00s");
    EXPECT_EQ(text(*dialog, "egg2.timeRemaining"), "10m 00s");
    EXPECT_EQ(text(*dialog, "egg3.loot$name"), msgWith("egg_info_level_required", "3"));
    EXPECT_EQ(bound(*dialog, "filename").toString(), incubator->tag()->getIconPath(0));
    dialog->close();
    for (int32_t slot = 1; slot <= 3; ++slot)
        EXPECT_TRUE(bound(*dialog, "index", "egg" + std::to_string(slot)).isNullish());
}

} // namespace
} // namespace vex::test

#endif
