// The breeding building's dialogs over the bundled content and art: three
// habitat pets at level 5 (species 21 common flame, 484 common, 202 uncommon;
// pets 0, 1, 2), an idle breeder and, where a case asks, an incubator.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/defs/vo/EggDataVO.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/main/TargetTileHud.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialSetTag.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using PetPtr = std::shared_ptr<engine::Pet>;

// Tags of building kinds, resolved through TileTag::getTagByID() in building(). They do not name
// single buildings: one test places a second breeder under the same tag.
constexpr int32_t kBreederTile = 301;
constexpr int32_t kIncubatorTile = 300;
constexpr int32_t kHabitatTile = 306;

// Gives each test the same starting world: a set server time, tutorial index 100, an upgraded
// habitat holding three pets, and one breeder. The breeding, tutorial and time managers are
// reached through static calls, so their state would pass from test to test if SetUp and TearDown
// did not reset or restore it. The helpers fall into three groups: those that build or schedule,
// those that read a dialog back as plain values, and those that act as the player.
class BreedingDialogsTest : public EconomyDialogsFixture {
protected:
    // The base fixture runs first because m_Player comes from it. A fatal assertion in here makes
    // googletest skip the test body but still run TearDown, which therefore has to cope with
    // members that are still null.
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // Set before anything is scheduled, so that durations can be compared exactly later, such
        // as the 5400 seconds left on a breeding that has just started.
        managers::TimeManager::setServerTime(1000000);
        managers::BreedingManager::reset();
        managers::BreedingManager::init();
        managers::TutorialManager::init();
        m_Tutorials = std::make_shared<managers::TutorialServices>();
        // Past the last bundled tutorial, so neither the start button nor the filter buttons are
        // held back. The gating test lowers this on the same object.
        m_Tutorials->setTutorialIndex(100);
        // install() hands back the services that were in place before. TearDown installs those
        // again.
        m_PreviousTutorials = managers::TutorialServices::install(m_Tutorials);
        m_Habitat = building(kHabitatTile, {2, 8});
        // Upgrade 1 houses uncommon creatures.
        m_Habitat->buildingData()->setUpgrade(1);
        m_Breeder = building(kBreederTile, {8, 2});
        for (int32_t species : {21, 484, 202}) {
            m_Pets.push_back(m_Player->newPetById(species, 5, rt::Value::null(), "", rt::Value::null()));
            ASSERT_TRUE(m_Pets.back()) << species;
            // A pet that already has a home is left where it is. Otherwise it is sent to the
            // habitat through a farm appointment, where a result of 0 means the appointment was
            // accepted.
            if (!BM::getPetHome(m_Pets.back())) {
                managers::AppointmentOptions home;
                home.petIndex = m_Pets.back()->getIndex();
                ASSERT_EQ(BM::scheduleAppointment(m_Habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, home), 0)
                    << species;
            }
        }
        // Checks the housing here, so that a broken setup is reported as such and not as an empty
        // breeding list in some later test. An absent result becomes an empty vector and fails as
        // 0 against 3.
        ASSERT_EQ(m_Player->getHabitatPets(4).value_or(std::vector<PetPtr>{}).size(), 3u)
            << "all three housed " << m_Player->getHabitatPets(0).value_or(std::vector<PetPtr>{}).size() << " "
            << m_Pets[0]->canBreed() << " " << (m_Player->getBuildingTiles("habitat") ? 1 : 0);
    }
    // Pets and tiles are released while the base fixture's world still exists. The earlier
    // tutorial services go back in after the base has shut down, and the two managers are reset
    // last.
    void TearDown() override {
        m_Pets.clear();
        m_Habitat.reset();
        m_Breeder.reset();
        m_Incubator.reset();
        EconomyDialogsFixture::TearDown();
        managers::TutorialServices::install(m_PreviousTutorials);
        managers::TutorialManager::reset();
        managers::BreedingManager::reset();
    }

    // Places a new building with its own build UID at the given map position. Callers pick
    // positions that are apart from each other, such as {8, 2} and {14, 2} for two breeders.
    std::shared_ptr<engine::Tile> building(int32_t tileTag, std::pair<double, double> at) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(tileTag), engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(at.first, at.second, 0));
        // The tile needs its building data before it is returned: SetUp calls
        // buildingData()->setUpgrade() on the habitat straight away.
        BM::createBuildingDataFromTile(tile);
        return tile;
    }
    // Opens the dialog for the shared breeder and runs one HUD update, so tests read its lists,
    // texts and bindings after that update.
    std::shared_ptr<dlg::StartBreedingDialog> open() {
        auto dialog = HudCreationManager::startBreedingDialog(m_Breeder);
        HudManager::update();
        return dialog;
    }
    // Null when the named list has no pet to centre, for example after a filter that matches
    // nothing.
    static PetPtr centred(const dlg::StartBreedingDialog& dialog, const char* list) {
        return dialog.selectedPet(list);
    }
    static void centre(const dlg::StartBreedingDialog& dialog, const char* list, const PetPtr& pet) {
        auto selector = dialog.selector(list);
        ASSERT_TRUE(selector) << list;
        selector->ScrollToPet(*pet);
        HudManager::update();
    }
    // The element slots as the probe prints them: the bound id, "x" for a hidden slot.
    static std::string elements(const dlg::StartBreedingDialog& dialog) {
        // Slots are joined with commas in slot order. Two unseen elements in a table of two give
        // "-2,-2,x,x". The separator is left out only before the first slot, while the string is
        // still empty.
        std::string shown;
        for (int slot = 0; slot < dlg::StartBreedingDialog::kMaxElementsFromBreeding; ++slot) {
            const std::string name = "element" + std::to_string(slot);
            if (!shown.empty())
                shown += ',';
            // Visibility is tested first, so whatever is bound to a hidden slot does not reach the
            // result.
            if (!visible(dialog, name)) {
                shown += 'x';
                continue;
            }
            shown += HudVariableManager::getValue(dialog.getHudElementName("monsterElement", name)).toString();
        }
        return shown;
    }
    // One visible rarity bar as plain values: its label, the filled share of its width from 0 to
    // 1, and its colour as 0xRRGGBB.
    struct Row {
        std::string name;
        double fill;
        uint32_t colour;
    };
    // Bars and texts are parallel vectors, so one index serves both. Hidden bars are skipped,
    // which means a position in the result equals the bar's own index only as long as the visible
    // bars come first.
    static std::vector<Row> rows(const dlg::StartBreedingDialog& dialog) {
        std::vector<Row> shown;
        for (size_t row = 0; row < dialog.rarityBars().size(); ++row) {
            const auto& bar = dialog.rarityBars()[row];
            if (!bar->getDisplay()->visible())
                continue;
            shown.push_back({dialog.rarityTexts()[row]->getText(), fillOf(*bar), colourOf(*bar)});
        }
        return shown;
    }
    // Divides the width of the "fill" child by the width of the whole bar, so a bar 200 wide with
    // a fill of 70 gives 0.35. A missing child or a zero width gives -1, which cannot pass for a
    // chance and avoids dividing by zero.
    static double fillOf(const game::hud::BasicFillBar& bar) {
        auto* fill = child(bar, "fill");
        const double width = bar.getDisplay()->width();
        return fill && width > 0 ? fill->width() / width : -1;
    }
    // Packs the three colour offsets of the fill into one number: red 68, green 202 and blue 111
    // become 0x44CA6F. Without a fill child the result is 0, which matches none of the expected
    // bar colours.
    static uint32_t colourOf(const game::hud::BasicFillBar& bar) {
        auto* fill = child(bar, "fill");
        if (!fill)
            return 0;
        const auto& tint = fill->colorTransform();
        return (static_cast<uint32_t>(tint.redOffset) << 16) | (static_cast<uint32_t>(tint.greenOffset) << 8) |
               static_cast<uint32_t>(tint.blueOffset);
    }
    // Presses a button the way a player would. A null button ends this helper but not the calling
    // test, since ASSERT macros return only from the function they stand in.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        // Tests press several buttons in quick succession, so the click lock is cleared before
        // each press. The result is compared as a word, so a press that does not go through prints
        // its reason.
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(game::hud::ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // Returns the first queued dialog of type T and passes over other types, so a confirmation is
    // found even while the egg dialog that raised it is still open. Null means no such dialog is
    // queued.
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // A loose egg with nothing but its species set. It belongs to no breeding, which is enough for
    // checking prices, buttons and incubator slots.
    std::shared_ptr<managers::vo::EggDataVO> egg(int32_t species) {
        auto made = std::make_shared<managers::vo::EggDataVO>();
        made->setMonsterId(species);
        return made;
    }
    // A breeding of pets 0 and 2 on the breeder, finished.
    std::shared_ptr<game::tracked::BuildingAppointmentDataVO> finishedBreeding() {
        // The returned job lets a test read the egg's species and price before any action
        // completes the breeding.
        managers::AppointmentOptions options;
        options.parentOnePet = m_Pets[0];
        options.parentTwoPet = m_Pets[2];
        EXPECT_EQ(BM::scheduleAppointment(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle, options), 0);
        auto job = BM::getAppointmentData(m_Breeder, BM::kAppointmentTypeBreed, 0);
        // This pair takes 5400 seconds, so a jump of 100000 is well past the end.
        managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 100000);
        EXPECT_TRUE(BM::isAppointmentFinished(m_Breeder, BM::kAppointmentTypeBreed, 0));
        return job;
    }
    // Taps the breeder and returns the egg dialog that the tap opens. Call finishedBreeding()
    // first; null means that no egg dialog appeared.
    std::shared_ptr<dlg::NewEggDialog> tapFinishedBreeder() {
        BM::handleBuildingClick(m_Breeder);
        HudManager::update();
        return front<dlg::NewEggDialog>();
    }

    // Kept after installation so that a test can move the tutorial index while the services are in
    // use.
    std::shared_ptr<managers::TutorialServices> m_Tutorials;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<engine::Tile> m_Habitat;
    std::shared_ptr<engine::Tile> m_Breeder;
    // Stays null until a test builds an incubator, because having none is itself a case under
    // test.
    std::shared_ptr<engine::Tile> m_Incubator;
    std::vector<PetPtr> m_Pets;
};

