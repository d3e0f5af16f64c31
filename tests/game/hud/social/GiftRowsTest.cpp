// The gift rows over the bundled art and content, tapped as a player taps:
// a player's gift (its picture, the claim, the give-back or a disabled
// button, the answer taking it off the pending gifts), an administrator's
// gift (star gems, lunar, runes and packed crystals) and the special rows
// (the daily bonus and reward gifts, claimed through the friends list).

#include "game/hud/EconomyDialogsFixture.h"

#include "managers/ManagerTestSupport.h"

#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/social/AdminGiftInboxElement.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/GiftInboxElement.h"
#include "game/hud/social/GiftSpecialInboxElement.h"
#include "game/session/GiftBindings.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/LootManager.h"
#include "engine/defs/loot/LootTag.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/net/FakeHttpTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::AdminGiftInboxElement;
using game::hud::ButtonElement;
using game::hud::FriendsScrollCollection;
using game::hud::GiftInboxElement;
using game::hud::GiftSpecialInboxElement;
using managers::vo::GiftVO;

// Every gift() comes from this id. It lies outside 7 to 59, the ids one test uses as filler
// friends, so using up the allowance there does not also mark this giver as given to.
constexpr int32_t kGiver = 501;

// Runs the real gift managers against a fake transport. A test builds rows, taps them, calls
// exchange() to let requests and answers pass, then reads m_Sent, the pending gifts and the
// player. The friends list, gift and transaction managers hold static state that outlives a test,
// so SetUp and TearDown both reset parts of it.
class GiftRowsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        m_Player->m_PlayerDataLoaded = true;
        rt::Config::instance().set("serverUrl", "http://game.test/");
        rt::Config::instance().set("serverBranch", "b");
        // The addresses from this config, not from settings an earlier test read.
        game::Globals::loadSettings();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        FriendsScrollCollection::reset();
        game::installGiftBindings();
        managers::TransactionManager::init();
        m_Fake = rt::FakeHttpTransport::install();
        // Each request is recorded first, then answered from m_Answers, which is read at call
        // time, so a test may still add answers after SetUp. A service with no entry gets a single
        // 1. The lambda holds this, so the transport must go before the fixture does; TearDown
        // sees to that.
        answerTransactions(*m_Fake, [this](const std::string& name, const rt::ArrayPtr& params) {
            m_Sent.push_back({name, params});
            const auto found = m_Answers.find(name);
            return found == m_Answers.end() ? std::vector<rt::Value>{rt::Value(1)} : found->second;
        });
        m_Answers["verifyGiftReceived"] = {rt::Value("okay")};
        m_Answers["queueThisGift"] = {rt::Value("okay")};
        // The claim's answer is a debug line.
        m_LogLevel = rt::Log::level();
        // The tests count lines such as "gift was: okay", which are logged only at debug level.
        // The former level is kept in m_LogLevel and put back in TearDown, so other tests are not
        // affected.
        rt::Log::setLevel(rt::LogLevel::Debug);
    }
    void TearDown() override {
        rt::Log::setLevel(m_LogLevel);
        // The rows are cleaned up while the managers and bindings they use still stand; the resets
        // follow, and the base fixture goes last.
        if (m_List)
            m_List->cleanup();
        m_List.reset();
        FriendsScrollCollection::reset();
        managers::GiftManager::reset();
        managers::GiftServices::install(nullptr);
        managers::TransactionManager::reset();
        rt::setHttpTransport(nullptr);
        game::Globals::reset();
        EconomyDialogsFixture::TearDown();
    }

    // Makes a new object on every call, so tests can tell two gifts apart by pointer. The status
    // decides which row is built: the default gives a player's row, kGiftStatusAdmin an
    // administrator's.
    static std::shared_ptr<GiftVO> gift(int32_t type, int32_t value, int32_t status = GiftVO::kGiftStatusGiven) {
        auto made = std::make_shared<GiftVO>();
        made->m_GiftType = type;
        made->m_GiftValue = value;
        made->m_GiftStatus = status;
        made->m_TimeGiven = "1000";
        made->m_TheGiver = std::make_shared<managers::PlayerInfoVO>(kGiver);
        made->m_TheGiver->m_Name = "Bea";
        made->m_TheGiver->m_Level = 12;
        made->m_TheGiver->m_FriendSource = 4;
        return made;
    }
    // The friends list's gifts page over these pending gifts; its rows in order.
    std::vector<std::shared_ptr<game::hud::HudElement>> friendsRows(const std::vector<std::shared_ptr<GiftVO>>& gifts) {
        // A test may call this several times. The former list is cleaned up first, so rows from an
        // earlier call are no longer live afterwards.
        if (m_List)
            m_List->cleanup();
        auto art = art::ArtLibrary::create("FriendsScrollCollectionMC");
        EXPECT_TRUE(art);
        art->setName("friends");
        auto holder = rt::Sprite::create();
        holder->setName("H");
        holder->addChild(art);
        m_Runtime->stage().addChild(holder);
        m_List = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        HudManager::update();
        auto list = m_List->getChildElement<FriendsScrollCollection>();
        EXPECT_TRUE(list);
        if (!list)
            return {};
        // The list's own fetch answered (with none), then the gifts as a later delivery brings them.
        exchange();
        auto pending = rt::Array::create();
        for (const auto& each : gifts)
            pending->push(rt::Value(each));
        // With no gifts a null pointer is passed instead of an empty array; tests of the special
        // rows use this to get a list holding only those rows.
        FriendsScrollCollection::populateGiftsFromLoad(gifts.empty() ? nullptr : pending);
        // Going to the news page and back makes the gifts page a real change of state, so its rows
        // are built from the gifts just delivered even if the list already stood on that page.
        list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
        list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
        HudManager::update();
        return list->rowElements();
    }
    // A row of the symbol bound with the value, in a plain root (no friends list).
    template <typename T> std::shared_ptr<T> alone(std::string_view symbol, const std::string& key, const rt::Value& value) {
        // The key is the path of display names: build() names the holder "R" and the instance
        // "it", so the key "gift" is stored as "R.it.gift". The value must be there before build()
        // creates the row, and renaming either sprite would leave the row without its value.
        game::hud::HudVariableManager::addToHash("R.it." + key, value);
        return build<T>(symbol);
    }
    // Returns null, with a failed expectation, if the art has no such symbol. The former root is
    // cleaned up before the new one is made, since both use the same names and so the same
    // variable keys.
    template <typename T> std::shared_ptr<T> build(std::string_view symbol) {
        auto instance = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(instance) << symbol;
        if (!instance)
            return nullptr;
        instance->setName("it");
        auto holder = rt::Sprite::create();
        holder->setName("R");
        holder->addChild(instance);
        m_Runtime->stage().addChild(holder);
        if (m_Root)
            m_Root->cleanup();
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        HudManager::update();
        return m_Root->getChildElement<T>();
    }
    // Sends what the transactions have queued, then runs five frames so that the answers are dealt
    // with. What a tap changes on the spot is checked before this call, what depends on the server
    // after it.
    void exchange() {
        managers::TransactionManager::flush();
        m_Runtime->runFrames(5);
    }
    // Counts over everything in m_Sent, so a test that loops must clear that list to count one
    // pass by itself.
    size_t sentCount(std::string_view name) const {
        size_t count = 0;
        for (const auto& [service, params] : m_Sent)
            count += service == name ? 1 : 0;
        return count;
    }
    // A missing icon and an icon without a reward both give null, so the callers check the icon's
    // frame as well.
    static rt::Value iconReward(const game::hud::HudElement& row) {
        const auto icon = row.getChildElementByName("rewardIcon");
        return icon ? icon->getValue("reward") : rt::Value::null();
    }
    static std::string caption(const ButtonElement& button) {
        return text(button, "buttonText");
    }
    // Counts lines that hold the text, not occurrences within a line. Lines gather until
    // m_LogLines is cleared, so clear it just before the step being measured.
    int logged(std::string_view part) const {
        int count = 0;
        for (const std::string& line : m_LogLines)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    // What the player holds of a loot item and what waits for it to be placed.
    int32_t granted(int32_t lootId) const {
        int32_t count = m_Player->getEvoItemCount(lootId);
        // A waiting reward with a count of 0 still counts as one piece. With 2 held and two
        // rewards waiting with counts 0 and 3, the result is 2 + 1 + 3 = 6. The tests compare it
        // with a value taken earlier, so what the player starts with does not matter.
        for (const auto& waiting : managers::LootManager::unclaimedRewards())
            count += waiting && waiting->m_RewardTag && waiting->m_RewardTag->getId() == lootId
                         ? std::max(1, waiting->m_RewardTag->getCount())
                         : 0;
        return count;
    }

    rt::LogLevel m_LogLevel = rt::LogLevel::Info;
    std::shared_ptr<rt::FakeHttpTransport> m_Fake;
    // Service name and parameters of each request, in the order the fake transport saw them.
    std::vector<std::pair<std::string, rt::ArrayPtr>> m_Sent;
    // The answer by service name, used for every request of that name until a test replaces it.
    std::map<std::string, std::vector<rt::Value>> m_Answers;
    // The root element over the holder sprite, not the scroll list itself. It is reset after an
    // explicit cleanup so that neither friendsRows() nor TearDown cleans it up again.
    std::shared_ptr<game::hud::HudElement> m_List;
};

