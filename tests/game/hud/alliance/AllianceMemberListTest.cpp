// The alliance window's member list over the bundled art: full members only,
// most medals first, 12 apart; what each row shows in the player's own
// alliance and another; the gift, the member's card and the member options.

#include "game/hud/MemberOptionsFixture.h"

#include "game/hud/AllianceBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "engine/util/MathUtils.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/loot/GiftServices.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/text/TextField.h"
#include "rt/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace vex::test {
namespace {

using game::hud::AllianceMemberScrollCollection;
using game::hud::AllianceMemberScrollCollectionItem;
using game::hud::ButtonElement;
using game::hud::HudManager;
using managers::AllianceManager;

// One entry of an alliance's member list, reduced to what decides whether and where a row shows;
// joinWith() fills in the rest.
struct Member {
    int32_t id;
    int32_t rank;
    int32_t medals;
};

// Gifts may always be given: the refusals are the manager's.
class MemberListGiftServices final : public managers::GiftServices {
public:
    // Allows each gift, and the recording below does nothing, so a button that goes disabled in a
    // test does so because of its own press and not because a limit was reached.
    bool canGiveGift(int32_t) override { return true; }
    bool hasSentGiftToPlayer(int32_t) override { return false; }
    void addGivenGiftToPlayer(int32_t) override {}
};

// joinWith() puts alliances into the manager, list() builds the window part for one of them, and
// the rows are then pressed and read. The list is built once and kept, so a test that wants
// another alliance, or the same one after a change, must clean up and reset m_ListHost before it
// calls list() again.
class AllianceMemberListTest : public MemberOptionsFixture {
protected:
    void TearDown() override {
        // Lets outstanding redraws run while the rows still exist. The list is then cleaned up
        // before the base class takes down what it stands on.
        HudManager::update();
        if (m_ListHost)
            m_ListHost->cleanup();
        m_ListHost.reset();
        MemberOptionsFixture::TearDown();
    }

