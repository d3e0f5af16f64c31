/*
 * Checks that install() swaps the sound services behind get() and hands back the ones it replaced,
 * and that after install(nullptr) a default takes over which logs the sound's name at info level.
 * The log sink and the services are both reached through static calls, so the test puts the
 * earlier ones back before it checks the collected lines.
 */
#include "engine/objects/SoundServices.h"

#include "rt/app/Log.h"
#include "support/FakeSoundServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SoundServicesTest, TheDefaultLogsEachSoundItCannotPlayAndInstallHandsBackTheReplaced) {
    auto fake = std::make_shared<vex::test::FakeSoundServices>();
    const std::shared_ptr<engine::SoundServices> previous = engine::SoundServices::install(fake);
    engine::SoundServices::get().playSound("monster_attack");
    EXPECT_EQ(fake->played, std::vector<std::string>{"monster_attack"});
    EXPECT_EQ(engine::SoundServices::install(nullptr), fake);

    std::vector<std::string> lines;
    const rt::Log::Sink previousSink =
        rt::Log::setSink([&lines](rt::LogLevel level, std::string_view channel, std::string_view message) {
            if (level == rt::LogLevel::Info)
                lines.push_back(std::string(channel) + ": " + std::string(message));
        });
    engine::SoundServices::get().playSound("monster_attack");
    rt::Log::setSink(previousSink);
    engine::SoundServices::install(previous);

    EXPECT_EQ(lines, std::vector<std::string>{"SoundServices: playSound monster_attack"});
    // Still one, from the call made before install(nullptr).
    EXPECT_EQ(fake->played.size(), 1u) << "the fake no longer hears";
}

} // namespace
