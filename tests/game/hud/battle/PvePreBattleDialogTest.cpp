// The campaign pre-battle dialog and the boss's last word over the bundled
// content and art: planet 386 and its battles 464 and 14 (the boss),
// the enemies the recording HUD services hand out (each counting its
// releases), the tutorials' gates from a tutorial progress of the test's
// choosing, and the campaign view recording the map's hiding.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "game/hud/battle/NpcDefeatDialog.h"
#include "game/hud/battle/PvePreBattleDialog.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "managers/CampaignFakes.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/ui/InputManager.h"
#include "support/FakeHudServices.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using managers::TutorialManager;

constexpr int32_t kPreBattlePlanet = 386;

// An enemy that counts how often it is released.
class PreBattleEnemy final : public engine::Monster {
public:
    using Monster::Monster;
    void cleanup() override {
        ++releases;
        Monster::cleanup();
    }
    int releases = 0;
};

// The tutorials' progress and the campaign battles won, as a case sets them.
class PreBattleTutorials final : public managers::TutorialServices {
public:
    int32_t getTotalCampaignBattlesWon() override { return won; }
    double getMaxFuel() override { return 30; }
    int32_t won = 5;
};

class PvePreBattleDialogTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        managers::CampaignManager::init();
        TutorialManager::init();
        m_Tutorials = std::make_shared<PreBattleTutorials>();
        m_Tutorials->setTutorialIndex(100000);
        m_PreviousTutorials = managers::TutorialServices::install(m_Tutorials);
        m_PreviousHud = game::hud::HudServices::install(m_Hud);
        m_View->m_GameMode = managers::CampaignView::GAME_MODE_MAP;
        m_PreviousView = managers::CampaignView::install(m_View);
        managers::InputManager::init();
        m_Planet = managers::CampaignManager::getCampaignPlanetTagById(kPreBattlePlanet);
        ASSERT_TRUE(m_Planet);
        m_Cost = m_Planet->getBattleFuelCost();
        ASSERT_GT(m_Cost, 1);
        for (int32_t index = 0; index < 3; ++index)
            m_Hud->m_EnemyMonsters.push_back(
                std::make_shared<PreBattleEnemy>(managers::MonsterManager::getTagByID(21), 3, rt::Value::null()));
        setFuel(10);
    }
    void TearDown() override {
        DialogManager::closeAll();
        HudManager::update();
        m_Hud->m_EnemyMonsters.clear();
        managers::InputManager::reset();
        managers::CampaignView::install(m_PreviousView);
        game::hud::HudServices::install(m_PreviousHud);
        managers::TutorialServices::install(m_PreviousTutorials);
        TutorialManager::reset();
        EconomyDialogsFixture::TearDown();
    }

    void setFuel(double fuel) {
        m_Player->m_PlayerSaveData->setFuel(fuel);
        m_Player->m_PlayerSaveData->setFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }
    int32_t fuel() const { return m_Player->getFuelInt(); }
    std::shared_ptr<dlg::PvePreBattleDialog> open(int32_t battleId) {
        auto dialog = HudCreationManager::pvePreBattleDialog(nullptr, m_Planet,
                                                             managers::CampaignManager::getBattleTagById(battleId));
        m_Runtime->runFrames(2);
        return dialog;
    }
    // A player's press at the button, some frames past the shared press lock.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }
    // The curtain comes down, then its held start runs.
    void curtain() { m_Runtime->runFrames(12); }
    std::vector<std::string> calls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& call : m_Hud->m_Calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    template <typename T> static std::vector<std::shared_ptr<T>> queued() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                found.push_back(typed);
        return found;
    }
    std::vector<int> releases() const {
        std::vector<int> counts;
        for (const auto& monster : m_Hud->m_EnemyMonsters)
            counts.push_back(std::static_pointer_cast<PreBattleEnemy>(monster)->releases);
        return counts;
    }

    std::shared_ptr<PreBattleTutorials> m_Tutorials;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<FakeHudServices> m_Hud = std::make_shared<FakeHudServices>();
    std::shared_ptr<game::hud::HudServices> m_PreviousHud;
    std::shared_ptr<FakeCampaignView> m_View = std::make_shared<FakeCampaignView>();
    std::shared_ptr<managers::CampaignView> m_PreviousView;
    std::shared_ptr<engine::CampaignPlanetTag> m_Planet;
    int32_t m_Cost = 0;
};

