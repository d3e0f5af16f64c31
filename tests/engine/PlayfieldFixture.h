/*
 * Builds a playfield from tile definitions that a test supplies and takes down the global state
 * behind it afterwards. The definitions are written to a byte array, read back by the global data
 * manager and turned into the tag catalogue by TileTag::init, so the tests look tags up as loaded
 * data. Nothing calls setUpPlayfield automatically: a derived SetUp or the test itself must do so
 * before using m_Playfield or m_Services.
 */
#pragma once

#include "engine/defs/CatalogueServices.h"
#include "engine/defs/Defs.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/TileTag.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/FakePlayfieldServices.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::test {

// A fresh playfield on recording services, over a tile catalogue of the
// test's own definitions; log lines are kept for the test to read.
class PlayfieldFixture : public ::testing::Test {
protected:
    // Call once per test. A second call would store this fixture's own sink and model services as
    // the previous ones, and TearDown would put those back.
    void setUpPlayfield(std::initializer_list<std::shared_ptr<TileTag>> tileTags) {
        managers::bindEngineServices();
        // Has to precede writeObject, because AMF names the class of a typed object through its
        // registered alias.
        managers::RegisterClassAliases::registerClassAliases();
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel level, std::string_view, std::string_view message) {
            record(level, message);
        });
        auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
        for (const auto& tag : tileTags)
            tags->push(tag);
        auto table = rt::Object::create();
        table->set("TileTag.allTags", tags);
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the data, so it is rewound for the reader to
        // start at the first byte.
        bytes.setPosition(0u);
        managers::GlobalDataManager::readByteArray(bytes);
        TileTag::init();
        m_Services = std::make_shared<vex::test::FakePlayfieldServices>();
        PlayfieldServices::install(m_Services);
        // The models reach the model cache as in the game.
        m_PreviousModelServices = ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        Playfield::reset();
        GameObj::reset();
        m_Playfield = Playfield::create();
        // Drops the warnings and errors of the set-up itself. m_Lines is not cleared and may still
        // hold set-up messages.
        m_Errors.clear();
    }

    void TearDown() override {
        m_Playfield.reset();
        Playfield::reset();
        PlayfieldServices::install(nullptr);
        ModelServices::install(std::move(m_PreviousModelServices));
        CatalogueServices::install(nullptr);
        // Restored after the services are uninstalled, so messages from those steps still reach
        // record. The sink captures this fixture and must not outlive it.
        rt::Log::setSink(m_PreviousSink);
        Defs::current().reset();
        managers::GlobalDataManager::reset();
    }

    // A square tile definition of the test's own.
    static std::shared_ptr<TileTag> tileTag(int32_t id, int32_t itemType, int32_t collision, int32_t size = 1) {
        // newTileTag takes the type before the id, the reverse of this helper. Both are int32_t,
        // so a swap would compile silently.
        auto tag = TileTag::newTileTag(itemType, id);
        tag->name = "tag_" + std::to_string(id);
        tag->collision = collision;
        tag->xTiles = size;
        tag->yTiles = size;
        return tag;
    }

    static rt::Value options(std::initializer_list<std::pair<const char*, rt::Value>> members) {
        auto object = rt::Object::create();
        for (const auto& [key, value] : members)
            object->set(key, value);
        return rt::Value(object);
    }

    // Warnings and errors go to m_Errors, the rest to m_Lines.
    virtual void record(rt::LogLevel level, std::string_view message) {
        (level >= rt::LogLevel::Warning ? m_Errors : m_Lines).emplace_back(message);
    }

    // Stops being the installed object once a derived fixture installs services of its own.
    std::shared_ptr<vex::test::FakePlayfieldServices> m_Services;
    std::shared_ptr<ModelServices> m_PreviousModelServices;
    std::shared_ptr<Playfield> m_Playfield;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Errors;
    rt::Log::Sink m_PreviousSink;
};

} // namespace engine::test
