// The member options panel: which actions the player's rank allows on a
// member (the alliance rank rules), the stacked layout at either UI scale,
// one "complete" per press, confirmations before kicks and rank changes, and
// the profile request that opens one card however often it is pressed.

#include "game/hud/MemberOptionsFixture.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "engine/util/MathUtils.h"
#include "managers/loot/GiftServices.h"
#include "rt/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::AllianceMemberOptions;
using game::hud::ButtonElement;
using game::hud::HudManager;
using managers::FriendsInfoVO;

// Gifts may always be given: the panel's refusal paths are the manager's.
class OpenGiftServices final : public managers::GiftServices {
public:
    // These fixed answers keep the gift path open, so the press test depends on what the panel
    // does and not on a member's gift history.
    bool canGiveGift(int32_t) override { return true; }
    bool hasSentGiftToPlayer(int32_t) override { return false; }
    // Nothing is recorded, so this service goes on allowing gifts after one is given. The button
    // found disabled after the press cannot be explained by its answers.
    void addGivenGiftToPlayer(int32_t) override {}
};

class MemberOptionsTest : public MemberOptionsFixture {};

TEST_F(MemberOptionsTest, WhatEachRankMayDoToEachMember) {
    using V = std::vector<std::string>;
    // The names are listed in the order in which the panel shows its buttons. The lists are
    // compared as whole vectors, so a change of order fails as well.
    const std::string P = "ProfilebuttonMC", K = "KickOutButtonMC", L = "PromoteToLieutenantButtonMC",
                      C = "PromoteToCaptainButtonMC", B = "PromoteToLeaderButtonMC";
    struct Case {
        int32_t playerRank;
        int32_t memberId;
        V actions; // after the profile (and a gift while a slot is free)
        // False for 900004, the requester, who gets neither a gift button nor any rank action,
        // whatever the player's rank.
        bool ownAlliance;
    };
    // The alliance's rank rules: a leader kicks captains, lieutenants and
    // cadets, makes captains and cadets lieutenants, lieutenants and cadets
    // captains, anyone leader; a captain kicks lieutenants and cadets and
    // makes cadets lieutenants; a lieutenant makes cadets lieutenants; a
    // cadet does nothing to anyone. Requesters are no members.
    const std::vector<Case> cases = {
        {0, 900001, {K, L, B}, true},    {0, 900002, {K, C, B}, true}, {0, 900003, {K, L, C, B}, true},
        {0, 900004, {}, false},          {1, 900001, {}, true},        {1, 900002, {K}, true},
        {1, 900003, {K, L}, true},       {1, 900004, {}, false},       {3, 900001, {}, true},
        {3, 900002, {}, true},           {3, 900003, {L}, true},       {3, 900004, {}, false},
        {4, 900001, {}, true},           {4, 900002, {}, true},        {4, 900003, {}, true},
        {4, 900004, {}, false},
    };
    // Without a free slot the gift would be missing from both the expected and the shown list, and
    // the table would pass without testing it.
    ASSERT_TRUE(m_Local->canGiveGift(900003)) << "the gift column is checked with a free slot";
    for (const Case& c : cases) {
        SCOPED_TRACE("player rank " + std::to_string(c.playerRank) + ", member " + std::to_string(c.memberId) +
                     (m_Local->canGiveGift(c.memberId) ? ", a gift slot free" : ", no gift slot"));
        // The player's rank is set before the member is bound, since the buttons offered depend on
        // both.
        joinAs(c.playerRank);
        bind(member(c.memberId));
        V expected = {P};
        // The gift does not depend on rank: a cadet who may change nobody's rank can still give
        // one to a fellow member. It comes right after the profile, ahead of the rank actions.
        if (c.ownAlliance && m_Local->canGiveGift(c.memberId))
            expected.push_back("GiftButtonMC");
        expected.insert(expected.end(), c.actions.begin(), c.actions.end());
        // For a leader looking at the cadet 900003 with a slot free, this is profile, gift, kick,
        // lieutenant, captain, leader.
        EXPECT_EQ(shownClasses(), expected);
        EXPECT_TRUE(panel().getDisplay()->visible());
        // Every other button is hidden and disabled.
        for (const auto type : AllianceMemberOptions::s_ButtonDisplayTypes) {
            const auto button = panel().button(type);
            ASSERT_TRUE(button) << type;
            const bool shown = std::find(expected.begin(), expected.end(), std::string(type)) != expected.end();
            EXPECT_EQ(button->getDisplay()->visible(), shown) << type;
            // Visibility and the enabled flag are separate states, so a button that is hidden but
            // still enabled is caught here.
            EXPECT_EQ(button->m_ButtonEnabled, shown) << type;
        }
    }
    // A member of another alliance: the profile only, even for a leader.
    joinAs(0);
    // Rank 4 would give a leader all four actions on a member of the own alliance, as the 900003
    // row shows. The alliance id alone takes them away here.
    auto stranger = std::make_shared<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER, "X", 10, "", 777);
    stranger->allianceId = 58;
    stranger->allianceRank = 4;
    bind(stranger);
    EXPECT_EQ(shownClasses(), (V{P}));
    // Nobody bound: the panel hides.
    bind(nullptr);
    EXPECT_FALSE(panel().getDisplay()->visible());
    // The list of shown buttons has to be emptied too, or it would still name the buttons of the
    // member bound before.
    EXPECT_TRUE(panel().shownButtons().empty());
}

