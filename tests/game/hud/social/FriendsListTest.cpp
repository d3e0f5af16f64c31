// The friends window's list and friend rows over the bundled art and a
// loaded main player: what waits to be claimed (counts, reward gifts in
// their order, claims), the friends merged from both platforms and sorted by
// medals, the two pages' rows and their release, and a friend row's badges,
// alliance, gift button and tap.

#include "game/hud/social/FriendPanel.h"
#include "game/hud/social/FriendsScrollCollection.h"

#include "game/hud/HomeScreenFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/FriendsDialog.h"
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

#include "engine/display/NativeDisplay.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/FakeSocialShareExtension.h"
#include "rt/platform/UrlOpener.h"
#include "rt/text/TextFormat.h"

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

// A reward of a game variable. The value also serves as a mark, telling the tests which of several
// rewards a row carries.
std::shared_ptr<engine::RewardTag> friendsListLunar(double value) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->m_Value = value;
    return reward;
}

// The source is a set of bits: 1 for an entry in the Game Center list, 2 for one in the Facebook
// list, so a friend found in both ends with 3. No medals are set here; they come from summary().
std::shared_ptr<FriendPlayerInfo> friendsListFriend(int32_t id, const std::string& name, uint32_t source) {
    auto info = std::make_shared<FriendPlayerInfo>();
    info->m_PlayerId = id;
    info->m_PlayerName = name;
    info->m_FriendSource = source;
    return info;
}

} // namespace

// Builds the list without its window on top of the home screen fixture and its main player. Gifts,
// summaries and platform friends are static, so they are cleared both before and after a test.
// Player cards handed over for showing are caught in m_Cards.
class FriendsListTest : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        // One gift slot a day.
        load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{1}}}});
        // The collection's gifts are static and outlive a list, so a gift from an earlier test
        // would shift the counts here.
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        resetPlatforms();
        // The observer sees dialogs of all kinds, and the cast keeps the player cards. It captures
        // this, so TearDown must take it out before the fixture goes.
        game::hud::HudCreationManager::setHandOverObserver([this](const game::hud::dialog::Dialog& dialog, bool) {
            if (const auto* card = dynamic_cast<const game::hud::dialog::PlayerInfoDialog*>(&dialog))
                m_Cards.push_back({rt::Value(card->playerData()), card->playerInfo(), rt::Value(card->cleansUpPlayer())});
        });
    }
    void TearDown() override {
        // Null when a test built no list or has already cleaned it up and reset it.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        game::hud::HudCreationManager::reset();
        managers::DialogManager::reset();
        FriendsScrollCollection::reset();
        managers::PlayerInfoManager::reset();
        // Undoes installGiftBindings() for the test that calls it; for the others there is nothing
        // to take away.
        managers::GiftServices::install(nullptr);
        managers::TransactionManager::reset();
        resetPlatforms();
        HomeScreenFixture::TearDown();
    }
    // Leaves both platforms without access and without a friends list. It also runs between the
    // cases of a single test, so one case's friends don't reach the next.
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
        // A rank above 4 leaves the alliance fields out altogether. summary(502, "B", 5, 7)
        // therefore caches a player without an alliance, not one of rank 7, and the default of 9
        // does the same.
        if (rank <= 4) {
            object->set("alliance_id", rt::Value(3));
            object->set("alliance_rank", rt::Value(rank));
            object->set("alliance_name", rt::Value("Moonwardens"));
        }
        managers::PlayerInfoManager::playerInfoFromObject(rt::Value(object));
    }
    // Game Center [A 10, B 5], Facebook [A 10, C 7].
    static void threeFriends(bool facebookAccess = true) {
        // The medals that decide the order come from these summaries, as the platform entries
        // below carry no more than id, name and source.
        summary(501, "A", 10);
        summary(502, "B", 5);
        summary(503, "C", 7);
        GameCenterManager::s_CanViewGameCenter = true;
        GameCenterManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{
            friendsListFriend(501, "A", 1), friendsListFriend(502, "B", 1)};
        // Access alone is set and s_LoggedIn is left as it was: the merge takes Facebook friends
        // on access, while the sign-in matters to the row's badge.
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
    // "friends" is the root name of the bindings, so a row's friend is found under "friends.<row
    // name>.friend".
    std::shared_ptr<FriendsScrollCollection> list() {
        return build<FriendsScrollCollection>("FriendsScrollCollectionMC", "friends");
    }

    // One entry per card handed over: the player at 0, the player's summary at 1, and at 2 whether
    // the card cleans the player up.
    std::vector<game::hud::dialog::PendingDialog::Arguments> m_Cards;
};

