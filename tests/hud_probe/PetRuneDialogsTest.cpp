// The pet's purchase dialogs over a scenario's home world on the bundled art:
// the missing runes and their prices, the preview's runes and shifts, the
// purchase rows, and the missing-rune purchase's refusals.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "engine/defs/Macro.h"
#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/pets/PetRunes.h"
#include "game/hud/pets/RuneDialogs.h"
#include "game/hud/pets/SelectFirstPetDialog.h"
#include "game/hud/pets/TrainToMaxDialogs.h"
#include "game/hud/pets/EvolveRuneInventoryItem.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/loot/LootTag.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/Array.h"
#include "game/player/Player.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::HudCreationManager;
using game::hud::RuneDictionary;
using managers::DialogManager;

// The tests address these pets by step order: pet(0) is 202 at level 10, pet(1) is 21 at stage 1,
// pet(2) is 21 at stage 2, pet(3) is 202 at level 5. Reordering the steps shifts every index. The
// purse matters too: one rune 7 and no 9 is what makes pet(0) lack one of each, and 100 currency2
// is what the purchase test counts down from.
const char* kRuneScenario = R"({"player": {"level": 10, "currency": 2000, "currency2": 100, "dust": 0,
    "tutorials": "complete", "evoItems": {"7": 1}},
  "buildings": [{"name": "habitat", "tile": 306}],
  "steps": [
    {"at": 0, "do": "place-pet", "in": "habitat", "monster": 202, "level": 10, "xp": 4, "options": ["a"]},
    {"at": 0, "do": "place-pet", "in": "habitat", "monster": 21, "level": 20, "stage": 1, "xp": 4,
     "options": ["a", "a"]},
    {"at": 0, "do": "place-pet", "in": "habitat", "monster": 21, "level": 25, "stage": 2,
     "options": ["a", "a", "a"]},
    {"at": 0, "do": "place-pet", "in": "habitat", "monster": 202, "level": 5, "options": ["a"]}]})";

// Each test gets its own temp directory, home, runtime and display, but the art library, the
// dialog queue and the HUD managers are reached through static calls. SetUp and TearDown therefore
// reset those by hand, so that one test's dialogs, art or services don't reach the next.
class PetRuneDialogsTest : public ::testing::Test {
protected:
    // A failed assertion in here skips the test body, yet TearDown still runs, so TearDown must
    // cope with members that are still null.
    void SetUp() override {
        const auto path = m_Dir.path() / "scenario.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the home reads it below.
        std::ofstream(path) << kRuneScenario;
        art::ArtLibrary::reset();
        // Both libraries stay loaded side by side. The positions the tests expect, such as 100,
        // 150 and 208, rest on the test art's pictures.
        for (const char* library : {"bundled", "hud_test"}) {
            std::ifstream input(vex::test::artFixture(library), std::ios::binary);
            // Stream buffer iterators copy the raw bytes; formatted extraction would skip
            // whitespace bytes and spoil the library.
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
            ASSERT_TRUE(art::ArtLibrary::load(bytes, library));
        }
        m_Home = std::make_unique<econsim::EconSimHome>(path.string());
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        // The display hangs on the runtime's stage, so the runtime has to exist before this line
        // and the display has to be let go before the runtime in TearDown.
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
    }
    // Takes things down in roughly the reverse order of SetUp: the queue and HUD first, then the
    // display, the runtime, the home, and the art last, when none of the fixture's objects that
    // could use it are left.
    void TearDown() override {
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        // The fixture holds a reference of its own, so resetting the static display alone would
        // not let the object go.
        m_Display.reset();
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }
    // The index is the position in the player's list at the moment of the call. A wrong index
    // throws from at() and fails the test instead of reading past the end.
    static std::shared_ptr<engine::Pet> pet(size_t index) { return game::Player::player()->pets().at(index); }
    static game::Player& player() { return *game::Player::player(); }
    // Finds the drawn object by its name in the art, where getChildElementByName finds the HUD
    // element. Callers dereference the result at once, so the name has to exist in the dialog's
    // art.
    static std::shared_ptr<rt::DisplayObject> child(const game::hud::HudElement& dialog, const char* name) {
        return dialog.getDisplayAsContainer()->getChildByName(name);
    }
    // Returns the first queued dialog that is a T or derives from it, or null when none is queued.
    // Callers assert on the result before they use it.
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // The one colour matrix on the display, or empty.
    static std::vector<double> matrixOf(const rt::DisplayObject& display) {
        const auto filters = display.filters();
        // Two or more filters also give the empty vector, so an expected matrix matches only when
        // it is the sole filter, while an empty result alone does not prove that the display has
        // no filter.
        if (filters.size() != 1)
            return {};
        const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(filters.front().get());
        // Copies the numbers out, so that a mismatch compares by value and prints the whole
        // matrix.
        return matrix ? std::vector<double>(matrix->matrix().begin(), matrix->matrix().end()) : std::vector<double>{};
    }
    // Brings the count to an exact value through the difference, since the player offers
    // increments and decrements: holding 1 and wanting 4 adds 3, and an equal count calls neither.
    static void setRunes(int32_t id, int32_t count) {
        const int32_t have = player().getEvoItemCount(id);
        if (have > count)
            player().decEvoItemCount(id, have - count);
        else if (have < count)
            player().incEvoItemCount(id, count - have);
    }