TEST_F(GiftRowsTest, APlayerGiftShowsItsPictureGiverAndTheGiftManagersText) {
    const struct {
        const char* what;
        int32_t type;
        int32_t value;
        const char* frame;
        // Tells whether the icon carries a reward tag. Only the rune does; the two currencies are
        // shown by the icon's frame alone.
        bool rune;
    } cases[] = {
        {"250 star gems", GiftVO::kGiftTypeStargem, 250, "currency2", false},
        {"lunar", GiftVO::kGiftTypeLunar, 1500, "currency", false},
        {"rune 7", GiftVO::kGiftTypeRune, 7, "special", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto given = gift(c.type, c.value);
        const auto rows = friendsRows({given});
        ASSERT_EQ(rows.size(), 1u);
        const auto row = std::dynamic_pointer_cast<GiftInboxElement>(rows[0]);
        ASSERT_TRUE(row);
        EXPECT_EQ(frameOf(*row, "rewardIcon"), c.frame);
        EXPECT_EQ(text(*row, "playerName"), "Bea");
        // Compared with the gift manager's own text, so a change of wording there does not break
        // this test; it proves only that the row shows that text.
        EXPECT_EQ(text(*row, "giftDescription"), managers::GiftManager::describeGift(*given));
        const auto reward = iconReward(*row).as<engine::RewardTag>();
        EXPECT_EQ(static_cast<bool>(reward), c.rune);
        if (reward) {
            EXPECT_EQ(reward->m_Type, engine::RewardTag::kRewardTypeLoot);
            // For a rune the gift's value is the loot id, not an amount: value 7 becomes one piece
            // of loot item 7.
            EXPECT_EQ(reward->getId(), 7);
            EXPECT_EQ(reward->getCount(), 1);
        }
        // The picture's reward goes with the row.
        const std::string key = row->getHudElementName("reward", "rewardIcon");
        // The key was taken while the row was live. Before clean-up it holds a value just for the
        // rune; afterwards it must be empty in every case, or a later row of the same name would
        // find the old reward.
        EXPECT_EQ(game::hud::HudVariableManager::getHashValue(key).isNullish(), !c.rune);
        m_List->cleanup();
        EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(key).isNullish());
        m_List.reset();
    }
}