TEST_F(FriendsListTest, CountsRewardGiftsInTheirOrderAndSortIndexesOfTodaysTimes) {
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 0);
    // The ids matter as much as the indexes: the second "a" is dropped, not merged. Had its -99
    // replaced the 5, "a" would lead the order below instead of closing it.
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
    // One daily bonus, three reward gifts and three sent gifts make 7.
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 7);
    // Gifts are matched by identity. A new gift with the same default contents is not in the list,
    // so nothing is removed.
    FriendsScrollCollection::removeThisGift(std::make_shared<managers::vo::GiftVO>());
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 7);
    FriendsScrollCollection::removeThisGift(gifts->at(1).as<managers::vo::GiftVO>());
    EXPECT_EQ(FriendsScrollCollection::getTotalGiftCount(), 6);

    // The gifts page: daily bonus, reward gifts by sort index, then the gifts sent; 21 apart with the bonus.
    auto shown = list();
    ASSERT_TRUE(shown);
    // The list starts on its gifts page without rows, and asking for the page already shown does
    // nothing. Going over to news and back is what builds it.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    const auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 6u);
    // The smallest index comes first: -3 for "b", 0 for "c", 5 for "a".
    EXPECT_EQ(FriendsScrollCollection::rewardGiftIds(), (std::vector<std::string>{"b", "c", "a"}));
    const std::vector<std::string> names = {"b", "c", "a"};
    // Row 0 is the daily bonus, so the reward gifts begin at row 1.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(rows[k + 1]->getDisplay()->name(),
                  std::string(FriendsScrollCollection::kRewardGiftRowSymbol) + "_rg_" + names[k]);
    // The position is cut to a whole number after each row, and the next row starts from the cut
    // value. A first row 100.6 high would put the second at trunc(0 + 21 + 100.6) = 121.
    double y = 0;
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(row->getDisplay()->x(), 32);
        EXPECT_DOUBLE_EQ(row->getDisplay()->y(), y);
        y = std::trunc(y + 21 + row->getDisplay()->height());
    }
    EXPECT_EQ(rows[1]->getValue("reward").as<engine::RewardTag>()->m_Value, 2);
    EXPECT_EQ(rows[1]->getValue("info").toString(), "Vessa");

    // Saved records of today's times: the newer first, though its index passes 32 bits.
    FriendsScrollCollection::reset();
    // The indexes are -180000000000 and -182536110100, hence the LL. Cut to 32 bits they would
    // become 388626432 and 2147483628, and the older gift would come first.
    FriendsScrollCollection::addRewardGift("older", 3, friendsListLunar(1), "", -100LL * 1800000000LL);
    FriendsScrollCollection::addRewardGift("newer", 3, friendsListLunar(1), "", -100LL * 1825361101LL);
    // The same list is used again, so the page has to be left and entered once more to show the
    // new gifts.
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
    // The count is compared with this starting value, so bonuses already in the fixture's save
    // data do no harm.
    const int32_t bonuses = m_Player->m_PlayerSaveData->getTotalDailyBonusGiven();
    FriendsScrollCollection::setDailyBonusGift(friendsListLunar(50));
    FriendsScrollCollection::claimDailyBonus();
    // The first claim takes the bonus away, so this one finds none: the total rises by one and the
    // event is sent once.
    FriendsScrollCollection::claimDailyBonus();
    EXPECT_FALSE(FriendsScrollCollection::getDailyBonus());
    EXPECT_EQ(m_Player->m_PlayerSaveData->getTotalDailyBonusGiven(), bonuses + 1);
    // Recorded entries are matched by how they begin, so text after the event's name does not
    // matter.
    EXPECT_EQ(std::count_if(m_Events.begin(), m_Events.end(),
                            [](const std::string& e) { return e.starts_with(game::Player::kEventRecievedGift); }),
              1);

    FriendsScrollCollection::addRewardGift("r1", FriendsScrollCollection::kGiftSourceSpecialEvent,
                                           friendsListLunar(30), "", 1);
    FriendsScrollCollection::claimRewardGift("nope");
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 1);
    // The claim takes the gift out of the list, which turns a repeated claim into one of an
    // unknown id.
    FriendsScrollCollection::claimRewardGift("r1");
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 0);
    FriendsScrollCollection::claimRewardGift("r1");
    EXPECT_EQ(FriendsScrollCollection::getRewardGiftCount(), 0);
}