    // Declared first and so destroyed last: the scenario file outlives the home that was built
    // from it.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
};

// Checks the two calculations behind the dialogs without opening one: which runes are short for a
// list of required ids, and what a shortage costs in star gems.
TEST_F(PetRuneDialogsTest, MissingRunesCountEachPositionAndThePricesFollowTheTuning) {
    struct Row {
        int32_t owned;
        RuneDictionary missing;
    };
    // For the requirement 7, 7, 9, owning one 7 leaves 2 - 1 = 1 of it short, and owning none
    // leaves 2. The row with 5 must stay last, because the 9 it grants is not taken back and would
    // change the rows after it.
    for (const Row& row : {Row{1, {{7, 1}, {9, 1}}}, Row{0, {{7, 2}, {9, 1}}}, Row{5, {}}}) {
        // Empties the stock of 7 first, so that row.owned is the exact count and not an addition
        // to the scenario's rune or the previous row's.
        const int32_t have = player().getEvoItemCount(7);
        if (have > 0)
            player().decEvoItemCount(7, have);
        player().incEvoItemCount(7, row.owned);
        if (row.owned == 5)
            player().incEvoItemCount(9, 1);
        // The two -1 positions ask for nothing and must not appear as keys. A rune owned in
        // surplus, five 7s for two slots, must leave no entry with a zero or negative count.
        EXPECT_EQ(game::hud::missingRunes({7, 7, 9, -1, -1}, player()), row.missing) << row.owned;
    }
    // Together with the next line this fixes the price of one more 7: 72 - 56 = 16. The 56 is also
    // the price the purchase dialogs below must show for pet(0) and pet(3).
    EXPECT_EQ(game::Macro::totalRunesToStarGems({{7, 1}, {9, 1}}), 56);
    EXPECT_EQ(game::Macro::totalRunesToStarGems({{7, 2}, {9, 1}}), 72);
    EXPECT_EQ(game::Macro::totalRunesToStarGems({{301, 1}}), 40);
    // The second argument changes the rate: 500 costs 34 star gems with 1 and 20 with 10. No lunar
    // missing must cost exactly 0, with no minimum price.
    EXPECT_EQ(game::Macro::lunarToStarGems(500, 1), 34);
    EXPECT_EQ(game::Macro::lunarToStarGems(500, 10), 20);
    EXPECT_EQ(game::Macro::lunarToStarGems(0, 10), 0);
}