// Both lists are filled from the same candidates. With no remembered pair they open at
// neighbouring entries, 0 and 1, because the same pet on both sides would leave the dialog not
// ready.
TEST_F(BreedingDialogsTest, BothListsHoldTheBreedablePetsRarerFirstAndTheRightOneStartsOneFurther) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_DialogFlag, 128u);
    // Compares the whole queue, so an unexpected extra dialog fails the test as well.
    EXPECT_EQ(queued(), std::vector<std::string>{"StartBreedingDialog"});
    const auto candidates = dlg::StartBreedingDialog::breedingCandidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], m_Pets[2]) << "the uncommon first";
    EXPECT_EQ(candidates[1], m_Pets[1]) << "equal rarities by species id, the higher first";
    EXPECT_EQ(candidates[2], m_Pets[0]);
    EXPECT_EQ(centred(*dialog, "selectorLeft"), m_Pets[2]);
    EXPECT_EQ(centred(*dialog, "selectorRight"), m_Pets[1]) << "no recent pair: one further down";
    EXPECT_TRUE(dialog->isReady());
    ASSERT_TRUE(dialog->startButton());
    EXPECT_TRUE(dialog->startButton()->m_ButtonEnabled);
    EXPECT_EQ(dialog->breedTimeText()->getText(), "01h 30m 00s") << "common and uncommon, no speed-up perk";
    // The pet previews are read through the variables they are bound to. This shows that the
    // bindings follow the centred pets, not just that the lists scrolled.
    EXPECT_EQ(game::hud::MonsterBinding::pet(HudVariableManager::getValue(dialog->getHudElementName("pet", "petLeft"))),
              m_Pets[2]);
    EXPECT_EQ(game::hud::MonsterBinding::pet(HudVariableManager::getValue(dialog->getHudElementName("pet", "petRight"))),
              m_Pets[1]);
    dialog->close();
    // Closing has to clear the dialog's variables, or a list would stay bound under this name
    // after the dialog is gone.
    EXPECT_TRUE(HudVariableManager::getValue(dialog->getHudElementName("petList", "selectorLeft")).isNullish());
}