TEST_F(FriendsListTest, FriendsMergeOnceFromThreeSortByMedalsAndTheirPageRebuilds) {
    threeFriends();
    auto shown = list();
    ASSERT_TRUE(shown);
    // Ordered by medals, highest first: A 10, C 7, B 5. A stands in both platform lists and still
    // appears once.
    EXPECT_EQ(names(shown->allFriends()), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(shown->getTotalFriendsCount(), 3);
    EXPECT_EQ(shown->allFriends()[0]->m_FriendSource, 3u);
    // The merge writes the joined source, 1 | 2 = 3, into the Game Center entry itself, so the
    // platform's own list is changed by it.
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->at(0)->m_FriendSource, 3u);
    // Friends are gathered when the list is built, but rows wait until the friends page is
    // entered.
    EXPECT_TRUE(shown->rowElements().empty());

    // The friends page: rows at x 0, one row height and 10 apart, each bound to its friend.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 3u);
    // Unlike the gifts page, positions are plain multiples of one step and are not cut to whole
    // numbers.
    const double step = rows[0]->getDisplay()->height() + 10;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->x(), 0);
        EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->y(), static_cast<double>(i) * step);
        EXPECT_EQ(game::hud::PlayerInfoBinding::player(rows[i]->getValue("friend")), shown->allFriends()[i]);
        EXPECT_TRUE(std::dynamic_pointer_cast<FriendPanel>(rows[i]));
    }
    // The same page again: nothing; the list rebuilt while shown: new rows.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    // The very same row objects, not merely equal ones: a second request for the current page must
    // not rebuild it.
    EXPECT_EQ(shown->rowElements(), rows);
    // Taken before the rebuild, since the row's binding can afterwards be looked up by name alone.
    const std::string firstName = rows[0]->getDisplay()->name();
    shown->createTotalFriendList();
    EXPECT_EQ(shown->rowElements().size(), 3u);
    // The old row's binding is gone, and the new rows have not taken over its name.
    EXPECT_TRUE(game::hud::HudVariableManager::getValue("friends." + firstName + ".friend").isNullish());

    // Leaving the page releases every "friend"; the news page is empty, the scroll back at the top.
    rows = shown->rowElements();
    // The local copy in rows keeps the row objects alive after the list drops them, so their
    // clean-up can still be looked at below.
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
    // The merged names are given in the order the list shows them.
    struct Case {
        const char* name;
        bool facebookAccess;
        bool twice;
        std::vector<std::string> merged;
    };
    // With Facebook off its list is ignored although it is filled, so C is missing. In the second
    // case the platforms hold one entry each, both A, and such a total of two is left unmerged;
    // the four entries of threeFriends() do merge.
    for (const Case& c : {Case{"facebook off", false, false, {"A", "B"}},
                          Case{"a two-entry list keeps both", true, true, {"A", "A"}}}) {
        SCOPED_TRACE(c.name);
        resetPlatforms();
        threeFriends(c.facebookAccess);
        // Replaces the lists after threeFriends() has set access and the cached summaries, which
        // this case needs too.
        if (c.twice) {
            GameCenterManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{friendsListFriend(501, "A", 1)};
            FacebookManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{friendsListFriend(501, "A", 2)};
        }
        auto shown = list();
        ASSERT_TRUE(shown);
        EXPECT_EQ(names(shown->allFriends()), c.merged);
        // The next pass builds its own list under the same root name, so this one's bindings have
        // to go first.
        m_Root->cleanup();
        m_Root.reset();
    }
}