// The tap claims once; the button becomes a give-back, which queues a gift
// for the giver and goes off; the answer takes that very gift off the list.
TEST_F(GiftRowsTest, ATapClaimsOnceThenGivesBackAndTheAnswerTakesTheGiftOffTheList) {
    const auto given = gift(GiftVO::kGiftTypeRune, 7);
    // A second pending gift shows that the claim removes the right entry: after the answer the
    // list must hold this very object, not just one gift fewer.
    const auto other = gift(GiftVO::kGiftTypeStargem, 2);
    const auto rows = friendsRows({given, other});
    ASSERT_EQ(rows.size(), 2u);
    const auto row = std::dynamic_pointer_cast<GiftInboxElement>(rows[0]);
    ASSERT_TRUE(row && row->unboxButton());
    EXPECT_EQ(caption(*row->unboxButton()), "Open");
    const int32_t runes = granted(7);
    m_LogLines.clear();

    tap(*row, "unboxButton");
    // The status, the caption and the enabled button change with the tap itself, before any
    // answer; the grant and the removal from the pending gifts are checked after the exchange.
    EXPECT_EQ(given->m_GiftStatus, GiftVO::kGiftStatusReceived);
    EXPECT_EQ(caption(*row->unboxButton()), "Gift Back");
    EXPECT_TRUE(row->unboxButton()->m_ButtonEnabled);
    exchange();
    EXPECT_EQ(sentCount("verifyGiftReceived"), 1u);
    EXPECT_EQ(granted(7), runes + 1);
    // That very gift left the pending gifts; the row stays until the list is rebuilt.
    ASSERT_TRUE(FriendsScrollCollection::giftsToGive());
    ASSERT_EQ(FriendsScrollCollection::giftsToGive()->length(), 1u);
    EXPECT_EQ(FriendsScrollCollection::giftsToGive()->at(0).as<GiftVO>(), other);
    EXPECT_EQ(logged("gift was: okay"), 1);

    // Give back: the giver's level, id and source; the button goes off.
    tap(*row, "unboxButton");
    // The sent gift is noted and the button goes off at once, ahead of the server's answer, so a
    // quick second tap cannot queue another gift.
    EXPECT_TRUE(m_Player->hasSentGiftToPlayer(kGiver));
    EXPECT_FALSE(row->unboxButton()->m_ButtonEnabled);
    exchange();
    ASSERT_EQ(sentCount("queueThisGift"), 1u);
    EXPECT_EQ(sentCount("verifyGiftReceived"), 1u) << "claimed once";
    EXPECT_EQ(granted(7), runes + 1) << "granted once";
}

