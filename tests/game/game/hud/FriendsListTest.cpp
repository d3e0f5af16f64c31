// The friends window's list and friend rows over the bundled art and a
// loaded main player: what waits to be claimed (counts, reward gifts in
// their order, claims), the friends merged from both platforms and sorted by
// medals, the two pages' rows and their release, and a friend row's badges,
// alliance, gift button and tap.

#include "game/hud/social/FriendPanel.h"
#include "game/hud/social/FriendsScrollCollection.h"

#include "game/game/hud/HomeScreenFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingSocialDialogs.h"
#include "game/session/GiftBindings.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/loot/GiftServices.h"
#include "managers/session/TransactionManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include "game/hud/social/PlayerInfoDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

using game::hud::FriendPanel;
using game::hud::FriendsScrollCollection;
using managers::ios::FacebookManager;
using managers::ios::FriendPlayerInfo;
using managers::ios::GameCenterManager;

namespace {

// The amount doubles as a mark: the tests give each reward its own value and can then tell which
// one a row was bound to.
std::shared_ptr<engine::RewardTag> friendsListLunar(double value) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->m_Value = value;
    return reward;
}

// The source is a bit: 1 for Game Center, 2 for Facebook. A friend found on both carries 1 | 2 = 3
// after the merge.
std::shared_ptr<FriendPlayerInfo> friendsListFriend(int32_t id, const std::string& name, uint32_t source) {
    auto info = std::make_shared<FriendPlayerInfo>();
    info->m_PlayerId = id;
    info->m_PlayerName = name;
    info->m_FriendSource = source;
    return info;
}

} // namespace

// The list's gifts, the player summaries and the platform friends are all static state, so the
// fixture clears them before and after each test. A test fills that state first and builds the
// list afterwards, then switches pages to make rows appear.
class FriendsListTest : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        // One gift slot a day.
        load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{1}}}});
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        resetPlatforms();
        // Records the arguments of each player card handed over and ignores other dialogs. The
        // lambda holds this fixture, so TearDown has to remove it before the fixture is gone.
        game::hud::HudCreationManager::setHandOverObserver([this](const game::hud::dialog::Dialog& dialog, bool) {
            if (const auto* card = dynamic_cast<const game::hud::dialog::PlayerInfoDialog*>(&dialog))
                m_Cards.push_back({rt::Value(card->playerData()), card->playerInfo(), rt::Value(card->cleansUpPlayer())});
        });
    }
    void TearDown() override {
        // Some tests clean up and drop the root themselves to check what is released, so it may
        // already be empty here.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        // The observer goes before the managers are reset, so nothing done during their reset can
        // still reach the fixture.
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        game::hud::HudCreationManager::reset();
        managers::DialogManager::reset();
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        // Clears gift services that a test may have installed, so the next test starts without
        // them.
        managers::GiftServices::install(nullptr);
        managers::TransactionManager::reset();
        resetPlatforms();
        HomeScreenFixture::TearDown();
    }
    // Resetting the two friend lists leaves no list at all, which is not the same as an empty one;
    // the access and login flags go back to false with them.
    static void resetPlatforms() {
        GameCenterManager::s_CanViewGameCenter = false;
        GameCenterManager::s_PlayerFriends.reset();
        FacebookManager::s_CanAccessFacebook = false;
        FacebookManager::s_LoggedIn = false;
        FacebookManager::s_PlayerFriends.reset();
    }
    // A summary in the cache, as a server reply would leave it.
    static void summary(int32_t id, const std::string& name, int32_t medals, int32_t rank = 9) {
        auto object = rt::Object::create();
        object->set("player_id", rt::Value(id));
        object->set("username", rt::Value(name));
        object->set("medals", rt::Value(medals));
        object->set("level", rt::Value(12));
        // A rank above 4 leaves the alliance fields out altogether. The default 9 and the 7 used
        // for one friend therefore give a player without any alliance, while rank 1 gives a named
        // one.
        if (rank <= 4) {
            object->set("alliance_id", rt::Value(3));
            object->set("alliance_rank", rt::Value(rank));
            object->set("alliance_name", rt::Value("Moonwardens"));
        }
        managers::PlayerInfoManager::playerInfoFromObject(rt::Value(object));
    }
    // Game Center [A 10, B 5], Facebook [A 10, C 7].
    static void threeFriends(bool facebookAccess = true) {
        // The medals come from these cached summaries, not from the platform lists, so they have
        // to be in place before a list is built. The values differ from the order of the ids:
        // sorting by medals gives A 10, C 7, B 5.
        summary(501, "A", 10);
        summary(502, "B", 5);
        summary(503, "C", 7);
        GameCenterManager::s_CanViewGameCenter = true;
        GameCenterManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{
            friendsListFriend(501, "A", 1), friendsListFriend(502, "B", 1)};
        // Only access is set here. The login flag stays false, and the Facebook badge on a row
        // depends on it.
        FacebookManager::s_CanAccessFacebook = facebookAccess;
        FacebookManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{
            friendsListFriend(501, "A", 2), friendsListFriend(503, "C", 2)};
    }
    static std::vector<std::string> names(const std::vector<FriendsScrollCollection::InfoPtr>& friends) {
        std::vector<std::string> shown;
        for (const auto& info : friends)
            shown.push_back(info->m_Name);
        return shown;
    }
    // The name given here is the first part of the variable paths of the list's rows, as in
    // "friends." + row name + ".friend".
    std::shared_ptr<FriendsScrollCollection> list() {
        return build<FriendsScrollCollection>("FriendsScrollCollectionMC", "friends");
    }

    // One entry for each card opened: the player shown, the friend's summary, and whether the card
    // cleans up the player.
    std::vector<game::hud::dialog::PendingDialog::Arguments> m_Cards;
};

