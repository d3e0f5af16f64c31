// The leaderboards window (its boards under their tabs, the refresh) and its
// players and alliances pages over the bundled art
// and content: the sort buttons and the lists' states, the rows' values,
// layout and titles, rebuilds against rebinding, the challenge pairs, and the
// taps that open a player's card (loading another player's record first) or
// an alliance. Taps go the player's way: a press and release through the stage.

#include "game/hud/social/LeaderboardAllianceInfos.h"
#include "game/hud/social/LeaderboardAllianceObject.h"
#include "game/hud/social/LeaderboardPlayerInfos.h"
#include "game/hud/social/LeaderboardPlayerObject.h"
#include "game/hud/social/LeaderboardSortButton.h"
#include "game/hud/social/LeaderboardsAllianceScrollCollection.h"
#include "game/hud/social/LeaderboardsDialog.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
#include "game/hud/tournaments/LeaderboardTournamentInfos.h"
#include "game/hud/tournaments/LeaderboardsTournamentScrollCollection.h"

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
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/LeaderboardAllianceBinding.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "game/player/Player.h"
#include "generated/io2/Io2Global.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/text/TextField.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

using game::Player;
using game::hud::ButtonElement;
using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::LeaderboardAllianceInfos;
using game::hud::LeaderboardAllianceObject;
using game::hud::LeaderboardPlayerInfos;
using game::hud::LeaderboardPlayerObject;
using game::hud::LeaderboardsAllianceScrollCollection;
using game::hud::LeaderboardsPlayerScrollCollection;
using managers::LeaderboardManager;
using managers::PlayerInfoVO;
using managers::vo::LeaderboardAllianceVO;

namespace {

// The fixture makes this id the local player's, so a row showing player 42 takes the path that
// opens a card without a load. The other player ids in these tests stay away from 42 for that
// reason.
constexpr int32_t kLeaderboardPagesLocalId = 42;
// The loading summary prints a running key as the key, "(x1)" and a space, so the tests append
// that suffix to this string when they compare.
const std::string kLeaderboardPagesKey = LeaderboardPlayerObject::kLoadingKey;

// The name and alliance name are made from the id, so a row's text tells which record it shows: id
// 7 reads "P7" and "A7". A title of -1 makes an untitled player, which keeps the row's art layout.
std::shared_ptr<PlayerInfoVO> leaderboardPlayer(int32_t id, int32_t medals, double lunar = 0, int32_t title = -1) {
    auto player = std::make_shared<PlayerInfoVO>(id);
    player->m_Name = "P" + std::to_string(id);
    player->m_Medals = medals;
    player->m_TotalLunarJacked = lunar;
    player->m_AllianceName = "A" + std::to_string(id);
    // With rank 1 the row shows the alliance's name. The row test sets 7 instead and expects an
    // empty alliance name, so a test that reads "A" plus the id depends on this value.
    player->m_AllianceRank = 1;
    player->m_PlayerTitle = title;
    return player;
}

// As with the players, the texts carry the id: alliance 63 is named "L63" with the description
// "motto 63". The opposing alliance is left unset, so a record is one-sided until a test pairs it.
std::shared_ptr<LeaderboardAllianceVO> leaderboardAlliance(int32_t id, int32_t trophies, int32_t wins = 0) {
    auto alliance = std::make_shared<LeaderboardAllianceVO>();
    alliance->m_Id = id;
    alliance->m_Name = "L" + std::to_string(id);
    alliance->m_Description = "motto " + std::to_string(id);
    alliance->m_Trophies = trophies;
    alliance->m_ChallengesWon = wins;
    return alliance;
}

// n players 101.. with falling medals.
std::vector<std::shared_ptr<PlayerInfoVO>> leaderboardPlayers(int32_t count, int32_t firstId = 101) {
    std::vector<std::shared_ptr<PlayerInfoVO>> players;
    // Medals fall while lunar stolen rises, so the two sorts would order the same players in
    // opposite ways. Three players from 101 get 1000, 999, 998 medals and 0, 10, 20 lunar.
    for (int32_t k = 0; k < count; ++k)
        players.push_back(leaderboardPlayer(firstId + k, 1000 - k, 10.0 * k));
    return players;
}

std::vector<std::shared_ptr<LeaderboardAllianceVO>> leaderboardAlliances(int32_t count, int32_t firstId = 1) {
    std::vector<std::shared_ptr<LeaderboardAllianceVO>> alliances;
    // Trophies and wins both fall with the index, so the records come already in rank order and
    // the row at index i shows id firstId + i. Five from 60 are the ids 60 to 64, with 500 to 496
    // trophies.
    for (int32_t k = 0; k < count; ++k)
        alliances.push_back(leaderboardAlliance(firstId + k, 500 - k, 50 - k));
    return alliances;
}

bool leaderboardChildShown(const HudElement& row, const char* name) {
    // A missing child gives false just as a hidden one does, so a true result also proves that the
    // child exists in the row's art.
    const auto child = row.getDisplayAsContainer()->getChildByName(name);
    return child && child->visible();
}

} // namespace

