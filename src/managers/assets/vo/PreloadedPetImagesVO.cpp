/*
 * Passes both preloaded pet images to MovieClipAssetManager::unload and then drops the pointers,
 * so a second call no longer passes the same placeholders.
 */
#include "managers/assets/vo/PreloadedPetImagesVO.h"

#include "managers/assets/MovieClipAssetManager.h"
#include "rt/display/MovieClip.h"

namespace managers::vo {

void PreloadedPetImagesVO::unloadImages() {
    MovieClipAssetManager::unload(m_PetHudImageFullBody);
    MovieClipAssetManager::unload(m_PetHudImagePortrait);
    m_PetHudImageFullBody.reset();
    m_PetHudImagePortrait.reset();
}

} // namespace managers::vo