TEST_F(FriendsListTest, AFriendRowShowsItsAllianceBadgesAndGiftButtonAndOpensTheCard) {
    summary(501, "A", 10, 1);
    summary(502, "B", 5, 7);
    // 42 is the main player's own id, which makes this the own row. With medals of 10, 5 and 3 the
    // rows come as A, B, Me.
    summary(42, "Me", 3);
    GameCenterManager::s_CanViewGameCenter = true;
    FacebookManager::s_CanAccessFacebook = true;
    // Needed for the Facebook badge; the friends themselves would be merged without it.
    FacebookManager::s_LoggedIn = true;
    GameCenterManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{
        friendsListFriend(501, "A", 1), friendsListFriend(502, "B", 1), friendsListFriend(42, "Me", 1)};
    FacebookManager::s_PlayerFriends = managers::ios::FriendPlayerInfos{friendsListFriend(501, "A", 2)};
    auto shown = list();
    ASSERT_TRUE(shown);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    const auto rows = shown->rowElements();
    ASSERT_EQ(rows.size(), 3u);
    const auto a = std::dynamic_pointer_cast<FriendPanel>(rows[0]);
    const auto b = std::dynamic_pointer_cast<FriendPanel>(rows[1]);
    const auto own = std::dynamic_pointer_cast<FriendPanel>(rows[2]);
    ASSERT_TRUE(a && b && own);
    const auto child = [](const FriendPanel& row, const char* name) {
        return row.getDisplayAsContainer()->getChildByName(name);
    };
    // A: rank 1 of an alliance, both badges; B: rank 7, Game Center only.
    EXPECT_TRUE(child(*a, "friend$m_AllianceName")->visible());
    // The rank text is tested for being there, and then the label is compared with it, so the
    // wording of the texts may change freely.
    EXPECT_FALSE(a->allianceRankString().empty());
    EXPECT_EQ(text(*a, "info$allianceRankString")->getText(), a->allianceRankString());
    EXPECT_EQ(text(*a, "friend$m_Name")->getText(), "A");
    EXPECT_EQ(text(*a, "friend$m_Medals")->getText(), "10");
    EXPECT_TRUE(child(*a, "facebookFriend")->visible());
    EXPECT_TRUE(child(*a, "gamecenterFriend")->visible());
    EXPECT_FALSE(child(*b, "friend$m_AllianceName")->visible());
    EXPECT_FALSE(child(*b, "info$allianceRankString")->visible());
    EXPECT_TRUE(b->allianceRankString().empty());
    EXPECT_FALSE(child(*b, "facebookFriend")->visible());
    EXPECT_TRUE(child(*b, "gamecenterFriend")->visible());
    // The button exists in the row's art but stays hidden, on the own row as well as on a
    // friend's.
    for (const auto& row : {a, b, own}) {
        ASSERT_TRUE(row->visitButton());
        EXPECT_FALSE(row->visitButton()->getDisplay()->visible());
    }
    ASSERT_TRUE(own->giftButton() && a->giftButton());
    // Players can't send themselves a gift. A's button is on because the model still has a slot
    // for 501.
    EXPECT_FALSE(own->giftButton()->m_ButtonEnabled);
    EXPECT_TRUE(a->giftButton()->m_ButtonEnabled);
    EXPECT_TRUE(m_Player->canGiveGift(501));

    // Facebook logged out: its badge hidden at the next build.
    FacebookManager::s_LoggedIn = false;
    // The badges are decided when a row is built, so a change of sign-in shows after a rebuild.
    // The rebuild replaces the rows, which is why row 0 is fetched again.
    shown->createTotalFriendList();
    const auto again = std::dynamic_pointer_cast<FriendPanel>(shown->rowElements()[0]);
    EXPECT_FALSE(child(*again, "facebookFriend")->visible());
    EXPECT_TRUE(child(*again, "gamecenterFriend")->visible());

    // The own row: the card at once; another: its record first, then the card; a tap while loading: nothing.
    const auto rowsNow = shown->rowElements();
    const auto ownNow = std::dynamic_pointer_cast<FriendPanel>(rowsNow[2]);
    const auto other = std::dynamic_pointer_cast<FriendPanel>(rowsNow[0]);
    // The main player's data is already loaded, so the card opens with m_Player and no wait is
    // started.
    ownNow->showPlayerInfo();
    ASSERT_EQ(m_Cards.size(), 1u);
    EXPECT_EQ(m_Cards[0][0].as<game::Player>(), m_Player);
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
    other->showPlayerInfo();
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), std::string(FriendPanel::kLoadingKey) + "(x1) ");
    EXPECT_TRUE(other->isLoading());
    // A second tap during the wait must neither create another player record nor raise the wait's
    // count to x2.
    const size_t players = game::Player::allInstances().size();
    other->showPlayerInfo();
    EXPECT_EQ(game::Player::allInstances().size(), players);
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), std::string(FriendPanel::kLoadingKey) + "(x1) ");
    game::Player::PlayerPtr record;
    // The row does not hand out the record it is loading, so it is looked up by id among the
    // living players.
    for (const auto& player : game::Player::allInstances())
        if (player->playerID == 501)
            record = player;
    ASSERT_TRUE(record);
    // The request outlives the row: the card still opens.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    // Stands in for the server's reply: the event makes the waiting request go on, although its
    // row was cleaned up with the page.
    record->dispatchEventWith(game::Player::EVENT_PLAYER_DATA_LOADED);
    ASSERT_EQ(m_Cards.size(), 2u);
    EXPECT_EQ(m_Cards[1][0].as<game::Player>(), record);
    // The summary on the card is still that of A, so it did not depend on the row's released
    // binding.
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(m_Cards[1][1])->m_Name, "A");
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
}

} // namespace vex::test