// Sets up the bundled content, the managers and a local player for each test, and puts the shared
// state back afterwards. Tests fill the static lists of LeaderboardManager first and then call
// build, because the widgets read those lists as they are made. Opened player cards are caught in
// m_Cards.
class LeaderboardPagesTest : public DialogFixture {
protected:
    // The order matters: old definitions are dropped before the bundled table is loaded, and the
    // localization, macros and player titles are set up only after it. The local player is created
    // last, once the managers it may rely on have been reset.
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        managers::PlayerTitleManager::init();
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        managers::TimeManager::reset();
        // A fixed server time keeps the results from depending on the clock of the machine that
        // runs the tests.
        managers::TimeManager::setServerTime(1000000);
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        Player::reset();
        managers::SaveDataManager::reset();
        services().m_AlliancesUnlocked = true;
        // The id is set before the local player is created and installed, so the record and the
        // global id are in place together when a row compares its player with the local one.
        game::Globals::playerID = kLeaderboardPagesLocalId;
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        // The local player's record is made without loading its saved data, so no load is under
        // way when a test counts records or reads the loading summary.
        options->set("loadBlobData", false);
        m_Local = Player::create(rt::Value(options));
        Player::setPlayer(m_Local);
        // The observer sees each dialog handed over and keeps only player cards; the cast drops
        // the rest. An entry of m_Cards holds three values in this order: the player record, the
        // player info and the flag telling whether the card cleans the player up. The callback
        // holds this fixture's address, so TearDown must take it away.
        game::hud::HudCreationManager::setHandOverObserver([this](const game::hud::dialog::Dialog& dialog, bool) {
            if (const auto* card = dynamic_cast<const game::hud::dialog::PlayerInfoDialog*>(&dialog))
                m_Cards.push_back({rt::Value(card->playerData()), card->playerInfo(), rt::Value(card->cleansUpPlayer())});
        });
    }
    void TearDown() override {
        // The widgets go first, while the managers and bindings they unregister from still exist.
        // The pointer is null when a test has already dropped its root or never built one.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        managers::DialogManager::closeAll();
        // The observer is removed after the dialogs are closed and before the fixture dies; left
        // in place, it would write into the m_Cards of a destroyed object at the next hand-over.
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        game::hud::HudCreationManager::reset();
        m_Local.reset();
        Player::reset();
        managers::SaveDataManager::reset();
        game::Globals::playerID = -1;
        // One test sets the global scale to 2. Not-a-number is put back here so that the value
        // does not reach the tests that run after it.
        game::Globals::s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
        engine::DDLRegistry::reset();
        managers::PlayerInfoManager::reset();
        LeaderboardManager::reset();
        managers::TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // The symbol inside a root holder "R" on the stage.
    template <typename T> std::shared_ptr<T> build(const char* symbol) {
        // The holder is named "R" and the widget "w", so the widget's variables live under "R.w",
        // for example "R.w.friend". Two live roots would share these names, so a test that builds
        // twice cleans up the first root before the second build.
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(widget) << symbol;
        widget->setName("w");
        holder->addChild(widget);
        runtime().stage().addChild(holder);
        // Wrapping the holder creates the elements for the art below it, and m_Root keeps that
        // tree alive. The update that follows lets the new elements take their values before the
        // test reads them.
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        HudManager::update();
        auto element = m_Root->getChildElement<T>();
        EXPECT_TRUE(element) << symbol;
        return element;
    }

    static ButtonElement::PlayerPress tap(ButtonElement& button) {
        // The click lock is cleared first, so the result of a tap does not depend on how recently
        // the test made another one. The update after the press lets its effects reach the rows
        // before the caller checks them.
        ButtonElement::resetClickLock();
        const auto press = button.pressAsPlayer();
        HudManager::update();
        return press;
    }
    // A tap at the centre of a display's stage box.
    void tapAt(const rt::DisplayObject& display) {
        // The box is taken in stage coordinates because the press goes through the stage, which
        // picks the target by position. Unlike tap, this also tests that the display can be hit
        // where it lies.
        const rt::Rectangle box = display.getBounds(&runtime().stage());
        runtime().tap(box.x + box.width / 2, box.y + box.height / 2);
        HudManager::update();
    }

    static std::string text(const HudElement& row, const char* name) {
        const auto field = std::dynamic_pointer_cast<game::hud::HudText>(row.getChildElementByName(name));
        return field ? field->getText() : "<none>";
    }
    static double artY(const char* symbol, const char* child) {
        // Reads the position from a fresh instance of the symbol, so the expected layout follows
        // the art and no layout code has touched it.
        const auto art = art::ArtLibrary::create(symbol);
        return dynamic_cast<rt::DisplayObjectContainer*>(art.get())->getChildByName(child)->y();
    }
    // The rows lie in the child "maskParent", not in the list itself. Its y is the offset that the
    // rows' own positions start from.
    static std::shared_ptr<rt::DisplayObjectContainer> content(const HudElement& list) {
        return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
            list.getDisplayAsContainer()->getChildByName("maskParent"));
    }
    static Player::PlayerPtr recordOf(int32_t id) {
        // Looks through every live player record, so it finds the one a row creates when it starts
        // a load. Null means that no record with this id exists.
        for (const auto& player : Player::allInstances())
            if (player->playerID == id)
                return player;
        return nullptr;
    }
    // Returns the id of the alliance whose dialog is open, or -1 for none, and closes that dialog.
    // Closing it makes each call report only what the taps since the last call have opened.
    static int32_t openedAllianceId() {
        auto* opened = managers::DialogManager::getDialogByType<game::hud::dialog::AllianceDialog>();
        const int32_t id = opened ? opened->viewedAllianceId() : -1;
        if (opened)
            opened->close();
        HudManager::update();
        return id;
    }

    Player::PlayerPtr m_Local;
    std::shared_ptr<HudElement> m_Root;
    // One entry for each player card handed over, in the order of opening; the SetUp observer is
    // its only writer.
    std::vector<game::hud::dialog::PendingDialog::Arguments> m_Cards;
};

TEST_F(LeaderboardPagesTest, ThePlayersPageStartsOnMedalsAndTheLunarButtonSwitchesEveryRow) {
    // The two sorts get different players and different counts, two and three, so the rows cannot
    // pass for the other list's after a switch.
    LeaderboardManager::s_TopPlayersMedals = {leaderboardPlayer(1, 1234567, 5), leaderboardPlayer(2, 30, 9)};
    // The lunar list is given out of order on purpose: 7654321, 999, 1000. The rows are expected
    // as 7,654,321, then 1,000, then 999, which shows that the list is ordered by value. The last
    // two also check that digits are grouped from 1000 up.
    LeaderboardManager::s_TopPlayersLunarJack = {leaderboardPlayer(3, 1, 7654321), leaderboardPlayer(4, 2, 999),
                                                 leaderboardPlayer(5, 3, 1000)};
    auto infos = build<LeaderboardPlayerInfos>("PlayersInfoMC");
    ASSERT_TRUE(infos && infos->list() && infos->medalsButton() && infos->lunarButton());
    auto& list = *infos->list();
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->medalsButton()), "selected");
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->lunarButton()), "deselected");
    EXPECT_EQ(list.leaderboardState(), 0);
    EXPECT_EQ(list.getValue("info").toInt32(), 0);
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(text(*list.rows()[0], "shownValue"), "1,234,567");
    EXPECT_EQ(text(*list.rows()[0], "playerName"), "P1");
    EXPECT_TRUE(leaderboardChildShown(*list.rows()[0], "medal"));
    EXPECT_FALSE(leaderboardChildShown(*list.rows()[0], "lunar"));

    // The shown sort again: nothing rebuilt.
    const int32_t builds = list.setupCount();
    list.setNewList(0);
    EXPECT_EQ(list.setupCount(), builds);

    EXPECT_EQ(tap(*infos->lunarButton()), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->medalsButton()), "deselected");
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->lunarButton()), "selected");
    EXPECT_EQ(list.leaderboardState(), 1);
    EXPECT_EQ(list.getValue("info").toInt32(), 1);
    // The rows are fetched again after the switch, since those of the medals list do not stand for
    // the new one.
    const auto rows = list.rows();
    ASSERT_EQ(rows.size(), 3u);
    const char* const values[] = {"7,654,321", "1,000", "999"};
    const double height = rows[0]->getDisplay()->height();
    const double offset = content(list)->y();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(*rows[i], "shownValue"), values[i]);
        EXPECT_EQ(text(*rows[i], "index$"), std::to_string(i + 1));
        EXPECT_TRUE(leaderboardChildShown(*rows[i], "lunar"));
        EXPECT_FALSE(leaderboardChildShown(*rows[i], "medal"));
        // Rows are stacked with a gap of 10: the third one, at index 2, starts two row heights and
        // 20 below the container's offset.
        EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->y(), offset + static_cast<double>(i) * (height + 10));
        EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->x(), 0);
        EXPECT_TRUE(rows[i]->getDisplay()->cacheAsBitmap());
    }
    // The scroll ends 30 further down than the rows' own end.
    const auto mask = list.getDisplayAsContainer()->getChildByName("mask");
    EXPECT_DOUBLE_EQ(list.scrollEnd(), content(list)->height() - mask->height() + 30);

    // Back to medals through its button.
    EXPECT_EQ(tap(*infos->medalsButton()), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(list.leaderboardState(), 0);
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->medalsButton()), "selected");
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_TRUE(leaderboardChildShown(*list.rows()[1], "medal"));
    EXPECT_EQ(text(*list.rows()[1], "shownValue"), "30");
}

