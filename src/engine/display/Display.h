#pragma once

#include "engine/display/DisplayLayerStack.h"
#include "engine/playfield/vo/DisplayLayerVO.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Sprite.h"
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

// The stack of named layers drawn through the GPU: background art, the
// playfield, the battle scene and the holders above them.
class Display : public DisplayLayerStack<gpu2d::display::Sprite, gpu2d::display::DisplayObjectContainer,
                                         vo::DisplayLayerVO> {
public:
    static constexpr std::string_view LAYER_BACKGROUND = "background";
    static constexpr std::string_view LAYER_BATTLE = "battle";
    static constexpr std::string_view LAYER_PLAYFIELD = "playfield";
    static constexpr std::string_view LAYER_DRAG_ZONE = "dragZone";
    static constexpr std::string_view LAYER_VIGNETTE = "vignette";
    static constexpr std::string_view LAYER_PLAYER_LOCATION_ARROW = "playerLocationArrow";
    static constexpr std::string_view LAYER_SPOTLIGHT = "spotlights";
    static constexpr std::string_view LAYER_MODAL_DIALOG = "ModalDialogLayer";
    static constexpr std::string_view LAYER_TUTORIAL_DIALOG = "TutorialDialogLayer";
    static constexpr std::string_view LAYER_LOGIN_FLOW = "LoginFlowLayer";
    static constexpr std::string_view kLayerLightsOut = "LightsOutLayer";
    static constexpr std::string_view kLayerCampaign = "campaignLayer";
    static constexpr std::string_view kLayerChallenge = "challengeLayer";

    // Constructs a stack and enters it in allInstances.
    static std::shared_ptr<Display> create();
    static const std::vector<std::shared_ptr<Display>>& allInstances();
    // The newest stack, or null.
    static std::shared_ptr<Display> getInstance();
    // Forgets every instance (tests).
    static void reset();

    // A null or already registered container changes nothing; the container takes the name.
    void addLayer(const std::shared_ptr<gpu2d::display::DisplayObjectContainer>& clip, const std::string& name);
    // The target (this stack when layer is null) drawn over transparent black
    // into the back buffer and read back; nothing is presented. Options
    // "width" and "height" default to the stage's size; null when the target
    // does not resolve, or a size is missing while the stack is off stage.
    std::shared_ptr<rt::BitmapData> getScreenShot(const rt::Value& layer, const rt::Value& options);
    // The screenshot as a JPEG at quality 70; null without a screenshot.
    std::shared_ptr<rt::ByteArray> getScreenShotAsJpeg(const rt::Value& layer);
};

} // namespace engine
