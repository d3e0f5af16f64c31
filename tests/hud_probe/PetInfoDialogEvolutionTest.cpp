// The pet card's evolve and train-to-maximum buttons over the evolution
// scenario's home world on the bundled art: the plain confirmation, the
// purchase of missing runes and lunar, the lunar and price up to the maximum
// level, the payment and the training loop through both evolutions, and the
// refusals that charge nothing.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/Macro.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetRunes.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/hud/pets/TrainToMaxDialogs.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/events/TutorialServices.h"
#include "managers/loot/LootManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Vector.h"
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

#ifndef VEX_HUD_PROBE_SCENARIOS
// Fallback for a build that does not define the scenario directory; SetUp() appends the scenario's
// file name to it.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::RuneDictionary;
using game::hud::dialog::ConfirmationDialog;
using game::hud::dialog::PetInfoDialog;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Tuning rows: the discount exponent and the lunar cap.
constexpr int32_t kTrainToMaxDiscountMacro = 171;
constexpr int32_t kCurrencyCapMacro = 6;
// The text the training loop logs when it gives up. The test of the stuck loop counts it to see
// that the loop ended after one report.
constexpr const char* kLoopProblem = "we have a problem leveling to max";

// Every test starts from a fresh copy of the same scenario, with 1000 lunar and 300 star gems. Pet
// 0 is a 202 at level 10, pet 1 a 21 at level 20 in stage 1, and pet 2 a 21 at level 3 in stage 0.
// The expected prices follow from these values.
class PetInfoDialogEvolutionTest : public ::testing::Test {
protected:
    // Loads the art, then builds the home, the runtime and the display, and installs the services
    // last. The sound observer and the log sink let the tests check effects that leave no trace in
    // the player's data.
    void SetUp() override {
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        m_Home = std::make_unique<econsim::EconSimHome>(std::string(VEX_HUD_PROBE_SCENARIOS) + "/pet_evolve.json");
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // The observer and the sink below capture this fixture, so TearDown() has to remove both
        // before the fixture goes away.
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            m_Log.emplace_back(message);
        });
    }
    void TearDown() override {
        // The old sink returns first, so whatever the following resets log does not reach m_Log
        // any more.
        rt::Log::setSink(std::move(m_PreviousSink));
        managers::SoundManager::setPlayObserver(nullptr);
        m_Card.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        managers::TutorialServices::install(m_PreviousTutorials);
        PetInfoDialog::reset();
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    // at() throws for an index the scenario does not have, so a changed pet list shows up as a
    // failed test.
    static PetPtr pet(size_t index) { return game::Player::player()->pets().at(index); }
    static game::Player& player() { return *game::Player::player(); }
    // Lunar is kept under "currency" and star gems under "currency2"; the test names and
    // expectations speak of lunar and gems.
    static int32_t lunar() { return player().getCurrencyByType("currency"); }
    static int32_t gems() { return player().getCurrencyByType("currency2"); }
    // Expected texts are looked up by tag, so a changed wording does not break the tests while a
    // wrong tag does.
    static std::string msg(const char* tag) { return managers::LocalizationManager::msg(tag); }

    // Opens the card and keeps it in m_Card until the next open() or TearDown(). The result is
    // null if the dialog created is not a PetInfoDialog, which is why several tests assert on it.
    std::shared_ptr<PetInfoDialog> open(const PetPtr& shown) {
        m_Card = std::dynamic_pointer_cast<PetInfoDialog>(
            HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, shown, nullptr, 0));
        game::hud::HudManager::update();
        return m_Card;
    }
    // Looks at the direct children only and stops at the first one whose display class has the
    // given name. The result is null if there is none, or if that child is not a button.
    ButtonElement* button(const game::hud::HudElement& dialog, std::string_view symbol) const {
        for (const auto& child : dialog.children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                return dynamic_cast<ButtonElement*>(child.get());
        return nullptr;
    }
    // A press as the player's, past the buttons' lock against a second press at once; whatever
    // tip the press left in front is closed first so the next press reaches its dialog.
    void press(const game::hud::HudElement& dialog, std::string_view symbol) {
        m_Runtime->wait(300);
        game::hud::HudManager::update();
        // Looked up after the update, so the button is the one the card has now and not one from
        // before.
        auto* found = button(dialog, symbol);
        ASSERT_TRUE(found) << symbol;
        // A failed assertion here leaves only press(). Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test itself stops too.
        ASSERT_EQ(found->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << symbol;
        game::hud::HudManager::update();
    }
    // The same press for dialogs that hand out their buttons through accessors, so no search by
    // symbol is needed.
    void pressButton(ButtonElement& found) {
        m_Runtime->wait(300);
        game::hud::HudManager::update();
        ASSERT_EQ(found.pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
    }
    // The first match in queue order, or null. The cast also accepts derived dialogs, so where the
    // exact class or the number matters the tests use queued().
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Class names in queue order, for counting dialogs and for showing in a failure message what
    // was open instead.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    // The tips a pet card or a rune may leave in front (its evolve tip, the first rune's) closed.
    static void closeTips() {
        // Walks over the result of queueSnapshot() and not the live queue, because close() changes
        // the queue while the loop runs.
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (dialog->dialogClassName() == "TutorialDialog")
                if (auto element = std::dynamic_pointer_cast<game::hud::dialog::Dialog>(dialog))
                    element->close();
        game::hud::HudManager::update();
    }
    // The amounts of the player's experience gains for the training, from the statistics' log lines.
    std::vector<std::string> trainingXpLines() const {
        std::vector<std::string> amounts;
        for (const std::string& line : m_Log) {
            // Both parts are needed: the first picks the player's experience gains, the second
            // those that come from training a pet.
            if (line.find("STAT EVENT: xp_player_gain") == std::string::npos ||
                line.find("[string:pet training]") == std::string::npos)
                continue;
            const auto at = line.find("[int:");
            // "[int:" is five characters long, so the number starts at at + 5 and ends before the
            // bracket. With the marker at 40 and the bracket at 48, three characters from 45 are
            // taken, for example "634".
            if (at != std::string::npos)
                amounts.push_back(line.substr(at + 5, line.find(']', at) - at - 5));
        }
        return amounts;
    }
    // Counts lines and not occurrences, so a line holding the text twice counts once.
    size_t logged(const std::string& part) const {
        return static_cast<size_t>(std::count_if(m_Log.begin(), m_Log.end(), [&part](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // Brings the count to an exact value through the player's own add and remove calls, passing
    // only the difference. Holding 0 and wanting 1 adds one; an equal count changes nothing.
    static void setRunes(int32_t id, int32_t count) {
        const int32_t have = player().getEvoItemCount(id);
        if (have > count)
            player().decEvoItemCount(id, have - count);
        else if (have < count)
            player().incEvoItemCount(id, count - have);
    }

    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<PetInfoDialog> m_Card;
    // Collects for the whole test; tests that count a sound clear it just before the step they
    // look at.
    std::vector<std::string> m_Sounds;
    std::vector<std::string> m_Log;
    // The sink that was active before SetUp(), moved back in by TearDown().
    rt::Log::Sink m_PreviousSink;
};

TEST_F(PetInfoDialogEvolutionTest, APetOwningItsRunesEvolvesAfterThePlainConfirmation) {
    // Pet 1: 21 at the top of stage 1, rune 301 owned; lunar enough for its 1400.
    player().setCurrency(10000);
    // Its first choice made, so the card opens without asking for it.
    pet(1)->setEvolutionSkillOption(0, "a");
    auto card = open(pet(1));
    ASSERT_TRUE(card);
    closeTips();
    ASSERT_TRUE(pet(1)->canEvolve());
    // Declines first and accepts second on the same card, which also shows that a declined
    // question leaves the card ready to ask again.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        m_Sounds.clear();
        ASSERT_NO_FATAL_FAILURE(press(*card, "EvolveBeastButtonMC"));
        EXPECT_TRUE(card->waitingForEvolveResponse());
        auto simple = queuedOf<game::hud::dialog::ConfirmationDialogSimple>();
        ASSERT_TRUE(simple) << ::testing::PrintToString(queued());
        EXPECT_EQ(simple->infoTitle(), msg("evo_pet_title"));
        EXPECT_EQ(simple->infoText(), msg("evo_pet_info"));
        // A second click while the answer is awaited does nothing.
        card->onEvolveClick();
        const auto names = queued();
        // The count must be one: a second question would allow a second answer and so a second
        // evolution.
        EXPECT_EQ(std::count(names.begin(), names.end(), "ConfirmationDialogSimple"), 1);
        ASSERT_NO_FATAL_FAILURE(pressButton(answer == 0 ? *simple->declineButton() : *simple->acceptButton()));
        EXPECT_FALSE(card->waitingForEvolveResponse());
        if (answer == 0) {
            // After declining, the stage, level, rune and lunar are all as before, and no evolve
            // sound has been played.
            EXPECT_EQ(pet(1)->getEvolutionStage(), 1);
            EXPECT_EQ(pet(1)->level(), 20);
            EXPECT_EQ(player().getEvoItemCount(301), 1);
            EXPECT_EQ(lunar(), 10000);
            EXPECT_EQ(std::find(m_Sounds.begin(), m_Sounds.end(), "monster_evolve"), m_Sounds.end());
            continue;
        }
        EXPECT_EQ(pet(1)->getEvolutionStage(), 2);
        // The evolution also raises the level by one, from 20 at the top of stage 1 to 21.
        EXPECT_EQ(pet(1)->level(), 21);
        EXPECT_EQ(player().getEvoItemCount(301), 0);
        EXPECT_NE(std::find(m_Sounds.begin(), m_Sounds.end(), "monster_evolve"), m_Sounds.end());
        game::hud::HudManager::update();
        // The skill choice has to be in front, not just somewhere in the queue.
        auto* active = dynamic_cast<game::hud::dialog::PetSkillsDialog*>(DialogManager::getActive());
        ASSERT_TRUE(active) << ::testing::PrintToString(queued());
        const auto skills = queuedOf<game::hud::dialog::PetSkillsDialog>();
        ASSERT_EQ(skills.get(), active);
        // The card listens to its close: the card's clean-up lets go of that listener.
        const auto listening = skills->listenerCount();
        card->close();
        // One listener fewer after the card has closed. If it stayed, closing the skills dialog
        // later would still call into a card that is gone.
        EXPECT_EQ(skills->listenerCount(), listening - 1);
    }
}

TEST_F(PetInfoDialogEvolutionTest, MissingRunesAndLunarForAnEvolutionAreOfferedThenBoughtOnce) {
    // Pet 0: 202 at the top of stage 0; one 7 of 7, 7, 9 owned; 1000 of the 1680 lunar held.
    const int32_t lunarPrice = game::Macro::lunarToStarGems(680, 10);
    struct Row {
        const char* what;
        int32_t gems;
        int answer;
    };
    // The two refusals come first and must leave everything untouched, since the last row buys for
    // the same pet from the same 1000 lunar. Only the gems are set anew for each row.
    for (const Row& row : {Row{"decline", 300, 0}, Row{"too few gems", 50, 1}, Row{"bought", 300, 1}}) {
        SCOPED_TRACE(row.what);
        player().setCurrency2(row.gems);
        auto card = open(pet(0));
        closeTips();
        ASSERT_NO_FATAL_FAILURE(press(*card, "EvolveBeastButtonMC"));
        auto offer = queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>();
        ASSERT_TRUE(offer) << ::testing::PrintToString(queued());
        // The evolution needs 7, 7 and 9 and one 7 is owned, so one 7 and one 9 are missing. Owned
        // runes are subtracted one by one, not by kind.
        EXPECT_EQ(offer->runes(), (RuneDictionary{{7, 1}, {9, 1}}));
        EXPECT_EQ(offer->totalCost(), 680);
        // 56 star gems for the two missing runes plus the price of the missing lunar. The 50 gems
        // of the second row do not even cover the runes.
        EXPECT_EQ(offer->remainingRunesToStargems(), 56 + lunarPrice);
        EXPECT_EQ(offer->infoTitle(), msg("infodialog_15_title"));
        EXPECT_EQ(offer->infoText(), msg("infodialog_18_info"));
        ASSERT_NO_FATAL_FAILURE(pressButton(row.answer == 0 ? *offer->declineButton() : *offer->acceptButton()));
        EXPECT_FALSE(card->waitingForEvolveResponse());
        if (row.answer == 0 || row.gems == 50) {
            if (row.gems == 50) {
                const auto shortage = queuedOf<game::hud::dialog::InsufficientFundsStargemsDialog>();
                ASSERT_TRUE(shortage);
                EXPECT_EQ(shortage->infoText(), msg("infodialog_48_info"));
            }
            EXPECT_EQ(gems(), row.gems);
            EXPECT_EQ(lunar(), 1000);
            EXPECT_EQ(player().getEvoItemCount(7), 1);
            EXPECT_EQ(player().getEvoItemCount(9), 0);
            EXPECT_EQ(pet(0)->getEvolutionStage(), 0);
            card->close();
            // Clears the queue, including the shortage dialog, so the next row does not find a
            // dialog of this one.
            DialogManager::reset();
            continue;
        }
        EXPECT_EQ(gems(), 300 - 56 - lunarPrice);
        EXPECT_EQ(pet(0)->getEvolutionStage(), 1);
        EXPECT_EQ(pet(0)->level(), 11);
        // The owned 7 and the bought 7 are both spent, and so is the bought 9.
        EXPECT_EQ(player().getEvoItemCount(7), 0);
        EXPECT_EQ(player().getEvoItemCount(9), 0);
        EXPECT_EQ(lunar(), 0) << "the bought 680 and the 1000 held paid the evolution";
        EXPECT_TRUE(queuedOf<game::hud::dialog::PetSkillsDialog>());
    }
}

TEST_F(PetInfoDialogEvolutionTest, AnEvolutionPastTheLunarCapOrBeyondRunesAsksNothing) {
    // The cap at a thousandth: 1000 lunar, below the 1680 of 202's evolution.
    game::Macro::adjustMultiplier(kCurrencyCapMacro, 0.001);
    ASSERT_LT(player().getMaxCurrency(), 1680);
    auto card = open(pet(0));
    closeTips();
    // The missing 680 lunar could be priced in gems, but a player capped below 1680 could not hold
    // the amount, so the card shows an information and offers no purchase.
    ASSERT_NO_FATAL_FAILURE(press(*card, "EvolveBeastButtonMC"));
    const auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info) << ::testing::PrintToString(queued());
    EXPECT_EQ(info->infoTitle(), msg("infodialog_13_title"));
    EXPECT_EQ(info->infoText(), msg("infodialog_61_info"));
    // The flag must not stay set after a refusal, because the card ignores evolve clicks while it
    // waits for an answer.
    EXPECT_FALSE(card->waitingForEvolveResponse());
    EXPECT_FALSE(queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>());
    // Multipliers add up by multiplication, so 1000 cancels the 0.001 from above and the part
    // below runs with the normal cap.
    game::Macro::adjustMultiplier(kCurrencyCapMacro, 1000);
    card->close();
    DialogManager::reset();

    // Pet 2 is at level 3 of a stage that ends at 10: nothing else than its level keeps it back.
    auto young = open(pet(2));
    ASSERT_FALSE(pet(2)->canEvolveWithoutRunes());
    young->onEvolveClick();
    EXPECT_FALSE(young->waitingForEvolveResponse());
    // At most the card itself is queued, so the click has brought up no question and no
    // information.
    EXPECT_TRUE(queued().size() <= 1u) << ::testing::PrintToString(queued());
}

TEST_F(PetInfoDialogEvolutionTest, TheLunarToTheMaximumLevelCountsLevelsAndEvolutions) {
    // The bundled 21: levels 3 to 24 cost 6340, its two evolutions 700 and 1400.
    EXPECT_EQ(game::hud::lunarToMaxLevel(*pet(2)), 8440) << "21 at level 3";
    EXPECT_EQ(pet(2)->tag()->monsterTotalEvoCost(3), 2100);
    int32_t levels = 0;
    // Each cost is that of leaving a level, so the sum runs from 3 up to and including 24, the
    // step that reaches 25.
    for (int32_t level = 3; level < 25; ++level)
        levels += pet(2)->tag()->monsterLevelCost(level);
    EXPECT_EQ(levels, 6340);
    // 202 at the top of stage 0 trains from level 11.
    EXPECT_EQ(game::hud::lunarToMaxLevel(*pet(0)), 16360) << "202 at level 10";
    // The evolution itself lifts the pet from 10 to 11, so with the evolution costs taken off,
    // what remains is the level cost from 11 on. The step out of level 10 is not charged as
    // training.
    EXPECT_EQ(game::hud::lunarToMaxLevel(*pet(0)) - pet(0)->tag()->monsterTotalEvoCost(10),
              pet(0)->tag()->monsterTotalLevelCost(11, 25));

    // At 25 the button does nothing, a direct pricing refuses.
    const auto top = pet(1);
    // The skill choices are filled in along with stage and level, so the card opens without asking
    // for one.
    top->setEvolutionSkillOption(0, "a");
    top->setEvolutionStage(2);
    top->setEvolutionSkillOption(2, "a");
    top->setLevel(25);
    auto card = open(top);
    ASSERT_TRUE(card);
    // The button's handler returns silently at the maximum level, while levelToMax() called
    // directly answers with an information dialog.
    card->preLevelToMax();
    EXPECT_FALSE(queuedOf<game::hud::dialog::PrepurchaseTrainToMaxDialog>());
    card->levelToMax();
    const auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info) << ::testing::PrintToString(queued());
    EXPECT_EQ(info->infoTitle(), msg("infodialog_14_title"));
    EXPECT_EQ(info->infoText(), msg("infodialog_16_info"));
}

TEST_F(PetInfoDialogEvolutionTest, TheTrainToMaxPriceIsTheRunesAndTheMissingLunarDiscounted) {
    auto card = open(pet(2));
    ASSERT_NO_FATAL_FAILURE(press(*card, "LevelToMaxButtonMC"));
    auto preview = queuedOf<game::hud::dialog::PrepurchaseTrainToMaxDialog>();
    ASSERT_TRUE(preview) << ::testing::PrintToString(queued());
    // The preview shows the full 8440 without regard to the 1000 held; only the offer after it
    // subtracts them.
    EXPECT_EQ(preview->lunarCost(), 8440);
    ASSERT_NO_FATAL_FAILURE(pressButton(*preview->confirmButton()));
    auto offer = queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>();
    ASSERT_TRUE(offer) << ::testing::PrintToString(queued());
    // The second evolution's rune 301 is already owned in this scenario, so 300 is the only one
    // missing.
    EXPECT_EQ(offer->runes(), (RuneDictionary{{300, 1}}));
    EXPECT_EQ(offer->totalCost(), 7440);
    EXPECT_EQ(game::Macro::lunarToStarGems(7440, 10), 225);
    // 20 star gems for the rune and 225 for the 7440 missing lunar. The card keeps the two parts
    // separately, as checked below.
    EXPECT_EQ(offer->remainingRunesToStargems(), 245);
    EXPECT_EQ(offer->infoTitle(), msg("Not_Enough_For_Max_Level"));
    EXPECT_EQ(card->totalStargemCostToMax(), 20);
    EXPECT_EQ(card->totalLunarCostToMax(), 7440);
    // Declined: nothing changes.
    ASSERT_NO_FATAL_FAILURE(pressButton(*offer->declineButton()));
    EXPECT_EQ(gems(), 300);
    EXPECT_EQ(lunar(), 1000);
    EXPECT_EQ(pet(2)->level(), 3);

    // A discount of 0.9 on the tuning.
    game::Macro::adjustMultiplier(kTrainToMaxDiscountMacro, 0.9);
    // The discount is an exponent on the whole sum: 20 + 225 = 245, and 245 to the power 0.9 is
    // about 141.3, of which 141 remains.
    EXPECT_EQ(game::hud::trainToMaxPrice(20, 7440, 10), 141) << "245 to the power 0.9, cut";
    // The reciprocal cancels the 0.9, and the next line confirms that the price is back at 245.
    game::Macro::adjustMultiplier(kTrainToMaxDiscountMacro, 1 / 0.9);
    EXPECT_EQ(game::hud::trainToMaxPrice(20, 7440, 10), 245);
    EXPECT_EQ(game::hud::trainToMaxPrice(0, 0, 10), 0);
}

TEST_F(PetInfoDialogEvolutionTest, NothingMissingTrainsAtOnceWithoutAPurchase) {
    player().setCurrency(10000);
    // Together with the 301 the player already owns, both evolutions have their runes, and 10000
    // lunar cover the 8440. Nothing is left to buy.
    setRunes(300, 1);
    auto card = open(pet(2));
    m_Sounds.clear();
    m_Log.clear();
    card->levelToMax();
    EXPECT_FALSE(queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>());
    EXPECT_EQ(lunar(), 10000 - 8440);
    // One gain for the whole training and not one per level. Its 634 is a tenth of the 6340 spent
    // on levels; the evolutions' 2100 add nothing to it.
    EXPECT_EQ(trainingXpLines(), std::vector<std::string>{"634"});
    EXPECT_EQ(pet(2)->level(), 25);
    EXPECT_EQ(pet(2)->getEvolutionStage(), 2);
    // The training passes through two evolutions but plays the evolve sound once.
    EXPECT_EQ(std::count(m_Sounds.begin(), m_Sounds.end(), "monster_evolve"), 1);
    EXPECT_EQ(gems(), 300);
}

TEST_F(PetInfoDialogEvolutionTest, PayingTrainsToTheMaximumThroughBothEvolutionsAndOneSkillChoice) {
    // The price is 245, so 200 gems fall short and 300 are enough. The failed purchase runs first
    // and must leave the pet at level 3 for the second pass.
    for (const int32_t held : {200, 300}) {
        SCOPED_TRACE(held);
        player().setCurrency2(held);
        auto card = open(pet(2));
        m_Log.clear();
        card->levelToMax();
        auto offer = queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>();
        ASSERT_TRUE(offer) << ::testing::PrintToString(queued());
        ASSERT_NO_FATAL_FAILURE(pressButton(*offer->acceptButton()));
        if (held == 200) {
            const auto shortage = queuedOf<game::hud::dialog::InsufficientFundsStargemsDialog>();
            ASSERT_TRUE(shortage);
            EXPECT_EQ(shortage->infoText(), msg("infodialog_48_info"));
            EXPECT_EQ(gems(), 200);
            EXPECT_EQ(lunar(), 1000);
            // The rune must not be granted before the gems are paid, so a failed payment leaves
            // the count at 0.
            EXPECT_EQ(player().getEvoItemCount(300), 0);
            EXPECT_TRUE(trainingXpLines().empty());
            EXPECT_EQ(pet(2)->level(), 3);
            card->close();
            DialogManager::reset();
            continue;
        }
        EXPECT_EQ(gems(), 300 - 245);
        // All 1000 held (and the first level-up's 100) taken, the evolutions' 2100 given back and paid;
        // the second level-up's 100 is left.
        EXPECT_EQ(lunar(), 100);
        EXPECT_EQ(trainingXpLines(), std::vector<std::string>{"634"});
        EXPECT_EQ(pet(2)->level(), 25);
        EXPECT_EQ(pet(2)->getEvolutionStage(), 2);
        EXPECT_EQ(player().getEvoItemCount(300), 0) << "granted, then spent";
        // The 301 owned from the start was not part of the purchase, but the second evolution uses
        // it up.
        EXPECT_EQ(player().getEvoItemCount(301), 0);
        EXPECT_EQ(player().getEvoItemCount(7), 1);
        const auto names = queued();
        // Two evolutions are passed, yet just one skill dialog may be queued.
        EXPECT_EQ(std::count(names.begin(), names.end(), "PetSkillsDialog"), 1);
        EXPECT_EQ(card->trainAnimationProgress(), 4);
    }
}

TEST_F(PetInfoDialogEvolutionTest, TheMendsStopAStuckLoopRefuseAPetThatLeftTrainingAndSkipAnEmptyChoice) {
    // An evolution asking for a rune no catalogue has: the pet reaches its stage's top and stays.
    const auto first = pet(2)->getEvolution(0);
    ASSERT_TRUE(first && first->m_RequiredLootIds);
    // The list is changed in place on the evolution the pet hands out, so the new requirement
    // applies until the original 300 is written back below.
    first->m_RequiredLootIds->items() = {99999};
    player().setCurrency(10000);
    setRunes(300, 0);
    auto card = open(pet(2));
    m_Log.clear();
    card->levelToMax();
    // Level 10 is the top of stage 0. The pet trains up to there, and without the evolution
    // neither its stage nor its level can go further.
    EXPECT_EQ(pet(2)->level(), 10);
    EXPECT_EQ(pet(2)->getEvolutionStage(), 0);
    // Exactly one report: the loop stops at the first pass that gets no further and does not keep
    // trying.
    EXPECT_EQ(logged(kLoopProblem), 1u);
    EXPECT_NE(card->trainAnimationProgress(), 4);
    card->close();
    DialogManager::reset();
    first->m_RequiredLootIds->items() = {300};

    // The pet went breeding (or into cryo) between the price and the consent: nothing is charged.
    player().setCurrency(1000);
    auto priced = open(pet(0));
    priced->levelToMax();
    ASSERT_TRUE(queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>());
    // Changes the pet after the offer was made, so the check at pricing has already passed and
    // only a second check on consent can refuse.
    pet(0)->setInCryo(true);
    ASSERT_EQ(pet(0)->canTrain(), engine::Pet::kPetStatusInCryo);
    // Called directly with the accepting answer, as the offer's accept button would deliver it.
    priced->onConfirmTrainToMax(ConfirmationDialog::kReturnTypeTrue);
    const auto refusal = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(refusal) << ::testing::PrintToString(queued());
    EXPECT_EQ(refusal->infoTitle(), msg("infodialog_14_title"));
    EXPECT_EQ(refusal->infoText(), msg("infodialog_17_info"));
    // Gems, lunar and level are all unchanged, which shows that the refusal comes before the
    // payment.
    EXPECT_EQ(gems(), 300);
    EXPECT_EQ(lunar(), 1000);
    EXPECT_EQ(pet(0)->level(), 10);
    pet(0)->setInCryo(false);
    priced->close();
    DialogManager::reset();

    // A species without option lists evolves and gets no skill choice.
    for (int32_t stage = 0; stage <= pet(1)->getMaxEvolutionStage(); ++stage) {
        const auto evolution = pet(1)->getEvolution(stage);
        ASSERT_TRUE(evolution && evolution->m_OptionASkillIds && evolution->m_OptionBSkillIds);
        evolution->m_OptionASkillIds->items().clear();
        evolution->m_OptionBSkillIds->items().clear();
    }
    // No option has been chosen for this pet here. With the lists empty there is nothing to choose
    // from, so no choice may count as open.
    ASSERT_FALSE(pet(1)->hasUndeterminedEvolutionSkillOption(-1));
    player().setCurrency(10000);
    auto plain = open(pet(1));
    ASSERT_TRUE(plain);
    closeTips();
    // Goes straight to the accepting answer without the question. The stage must still rise from 1
    // to 2; only the skill dialog that otherwise follows is left out.
    plain->evolveBeastCallback(ConfirmationDialog::kReturnTypeTrue);
    EXPECT_EQ(pet(1)->getEvolutionStage(), 2);
    EXPECT_FALSE(queuedOf<game::hud::dialog::PetSkillsDialog>()) << ::testing::PrintToString(queued());
}

} // namespace