TEST_F(LeaderboardPagesTest, ARefreshRebuildsTheSameOrFewerRowsAndKeepsThemForMore) {
    LeaderboardManager::s_TopPlayersMedals = leaderboardPlayers(10);
    auto list = build<LeaderboardsPlayerScrollCollection>("LeaderboardPlayerScrollCollection");
    ASSERT_TRUE(list);
    // Holding the old rows keeps their memory in use, so a new row can never get an old one's
    // address, and comparing pointers tells a kept row from a rebuilt one.
    const auto first = list->rows();
    ASSERT_EQ(first.size(), 10u);

    // One refresh: the new number of players, and whether the rows from before must survive it as
    // the same objects. Rows are kept only when the list grows.
    struct Case {
        int32_t count;
        bool kept;
    };
    // Ten again: every row anew; twelve: the ten rebound, two added; eight: every row anew.
    const Case cases[] = {{10, false}, {12, true}, {8, false}};
    auto before = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each step starts at another id, 210, 212 and 208, so every index gets a new player. Row
        // 0 goes from P210 to P212 while staying the same object, which proves the rebinding.
        LeaderboardManager::s_TopPlayersMedals = leaderboardPlayers(c.count, 200 + c.count);
        list->refreshList();
        HudManager::update();
        const auto after = list->rows();
        // The counts are checked before the rows are indexed, and the scroll list must match them
        // too: rows left over from the longer list would show up here.
        ASSERT_EQ(after.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(list->scrollObjects().size(), static_cast<size_t>(c.count));
        // Only the indexes present in both lists are compared: ten when the list grows from 10 to
        // 12, eight when it shrinks from 12 to 8.
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            EXPECT_EQ(after[i] == before[i], c.kept) << i;
        // Rows that were replaced must also be cleaned up, not merely dropped from the list, since
        // their bindings would otherwise stay registered.
        if (!c.kept) {
            for (const auto& old : before)
                EXPECT_TRUE(old->isCleanedUp());
        }
        // Rebound rows show their new player.
        for (size_t i = 0; i < after.size(); ++i) {
            ASSERT_TRUE(after[i]->player());
            EXPECT_EQ(after[i]->player()->m_Id, 200 + c.count + static_cast<int32_t>(i));
            EXPECT_EQ(text(*after[i], "playerName"), "P" + std::to_string(200 + c.count + static_cast<int32_t>(i)));
        }
        before = after;
    }

    // Clean-up removes every row's bindings and every row.
    std::vector<std::string> keys;
    // The keys are collected while the rows are alive, and the first loop below shows that they
    // hold values. Without that, finding them empty after the clean-up would prove nothing.
    for (const auto& row : before) {
        keys.push_back(row->getRootName() + ".friend");
        keys.push_back(row->getRootName() + ".index");
    }
    for (const std::string& key : keys)
        EXPECT_FALSE(game::hud::HudVariableManager::getValue(key).isNullish()) << key;
    m_Root->cleanup();
    for (const std::string& key : keys)
        EXPECT_TRUE(game::hud::HudVariableManager::getValue(key).isNullish()) << key;
    EXPECT_TRUE(list->scrollObjects().empty());
    for (const auto& row : before)
        EXPECT_TRUE(row->isCleanedUp());
}