    // The player (42, `rank`) in alliance 57 with these members besides.
    void joinWith(int32_t rank, const std::vector<Member>& others, int32_t allianceId = kAlliance) {
        // The player's own alliance goes in through the membership reply, with the player placed
        // first at 300 medals. Any other alliance is just handed to the manager as a record,
        // without the player in it. A test on another alliance therefore calls this twice, first
        // to join and then to add the second one.
        auto members = rt::Array::create();
        std::vector<Member> all = others;
        if (allianceId == kAlliance)
            all.insert(all.begin(), {42, rank, 300});
        // The name is built from the id and the level is fixed, so a test can tell what a card
        // must show: member 42 is "M42" at level 12.
        for (const Member& m : all) {
            auto member = rt::Object::create();
            member->set("player_id", rt::Value(m.id));
            member->set("name", rt::Value("M" + std::to_string(m.id)));
            member->set("alliance_id", rt::Value(allianceId));
            member->set("alliance_rank", rt::Value(m.rank));
            member->set("medals", rt::Value(m.medals));
            member->set("level", rt::Value(12));
            members->push(rt::Value(member));
        }
        auto data = rt::Object::create();
        data->set("id", rt::Value(allianceId));
        data->set("name", rt::Value("Night Owls"));
        data->set("members", rt::Value(members));
        if (allianceId == kAlliance) {
            auto reply = rt::Object::create();
            reply->set("success", rt::Value(true));
            reply->set("alliance_id", rt::Value(kAlliance));
            reply->set("alliance_rank", rt::Value(rank));
            reply->set("alliance_data", rt::Value(data));
            AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
        } else {
            AllianceManager::updateAllianceVO(rt::Value(data));
        }
        // Joining is preparation. Clearing here leaves the tests with the sends their own presses
        // cause.
        m_Sent.clear();
    }
    // The list as the alliance window shows it: its art on the stage, the alliance bound, the rows built.
    AllianceMemberScrollCollection& list(int32_t allianceId = kAlliance, double window = 0) {
        // Both arguments count only when the list is built. A later call returns the existing list
        // whatever it is passed, which is how rowOf() can call it without naming the alliance.
        if (!m_ListHost) {
            auto holder = rt::Sprite::create();
            holder->setName("window");
            runtime().stage().addChild(holder);
            m_ListHost = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
            auto art = art::ArtLibrary::create("AllianceMemberListMC");
            EXPECT_TRUE(art);
            art->setName("members");
            // Changes the height of the visible part for the scroll test; 0 keeps the height of
            // the art. It has to happen before the elements are created from the art.
            if (window > 0) {
                auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
                container->getChildByName("window")->setHeight(window);
            }
            holder->addChild(art);
            // The alliance is bound under the key made for "members" before checkDisplay() creates
            // the elements, so that the list finds its alliance when the rows are built.
            game::hud::HudVariableManager::addToHash(
                m_ListHost->getHudElementName("alliance", "members"),
                game::hud::AllianceBinding::of(AllianceManager::findAlliance(allianceId)));
            game::hud::HudManager::checkDisplay(art, m_ListHost.get(), true);
            m_List = m_ListHost->getChildElement<AllianceMemberScrollCollection>();
            EXPECT_TRUE(m_List);
            m_List->rebuildCollection();
            HudManager::update();
        }
        return *m_List;
    }
    static std::vector<int32_t> ids(const AllianceMemberScrollCollection& shown) {
        // The members in the order of their rows, which lets one comparison check both the filter
        // and the sorting.
        std::vector<int32_t> found;
        for (const auto& row : shown.rows())
            found.push_back(static_cast<int32_t>(row->member()->friendID));
        return found;
    }
    static std::string rowText(const AllianceMemberScrollCollectionItem& row, const char* name) {
        auto* container = row.getDisplayAsContainer();
        auto* field = dynamic_cast<rt::TextField*>(container ? container->getChildByName(name).get() : nullptr);
        return field ? field->text() : "<none>";
    }
    static bool rowShows(const AllianceMemberScrollCollectionItem& row, const char* name) {
        auto* container = row.getDisplayAsContainer();
        const auto child = container ? container->getChildByName(name) : nullptr;
        // False for a hidden child and for a missing one alike. Tests that need to know the
        // difference look at the child itself.
        return child && child->visible();
    }
    std::shared_ptr<AllianceMemberScrollCollectionItem> rowOf(int32_t id) {
        // Calls list() with its defaults, so without a built list this builds the one of the
        // player's own alliance. For another alliance, list(id) has to come first.
        for (const auto& row : list().rows())
            if (row->member()->friendID == id)
                return row;
        return nullptr;
    }
    void pressRow(const std::shared_ptr<ButtonElement>& button) {
        // Updates before the press so the button is in its current state, lifts the lock of the
        // previous click, and updates again so that the results can be read.
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        EXPECT_STREQ(ButtonElement::playerPressWord(button->pressAsPlayer()), "pressed");
        HudManager::update();
    }

    // Owns the window part on the stage. A null pointer here is what makes list() build again.
    std::shared_ptr<game::hud::HudElement> m_ListHost;
    // A pointer of its own to the list, so a reference from list() stays valid after the host was
    // cleaned up, until another list is built.
    std::shared_ptr<AllianceMemberScrollCollection> m_List;
};

TEST_F(AllianceMemberListTest, OnlyFullMembersShowMostMedalsFirstTwelveApart) {
    // Puts the player into alliance 57 first. His row would otherwise have to be counted in, at
    // 300 medals.
    joinWith(0, {});
    // Another alliance, so the player's own row is not among them.
    joinWith(0, {{900001, 0, 500}, {900002, 4, 900}, {900003, 3, 700}, {900006, 1, 650}, {900004, 7, 800},
                 {900005, 5, 100}},
             58);
    auto& shown = list(58);
    // Ranks 0, 4, 3 and 1 show, ranks 7 and 5 do not. 900004 has 800 medals and would be second if
    // the rank were not looked at. The others follow by medals: 900, 700, 650, 500.
    EXPECT_EQ(ids(shown), (std::vector<int32_t>{900002, 900003, 900006, 900001}));
    const auto rows = shown.rows();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t index = 0; index < rows.size(); ++index) {
        const double height = rows[index]->getDisplay()->height();
        EXPECT_DOUBLE_EQ(height, 70) << index;
        // A row and its gap take 82, so the four rows start at 0, 82, 164 and 246.
        EXPECT_DOUBLE_EQ(rows[index]->getDisplay()->y(), static_cast<double>(index) * (70 + 12)) << index;
        // The places shown count from 1, while the rows count from 0.
        EXPECT_EQ(rowText(*rows[index], "index$toString"), std::to_string(index + 1));
        EXPECT_TRUE(rows[index]->getDisplay()->cacheAsBitmap());
    }
    EXPECT_EQ(rowText(*rows[0], "friend$medalCount"), "900");
}