TEST_F(FriendsListTest, CountsRewardGiftsInTheirOrderAndSortIndexesOfTodaysTimes) {
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 0);
    // The last argument is the sort index, lowest first: b at -3, c at 0, a at 5. The second "a"
    // is dropped, not merged: had it replaced the first, its -99 would put "a" at the front.
    FriendsScrollCollection::addRewardGift("a", 3, friendsListLunar(1), "", 5);
    FriendsScrollCollection::addRewardGift("b", 3, friendsListLunar(2), "Vessa", -3);
    FriendsScrollCollection::addRewardGift("a", 3, friendsListLunar(9), "", -99);
    FriendsScrollCollection::addRewardGift("c", 3, friendsListLunar(3), "", 0);
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 3);
    FriendsScrollCollection::setDailyBonusGift(friendsListLunar(50));
    auto gifts = rt::Array::create();
    for (int k = 0; k < 3; ++k)
        gifts->push(rt::Value(std::make_shared<managers::vo::GiftVO>()));
    FriendsScrollCollection::populateGiftsFromLoad(gifts);
    // Three reward gifts, one daily bonus and three loaded gifts make 7.
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 7);
    // Gifts are matched as objects: a new gift that is not in the list removes nothing, while the
    // second loaded one brings the count to 6.
    FriendsScrollCollection::removeThisGift(std::make_shared<managers::vo::GiftVO>());
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 7);
    FriendsScrollCollection::removeThisGift(gifts->at(1).as<managers::vo::GiftVO>());
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 6);

    // The gifts page: daily bonus, reward gifts by sort index, then the gifts sent; 21 apart with the bonus.
    auto shown = list();
    ASSERT_TRUE(shown);
    // Asking for the page already shown does nothing, so the list is sent through the news page
    // first to be sure that the gifts page is built from the current gifts.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    const auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(FriendsScrollCollection::rewardGiftIds(), (std::vector<std::string>{"b", "c", "a"}));
    const std::vector<std::string> names = {"b", "c", "a"};
    // Row 0 is the daily bonus, so reward gift k sits in row k + 1. The row's name ends in the
    // gift's id.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(rows[k + 1]->getDisplay()->name(),
                  std::string(FriendsScrollCollection::kRewardGiftRowSymbol) + "_rg_" + names[k]);
    double y = 0;
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(row->getDisplay()->x(), 32);
        EXPECT_DOUBLE_EQ(row->getDisplay()->y(), y);
        // The fraction is cut after each row, not once at the end, so it does not add up down the
        // page. A first row 60.5 high would put the second at 81, since 0 + 21 + 60.5 = 81.5.
        y = std::trunc(y + 21 + row->getDisplay()->height());
    }
    // Row 1 belongs to "b", so it must hold that gift's amount and sender and not those of the
    // gift added first.
    EXPECT_EQ(rows[1]->getValue("reward").as<engine::RewardTag>()->m_Value, 2);
    EXPECT_EQ(rows[1]->getValue("info").toString(), "Vessa");

    // Saved records of today's times: the newer first, though its index passes 32 bits.
    FriendsScrollCollection::reset();
    // The indexes are -180000000000 and -182536110100, so the newer one is lower and comes first.
    // Cut to 32 bits they would become 388626432 and 2147483628, and the order would turn round.
    // The LL suffixes keep the multiplication itself in 64 bits.
    FriendsScrollCollection::addRewardGift("older", 3, friendsListLunar(1), "", -100LL * 1800000000LL);
    FriendsScrollCollection::addRewardGift("newer", 3, friendsListLunar(1), "", -100LL * 1825361101LL);
    // The list built earlier is used again: its rows are replaced when the page is entered anew,
    // though the gifts behind them were reset in between.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    EXPECT_EQ(FriendsScrollCollection::rewardGiftIds(), (std::vector<std::string>{"newer", "older"}));
    ASSERT_EQ(shown->rowElements().size(), 2u);
    // No daily bonus: 20 apart.
    EXPECT_DOUBLE_EQ(shown->rowElements()[1]->getDisplay()->y(),
                     std::trunc(20 + shown->rowElements()[0]->getDisplay()->height()));
}

