/*
 * Does for native display objects what Display does for the GPU tree: it keeps its own
 * process-wide list of stacks and takes pictures of their layers. The list shares ownership until
 * reset, and its last entry is the current instance. Pictures are drawn in software straight into
 * a bitmap, so no GPU context is needed.
 */
#include "engine/display/NativeDisplay.h"

#include "formats/images/JPGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

namespace engine {

namespace {

std::vector<std::shared_ptr<NativeDisplay>>& nativeDisplayInstances() {
    static std::vector<std::shared_ptr<NativeDisplay>> s_AllInstances;
    return s_AllInstances;
}

} // namespace

std::shared_ptr<NativeDisplay> NativeDisplay::create() {
    auto display = std::make_shared<NativeDisplay>();
    nativeDisplayInstances().push_back(display);
    return display;
}

const std::vector<std::shared_ptr<NativeDisplay>>& NativeDisplay::allInstances() {
    return nativeDisplayInstances();
}

std::shared_ptr<NativeDisplay> NativeDisplay::getInstance() {
    return nativeDisplayInstances().empty() ? nullptr : nativeDisplayInstances().back();
}

void NativeDisplay::reset() {
    nativeDisplayInstances().clear();
}

void NativeDisplay::addLayer(const std::shared_ptr<rt::DisplayObjectContainer>& clip, const std::string& name) {
    if (!clip || layerExists(clip.get()))
        return;
    // The name is kept in the registry alone; unlike Display::addLayer, this leaves the
    // container's own name as it was.
    registerLayer(clip, name);
}

std::shared_ptr<rt::BitmapData> NativeDisplay::getScreenShot(const rt::Value& layer, const rt::Value& options) {
    int32_t width = 0, height = 0;
    if (!shotSize(options, "width", stage(), true, width) ||
        !shotSize(options, "height", stage(), false, height))
        return nullptr;
    std::shared_ptr<rt::DisplayObjectContainer> target =
        layer.isNullish() ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(shared_from_this())
                          : resolveClip(layer);
    if (!target || width <= 0 || height <= 0)
        return nullptr;
    // Starts opaque white, so parts the target does not cover come out white, not transparent.
    auto bitmap = rt::BitmapData::create(width, height, true, 0xFFFFFFFF);
    // Without a matrix the target is drawn in its own coordinates, ignoring its position; art at
    // negative coordinates falls outside the bitmap.
    bitmap->draw(*target, std::nullopt, std::nullopt, std::nullopt, false);
    return bitmap;
}

std::shared_ptr<rt::ByteArray> NativeDisplay::getScreenShotAsJpeg(const rt::Value& layer) {
    const auto bitmap = getScreenShot(layer, rt::Value::null());
    if (!bitmap)
        return nullptr;
    formats::images::JPGEncoder encoder(70);
    return encoder.encode(*bitmap);
}

} // namespace engine