TEST_F(LeaderboardPagesTest, APlayerRowShowsMembersAlliancesAndLaysOutAroundATitle) {
    game::Globals::s_GlobalScale = 2;
    const auto title = managers::PlayerTitleManager::getPlayerTitle(1);
    // The test needs a title that has a background colour, because the tint check below reads
    // through that pointer.
    ASSERT_TRUE(title && title->getBackgroundColor());
    auto requested = leaderboardPlayer(11, 50);
    // With rank 7 the row leaves the alliance name blank, while the plain player of rank 1 still
    // shows "A13".
    requested->m_AllianceRank = 7;
    auto titled = leaderboardPlayer(12, 40, 0, 1);
    auto plain = leaderboardPlayer(13, 30);
    LeaderboardManager::s_TopPlayersMedals = {requested, titled, plain};
    auto list = build<LeaderboardsPlayerScrollCollection>("LeaderboardPlayerScrollCollection");
    ASSERT_TRUE(list && list->rows().size() == 3u);
    const auto rows = list->rows();
    EXPECT_EQ(text(*rows[0], "allianceName"), "");
    EXPECT_EQ(text(*rows[2], "allianceName"), "A13");

    const char* symbol = LeaderboardsPlayerScrollCollection::kRowSymbol;
    const auto art = art::ArtLibrary::create(symbol);
    // The background's own tint is read from an untouched instance. It is the value expected for
    // the untitled row, and later for the titled row once it has lost its title.
    const auto artTint = dynamic_cast<rt::DisplayObjectContainer*>(art.get())->getChildByName("bg")->colorTransform();
    const auto titleText = std::dynamic_pointer_cast<game::hud::HudText>(rows[1]->getChildElementByName("title"));
    const auto name = rows[1]->getChildElementByName("playerName")->getDisplay();
    const auto alliance = rows[1]->getChildElementByName("allianceName")->getDisplay();
    const auto background = rows[1]->getDisplayAsContainer()->getChildByName("bg");
    ASSERT_TRUE(titleText && background);
    const auto& titleDisplay = titleText->getDisplay();
    EXPECT_EQ(titleText->getText(), title->getTitle());
    const auto* field = dynamic_cast<const rt::TextField*>(titleDisplay.get());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->textColor(), title->getTextColor());
    // The name goes above the title and the alliance below it, each overlapping the title's box by
    // 6. With a title at y 40 and 20 high, the alliance is at 54, and a name 24 high is at 22.
    EXPECT_DOUBLE_EQ(alliance->y(), titleDisplay->y() + titleDisplay->height() - 6);
    EXPECT_DOUBLE_EQ(name->y(), titleDisplay->y() - name->height() + 6);
    EXPECT_EQ(background->colorTransform(), *title->getBackgroundColor());
    // The untitled row keeps the art's layout and tint.
    EXPECT_DOUBLE_EQ(rows[2]->getChildElementByName("playerName")->getDisplay()->y(), artY(symbol, "playerName"));
    EXPECT_DOUBLE_EQ(rows[2]->getChildElementByName("allianceName")->getDisplay()->y(), artY(symbol, "allianceName"));
    EXPECT_EQ(rows[2]->getDisplayAsContainer()->getChildByName("bg")->colorTransform(), artTint);

    // Twelve: the titled row is rebound to an untitled player and goes back to the art's layout.
    auto more = leaderboardPlayers(4, 300);
    LeaderboardManager::s_TopPlayersMedals = {requested, plain, plain, more[0]};
    list->refreshList();
    HudManager::update();
    // This must hold before the checks below mean anything: the text, name, alliance and
    // background were taken from the old row object and describe the list only while that row is
    // kept.
    ASSERT_EQ(list->rows()[1], rows[1]);
    EXPECT_EQ(titleText->getText(), "");
    // A rebound row has to undo the title's layout and tint. A row that only set them for titled
    // players would keep the moved name and the colour of the player it showed before.
    EXPECT_DOUBLE_EQ(name->y(), artY(symbol, "playerName"));
    EXPECT_DOUBLE_EQ(alliance->y(), artY(symbol, "allianceName"));
    EXPECT_EQ(background->colorTransform(), artTint);
}

TEST_F(LeaderboardPagesTest, ARowWithoutItsPartsOrItsPlayerSkipsThem) {
    // A row art without "shownValue", "title" and background: the rest is drawn.
    auto holder = rt::Sprite::create();
    // The tree is put together by hand, with the same names build uses, because the parts have to
    // be taken out of the art before the elements are made from it.
    holder->setName("R");
    auto row = art::ArtLibrary::create(LeaderboardsPlayerScrollCollection::kRowSymbol);
    row->setName("w");
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(row.get());
    for (const char* part : {"shownValue", "title", "bg"})
        container->removeChild(container->getChildByName(part).get());
    holder->addChild(row);
    runtime().stage().addChild(holder);
    // The bindings are added before the element exists, so it finds its player at creation. The
    // player has title 1, so the layout for titled rows is reached although the title field and
    // the background are gone.
    game::hud::HudVariableManager::addToHash("R.w.friend",
                                              game::hud::PlayerInfoBinding::of(leaderboardPlayer(21, 5, 0, 1)));
    game::hud::HudVariableManager::addToHash("R.w.info", rt::Value(0));
    m_Root = HudElement::create<HudElement>(holder, nullptr);
    HudManager::update();
    auto element = m_Root->getChildElement<LeaderboardPlayerObject>();
    ASSERT_TRUE(element);
    EXPECT_EQ(text(*element, "playerName"), "P21");
    EXPECT_EQ(text(*element, "allianceName"), "A21");
    // The second half builds under the same names, so the first root and its two values must go;
    // otherwise the bare row would find player 21 still bound to "R.w.friend".
    m_Root->cleanup();
    m_Root.reset();
    game::hud::HudVariableManager::removeHashValue("R.w.friend");
    game::hud::HudVariableManager::removeHashValue("R.w.info");

    // No player: nothing drawn, a tap ignored.
    auto bare = build<LeaderboardPlayerObject>(LeaderboardsPlayerScrollCollection::kRowSymbol);
    ASSERT_TRUE(bare);
    EXPECT_EQ(text(*bare, "playerName"), "");
    EXPECT_EQ(text(*bare, "shownValue"), "");
    EXPECT_FALSE(bare->player());
    // The press itself is accepted even without a player. That it leads nowhere is seen from the
    // empty loading summary and from no card being handed over.
    EXPECT_EQ(tap(*bare), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_TRUE(m_Cards.empty());
}

TEST_F(LeaderboardPagesTest, ATapOpensTheLocalPlayerAtOnceAndAnotherOnceTheRecordIsIn) {
    // The medals fall from 90 to 70, so the rows keep this order: the local player at index 0,
    // then 7 and 8, two players with no record loaded yet.
    LeaderboardManager::s_TopPlayersMedals = {leaderboardPlayer(kLeaderboardPagesLocalId, 90),
                                              leaderboardPlayer(7, 80), leaderboardPlayer(8, 70)};
    auto list = build<LeaderboardsPlayerScrollCollection>("LeaderboardPlayerScrollCollection");
    ASSERT_TRUE(list && list->rows().size() == 3u);
    const auto rows = list->rows();
    // The number of records before any tap. The local player's tap must leave it as it is, since
    // the existing record is used; the first tap on another player adds exactly one.
    const size_t records = Player::allInstances().size();
    EXPECT_EQ(tap(*rows[0]), ButtonElement::PlayerPress::Pressed);
    ASSERT_EQ(m_Cards.size(), 1u);
    // The three values of the card, in the order of the observer: the local record itself and not
    // a copy, the row's player info, and the clean-up flag.
    EXPECT_EQ(m_Cards[0][0].as<Player>(), m_Local);
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(m_Cards[0][1])->m_Id, kLeaderboardPagesLocalId);
    EXPECT_TRUE(m_Cards[0][2].toBoolean());
    EXPECT_EQ(HudManager::loadingSummary(), "");
    EXPECT_EQ(Player::allInstances().size(), records);
    managers::DialogManager::closeAll();
    HudManager::update();

    EXPECT_EQ(tap(*rows[1]), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), kLeaderboardPagesKey + "(x1) ");
    EXPECT_EQ(m_Cards.size(), 1u);
    // The tap has created the record of player 7, but its data is not in yet. The card count is
    // still one, so the row is waiting for the loaded event.
    const Player::PlayerPtr record = recordOf(7);
    ASSERT_TRUE(record);
    // A second tap while loading starts no second load (the mend).
    rows[1]->trigger();
    EXPECT_EQ(HudManager::loadingSummary(), kLeaderboardPagesKey + "(x1) ");
    // Both presses together have made a single record, and the key above is still counted once, so
    // one loaded event is enough to end the wait.
    EXPECT_EQ(Player::allInstances().size(), records + 1);
    // The test sends the loaded event itself, in place of a reply. The waiting row then hands over
    // the card with this same record and ends the loading key.
    record->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    HudManager::update();
    ASSERT_EQ(m_Cards.size(), 2u);
    EXPECT_EQ(m_Cards[1][0].as<Player>(), record);
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(m_Cards[1][1])->m_Id, 7);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    managers::DialogManager::closeAll();
    HudManager::update();

    // Clean-up while a load is pending ends the key (the mend).
    EXPECT_EQ(tap(*rows[2]), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(HudManager::loadingSummary(), kLeaderboardPagesKey + "(x1) ");
    const Player::PlayerPtr pending = recordOf(8);
    ASSERT_TRUE(pending);
    m_Root->cleanup();
    EXPECT_EQ(HudManager::loadingSummary(), "");
    // The row must stop listening when it is cleaned up. The event sent next arrives after the row
    // is gone, and the count stays at two because no third card is opened.
    EXPECT_FALSE(pending->hasEventListener(Player::EVENT_PLAYER_DATA_LOADED));
    pending->dispatchEventWith(Player::EVENT_PLAYER_DATA_LOADED);
    EXPECT_EQ(m_Cards.size(), 2u);
}