// The first id handed to setNewLastBredPetIds() returns on the left and the second on the right.
// That overrides the usual rarity order, which would put the uncommon pet 2 on the left.
TEST_F(BreedingDialogsTest, AfterACompletedBreedingTheListsCentreTheFormerParentsOnTheirSides) {
    // Completing a breeding pushes (parent two, parent one): the left list's pet first.
    m_Player->setNewLastBredPetIds(m_Pets[1]->getIndex(), m_Pets[2]->getIndex());
    auto dialog = open();
    EXPECT_EQ(centred(*dialog, "selectorLeft"), m_Pets[1]);
    EXPECT_EQ(centred(*dialog, "selectorRight"), m_Pets[2]);
    dialog->close();
    // A recent second that can no longer breed: the right list opens one further down.
    managers::AppointmentOptions options;
    options.parentOnePet = m_Pets[2];
    options.parentTwoPet = m_Pets[0];
    // Pets 2 and 0 are kept busy in a second breeder, so that the shared one stays idle and can
    // still open its dialog. That leaves pet 1 as the sole candidate.
    auto other = building(kBreederTile, {14, 2});
    ASSERT_EQ(BM::scheduleAppointment(other, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle, options), 0);
    dialog = open();
    ASSERT_EQ(dlg::StartBreedingDialog::breedingCandidates(), std::vector<PetPtr>{m_Pets[1]});
    EXPECT_EQ(centred(*dialog, "selectorLeft"), m_Pets[1]);
    EXPECT_FALSE(dialog->isReady()) << "a single candidate is in both lists";
    dialog->close();
}

