#include "Gpu2DGLFixture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/Texture.h"
#include "rt/image/BitmapData.h"

#include "rt/GLTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace gpu2d;

// The whole path on a real GPU context: display tree, batching, shaders
// assembled from source, a texture from bitmap data, read back from the back buffer.
class GLRendering : public gpu2d::test::Gpu2DGLFixture {
protected:
    GLRendering() : Gpu2DGLFixture(64, 64, 0x000000) {}
};

TEST_F(GLRendering, DrawsAColouredQuadAndAnImageIntoTheBackBuffer) {
    root().addChild(std::make_shared<display::Quad>(32, 32, 0xFF0000));
    auto image = root().addChild(
        display::Image::fromBitmapData(rt::BitmapData::create(16, 16, false, 0xFF0000FF), false));
    image->setX(40);
    image->setY(40);

    auto pixels = frame();
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10, 10), 0xFFFF0000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(48, 48), 0xFF0000FF));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(60, 4), 0xFF000000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(36, 36), 0xFF000000));
}

} // namespace