TEST_F(LeaderboardPagesTest, TheAlliancesPageSortsSetTheHardWipeAndTheRowsTheirValues) {
    auto medals = leaderboardAlliances(10);
    // The first alliance gets a number with two separators, so that the row's text, "1,234,567",
    // checks the formatting as well as the value.
    medals[0]->m_Trophies = 1234567;
    LeaderboardManager::s_TopAlliancesMedals = medals;
    LeaderboardManager::s_TopAlliancesOccupation = leaderboardAlliances(3, 50);
    LeaderboardManager::s_TopAlliancesOccupation[0]->m_ChallengesWon = 4321;
    auto a = leaderboardAlliance(90, 1);
    auto b = leaderboardAlliance(91, 1);
    // Only one side is given an opponent and only that side is in the list, which is enough for
    // the challenge sort to have a pair to draw.
    a->m_OpposingAlliance = b;
    LeaderboardManager::s_TopAlliancesChallenges = {a};
    auto infos = build<LeaderboardAllianceInfos>("AlliancesInfoMC");
    ASSERT_TRUE(infos && infos->list() && infos->medalsButton() && infos->occupationButton() &&
                infos->challengeButton());
    auto& list = *infos->list();
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->medalsButton()), "selected");
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->occupationButton()), "deselected");
    EXPECT_EQ(game::hud::leaderboardSortLabel(infos->challengeButton()), "deselected");
    EXPECT_EQ(list.leaderboardState(), 0);
    EXPECT_FALSE(list.hardWipe());
    ASSERT_EQ(list.rows().size(), 10u);
    const auto firstRow = list.rows()[0];
    EXPECT_EQ(text(*firstRow, "shownValue"), "1,234,567");
    EXPECT_EQ(text(*firstRow, "allianceName"), "L1");
    EXPECT_EQ(text(*firstRow, "allianceMotto"), "motto 1");
    EXPECT_EQ(text(*firstRow, "index$"), "1");
    EXPECT_TRUE(leaderboardChildShown(*firstRow, "medal"));

    // Medals growing to twelve keep the ten rows; staying at ten rebuilds them.
    const auto ten = list.rows();
    // Growing from ten to twelve rebinds the first ten rows and adds two. The variable ten keeps
    // the old rows alive, so equal pointers do mean the same rows.
    LeaderboardManager::s_TopAlliancesMedals = leaderboardAlliances(12);
    list.refreshList();
    HudManager::update();
    ASSERT_EQ(list.rows().size(), 12u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(list.rows()[i], ten[i]);
    // The list shrinks from twelve to ten here, so all its rows are made anew and row 0 is no
    // longer the object it was.
    LeaderboardManager::s_TopAlliancesMedals = leaderboardAlliances(10);
    list.refreshList();
    HudManager::update();
    ASSERT_EQ(list.rows().size(), 10u);
    EXPECT_NE(list.rows()[0], ten[0]);

    // One tap on a sort button and what must follow: the list's state, whether a hard wipe is set,
    // and the button's name for the trace.
    struct Step {
        ButtonElement* button;
        int32_t state;
        bool hardWipe;
        const char* selected;
    };
    // The order of the steps matters. Going from medals to occupation needs no hard wipe, as both
    // use the same kind of row. Entering the pairs sets it, and so does leaving them, so the last
    // step expects true although medals began with false.
    const Step steps[] = {{infos->occupationButton().get(), 1, false, "occupation"},
                          {infos->challengeButton().get(), 2, true, "challenge"},
                          {infos->medalsButton().get(), 0, true, "medals"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.selected);
        EXPECT_EQ(tap(*step.button), ButtonElement::PlayerPress::Pressed);
        EXPECT_EQ(list.leaderboardState(), step.state);
        EXPECT_EQ(list.hardWipe(), step.hardWipe);
        EXPECT_EQ(list.getValue("info").toInt32(), step.state);
        const std::shared_ptr<ButtonElement> buttons[] = {infos->medalsButton(), infos->occupationButton(),
                                                          infos->challengeButton()};
        // All three buttons are checked after each tap, so a button that stays selected next to
        // the new one is caught.
        for (const auto& button : buttons)
            EXPECT_EQ(game::hud::leaderboardSortLabel(button), button.get() == step.button ? "selected" : "deselected");
        if (step.state == 1) {
            ASSERT_EQ(list.rows().size(), 3u);
            EXPECT_EQ(text(*list.rows()[0], "shownValue"),
                      managers::LocalizationManager::msg("leaderboard_alliance_wins",
                                                         rt::Value(rt::Array::create(std::vector<rt::Value>{rt::Value("4,321")}))));
            // The text expected above comes from the same message call. This line makes sure that
            // the message really contains the number, so two equal texts without it would not
            // pass.
            EXPECT_NE(text(*list.rows()[0], "shownValue").find("4,321"), std::string::npos);
            EXPECT_FALSE(leaderboardChildShown(*list.rows()[0], "medal"));
        }
    }
    // After leaving the pairs every refresh rebuilds, even a growing list, until the sort changes.
    ASSERT_EQ(list.rows().size(), 10u);
    auto rows = list.rows();
    // Growing from ten to twelve would normally keep the rows. The hard wipe set on leaving the
    // pairs is still in force, so this refresh rebuilds them and cleans up the old ones.
    LeaderboardManager::s_TopAlliancesMedals = leaderboardAlliances(12);
    list.refreshList();
    HudManager::update();
    ASSERT_EQ(list.rows().size(), 12u);
    EXPECT_NE(list.rows()[0], rows[0]);
    EXPECT_TRUE(rows[0]->isCleanedUp());
    EXPECT_TRUE(leaderboardChildShown(*list.rows()[0], "medal"));
    // The refresh has brought new records, so the first row shows the helper's 500 trophies and no
    // longer the 1,234,567 set at the start.
    EXPECT_EQ(text(*list.rows()[0], "shownValue"), "500");
}