TEST_F(GiftRowsTest, WithoutAGiftToGiveTheClaimedRowIsDisabledAndASecondTapDoesNothing) {
    // Two ways of having nothing to give back. In the first pass the giver was given to before the
    // claim, so the button is off right after it. In the second the allowance runs out after the
    // claim, so the button goes off only at the next redraw.
    for (const bool redraw : {false, true}) {
        SCOPED_TRACE(redraw ? "gifts used up after the claim" : "the giver given to already");
        // The player lives through both passes; without the wipe the giver noted in the first
        // would still be noted in the second, and the button would be off too early.
        m_Player->wipeSavedGivenGifts();
        if (!redraw)
            m_Player->addGivenGiftToPlayer(kGiver);
        m_Sent.clear();
        const auto rows = friendsRows({gift(GiftVO::kGiftTypeLunar, 300)});
        ASSERT_EQ(rows.size(), 1u);
        const auto row = std::dynamic_pointer_cast<GiftInboxElement>(rows[0]);
        ASSERT_TRUE(row && row->unboxButton());
        tap(*row, "unboxButton");
        // Reads as off in the first pass (redraw is false) and still on in the second (redraw is
        // true).
        EXPECT_EQ(row->unboxButton()->m_ButtonEnabled, redraw);
        EXPECT_EQ(caption(*row->unboxButton()), "Gift Back");
        if (redraw) {
            // Notes gifts to other friends until none is left to give. The bound ends the loop
            // after at most 53 friends, and the assertion behind it fails if the allowance is
            // larger than that.
            for (int32_t friendId = 7; friendId < 60 && m_Player->canGiveGift(-1); ++friendId)
                m_Player->addGivenGiftToPlayer(friendId);
            ASSERT_FALSE(m_Player->canGiveGift(-1));
            EXPECT_TRUE(row->unboxButton()->m_ButtonEnabled);
            // The local variable redraw hides the fixture's method of the same name, hence the
            // explicit this. The button does not follow the allowance by itself, which is why it
            // is still enabled one line earlier.
            this->redraw(*row);
            EXPECT_FALSE(row->unboxButton()->m_ButtonEnabled);
        }
        EXPECT_EQ(row->unboxButton()->pressAsPlayer(), ButtonElement::PlayerPress::Disabled);
        // Calls the row's handler directly, past the disabled button, to show that the handler
        // itself refuses too: the counts below stay at one claim and no gift queued.
        row->handleClick();
        exchange();
        EXPECT_EQ(sentCount("verifyGiftReceived"), 1u);
        EXPECT_EQ(sentCount("queueThisGift"), 0u);
    }
}