// Opens the preview twice: for pet(0), to see how the player's runes are dealt out to the slots of
// both evolutions, and for pet(2), which has no evolution left, to see the layout close up.
TEST_F(PetRuneDialogsTest, ThePreviewDimsMissingRunesAcrossStagesAndShiftsOnce) {
    auto preview = HudCreationManager::prepurchaseTrainToMaxDialog(pet(0), 1234, nullptr);
    // Creating a dialog is followed by an update before its display is read, here and in the tests
    // below.
    game::hud::HudManager::update();
    // Goes down two levels, the row and then the slot in it, and reads the first filter. Unlike
    // matrixOf it accepts further filters behind that one.
    const auto filterOf = [&](const char* row, const char* slot) -> std::vector<double> {
        const auto element = preview->getChildElementByName(row)->getChildElementByName(slot);
        const auto filters = element->getDisplay()->filters();
        if (filters.empty())
            return {};
        const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(filters.front().get());
        if (!matrix)
            return {};
        return std::vector<double>(matrix->matrix().begin(), matrix->matrix().end());
    };
    // The expectation comes from the dialog's own matrix, so a retuned tint does not break the
    // test; what is checked is which slots carry it.
    const std::vector<double> dim = game::hud::dialog::SelectFirstPetDialog::s_DesaturateMatrixTwo();
    // One 7 owned: the first slot plain, the second 7 and the 9 dimmed, the next stage's 301 dimmed.
    EXPECT_EQ(filterOf("picture1", "RuneEvo0"), std::vector<double>{});
    EXPECT_EQ(filterOf("picture1", "RuneEvo1"), dim);
    EXPECT_EQ(filterOf("picture1", "RuneEvo2"), dim);
    EXPECT_EQ(filterOf("picture2", "RuneEvo0"), dim);
    // The lunar cost is the caller's figure passed through; the preview does not work it out from
    // the pet.
    EXPECT_EQ(preview->lunarCost(), 1234);
    preview->close();

    // The last stage: both shifts, 58 + 50, once however often it redraws.
    auto last = HudCreationManager::prepurchaseTrainToMaxDialog(pet(2), 0, nullptr);
    game::hud::HudManager::update();
    const double at = child(*last, "info$selectedPet")->x();
    // The starting x 100 plus both shifts, 58 + 50, gives 208.
    EXPECT_EQ(at, 208) << "the test art's pictures are 100 wide at x 100";
    EXPECT_FALSE(child(*last, "info$selectedPetEvoOne")->visible());
    EXPECT_FALSE(child(*last, "arrowTwo")->visible());
    // Draws again on purpose: if the shifts were applied on every redraw, the picture would now
    // stand at 208 + 108 = 316.
    last->updateDisplay();
    game::hud::HudManager::update();
    EXPECT_EQ(child(*last, "info$selectedPet")->x(), at) << "a second redraw moves nothing";
    // The rune picture has to travel with the pet picture above it, or the two columns would drift
    // apart.
    EXPECT_EQ(child(*last, "picture0")->x(), at);
    last->close();
}