// Walks one open dialog through three pairs in turn: pets 0 and 1, pet 0 with itself, then pets 2
// and 0. Each step relies on the filters left by the one before, so the order matters.
TEST_F(BreedingDialogsTest, TheSelectionDecidesTheStartTheTimeTheElementsAndTheChances) {
    // The player's level goes into the rarity table. The expected table below reads it from
    // m_Player again, so both sides use 10.
    m_Player->setLevel(10);
    auto dialog = open();
    ASSERT_TRUE(dialog && dialog->startButton());
    ASSERT_EQ(centred(*dialog, "selectorRight"), m_Pets[1]);
    using List = game::hud::PetListVerticalCenterSelect;
    // Two commons: the flame filter leaves pet 0 alone on the left.
    dialog->updateListFromFilterLeft(List::kElementFlagFlame, 0);
    ASSERT_EQ(centred(*dialog, "selectorLeft"), m_Pets[0]);
    EXPECT_TRUE(dialog->isReady());
    EXPECT_EQ(dialog->breedTimeText()->getText(), "01h 00m 00s");
    // The same pet in both lists: not ready, yet that pair's values shown.
    dialog->updateListFromFilterRight(List::kElementFlagFlame, 0);
    ASSERT_EQ(centred(*dialog, "selectorRight"), m_Pets[0]);
    EXPECT_FALSE(dialog->isReady());
    EXPECT_FALSE(dialog->startButton()->m_ButtonEnabled);
    EXPECT_EQ(dialog->breedTimeText()->getText(), "01h 00m 00s");
    // A non-empty table guarantees that the first element slot has something to show. Only that
    // slot is compared, because the number of entries for this pair is not fixed here.
    const auto same = managers::BreedingManager::getChildElementRollTable(m_Pets[0]->tag(), m_Pets[0]->tag());
    ASSERT_FALSE(same.getTable().empty());
    EXPECT_EQ(elements(*dialog).substr(0, 2), "-2") << "not yet obtained from this pair";
    // Common on the right, uncommon on the left: the chances and bars of the rarity table.
    dialog->updateListFromFilterLeft(0, 0);
    ASSERT_EQ(centred(*dialog, "selectorLeft"), m_Pets[2]);
    ASSERT_EQ(centred(*dialog, "selectorRight"), m_Pets[0]);
    EXPECT_TRUE(dialog->startButton()->m_ButtonEnabled);
    // The right pet's tag goes first, matching the start, where the right pet becomes parent one.
    // Both pets are level 5.
    const auto table = managers::BreedingManager::getChildRarityRollTableByTag(m_Pets[0]->tag(), m_Pets[2]->tag(), 5, 5,
                                                                               m_Player->level());
    const auto shown = rows(*dialog);
    // The dialog shows no more than four bars, so a table with six rows would still be expected to
    // give four.
    ASSERT_EQ(shown.size(), std::min<size_t>(table.getTable().size(), 4));
    for (size_t row = 0; row < shown.size(); ++row) {
        const auto& entry = table.getTable()[row];
        const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(entry.index));
        EXPECT_EQ(shown[row].name, rarity->m_Name) << "as stored";
        // drawChance() returns a percentage and the fill is a share, hence the division: a chance
        // of 35 must show as 0.35, give or take 0.02.
        EXPECT_NEAR(shown[row].fill, dlg::StartBreedingDialog::drawChance(table, row) / 100, 0.02) << rarity->m_Name;
        EXPECT_EQ(shown[row].colour, dlg::StartBreedingDialog::getBarColorFromRarity(entry.index)) << rarity->m_Name;
    }
    // Elements: at most four, in table order, never shown by a parent's own id when unseen.
    const auto elementTable = managers::BreedingManager::getChildElementRollTable(m_Pets[0]->tag(), m_Pets[2]->tag());
    std::string expected;
    for (size_t slot = 0; slot < 4; ++slot) {
        if (!expected.empty())
            expected += ',';
        // Every entry is expected as -2 because no egg of this pair has been seen yet. Slots
        // beyond the end of the table are hidden, so two entries give "-2,-2,x,x".
        expected += slot < elementTable.getTable().size() ? "-2" : "x";
    }
    EXPECT_EQ(elements(*dialog), expected);
    // Once an egg of that element came from this pair of parent elements, its id shows.
    const int32_t first = elementTable.getTable().front().index;
    // The mark is stored for the pair of parent elements, right pet first. checkNewSelection()
    // then runs so that the slots are worked out again with the mark in place.
    m_Player->markElementAsSeenInBreeding(first, m_Pets[0]->getElementId(), m_Pets[2]->getElementId());
    dialog->checkNewSelection();
    const std::string now = elements(*dialog);
    // Takes the text up to the first comma, which is slot 0, the one holding the element that was
    // just marked.
    EXPECT_EQ(now.substr(0, now.find(',')), std::to_string(first));
    dialog->close();
}

// Covers two links in turn: the raw weights of a pair add up to 100, and the percentage on a bar
// equals the share that the roll really produces. Between them, a player sees the true odds.
TEST_F(BreedingDialogsTest, TheBundledOffspringChancesAddUpAndTheBarsShowWhatTheRollDraws) {
    // One species of each rarity of the bundled content.
    std::vector<managers::BreedingManager::TagPtr> kinds;
    // Picks the first live species of each rarity. The loops below then cover each ordered pair,
    // including a rarity with itself and both orders of two different ones.
    for (int32_t id : managers::MonsterRarityManager::getAllIds()) {
        for (const auto& tag : managers::MonsterManager::tags()) {
            if (tag && tag->getRarityId() == id && tag->isLive) {
                kinds.push_back(tag);
                break;
            }
        }
    }
    // A rarity without a live species would otherwise drop out of the pairs unnoticed.
    ASSERT_EQ(kinds.size(), managers::MonsterRarityManager::getAllIds().size());
    for (const auto& one : kinds) {
        for (const auto& two : kinds) {
            // The second parent's level runs the other way, as 26 minus the first: 1 with 25, 13
            // with 13, 25 with 1. Both parents thus cover the whole range without a further loop.
            for (int32_t level = 1; level <= 25; ++level) {
                for (int32_t playerLevel : {1, 10, 35, 70}) {
                    double total = 0;
                    for (const auto& [id, weight] :
                         managers::BreedingManager::getChildRarityWeights(one, two, level, 26 - level, playerLevel))
                        total += weight;
                    // Stops at the first bad combination, since carrying on could repeat the same
                    // failure for thousands of others. The small tolerance allows for rounding in
                    // the sum.
                    ASSERT_NEAR(total, 100, 1e-6) << one->id << " x " << two->id << " at " << level << ", player "
                                                  << playerLevel;
                }
            }
        }
    }
    // Drawn 10,000 times over draws spread evenly across [0, 1), each rarity
    // comes out as often as its bar says.
    for (const auto& one : kinds) {
        for (const auto& two : kinds) {
            // Three samples of parent and player levels, low, middle and high, keep the 10,000
            // draws per table affordable.
            for (const auto& [levelOne, levelTwo, playerLevel] :
                 std::vector<std::tuple<int32_t, int32_t, int32_t>>{{1, 1, 1}, {13, 5, 20}, {25, 25, 70}}) {
                auto table =
                    managers::BreedingManager::getChildRarityRollTableByTag(one, two, levelOne, levelTwo, playerLevel);
                std::map<int32_t, int> drawn;
                // The random source is replaced by the midpoints of 10,000 equal steps, from
                // 0.00005 to 0.99995, so the outcome is the same on each run. One draw is worth
                // 0.01 percent, and the allowed difference of 1.0 equals 100 draws.
                constexpr int kDraws = 10000;
                for (int draw = 0; draw < kDraws; ++draw)
                    ++drawn[table.roll(rt::Value::null(), [draw] { return (draw + 0.5) / kDraws; })];
                double shownTotal = 0;
                for (size_t row = 0; row < table.getTable().size(); ++row) {
                    const int32_t rarity = table.getTable()[row].index;
                    // A rarity that was not drawn reads as 0 from the map, so a row whose chance
                    // is close to zero is checked like the others.
                    const double shown = dlg::StartBreedingDialog::drawChance(table, row);
                    shownTotal += shown;
                    EXPECT_NEAR(100.0 * drawn[rarity] / kDraws, shown, 1.0)
                        << one->id << " x " << two->id << " at " << levelOne << "/" << levelTwo << ", player "
                        << playerLevel << ": rarity " << rarity;
                }
                // Adds up all rows of the table, including those beyond the four that the dialog
                // has bars for.
                EXPECT_NEAR(shownTotal, 100, 1e-6);
            }
        }
    }
}

