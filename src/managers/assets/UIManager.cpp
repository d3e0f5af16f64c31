/*
 * Keeps the named interface images and button sounds of the data file and answers lookups by name.
 * init reads two record lists and loadFinalize indexes them by name; the getters use just those
 * indexes, so until init has run a name finds nothing. The image getters build on each other, from
 * file vector to single file to path, and pass a miss on as null or nullopt. All state is static
 * and shared, and reset empties it.
 */
#include "managers/assets/UIManager.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/assets/RecordList.h"
#include "managers/assets/vo/UIButtonSoundVO.h"
#include "managers/assets/vo/UIImageAssetVO.h"
#include "rt/lang/Vector.h"

namespace managers {

namespace {

constexpr std::string_view kUIManagerLog = "UIManager";

} // namespace

// ---- life cycle -------------------------------------------------------------------------------

void UIManager::registerClassAliases() {
    rt::registerClassAlias(vo::UIImageAssetVO::kAlias, vo::UIImageAssetVO::staticClassInfo());
    engine::vo::FilenameTagVO::registerClassAliases();
    rt::registerClassAlias(vo::UIButtonSoundVO::kAlias, vo::UIButtonSoundVO::staticClassInfo());
}

void UIManager::init() {
    loadLocal();
    // Set last, so inited() stays false if loading throws.
    s_Inited = true;
}

void UIManager::loadLocal() {
    s_ImageAssetList = RecordList::read<vo::UIImageAssetVO>(kDataKeyImageAssetList, kUIManagerLog);
    s_UiButtonSoundList = RecordList::read<vo::UIButtonSoundVO>(kDataKeyButtonSoundList, kUIManagerLog);
    loadFinalize();
}

void UIManager::loadFinalize() {
    // Null entries stay in the list but get no lookup entry. The hash shares the record with the
    // list.
    for (const auto& asset : s_ImageAssetList) {
        if (asset)
            s_ImageAssetHash[asset->m_Name] = asset;
    }
    for (const auto& sound : s_UiButtonSoundList) {
        if (sound)
            s_ButtonSounds[sound->m_Name] = sound->m_SoundId;
    }
}

void UIManager::reset() {
    s_Inited = false;
    s_ImageAssetList.clear();
    s_UiButtonSoundList.clear();
    s_ImageAssetHash.clear();
    s_ButtonSounds.clear();
}

// ---- images -----------------------------------------------------------------------------------

std::shared_ptr<rt::VectorObject> UIManager::getImageFiles(std::string_view name) {
    // The map is keyed by std::string and has no transparent hash, so the view must be copied for
    // the search.
    const auto found = s_ImageAssetHash.find(std::string(name));
    // A known name also yields null when its record has no file vector.
    return found == s_ImageAssetHash.end() ? nullptr : found->second->m_Filenames;
}

std::shared_ptr<engine::vo::FilenameTagVO> UIManager::getImageFile(std::string_view name, int32_t index) {
    const std::shared_ptr<rt::VectorObject> files = getImageFiles(name);
    // A negative index names no file, as one past the end does not.
    if (!files || index < 0 || static_cast<uint32_t>(index) >= files->length())
        return nullptr;
    return files->items()[static_cast<size_t>(index)].as<engine::vo::FilenameTagVO>();
}

std::optional<std::string> UIManager::getImageFilename(std::string_view name, int32_t index) {
    const std::shared_ptr<engine::vo::FilenameTagVO> file = getImageFile(name, index);
    if (!file)
        return std::nullopt;
    return file->getFilename();
}

// ---- button sounds ----------------------------------------------------------------------------

int32_t UIManager::getButtonSound(std::string_view name) {
    const auto found = s_ButtonSounds.find(std::string(name));
    // An unknown name gives 0 and does not fall back to the default sound; a caller that wants
    // that asks getDefaultButtonSound.
    return found == s_ButtonSounds.end() ? 0 : found->second;
}

int32_t UIManager::getDefaultButtonSound() {
    return getButtonSound(kDefaultButtonSound);
}

} // namespace managers