// The rows slide up when the lunar row is not needed. The test checks that this happens once, that
// declining costs nothing, and that a purchase with lunar alone shows no rune row.
TEST_F(PetRuneDialogsTest, ThePurchaseRowsMoveUpOnceWithoutLunarAndDeclineAnswersZero) {
    std::vector<int32_t> answers;
    // One rune 7 short, no lunar, 56 star gems. The callback writes into a local vector by
    // reference, which is fine as long as the dialog is answered within this test.
    auto dialog = HudCreationManager::purchaseTrainToMaxDialog(
        {{7, 1}}, 0, 56, [&answers](const std::vector<rt::Value>& a) { answers.push_back(a.at(0).toInt32()); },
        rt::Value::null(), rt::Value::null());
    game::hud::HudManager::update();
    EXPECT_EQ(dialog->runeTypeOne(), "1");
    // With a single kind missing the second count is an empty text, not "0", and its icon is
    // hidden below.
    EXPECT_EQ(dialog->runeTypeTwo(), "");
    EXPECT_FALSE(child(*dialog, "coin")->visible());
    EXPECT_FALSE(child(*dialog, "EvoItem2")->visible());
    // The row starts at 150, as the test with missing lunar shows, and moves up by 50 to fill the
    // place of the hidden coin row.
    EXPECT_EQ(child(*dialog, "EvoItem1")->y(), 100);
    EXPECT_EQ(child(*dialog, "info$runeTypeOne")->y(), 100);
    // Another redraw must leave the row at 100; a repeated shift would put it at 50.
    dialog->updateDisplay();
    game::hud::HudManager::update();
    EXPECT_EQ(child(*dialog, "EvoItem1")->y(), 100) << "moved once";
    EXPECT_EQ(dialog->infoTitle(), managers::LocalizationManager::msg("Not_Enough_For_Max_Level"));
    // Read before the press, so that the comparison after it proves the decline charged nothing.
    const int32_t gems = player().getCurrencyByType("currency2");
    ASSERT_TRUE(dialog->declineButton());
    EXPECT_EQ(dialog->declineButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    // Exactly one answer, and its value is 0; a second callback would make the vector longer and
    // fail here.
    EXPECT_EQ(answers, std::vector<int32_t>{0});
    EXPECT_EQ(player().getCurrencyByType("currency2"), gems);

    auto lunar = HudCreationManager::purchaseTrainToMaxDialog({}, 12345, 9, nullptr, rt::Value::null(),
                                                              rt::Value::null());
    game::hud::HudManager::update();
    // The shown cost carries a thousands separator, so it is a text for display and not a number
    // to calculate with.
    EXPECT_EQ(lunar->totalLunarCost(), "12,345");
    EXPECT_EQ(lunar->runeTypeOne(), "");
    EXPECT_FALSE(child(*lunar, "EvoItem1")->visible());
    lunar->close();
}

// Calls the confirmation handler directly, past the consent dialog, to show that the purchase
// itself checks the pet again before it takes any gems.
TEST_F(PetRuneDialogsTest, AMissingRunePurchaseForAPetThatCannotEvolveChargesNothing) {
    // Pet 3 is level 5 of a stage capped at 10: nothing but its level keeps it from evolving.
    ASSERT_FALSE(pet(3)->canEvolveWithoutRunes());
    std::vector<int32_t> answers;
    auto dialog = HudCreationManager::purchaseRemainingRunesDialog(
        pet(3), [&answers](const std::vector<rt::Value>& a) { answers.push_back(a.at(0).toInt32()); });
    game::hud::HudManager::update();
    // The price is still worked out and shown for a pet that can't evolve: it lacks one 7 and one
    // 9 like pet(0), hence 56.
    EXPECT_EQ(dialog->remainingRunesToStargems(), 56);
    const int32_t gems = player().getCurrencyByType("currency2");
    // This is the value of an accepted star gem payment, and the purse holds enough with 100, so
    // the refusal can only come from the pet.
    dialog->onConfirmPurchase(game::hud::dialog::ConfirmationDialog::kReturnTypeStarGems);
    EXPECT_EQ(player().getCurrencyByType("currency2"), gems);
    EXPECT_EQ(pet(3)->getEvolutionStage(), 0);
    // A refused purchase neither closes the dialog nor answers the caller, so the caller must not
    // take silence for a decline.
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(answers.empty());
    // A declined consent changes nothing either.
    auto able = HudCreationManager::purchaseRemainingRunesDialog(pet(0), nullptr);
    game::hud::HudManager::update();
    // pet(0) could be paid for and evolved, as a later test does, so here it is the answer 0 alone
    // that stops the purchase.
    able->onConfirmPurchase(0);
    EXPECT_EQ(player().getCurrencyByType("currency2"), gems);
    EXPECT_FALSE(able->isClosed());
}

// The filter on each stage picture follows what the player knows of that stage: plain when owned,
// desaturated when seen, a silhouette otherwise. Only stage 1 is varied; the pet's present stage
// and stage 2 act as controls.
TEST_F(PetRuneDialogsTest, ThePreviewShowsEachStageOwnedSeenOrNeverSeen) {
    using game::hud::dialog::SelectFirstPetDialog;
    const std::vector<double> dim = SelectFirstPetDialog::s_DesaturateMatrixTwo();
    const std::vector<double> silhouette = SelectFirstPetDialog::s_DarkenMatrix();
    const auto& tag = *pet(0)->tag();
    const int32_t skin = pet(0)->skinIndex();
    struct Row {
        const char* look;  // stage 1 of 202 as the player knows it
        std::vector<double> stageOne;
    };
    // An empty vector as the expected matrix stands for a picture without a filter.
    for (const Row& row : {Row{"never seen", silhouette}, Row{"seen", dim}, Row{"owned", {}}}) {
        // Wipes the encounters first, so that a row starts from an unknown species and does not
        // inherit the mark of the row before.
        player().resetMonsterEncounterData();
        if (std::string(row.look) == "seen")
            player().setMonsterEncounterDataSeen(202, 1);
        else if (std::string(row.look) == "owned")
            player().setMonsterEncounterDataOwned(202, 1);
        auto preview = HudCreationManager::prepurchaseTrainToMaxDialog(pet(0), 16200, nullptr);
        game::hud::HudManager::update();
        // The stages differ in the first argument only: the preview must carry the pet's own skin
        // over to the stages it has not reached.
        EXPECT_EQ(preview->selectedPet(), tag.getHudFilenameFullBody(0, skin));
        EXPECT_EQ(preview->selectedPetEvoOne(), tag.getHudFilenameFullBody(1, skin));
        EXPECT_EQ(preview->selectedPetEvoTwo(), tag.getHudFilenameFullBody(2, skin));
        // The present stage stays plain in all three rows, even though the encounter data was
        // wiped: the pet stands there, whatever the records say.
        EXPECT_TRUE(matrixOf(*preview->getChildElementByName("info$selectedPet")->getDisplay()).empty()) << row.look;
        EXPECT_EQ(matrixOf(*preview->getChildElementByName("info$selectedPetEvoOne")->getDisplay()), row.stageOne)
            << row.look;
        // Stage 2 has no record in any row, so marking stage 1 must not spill over to it.
        EXPECT_EQ(matrixOf(*preview->getChildElementByName("info$selectedPetEvoTwo")->getDisplay()), silhouette)
            << row.look;
        // Three pictures, nothing moved.
        EXPECT_EQ(child(*preview, "info$selectedPet")->x(), 100);
        EXPECT_TRUE(child(*preview, "info$selectedPetEvoTwo")->visible());
        EXPECT_TRUE(child(*preview, "arrowTwo")->visible());
        const auto lunar = std::dynamic_pointer_cast<game::hud::HudText>(preview->getChildElementByName("info$lunarCost"));
        ASSERT_TRUE(lunar);
        EXPECT_EQ(lunar->getText(), "16,200");
        preview->close();
        // Empties the queue, so that the next row's preview does not have to wait behind this one.
        DialogManager::reset();
    }
}

// pet(1) has one evolution left, so one picture and one arrow go and the rest moves by half a
// picture, 50. It is the case between the unmoved three pictures and the last stage with both
// shifts.
TEST_F(PetRuneDialogsTest, ThePreviewOfAPetOneStageBelowItsLastMovesByHalfAPicture) {
    auto preview = HudCreationManager::prepurchaseTrainToMaxDialog(pet(1), 0, nullptr);
    game::hud::HudManager::update();
    EXPECT_FALSE(child(*preview, "info$selectedPetEvoTwo")->visible());
    EXPECT_FALSE(child(*preview, "arrowTwo")->visible());
    EXPECT_TRUE(child(*preview, "info$selectedPetEvoOne")->visible());
    EXPECT_TRUE(child(*preview, "arrowOne")->visible());
    // The first pass checks the first drawing and then redraws; the second checks the result of
    // that redraw. A shift applied again would put the pet picture at 200 instead of 150.
    for (int redraw = 0; redraw < 2; ++redraw) {
        EXPECT_EQ(child(*preview, "info$selectedPet")->x(), 150) << redraw;
        EXPECT_EQ(child(*preview, "info$selectedPetEvoOne")->x(), 350) << redraw;
        EXPECT_EQ(child(*preview, "arrowOne")->x(), 250) << redraw;
        EXPECT_EQ(child(*preview, "picture0")->x(), 150) << redraw;
        EXPECT_EQ(child(*preview, "picture1")->x(), 350) << redraw;
        preview->updateDisplay();
        game::hud::HudManager::update();
    }
    // Its one evolution asks for 301, never owned: the first slot of the second row dimmed.
    const auto slot = preview->getChildElementByName("picture1")->getChildElementByName("RuneEvo0");
    // The rows count from the pet's present stage: picture1 shows the step from stage 1 to 2, not
    // the species' first evolution.
    EXPECT_EQ(matrixOf(*slot->getDisplay()), game::hud::dialog::SelectFirstPetDialog::s_DesaturateMatrixTwo());
    preview->close();
}

// Proves that the rows share one stock of runes. With a single 300 the first evolution uses it up,
// and the second has to show the same rune as missing.
TEST_F(PetRuneDialogsTest, ARuneEachEvolutionAsksForOnceAndOwnedOnceIsMissingInTheSecondRowOnly) {
    // 21 asks for 300, then 301; here both evolutions ask for 300.
    auto fresh = game::Player::player()->newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(fresh);
    const auto second = fresh->getEvolution(1);
    ASSERT_TRUE(second && second->m_RequiredLootIds);
    // Edits the evolution's list in place, so the preview created below has to come after this
    // line to read the changed requirement.
    second->m_RequiredLootIds->items() = {300};
    // Exactly one is the telling count: with two both rows would be plain, and with none both
    // would be dimmed.
    setRunes(300, 1);
    auto preview = HudCreationManager::prepurchaseTrainToMaxDialog(fresh, 0, nullptr);
    game::hud::HudManager::update();
    const auto slot = [&](const char* row) {
        return preview->getChildElementByName(row)->getChildElementByName("RuneEvo0")->getDisplay();
    };
    // If each row were compared with the full stock, both would be plain and the next check would
    // fail.
    EXPECT_TRUE(matrixOf(*slot("picture1")).empty());
    EXPECT_EQ(matrixOf(*slot("picture2")), game::hud::dialog::SelectFirstPetDialog::s_DesaturateMatrixTwo());
    preview->close();
}

// The counterpart of the test with no lunar missing: two kinds of runes and 500 lunar fill every
// row, so the coin stays and the rows keep their places.
TEST_F(PetRuneDialogsTest, ThePurchaseRowsShowTwoKindsAndThePriceOnTheButton) {
    auto dialog = HudCreationManager::purchaseTrainToMaxDialog({{7, 2}, {9, 1}}, 500, 72, nullptr, rt::Value::null(),
                                                               rt::Value::null());
    game::hud::HudManager::update();
    EXPECT_EQ(dialog->runeTypeOne(), "2");
    EXPECT_EQ(dialog->runeTypeTwo(), "1");
    EXPECT_TRUE(child(*dialog, "coin")->visible());
    EXPECT_EQ(child(*dialog, "EvoItem1")->y(), 150) << "no row moves while lunar is missing";
    EXPECT_EQ(dialog->infoText(), managers::LocalizationManager::msg("Following_Materials_For_Max_Level"));
    const auto button = dialog->purchaseRunesButton();
    ASSERT_TRUE(button);
    // The price is a text inside the button, so it is looked up among the button's children and
    // not the dialog's.
    const auto price = std::dynamic_pointer_cast<game::hud::HudText>(
        button->getChildElementByName("cost$remainingRunesToStargems"));
    ASSERT_TRUE(price);
    EXPECT_EQ(price->getText(), "72");
    dialog->close();
}

// Gives the player four runes of one known cell, then checks all the cells by name, that the
// counts are read on opening only, and that the info button explains runes.
TEST_F(PetRuneDialogsTest, TheRuneInventoryFillsItsThirtyCellsOnceAndExplainsRunes) {
    // Snow's rune of rarity order 3.
    std::shared_ptr<engine::LootTag> snow;
    // The rune is searched for by element and rarity order instead of a fixed id, because these
    // two make up the cell's name: snow and 3 give snow3.
    for (const auto& rune : managers::LootManager::getAllEvoRunesItems())
        if (managers::ElementManager::idToName(rune->m_ItemElementId) == "snow" &&
            managers::MonsterRarityManager::getRarityOrder(rt::Value(rune->m_ItemRarityId)) == 3)
            snow = rune;
    ASSERT_TRUE(snow);
    // Has to come before the dialog is created, which reads the counts once.
    setRunes(snow->id, 4);
    auto inventory = HudCreationManager::runesInventoryDialog();
    ASSERT_TRUE(inventory);
    game::hud::HudManager::update();
    int32_t cells = 0;
    // Six elements times five rarity orders give the 30 cells.
    for (const char* element : {"aquatic", "flame", "flora", "lightning", "snow", "terra"}) {
        for (int order = 0; order < 5; ++order) {
            const std::string name = element + std::to_string(order);
            const auto cell = std::dynamic_pointer_cast<game::hud::EvolveRuneInventoryItem>(
                inventory->getChildElementByName(name));
            ASSERT_TRUE(cell) << name;
            ++cells;
            // The other 29 cells must show "0" and not an empty text. The scenario's rune 7 counts
            // in none of them.
            EXPECT_EQ(cell->quantity(), name == "snow3" ? "4" : "0") << name;
        }
    }
    EXPECT_EQ(cells, 30);
    // A rune without an element (7) names no cell of the art.
    const auto& bound = inventory->cells();
    const auto seven = managers::LootManager::getTagById(7);
    ASSERT_TRUE(seven);
    // Built by the same rule as the cell names above, so that the name the dialog binds for rune 7
    // can be compared with it.
    const std::string sevenCell = managers::ElementManager::idToName(seven->m_ItemElementId) +
                                  std::to_string(managers::MonsterRarityManager::getRarityOrder(
                                      rt::Value(seven->m_ItemRarityId)));
    // The dialog still lists a cell for this rune; the next line shows that the art has no element
    // by that name, so binding must put up with a missing one.
    EXPECT_NE(std::find(bound.begin(), bound.end(), sevenCell), bound.end());
    EXPECT_FALSE(inventory->getChildElementByName(sevenCell)) << sevenCell;
    // Read once: a rune gained while it is open changes no cell.
    setRunes(snow->id, 5);
    inventory->updateDisplay();
    game::hud::HudManager::update();
    // The player now has 5 and the cell still says 4, so a caller that changes runes has to open
    // the inventory again to show them.
    EXPECT_EQ(std::dynamic_pointer_cast<game::hud::EvolveRuneInventoryItem>(inventory->getChildElementByName("snow3"))
                  ->quantity(),
              "4");
    ASSERT_TRUE(inventory->infoButton());
    ASSERT_EQ(inventory->infoButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    const auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), managers::LocalizationManager::msg("runes_info_title"));
    EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("runes_info_info"));
}

