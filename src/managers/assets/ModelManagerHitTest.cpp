// Hit testing of models against the visible pixels of their art: a coverage
// mask of at most 64 x 64 samples per source and frame, sampled from the
// bitmap that becomes the texture. Movies test themselves.

#include "managers/assets/ModelManager.h"

#include "engine/objects/Model.h"
#include "engine/objects/vo/ModelHitTestDataVO.h"
#include "engine/objects/vo/ModelSourceVO.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Sprite.h"
#include "reel/display/Movie.h"
#include "rt/app/Log.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>

namespace managers {

namespace {

constexpr std::string_view kModelManagerHitTestLog = "ModelManager";

} // namespace

// Counts one user per call, whether the mask was just made, resampled or simply found. When
// getHitTestData returns null, because the source has no table or a new frame came without a
// bitmap, nothing is counted.
void ModelManager::addHitTestVO(const SourcePtr& source, int32_t frame, const BitmapDataPtr& bitmap,
                                const rt::Rectangle& region) {
    if (!source)
        throw rt::ReferenceError("ModelManager.addHitTestVO: source is null", 1009);
    if (HitTestDataPtr mask = getHitTestData(source, frame, bitmap, region))
        ++mask->refCount;
}

// Finds the frame's mask in the source's table and decides whether it is still sharp enough. A 40
// x 30 mask is kept for a 32 x 24 region, but a 100 x 80 region with a bitmap resamples it to 64 x
// 64.
ModelManager::HitTestDataPtr ModelManager::getHitTestData(const SourcePtr& source, int32_t frame,
                                                          const BitmapDataPtr& bitmap,
                                                          const rt::Rectangle& region) {
    if (!source->m_HitTestData)
        return nullptr;
    vo::ModelSourceVO::HitTestTable& table = *source->m_HitTestData;
    HitTestDataPtr mask;
    if (auto found = table.find(frame); found != table.end()) {
        mask = found->second;
        // No rendering can improve a mask that has reached the limit on both sides.
        if (mask->maskWidth >= kHitTestDataSizeDefault && mask->maskHeight >= kHitTestDataSizeDefault)
            return mask;
        if (mask->maskWidth >= region.width && mask->maskHeight >= region.height)
            return mask;
        // A frame first rendered small gets a sharper mask from a larger rendering.
        if (!bitmap)
            return mask;
    } else {
        if (!bitmap) {
            rt::Log::info(kModelManagerHitTestLog, "no bitmap data for hittest data.");
            return nullptr;
        }
        mask = std::make_shared<vo::ModelHitTestDataVO>();
        table[frame] = mask;
    }
    // Refills the object already in the table, so its refCount and every pointer to it stay valid.
    recalculateHitTestData(*mask, *bitmap, region);
    return mask;
}

void ModelManager::recalculateHitTestData(vo::ModelHitTestDataVO& mask, const rt::BitmapData& bitmap,
                                          const rt::Rectangle& region) {
    const double limit = kHitTestDataSizeDefault;
    // The fraction is cut off, so a width of 0.4 would give 0; the lower bound of 1 keeps at least
    // one sample.
    mask.maskWidth = std::max(1, rt::num::toInt32(std::min(region.width, limit)));
    mask.maskHeight = std::max(1, rt::num::toInt32(std::min(region.height, limit)));
    // An empty region would otherwise make the scale below divide by zero.
    const double regionWidth = region.width > 0 ? region.width : 1;
    const double regionHeight = region.height > 0 ? region.height : 1;

    auto samples = rt::BitmapData::create(mask.maskWidth, mask.maskHeight, true, 0);
    // Maps the region's size onto the mask's: 128 x 32 gives a 64 x 32 mask and scales of 0.5 and
    // 1.
    const rt::Matrix scale(mask.maskWidth / regionWidth, 0, 0, mask.maskHeight / regionHeight, 0, 0);
    samples->draw(bitmap, scale, std::nullopt, region, true);

    // Alpha is the same stored premultiplied or straight: any alpha counts.
    const std::span<const uint32_t> pixels = std::as_const(*samples).pixels();
    // One bit per sample, rounded up to whole words: 50 samples take 2 words, 4096 take 128.
    mask.maskBits.assign((pixels.size() + 31) / 32, 0u);
    for (std::size_t sample = 0; sample < pixels.size(); ++sample) {
        // Alpha is the top byte, so this is true from alpha 1 upwards, whatever the colour. Sample
        // 37 sets bit 5 of word 1.
        if (pixels[sample] >= 0x01000000u)
            mask.maskBits[sample >> 5] |= 1u << (sample & 31);
    }
    // Must follow the loop, since the pixel span views this bitmap's memory.
    samples->dispose();
}

// Moves the point into the shown object's space, rejects it by bounds, then asks the frame's mask
// for an image or the movie itself.
bool ModelManager::hitTest(const ModelPtr& model, const rt::Point& point) {
    if (!model)
        throw rt::ReferenceError("ModelManager.hitTest: model is null", 1009);
    const gpu2d::display::DisplayObjectPtr shown = model->getDisplayObject();
    if (!shown)
        return false;
    // The display object is the model's child: the model's space maps into it
    // through its own placement alone.
    rt::Matrix toShown = shown->transformationMatrix();
    // The placement maps child to model, so the inverse is needed: with scale 2 and offset 10,
    // model x 30 becomes local x 10. It works on a copy, leaving the object in place.
    toShown.invert();
    const rt::Point local = toShown.transformPoint(point);
    // The negated test below also turns away NaN coordinates, as every comparison with them is
    // false.
    const rt::Rectangle bounds = shown->getBounds(shown.get());
    // Edges included: a point on the right or bottom edge takes the last sample.
    if (!(local.x >= bounds.x && local.x <= bounds.x + bounds.width && local.y >= bounds.y &&
          local.y <= bounds.y + bounds.height))
        return false;

    if (dynamic_cast<gpu2d::display::Image*>(shown.get())) {
        const int32_t frame = model->curFrame();
        const vo::ModelSourceVO* source = model->sourceObj.get();
        HitTestDataPtr mask;
        // Only looks the mask up: a hit test neither creates one nor changes its refCount.
        if (source && source->m_HitTestData) {
            if (auto found = source->m_HitTestData->find(frame); found != source->m_HitTestData->end())
                mask = found->second;
        }
        if (!mask) {
            // The flag on the model keeps repeated tests from flooding the log.
            if (!model->getErrorPrinted()) {
                rt::Log::info(kModelManagerHitTestLog, "ModelManager.hitTest(" + model->m_UrlStr +
                                                           ") - error - no hitTestData for frame " +
                                                           std::to_string(frame));
                model->setErrorPrinted(true);
            }
            return false;
        }
        return mask->hitsPoint(local.x, local.y, bounds.width, bounds.height);
    }
    if (auto* movie = dynamic_cast<reel::display::Movie*>(shown.get()))
        return movie->hitTest(local, true) != nullptr;
    // Any other kind of display object is a miss, even inside its bounds.
    return false;
}

// Each call returns a new sprite that carries only a name and is not attached to the model here.
std::shared_ptr<gpu2d::display::Sprite> ModelManager::getBitmapOutline(const ModelPtr& model) {
    if (!model)
        throw rt::ReferenceError("ModelManager.getBitmapOutline: model is null", 1009);
    auto outline = std::make_shared<gpu2d::display::Sprite>();
    outline->setName("OUTLINE: " + model->name());
    return outline;
}

} // namespace managers
