// The developer player list against the stand-in server on loopback: a tap on
// a row switches the session to that row's player when the server allows it
// (a developer account), and the player loaded next is that one; otherwise
// the server refuses and the session keeps its player.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "formats/json/JSON.h"
#include "game/hud/HudElement.h"
#include "game/hud/common/DebugPlayerTools.h"
#include "managers/platform/PlayerSelectScreen.h"
#include "rt/app/Config.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::DebugPlayerSelectorInfoLight;
using game::hud::DebugPlayerVerticalContainer;
using game::hud::HudElement;
using managers::PlatformManager;
using managers::PlayerSelectScreen;

class DebugPlayerToolsStandin : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::ifstream file(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        rt::Config::instance().set("debugBuild", "true");
        PlayerSelectScreen::reset();
    }

    void TearDown() override {
        if (m_List)
            m_List->cleanup();
        if (m_Holder)
            m_Holder->cleanup();
        m_List.reset();
        m_Holder.reset();
        art::ArtLibrary::reset();
        PlayerSelectScreen::reset();
        PlayerRestartFixture::TearDown();
    }

    // Two identities on the device, the second marked as spoofing; the first
    // session start makes both players and plays the first. Both get the
    // developer flag `developer`, the second a name, hashes and a test group;
    // a restarted client then plays the first again with the server's values.
    void startWithTwoIdentities(bool developer) {
        game::Globals::loadSettings();
        const std::string environment = game::Globals::environmentToString(game::Globals::s_Environment);
        m_Uuids = {PlatformManager::createSecureUid(), PlatformManager::createSecureUid()};
        nlohmann::json entries = nlohmann::json::array();
        for (size_t index = 0; index < m_Uuids.size(); ++index)
            entries.push_back(
                {{"uuid", m_Uuids[index]}, {"spoof", index == 1}, {"environment", environment}});
        std::ofstream(storage.file("userGuid"))
            << nlohmann::json{{"version", "3"}, {"uuids", entries}}.dump();

        startClient();
        ASSERT_EQ(PlatformManager::s_Uuids.size(), 2U);
        m_Developer = static_cast<int64_t>(PlatformManager::s_Uuids[0].m_PlayerId);
        m_Other = static_cast<int64_t>(PlatformManager::s_Uuids[1].m_PlayerId);
        ASSERT_NE(m_Developer, m_Other);
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("UPDATE players SET is_debug = ? WHERE id IN (?, ?)", developer, m_Developer, m_Other)
            .run();
        database
            ->query(
                "UPDATE players SET name = 'Tess', platform_id_hash_crc = 77, platform_id_hash_md5 = 'abc', "
                "ab_test_id = 3, ab_test_group_id = 4 WHERE id = ?",
                m_Other)
            .run();
        database.reset();

        resetClient();
        const auto player = startClient();
        ASSERT_TRUE(player);
        ASSERT_EQ(static_cast<int64_t>(game::Globals::playerID), m_Developer);
    }

    // The list of the device's identities and a tap on the second one's row.
    void tapTheOtherRow() {
        auto art = rt::Sprite::create();
        auto content = art::ArtLibrary::create("MaskParentObjectMC");
        ASSERT_TRUE(content);
        art->addChild(content);
        m_Holder = HudElement::create<HudElement>(rt::Sprite::create(), nullptr);
        m_List = HudElement::create<DebugPlayerVerticalContainer>(art, m_Holder.get());
        m_Holder->addChildElement(m_List);
        m_List->initVariables();
        std::shared_ptr<DebugPlayerSelectorInfoLight> row;
        for (const auto& child : m_List->children()) {
            auto found = std::dynamic_pointer_cast<DebugPlayerSelectorInfoLight>(child);
            if (found && found->getValue("playerSelect$playerId").toString() == std::to_string(m_Other))
                row = found;
        }
        ASSERT_TRUE(row);
        clearServerLog();
        rt::MouseEvent click(rt::MouseEvent::kClick);
        row->onPlayerSelectClick(click);
        ASSERT_TRUE(exchangeUntil([] { return PlayerSelectScreen::inited(); })) << allLog();
    }

    // The services the server was handed since the log was cleared, with their players.
    std::vector<std::string> served() {
        std::vector<std::string> lines;
        for (const nlohmann::json& entry : serverLog())
            lines.push_back(entry["service"].get<std::string>() + " " + entry["params"].dump() + " " +
                            std::to_string(entry["playerId"].get<int64_t>()));
        return lines;
    }

    // The main player loaded again with the client's player id, as after a switch.
    void loadTheMainPlayer() {
        game::Player::reset();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(player);
        clearServerLog();
        managers::SaveDataManager::loadMainPlayerData(static_cast<int32_t>(game::Globals::playerID),
                                                      [player] { player->loadPlayerHandler(); });
        managers::TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([player] { return player->m_PlayerDataLoaded; })) << allLog();
    }

    std::vector<std::string> m_Uuids;
    int64_t m_Developer = 0;
    int64_t m_Other = 0;
    std::shared_ptr<HudElement> m_Holder;
    std::shared_ptr<DebugPlayerVerticalContainer> m_List;
};

TEST_F(DebugPlayerToolsStandin, ADeveloperRowSwitchesTheSessionToItsPlayer) {
    ASSERT_NO_FATAL_FAILURE(startWithTwoIdentities(true));
    ASSERT_NO_FATAL_FAILURE(tapTheOtherRow());
    // The client takes the row's values (debug and spoofing: flags 5) and
    // tells the server the new player id.
    EXPECT_EQ(static_cast<int64_t>(game::Globals::playerID), m_Other);
    EXPECT_EQ(game::Globals::playerName, "Tess");
    EXPECT_EQ(game::Globals::getUuid(), m_Uuids[1]);
    EXPECT_TRUE(game::Globals::isSpoofing());
    EXPECT_EQ(game::Globals::s_GameCenterPlayerIdHashCrc, 77U);
    EXPECT_EQ(game::Globals::s_GameCenterPlayerIdHashMd5, "abc");
    EXPECT_EQ(game::Globals::m_AbTestId, 3);
    EXPECT_EQ(game::Globals::m_AbTestGroupId, 4);
    EXPECT_EQ(served(), std::vector<std::string>{"setPlayerID [" + std::to_string(m_Other) + "] " +
                                                 std::to_string(m_Developer)});
    EXPECT_TRUE(hasLog("player " + std::to_string(m_Developer) + " now plays " + std::to_string(m_Other)))
        << allLog();

    ASSERT_NO_FATAL_FAILURE(loadTheMainPlayer());
    const std::vector<std::string> load = served();
    ASSERT_FALSE(load.empty());
    for (const std::string& line : load)
        EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(m_Other)) << line;
}

TEST_F(DebugPlayerToolsStandin, ARowOfANonDeveloperIsRefusedAndTheSessionStays) {
    ASSERT_NO_FATAL_FAILURE(startWithTwoIdentities(false));
    ASSERT_NO_FATAL_FAILURE(tapTheOtherRow());
    EXPECT_EQ(served(), std::vector<std::string>{"setPlayerID [" + std::to_string(m_Other) + "] " +
                                                 std::to_string(m_Developer)});
    EXPECT_TRUE(hasLog("setPlayerID refused for player " + std::to_string(m_Developer))) << allLog();
    EXPECT_FALSE(hasLog("now plays")) << allLog();

    ASSERT_NO_FATAL_FAILURE(loadTheMainPlayer());
    const std::vector<std::string> load = served();
    ASSERT_FALSE(load.empty());
    for (const std::string& line : load)
        EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(m_Developer)) << line;
}

} // namespace

#endif
