// The tournament leaderboard over the bundled art and content: the rarity
// tabs (one selected among all), the leaders' list (rows reused, rebound,
// removed from the end, appended 10 apart), a row's title layout and its tap,
// which opens the player's card after loading another player's record.
// Taps go the player's way: a press and release at the element through the stage.

#include "game/hud/tournaments/LeaderboardTournamentInfos.h"
#include "game/hud/tournaments/LeaderboardTournamentObject.h"
#include "game/hud/tournaments/LeaderboardsTournamentButton.h"
#include "game/hud/tournaments/LeaderboardsTournamentScrollCollection.h"
#include "game/hud/tournaments/TournamentImages.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/records/DDLRegistry.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "generated/io2/Io2Global.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"

#include "game/hud/social/PlayerInfoDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

using game::MPTournamentManager;
using game::Player;
using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::LeaderboardsTournamentButton;
using game::hud::LeaderboardsTournamentScrollCollection;
using game::hud::LeaderboardTournamentInfos;
using game::hud::LeaderboardTournamentObject;
using managers::LeaderboardManager;

namespace {

// Lies outside the id ranges given to the leaders, so a row counts as the local player's only
// where a test lists this id.
constexpr int32_t kLeaderboardLocalId = 42;
// Loading keys show up in HudManager::loadingSummary as the key followed by its count, so one held
// key reads as this text plus "(x1) ".
const std::string kLeaderboardRowKey = LeaderboardTournamentObject::kLoadingKey;

// A null display, or one that is not a movie clip, gives an empty string, so a wrong element fails
// the comparison instead of crashing the test.
std::string leaderboardFrameOf(const rt::DisplayObject* display) {
    const auto* clip = dynamic_cast<const rt::MovieClip*>(display);
    return clip ? clip->currentFrameLabel() : std::string();
}

} // namespace