namespace vex::test {

TEST_F(FriendsListTest, AGiftsPageBuiltInsideTheFriendsWindowTellsItSoAndAdminGiftsGetTheirRow) {
    auto window = game::hud::HudElement::create<game::hud::dialog::FriendsDialog>();
    const auto shown = window->friendsList();
    ASSERT_TRUE(shown);
    // The message belongs to the window, not to the list, so it shows whether the list's news of
    // an empty page gets through.
    const auto noGifts = window->getChildElementByName("noGiftsText");
    ASSERT_TRUE(noGifts);
    // No rows before the gifts arrive, and no message until a page is built.
    EXPECT_TRUE(shown->rowElements().empty());
    EXPECT_FALSE(noGifts->getDisplay()->visible());
    // A gifts page built empty: the window shows its message.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    // Coming back from news builds the page for the first time, with nothing to put on it.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    EXPECT_TRUE(noGifts->getDisplay()->visible());
    auto gifts = rt::Array::create();
    auto admin = std::make_shared<managers::vo::GiftVO>();
    // The status picks the row's symbol; a gift with the default status gets the ordinary one.
    admin->m_GiftStatus = managers::vo::GiftVO::kGiftStatusAdmin;
    gifts->push(rt::Value(admin));
    gifts->push(rt::Value(std::make_shared<managers::vo::GiftVO>()));
    FriendsScrollCollection::populateGiftsFromLoad(gifts);
    // The page is left and entered again so that the gifts just loaded get their rows.
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    const auto rows = shown->rowElements();
    // There is no bonus and no reward gift, so the sent gifts start at row 0 in the order they
    // were loaded.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(art::isSymbol(rows[0]->getDisplay().get(), FriendsScrollCollection::kAdminGiftRowSymbol));
    EXPECT_TRUE(art::isSymbol(rows[1]->getDisplay().get(), FriendsScrollCollection::kGiftRowSymbol));
    EXPECT_EQ(rows[0]->getValue("gift").as<managers::vo::GiftVO>(), admin);
    EXPECT_FALSE(noGifts->getDisplay()->visible());
    // Leaving the gifts page releases every "gift".
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    EXPECT_TRUE(rows[0]->getValue("gift").isNullish());
    // This window was created by the test itself and is not m_Root, so TearDown would not clean it
    // up.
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
    // Asking with -1 names no friend and so tests for a free slot. The loop gives at most 33
    // gifts, ids 7 to 39, and this check catches a model that never runs out. None of these ids is
    // a friend in the list, so the buttons go off for want of a slot and not for a gift already
    // sent.
    ASSERT_FALSE(m_Player->canGiveGift(-1));
    game::CustomEvent given(std::string(game::Player::kEventGiveGift), rt::Value(nullptr));
    m_Player->dispatchEvent(given);
    game::hud::HudManager::update();
    // These are the rows taken before the event, so the buttons are changed in place without a
    // rebuild.
    for (const auto& row : rows)
        EXPECT_FALSE(std::dynamic_pointer_cast<FriendPanel>(row)->giftButton()->m_ButtonEnabled);
    // The list's listener goes with it.
    m_Root->cleanup();
    m_Root.reset();
    // The player outlives the list, and a listener left on it would call into a list already
    // cleaned up.
    EXPECT_FALSE(m_Player->hasEventListener(game::Player::kEventGiveGift));
}

TEST_F(FriendsListTest, AGiftTapQueuesAGiftForTheFriendAndTurnsTheButtonOff) {
    // One slot a day; every gift drawn is a crystal.
    load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{1}}}, {"GiftRandomChancesPerType", {{4, 100}}}});
    // Gives the button's click something to draw and send gifts with. TearDown takes it away again
    // through GiftServices.
    game::installGiftBindings();
    threeFriends();
    auto shown = list();
    ASSERT_TRUE(shown);
    shown->onSwitchFriendsDialogState(FriendsScrollCollection::kStateFriends);
    // Row 0 is A, id 501, the friend with the most medals; at() throws on an empty page instead of
    // reading past its end.
    const auto row = std::dynamic_pointer_cast<FriendPanel>(shown->rowElements().at(0));
    ASSERT_TRUE(row && row->giftButton());
    ASSERT_TRUE(row->giftButton()->m_ButtonEnabled);
    // This fixture's stage has no input runtime: the button's click function, as a tap calls it.
    row->giftButton()->trigger();
    // The gift is recorded for this friend, and with a single slot a day it was also the last one
    // to give.
    EXPECT_TRUE(m_Player->hasSentGiftToPlayer(501));
    EXPECT_FALSE(row->giftButton()->m_ButtonEnabled);
    // The row itself took no tap: no card, no load.
    EXPECT_TRUE(m_Cards.empty());
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
}

// ---- the friends window ----

class FriendsWindowTest : public FriendsListTest {
protected:
    using Window = game::hud::dialog::FriendsDialog;

    void SetUp() override {
        FriendsListTest::SetUp();
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
        m_Extension = std::make_shared<rt::FakeSocialShareExtension>();
        rt::SocialShareExtension::install(m_Extension);
    }
    void TearDown() override {
        // Windows are closed while their services and display are still installed; the base, which
        // the display's stage comes from, is taken down last.
        managers::DialogManager::reset();
        managers::DialogServices::install(nullptr);
        rt::SocialShareExtension::install(nullptr);
        rt::UrlOpener::install(m_PreviousOpener);
        // The news state is static and would otherwise reach the next test.
        managers::GlobalDataManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        FriendsListTest::TearDown();
    }
    // Opens through the creation manager, as the game does, and runs one HUD update before the
    // window is read.
    std::shared_ptr<Window> open() {
        auto window = game::hud::HudCreationManager::friendsDialog();
        game::hud::HudManager::update();
        return window;
    }
    // News pages made from texts as the news file's pages are.
    static Window::Panels pages(const std::vector<std::string>& texts) {
        Window::Panels made;
        for (const std::string& text : texts) {
            auto page = std::make_shared<managers::vo::NewsPanelInfoVO>();
            // The link is found in the raw text first and then replaced by its HTML, so m_Link
            // keeps the bare address while m_Content holds the anchor.
            page->m_Link = managers::GlobalDataManager::parseLink(text);
            page->m_Content = managers::GlobalDataManager::replaceLinkWithHtml(text, page->m_Link);
            made.push_back(page);
        }
        return made;
    }
    // The pointer is borrowed from the window and null when no child has that name.
    static rt::DisplayObject* child(const Window& window, std::string_view name) {
        return window.getDisplayAsContainer()->getChildByName(std::string(name)).get();
    }
    static bool shown(const Window& window, std::string_view name) {
        // A missing child counts as not shown.
        const auto* display = child(window, name);
        return display && display->visible();
    }
    static std::string textOf(const Window& window, std::string_view name) {
        const auto* field = dynamic_cast<const rt::TextField*>(child(window, name));
        return field ? field->text() : "<none>";
    }
    // The page shown, as the player reads it: messages, counter, arrows.
    static std::string page(const Window& window) {
        // Puts what is visible into one string, so a case can compare a whole page at once. On the
        // first of two news pages it gives "dailyNewsText 1/2 offon": the text, the counter, left
        // arrow off, right arrow on. A hidden arrow gives "-".
        std::string text;
        for (const char* name : {"noGiftsText", "noFreindsImage", "dailyNewsText"})
            text += shown(window, name) ? std::string(name) + " " : "";
        if (shown(window, "info$currentPanel"))
            text += textOf(window, "info$currentPanel") + "/" + textOf(window, "info$totalPanel") + " ";
        for (const auto& arrow : {window.leftArrow(), window.rightArrow()})
            text += !arrow->getDisplay()->visible() ? "-" : arrow->m_ButtonEnabled ? "on" : "off";
        return text;
    }
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        // Clears the click lock and moves the clock on, so quick presses in a row all count. No
        // HUD update follows, so a test that needs one runs it itself.
        game::hud::ButtonElement::resetClickLock();
        m_Clock->advance(1001);
        ASSERT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    }
    // One letter per tab in the order gifts, friends, news, with "G" for the selected one: "nGn"
    // means the friends tab.
    static std::string looks(const Window& window) {
        std::string text;
        for (const auto& tab : {window.giftsButton(), window.friendsButton(), window.newsButton()})
            text += tab->m_ButtonSelected ? "G" : "n";
        return text;
    }
    std::string key(const Window& window, std::string_view name, std::string_view child = {}) {
        // The child goes between the root name and the variable, although it is the last argument:
        // key(window, "storeItem", "giftUpgradeButton") ends in ".giftUpgradeButton.storeItem".
        std::string path = window.getRootName();
        if (!child.empty())
            path += "." + std::string(child);
        return path + "." + std::string(name);
    }

    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
    std::shared_ptr<rt::FakeSocialShareExtension> m_Extension;
};