TEST_F(FriendsListTest, ClaimsGrantOnceAndAnUnknownIdDoesNothing) {
    recordEvents(*m_Player, {game::Player::kEventRecievedGift});
    // The total is compared with this starting value, so the saved record need not begin at zero.
    const int32_t bonuses = m_Player->m_PlayerSaveData->getTotalDailyBonusGiven();
    FriendsScrollCollection::setDailyBonusGift(friendsListLunar(50));
    FriendsScrollCollection::claimDailyBonus();
    // The second claim finds the bonus gone. It must neither raise the saved total nor send the
    // event again.
    FriendsScrollCollection::claimDailyBonus();
    EXPECT_FALSE(FriendsScrollCollection::getDailyBonus());
    EXPECT_EQ(m_Player->m_PlayerSaveData->getTotalDailyBonusGiven(), bonuses + 1);
    // Compared by prefix, so any text recorded after the event's name does not matter.
    EXPECT_EQ(std::count_if(m_Events.begin(), m_Events.end(),
                            [](const std::string& e) { return e.starts_with(game::Player::kEventRecievedGift); }),
              1);

    FriendsScrollCollection::addRewardGift("r1", FriendsScrollCollection::kGiftSourceSpecialEvent,
                                           friendsListLunar(30), "", 1);
    // An id that is not waiting leaves the count at 1. The right id then takes it to 0, and
    // claiming it again changes nothing.
    FriendsScrollCollection::claimRewardGift("nope");
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 1);
    FriendsScrollCollection::claimRewardGift("r1");
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 0);
    FriendsScrollCollection::claimRewardGift("r1");
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 0);
}

TEST_F(FriendsListTest, FriendsMergeOnceFromThreeSortByMedalsAndTheirPageRebuilds) {
    threeFriends();
    auto shown = list();
    ASSERT_TRUE(shown);
    EXPECT_EQ(names(shown->allFriends()), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(shown->getTotalFriendsCount(), 3);
    // A is on both platforms and appears once, with both source bits: 1 | 2 = 3.
    EXPECT_EQ(shown->allFriends()[0]->m_FriendSource, 3u);
    // The merge writes into the platform's own friend record as well, so the combined source can
    // be seen there afterwards.
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->at(0)->m_FriendSource, 3u);
    // Building the list only collects the friends; rows are made when a page is opened.
    EXPECT_TRUE(shown->rowElements().empty());

    // The friends page: rows at x 0, one row height and 10 apart, each bound to its friend.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 3u);
    // Taken from the first row's real height, so the check follows the art: row 2 must lie at
    // twice this step.
    const double step = rows[0]->getDisplay()->height() + 10;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->x(), 0);
        EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->y(), static_cast<double>(i) * step);
        // The row's "friend" value is unwrapped and compared by pointer, so the row must show the
        // very entry of the list and not an equal one.
        EXPECT_EQ(game::hud::PlayerInfoBinding::player(rows[i]->getValue("friend")), shown->allFriends()[i]);
        EXPECT_TRUE(std::dynamic_pointer_cast<FriendPanel>(rows[i]));
    }
    // The same page again: nothing; the list rebuilt while shown: new rows.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    // The same row objects are expected, not just as many of them.
    EXPECT_EQ(shown->rowElements(), rows);
    // The name is kept because the rebuild replaces this row; it is needed to ask whether the old
    // row's variable was released.
    const std::string firstName = rows[0]->getDisplay()->name();
    shown->createTotalFriendList();
    EXPECT_EQ(shown->rowElements().size(), 3u);
    EXPECT_TRUE(game::hud::HudVariableManager::getValue("friends." + firstName + ".friend").isNullish());

    // Leaving the page releases every "friend"; the news page is empty, the scroll back at the top.
    rows = shown->rowElements();
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    EXPECT_TRUE(shown->rowElements().empty());
    EXPECT_TRUE(shown->scrollObjects().empty());
    EXPECT_DOUBLE_EQ(shown->scrollPosition(), 0);
    for (const auto& row : rows) {
        EXPECT_TRUE(row->isCleanedUp());
        EXPECT_TRUE(row->getValue("friend").isNullish());
    }
}