TEST_F(LeaderboardPagesTest, ChallengePairsShowEachPairOnceAndAnEntryWithoutOpponentOneSided) {
    auto a = leaderboardAlliance(1, 0);
    auto b = leaderboardAlliance(2, 0);
    auto c = leaderboardAlliance(3, 0);
    auto d = leaderboardAlliance(4, 0);
    auto lone = leaderboardAlliance(5, 0);
    a->m_OpposingAlliance = b;
    // B's entry names A again: a copy, as a reply makes one per entry.
    auto bEntry = leaderboardAlliance(2, 0);
    bEntry->m_OpposingAlliance = leaderboardAlliance(1, 0);
    c->m_OpposingAlliance = d;
    // Four entries give three rows. The entry 1 against 2 is drawn, 2 against 1 is the same pair
    // and is skipped, 3 against 4 is drawn, and 5 stands alone. The second entry shares no objects
    // with the first, so the pair has to be recognised by its ids.
    LeaderboardManager::s_TopAlliancesChallenges = {a, bEntry, c, lone};
    auto list = build<LeaderboardsAllianceScrollCollection>("LeaderboardAllianceScrollCollectionMC");
    ASSERT_TRUE(list);
    // The list is built without the page around it, so there are no sort buttons, and the test
    // selects the pairs, state 2, itself.
    list->setNewList(2);
    HudManager::update();
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 3u);
    // Writes a row as the ids of its two sides, with -1 for a side that is not bound: "1/2" for a
    // full pair, "5/-1" for the entry without an opponent.
    const auto sides = [](const HudElement& row) {
        const auto one = game::hud::LeaderboardAllianceBinding::alliance(row.getValue("alliance"));
        const auto two = game::hud::LeaderboardAllianceBinding::alliance(row.getValue("allianceTwo"));
        return std::to_string(one ? one->m_Id : -1) + "/" + std::to_string(two ? two->m_Id : -1);
    };
    EXPECT_EQ(sides(*rows[0]), "1/2");
    EXPECT_EQ(sides(*rows[1]), "3/4");
    // The entry without an opponent: the one side, "allianceTwo" unbound (the mend).
    EXPECT_EQ(sides(*rows[2]), "5/-1");
    EXPECT_TRUE(game::hud::HudVariableManager::getValue(rows[2]->getRootName() + ".allianceTwo").isNullish());
    // The right half is hidden on the one-sided row. The next check, on a full pair, shows that
    // the art does have this child, so the result here is not just a missing name.
    EXPECT_FALSE(leaderboardChildShown(*rows[2], "rightTeam"));
    EXPECT_TRUE(leaderboardChildShown(*rows[0], "rightTeam"));
    const double height = rows[0]->getDisplay()->height();
    const double offset = content(*list)->y();
    for (size_t r = 0; r < rows.size(); ++r) {
        // Pairs use a row symbol of their own. This is why switching to or from this state cannot
        // rebind the rows that are there.
        EXPECT_TRUE(art::isSymbol(rows[r]->getDisplay().get(), LeaderboardsAllianceScrollCollection::kChallengeRowSymbol));
        EXPECT_DOUBLE_EQ(rows[r]->getDisplay()->y(), offset + static_cast<double>(r) * (height + 10));
    }
    // The halves show their sides' names.
    std::vector<std::string> names;
    // Each half binds its fields under its own side's name, so the text to read depends on which
    // half it is. The order of the names also checks that the left half comes first.
    rows[0]->forEachChildElement([&](HudElement& half) {
        const bool right = half.getDisplay()->name() == "rightTeam";
        names.push_back(text(half, right ? "allianceTwo$m_Name" : "alliance$m_Name"));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"L1", "L2"}));
    // A refresh in the pairs' state builds them anew.
    list->refreshList();
    HudManager::update();
    ASSERT_EQ(list->rows().size(), 3u);
    EXPECT_TRUE(rows[0]->isCleanedUp());
}