TEST_F(MemberOptionsTest, NoOptionsForTheLocalPlayerOrIdZero) {
    // The last argument is the id, and it decides the outcome: 42 is the local player, 0 is
    // nobody, and 900003 is someone else. Type and level are the same in all three.
    FriendsInfoVO own(FriendsInfoVO::TYPE_PLAYER, "me", 1, "", 42);
    FriendsInfoVO nobody(FriendsInfoVO::TYPE_PLAYER, "x", 1, "", 0);
    FriendsInfoVO other(FriendsInfoVO::TYPE_PLAYER, "y", 1, "", 900003);
    EXPECT_FALSE(AllianceMemberOptions::hasValidOptionsForMember(own));
    EXPECT_FALSE(AllianceMemberOptions::hasValidOptionsForMember(nobody));
    EXPECT_TRUE(AllianceMemberOptions::hasValidOptionsForMember(other));
}

TEST_F(MemberOptionsTest, ButtonsStackFromTheFirstOnesPlaceAtEitherScale) {
    struct Case {
        double scale;
        size_t buttons;
        std::vector<double> ys;
        double background;
    };
    // The gap is 5 divided by the scale, so 2.5 at scale 2. Buttons 40 high then start at 10, 10 +
    // 42.5 = 52.5 and 95. The background is the buttons with a gap each, plus two more gaps: 3 x
    // 42.5 + 5 = 132.5. At scale 1 that gives 3 x 45 + 10 = 145, and 45 + 10 = 55 for a single
    // button.
    const std::vector<Case> cases = {
        {2, 3, {10, 52.5, 95}, 132.5},
        {1, 3, {10, 55, 100}, 145},
        {1, 1, {10}, 55},
    };
    auto& options = panel();
    const std::vector<std::string_view> types = {"ProfilebuttonMC", "KickOutButtonMC", "GiftButtonMC"};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", " + std::to_string(c.buttons) + " buttons");
        game::Globals::s_GlobalScale = c.scale;
        // The gap is kept once computed, so it is dropped after the scale changes; otherwise each
        // case would be laid out with the gap of the first.
        AllianceMemberOptions::resetBufferSize();
        std::vector<std::shared_ptr<ButtonElement>> buttons;
        for (size_t index = 0; index < c.buttons; ++index) {
            auto button = options.button(types[index]);
            button->getDisplay()->setHeight(40);
            // The first button's y is the anchor and must stay at 10. The others start at 500, so
            // their expected places can only come from the layout.
            button->getDisplay()->setY(index == 0 ? 10 : 500);
            buttons.push_back(button);
        }
        // Earlier work on the panel may already have placed it, so the count is compared with its
        // value just before the call.
        const int placements = m_Host->m_Placements;
        options.reOrganizeWindow(options.background(), buttons);
        for (size_t index = 0; index < c.buttons; ++index)
            EXPECT_DOUBLE_EQ(buttons[index]->getDisplay()->y(), c.ys[index]) << index;
        EXPECT_DOUBLE_EQ(options.background()->getDisplay()->height(), c.background);
        EXPECT_EQ(m_Host->m_Placements, placements + 1) << "the host places the panel after each layout";
    }
    // The gap is taken once: a later scale leaves it as it was.
    game::Globals::s_GlobalScale = 2;
    // The last case left a gap of 5 at scale 1. Without a reset it stays 5, although 5 / 2 would
    // be 2.5.
    EXPECT_DOUBLE_EQ(AllianceMemberOptions::s_BufferSize(), 5);
}