TEST_F(AllianceMemberListTest, TheScrollLimitIsThirtyPastTheLastRowAndNoMembersGiveNoRows) {
    joinWith(0, {{900001, 4, 10}, {900002, 4, 20}});
    auto& shown = list(kAlliance, 200);
    // The two members and the player himself. The limit below works out as 3 * 70 + 2 * 12 = 234,
    // less the window of 200, plus 30, which is 64.
    ASSERT_EQ(shown.rows().size(), 3u);
    // Three rows of 70, 12 apart: 234 high.
    EXPECT_DOUBLE_EQ(shown.scrollLimit(), 234 - 200 + 30);
    // list() would hand back the list of three, so the host goes before the second half.
    m_ListHost->cleanup();
    m_ListHost.reset();

    // This alliance is not registered with the manager, so list(), which looks alliances up there,
    // cannot show it. The steps of list() are repeated by hand with the record bound directly.
    auto empty = std::make_shared<managers::AllianceVO>(59);
    auto holder = rt::Sprite::create();
    holder->setName("w2");
    m_ListHost = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto art = art::ArtLibrary::create("AllianceMemberListMC");
    art->setName("members");
    holder->addChild(art);
    game::hud::HudVariableManager::addToHash(m_ListHost->getHudElementName("alliance", "members"),
                                             game::hud::AllianceBinding::of(empty));
    game::hud::HudManager::checkDisplay(art, m_ListHost.get(), true);
    auto bare = m_ListHost->getChildElement<AllianceMemberScrollCollection>();
    ASSERT_TRUE(bare);
    bare->rebuildCollection();
    // A list without members has to build without failing and simply stay empty.
    EXPECT_TRUE(bare->rows().empty());
}

