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
#include "game/player/Player.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::HudCreationManager;
using game::hud::RuneDictionary;
using managers::DialogManager;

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

class PetRuneDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto path = m_Dir.path() / "scenario.json";
        std::ofstream(path) << kRuneScenario;
        art::ArtLibrary::reset();
        for (const char* library : {"bundled", "hud_test"}) {
            std::ifstream input(vex::test::artFixture(library), std::ios::binary);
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
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
    }
    void TearDown() override {
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }
    static std::shared_ptr<engine::Pet> pet(size_t index) { return game::Player::player()->pets().at(index); }
    static game::Player& player() { return *game::Player::player(); }
    static std::shared_ptr<rt::DisplayObject> child(const game::hud::HudElement& dialog, const char* name) {
        return dialog.getDisplayAsContainer()->getChildByName(name);
    }

    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
};

TEST_F(PetRuneDialogsTest, MissingRunesCountEachPositionAndThePricesFollowTheTuning) {
    struct Row {
        int32_t owned;
        RuneDictionary missing;
    };
    for (const Row& row : {Row{1, {{7, 1}, {9, 1}}}, Row{0, {{7, 2}, {9, 1}}}, Row{5, {}}}) {
        const int32_t have = player().getEvoItemCount(7);
        if (have > 0)
            player().decEvoItemCount(7, have);
        player().incEvoItemCount(7, row.owned);
        if (row.owned == 5)
            player().incEvoItemCount(9, 1);
        EXPECT_EQ(game::hud::missingRunes({7, 7, 9, -1, -1}, player()), row.missing) << row.owned;
    }
    EXPECT_EQ(game::Macro::totalRunesToStarGems({{7, 1}, {9, 1}}), 56);
    EXPECT_EQ(game::Macro::totalRunesToStarGems({{7, 2}, {9, 1}}), 72);
    EXPECT_EQ(game::Macro::totalRunesToStarGems({{301, 1}}), 40);
    EXPECT_EQ(game::Macro::lunarToStarGems(500, 1), 34);
    EXPECT_EQ(game::Macro::lunarToStarGems(500, 10), 20);
    EXPECT_EQ(game::Macro::lunarToStarGems(0, 10), 0);
}

TEST_F(PetRuneDialogsTest, ThePreviewDimsMissingRunesAcrossStagesAndShiftsOnce) {
    auto preview = HudCreationManager::prepurchaseTrainToMaxDialog(pet(0), 1234, nullptr);
    game::hud::HudManager::update();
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
    const std::vector<double> dim = game::hud::dialog::SelectFirstPetDialog::s_DesaturateMatrixTwo();
    // One 7 owned: the first slot plain, the second 7 and the 9 dimmed, the next stage's 301 dimmed.
    EXPECT_EQ(filterOf("picture1", "RuneEvo0"), std::vector<double>{});
    EXPECT_EQ(filterOf("picture1", "RuneEvo1"), dim);
    EXPECT_EQ(filterOf("picture1", "RuneEvo2"), dim);
    EXPECT_EQ(filterOf("picture2", "RuneEvo0"), dim);
    EXPECT_EQ(preview->lunarCost(), 1234);
    preview->close();

    // The last stage: both shifts, 58 + 50, once however often it redraws.
    auto last = HudCreationManager::prepurchaseTrainToMaxDialog(pet(2), 0, nullptr);
    game::hud::HudManager::update();
    const double at = child(*last, "info$selectedPet")->x();
    EXPECT_EQ(at, 208) << "the test art's pictures are 100 wide at x 100";
    EXPECT_FALSE(child(*last, "info$selectedPetEvoOne")->visible());
    EXPECT_FALSE(child(*last, "arrowTwo")->visible());
    last->updateDisplay();
    game::hud::HudManager::update();
    EXPECT_EQ(child(*last, "info$selectedPet")->x(), at) << "a second redraw moves nothing";
    EXPECT_EQ(child(*last, "picture0")->x(), at);
    last->close();
}

TEST_F(PetRuneDialogsTest, ThePurchaseRowsMoveUpOnceWithoutLunarAndDeclineAnswersZero) {
    std::vector<int32_t> answers;
    auto dialog = HudCreationManager::purchaseTrainToMaxDialog(
        {{7, 1}}, 0, 56, [&answers](const std::vector<rt::Value>& a) { answers.push_back(a.at(0).toInt32()); },
        rt::Value::null(), rt::Value::null());
    game::hud::HudManager::update();
    EXPECT_EQ(dialog->runeTypeOne(), "1");
    EXPECT_EQ(dialog->runeTypeTwo(), "");
    EXPECT_FALSE(child(*dialog, "coin")->visible());
    EXPECT_FALSE(child(*dialog, "EvoItem2")->visible());
    EXPECT_EQ(child(*dialog, "EvoItem1")->y(), 100);
    EXPECT_EQ(child(*dialog, "info$runeTypeOne")->y(), 100);
    dialog->updateDisplay();
    game::hud::HudManager::update();
    EXPECT_EQ(child(*dialog, "EvoItem1")->y(), 100) << "moved once";
    EXPECT_EQ(dialog->infoTitle(), managers::LocalizationManager::msg("Not_Enough_For_Max_Level"));
    const int32_t gems = player().getCurrencyByType("currency2");
    ASSERT_TRUE(dialog->declineButton());
    EXPECT_EQ(dialog->declineButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(answers, std::vector<int32_t>{0});
    EXPECT_EQ(player().getCurrencyByType("currency2"), gems);

    auto lunar = HudCreationManager::purchaseTrainToMaxDialog({}, 12345, 9, nullptr, rt::Value::null(),
                                                              rt::Value::null());
    game::hud::HudManager::update();
    EXPECT_EQ(lunar->totalLunarCost(), "12,345");
    EXPECT_EQ(lunar->runeTypeOne(), "");
    EXPECT_FALSE(child(*lunar, "EvoItem1")->visible());
    lunar->close();
}

TEST_F(PetRuneDialogsTest, AMissingRunePurchaseForAPetThatCannotEvolveChargesNothing) {
    // Pet 3 is level 5 of a stage capped at 10: nothing but its level keeps it from evolving.
    ASSERT_FALSE(pet(3)->canEvolveWithoutRunes());
    std::vector<int32_t> answers;
    auto dialog = HudCreationManager::purchaseRemainingRunesDialog(
        pet(3), [&answers](const std::vector<rt::Value>& a) { answers.push_back(a.at(0).toInt32()); });
    game::hud::HudManager::update();
    EXPECT_EQ(dialog->remainingRunesToStargems(), 56);
    const int32_t gems = player().getCurrencyByType("currency2");
    dialog->onConfirmPurchase(game::hud::dialog::ConfirmationDialog::kReturnTypeStarGems);
    EXPECT_EQ(player().getCurrencyByType("currency2"), gems);
    EXPECT_EQ(pet(3)->getEvolutionStage(), 0);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(answers.empty());
    // A declined consent changes nothing either.
    auto able = HudCreationManager::purchaseRemainingRunesDialog(pet(0), nullptr);
    game::hud::HudManager::update();
    able->onConfirmPurchase(0);
    EXPECT_EQ(player().getCurrencyByType("currency2"), gems);
    EXPECT_FALSE(able->isClosed());
}

} // namespace