TEST_F(GiftRowsTest, AnAdminGiftShowsItsContentsAndIsClaimedOnce) {
    // Looks the id up in the loaded content instead of writing it into the table. -99 stands for
    // an index with no element.
    const auto elementAt = [](int32_t index) {
        const auto element = managers::ElementManager::getElementByIndex(index);
        return element ? element->m_Id : -99;
    };
    const auto rune = managers::LootManager::getLootTag(rt::Value(9));
    ASSERT_TRUE(rune);
    // The case table keeps a bare pointer into this string, so it must outlive the loop.
    const std::string runeName = rune->name;
    // A crystal's value packs element index, attack and defense as index * 10000 + attack * 100 +
    // defense. 31234 gives element 3, 12 and 34; 20512 gives element 2, 5 and 12. 812 has index 0
    // and is taken as loot item 812, though its text still reads 8/12. 991234 has index 99, which
    // names no element, so no reward is bound while the text stays 12/34.
    const struct {
        const char* what;
        int32_t type;
        int32_t value;
        const char* frame;
        const char* description;
        int32_t rewardType;  // 0: none bound
        int32_t rewardId;
        int32_t element;
        int32_t attack;
        int32_t defense;
    } cases[] = {
        {"crystal 31234", GiftVO::kGiftTypeCrystal, 31234, "special", "12/34", engine::RewardTag::kRewardTypeCrystal, 0,
         elementAt(3), 12, 34},
        {"crystal 20512", GiftVO::kGiftTypeCrystal, 20512, "special", "5/12", engine::RewardTag::kRewardTypeCrystal, 0,
         elementAt(2), 5, 12},
        {"crystal 812 is a loot item", GiftVO::kGiftTypeCrystal, 812, "special", "8/12",
         engine::RewardTag::kRewardTypeLoot, 812, 0, 0, 0},
        {"crystal of no element", GiftVO::kGiftTypeCrystal, 991234, "special", "12/34", 0, 0, 0, 0, 0},
        {"lunar 500", GiftVO::kGiftTypeLunar, 500, "currency", "500", 0, 0, 0, 0, 0},
        {"star gems 40", GiftVO::kGiftTypeStargem, 40, "currency2", "40", 0, 0, 0, 0, 0},
        {"rune 9", GiftVO::kGiftTypeRune, 9, "special", runeName.c_str(), engine::RewardTag::kRewardTypeLoot, 9, 0, 0,
         0},
    };
    // Guards the first crystal case: if the content had no element at index 3, its expected id
    // would be the -99 marker and the comparison would prove little.
    ASSERT_GT(elementAt(3), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_LogLines.clear();
        const auto row = alone<AdminGiftInboxElement>("AdminGiftInboxObjectMC", "gift",
                                                      rt::Value(gift(c.type, c.value, GiftVO::kGiftStatusAdmin)));
        ASSERT_TRUE(row);
        EXPECT_EQ(frameOf(*row, "rewardIcon"), c.frame);
        EXPECT_EQ(text(*row, "giftDescription"), c.description);
        EXPECT_EQ(text(*row, "playerName"), "Bea");
        const auto reward = iconReward(*row).as<engine::RewardTag>();
        // A reward type of 0 in the table means that the icon must carry no reward; such cases end
        // here, after the frame and the texts have been checked.
        ASSERT_EQ(static_cast<bool>(reward), c.rewardType != 0);
        if (!reward)
            continue;
        EXPECT_EQ(reward->m_Type, c.rewardType);
        if (c.rewardType == engine::RewardTag::kRewardTypeLoot) {
            EXPECT_EQ(reward->getId(), c.rewardId);
            EXPECT_EQ(reward->getCount(), 1);
            continue;
        }
        const auto crystal = std::dynamic_pointer_cast<game::tracked::CrystalDataVO>(reward->m_CrystalData);
        ASSERT_TRUE(crystal);
        EXPECT_EQ(crystal->getElementId(), c.element);
        EXPECT_EQ(crystal->getAttack(), c.attack);
        EXPECT_EQ(crystal->getDefense(), c.defense);
    }
    // A crystal naming no element: the plain picture and one line saying so.
    m_LogLines.clear();
    // The row itself is not needed. Building it once must log the line once, not again for every
    // update.
    alone<AdminGiftInboxElement>("AdminGiftInboxObjectMC", "gift",
                                 rt::Value(gift(GiftVO::kGiftTypeCrystal, 991234, GiftVO::kGiftStatusAdmin)));
    EXPECT_EQ(logged("names no element"), 1);

    // A tap: one claim, the button off, no give-back.
    const auto admin = gift(GiftVO::kGiftTypeRune, 9, GiftVO::kGiftStatusAdmin);
    // Unlike the rows above, this one is built by the friends list, so the cast below also shows
    // that the admin status leads to the admin row.
    const auto rows = friendsRows({admin});
    ASSERT_EQ(rows.size(), 1u);
    const auto row = std::dynamic_pointer_cast<AdminGiftInboxElement>(rows[0]);
    ASSERT_TRUE(row && row->unboxButton());
    const int32_t runes = granted(9);
    tap(*row, "unboxButton");
    EXPECT_FALSE(row->unboxButton()->m_ButtonEnabled);
    EXPECT_EQ(row->unboxButton()->pressAsPlayer(), ButtonElement::PlayerPress::Disabled);
    exchange();
    EXPECT_EQ(sentCount("verifyGiftReceived"), 1u);
    EXPECT_EQ(sentCount("queueThisGift"), 0u);
    EXPECT_EQ(granted(9), runes + 1);
    // Once the last gift is claimed the pending list may be either null or empty; both are
    // accepted.
    EXPECT_FALSE(FriendsScrollCollection::giftsToGive() && FriendsScrollCollection::giftsToGive()->length() > 0);
}


