/*
 * Forwards engine sounds to the sound manager without flags or options.
 */
#include "managers/sound/EngineSoundServices.h"

#include "managers/sound/SoundManager.h"

namespace managers {

void EngineSoundServices::playSound(std::string_view name) {
    SoundManager::play(name, 0);
}

} // namespace managers
