#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class VectorObject;
}
namespace engine::vo {
class FilenameTagVO;
}

namespace managers {

namespace vo {
class UIButtonSoundVO;
class UIImageAssetVO;
} // namespace vo

// Which file shows a named interface image and which sound a named button
// plays: data of the data file, so art and sounds change without a new client.
class UIManager {
public:
    static constexpr const char* kDataKeyImageAssetList = "UIManager.s_ImageAssetList";
    static constexpr const char* kDataKeyButtonSoundList = "UIManager.s_UiButtonSoundList";
    static constexpr std::string_view kDefaultButtonSound = "default";

    UIManager() = delete;

    // ---- life cycle (the start-up step "UIManager") ----
    static void registerClassAliases();
    static void init();
    static bool inited() { return s_Inited; }
    static void loadLocal();
    // Fills the lookups from the lists; a later record of a name replaces an earlier one.
    static void loadFinalize();
    // Back to the state at process start (tests).
    static void reset();

    // ---- images ----
    // Vector.<FilenameTagVO> of the image, or null for an unknown name.
    static std::shared_ptr<rt::VectorObject> getImageFiles(std::string_view name);
    // Null for an unknown name or an index outside the image's files.
    static std::shared_ptr<engine::vo::FilenameTagVO> getImageFile(std::string_view name, int32_t index = 0);
    // That file's path, or nullopt when there is no such file.
    static std::optional<std::string> getImageFilename(std::string_view name, int32_t index = 0);

    // ---- button sounds (0: none) ----
    static int32_t getButtonSound(std::string_view name);
    static int32_t getDefaultButtonSound();

    static const std::vector<std::shared_ptr<vo::UIImageAssetVO>>& imageAssetList() {
        return s_ImageAssetList;
    }
    static const std::vector<std::shared_ptr<vo::UIButtonSoundVO>>& uiButtonSoundList() {
        return s_UiButtonSoundList;
    }

private:
    static inline bool s_Inited = false;
    static inline std::vector<std::shared_ptr<vo::UIImageAssetVO>> s_ImageAssetList;
    static inline std::vector<std::shared_ptr<vo::UIButtonSoundVO>> s_UiButtonSoundList;
    static inline std::unordered_map<std::string, std::shared_ptr<vo::UIImageAssetVO>> s_ImageAssetHash;
    static inline std::unordered_map<std::string, int32_t> s_ButtonSounds;
};

} // namespace managers
