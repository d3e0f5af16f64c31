// The member options panel against the stand-in server on loopback: a
// leader's kick of a cadet and a promotion are stored by the server after
// their confirmation; a gift pressed on the panel is stored once; a
// member's profile loads that member.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/AllianceMemberOptions.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "game/session/AllianceBindings.h"
#include "game/session/GiftBindings.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/loot/GiftServices.h"
#include "managers/ui/DialogManager.h"
#include "engine/util/MathUtils.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::AllianceMemberOptions;
using managers::AllianceManager;
using managers::TransactionManager;

class MemberOptionsStandinTest : public vex::test::PlayerRestartFixture {
protected:
    // The summaries' lookups outlive a client's transactions: a lookup another
    // case left unanswered would hold back every later one.
    void SetUp() override {
        managers::PlayerInfoManager::reset();
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::hud::HudServices::install(nullptr);
        game::installGiftBindings();
        game::installAllianceBindings();
    }
    void TearDown() override {
        game::hud::HudManager::update();
        if (m_Host)
            m_Host->cleanup();
        m_Host.reset();
        game::Globals::nativeStage = nullptr;
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::GiftServices::install(nullptr);
        managers::AllianceServices::install(nullptr);
        AllianceManager::reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
        managers::PlayerInfoManager::reset();
    }

    // The player leads alliance 57 with the cadets 900002 and 900003, as the server keeps them.
    void storeAlliance() {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("INSERT INTO alliances (id, name, name_key) VALUES (57, 'Night Owls', 'night owls')").run();
        const int64_t self = static_cast<int64_t>(game::Globals::playerID);
        for (const auto& [id, rank] : std::vector<std::pair<int64_t, int64_t>>{{self, 0}, {900002, 4}, {900003, 4}})
            database->query("INSERT INTO alliance_members (player_id, alliance_id, rank) VALUES (?, 57, ?)", id, rank)
                .run();
        for (const int64_t id : {int64_t{900002}, int64_t{900003}})
            database
                ->query("INSERT INTO players (id, uuid, name, created, last_active) VALUES (?, ?, ?, 0, 0)", id,
                        "uuid-" + std::to_string(id), id == 900002 ? std::string("Kite") : std::string("Moss"))
                .run();
        AllianceManager::refreshPlayerAlliance();
        ASSERT_TRUE(pumpUntil([] { return AllianceManager::getPlayerAllianceMember(900003) != nullptr; }))
            << allLog();
    }

    AllianceMemberOptions& panel() {
        if (!m_Host) {
            auto holder = rt::Sprite::create();
            holder->setName("host");
            // On a stage, so its buttons are pressed as a player presses them.
            game::Globals::nativeStage = m_Stage.get();
            m_Stage->addChild(holder);
            m_Host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
            auto art = art::ArtLibrary::create("AllianceMemberOptionsMC");
            art->setName("options");
            holder->addChild(art);
            game::hud::HudManager::checkDisplay(art, m_Host.get(), true);
            m_Panel = m_Host->getChildElement<AllianceMemberOptions>();
        }
        return *m_Panel;
    }
    // Binds the member as the panel's hosts do, and redraws.
    void show(int32_t id) {
        auto& options = panel();
        game::hud::HudVariableManager::addToHash(
            m_Host->getHudElementName("friend", "options"),
            game::hud::FriendsInfoBinding::of(AllianceManager::getPlayerAllianceMember(id)));
        options.updateDisplay();
        game::hud::HudManager::update();
    }
    // Presses the panel's button and accepts the confirmation it opens.
    void pressAndAccept(std::string_view button) {
        panel().button(button)->trigger();
        game::hud::dialog::ConfirmationDialog* confirmation = nullptr;
        for (const auto& queued : managers::DialogManager::queueSnapshot())
            if (auto* found = dynamic_cast<game::hud::dialog::ConfirmationDialog*>(queued.get());
                found && !confirmation && !found->isClosed())
                confirmation = found;
        ASSERT_TRUE(confirmation);
        confirmation->acceptButton()->trigger();
        TransactionManager::flush();
    }
    // As a player taps it, through the input manager, a second after the last tap.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        clock->advance(1000);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_STREQ(game::hud::ButtonElement::playerPressWord(button->pressAsPlayer()), "pressed");
    }
    // Sends what waits once the call before it is answered, as the frame loop does.
    bool sentAndAnswered() {
        TransactionManager::flush();
        return TransactionManager::isLastCallComplete() && TransactionManager::waitingBatchCount() == 0;
    }
    std::vector<std::string> rankOf(int32_t id) {
        return column("SELECT rank FROM alliance_members WHERE player_id = " + std::to_string(id));
    }

    std::shared_ptr<rt::NativeStage> m_Stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<game::hud::HudElement> m_Host;
    std::shared_ptr<AllianceMemberOptions> m_Panel;
};