// The monster level is always 5, which the beast case reads back. The count is left as the tag has
// it, so a caller that needs a definite number must set it.
std::shared_ptr<engine::RewardTag> giftRowsReward(int32_t type, const std::string& gameVar = "", double id = 0,
                                                  double value = 0) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = type;
    reward->m_GameVar = gameVar;
    reward->m_Id = id;
    reward->m_Value = value;
    reward->m_MonsterLevel = 5;
    return reward;
}

TEST_F(GiftRowsTest, ASpecialRowShowsItsRewardOrBeastAndItsGiver) {
    // An empty giver tag shows the default giver name; any other tag is shown with its underscores
    // as spaces, so "Gift_Back" reads "Gift Back". A game value without a frame of its own, such
    // as "gems", falls back to the "special" picture.
    const struct {
        const char* what;
        std::shared_ptr<engine::RewardTag> reward;
        const char* giverTag;
        const char* frame;
        const char* giver;
    } cases[] = {
        {"lunar", giftRowsReward(engine::RewardTag::kRewardTypeGameVar, "currency", 0, 300), "", "currency",
         "Vexmoor HQ"},
        {"a game value the picture has no frame of", giftRowsReward(engine::RewardTag::kRewardTypeGameVar, "gems", 0, 3),
         "Gift_Back", "special", "Gift Back"},
        {"a loot item", giftRowsReward(engine::RewardTag::kRewardTypeLoot, "", 7, 0), "", "special", "Vexmoor HQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reward gifts are kept statically. Without the reset the previous case's gift would add a
        // second row and the count of one would fail.
        FriendsScrollCollection::reset();
        FriendsScrollCollection::addRewardGift("g1", FriendsScrollCollection::kGiftSourceSpecialEvent, c.reward,
                                               c.giverTag, 1);
        const auto rows = friendsRows({});
        ASSERT_EQ(rows.size(), 1u);
        const auto row = std::dynamic_pointer_cast<GiftSpecialInboxElement>(rows[0]);
        ASSERT_TRUE(row);
        EXPECT_TRUE(visible(*row, "rewardIcon"));
        EXPECT_FALSE(visible(*row, "petIcon"));
        EXPECT_EQ(frameOf(*row, "rewardIcon"), c.frame);
        EXPECT_EQ(text(*row, "playerName"), c.giver);
        EXPECT_EQ(text(*row, "giftDescription"), c.reward->describeReward());
        EXPECT_FALSE(row->rewardMonster());
    }

    // A beast: the pet icon shows a beast of its id and level, released at clean-up.
    FriendsScrollCollection::reset();
    FriendsScrollCollection::setDailyBonusGift(giftRowsReward(engine::RewardTag::kRewardTypeBeast, "", 201));
    const auto rows = friendsRows({});
    ASSERT_EQ(rows.size(), 1u);
    const auto row = std::dynamic_pointer_cast<GiftSpecialInboxElement>(rows[0]);
    ASSERT_TRUE(row);
    EXPECT_FALSE(visible(*row, "rewardIcon"));
    EXPECT_TRUE(visible(*row, "petIcon"));
    const auto beast = row->rewardMonster();
    ASSERT_TRUE(beast && beast->tag());
    EXPECT_EQ(beast->tag()->id, 201);
    EXPECT_EQ(beast->level(), 5);
    const auto icon = row->getChildElementByName("petIcon");
    ASSERT_TRUE(icon);
    // The icon must be bound to the very monster the row owns, not to another with the same id and
    // level.
    EXPECT_EQ(game::hud::MonsterBinding::monster(icon->getValue("pet")), beast);
    const std::string key = row->getHudElementName("pet", "petIcon");
    m_List->cleanup();
    // The local pointer keeps the row alive past the clean-up, so it can still be asked whether it
    // let go of its monster.
    EXPECT_FALSE(row->rewardMonster());
    EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(key).isNullish());
    m_List.reset();
}