TEST_F(FriendsWindowTest, OpensOnGiftsWithNoMessageAndEachTabShowsItsOwn) {
    auto window = open();
    ASSERT_TRUE(window && window->friendsList());
    EXPECT_EQ(window->m_DialogFlag, game::hud::dialog::Dialog::kDialogFlagAlwaysInBack);
    EXPECT_EQ(looks(*window), "Gnn");
    // The window opens on the gifts tab before any page is built, so there is no message yet even
    // though no gift waits.
    EXPECT_EQ(page(*window), "--");
    EXPECT_EQ(window->friendsList()->friendsDialogState(), Window::kFriendDialogStateGifts);
    // The news arrives while gifts are shown and stays out of sight until its tab is pressed.
    window->onGetNewsPanel(pages({"one", "two"}));
    // The cases run news, friends, gifts, so each press changes the page. Starting with gifts
    // would press the tab already selected and build nothing.
    struct Case {
        std::shared_ptr<game::hud::ButtonElement> tab;
        const char* looks;
        int32_t state;
        const char* page;
    };
    // No gift waits and no friend is known.
    for (const Case& c : {Case{window->newsButton(), "nnG", 3, "dailyNewsText 1/2 offon"},
                          Case{window->friendsButton(), "nGn", 2, "noFreindsImage --"},
                          Case{window->giftsButton(), "Gnn", 1, "noGiftsText --"}}) {
        SCOPED_TRACE(c.looks);
        ASSERT_NO_FATAL_FAILURE(press(c.tab));
        EXPECT_EQ(looks(*window), c.looks);
        EXPECT_EQ(window->friendsList()->friendsDialogState(), c.state);
        EXPECT_EQ(page(*window), c.page);
    }
    // With a gift and friends the pages show no message.
    FriendsScrollCollection::addRewardGift("r", FriendsScrollCollection::kGiftSourceSpecialEvent,
                                           friendsListLunar(5), "", 1);
    threeFriends();
    // The platform lists were filled after the window opened, so the friends have to be gathered
    // again.
    window->friendsList()->createTotalFriendList();
    // Friends comes before gifts because the loop ended on gifts; that page must be left to be
    // built with the new reward.
    ASSERT_NO_FATAL_FAILURE(press(window->friendsButton()));
    EXPECT_EQ(page(*window), "--");
    ASSERT_NO_FATAL_FAILURE(press(window->giftsButton()));
    EXPECT_EQ(page(*window), "--");
}

