#pragma once

#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace io2test {

// A fresh registry with every record class, the default checksum start, and
// the log lines written during the test.
class Io2Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            m_LogLines.emplace_back(message);
        });
    }
    void TearDown() override {
        rt::Log::setSink(std::move(m_PreviousSink));
        engine::DDLRegistry::reset();
        rt::Config::instance().reset();
    }

    static std::shared_ptr<io2::PlayerSaveData> makePlayer(const std::string& playerId = "123") {
        return io2::PlayerSaveData::create(playerId, nullptr);
    }

    // The keys of an object, in order.
    static std::vector<std::string> keysOf(const rt::ObjectPtr& object) {
        std::vector<std::string> keys;
        for (const auto& entry : object->dynamicMembers())
            keys.push_back(entry.first);
        return keys;
    }

    // The envelopes of the next save batch (none when nothing is dirty).
    static std::vector<rt::ObjectPtr> collectEnvelopes() {
        std::vector<rt::ObjectPtr> envelopes;
        if (auto batch = engine::DDLRegistry::collectDirtyEnvelopes()) {
            for (const rt::Value& envelope : batch->envelopes->items())
                envelopes.push_back(envelope.asObject());
        }
        return envelopes;
    }

    // Sends what is dirty and acknowledges it: everything clean again.
    static void saveAndAcknowledge() {
        if (auto batch = engine::DDLRegistry::collectDirtyEnvelopes())
            engine::DDLRegistry::markSaved(batch->batchId);
    }

    static rt::ObjectPtr dataOf(const rt::ObjectPtr& envelope) { return envelope->get("data").asObject(); }

    bool hasLogLine(std::string_view line) const {
        for (const std::string& logged : m_LogLines) {
            if (logged == line)
                return true;
        }
        return false;
    }

    std::vector<std::string> m_LogLines;

private:
    rt::Log::Sink m_PreviousSink;
};

} // namespace io2test
