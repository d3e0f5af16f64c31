/*
 * Gives player tests a known starting state and puts the process-wide state back afterwards. SetUp
 * clears the registries and managers, then installs recording services and a log sink and keeps
 * the previous ones, which TearDown restores. Tests build players with makeMainPlayer() or
 * makeOtherPlayer() and read m_Services and the log lines to see what the player did.
 */
#pragma once

#include "engine/app/Globals.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/Io2Global.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"
#include "support/FakePlayerServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// A fresh save registry, no players, recording neighbour services, a manual
// clock, a server time of 1,000,000 s and the log lines written during the test.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::TimeManager::reset();
        managers::TimeManager::setServerTime(1000000);
        game::Player::reset();
        managers::SaveDataManager::reset();
        // A player built with the mainPlayer entry and no playerID takes this id.
        game::Globals::playerID = 42;
        m_Services = std::make_shared<FakePlayerServices>();
        m_PreviousServices = game::PlayerServices::install(m_Services);
        managers::bindEngineServices();
        // The message is a view, so its text is copied. The sink holds this fixture's address and
        // must be taken out before the fixture goes.
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            m_LogLines.emplace_back(message);
        });
    }
    void TearDown() override {
        rt::Log::setSink(std::move(m_PreviousSink));
        // Players go while the fake services are still installed, so any call made on the way does
        // not reach the restored ones.
        game::Player::reset();
        game::PlayerServices::install(std::move(m_PreviousServices));
        engine::CatalogueServices::install(nullptr);
        game::Globals::playerID = -1;
        managers::SaveDataManager::reset();
        managers::TimeManager::reset();
        engine::DDLRegistry::reset();
        rt::Config::instance().reset();
    }

    // The tile definitions, read as the data table brings them; more adds
    // other catalogues' keys to the same table.
    static void loadTileTags(std::initializer_list<std::shared_ptr<engine::TileTag>> tileTags,
                             const std::function<void(rt::Object&)>& more = {}) {
        auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
        for (const auto& tag : tileTags)
            tags->push(rt::Value(tag));
        auto table = rt::Object::create();
        table->set(engine::TileTag::kDataKey, rt::Value(tags));
        // The limits and the debug data are given as empty vectors, so their keys are present in
        // the table.
        table->set(engine::TileTag::kLimitArrayKey,
                   rt::Value(rt::VectorObject::create("com.vexmoor.engine.vo.TileLimitVO")));
        table->set(engine::TileTag::kGroupDebugDataKey,
                   rt::Value(rt::VectorObject::create("com.vexmoor.engine.GroupDebugData")));
        if (more)
            more(*table);
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end; without the rewind the reader would find no
        // data.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Comes after the read, because it takes the tile definitions from the data just loaded.
        engine::TileTag::init();
    }

    // The main player, not loading anything from the server.
    game::Player::PlayerPtr makeMainPlayer() {
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        // create() does not replace a current player, so this call makes the new one current even
        // when a test builds a second.
        game::Player::setPlayer(player);
        return player;
    }

    // Another player (read-only records), not loading anything.
    game::Player::PlayerPtr makeOtherPlayer(double id) {
        auto options = rt::Object::create();
        options->set("playerID", id);
        options->set("loadBlobData", false);
        return game::Player::create(rt::Value(options));
    }

    // Log lines containing the text.
    std::vector<std::string> logLinesWith(std::string_view text) const {
        std::vector<std::string> lines;
        for (const std::string& line : m_LogLines) {
            if (line.find(text) != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    // As a member it is in place before SetUp runs and stays until after TearDown.
    ManualClock::Installed m_Clock;
    std::shared_ptr<FakePlayerServices> m_Services;
    // Null until SetUp has run; TearDown moves it back.
    std::shared_ptr<game::PlayerServices> m_PreviousServices;
    std::vector<std::string> m_LogLines;
    rt::Log::Sink m_PreviousSink;
};

} // namespace vex::test