// The managers, the selected tab and the remembered tint are static, so each test starts from
// reset managers and a freshly loaded content table, and TearDown resets them again.
class TournamentLeaderboardTest : public DialogFixture {
protected:
    // Resets come before loading, and the content table is loaded before the localization, macros
    // and titles are initialised. The local player is created last, when the managers are in
    // place.
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        managers::PlayerTitleManager::init();
        MPTournamentManager::reset();
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        managers::TimeManager::reset();
        managers::TimeManager::setServerTime(1000000);
        // The rows share one remembered background tint. Clearing it makes the rows of this test
        // record it anew.
        LeaderboardTournamentObject::resetOriginalColorTransform();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        Player::reset();
        managers::SaveDataManager::reset();
        // The id is set before the player is created, so that the tapped row with this id can be
        // recognised as the local player.
        game::Globals::playerID = kLeaderboardLocalId;
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        // Turned off so that creating the local player does not also start loading a record.
        options->set("loadBlobData", false);
        m_Local = Player::create(rt::Value(options));
        Player::setPlayer(m_Local);
        // The observer sees dialogs as they are handed over, so a card is recorded with its three
        // arguments even if it is not displayed yet. Other dialogs fail the cast and are ignored,
        // which keeps the loading dialog out of m_Cards.
        game::hud::HudCreationManager::setHandOverObserver([this](const game::hud::dialog::Dialog& dialog, bool) {
            if (const auto* card = dynamic_cast<const game::hud::dialog::PlayerInfoDialog*>(&dialog))
                m_Cards.push_back({rt::Value(card->playerData()), card->playerInfo(), rt::Value(card->cleansUpPlayer())});
        });
    }
    void TearDown() override {
        // Elements are cleaned up while the managers they refer to still exist. Tests that built
        // nothing have no root.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        // The observer captures this fixture and must not outlive it.
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        game::hud::HudCreationManager::reset();
        m_Local.reset();
        Player::reset();
        managers::SaveDataManager::reset();
        game::Globals::playerID = -1;
        // Puts the scale back to NaN, since the titled row test sets it to 2.
        game::Globals::s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
        engine::DDLRegistry::reset();
        LeaderboardTournamentObject::resetOriginalColorTransform();
        managers::PlayerInfoManager::reset();
        LeaderboardManager::reset();
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // A leader as the leaderboard reply carries one; medals per rarity from common up.
    static rt::Value leader(int32_t id, const std::string& name, std::vector<int32_t> medals, int32_t title = -1) {
        // A title below 0 leaves the field out instead of storing it, which is the case of a
        // player without a title. Medals fill the rarities in order, so {0, 7} means 0 common and
        // 7 uncommon; rarities beyond the vector stay absent, and surplus medals are dropped.
        auto object = rt::Object::create();
        object->set("player_id", rt::Value(id));
        object->set("username", rt::Value(name));
        object->set("alliance_name", rt::Value("A" + std::to_string(id)));
        if (title >= 0)
            object->set("playerTitle", rt::Value(title));
        for (size_t k = 0; k < medals.size() && k < game::TournamentPlayer::kRarityMedals.size(); ++k)
            object->set(game::TournamentPlayer::kRarityMedals[k], rt::Value(medals[k]));
        return rt::Value(object);
    }
    // Leaders 101.. of the common list, n of them, with the given common medals.
    static void commonLeaders(int32_t count, int32_t firstId = 101) {
        // The k-th leader gets k common and 100 + k uncommon medals, so the two rarities cannot be
        // confused: player 102 has 1 common and 101 uncommon.
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t id = firstId + k;
            MPTournamentManager::addTournamentPlayer(
                std::make_shared<game::TournamentPlayer>(leader(id, "P" + std::to_string(id), {k, 100 + k})));
            ids.push_back(id);
        }
        // Replaces the whole list; players added earlier stay known to the tournament manager and
        // can still be listed by another rarity.
        LeaderboardManager::s_TopCommonPlayers = ids;
    }

    // The symbol inside a root holder "R" on the stage.
    template <typename T> std::shared_ptr<T> build(const char* symbol) {
        // The names matter: with the holder "R" and the widget "w", the element's variables are
        // found under paths such as "R.w.info".
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(widget) << symbol;
        widget->setName("w");
        holder->addChild(widget);
        runtime().stage().addChild(holder);
        // The root element is kept in the fixture because it owns the tree under test, and
        // TearDown cleans up from there.
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        // The update has to run before the lookup, so that the elements under the root exist when
        // the one of type T is searched.
        HudManager::update();
        auto element = m_Root->getChildElement<T>();
        EXPECT_TRUE(element) << symbol;
        return element;
    }

    // Resets the click lock so that taps in quick succession are not refused, and hands back the
    // result for the test to judge.
    static game::hud::ButtonElement::PlayerPress tap(game::hud::ButtonElement& button) {
        game::hud::ButtonElement::resetClickLock();
        const auto press = button.pressAsPlayer();
        HudManager::update();
        return press;
    }

    // Reads the data bound to the row, not what is drawn. Numbers come back as text, so id 103
    // compares as "103".
    static std::string field(const HudElement& row, const char* name) {
        return row.getValue("info").get(name).toString();
    }
    // Null if the child is missing or is not a text element; the layout test asserts on this
    // before it measures.
    static std::shared_ptr<game::hud::HudText> text(const HudElement& row, const char* name) {
        return std::dynamic_pointer_cast<game::hud::HudText>(row.getChildElementByName(name));
    }
    static std::shared_ptr<rt::DisplayObject> background(const HudElement& row) {
        return row.getDisplayAsContainer()->getChildByName("bg");
    }


    // Searches the live player instances, where the record of a tapped player turns up as soon as
    // its loading has begun. Null means that no such record was created.
    static Player::PlayerPtr recordOf(int32_t id) {
        for (const auto& player : Player::allInstances())
            if (player->playerID == id)
                return player;
        return nullptr;
    }

    Player::PlayerPtr m_Local;
    std::shared_ptr<HudElement> m_Root;
    // The arguments of each player card handed to the dialog manager.
    std::vector<game::hud::dialog::PendingDialog::Arguments> m_Cards;
};