TEST_F(MemberOptionsTest, EveryPressCompletesAndTheGiftIsQueuedOnce) {
    // The service and the random source are shared by the whole process, so the previous ones are
    // kept and put back at the end of the test.
    auto previous = managers::GiftServices::install(std::make_shared<OpenGiftServices>());
    // Every draw high: the gift drawn is lunar, of the level's largest amount.
    auto previousRandom = engine::MathUtils::setRandomSource([] { return 0.95; });
    // Gifts shown or not, each press of a shown button completes once.
    bind(member(900003));
    // Counts the presses made so far. Each check compares it with the running total of completes,
    // so a press that completes twice or not at all is noticed at once.
    int presses = 0;
    for (const auto type : {"PromoteToLieutenantButtonMC", "PromoteToCaptainButtonMC", "PromoteToLeaderButtonMC",
                            "KickOutButtonMC"}) {
        ASSERT_EQ(press(type), ButtonElement::PlayerPress::Pressed) << type;
        ++presses;
        // The count rises although no answer has been given: complete belongs to the press, not to
        // the outcome of the confirmation.
        EXPECT_EQ(m_Completes, presses) << type << ": a confirmation only opened";
        ASSERT_TRUE(activeConfirmation()) << type;
        // The confirmation is closed unanswered, so no rank change or kick follows and the next
        // press opens one of its own.
        managers::DialogManager::closeActive();
    }
    // The visit button is never shown; its click still redraws and completes.
    panel().button("VisitButtonMC")->trigger();
    // A hidden button cannot be pressed as a player would, so its click was triggered directly.
    EXPECT_EQ(m_Completes, ++presses);
    // The gift: the receiver's level, id and the alliance source; the button then disabled.
    ASSERT_TRUE(m_Local->canGiveGift(900003)) << "a gift slot is free";
    ASSERT_EQ(press("GiftButtonMC"), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(m_Completes, ++presses);
    // Other calls may be among those sent, so only the ones with the gift's name are counted.
    std::vector<std::string> gifts;
    for (const std::string& sent : sends())
        if (sent.rfind("queueThisGift ", 0) == 0)
            gifts.push_back(sent);
    ASSERT_EQ(gifts.size(), 1u) << ::testing::PrintToString(sends());
    // The match stops after the receiver's id, leaving the other arguments open.
    EXPECT_EQ(gifts[0].rfind("queueThisGift [900003,", 0), 0u) << gifts[0];
    EXPECT_FALSE(panel().button("GiftButtonMC")->m_ButtonEnabled);
    // The profile completes too.
    ASSERT_EQ(press("ProfilebuttonMC"), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(m_Completes, ++presses);
    // Four rank and kick buttons, the visit button, the gift and the profile make seven.
    EXPECT_EQ(presses, 7);
    // Nobody bound: a click does nothing at all.
    bind(nullptr);
    panel().button("VisitButtonMC")->trigger();
    // The same click completed while a member was bound, so the missing member is what stops it
    // now.
    EXPECT_EQ(m_Completes, 7);
    managers::GiftServices::install(previous);
    engine::MathUtils::setRandomSource(std::move(previousRandom));
}

TEST_F(MemberOptionsTest, AKickIsConfirmedWithTheNameAndSentOnlyOnYes) {
    // Zero declines and one accepts. Declining comes first, and each pass opens a confirmation of
    // its own.
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        // The calls of the previous pass are dropped, so the lists compared below belong to this
        // answer alone.
        m_Sent.clear();
        bind(member(900003));
        ASSERT_EQ(press("KickOutButtonMC"), ButtonElement::PlayerPress::Pressed);
        auto* confirmation = activeConfirmation();
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->infoTitle(), managers::LocalizationManager::msg("Alliance"));
        EXPECT_EQ(confirmation->infoText(), "Remove Moss from the alliance?");
        EXPECT_TRUE(sends().empty()) << "nothing before the answer";
        // Two presses follow each other here with no time between them, so the click lock is
        // cleared to let the answer count as a press of its own.
        ButtonElement::resetClickLock();
        const auto& button = answer == 1 ? confirmation->acceptButton() : confirmation->declineButton();
        ASSERT_TRUE(button);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        if (answer == 1)
            EXPECT_EQ(sends(), (std::vector<std::string>{"removeAllianceMember [900003]"}));
        else
            EXPECT_TRUE(sends().empty());
    }
}