TEST_F(LeaderboardPagesTest, AChallengeTeamShowsADescriptionOfTheLongestLengthWholeAtItsSizeAboveItsPoints) {
    constexpr size_t kLongest = managers::AllianceManager::kAllianceDescriptionMaxLength;
    const std::string W(1, 'W');
    // Descriptions of the longest length in the widest signs, as words that
    // each fit a line: a field that cannot hold them all shrinks their size.
    const struct {
        // The text and the number of lines it must take. All the texts have the same length; they
        // differ in the width of their signs and in where the words break.
        std::string description;
        int lines;
    } cases[] = {
        {"Wild Warriors of the Moon!", 1},
        {std::string(14, 'W') + " " + std::string(11, 'W'), 2},
        {std::string(12, '@') + " " + std::string(13, '@'), 2},
        // A short first word pushes a line-long one down: three lines. (Fifteen
        // W's sit at the line's very edge: after some other tests of the program
        // they measure a pixel over it, so the long word is fourteen.)
        {W + W + " " + std::string(14, 'W') + " " + std::string(8, 'W'), 3},
    };
    for (const auto& c : cases) {
        // Ties the texts to the limit. Each has 26 characters, for example 14 + 1 + 11, so if the
        // limit changes the test stops here instead of quietly checking texts that are no longer
        // the longest.
        ASSERT_EQ(c.description.size(), kLongest) << c.description;
        auto left = leaderboardAlliance(1, 0);
        auto right = leaderboardAlliance(2, 0);
        // Both sides get the same description, so each case checks the left and the right half.
        left->m_Description = right->m_Description = c.description;
        left->m_OpposingAlliance = right;
        LeaderboardManager::s_TopAlliancesChallenges = {left};
        auto list = build<LeaderboardsAllianceScrollCollection>("LeaderboardAllianceScrollCollectionMC");
        ASSERT_TRUE(list);
        list->setNewList(2);
        HudManager::update();
        ASSERT_EQ(list->rows().size(), 1u);
        // The count proves that the checks in the callback ran for both halves; with no half
        // visited, they would all pass unseen. It is raised first because a failed assertion in
        // the callback leaves only the callback.
        int halves = 0;
        list->rows()[0]->forEachChildElement([&](HudElement& half) {
            ++halves;
            const std::string side = half.getDisplay()->name() == "rightTeam" ? "allianceTwo" : "alliance";
            const std::string at = side + ": " + c.description;
            auto* panel = half.getDisplayAsContainer();
            auto* field = dynamic_cast<rt::TextField*>(panel->getChildByName(side + "$m_Description").get());
            const auto points = panel->getChildByName(side + "$m_ChallengePoints");
            ASSERT_TRUE(field && points) << at;
            EXPECT_EQ(field->text(), c.description) << at;
            // The full size of 11 must be kept. A smaller one means that the field has shrunk its
            // text to make it fit.
            EXPECT_EQ(field->getTextFormat().size, 11.0) << at;
            EXPECT_EQ(field->numLines(), c.lines) << at;
            // Every line in view inside the box (2-pixel gutters), the box above the points.
            EXPECT_EQ(field->maxScrollV(), 1) << at;
            EXPECT_LE(field->textHeight() + 4, field->height()) << at;
            EXPECT_LE(field->y() + field->height(), points->y()) << at;
            EXPECT_LE(points->y() + points->height(), panel->height()) << at;
        });
        EXPECT_EQ(halves, 2);
        // Each case builds under the same names again, so this root is cleaned up and released
        // before the next one takes its place.
        m_Root->cleanup();
        m_Root.reset();
        HudManager::update();
    }
}

TEST_F(LeaderboardPagesTest, ATapOnAnAllianceRowOpensThatRowsAlliance) {
    // The ids run from 60 to 64, so the id that opens names the row that was hit: the row at index
    // 3 is alliance 63.
    LeaderboardManager::s_TopAlliancesMedals = leaderboardAlliances(5, 60);
    auto list = build<LeaderboardsAllianceScrollCollection>("LeaderboardAllianceScrollCollectionMC");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 5u);
    auto container = content(*list);
    ASSERT_TRUE(container);
    // The container holds only rows: the row at child index 3 is entry 3.
    const auto row3 = list->rows()[3];
    ASSERT_EQ(container->getChildIndex(row3->getDisplay().get()), 3);
    tapAt(*row3->getDisplay());
    EXPECT_EQ(openedAllianceId(), 63);

    // Something else in the container before the rows: still the tapped row's alliance (the mend).
    auto stray = rt::Sprite::create();
    // The extra child moves each row up by one index, so row 3 is now child 4. Taking the child
    // index for the entry would open 64, and 61 for the first row; the right answers are still 63
    // and 60.
    container->addChildAt(stray, 0);
    ASSERT_EQ(container->getChildIndex(row3->getDisplay().get()), 4);
    tapAt(*row3->getDisplay());
    EXPECT_EQ(openedAllianceId(), 63);
    tapAt(*list->rows()[0]->getDisplay());
    EXPECT_EQ(openedAllianceId(), 60);

    // A tap outside every row opens nothing.
    const auto last = list->rows().back()->getDisplay()->getBounds(&runtime().stage());
    runtime().tap(last.x + last.width / 2, last.y + last.height + 5);
    HudManager::update();
    EXPECT_EQ(openedAllianceId(), -1);
}

// ---- the window ----

namespace {

using game::hud::dialog::LeaderboardsDialog;

// The window over an instance of its art without the named children.
class PartialLeaderboardsDialog : public LeaderboardsDialog {
public:
    explicit PartialLeaderboardsDialog(const std::vector<std::string>& without)
        : LeaderboardsDialog(artWithout(without)) {}

private:
    // This has to be static: it runs to produce the argument of the base constructor, when no part
    // of the object exists yet. It works on a new instance of the art, so other windows keep their
    // children.
    static DisplayPtr artWithout(const std::vector<std::string>& without) {
        auto art = art::ArtLibrary::create(kArtSymbol);
        auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
        for (const std::string& name : without)
            if (auto child = container->getChildByName(name))
                container->removeChild(child.get());
        return art;
    }
};

} // namespace