TEST_F(BreedingDialogsTest, RarityColoursFollowTheStoredNames) {
    for (int32_t id : managers::MonsterRarityManager::getAllIds()) {
        const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(id));
        // By the stored name's place in the order: common, uncommon, rare, elite, epic, legendary.
        const std::vector<uint32_t> colours = {0x44CA6F, 0x1E72B3, 0x9853C9, 0xD54141, 0xF27734, 0xFFD44B};
        // The colour depends on the place in the rarity order, not on the id. Order 2 gives
        // 0x9853C9, and a place outside 0 to 5 gives the fallback 0x9999CC.
        const int32_t order = managers::MonsterRarityManager::getRarityOrder(rt::Value(id));
        EXPECT_EQ(dlg::StartBreedingDialog::getBarColorFromRarity(id),
                  order >= 0 && order < 6 ? colours[static_cast<size_t>(order)] : 0x9999CCu)
            << rarity->m_Name;
        if (order == 0)
            EXPECT_EQ(dlg::StartBreedingDialog::getBarColorFromRarity(id), 0x44CA6Fu) << "common";
    }
    EXPECT_EQ(dlg::StartBreedingDialog::getBarColorFromRarity(-7), 0x9999CCu) << "no such rarity";
}

TEST_F(BreedingDialogsTest, TheTutorialGatesTheStartAndTheFilters) {
    struct Case {
        int32_t index;
        bool start;
        bool filters;
    };
    // The bundled set has no breeding lesson: breeding's end (57) counts as
    // done, and the last tutorial (64, the set's last entry) only past it.
    const auto set = managers::TutorialManager::getTutorialSet(managers::TutorialManager::activeTutorialSet());
    // An empty set would make the last index -1, and the two cases below would no longer mean
    // anything.
    ASSERT_TRUE(set && set->m_Tutorials && set->m_Tutorials->length() > 0);
    const auto last = static_cast<int32_t>(set->m_Tutorials->length()) - 1;
    // An index equal to the last entry means that tutorial is still running. With 65 entries, 64
    // is gated and 65 is free.
    for (const Case& c : {Case{last, false, false}, Case{last + 1, true, true}}) {
        // Set before the dialog is opened, so each case builds its dialog under its own index.
        m_Tutorials->setTutorialIndex(c.index);
        auto dialog = open();
        ASSERT_TRUE(dialog->startButton() && dialog->filterButtonLeft() && dialog->filterButtonRight());
        // Ready in both cases: the tutorial blocks the button separately from the choice of pets,
        // so isReady() alone does not tell whether the player can start.
        EXPECT_TRUE(dialog->isReady());
        EXPECT_EQ(dialog->startButton()->m_ButtonEnabled, c.start) << c.index;
        EXPECT_EQ(dialog->filterButtonLeft()->getDisplay()->visible(), c.filters) << c.index;
        EXPECT_EQ(dialog->filterButtonRight()->getDisplay()->visible(), c.filters) << c.index;
        dialog->close();
    }
}

TEST_F(BreedingDialogsTest, AFilterThatEmptiesAListDisablesTheStartAndKeepsTheRest) {
    auto dialog = open();
    // Noted before the filter is applied, because an emptied list is expected to leave the values
    // of the last complete pair on screen.
    const std::string time = dialog->breedTimeText()->getText();
    const std::string shownElements = elements(*dialog);
    // Legendary only: no candidate is left on the left.
    dialog->updateListFromFilterLeft(0, game::hud::PetListVerticalCenterSelect::kRarityFlagLegendary);
    EXPECT_FALSE(centred(*dialog, "selectorLeft"));
    EXPECT_FALSE(dialog->isReady());
    EXPECT_FALSE(dialog->startButton()->m_ButtonEnabled);
    EXPECT_EQ(dialog->breedTimeText()->getText(), time);
    EXPECT_EQ(elements(*dialog), shownElements);
    // Clearing the filter makes the dialog ready again with no further selection, so an emptied
    // list is not a lasting state.
    dialog->updateListFromFilterLeft(0, 0);
    EXPECT_TRUE(dialog->isReady());
    dialog->close();
}