// The home party takes side 1 and the enemies side -1, both sliding in; the
// boss battle has no enemy party. Each opening rolls once and makes its
// enemies once; clean-up releases each enemy once.
TEST_F(PvePreBattleDialogTest, BothPartiesSlideInFromTheirSidesAndTheEnemiesAreReleasedOnce) {
    auto dialog = open(464);
    ASSERT_TRUE(dialog && dialog->attackers() && dialog->defenders());
    EXPECT_EQ(dialog->attackers()->side(), game::hud::PartySetupCollection::kSideAttacker);
    EXPECT_EQ(dialog->defenders()->side(), game::hud::PartySetupCollection::kSideDefender);
    EXPECT_TRUE(dialog->attackers()->isAnimating());
    EXPECT_TRUE(dialog->defenders()->isAnimating());
    EXPECT_EQ(calls("rollRandomLootBeforePveBattle"),
              std::vector<std::string>{"rollRandomLootBeforePveBattle 464"});
    EXPECT_EQ(calls("createMonstersWithBattleTagBeforeBattle").size(), 1u);
    EXPECT_EQ(releases(), (std::vector<int>{0, 0, 0}));
    dialog->close();
    HudManager::update();
    EXPECT_EQ(releases(), (std::vector<int>{1, 1, 1}));

    auto boss = open(14);
    ASSERT_TRUE(boss && boss->attackers());
    EXPECT_FALSE(boss->defenders());
    EXPECT_EQ(boss->attackers()->side(), game::hud::PartySetupCollection::kSideAttacker);
    EXPECT_TRUE(boss->attackers()->isAnimating());
}

// Start and the style button follow the tutorials (a set holding the
// battle-style lesson): Start waits while the lesson is due, the style
// button until that lesson and after it until a third battle is won.
TEST_F(PvePreBattleDialogTest, TheTutorialsGateStartAndTheStyleButton) {
    auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
    auto set = std::make_shared<managers::vo::TutorialSetTag>();
    set->m_Id = 1;
    set->m_Tutorials = rt::Vector<int32_t>::create({TutorialManager::kTutorialAutoBattle});
    sets->items().emplace_back(set);
    managers::GlobalDataManager::setData(TutorialManager::kDataKeySetTags, rt::Value(sets));
    TutorialManager::reset();
    TutorialManager::init();
    struct Case {
        const char* name;
        int32_t won;
        bool lessonDone;
        bool start;
        bool style;
    };
    const Case cases[] = {
        {"first battles", 0, false, true, false},
        {"the lesson is due", 2, false, false, true},
        {"after the lesson", 2, true, true, false},
        {"later", 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tutorials->won = c.won;
        m_Tutorials->setTutorialIndex(c.lessonDone ? 1 : 0);
        ASSERT_EQ(TutorialManager::tutorialComplete(TutorialManager::kTutorialAutoBattle), c.lessonDone);
        m_Hud->m_Calls.clear();
        auto dialog = open(464);
        ASSERT_TRUE(dialog && dialog->startButton() && dialog->battleStyleButton());
        EXPECT_EQ(dialog->startButton()->m_ButtonEnabled, c.start);
        EXPECT_EQ(dialog->battleStyleButton()->m_ButtonEnabled, c.style);
        const std::string target = " " + std::string(TutorialManager::kTargetAutoBattleButton);
        EXPECT_EQ(calls("addTutorialTarget" + target).size(), c.style ? 1u : 0u);
        EXPECT_EQ(calls("removeTutorialTarget" + target).size(), c.style ? 0u : 1u);
        // A disabled Start is not pressed and pays nothing.
        if (!c.start) {
            m_Runtime->runFrames(8);
            game::hud::ButtonElement::resetClickLock();
            EXPECT_NE(dialog->startButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
            m_Runtime->runFrames(12);
            EXPECT_EQ(fuel(), 10);
            EXPECT_TRUE(calls("startBattleWithBattleTag").empty());
        }
        dialog->close();
        HudManager::update();
    }
}

// A press of the style button toggles the player's style once, and the
// battle starts with the style the player left.
TEST_F(PvePreBattleDialogTest, AStylePressTogglesTheStyleOnceAndStartUsesIt) {
    m_Player->setBattleStyle(game::Player::kBattleStyleNormal);
    auto dialog = open(464);
    press(dialog->battleStyleButton());
    const int32_t toggled = m_Player->getBattleStyle();
    EXPECT_NE(toggled, game::Player::kBattleStyleNormal);
    m_Player->setBattleStyle(game::Player::kBattleStyleNormal);
    m_Player->toggleBattleStyle();
    EXPECT_EQ(toggled, m_Player->getBattleStyle()) << "one toggle";
    press(dialog->startButton());
    curtain();
    EXPECT_EQ(calls("setBattleStyle"), std::vector<std::string>{"setBattleStyle " + std::to_string(toggled)});
}

// Start with the planet's fuel: the curtain, then the battle, the map
// hidden, the style set, the dialog closed and the fuel gone. One short, the
// purchase opens and the dialog stays.
TEST_F(PvePreBattleDialogTest, StartPaysTheFuelStartsTheBattleAndClosesOrOpensThePurchase) {
    setFuel(m_Cost);
    auto dialog = open(464);
    press(dialog->startButton());
    EXPECT_TRUE(calls("startBattleWithBattleTag").empty()) << "not before the curtain";
    EXPECT_EQ(fuel(), m_Cost);
    curtain();
    EXPECT_EQ(calls("startBattleWithBattleTag"),
              std::vector<std::string>{"startBattleWithBattleTag 386 464"});
    EXPECT_EQ(calls("setBattleStyle").size(), 1u);
    EXPECT_NE(std::find(m_View->m_Calls.begin(), m_View->m_Calls.end(),
                        "setGameMode " + std::to_string(managers::CampaignView::GAME_MODE_PLAY)),
              m_View->m_Calls.end());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(fuel(), 0);

    m_Hud->m_Calls.clear();
    setFuel(m_Cost - 1);
    auto shortOfFuel = open(464);
    press(shortOfFuel->startButton());
    curtain();
    EXPECT_TRUE(calls("startBattleWithBattleTag").empty());
    EXPECT_FALSE(shortOfFuel->isClosed());
    EXPECT_EQ(fuel(), m_Cost - 1);
    const auto purchases = queued<dlg::PurchaseFuelFromBattleDialog>();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]->planetTag(), m_Planet);
}

