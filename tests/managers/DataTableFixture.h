#pragma once

// A small fixture for the catalogue managers: fresh settings, captured log
// lines, and a global data table that goes through AMF 3 bytes as the data
// file does (so records come back through their registered aliases).

#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SessionServices.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

class DataTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Log::setLevel(rt::LogLevel::Info);
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            logLines.push_back(std::string(channel) + ": " + std::string(message));
        });
        managers::GlobalDataManager::reset();
        // A fresh session: a debug runtime another test marked silences the stats.
        managers::SessionServices::install(nullptr);
        // The catalogues start up over the managers, as in the game.
        managers::bindEngineServices();
    }

    void TearDown() override {
        managers::SessionServices::install(nullptr);
        managers::GlobalDataManager::reset();
        rt::Log::reset();
        rt::Config::instance().reset();
    }

    // Writes the table as AMF 3 and reads it back as the data file's table.
    static void loadDataTable(const rt::ObjectPtr& table) {
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
    }

    int countLog(std::string_view part) const {
        int count = 0;
        for (const std::string& line : logLines)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> logLines;
};

} // namespace vex::test