TEST_F(MemberOptionsTest, ARankChangeSoundsPromotionOrDemotionThenGoesToTheServer) {
    struct Case {
        int32_t memberId;
        const char* button;
        const char* prompt;
        const char* sound;
        const char* sent;
    };
    // Both cases ask for rank 3 and differ in where the member starts. A lower number is a higher
    // rank, so the cadet goes up from 4 to 3 and the captain goes down from 1 to 3. The sound
    // therefore depends on the old rank as well as the new one.
    for (const Case& c : {Case{900003, "PromoteToLieutenantButtonMC", "Give Moss the rank of Lieutenant?",
                               "alliance_promote_member", "changeAllianceMemberRank [900003,3]"},
                          Case{900001, "PromoteToLieutenantButtonMC", "Give M900001 the rank of Lieutenant?",
                               "alliance_demote_member", "changeAllianceMemberRank [900001,3]"}}) {
        SCOPED_TRACE(c.memberId);
        joinAs(0);
        m_Sounds.clear();
        bind(member(c.memberId));
        ASSERT_EQ(press(c.button), ButtonElement::PlayerPress::Pressed);
        auto* confirmation = activeConfirmation();
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->infoText(), c.prompt);
        ButtonElement::resetClickLock();
        ASSERT_EQ(confirmation->acceptButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        // Other sounds may play during the presses, so the list is searched and not compared as a
        // whole.
        EXPECT_NE(std::find(m_Sounds.begin(), m_Sounds.end(), c.sound), m_Sounds.end());
        EXPECT_EQ(sends(), (std::vector<std::string>{c.sent}));
        // The second case must find its own confirmation, not one left from the first.
        managers::DialogManager::reset();
    }
}

// The profile: the member's record and a fresh summary make the card.
class MemberOptionsProfileTest : public MemberOptionsFixture {
protected:
    // Passes a list of one summary to the manager in the form it parses, with the id under
    // player_id and the name under username.
    void cacheSummary(int32_t id, const std::string& name) {
        auto list = rt::Array::create();
        auto object = rt::Object::create();
        object->set("player_id", rt::Value(id));
        object->set("username", rt::Value(name));
        list->push(rt::Value(object));
        managers::PlayerInfoManager::playerInfosFromArray(list);
    }
    game::Player::PlayerPtr record(int32_t id, bool loaded) {
        auto options = rt::Object::create();
        options->set("playerID", rt::Value(id));
        // Blob loading is turned off, so the loaded flag set below stays under the test's control.
        options->set("loadBlobData", false);
        auto made = game::Player::create(rt::Value(options));
        made->m_PlayerDataLoaded = loaded;
        return made;
    }
    std::vector<std::shared_ptr<game::hud::dialog::PlayerInfoDialog>> cards() {
        std::vector<std::shared_ptr<game::hud::dialog::PlayerInfoDialog>> found;
        // The queue holds dialogs of every kind; the cast picks out the profile cards, so a test
        // can count them.
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            if (auto card = std::dynamic_pointer_cast<game::hud::dialog::PlayerInfoDialog>(dialog))
                found.push_back(card);
        return found;
    }
};

