#pragma once

#include "engine/objects/SoundServices.h"

namespace managers {

// The engine's sounds played by the sound manager (managers::bindEngineServices).
class EngineSoundServices final : public engine::SoundServices {
public:
    void playSound(std::string_view name) override;
};

} // namespace managers
