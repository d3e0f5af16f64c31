#pragma once

#include "engine/display/DisplayLayerStack.h"
#include "engine/playfield/vo/NativeDisplayLayerVO.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class ByteArray;
} // namespace rt

namespace engine {

// The stack of named layers on the runtime's native display list, drawn
// above the GPU picture: the HUD, dialogs, tutorial arrows, loading screen.
class NativeDisplay
    : public DisplayLayerStack<rt::Sprite, rt::DisplayObjectContainer, vo::NativeDisplayLayerVO> {
public:
    static constexpr std::string_view LAYER_HUD = "hud";
    static constexpr std::string_view LAYER_DIALOGS = "dialogs";
    static constexpr std::string_view LAYER_TUTORIAL = "tutorial";
    static constexpr std::string_view LAYER_DEBUG_HUD = "debugHud";
    static constexpr std::string_view LAYER_DEBUG_PANEL = "debugPanel";
    static constexpr std::string_view kLayerLoadingUi = "loadingUi";

    static std::shared_ptr<NativeDisplay> create();
    static const std::vector<std::shared_ptr<NativeDisplay>>& allInstances();
    static std::shared_ptr<NativeDisplay> getInstance();
    static void reset();

    // A null or already registered container changes nothing; its name is left alone.
    void addLayer(const std::shared_ptr<rt::DisplayObjectContainer>& clip, const std::string& name);
    void toggleLayer(const rt::Value& layer) { toggle(layer); }
    void hideAllExcept(const rt::Value& layers) { showOnly(layers); }
    // The target drawn by the native renderer over opaque white; the same
    // options and null cases as the GPU stack's.
    std::shared_ptr<rt::BitmapData> getScreenShot(const rt::Value& layer, const rt::Value& options);
    std::shared_ptr<rt::ByteArray> getScreenShotAsJpeg(const rt::Value& layer);
};

} // namespace engine