TEST_F(TournamentLeaderboardTest, TabsSelectOneRarityAndATapSwitchesTheList) {
    // Gives ids 101 to 103 with 0, 1 and 2 common medals and 100, 101 and 102 uncommon ones.
    commonLeaders(3);
    MPTournamentManager::addTournamentPlayer(
        std::make_shared<game::TournamentPlayer>(leader(301, "U1", {0, 7})));
    // Player 301 with 7 medals stands before 102 with 101, so the rows prove that the list keeps
    // the given order and does not sort by medals.
    LeaderboardManager::s_TopUncommonPlayers = std::vector<int32_t>{301, 102};
    auto infos = build<LeaderboardTournamentInfos>("TournamentsInfoMC");
    ASSERT_TRUE(infos && infos->list());
    const auto tabs = infos->tabs();
    const char* const images[] = {"MPcommon", "MPuncommon", "MPrare", "MPelite", "MPepic", "MPlegendary"};
    for (size_t k = 0; k < tabs.size(); ++k) {
        SCOPED_TRACE(images[k]);
        ASSERT_TRUE(tabs[k]);
        // States count from 1 while the tabs are indexed from 0: the common tab is state 1 and the
        // sixth tab is state 6.
        EXPECT_EQ(tabs[k]->getState(), static_cast<int32_t>(k + 1));
        EXPECT_EQ(tabs[k]->backgroundLabel(), k == 0 ? "selected" : "deselected");
        const auto badge = tabs[k]->getChildElement<game::hud::TournamentImages>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->shownLabel(), images[k]);
    }
    // The selection is a static raw pointer shared by the tabs, so it is compared by address.
    EXPECT_EQ(LeaderboardsTournamentButton::selectedButton(), tabs[0].get());
    // A reference is enough because a tab switches the state of this same list and does not build
    // another.
    const auto& list = *infos->list();
    EXPECT_EQ(list.leaderboardState(), 1);
    ASSERT_EQ(list.rows().size(), 3u);

    // The uncommon tab: its leaders, its medals; the look moves along.
    EXPECT_EQ(tap(*tabs[1]), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(list.leaderboardState(), 2);
    EXPECT_EQ(tabs[1]->backgroundLabel(), "selected");
    EXPECT_EQ(tabs[0]->backgroundLabel(), "deselected");
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(field(*list.rows()[0], "playerName"), "U1");
    EXPECT_EQ(field(*list.rows()[0], "medals"), "7");
    // Player 102 also has 1 common medal; 101 shows that the row reads the medals of the rarity
    // now shown.
    EXPECT_EQ(field(*list.rows()[1], "medals"), "101");

    // The selected tab again rebuilds the list and keeps the look.
    const int32_t builds = list.setupCount();
    EXPECT_EQ(tap(*tabs[1]), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(list.setupCount(), builds + 1);
    EXPECT_EQ(tabs[1]->backgroundLabel(), "selected");
    EXPECT_EQ(tabs[0]->backgroundLabel(), "deselected");

    // Any tab's clean-up clears the selection.
    tabs[3]->cleanup();
    // The tab cleaned up was not the selected one, tabs[1], and still the shared pointer is
    // cleared, so it cannot point at a tab that is going away.
    EXPECT_EQ(LeaderboardsTournamentButton::selectedButton(), nullptr);
}

TEST_F(TournamentLeaderboardTest, RowsAreReboundRemovedFromTheEndAndAppendedTenApart) {
    commonLeaders(12);
    auto list = build<LeaderboardsTournamentScrollCollection>("LeaderboardTournamentScrollCollectionMC");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->leaderboardState(), 1);
    ASSERT_EQ(list->rows().size(), 12u);
    // A copy of the row pointers. It keeps removed rows alive long enough to ask whether they were
    // cleaned up, and lets later rows be compared by identity.
    const auto first = list->rows();
    const double height = first[0]->getDisplay()->height();
    for (size_t c = 0; c < first.size(); ++c) {
        SCOPED_TRACE(c);
        // Rows are spaced by their height plus 10, starting at 0, so row 2 lies at 2 * height +
        // 20.
        EXPECT_DOUBLE_EQ(first[c]->getDisplay()->y(), static_cast<double>(c) * (height + 10));
        EXPECT_EQ(field(*first[c], "index"), std::to_string(c + 1));
    }
    const auto& row = *first[2];
    EXPECT_EQ(field(row, "id"), "103");
    EXPECT_EQ(field(row, "playerName"), "P103");
    EXPECT_EQ(field(row, "medals"), "2");
    EXPECT_EQ(field(row, "allianceName"), "A103");
    // leader() left the title out, and the row's info shows that as -1.
    EXPECT_EQ(field(row, "title"), "-1");
    EXPECT_EQ(field(row, "icon"), MPTournamentManager::getTournamentPlayer(103)->getIconFilename());
    EXPECT_EQ(row.playerId(), 103);
    EXPECT_EQ(text(row, "info$playerName")->getText(), "P103");

    // Ten: the last two rows go, the rest stay the same rows.
    commonLeaders(10, 201);
    // The list in the manager was replaced beforehand; the rows do not change until the refresh
    // reads it.
    list->refreshList();
    HudManager::update();
    ASSERT_EQ(list->rows().size(), 10u);
    // The scroll container keeps its own list of objects, which has to shrink together with the
    // rows.
    EXPECT_EQ(list->scrollObjects().size(), 10u);
    for (size_t c = 0; c < 10; ++c)
        EXPECT_EQ(list->rows()[c], first[c]);
    // Rows taken off the end must be cleaned up, not merely dropped from the list, or they would
    // stay attached to the HUD.
    EXPECT_TRUE(first[10]->isCleanedUp());
    EXPECT_TRUE(first[11]->isCleanedUp());
    // The same row object now shows another player, which proves rebinding and not replacement.
    EXPECT_EQ(first[0]->playerId(), 201);
    EXPECT_EQ(text(*first[0], "info$playerName")->getText(), "P201");

    // Fourteen: two rows appended at 12 and 13 row steps.
    commonLeaders(14, 301);
    list->refreshList();
    HudManager::update();
    ASSERT_EQ(list->rows().size(), 14u);
    // Row 9 was the last one left, so keeping it shows that growing adds behind the existing rows.
    // Going from 10 to 14 adds rows 10 to 13, the last two of which are measured below.
    EXPECT_EQ(list->rows()[9], first[9]);
    for (size_t c : {12u, 13u})
        EXPECT_DOUBLE_EQ(list->rows()[c]->getDisplay()->y(), static_cast<double>(c) * (height + 10));
    EXPECT_EQ(list->rows()[13]->playerId(), 314);

    // A rarity without a list empties it; clean-up forgets the players.
    list->setState(7);
    // The six tabs use states 1 to 6, so 7 has no list behind it and gives no rows.
    EXPECT_TRUE(list->rows().empty());
    // The state, not the data, was emptied: going back to 1 builds all fourteen rows again from
    // the list still in the manager.
    list->setState(1);
    EXPECT_EQ(list->rows().size(), 14u);
}