TEST_F(AllianceMemberListTest, TheRowsShowGiftOptionsAndLastActiveOnlyForTheOwnAlliancesOthers) {
    struct Case {
        const char* what;
        int32_t alliance;
        int32_t id;
        // Whether the gift button, the options button and the time of the last visit are shown.
        bool gift, options, lastActive;
    };
    // The three situations of a row. The player gives no gift to himself and has no options on
    // himself; a member of his alliance gets all three; in another alliance none is offered,
    // although the rank there is the same 4.
    const Case cases[] = {
        {"own row", kAlliance, 42, false, false, false},
        {"own alliance, a cadet", kAlliance, 900003, true, true, true},
        {"another alliance", 58, 900101, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this list() would return the rows of the previous case.
        if (m_ListHost)
            m_ListHost->cleanup();
        m_ListHost.reset();
        joinWith(0, {{900003, 4, 50}});
        if (c.alliance != kAlliance)
            joinWith(0, {{900101, 4, 50}}, c.alliance);
        list(c.alliance);
        const auto row = rowOf(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->button("GiftButtonMC")->getDisplay()->visible(), c.gift);
        EXPECT_EQ(row->button("OptionsButtonMC")->getDisplay()->visible(), c.options);
        // The visit button is in the row's art but stays hidden in all three cases.
        EXPECT_FALSE(row->button("VisitButtonMC")->getDisplay()->visible());
        // The time and its caption are separate children of the row and have to appear and vanish
        // together.
        EXPECT_EQ(rowShows(*row, "friend$secondsAgo"), c.lastActive);
        EXPECT_EQ(rowShows(*row, "loginText"), c.lastActive);
    }
}

TEST_F(AllianceMemberListTest, TheOptionsSelectAMemberBesideTheListAndAPressOutsideDeselects) {
    // With the player's 300 medals this gives four rows: 900001, 900002, 900003 and last the
    // player at index 3.
    joinWith(0, {{900001, 4, 900}, {900002, 4, 800}, {900003, 4, 700}});
    auto& shown = list();
    const auto rows = shown.rows();
    ASSERT_EQ(rows.size(), 4u);
    // Row 2 (index 1): its options button.
    pressRow(rows[1]->button("OptionsButtonMC"));
    EXPECT_EQ(shown.selectedMemberIndex(), 1);
    ASSERT_TRUE(shown.memberOptions());
    // The panel has to show the member of the pressed row, so it is compared with the same index
    // in the member list.
    EXPECT_EQ(shown.memberOptions()->member(), shown.memberList()[1]);
    const auto& options = rows[1]->button("OptionsButtonMC")->getDisplay();
    // The panel stands directly against the right edge of the button and level with its top.
    EXPECT_DOUBLE_EQ(shown.memberOptions()->getDisplay()->x(), options->x() + options->width());
    EXPECT_DOUBLE_EQ(shown.memberOptions()->getDisplay()->y(), options->y());
    // The selected row keeps its look and the other three are dimmed.
    for (size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(AllianceMemberScrollCollection::isDimmed(*rows[index]->getDisplay()), index != 1) << index;
    // The same again: nothing; row 3: the selection moves.
    pressRow(rows[1]->button("OptionsButtonMC"));
    EXPECT_EQ(shown.selectedMemberIndex(), 1);
    pressRow(rows[2]->button("OptionsButtonMC"));
    EXPECT_EQ(shown.selectedMemberIndex(), 2);
    EXPECT_EQ(shown.memberOptions()->member(), shown.memberList()[2]);
    for (size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(AllianceMemberScrollCollection::isDimmed(*rows[index]->getDisplay()), index != 2) << index;
        // Rows 0 and 3 were dimmed by the first selection and stay dimmed in the second. A second
        // filter on them would make them darker with each change.
        EXPECT_LE(rows[index]->getDisplay()->filters().size(), 1u) << "dimmed once";
    }
    // A press on the stage outside the panel.
    runtime().tap(900, 700);
    HudManager::update();
    EXPECT_EQ(shown.selectedMemberIndex(), -1);
    // Deselecting empties the panel but keeps it, so memberOptions() can still be followed here.
    // The clean-up at the end is what removes it.
    EXPECT_FALSE(shown.memberOptions()->member());
    for (const auto& row : rows)
        EXPECT_FALSE(AllianceMemberScrollCollection::isDimmed(*row->getDisplay()));
    // "complete" from the panel deselects too.
    shown.selectMember(3);
    // The event is dispatched by hand at the panel's display, in place of an option that finishes.
    // The list has to hear it there.
    rt::Event complete(std::string(game::hud::AllianceMemberOptions::kEventComplete));
    shown.memberOptions()->getDisplay()->dispatchEvent(complete);
    EXPECT_EQ(shown.selectedMemberIndex(), -1);
    // The clean-up destroys the panel.
    m_ListHost->cleanup();
    // The list itself can still be asked, because the fixture holds it beside the host.
    EXPECT_FALSE(shown.memberOptions());
    m_ListHost.reset();
}

TEST_F(AllianceMemberListTest, AnotherAlliancesListSelectsNobody) {
    joinWith(0, {});
    joinWith(0, {{900101, 4, 50}, {900102, 4, 40}}, 58);
    auto& shown = list(58);
    ASSERT_EQ(shown.rows().size(), 2u);
    // Called directly with a row's display, since the options button is hidden in another alliance
    // and could not be pressed.
    shown.showMemberOptions(shown.rows()[0]->getDisplay().get());
    EXPECT_EQ(shown.selectedMemberIndex(), -1);
    // The refusal comes before a panel is created, so there is none and not merely an empty one.
    EXPECT_FALSE(shown.memberOptions());
}

TEST_F(AllianceMemberListTest, TheOwnRowOpensThePlayersOwnCardWithTheHoldFilledFromTheRow) {
    joinWith(0, {{900003, 4, 50}});
    // The player's own row. His record is already loaded, so the card opens with the press and no
    // load event is needed.
    const auto row = rowOf(42);
    ASSERT_TRUE(row);
    pressRow(row);
    auto* card = managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>();
    ASSERT_TRUE(card);
    ASSERT_TRUE(row->playerHold());
    // The hold is filled from the alliance and the member entry: id 57 and the alliance's name,
    // then "M42", 300 medals and level 12 as joinWith() set them. The title is -1 because no
    // summary with a title was cached.
    EXPECT_EQ(row->playerHold()->m_AllianceId, kAlliance);
    EXPECT_EQ(row->playerHold()->m_AllianceName, "Night Owls");
    EXPECT_EQ(row->playerHold()->m_Name, "M42");
    EXPECT_EQ(row->playerHold()->m_Medals, 300);
    EXPECT_EQ(row->playerHold()->m_Level, 12);
    EXPECT_EQ(row->playerHold()->m_PlayerTitle, -1);
    // An entry of this class left in the summary would mean that the loading display started by
    // the row was not ended.
    EXPECT_EQ(HudManager::loadingSummary().find("AllianceMemberScrollCollectionItem"), std::string::npos)
        << "the key ended";
}

TEST_F(AllianceMemberListTest, ARowsGiftGoesToItsMemberFromTheAllianceAndDisablesTheButton) {
    // Both replacements are global to the process, so the previous ones are kept and put back at
    // the end of the test.
    auto previous = managers::GiftServices::install(std::make_shared<MemberListGiftServices>());
    // A constant in place of chance makes whatever is drawn for the gift the same on each run.
    auto previousRandom = engine::MathUtils::setRandomSource([] { return 0.95; });
    joinWith(0, {{900003, 4, 50}, {900002, 4, 40}});
    const auto row = rowOf(900003);
    ASSERT_TRUE(row);
    // The button must be enabled beforehand, or the check that it is disabled afterwards would
    // prove nothing.
    ASSERT_TRUE(row->button("GiftButtonMC")->m_ButtonEnabled);
    pressRow(row->button("GiftButtonMC"));
    std::vector<std::string> gifts;
    // Finding the text at position 0 means that the line starts with it. Other calls caused by the
    // press are left out of the count.
    for (const std::string& sent : sends())
        if (sent.rfind("queueThisGift ", 0) == 0)
            gifts.push_back(sent);
    ASSERT_EQ(gifts.size(), 1u) << ::testing::PrintToString(sends());
    // The first parameter is the receiver, so this tells that the gift went to the member of the
    // pressed row and not to the next one.
    EXPECT_EQ(gifts[0].rfind("queueThisGift [900003,", 0), 0u) << gifts[0];
    EXPECT_FALSE(row->button("GiftButtonMC")->m_ButtonEnabled);
    // One gift disables its own row's button and leaves the other member's as it was.
    EXPECT_TRUE(rowOf(900002)->button("GiftButtonMC")->m_ButtonEnabled);
    // The button lies inside a row that is pressable itself, so one press could set off both.
    EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>())
        << "the gift opened no card";
    managers::GiftServices::install(previous);
    engine::MathUtils::setRandomSource(std::move(previousRandom));
}


TEST_F(AllianceMemberListTest, ACardWaitsForTheRecordAndTapsWhileItLoadsOpenNoSecond) {
    // The second case has a record that somebody else registered and that is still loading. The
    // row must wait for that one instead of making another.
    struct Case {
        const char* what;
        int32_t id;
        bool registeredElsewhere;
    };
    const Case cases[] = {{"a member not loaded yet", 900003, false}, {"a record another caller is loading", 900002, true}};
    // Counts the player cards in the queue, because a lookup by type would not show a second one.
    const auto cards = [] {
        int count = 0;
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            count += dynamic_cast<game::hud::dialog::PlayerInfoDialog*>(dialog.get()) ? 1 : 0;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        managers::DialogManager::reset();
        if (m_ListHost)
            m_ListHost->cleanup();
        m_ListHost.reset();
        joinWith(0, {{900003, 4, 50}, {900002, 4, 40}});
        game::Player::PlayerPtr elsewhere;
        if (c.registeredElsewhere) {
            // Registers a player record under the member's id, as another part of the game would
            // do before the row is pressed.
            auto options = rt::Object::create();
            options->set("playerID", rt::Value(c.id));
            options->set("leaderboardPlayer", rt::Value(true));
            elsewhere = game::Player::create(rt::Value(options));
            // The case depends on a record that exists but is not loaded yet.
            ASSERT_FALSE(elsewhere->m_PlayerDataLoaded);
        }
        const auto row = rowOf(c.id);
        ASSERT_TRUE(row);
        pressRow(row);
        // After the press a record exists in both cases: newly registered by the row, or the one
        // from elsewhere.
        const auto record = game::Player::getInstance(c.id);
        ASSERT_TRUE(record);
        EXPECT_EQ(cards(), 0) << "no card over a record still loading";
        // The loading display is on while the row waits. The check after the load event expects
        // its key to be gone.
        EXPECT_NE(HudManager::loadingSummary().find("AllianceMemberScrollCollectionItem"), std::string::npos);
        // Taps while it loads.
        pressRow(row);
        pressRow(row);
        EXPECT_EQ(cards(), 0);
        // The same pointer as before the two extra taps, so these did not replace the record.
        EXPECT_EQ(game::Player::getInstance(c.id), record) << "one record";
        // Stands in for the server's answer. The flag is set before the event, so a listener that
        // asks the record sees it as loaded.
        record->m_PlayerDataLoaded = true;
        record->dispatchEventWith(game::Player::EVENT_PLAYER_DATA_LOADED);
        HudManager::update();
        // Three presses were made, and one card is expected. A listener added by each tap would
        // open three here.
        EXPECT_EQ(cards(), 1);
        EXPECT_EQ(HudManager::loadingSummary().find("AllianceMemberScrollCollectionItem"), std::string::npos)
            << "the key ended, not stacked";
        managers::DialogManager::reset();
        HudManager::update();
        // The record made here belongs to the test, so the test cleans it up. It would otherwise
        // still be registered under its id.
        if (elsewhere)
            elsewhere->cleanup();
    }
}

TEST_F(AllianceMemberListTest, TheCardTakesTheRowsHoldAndReleasesOnlyARecordTheRowRegistered) {
    // atOnce tells that the card opens with the press, without a load event. release tells whether
    // the card is the one to clean up the record.
    struct Case {
        const char* what;
        int32_t id;
        bool registeredElsewhere;
        bool atOnce;
        bool release;
    };
    // The record from elsewhere has another owner, so the card must not clean it up. The member in
    // the last case had no record before, the row registers it, and so the card has to release it.
    const Case cases[] = {{"the player's own row", 42, false, true, true},
                          {"a record another caller loaded", 900002, true, true, false},
                          {"a member not loaded yet", 900003, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        managers::DialogManager::reset();
        if (m_ListHost)
            m_ListHost->cleanup();
        m_ListHost.reset();
        joinWith(0, {{900003, 4, 50}, {900002, 4, 40}});
        game::Player::PlayerPtr elsewhere;
        if (c.registeredElsewhere) {
            auto options = rt::Object::create();
            options->set("playerID", rt::Value(c.id));
            options->set("leaderboardPlayer", rt::Value(true));
            elsewhere = game::Player::create(rt::Value(options));
            // Marked as loaded before the press, which is why no waiting is expected in this case.
            elsewhere->m_PlayerDataLoaded = true;
        }
        const auto row = rowOf(c.id);
        ASSERT_TRUE(row);
        pressRow(row);
        const auto record = game::Player::getInstance(c.id);
        ASSERT_TRUE(record);
        if (!c.atOnce) {
            // Makes sure the card really was waiting, before the load event is sent by hand.
            EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>());
            record->m_PlayerDataLoaded = true;
            record->dispatchEventWith(game::Player::EVENT_PLAYER_DATA_LOADED);
            HudManager::update();
        }
        auto* card = managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>();
        ASSERT_TRUE(card);
        // For id 42 the card must hold the local player himself; for the others it holds the
        // record registered under their id.
        EXPECT_EQ(card->playerData(), c.id == 42 ? game::Player::player() : record);
        EXPECT_EQ(card->cleansUpPlayer(), c.release);
        // The card shows the very object the row filled, compared by pointer, so the row's values
        // reach it without a copy.
        EXPECT_EQ(game::hud::PlayerInfoBinding::player(card->playerInfo()), row->playerHold()) << "the row's hold";
        EXPECT_EQ(HudManager::loadingSummary().find("AllianceMemberScrollCollectionItem"), std::string::npos);
        managers::DialogManager::reset();
        HudManager::update();
        if (elsewhere)
            elsewhere->cleanup();
    }
}

TEST_F(AllianceMemberListTest, ArtWithoutTheRowsTitleOrOptionsOrTheListsWindowSkipsThatPartWithOneErrorLine) {
    // Names the art to build, the child to take out of it, and a part of the error line that has
    // to follow.
    struct Case {
        const char* what;
        const char* symbol;
        const char* removed;
        const char* error;
    };
    const Case cases[] = {
        {"row without its title", AllianceMemberScrollCollection::kRowSymbol, "title", "no \"title\""},
        {"row without its options", AllianceMemberScrollCollection::kRowSymbol, "optionsBtn", "no \"optionsBtn\""},
        {"list without its window", "AllianceMemberListMC", "window", "no MaskObjectMC"},
    };
    joinWith(0, {{900003, 4, 50}, {900002, 4, 40}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // Collects the error lines in a variable of this round, so the previous sink must be back
        // in place before the round ends.
        const auto previous = rt::Log::setSink([&errors](rt::LogLevel level, std::string_view, std::string_view line) {
            if (level >= rt::LogLevel::Error)
                errors.emplace_back(line);
        });
        // Built by hand, since list() takes complete art and a row here has to stand alone without
        // a list around it.
        auto holder = rt::Sprite::create();
        holder->setName(std::string("host") + c.removed);
        runtime().stage().addChild(holder);
        auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        auto art = art::ArtLibrary::create(c.symbol);
        ASSERT_TRUE(art);
        auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
        // If the child did not exist under this name, removing nothing would test the complete
        // art.
        ASSERT_TRUE(container && container->getChildByName(c.removed));
        container->removeChild(container->getChildByName(c.removed).get());
        art->setName("part");
        holder->addChild(art);
        // A row needs a member bound under "friend" and the list an alliance under "alliance". The
        // binding is made before checkDisplay() creates the element.
        const bool isRow = std::string(c.symbol) == AllianceMemberScrollCollection::kRowSymbol;
        if (isRow)
            game::hud::HudVariableManager::addToHash(host->getHudElementName("friend", "part"),
                                                     game::hud::FriendsInfoBinding::of(member(900003)));
        else
            game::hud::HudVariableManager::addToHash(host->getHudElementName("alliance", "part"),
                                                     game::hud::AllianceBinding::of(AllianceManager::playerAlliance()));
        game::hud::HudManager::checkDisplay(art, host.get(), true);
        if (isRow) {
            const auto row = host->getChildElement<AllianceMemberScrollCollectionItem>();
            ASSERT_TRUE(row);
            // The row looks for its parts on each redraw, so three of them would show an error
            // that is written more than once.
            for (int redraw = 0; redraw < 3; ++redraw)
                row->updateDisplay();
            HudManager::update();
            if (std::string(c.removed) == "optionsBtn") {
                const auto options = row->button("OptionsButtonMC");
                // Without the place for it the options button may be missing or hidden; either
                // will do.
                EXPECT_TRUE(!options || !options->getDisplay()->visible()) << "no options without their place";
            }
        } else {
            const auto list = host->getChildElement<AllianceMemberScrollCollection>();
            ASSERT_TRUE(list);
            // Rebuilt twice for the same reason as the three redraws of a row.
            list->rebuildCollection();
            list->rebuildCollection();
            HudManager::update();
            // The rows are built in spite of the missing window: the player and two members. Only
            // the scrolling falls away and its limit stays 0.
            EXPECT_EQ(list->rows().size(), 3u);
            EXPECT_DOUBLE_EQ(list->scrollLimit(), 0) << "no scroll limit";
        }
        rt::Log::setSink(previous);
        size_t matching = 0;
        for (const std::string& line : errors)
            matching += line.find(c.error) != std::string::npos ? 1 : 0;
        // One line despite the repetition. Errors about other things are not counted, but they are
        // printed if this fails.
        EXPECT_EQ(matching, 1u) << ::testing::PrintToString(errors);
        host->cleanup();
        // The holder was put on the stage by this round, and the next one adds its own.
        holder->parent()->removeChild(holder.get());
    }
}

TEST_F(AllianceMemberListTest, TheLastGiftSlotUsedDisablesEveryRowsGift) {
    joinWith(0, {{900003, 4, 50}, {900002, 4, 40}, {900001, 4, 30}});
    auto& shown = list();
    // Counted so that the checks below cannot pass on a list without other members.
    size_t others = 0;
    for (const auto& row : shown.rows()) {
        if (row->member()->friendID == 42)
            continue;
        ++others;
        EXPECT_TRUE(row->button("GiftButtonMC")->m_ButtonEnabled) << row->member()->friendID;
    }
    ASSERT_EQ(others, 3u);
    // Gifts to players outside the list use up every slot.
    for (int32_t given = 0; given < 100 && m_Local->canGiveGift(-1); ++given)
        m_Local->addGivenGiftToPlayer(800000 + given);
    // The loop above stops at 100 at the latest, so this confirms that it ended because no slot
    // was left. The ids from 800000 on are not in the list, so no row is disabled for having
    // received a gift itself.
    ASSERT_FALSE(m_Local->canGiveGift(-1));
    // The list's rows hear of given gifts through this event on the player, and one event has to
    // reach all of them.
    m_Local->dispatchEventWith(game::Player::kEventGiveGift);
    HudManager::update();
    // Includes the player's own row, whose hidden gift button must not be enabled either.
    for (const auto& row : shown.rows())
        EXPECT_FALSE(row->button("GiftButtonMC")->m_ButtonEnabled) << row->member()->friendID;
}


TEST_F(AllianceMemberListTest, ACachedTitleShowsOnceWithItsColourMovesNameAndRankAndTintsTheRow) {
    // Title 1 comes from the bundled content. Its text and colours are read from it below and are
    // not written into the test.
    const auto title = managers::PlayerTitleManager::getPlayerTitle(1);
    ASSERT_TRUE(title);
    // 900003's summary with title 1 is cached before the rows are built; 900002 has none.
    const auto summaries = [](int32_t id, int32_t playerTitle) {
        // Builds a summary as the server would send it, as a list with one entry, and hands it to
        // the manager, which keeps it for the rows to find by player id.
        auto list = rt::Array::create();
        auto object = rt::Object::create();
        object->set("player_id", rt::Value(id));
        object->set("name", rt::Value("M" + std::to_string(id)));
        object->set("playerTitle", rt::Value(playerTitle));
        list->push(rt::Value(object));
        managers::PlayerInfoManager::playerInfosFromArray(list);
    };
    // Has to come before the rows are built, since this test is about a title known from the
    // start.
    summaries(900003, 1);
    joinWith(0, {{900003, 4, 50}, {900002, 4, 40}});
    // The art's places, before any title moved them.
    auto fresh = art::ArtLibrary::create(AllianceMemberScrollCollection::kRowSymbol);
    // A second, untouched instance of the row's art. The places in a built row may already have
    // been moved and could not serve as the reference.
    auto* art = dynamic_cast<rt::DisplayObjectContainer*>(fresh.get());
    ASSERT_TRUE(art);
    const double nameY = art->getChildByName("friend$name")->y();
    const double rankY = art->getChildByName("friend$allianceRankName")->y();
    const auto placed = [](const AllianceMemberScrollCollectionItem& row, const char* name) {
        return row.getDisplayAsContainer()->getChildByName(name)->y();
    };
    const auto tinted = [](const AllianceMemberScrollCollectionItem& row) {
        auto* container = row.getDisplayAsContainer();
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            const auto child = container->getChildAt(index);
            // The background is found by its symbol, as its position among the children is not
            // fixed here. Without one the result is the neutral transform.
            if (art::isSymbol(child.get(), "ModalBackgroundMC"))
                return child->colorTransform();
        }
        return rt::ColorTransform();
    };
    const auto row = rowOf(900003);
    ASSERT_TRUE(row);
    // Five redraws show whether the places are set once or moved each time: a shift of 3 per
    // redraw would end 15 away from the art's place.
    for (int redraw = 0; redraw < 5; ++redraw) {
        row->updateDisplay();
        HudManager::update();
    }
    EXPECT_TRUE(rowShows(*row, "title"));
    EXPECT_EQ(rowText(*row, "title"), title->getTitle());
    // The cast to a text field gives access to the colour; the text itself was already read from
    // it through rowText().
    auto* titleField = dynamic_cast<rt::TextField*>(row->getDisplayAsContainer()->getChildByName("title").get());
    EXPECT_EQ(titleField->textColor(), title->getTextColor());
    // The title needs room between the two, so the name goes up by 3 and the rank down by 3.
    EXPECT_DOUBLE_EQ(placed(*row, "friend$name"), nameY - 3) << "moved once";
    EXPECT_DOUBLE_EQ(placed(*row, "friend$allianceRankName"), rankY + 3);
    // A title may come without a background colour, and then there is no tint to compare.
    if (const auto background = title->getBackgroundColor())
        EXPECT_EQ(tinted(*row).redMultiplier, background->redMultiplier);
    // A member without a summary shows no title and keeps the art's places.
    const auto plain = rowOf(900002);
    // 900002 is in the same list but has no cached summary, so this also shows that the title of
    // one row does not spill over into another.
    ASSERT_TRUE(plain);
    EXPECT_FALSE(rowShows(*plain, "title"));
    EXPECT_DOUBLE_EQ(placed(*plain, "friend$name"), nameY);
}

} // namespace
} // namespace vex::test
