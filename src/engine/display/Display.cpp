/*
 * Keeps a process-wide list of GPU layer stacks and takes pictures of them. A stack made by create
 * goes to the end of the list, which shares its ownership until reset clears it, so getInstance
 * gives the latest one. A picture settles its size, then its target, draws through a RenderSupport
 * of its own and reads the back buffer into a bitmap, which the JPEG variant encodes.
 */
#include "engine/display/Display.h"

#include "formats/images/JPGEncoder.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Stage.h"
#include "rt/amf/ByteArray.h"
#include "rt/gpu/Context3D.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"

namespace engine {

namespace {

std::vector<std::shared_ptr<Display>>& displayInstances() {
    static std::vector<std::shared_ptr<Display>> s_AllInstances;
    return s_AllInstances;
}

} // namespace

std::shared_ptr<Display> Display::create() {
    auto display = std::make_shared<Display>();
    displayInstances().push_back(display);
    return display;
}

const std::vector<std::shared_ptr<Display>>& Display::allInstances() {
    return displayInstances();
}

std::shared_ptr<Display> Display::getInstance() {
    return displayInstances().empty() ? nullptr : displayInstances().back();
}

void Display::reset() {
    displayInstances().clear();
}

void Display::addLayer(const std::shared_ptr<gpu2d::display::DisplayObjectContainer>& clip,
                       const std::string& name) {
    // Compares containers, not names: two containers may share a name, and resolveClip then finds
    // the one registered first.
    if (!clip || layerExists(clip.get()))
        return;
    clip->setName(name);
    registerLayer(clip, name);
}

std::shared_ptr<rt::BitmapData> Display::getScreenShot(const rt::Value& layer, const rt::Value& options) {
    // The options first: a stack off stage can still be shot at a given size.
    int32_t width = 0, height = 0;
    if (!shotSize(options, "width", stage(), true, width) ||
        !shotSize(options, "height", stage(), false, height))
        return nullptr;
    std::shared_ptr<gpu2d::display::DisplayObjectContainer> target =
        layer.isNullish() ? std::dynamic_pointer_cast<gpu2d::display::DisplayObjectContainer>(shared_from_this())
                          : resolveClip(layer);
    gpu2d::core::Gpu2D* gpu = gpu2d::core::Gpu2D::current();
    if (!target || !gpu || !gpu->context() || width <= 0 || height <= 0)
        return nullptr;

    gpu2d::core::RenderSupport support;
    support.setRenderTarget(nullptr);
    gpu2d::core::RenderSupport::clear(0, 0);
    // The projection spans the stage whatever size was asked for, so width and height set the
    // bitmap's extent and do not scale the drawing.
    support.setOrthographicProjection(0, 0, gpu->stage()->stageWidth(), gpu->stage()->stageHeight());
    // Beyond the back buffer the picture stays transparent.
    auto bitmap = rt::BitmapData::create(width, height, true, 0);
    support.pushMatrix();
    support.transformMatrix(*target);
    target->render(support, 1.0);
    support.popMatrix();
    // Quads still waiting in the batch must reach the back buffer before it is read, or they would
    // be missing from the bitmap.
    support.finishQuadBatch();
    gpu->context()->drawToBitmapData(*bitmap);
    support.dispose();
    return bitmap;
}

std::shared_ptr<rt::ByteArray> Display::getScreenShotAsJpeg(const rt::Value& layer) {
    // Null options leave both sides to the stage, so a stack off stage gives no JPEG.
    const auto bitmap = getScreenShot(layer, rt::Value::null());
    if (!bitmap)
        return nullptr;
    formats::images::JPGEncoder encoder(70);
    return encoder.encode(*bitmap);
}

} // namespace engine