TEST_F(TournamentLeaderboardTest, TheCupFollowsTheMedalsOfTheShownRarityAtEachRedraw) {
    // Cups at 2, 3, 4 in the content's tuning: medals above a threshold take its cup.
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {0, "MPbronze"}, {2, "MPbronze"}, {3, "MPsilver"}, {4, "MPgold"}, {5, "MPplatinum"}};
    // The thresholds are strict. With 2 medals a player is not above 2 and keeps bronze, 3 is
    // above 2 and gives silver, and 5 is above 4 and gives platinum.
    std::vector<int32_t> ids;
    for (size_t k = 0; k < cases.size(); ++k) {
        const int32_t id = 500 + static_cast<int32_t>(k);
        MPTournamentManager::addTournamentPlayer(
            std::make_shared<game::TournamentPlayer>(leader(id, "C", {cases[k].first})));
        ids.push_back(id);
    }
    // A player without medals of the shown rarity: 0 and cup 0.
    auto bare = rt::Object::create();
    // With an id and nothing else, the medals, name and title are absent, and the row must show 0
    // for medals and cup instead of failing.
    bare->set("player_id", rt::Value(600));
    MPTournamentManager::addTournamentPlayer(std::make_shared<game::TournamentPlayer>(rt::Value(bare)));
    ids.push_back(600);
    LeaderboardManager::s_TopCommonPlayers = ids;
    auto list = build<LeaderboardsTournamentScrollCollection>("LeaderboardTournamentScrollCollectionMC");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), ids.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].first);
        const auto cup = list->rows()[k]->getChildElementByName("cup");
        ASSERT_TRUE(cup);
        // The cup is a movie clip, so its frame label tells which badge is drawn, independent of
        // the number in the row's info.
        EXPECT_EQ(leaderboardFrameOf(cup->getDisplay().get()), cases[k].second);
        EXPECT_EQ(field(*list->rows()[k], "medals"), std::to_string(cases[k].first));
    }
    EXPECT_EQ(field(*list->rows().back(), "medals"), "0");
    EXPECT_EQ(field(*list->rows().back(), "cup"), "0");

    // Rebound to other medals, the badge follows at the next redraw.
    LeaderboardManager::s_TopCommonPlayers = std::vector<int32_t>{ids[4], ids[0]};
    // Now row 0 holds the player with 5 medals and row 1 the one with 0. Row 0 showed bronze
    // before, so platinum there can only come from the new binding.
    list->refreshList();
    // Refreshing rebinds the data; the badge itself changes in this redraw.
    HudManager::update();
    EXPECT_EQ(leaderboardFrameOf(list->rows()[0]->getChildElementByName("cup")->getDisplay().get()), "MPplatinum");
    EXPECT_EQ(leaderboardFrameOf(list->rows()[1]->getChildElementByName("cup")->getDisplay().get()), "MPbronze");
}