TEST_F(FriendsListTest, MergeCasesByPlatformAccess) {
    struct Case {
        const char* name;
        bool facebookAccess;
        bool twice;
        std::vector<std::string> merged;
    };
    // Without Facebook access its whole list is left out, so C is missing and A comes from Game
    // Center alone. In the second case one entry from each platform makes two in all, and A stays
    // twice; in the full set of four entries the same double is merged.
    for (const Case& c : {Case{"facebook off", false, false, {"A", "B"}},
                          Case{"a two-entry list keeps both", true, true, {"A", "A"}}}) {
        SCOPED_TRACE(c.name);
        resetPlatforms();
        threeFriends(c.facebookAccess);
        if (c.twice) {
            // Both lists are replaced after the common setup, leaving A as the only friend on each
            // platform.
            GameCenterManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{friendsListFriend(501, "A", 1)};
            FacebookManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{friendsListFriend(501, "A", 2)};
        }
        auto shown = list();
        ASSERT_TRUE(shown);
        EXPECT_EQ(names(shown->allFriends()), c.merged);
        // The root is dropped within the loop so that the next case builds its list under the same
        // name from nothing.
        m_Root->cleanup();
        m_Root.reset();
    }
}

TEST_F(FriendsListTest, AFriendRowShowsItsAllianceBadgesAndGiftButtonAndOpensTheCard) {
    summary(501, "A", 10, 1);
    summary(502, "B", 5, 7);
    summary(42, "Me", 3);
    GameCenterManager::s_CanViewGameCenter = true;
    FacebookManager::s_CanAccessFacebook = true;
    // The login is needed as well as the access for the Facebook badge to show; it is taken away
    // again further down.
    FacebookManager::s_LoggedIn = true;
    GameCenterManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{
        friendsListFriend(501, "A", 1), friendsListFriend(502, "B", 1), friendsListFriend(42, "Me", 1)};
    FacebookManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{friendsListFriend(501, "A", 2)};
    auto shown = list();
    ASSERT_TRUE(shown);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    const auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 3u);
    // The rows follow the medals 10, 5 and 3, so the main player's own entry is the last one.
    const auto a = std::dynamic_pointer_cast<FriendPanel>(rows[0]);
    const auto b = std::dynamic_pointer_cast<FriendPanel>(rows[1]);
    const auto own = std::dynamic_pointer_cast<FriendPanel>(rows[2]);
    ASSERT_TRUE(a && b && own);
    const auto child = [](const FriendPanel& row, const char* name) {
        return row.getDisplayAsContainer()->getChildByName(name);
    };
    // A: rank 1 of an alliance, both badges; B: rank 7, Game Center only.
    EXPECT_TRUE(child(*a, "friend$m_AllianceName")->visible());
    EXPECT_FALSE(a->allianceRankString().empty());
    EXPECT_EQ(text(*a, "info$allianceRankString")->getText(), a->allianceRankString());
    EXPECT_EQ(text(*a, "friend$m_Name")->getText(), "A");
    EXPECT_EQ(text(*a, "friend$m_Medals")->getText(), "10");
    EXPECT_TRUE(child(*a, "facebookFriend")->visible());
    EXPECT_TRUE(child(*a, "gamecenterFriend")->visible());
    // Without an alliance both the name and the rank field are hidden, and the rank string itself
    // is empty.
    EXPECT_FALSE(child(*b, "friend$m_AllianceName")->visible());
    EXPECT_FALSE(child(*b, "info$allianceRankString")->visible());
    EXPECT_TRUE(b->allianceRankString().empty());
    EXPECT_FALSE(child(*b, "facebookFriend")->visible());
    EXPECT_TRUE(child(*b, "gamecenterFriend")->visible());
    for (const auto& row : {a, b, own}) {
        ASSERT_TRUE(row->visitButton());
        EXPECT_FALSE(row->visitButton()->getDisplay()->visible());
    }
    ASSERT_TRUE(own->giftButton() && a->giftButton());
    // The player's own row offers no gift, while a friend who can still be given one has the
    // button on.
    EXPECT_FALSE(own->giftButton()->m_ButtonEnabled);
    EXPECT_TRUE(a->giftButton()->m_ButtonEnabled);
    EXPECT_TRUE(m_Player->canGiveGift(501));

    // Facebook logged out: its badge hidden at the next build.
    FacebookManager::s_LoggedIn = false;
    // The badge follows the login when rows are built, so the list has to be rebuilt before the
    // change can be seen.
    shown->createTotalFriendList();
    const auto again = std::dynamic_pointer_cast<FriendPanel>(shown->rowElements()[0]);
    EXPECT_FALSE(child(*again, "facebookFriend")->visible());
    EXPECT_TRUE(child(*again, "gamecenterFriend")->visible());

    // The own row: the card at once; another: its record first, then the card; a tap while loading: nothing.
    const auto rowsNow = shown->rowElements();
    const auto ownNow = std::dynamic_pointer_cast<FriendPanel>(rowsNow[2]);
    const auto other = std::dynamic_pointer_cast<FriendPanel>(rowsNow[0]);
    ownNow->showPlayerInfo();
    ASSERT_EQ(m_Cards.size(), 1u);
    // The own card is given the main player object itself, and no loading entry is made for it.
    EXPECT_EQ(m_Cards[0][0].as<game::Player>(), m_Player);
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
    other->showPlayerInfo();
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), std::string(FriendPanel::kLoadingKey) + "(x1) ");
    EXPECT_TRUE(other->isLoading());
    // Counted after the first tap, so an unchanged number shows that the second tap did not create
    // another player record.
    const size_t players = game::Player::allInstances().size();
    other->showPlayerInfo();
    EXPECT_EQ(game::Player::allInstances().size(), players);
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), std::string(FriendPanel::kLoadingKey) + "(x1) ");
    game::Player::PlayerPtr record;
    // The tap created the record inside the row, so it is looked up among all players by the
    // friend's id.
    for (const auto& player : game::Player::allInstances())
        if (player->playerID == 501)
            record = player;
    ASSERT_TRUE(record);
    // The request outlives the row: the card still opens.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    // The loaded event is sent by hand after the row has been released. The card must still get
    // the loaded player and the friend's summary, and the loading entry must be taken away.
    record->dispatchEventWith(game::Player::EVENT_PLAYER_DATA_LOADED);
    ASSERT_EQ(m_Cards.size(), 2u);
    EXPECT_EQ(m_Cards[1][0].as<game::Player>(), record);
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(m_Cards[1][1])->m_Name, "A");
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
}

} // namespace vex::test