// Adds the whole window to the fixture of the pages. Requests are held back and noted in m_Sent,
// so a test can tell exactly what the window asked for while no reply ever comes in.
class LeaderboardsWindowTest : public LeaderboardPagesTest {
protected:
    void SetUp() override {
        LeaderboardPagesTest::SetUp();
        // The manager is set up only if it is not running already. The base TearDown resets it, so
        // each test starts with a new queue.
        if (!managers::TransactionManager::inited())
            managers::TransactionManager::init();
        // Recorded, never sent.
        managers::TransactionManager::setSendingHeld(true);
        managers::TransactionManager::setQueueObserver(
            [this](std::string_view service, const rt::ArrayPtr& params) {
                // Notes the service's name and, when there are parameters, the first one after a
                // space. A call with no parameters is noted by its name alone.
                m_Sent.push_back(std::string(service) + (params && params->length() ? " " + params->at(0).toString() : ""));
            });
        // The lists are filled before a window is opened, so its boards have rows without asking
        // for any. The two players' lists use different ids, from 101 and from 301.
        LeaderboardManager::s_TopPlayersMedals = leaderboardPlayers(3);
        LeaderboardManager::s_TopPlayersLunarJack = leaderboardPlayers(3, 301);
        LeaderboardManager::s_TopAlliancesMedals = leaderboardAlliances(2);
    }
    void TearDown() override {
        // The observer goes first, as it writes into this object's m_Sent; then sending is
        // released, so the hold does not last beyond this test. Both come before the base
        // TearDown, which resets the manager.
        managers::TransactionManager::setQueueObserver(nullptr);
        managers::TransactionManager::setSendingHeld(false);
        LeaderboardPagesTest::TearDown();
    }
    std::shared_ptr<LeaderboardsDialog> open() {
        auto window = game::hud::HudCreationManager::leaderboardsDialog();
        HudManager::update();
        return window;
    }
    // The boards shown and the tabs' looks: "P A T" upper case when shown / selected.
    static std::string shown(const LeaderboardsDialog& window) {
        // Adding 32 turns an ASCII capital into its small letter, so 'P' becomes 'p'. "pAt pAt"
        // means that the alliances board is the only one visible and its tab the only one
        // selected.
        const auto mark = [](bool on, char letter) { return std::string(1, on ? letter : static_cast<char>(letter + 32)); };
        return mark(window.playersBoard()->getDisplay()->visible(), 'P') +
               mark(window.alliancesBoard()->getDisplay()->visible(), 'A') +
               mark(window.tournamentsBoard()->getDisplay()->visible(), 'T') + " " +
               mark(game::hud::leaderboardSortLabel(window.playersButton()) == "selected", 'P') +
               mark(game::hud::leaderboardSortLabel(window.alliancesButton()) == "selected", 'A') +
               mark(game::hud::leaderboardSortLabel(window.tournamentsButton()) == "selected", 'T');
    }

    // The requests queued since SetUp, in their order; empty means that the window has asked for
    // nothing.
    std::vector<std::string> m_Sent;
};

TEST_F(LeaderboardsWindowTest, OpensOnThePlayersBoardWithoutARequestAndTheTabsSwitchBoards) {
    auto window = open();
    ASSERT_TRUE(window && window->playersBoard() && window->alliancesBoard() && window->tournamentsBoard());
    ASSERT_TRUE(window->playersButton() && window->alliancesButton() && window->tournamentsButton());
    EXPECT_EQ(window->m_DialogFlag, 48u);
    EXPECT_EQ(shown(*window), "Pat Pat");
    EXPECT_TRUE(m_Sent.empty());
    // The players' own sort: lunar stolen.
    ASSERT_EQ(tap(*window->playersBoard()->lunarButton()), ButtonElement::PlayerPress::Pressed);
    // Taken after the change to lunar, so any rebuild caused by the tabs would raise the count
    // above it.
    const int32_t builds = window->playersBoard()->list()->setupCount();
    struct Case {
        std::shared_ptr<ButtonElement> tab;
        int32_t state;
        const char* shown;
    };
    // The first step taps the tab that is already selected, which must change nothing. The last
    // one returns to the players, so a board that was hidden and is shown again is covered too.
    for (const Case& c : {Case{window->playersButton(), 0, "Pat Pat"}, Case{window->alliancesButton(), 1, "pAt pAt"},
                          Case{window->tournamentsButton(), 2, "paT paT"}, Case{window->playersButton(), 0, "Pat Pat"}}) {
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(tap(*c.tab), ButtonElement::PlayerPress::Pressed);
        EXPECT_EQ(window->leaderboardState(), c.state);
        EXPECT_EQ(shown(*window), c.shown);
    }
    EXPECT_EQ(game::hud::leaderboardSortLabel(window->playersBoard()->lunarButton()), "selected");
    EXPECT_EQ(window->playersBoard()->list()->leaderboardState(), 1);
    // Switching tabs only shows and hides the boards. The same count of set-ups proves that the
    // players' rows were not built again on the way back.
    EXPECT_EQ(window->playersBoard()->list()->setupCount(), builds);
    EXPECT_TRUE(m_Sent.empty());
}

// The reply's side is the loopback's (FriendsLeaderboardsStandin).
TEST_F(LeaderboardsWindowTest, ARefreshAsksOnceAndWaitsWithTheBoardShownKept) {
    auto window = open();
    ASSERT_TRUE(window && window->refreshButton());
    // Another board than the opening one is chosen first. If the refresh took the window back to
    // its start, the last check would read "Pat Pat".
    ASSERT_EQ(tap(*window->tournamentsButton()), ButtonElement::PlayerPress::Pressed);
    ASSERT_EQ(tap(*window->refreshButton()), ButtonElement::PlayerPress::Pressed);
    // A second press before the reply asks nothing more (its wait would never end).
    window->refreshButton()->trigger();
    // Two presses, one request: the second is ignored while the first is waiting. Sending is held,
    // so the wait is still on when the loading summary is read below.
    EXPECT_EQ(m_Sent, std::vector<std::string>{"getLeaderboardTopPlayersAndAlliances false"});
    EXPECT_NE(HudManager::loadingSummary().find("LeaderboardsDialog:onRefreshLeaderboards"), std::string::npos);
    EXPECT_EQ(shown(*window), "paT paT");
}

TEST_F(LeaderboardsWindowTest, AWindowWithoutABoardOrTabLogsOnceAndItsTabsDoNothing) {
    // The first window lacks a board and the second a tab, so both kinds of missing part are
    // tried.
    for (const std::vector<std::string>& without :
         {std::vector<std::string>{"tournaments"}, std::vector<std::string>{"alliancesTab"}}) {
        SCOPED_TRACE(without[0]);
        managers::DialogManager::closeAll();
        // The log is emptied just before the window is made, so the count below covers this window
        // alone and not the one from the round before.
        logLines.clear();
        auto window = game::hud::HudElement::create<PartialLeaderboardsDialog>(without);
        HudManager::update();
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                                [](const std::string& line) { return line.find("LeaderboardsDialog") != std::string::npos; }),
                  1);
        // The tab that was taken out of the art is null here and is passed over. The ones that
        // remain are tapped, and the window must stay on the players' state even so.
        for (const auto& tab : {window->playersButton(), window->alliancesButton(), window->tournamentsButton()})
            if (tab)
                tap(*tab);
        EXPECT_EQ(window->leaderboardState(), LeaderboardsDialog::kLeaderboardPlayers);
        // This window is made directly and m_Root does not hold it, so the test cleans it up
        // itself before the next round or the TearDown.
        window->cleanup();
    }
}

} // namespace vex::test