TEST_F(TournamentLeaderboardTest, ATitledRowLaysOutAroundItsTitleAndAnUntitledOneReturnsToTheArt) {
    // A fixed scale, so that the text heights used in the layout do not depend on what the scale
    // was before.
    game::Globals::s_GlobalScale = 2;
    // The title must have a background colour, or the check of the tint would have nothing to
    // compare.
    const auto title = managers::PlayerTitleManager::getPlayerTitle(1);
    ASSERT_TRUE(title && title->getBackgroundColor());
    MPTournamentManager::addTournamentPlayer(
        std::make_shared<game::TournamentPlayer>(leader(701, "Titled", {1}, 1)));
    MPTournamentManager::addTournamentPlayer(std::make_shared<game::TournamentPlayer>(leader(702, "Plain", {1})));
    // Just one player is listed, so that the refresh further down reuses this very row for the
    // untitled player.
    LeaderboardManager::s_TopCommonPlayers = std::vector<int32_t>{701};
    auto list = build<LeaderboardsTournamentScrollCollection>("LeaderboardTournamentScrollCollectionMC");
    ASSERT_TRUE(list && list->rows().size() == 1u);
    const auto row = list->rows()[0];

    // The art's places, as a fresh row has them.
    const auto art = art::ArtLibrary::create(LeaderboardsTournamentScrollCollection::kRowSymbol);
    // This pointer does not own the art; the symbol held above has to live while its places are
    // read.
    const auto* artContainer = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
    ASSERT_TRUE(artContainer);
    const double artNameY = artContainer->getChildByName("info$playerName")->y();
    const double artAllianceY = artContainer->getChildByName("info$allianceName")->y();
    // Stored by value from an untouched symbol, so the titled row's tint cannot leak into the
    // expected one.
    const rt::ColorTransform artTint = artContainer->getChildByName("bg")->colorTransform();

    const auto titleText = text(*row, "title");
    const auto name = text(*row, "info$playerName");
    const auto alliance = text(*row, "info$allianceName");
    ASSERT_TRUE(titleText && name && alliance);
    const auto& titleDisplay = titleText->getDisplay();
    EXPECT_TRUE(titleDisplay->visible());
    EXPECT_EQ(titleText->getText(), title->getTitle());
    EXPECT_FALSE(title->getTitle().empty());
    // The title overlaps its neighbours by 6 on both sides. With a title at y 20 and 18 high, the
    // alliance starts at 20 + 18 - 6 = 32, and a name 20 high starts at 20 - 20 + 6 = 6.
    EXPECT_DOUBLE_EQ(alliance->getDisplay()->y(), titleDisplay->y() + titleDisplay->height() - 6);
    EXPECT_DOUBLE_EQ(name->getDisplay()->y(), titleDisplay->y() - name->getDisplay()->height() + 6);
    EXPECT_EQ(background(*row)->colorTransform(), *title->getBackgroundColor());
    // Confirms that the title really moved the name; otherwise the return to the art's place below
    // would pass without anything having happened.
    EXPECT_NE(artNameY, name->getDisplay()->y());

    // The same row for an untitled player.
    LeaderboardManager::s_TopCommonPlayers = std::vector<int32_t>{702};
    list->refreshList();
    HudManager::update();
    // It has to be the same row object, since a new one would have the art's layout anyway.
    ASSERT_EQ(list->rows()[0], row);
    EXPECT_FALSE(titleDisplay->visible());
    EXPECT_DOUBLE_EQ(name->getDisplay()->y(), artNameY);
    EXPECT_DOUBLE_EQ(alliance->getDisplay()->y(), artAllianceY);
    EXPECT_EQ(background(*row)->colorTransform(), artTint);
    // The art's tint is remembered statically because a titled row overwrites its own. It must
    // still equal the art after a titled row has been drawn.
    ASSERT_TRUE(LeaderboardTournamentObject::originalColorTransform());
    EXPECT_EQ(*LeaderboardTournamentObject::originalColorTransform(), artTint);
}