TEST_F(MemberOptionsStandinTest, AKickAndAPromotionAreStoredByTheServer) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_NO_FATAL_FAILURE(storeAlliance());

    show(900003);
    ASSERT_TRUE(panel().button("KickOutButtonMC")->getDisplay()->visible());
    ASSERT_NO_FATAL_FAILURE(pressAndAccept("KickOutButtonMC"));
    ASSERT_TRUE(pumpUntil([this] { return rankOf(900003) == std::vector<std::string>{"6"}; })) << allLog();
    ASSERT_TRUE(pumpUntil([this] { return sentAndAnswered(); })) << allLog();

    show(900002);
    ASSERT_TRUE(panel().button("PromoteToLieutenantButtonMC")->getDisplay()->visible());
    ASSERT_NO_FATAL_FAILURE(pressAndAccept("PromoteToLieutenantButtonMC"));
    ASSERT_TRUE(pumpUntil([this] { return sentAndAnswered() && rankOf(900002) == std::vector<std::string>{"3"}; }))
        << allLog();
    ASSERT_TRUE(pumpUntil([this] { return sentAndAnswered(); })) << allLog();
}

TEST_F(MemberOptionsStandinTest, AGiftFromThePanelIsStoredOnce) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_NO_FATAL_FAILURE(storeAlliance());
    clearServerLog();
    show(900003);
    const auto gift = panel().button("GiftButtonMC");
    ASSERT_TRUE(gift && gift->getDisplay()->visible() && gift->m_ButtonEnabled);
    // The gift's kind is drawn at random, and a member whose level the server does not tell has
    // no rune to be given: the draw is held on the star gems.
    auto drawn = engine::MathUtils::setRandomSource([] { return 0.75; });
    ASSERT_NO_FATAL_FAILURE(press(gift));
    engine::MathUtils::setRandomSource(std::move(drawn));
    const std::string given = "SELECT COUNT(*) FROM gifts WHERE player_id = 900003 AND giver_id = " +
                              rt::num::toString(game::Globals::playerID);
    ASSERT_TRUE(pumpUntil([&] { return sentAndAnswered() && column(given) == std::vector<std::string>{"1"}; }))
        << allLog();
    // Spent: the panel shown again offers no second gift.
    show(900003);
    clock->advance(1000);
    game::hud::ButtonElement::resetClickLock();
    EXPECT_STRNE(game::hud::ButtonElement::playerPressWord(panel().button("GiftButtonMC")->pressAsPlayer()),
                 "pressed");
    ASSERT_TRUE(pumpUntil([this] { return sentAndAnswered(); })) << allLog();
    EXPECT_EQ(column(given), std::vector<std::string>{"1"});
    size_t queued = 0;
    for (const auto& entry : serverLog())
        queued += entry.value("service", "") == "queueThisGift" ? 1 : 0;
    EXPECT_EQ(queued, 1u);
}

TEST_F(MemberOptionsStandinTest, AMembersProfileLoadsTheRecordAndShowsTheName) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_NO_FATAL_FAILURE(storeAlliance());
    clearServerLog();
    show(900003);
    const auto profile = panel().button("ProfilebuttonMC");
    ASSERT_TRUE(profile && profile->getDisplay()->visible());
    ASSERT_NO_FATAL_FAILURE(press(profile));
    game::hud::dialog::PlayerInfoDialog* card = nullptr;
    ASSERT_TRUE(exchangeUntil([&card] {
        card = managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>();
        return card != nullptr;
    })) << allLog();
    std::vector<std::string> services;
    for (const auto& entry : serverLog())
        services.push_back(entry.value("service", ""));
    // The member's record, loaded as other players' records are.
    EXPECT_NE(std::find(services.begin(), services.end(), "io2LoadLeaderboard"), services.end())
        << ::testing::PrintToString(services);

    const auto info = game::hud::PlayerInfoBinding::player(card->playerInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_Name, "Moss");
    ASSERT_TRUE(card->playerData());
    EXPECT_EQ(card->playerData()->playerID, 900003);
}

} // namespace

#endif
