#pragma once

#include <memory>
#include <string_view>

namespace engine {

// The sound effects the engine's objects start (an animation's sound, a
// beast's attack). The managers' sound player is bound at start-up
// (managers::bindEngineServices); the default logs each sound it cannot play,
// which serves tests and tools.
class SoundServices {
public:
    static SoundServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<SoundServices> install(std::shared_ptr<SoundServices> services);

    virtual ~SoundServices();

    // A sound by its definition's name ("monster_attack"); an unknown name plays nothing.
    virtual void playSound(std::string_view name);
};

} // namespace engine