TEST_F(TournamentLeaderboardTest, ATapOpensTheLocalPlayerAtOnceAndAnotherOnceTheRecordIsIn) {
    // The player infos are registered separately from the tournament players: the row takes its
    // data from the latter, the card its second argument from the former.
    for (const int32_t id : {kLeaderboardLocalId, 7, 8})
        managers::PlayerInfoManager::playerInfoFromObject(leader(id, "N" + std::to_string(id), {}));
    for (const int32_t id : {kLeaderboardLocalId, 7, 8})
        MPTournamentManager::addTournamentPlayer(
            std::make_shared<game::TournamentPlayer>(leader(id, "N" + std::to_string(id), {1})));
    LeaderboardManager::s_TopCommonPlayers = std::vector<int32_t>{kLeaderboardLocalId, 7, 8};
    auto list = build<LeaderboardsTournamentScrollCollection>("LeaderboardTournamentScrollCollectionMC");
    ASSERT_TRUE(list && list->rows().size() == 3u);
    // A copy of the pointers, so the rows can be used without going through the list again.
    const auto rows = list->rows();
    // The local player: the card at once, the key started and ended.
    EXPECT_EQ(tap(*rows[0]), game::hud::ButtonElement::PlayerPress::Pressed);
    ASSERT_EQ(m_Cards.size(), 1u);
    // The arguments are the player record, the player info and the flag that tells the card to
    // clean up the player.
    ASSERT_EQ(m_Cards[0].size(), 3u);
    EXPECT_EQ(m_Cards[0][0].as<Player>(), m_Local);
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(m_Cards[0][1])->m_Id, kLeaderboardLocalId);
    EXPECT_TRUE(m_Cards[0][2].toBoolean());
    // An empty summary means that the key started by the tap was ended again; a key left over
    // would keep the loading dialog up.
    EXPECT_EQ(HudManager::loadingSummary(), "");
    // The first card is closed so that it does not cover the rows when the next one is tapped.
    managers::DialogManager::closeAll();
    HudManager::update();

    // Another player: the record first, the card when it has loaded, the key ended once.
    EXPECT_EQ(tap(*rows[1]), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), kLeaderboardRowKey + "(x1) ");
    EXPECT_EQ(m_Cards.size(), 1u);
    // The tap has created the record, but its data is not in yet, which is why the number of cards
    // is unchanged.
    const Player::PlayerPtr record = recordOf(7);
    ASSERT_TRUE(record);
    EXPECT_TRUE(rows[1]->isLoading());
    // A second tap while loading does nothing: no second load, the key held once.
    // (The loading dialog covers the HUD by now: the tap that slipped in before it is the click itself.)
    const size_t players = Player::allInstances().size();
    // Calls the click directly, past the checks a player's press goes through, so the row's own
    // loading flag has to stop it.
    rows[1]->trigger();
    EXPECT_EQ(HudManager::loadingSummary(), kLeaderboardRowKey + "(x1) ");
    EXPECT_EQ(Player::allInstances().size(), players);
    // Stands for the arrival of the record's data. The row listens for this event, opens the card
    // and ends the key.
    record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    HudManager::update();
    ASSERT_EQ(m_Cards.size(), 2u);
    ASSERT_EQ(m_Cards[1].size(), 3u);
    EXPECT_EQ(m_Cards[1][0].as<Player>(), record);
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(m_Cards[1][1])->m_Id, 7);
    EXPECT_TRUE(m_Cards[1][2].toBoolean());
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_FALSE(rows[1]->isLoading());
    // The event once more, after the row is done: it must neither open a third card nor end a key
    // it no longer holds.
    record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_EQ(m_Cards.size(), 2u);
}