TEST_F(FriendsWindowTest, TheNewsPagesCountAndTurnWithinTheirNumber) {
    auto window = open();
    ASSERT_TRUE(window);
    // The page is the string made by page(), and the taps are presses of the right arrow after the
    // news tab opens.
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int rightTaps;
        const char* page;
        const char* text;
    };
    // Two taps lead from page 1 over 2 to 3, where the right arrow is off and the left one on.
    // With one page or none, the counter and both arrows are hidden.
    const std::vector<Case> cases = {
        {"three pages", {"one", "two", "three"}, 0, "dailyNewsText 1/3 offon", "one"},
        {"two taps on", {"one", "two", "three"}, 2, "dailyNewsText 3/3 onoff", "three"},
        {"one page", {"only"}, 0, "dailyNewsText --", "only"},
        {"no page", {}, 0, "dailyNewsText --", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->onGetNewsPanel(pages(c.texts));
        // The pass before ended on news, so the tab is left and entered again to show the new
        // pages from the first one.
        ASSERT_NO_FATAL_FAILURE(press(window->giftsButton()));
        ASSERT_NO_FATAL_FAILURE(press(window->newsButton()));
        for (int tap = 0; tap < c.rightTaps; ++tap)
            ASSERT_NO_FATAL_FAILURE(press(window->rightArrow()));
        EXPECT_EQ(page(*window), c.page);
        EXPECT_EQ(textOf(*window, "dailyNewsText"), c.text);
    }
    // A disabled arrow is no way past the last page.
    window->onGetNewsPanel(pages({"one", "two"}));
    ASSERT_NO_FATAL_FAILURE(press(window->giftsButton()));
    ASSERT_NO_FATAL_FAILURE(press(window->newsButton()));
    ASSERT_NO_FATAL_FAILURE(press(window->rightArrow()));
    // Pressed directly, because press() would fail on any answer but Pressed.
    EXPECT_EQ(window->rightArrow()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Disabled);
    ASSERT_NO_FATAL_FAILURE(press(window->leftArrow()));
    // From page 2 one step left is page 1. Had the refused press still counted, the counter would
    // not be back at 1.
    EXPECT_EQ(page(*window), "dailyNewsText 1/2 offon");
}