// The purchase's answer: fuel bought (5 or 6) leaves one fresh pre-battle
// dialog in place of this one and buys nothing more (the purchase dialog
// paid); any other answer changes nothing.
TEST_F(PvePreBattleDialogTest, APurchaseAnswerOpensAFreshDialogWithoutBuyingAgain) {
    struct Case {
        int32_t answer;
        bool replaced;
    };
    m_Player->m_PlayerSaveData->setCurrency2(50);
    for (const Case& c : {Case{5, true}, Case{6, true}, Case{0, false}, Case{4, false}}) {
        SCOPED_TRACE(c.answer);
        setFuel(m_Cost - 1);
        auto dialog = open(464);
        const auto rolls = calls("rollRandomLootBeforePveBattle").size();
        dialog->onReturnFromPurchaseFuel(c.answer, 1);
        HudManager::update();
        EXPECT_EQ(m_Player->m_PlayerSaveData->getCurrency2(), 50) << "no second purchase";
        EXPECT_EQ(fuel(), m_Cost - 1);
        EXPECT_EQ(dialog->isClosed(), c.replaced);
        const auto dialogs = queued<dlg::PvePreBattleDialog>();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0] != dialog, c.replaced);
        EXPECT_EQ(calls("rollRandomLootBeforePveBattle").size(), rolls + (c.replaced ? 1u : 0u));
        DialogManager::closeAll();
        HudManager::update();
    }
}

// The boss's last word calls back once, without arguments, however it closes.
TEST_F(PvePreBattleDialogTest, TheBossDialogCallsBackOnceByDoneTheBackKeyOrACloseFromOutside) {
    const auto battle = managers::CampaignManager::getBattleTagById(14);
    for (const char* way : {"Done", "back key", "closeAll"}) {
        SCOPED_TRACE(way);
        std::vector<size_t> callbacks;
        auto dialog = HudCreationManager::npcDefeatDialog(
            [&callbacks](const std::vector<rt::Value>& arguments) { callbacks.push_back(arguments.size()); }, battle,
            true);
        m_Runtime->runFrames(2);
        EXPECT_EQ(dialog->showWinSlashLoseText(), battle->m_NpcBattleDefeated);
        if (std::string(way) == "Done")
            press(dialog->acceptButton());
        else if (std::string(way) == "back key")
            m_Runtime->stage().injectKey("keyDown", 0, managers::InputManager::kKeyCodeEscape);
        else
            DialogManager::closeAll();
        HudManager::update();
        EXPECT_TRUE(dialog->isClosed());
        DialogManager::closeAll();
        HudManager::update();
        EXPECT_EQ(callbacks, std::vector<size_t>{0});
    }
}

} // namespace
} // namespace vex::test

#endif