TEST_F(TournamentLeaderboardTest, ARowWithoutIdDoesNothingAndCleanUpWhileLoadingEndsTheKey) {
    // Player 7 has an info entry, so if no card opens at the end, that is due to the clean-up and
    // not to missing data.
    managers::PlayerInfoManager::playerInfoFromObject(leader(7, "N7", {}));
    // A row whose info has no id.
    auto info = rt::Object::create();
    info->set("playerName", rt::Value("nobody"));
    // The path matches the names that build gives, "R" for the holder and "w" for the widget. The
    // entry must exist before the row is built, which reads it then.
    game::hud::HudVariableManager::addToHash("R.w.info", rt::Value(info));
    auto row = build<LeaderboardTournamentObject>(LeaderboardsTournamentScrollCollection::kRowSymbol);
    ASSERT_TRUE(row);
    // A missing id reads as -1, the value on which a tap does nothing.
    EXPECT_EQ(row->playerId(), -1);
    // The press itself is accepted; it is the row that starts no loading and opens no card.
    EXPECT_EQ(tap(*row), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_TRUE(m_Cards.empty());

    // Bound to another player, tapped, cleaned up before the record came: the key ends.
    info->set("id", rt::Value(7));
    // The info object was changed in place, which the row does not notice by itself, so it is told
    // to read its data again.
    row->updateDisplay();
    HudManager::update();
    EXPECT_EQ(row->playerId(), 7);
    EXPECT_EQ(tap(*row), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), kLeaderboardRowKey + "(x1) ");
    // Held here so that the event can still be sent after the row is gone.
    const Player::PlayerPtr record = recordOf(7);
    ASSERT_TRUE(record);
    // Cleaning up the root reaches the row, which must end its loading key and stop listening to
    // the record. Without that the loading dialog would stay, and a late answer would call into a
    // row already taken down.
    m_Root->cleanup();
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_FALSE(record->hasEventListener(Player::EVENT_PLAYER_DATA_LOADED));
    record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    EXPECT_TRUE(m_Cards.empty());
    // The entry lives in a static table under a path that other tests can build as well, so it is
    // removed here.
    game::hud::HudVariableManager::removeHashValue("R.w.info");
}

} // namespace vex::test