TEST_F(GiftRowsTest, ASpecialRowClaimsTheRewardGiftItsNameCarriesOrTheDailyBonus) {
    // The id is everything after "_rg_", so "a_b" comes back whole; cutting at the last underscore
    // would give "b". An empty id and no id are different results: the first is a reward gift's
    // name with nothing behind the marker, the second is not a reward gift's name at all.
    const struct {
        const char* name;
        std::optional<std::string> id;
    } names[] = {
        {"GiftSpecialEventInboxObjectMC_rg_ab12", "ab12"},
        // Saved records come from the server: an id may hold "_".
        {"GiftSpecialEventInboxObjectMC_rg_a_b", "a_b"},
        {"GiftSpecialEventInboxObjectMC_rg_", ""},
        {"GiftSpecialInboxObjectMC", std::nullopt},
        {"instance12", std::nullopt},
    };
    for (const auto& c : names)
        EXPECT_EQ(GiftSpecialInboxElement::rewardGiftId(c.name), c.id) << c.name;

    // Builds a new tag per call so that the three gifts share no object, and sets the count to 1
    // so that each claim adds exactly one rune.
    const auto runeReward = [] {
        auto rune = giftRowsReward(engine::RewardTag::kRewardTypeLoot, "", 7);
        rune->setCount(1);
        return rune;
    };
    FriendsScrollCollection::setDailyBonusGift(runeReward());
    FriendsScrollCollection::addRewardGift("ab12", FriendsScrollCollection::kGiftSourceSpecialEvent, runeReward(), "", 1);
    FriendsScrollCollection::addRewardGift("a_b", FriendsScrollCollection::kGiftSourceSpecialEvent, runeReward(), "", 2);
    const auto rows = friendsRows({});
    ASSERT_EQ(rows.size(), 3u);
    const int32_t before = granted(7);
    // Row 0 is the daily bonus, row 1 "ab12" and row 2 "a_b". They are tapped from the last to the
    // first, and after each tap the remaining ids and the bonus show that only the tapped row's
    // gift was taken.
    const struct {
        size_t row;
        std::vector<std::string> left;
        bool bonusLeft;
    } taps[] = {
        {2, {"ab12"}, true},
        {1, {}, true},
        {0, {}, false},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(rows[t.row]->getDisplay()->name());
        const auto row = std::dynamic_pointer_cast<GiftSpecialInboxElement>(rows[t.row]);
        ASSERT_TRUE(row && row->unboxButton());
        tap(*row, "unboxButton");
        EXPECT_EQ(FriendsScrollCollection::rewardGiftIds(), t.left);
        EXPECT_EQ(static_cast<bool>(FriendsScrollCollection::getDailyBonus()), t.bonusLeft);
        EXPECT_FALSE(row->unboxButton()->m_ButtonEnabled);
    }
    // Three claims of one rune each. There is no exchange before this check: these rewards are
    // granted by the taps themselves, unlike a player's gift.
    EXPECT_EQ(granted(7), before + 3);

    // Outside a friends list nothing is claimed; the button still goes off.
    FriendsScrollCollection::setDailyBonusGift(runeReward());
    // alone() puts the row under a plain root. The daily bonus set just before must survive the
    // tap, and the rune count must stay where the three claims left it.
    const auto outside = alone<GiftSpecialInboxElement>("GiftSpecialInboxObjectMC", "reward", rt::Value(runeReward()));
    ASSERT_TRUE(outside && outside->unboxButton());
    tap(*outside, "unboxButton");
    EXPECT_TRUE(FriendsScrollCollection::getDailyBonus());
    EXPECT_FALSE(outside->unboxButton()->m_ButtonEnabled);
    EXPECT_EQ(granted(7), before + 3);
}