namespace vex::test {

TEST_F(FriendsListTest, AGiftsPageBuiltInsideTheFriendsWindowTellsItSoAndAdminGiftsGetTheirRow) {
    auto window = game::hud::HudElement::create<game::hud::dialog::FriendsDialog>(
        game::hud::dialog::PendingDialog::Arguments{});
    auto art = art::ArtLibrary::create("FriendsScrollCollectionMC");
    ASSERT_TRUE(art);
    art->setName("friendsList");
    window->getDisplayAsContainer()->addChild(art);
    // The art is named and added to the window before this check, which makes the HUD element for
    // it below the window. That place in the tree is what lets the list reach the window it
    // reports to.
    game::hud::HudManager::checkDisplay(art, window.get(), true);
    const auto shown = window->getChildElement<FriendsScrollCollection>();
    ASSERT_TRUE(shown);
    // No rows before the gifts arrive.
    EXPECT_TRUE(shown->rowElements().empty());
    auto gifts = rt::Array::create();
    auto admin = std::make_shared<managers::vo::GiftVO>();
    // Only the status differs between the two gifts, so it alone decides which row symbol each one
    // gets.
    admin->m_GiftStatus = managers::vo::GiftVO::kGiftStatusAdmin;
    gifts->push(rt::Value(admin));
    gifts->push(rt::Value(std::make_shared<managers::vo::GiftVO>()));
    FriendsScrollCollection::populateGiftsFromLoad(gifts);
    // The gifts arrived after the list was built, so the page is left and entered again to make
    // rows for them.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    const auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(art::isSymbol(rows[0]->getDisplay().get(), FriendsScrollCollection::kAdminGiftRowSymbol));
    EXPECT_TRUE(art::isSymbol(rows[1]->getDisplay().get(), FriendsScrollCollection::kGiftRowSymbol));
    EXPECT_EQ(rows[0]->getValue("gift").as<managers::vo::GiftVO>(), admin);
    // The window is told exactly once over both page switches, and with false.
    EXPECT_EQ(window->friendsDialogMessages(), std::vector<bool>{false});
    // Leaving the gifts page releases every "gift".
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    EXPECT_TRUE(rows[0]->getValue("gift").isNullish());
    // This window was created on its own and not below the fixture's root, so TearDown would not
    // clean it up.
    window->cleanup();
}

TEST_F(FriendsListTest, OnceNoGiftIsLeftToGiveTheRowsGiftButtonsGoOff) {
    threeFriends();
    auto shown = list();
    ASSERT_TRUE(shown);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    const auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        EXPECT_TRUE(std::dynamic_pointer_cast<FriendPanel>(row)->giftButton()->m_ButtonEnabled);
    // Gifts given elsewhere until no slot is left, then the player model's event.
    for (int32_t friendId = 7; friendId < 40 && m_Player->canGiveGift(-1); ++friendId)
        m_Player->addGivenGiftToPlayer(friendId);
    ASSERT_FALSE(m_Player->canGiveGift(-1));
    game::CustomEvent given(std::string(game::Player::kEventGiveGift), rt::Value(nullptr));
    m_Player->dispatchEvent(given);
    // The HUD is updated between the event and the checks; the rows are still the ones fetched
    // before, so their buttons have to change without a rebuild.
    game::hud::HudManager::update();
    for (const auto& row : rows)
        EXPECT_FALSE(std::dynamic_pointer_cast<FriendPanel>(row)->giftButton()->m_ButtonEnabled);
    // The list's listener goes with it.
    m_Root->cleanup();
    m_Root.reset();
    // The player outlives the list, so a listener left behind would still be called for a list
    // that is gone.
    EXPECT_FALSE(m_Player->hasEventListener(game::Player::kEventGiveGift));
}

TEST_F(FriendsListTest, AGiftTapQueuesAGiftForTheFriendAndTurnsTheButtonOff) {
    // One slot a day; every gift drawn is a crystal.
    load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{1}}}, {"GiftRandomChancesPerType", {{4, 100}}}});
    // Binds gifts to the game's own services; TearDown removes them again.
    game::installGiftBindings();
    threeFriends();
    auto shown = list();
    ASSERT_TRUE(shown);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    // A has the most medals and is therefore the first row, with player id 501.
    const auto row = std::dynamic_pointer_cast<FriendPanel>(shown->rowElements().at(0));
    ASSERT_TRUE(row && row->giftButton());
    ASSERT_TRUE(row->giftButton()->m_ButtonEnabled);
    // This fixture's stage has no input runtime: the button's click function, as a tap calls it.
    row->giftButton()->trigger();
    EXPECT_TRUE(m_Player->hasSentGiftToPlayer(501));
    // The one slot of the day is used up by this gift, and the button goes off without a rebuild
    // of the page.
    EXPECT_FALSE(row->giftButton()->m_ButtonEnabled);
    // The row itself took no tap: no card, no load.
    EXPECT_TRUE(m_Cards.empty());
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
}

} // namespace vex::test
