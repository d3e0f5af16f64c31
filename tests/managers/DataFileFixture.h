#pragma once

// Asset and data-file tests: the session managers' fixture plus a package
// folder, a content-delivery base, and ".sno" files built the way the
// content compiler builds them (AMF 3, raw DEFLATE, then scrambled with the
// shared scrambling settings).

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "generated/sno.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/session/DailyNewsServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Object.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vex::test {

inline constexpr const char* kDataCdn = "http://cdn.test/";

// The scrambling parameters in force (the settings' defaults unless a test changes them).
inline managers::loader::SnoVO currentSnoParameters() {
    const rt::Value row = rt::Value(generated::sno::xmlData()).get("sno").get("1");
    return managers::loader::SnoVO(row.get("s").toInt32(), row.get("n").toInt32(), row.get("o").toInt32());
}

// Scrambles the whole buffer in place with the parameters in force.
inline void scrambleForTest(rt::ByteArray& bytes) {
    managers::loader::scramble(bytes.bytes(), currentSnoParameters());
}

// The bytes of a ".sno" file holding `value`.
inline std::string makeSno(const rt::Value& value,
                           const managers::loader::SnoVO& sno = currentSnoParameters()) {
    rt::ByteArray bytes;
    bytes.writeObject(value);
    bytes.deflate();
    managers::loader::scramble(bytes.bytes(), sno);
    return std::string(bytes.bytes().begin(), bytes.bytes().end());
}

class DataFileTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        rt::Config::instance().set("contentDir", content.path().string());
        rt::Config::instance().set("cdnUrl", kDataCdn);
        game::Globals::loadSettings();
        resetDataManagers();
    }
    void TearDown() override {
        resetDataManagers();
        ManagerTest::TearDown();
    }
    static void resetDataManagers() {
        managers::AssetManager::reset();
        managers::SnoAssetManager::reset();
        managers::GlobalDataManager::reset();
        engine::vo::FilenameTagVO::reset();
        managers::LocalizationManager::reset();
        managers::SoundManager::reset();
        // The data steps start it over the global data.
        managers::UIManager::reset();
        managers::DailyNewsServices::install(nullptr);
    }

    // A file of the application package, under "assets/".
    void writePackage(std::string_view path, std::string_view bytes) {
        content.write("assets/" + std::string(path), bytes);
    }
    void removePackage(std::string_view path) { std::filesystem::remove(content.path() / "assets" / path); }
    void update() { managers::AssetManager::update(33, managers::AssetManager::kUpdateFlagNone); }
    // Frames run the platform's events (file reads, the fake transport).
    void frameAndUpdate(int count = 1) {
        for (int index = 0; index < count; ++index) {
            runFrames();
            update();
        }
    }
    std::filesystem::path cachePath(std::string_view relative) const {
        return storage.path() / "cache" / relative;
    }

    TempDir content;
};

} // namespace vex::test