TEST_F(BreedingDialogsTest, StartSchedulesTheBreedingPopsTheNewestPairAndCloses) {
    // Serves two ends: it places pet 2 on the left and pet 0 on the right, and it gives the start
    // a pair to take off the stack.
    m_Player->setNewLastBredPetIds(m_Pets[2]->getIndex(), m_Pets[0]->getIndex());
    auto dialog = open();
    ASSERT_EQ(centred(*dialog, "selectorLeft"), m_Pets[2]);
    ASSERT_EQ(centred(*dialog, "selectorRight"), m_Pets[0]);
    press(dialog->startButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(queued().empty()) << "nothing but the start: no refusal shown";
    const auto job = BM::getAppointmentData(m_Breeder, BM::kAppointmentTypeBreed, 0);
    ASSERT_TRUE(job && job->isScheduled());
    // The sides swap on the way into the job. The left pet becomes parent two, which is why a
    // completed breeding remembers parent two first.
    EXPECT_EQ(job->getParentOnePetIndex(), m_Pets[0]->getIndex()) << "parent one is the right pet";
    EXPECT_EQ(job->getParentTwoPetIndex(), m_Pets[2]->getIndex());
    // The same length as the 01h 30m 00s shown for this pair. All of it remains, because the job
    // starts at the current server time.
    EXPECT_DOUBLE_EQ(job->getTimeRemaining(managers::TimeManager::getServerTime()), 5400);
    // One pair was pushed, so an empty stack afterwards shows that the start took it.
    EXPECT_FALSE(m_Player->getLastBredFirstPetFromStack()) << "the pair was popped";
}

// Fails without its mend: a refused job closed the dialog as if it had started.
TEST_F(BreedingDialogsTest, ARefusedBreedingIsShownAndStillClosesAndPopsThePair) {
    m_Player->setNewLastBredPetIds(m_Pets[2]->getIndex(), m_Pets[0]->getIndex());
    auto dialog = open();
    ASSERT_TRUE(dialog->isReady());
    // The building starts another job while the dialog is open.
    managers::AppointmentOptions options;
    // Pet 1 is parent one here, whereas the dialog would use pet 0. The check at the end can
    // therefore tell the two jobs apart.
    options.parentOnePet = m_Pets[1];
    options.parentTwoPet = m_Pets[2];
    ASSERT_EQ(BM::scheduleAppointment(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle, options), 0);
    const int32_t lunar = m_Player->currency();
    // Called directly with 1, the value that means go ahead, because the point is what follows
    // once the scheduler refuses.
    dialog->initiateBreed(1);
    EXPECT_TRUE(dialog->isClosed());
    // Exactly one dialog is left: the breeding dialog has gone and the refusal has taken its
    // place.
    ASSERT_EQ(queued(), std::vector<std::string>{"InfoDialog"});
    auto info = front<dlg::InfoDialog>();
    HudManager::update();
    EXPECT_EQ(info->infoTitle(), LocalizationManager::msg("infodialog_8_title"));
    EXPECT_EQ(info->infoText(), LocalizationManager::msg("infodialog_bad_appointment"));
    EXPECT_FALSE(m_Player->getLastBredFirstPetFromStack()) << "popped all the same";
    EXPECT_EQ(m_Player->currency(), lunar) << "nothing paid";
    EXPECT_EQ(BM::getAppointmentData(m_Breeder, BM::kAppointmentTypeBreed, 0)->getParentOnePetIndex(),
              m_Pets[1]->getIndex())
        << "the other job untouched";
    // Anything but 1 does nothing.
    auto again = open();
    again->initiateBreed(0);
    EXPECT_FALSE(again->isClosed());
    again->close();
}

TEST_F(BreedingDialogsTest, TheCancelConfirmationAnswersWithItsTileAndOnlyAcceptCancels) {
    managers::AppointmentOptions options;
    options.parentOnePet = m_Pets[0];
    options.parentTwoPet = m_Pets[2];
    // Declining comes first because the job must survive it; the accepting pass then cancels that
    // same job. The check below schedules a breeding only when none is running.
    for (const bool accept : {false, true}) {
        if (!BM::isAppointmentScheduled(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotAny))
            ASSERT_EQ(BM::scheduleAppointment(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle, options), 0);
        const int32_t lunar = m_Player->currency();
        std::vector<rt::Value> answer;
        auto params = rt::Array::create();
        // A marker that must not turn up in the answer. The callback gets two arguments, the
        // result and the tile, whatever is passed as callback parameters.
        params->push(rt::Value("ignored"));
        auto data = rt::Object::create();
        data->set("title", rt::Value(LocalizationManager::msg("infodialog_29_title")));
        data->set("info", rt::Value(LocalizationManager::msg("infodialog_59_info")));
        data->set("tile", game::hud::TileValue::wrap(m_Breeder));
        data->set("callbackParams", rt::Value(params));
        auto confirmation = HudCreationManager::confirmationDialogCancelBreed(
            [&answer](const std::vector<rt::Value>& arguments) {
                // Keeps the arguments for the checks and passes them on to the real cancel
                // handler. The handler is called for a decline too, so it has to leave the job
                // alone when the result is 0.
                answer = arguments;
                game::hud::TargetTileHud::onCancelBreedCallback(arguments.front().toInt32(),
                                                                game::hud::TileValue::unwrap(arguments.at(1)));
            },
            rt::Value(data));
        HudManager::update();
        EXPECT_EQ(confirmation->m_DialogFlag, 2u);
        EXPECT_EQ(text(*confirmation, "info$infoTitle"), LocalizationManager::msg("infodialog_29_title"));
        press(accept ? confirmation->acceptButton() : confirmation->declineButton());
        ASSERT_EQ(answer.size(), 2u) << "the result and the tile, never the callback parameters";
        EXPECT_EQ(answer[0].toInt32(), accept ? 1 : 0);
        EXPECT_EQ(game::hud::TileValue::unwrap(answer[1]), m_Breeder);
        EXPECT_EQ(BM::isAppointmentScheduled(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotAny), !accept);
        // canBreed() returns 0 for a pet that is free to breed. After a decline this must be
        // false, as the parents are still taken.
        EXPECT_EQ(m_Pets[0]->canBreed() == 0 && m_Pets[2]->canBreed() == 0, accept) << "both parents free";
        EXPECT_EQ(m_Player->currency(), lunar) << "nothing refunded";
    }
}

// ---- the new egg dialog ----

TEST_F(BreedingDialogsTest, AnEggSellsForItsShownPriceAndOnlyAPlayerOfThreePetsMaySell) {
    struct Case {
        int32_t species;
        int32_t price;
    };
    for (const Case& c : {Case{21, 50}, Case{202, 200}, Case{301, 450}})
        EXPECT_EQ(egg(c.species)->calcSellValue(), c.price) << c.species;
    // A species id that does not exist still has a price, so the sum offered for an egg does not
    // drop to 0.
    EXPECT_EQ(egg(-5)->calcSellValue(), 1) << "never below 1";
    auto three = HudCreationManager::newEggDialog(egg(202), "building interaction", nullptr, nullptr);
    HudManager::update();
    ASSERT_TRUE(three->sellButton());
    EXPECT_EQ(three->m_DialogFlag, 2u);
    EXPECT_TRUE(three->sellButton()->m_ButtonEnabled);
    EXPECT_EQ(text(*three, "eggRarity"), LocalizationManager::msg("uncommon")) << "localised here";
    three->close();
    // Takes the player from three pets to two, just under the limit for selling. A new dialog is
    // then opened to read the button's state.
    m_Player->deletePet(m_Pets[1]);
    auto two = HudCreationManager::newEggDialog(egg(202), "building interaction", nullptr, nullptr);
    EXPECT_FALSE(two->sellButton()->m_ButtonEnabled);
    two->close();
}

TEST_F(BreedingDialogsTest, OneIncubationButtonShowsByWhetherAnIncubatorCanTakeTheEgg) {
    // Joins the names of the visible buttons, so showing both would read "incubatefull" and
    // showing neither would be empty. One exact comparison thus proves that a single button is
    // visible.
    const auto shownButtons = [this] {
        auto dialog = HudCreationManager::newEggDialog(egg(21), "s", nullptr, nullptr);
        std::string shown = std::string(dialog->incubateButton()->getDisplay()->visible() ? "incubate" : "") +
                            (dialog->incubateFullButton()->getDisplay()->visible() ? "full" : "");
        dialog->close();
        return shown;
    };
    EXPECT_EQ(shownButtons(), "full") << "no incubator";
    m_Incubator = building(kIncubatorTile, {14, 8});
    EXPECT_EQ(shownButtons(), "incubate");
    managers::AppointmentOptions options;
    options.eggData = egg(484);
    // Fills the incubator without assuming how many slots it has: 0 means one more egg fits. A
    // refused appointment ends the test, so the loop cannot run on without progress.
    while (BM::canScheduleAppointment(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) == 0)
        ASSERT_EQ(BM::scheduleAppointment(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options), 0);
    EXPECT_EQ(shownButtons(), "full") << "every slot busy";
}

TEST_F(BreedingDialogsTest, IncubatingMarksTheElementKeepsTheEggAndCompletesTheBreeding) {
    // Built before the breeder is tapped, so the egg dialog finds a free incubator and offers the
    // incubate button.
    m_Incubator = building(kIncubatorTile, {14, 8});
    const auto job = finishedBreeding();
    const auto held = job->getEggData();
    // Read before the press, because incubating completes the breeding that holds this egg.
    const int32_t species = held->getMonsterId();
    auto dialog = tapFinishedBreeder();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->source(), "building interaction");
    const int32_t element = managers::MonsterManager::getTagByID(species)->getElementId();
    press(dialog->incubateButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(BM::isAppointmentScheduled(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotAny));
    EXPECT_FALSE(BM::isAppointmentScheduled(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotAny))
        << "the callback completed the breeding";
    // One number records the elements seen for a pair of parent elements. It is asked whether it
    // contains the egg's element, so other marks in it would not matter.
    const int32_t seen = m_Player->getElementsSeenInBreeding(m_Pets[0]->getElementId(), m_Pets[2]->getElementId());
    EXPECT_TRUE(game::Player::hasThisElementBeenSeenInThisData(element, seen));
    // Each statistics row is a name with its data. Keeping and selling both report "new_egg" and
    // differ in the "funnel" field.
    const auto kept = std::find_if(m_Stats.begin(), m_Stats.end(), [](const auto& row) { return row.first == "new_egg"; });
    ASSERT_NE(kept, m_Stats.end());
    EXPECT_EQ(kept->second->get("funnel").toString(), "keep");
}

// Fails without its mend: the clean-up left "eggData" behind and the full action read it after the close.
TEST_F(BreedingDialogsTest, IncubatorFullReadsTheEggFirstPansToTheIncubatorAndLeavesTheEgg) {
    m_Incubator = building(kIncubatorTile, {14, 8});
    const auto job = finishedBreeding();
    managers::AppointmentOptions options;
    options.eggData = egg(484);
    // With all slots taken, the dialog has to show the full button in place of the incubate
    // button.
    while (BM::canScheduleAppointment(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) == 0)
        ASSERT_EQ(BM::scheduleAppointment(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options), 0);
    auto dialog = tapFinishedBreeder();
    ASSERT_TRUE(dialog && dialog->incubateFullButton()->getDisplay()->visible());
    // The variable's name is fetched while the dialog is open, so the binding can still be looked
    // up after it has closed.
    const std::string eggKey = dialog->getHudElementName("eggData", "");
    // A count is enough here: the full action must add no statistics row of any kind.
    const size_t events = m_Stats.size();
    press(dialog->incubateFullButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(HudVariableManager::getValue(eggKey).isNullish()) << "no binding outlives the dialog";
    EXPECT_TRUE(BM::isAppointmentFinished(m_Breeder, BM::kAppointmentTypeBreed, 0)) << "the egg stays";
    EXPECT_EQ(m_Stats.size(), events) << "no sale, no incubation";
    const int32_t seen = m_Player->getElementsSeenInBreeding(m_Pets[0]->getElementId(), m_Pets[2]->getElementId());
    EXPECT_EQ(seen, 0) << "nothing marked";
}

// Fails without its mend: the breeding's completion emptied the egg before the credit read its kind.
TEST_F(BreedingDialogsTest, ASaleCreditsTheShownPriceAfterItsCallbackAndADeclineChangesNothing) {
    const auto job = finishedBreeding();
    // Species and price are noted while the breeding still holds the egg. A sale completes that
    // breeding, so reading them afterwards would not give a dependable expectation.
    const int32_t species = job->getEggData()->getMonsterId();
    const int32_t price = job->getEggData()->calcSellValue();
    auto dialog = tapFinishedBreeder();
    ASSERT_TRUE(dialog);
    const int32_t lunar = m_Player->currency();
    press(dialog->sellButton());
    auto confirmation = front<dlg::ConfirmationDialogSellEgg>();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->m_DialogFlag, 10u);
    HudManager::update();
    EXPECT_EQ(text(*confirmation, "info$infoText"), msgWith("sell_egg_for_lunar", std::to_string(price)));
    EXPECT_EQ(text(*confirmation, "eggRarity"),
              managers::MonsterManager::getTagByID(species)->rarity()->m_Name) << "as stored";
    // The declining round comes first and must leave the egg, the money and the dialog as they
    // were, since the same dialog is used again for the actual sale.
    press(confirmation->declineButton());
    EXPECT_FALSE(dialog->isClosed()) << "declined: the egg dialog stays";
    EXPECT_EQ(m_Player->currency(), lunar);
    EXPECT_TRUE(BM::isAppointmentFinished(m_Breeder, BM::kAppointmentTypeBreed, 0));
    press(dialog->sellButton());
    confirmation = front<dlg::ConfirmationDialogSellEgg>();
    ASSERT_TRUE(confirmation);
    // Emptied just before accepting, so the "new_egg" row found below can only come from this
    // sale.
    m_Stats.clear();
    press(confirmation->acceptButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(m_Player->currency(), lunar + price) << "the shown price";
    EXPECT_FALSE(BM::isAppointmentScheduled(m_Breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotAny));
    const auto sale = std::find_if(m_Stats.begin(), m_Stats.end(), [](const auto& row) { return row.first == "new_egg"; });
    ASSERT_NE(sale, m_Stats.end());
    EXPECT_EQ(sale->second->get("funnel").toString(), "sell");
    EXPECT_EQ(sale->second->get("source").toString(), "building interaction");
    EXPECT_EQ(sale->second->get("monster").toInt32(), species);
    // Selling marks the element as seen just as incubating does, so a sold egg also reveals its
    // element for this pair of parents.
    const int32_t seen = m_Player->getElementsSeenInBreeding(m_Pets[0]->getElementId(), m_Pets[2]->getElementId());
    EXPECT_TRUE(game::Player::hasThisElementBeenSeenInThisData(
        managers::MonsterManager::getTagByID(species)->getElementId(), seen));
}

} // namespace
} // namespace vex::test

#endif