TEST_F(FriendsWindowTest, ANewsLinkIsGreenAndUnderlinedFromItsAnchorAndATapOpensItOnce) {
    auto window = open();
    ASSERT_TRUE(window);
    // Fetched once for all cases, as the window keeps this field and changes its text.
    const auto* field = dynamic_cast<rt::TextField*>(child(*window, "dailyNewsText"));
    ASSERT_TRUE(field);
    // The range is half open, and -1, -1 stands for no marked link. touches is whether the field
    // takes the mouse, opened how many addresses a tap opens.
    struct Case {
        const char* name;
        Window::Panels panels;
        std::pair<int, int> range;
        bool touches;
        int opened;
    };
    // The page keeps its link, but the text has no anchor around it, so there is nothing to mark
    // while the address is still known.
    auto noAnchor = pages({"Visit https://x.example/n now"});
    noAnchor[0]->m_Content = "Visit https://x.example/n now";
    // "Visit " is 6 characters and the address 19, which gives 6 to 25. In the second case "A
    // &amp; B " counts 10 characters as HTML, and 25 is the length of the text shown, 6 + 19.
    const std::vector<Case> cases = {
        {"a link", pages({"Visit https://x.example/n now"}), {6, 25}, true, 1},
        // The anchor's place in the page's HTML ("&amp;"), as the format is placed.
        {"an entity before", pages({"A & B https://x.example/n"}), {10, 25}, true, 1},
        {"no anchor", noAnchor, {-1, -1}, true, 1},
        {"no link", pages({"Nothing to visit"}), {-1, -1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Opener->m_Opened.clear();
        window->onGetNewsPanel(c.panels);
        ASSERT_NO_FATAL_FAILURE(press(window->giftsButton()));
        ASSERT_NO_FATAL_FAILURE(press(window->newsButton()));
        EXPECT_EQ(window->linkRange(), c.range);
        EXPECT_EQ(field->mouseEnabled(), c.touches);
        // The characters are checked one at a time, so a format reaching one too far at either end
        // is caught. With a range of -1, -1 no index counts as linked.
        for (int index = 0; index < field->length(); ++index) {
            const bool linked = index >= c.range.first && index < c.range.second;
            const rt::TextFormat format = field->getTextFormat(index, index + 1);
            // An unset underline counts as none.
            EXPECT_EQ(format.underline.value_or(false), linked) << index;
            EXPECT_EQ(format.color == std::optional<uint32_t>(0x00FF00), linked) << index;
        }
        rt::MouseEvent tap(rt::MouseEvent::kClick, true, false, 0, 0);
        // The event goes straight to the field without a hit test, so it arrives even when the
        // mouse is off. What opens depends on the page's link: the page without an anchor still
        // opens its address, the one without a link opens nothing.
        const_cast<rt::TextField*>(field)->dispatchEvent(tap);
        EXPECT_EQ(m_Opener->m_Opened.size(), static_cast<size_t>(c.opened));
        if (c.opened)
            EXPECT_EQ(m_Opener->m_Opened[0], "https://x.example/n");
    }
}

TEST_F(FriendsWindowTest, TheFacebookButtonShowsOnlyToASignedOutPlayerAndSignsHimIn) {
    struct Case {
        const char* name;
        bool access;
        bool signedIn;
        bool shown;
    };
    for (const Case& c : {Case{"no access", false, false, false}, Case{"signed in", true, true, false},
                          Case{"signed out", true, false, true}}) {
        SCOPED_TRACE(c.name);
        // Closes the window of the pass before, so that the next one is built under the new
        // sign-in state.
        managers::DialogManager::reset();
        FacebookManager::s_CanAccessFacebook = c.access;
        FacebookManager::s_LoggedIn = c.signedIn;
        auto window = open();
        ASSERT_TRUE(window && window->facebookButton());
        EXPECT_EQ(window->facebookButton()->getDisplay()->visible(), c.shown);
        // The toggle follows the sign-in even while the button is hidden.
        EXPECT_EQ(window->facebookButton()->m_ToggledTo, c.signedIn);
        if (!c.shown)
            continue;
        ASSERT_NO_FATAL_FAILURE(press(window->facebookButton()));
        // The extension is shared by all three passes, but one pass alone gets this far, so a
        // count of 1 means a single request.
        EXPECT_EQ(m_Extension->count("authenticateWithFacebook " + std::string(FacebookManager::kPermissions)), 1);
        EXPECT_TRUE(window->facebookButton()->m_ToggledTo);
        EXPECT_FALSE(window->facebookButton()->getDisplay()->visible());
    }
}

TEST_F(FriendsWindowTest, FacebookFriendsAddedRebuildTheFriendsAndShowTheirPage) {
    auto window = open();
    ASSERT_TRUE(window && window->friendsList());
    EXPECT_EQ(window->friendsList()->getTotalFriendsCount(), 0);
    threeFriends();
    // As the Facebook manager tells the player once the friends are in.
    game::CustomEvent added{std::string(FacebookManager::kEventFinishAddingFBFriends), rt::Value(-1), false};
    // The window listens on the player, not on the manager. The event makes it gather the friends
    // again and move from gifts to the friends tab by itself.
    m_Player->dispatchEvent(added);
    EXPECT_EQ(window->friendsList()->getTotalFriendsCount(), 3);
    EXPECT_EQ(window->friendsList()->friendsDialogState(), Window::kFriendDialogStateFriends);
    EXPECT_EQ(looks(*window), "nGn");
    EXPECT_EQ(window->friendsList()->rowElements().size(), 3u);
}

TEST_F(FriendsWindowTest, TheBadgeShowsAtZeroTheInfoOpensInFrontAndCleanUpDropsTheBindings) {
    // An upgrade value of 0 leaves no gifts to give, the case in which a badge would be expected
    // to hide.
    load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{0}}}},
         {{"friends_dialog_info_title", "About friends"}, {"friends_dialog_info_info", "Gifts once a day"}});
    auto window = open();
    ASSERT_TRUE(window);
    ASSERT_EQ(m_Player->getTotalGiftsLeftToGive(), 0);
    EXPECT_TRUE(shown(*window, "player$getTotalGiftsLeftToGive"));
    // The window sets this flag for the badge, and it is what goes with showing a zero.
    EXPECT_EQ(game::hud::HudVariableManager::getHashValue(key(*window, "overrrider", "player$getTotalGiftsLeftToGive")),
              rt::Value(true));
    EXPECT_EQ(game::hud::HudVariableManager::getHashValue(key(*window, "player")).as<game::Player>(), m_Player);

    const std::string storeItemKey = key(*window, "storeItem", "giftUpgradeButton");
    const auto badgeText = [&] {
        const auto* badge = dynamic_cast<rt::DisplayObjectContainer*>(child(*window, "player$getTotalGiftsLeftToGive"));
        const auto* field = badge ? dynamic_cast<const rt::TextField*>(badge->getChildByName("notificationAmount").get())
                                  : nullptr;
        return field ? field->text() : std::string("<none>");
    };
    EXPECT_EQ(badgeText(), "0");

    ASSERT_NO_FATAL_FAILURE(press(window->infoButton()));
    // The window is flagged to stay in the back, so the information must now be the active dialog.
    auto* front = dynamic_cast<game::hud::dialog::InfoDialog*>(managers::DialogManager::getActive());
    ASSERT_TRUE(front);
    EXPECT_EQ(front->infoTitle(), "About friends");
    EXPECT_EQ(front->infoText(), "Gifts once a day");
    // Active again once the information closes: the badge redrawn, the gift upgrade bound afresh.
    load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{1}}}});
    const auto stale = rt::Value(rt::Object::create());
    // A marker is put in place of the real binding. If the window did not bind again on becoming
    // active, the marker would still be found below.
    game::hud::HudVariableManager::addToHash(storeItemKey, stale);
    front->close();
    game::hud::HudManager::update();
    EXPECT_NE(game::hud::HudVariableManager::getHashValue(storeItemKey), stale);
    // The allowance was raised to 1 while the information was open, so a badge still reading 0 was
    // not redrawn.
    EXPECT_EQ(badgeText(), "1");

    // Checked before closing, so that its absence afterwards proves a removal.
    ASSERT_TRUE(m_Player->hasEventListener(FacebookManager::kEventFinishAddingFBFriends));
    window->close();
    // The test still holds the window after closing it, so the keys can be formed from its root
    // name.
    for (const std::string& gone :
         {key(*window, "player"), storeItemKey, key(*window, "overrrider", "player$getTotalGiftsLeftToGive")})
        EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(gone).isNullish()) << gone;
    // The player lives on after the window, so the window has to take its listener off itself.
    EXPECT_FALSE(m_Player->hasEventListener(FacebookManager::kEventFinishAddingFBFriends));
}

} // namespace vex::test