TEST_F(MemberOptionsProfileTest, ALoadedRecordAndAFreshSummaryOpenTheCardWithinThePress) {
    const auto held = record(900003, true);
    cacheSummary(900003, "Moss");
    bind(member(900003));
    ASSERT_EQ(press("ProfilebuttonMC"), ButtonElement::PlayerPress::Pressed);
    // Record and summary are both there already, so no loading entry may remain once the press
    // returns.
    EXPECT_EQ(HudManager::loadingSummary(), "") << "started and ended in the press";
    const auto open = cards();
    ASSERT_EQ(open.size(), 1u);
    // The card has to show the very record made above, not a second one with the same id.
    EXPECT_EQ(open[0]->playerData(), held);
    EXPECT_EQ(m_Completes, 1);
    EXPECT_NE(std::find(services().m_Calls.begin(), services().m_Calls.end(), "chatKeepExtended true"),
              services().m_Calls.end());
}

TEST_F(MemberOptionsProfileTest, APressWhileTheRecordLoadsOpensNoSecondWaitAndOneCard) {
    const auto held = record(900003, false);
    cacheSummary(900003, "Moss");
    bind(member(900003));
    ASSERT_EQ(press("ProfilebuttonMC"), ButtonElement::PlayerPress::Pressed);
    // The x1 is the number of waits open under this key. The record is not loaded yet, so the
    // press starts one and no card opens.
    EXPECT_EQ(HudManager::loadingSummary(), std::string(AllianceMemberOptions::kLoadingKey) + "(x1) ");
    EXPECT_TRUE(cards().empty());
    // The host shows the panel again and the player presses once more: only "complete".
    bind(member(900003));
    ASSERT_EQ(press("ProfilebuttonMC"), ButtonElement::PlayerPress::Pressed);
    // The second press completes like the first, but it must join the wait that is already
    // running. At x2, the single loaded event below would leave one wait open.
    EXPECT_EQ(m_Completes, 2);
    EXPECT_EQ(HudManager::loadingSummary(), std::string(AllianceMemberOptions::kLoadingKey) + "(x1) ")
        << "no second wait that nothing ends";
    // The flag is set before the event goes out, so a listener that looks at the record finds it
    // loaded.
    held->m_PlayerDataLoaded = true;
    held->dispatchEventWith(game::Player::EVENT_PLAYER_DATA_LOADED);
    EXPECT_EQ(HudManager::loadingSummary(), "");
    // Two presses were made, yet the one event ends the wait and opens a single card.
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->playerData(), held);
}

TEST_F(MemberOptionsProfileTest, ThePanelsCleanUpEndsAWaitingRequest) {
    // The loaded event is not sent in this test, so the record cannot be what ends the wait.
    record(900003, false);
    cacheSummary(900003, "Moss");
    bind(member(900003));
    ASSERT_EQ(press("ProfilebuttonMC"), ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    // Cleaning up the host takes the panel with it. The panel must then end its own wait, or the
    // loading entry would stay with nobody left to remove it.
    m_Host->cleanup();
    m_Host.reset();
    EXPECT_EQ(HudManager::loadingSummary(), "");
    // Ending the request this way opens no card.
    EXPECT_TRUE(cards().empty());
}

} // namespace

} // namespace vex::test