// Walks the whole purchase on one open dialog in three attempts: consent declined, too few star
// gems, then paid. The dialog survives the first two, and only the last one answers the caller.
TEST_F(PetRuneDialogsTest, BuyingTheMissingRunesAsksConsentPaysOnceAndEvolvesThePet) {
    using game::hud::ButtonElement;
    using game::hud::dialog::ConfirmationDialogUseStarGems;
    std::vector<int32_t> answers;
    auto dialog = HudCreationManager::purchaseRemainingRunesDialog(
        pet(0), [&answers](const std::vector<rt::Value>& a) { answers.push_back(a.at(0).toInt32()); });
    game::hud::HudManager::update();
    ASSERT_EQ(dialog->remainingRunesToStargems(), 56);
    // The evolution needs two 7s and one 9 and the player holds one 7, which leaves one of each to
    // buy: the 56 above.
    EXPECT_EQ(dialog->runesNeededToEvolve(), (RuneDictionary{{7, 1}, {9, 1}}));
    EXPECT_EQ(dialog->lunarNeeded(), 0) << "202's evolution costs 1680 of the 2000 held";
    ASSERT_TRUE(dialog->purchaseRunesButton());
    // A press follows the last one after the buttons' spam guard.
    const auto press = [this](ButtonElement& button) {
        m_Runtime->wait(300);
        return button.pressAsPlayer();
    };
    // Presses the purchase button and returns the consent dialog this puts in the queue. The
    // search takes the first match, so an earlier consent must have left the queue before the next
    // attempt.
    const auto consent = [&]() -> std::shared_ptr<ConfirmationDialogUseStarGems> {
        m_Runtime->wait(300);
        game::hud::HudManager::update();
        // An EXPECT and not an ASSERT, because an ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_EQ(dialog->purchaseRunesButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
        return queuedOf<ConfirmationDialogUseStarGems>();
    };

    // Declined: nothing, the purchase stays open.
    auto first = consent();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->starGemValue(), 56);
    // The message takes its values as an array, and the price goes in as text.
    auto values = rt::Array::create();
    values->push(rt::Value("56"));
    EXPECT_EQ(first->infoText(), managers::LocalizationManager::msg("infodialog_44_info_runes", rt::Value(values)));
    ASSERT_EQ(press(*first->declineButton()), ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(player().getCurrencyByType("currency2"), 100);

    // 50 star gems: the shortage dialog, nothing charged or granted.
    player().setCurrency2(50);
    auto second = consent();
    ASSERT_TRUE(second);
    ASSERT_EQ(press(*second->acceptButton()), ButtonElement::PlayerPress::Pressed);
    // The 50 held fall short of 56. The check comes after the consent is accepted, so the consent
    // itself appears even when the purse can't cover it.
    const auto shortage = queuedOf<game::hud::dialog::InsufficientFundsStargemsDialog>();
    ASSERT_TRUE(shortage);
    EXPECT_EQ(shortage->infoText(), managers::LocalizationManager::msg("infodialog_48_info"));
    EXPECT_EQ(player().getCurrencyByType("currency2"), 50);
    // No 9 may turn up here: runes granted before the payment went through would stay with the
    // player for free.
    EXPECT_EQ(player().getEvoItemCount(9), 0);
    EXPECT_EQ(pet(0)->getEvolutionStage(), 0);
    EXPECT_FALSE(dialog->isClosed());
    // Closed by hand, so that the third attempt does not run with the shortage dialog still
    // queued.
    shortage->close();

    // 100: paid once, granted, consumed by the evolution.
    player().setCurrency2(100);
    auto third = consent();
    ASSERT_TRUE(third);
    ASSERT_EQ(press(*third->acceptButton()), ButtonElement::PlayerPress::Pressed);
    // 100 - 56 = 44. A double charge is ruled out by the exact figure, and the same 44 is checked
    // again at the end.
    EXPECT_EQ(player().getCurrencyByType("currency2"), 44);
    EXPECT_EQ(pet(0)->getEvolutionStage(), 1);
    // The evolution also lifts the pet from level 10 to 11.
    EXPECT_EQ(pet(0)->level(), 11);
    // The one 7 held and the one bought are both used up, and so is the bought 9 below.
    EXPECT_EQ(player().getEvoItemCount(7), 0);
    EXPECT_EQ(player().getEvoItemCount(9), 0);
    // The bought runes must not be left waiting as rewards, or the player could collect them after
    // the evolution had already used them.
    EXPECT_TRUE(managers::LootManager::unclaimedRewards().empty());
    // One answer in total: the declined attempt and the one short of gems have added nothing to
    // the vector.
    EXPECT_EQ(answers, std::vector<int32_t>{1});
    EXPECT_TRUE(dialog->isClosed());

    // The done button answers 0.
    DialogManager::reset();
    std::vector<int32_t> done;
    // pet(1) is used because pet(0) has just evolved. Declining here closes the purchase itself,
    // not a consent dialog on top of it, and so does answer the caller.
    auto other = HudCreationManager::purchaseRemainingRunesDialog(
        pet(1), [&done](const std::vector<rt::Value>& a) { done.push_back(a.at(0).toInt32()); });
    game::hud::HudManager::update();
    ASSERT_TRUE(other->declineButton());
    ASSERT_EQ(press(*other->declineButton()), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(done, std::vector<int32_t>{0});
    EXPECT_EQ(player().getCurrencyByType("currency2"), 44);
}

} // namespace
