#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>

namespace rt {
class BitmapData;
}

namespace gpu2d::textures {
class RenderTexture;
}

namespace demo2d {

// The demo's display tree, one of each thing the framework draws: a
// coloured quad, a textured image, a quad at alpha 0.5, a turned sprite, a
// clipped sprite and an image of a render texture. It fills 128 x 128
// points and is scaled to fit the stage. Made by Gpu2D as the root, once the
// GPU context exists.
class DemoScene : public gpu2d::display::Sprite {
public:
    static constexpr int kSceneSize = 128;
    static constexpr uint32_t kStageColor = 0x202020;

    DemoScene();
    ~DemoScene() override;

    void dispose() override;

    // 8 x 8 pixels in four quadrants: green, blue, yellow and white at half
    // alpha; shown when the "demoImage" setting names no PNG or JPEG.
    static std::shared_ptr<rt::BitmapData> makeQuadrants();

private:
    std::shared_ptr<gpu2d::textures::RenderTexture> mRenderTexture;
};

} // namespace demo2d