// The inbox's gifts page: empty until the gift fetch answers, then one row
// a gift, one row's height and 20 apart; the page shown again builds nothing.
TEST_F(GiftRowsTest, TheInboxGiftsPageWaitsForTheFetchThenPlacesOneRowAGift) {
    auto list = rt::Array::create();
    for (int32_t k = 0; k < 2; ++k) {
        auto giver = rt::Object::create();
        giver->set("player_id", rt::Value(600 + k));
        giver->set("username", rt::Value("G" + std::to_string(k)));
        // A gift record carries its giver as an array with one object in it, so the object must be
        // wrapped before it is set.
        auto givers = rt::Array::create();
        givers->push(rt::Value(giver));
        auto object = rt::Object::create();
        object->set("givingPlayerInfo", rt::Value(givers));
        object->set("giftStatus", rt::Value(GiftVO::kGiftStatusGiven));
        object->set("giftType", rt::Value(GiftVO::kGiftTypeLunar));
        object->set("giftValue", rt::Value(100 + k));
        object->set("timeGiven", rt::Value(std::to_string(1000 + k)));
        list->push(rt::Value(object));
    }
    // Must be in place before the inbox is created, since the page asks for its gifts while it is
    // being set up.
    m_Answers["getGiftsForPlayerId"] = {rt::Value(list)};
    auto art = art::ArtLibrary::create("InboxScrollCollectionMC");
    ASSERT_TRUE(art);
    art->setName("inbox");
    auto holder = rt::Sprite::create();
    holder->setName("H");
    holder->addChild(art);
    m_Runtime->stage().addChild(holder);
    m_List = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto inbox = game::hud::HudElement::create<game::hud::InboxScrollCollection>(art, m_List.get());
    m_List->addChildElement(inbox);
    // The state is chosen before the element is initialised, so the inbox comes up on the gifts
    // page. That is why the set-up steps are called by hand here instead of being left to the HUD.
    inbox->switchInboxState(game::hud::InboxScrollCollection::kInboxStateMail);
    inbox->initVariables();
    inbox->updateDisplay();
    inbox->initCompleted();
    HudManager::update();
    EXPECT_EQ(inbox->inboxState(), game::hud::InboxScrollCollection::kInboxStateMail);
    EXPECT_TRUE(inbox->rowElements().empty()) << "no rows before the reply";
    exchange();
    const auto rows = inbox->rowElements();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto row = std::dynamic_pointer_cast<GiftInboxElement>(rows[i]);
        ASSERT_TRUE(row && row->gift());
        EXPECT_DOUBLE_EQ(row->getDisplay()->x(), 0);
        // Each row starts one row height plus 20 below the one before: with rows 80 high, the
        // second would stand at 100.
        EXPECT_DOUBLE_EQ(row->getDisplay()->y(), static_cast<double>(i) * (rows[0]->getDisplay()->height() + 20));
        EXPECT_EQ(text(*row, "playerName"), "G" + std::to_string(i));
    }
    inbox->onSwitchInboxState(game::hud::InboxScrollCollection::kInboxStateMail);
    // Compares the element pointers, so rows rebuilt with the same content would fail here.
    EXPECT_EQ(inbox->rowElements(), rows);
    // A claim here goes to the server; the friends list's pending gifts are not this list's.
    tap(*rows[0], "unboxButton");
    exchange();
    EXPECT_EQ(sentCount("verifyGiftReceived"), 1u);
}

} // namespace

} // namespace vex::test
