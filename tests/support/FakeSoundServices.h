#pragma once

#include "engine/objects/SoundServices.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

// Records the names of the sounds the engine plays, in order.
class FakeSoundServices final : public engine::SoundServices {
public:
    // Installs a new fake for the scope of a test and restores the services it replaced.
    class Installed;

    void playSound(std::string_view name) override { played.emplace_back(name); }

    std::vector<std::string> played;
};

class FakeSoundServices::Installed {
public:
    Installed() : m_Previous(engine::SoundServices::install(m_Fake)) {}
    ~Installed() { engine::SoundServices::install(m_Previous); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    FakeSoundServices* operator->() { return m_Fake.get(); }

private:
    std::shared_ptr<FakeSoundServices> m_Fake = std::make_shared<FakeSoundServices>();
    std::shared_ptr<engine::SoundServices> m_Previous;
};

} // namespace vex::test
