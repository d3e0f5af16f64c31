// The textures of the model cache: images of a source at a scale, shared
// between models whose scales come within 5 %, rasterised vector art, plain
// bitmaps and ATF files, and the mip-mapped packer.

#include "managers/assets/ModelManager.h"

#include "engine/objects/Model.h"
#include "engine/objects/vo/ModelHitTestDataVO.h"
#include "engine/objects/vo/ModelSourceVO.h"
#include "engine/objects/vo/ModelTextureVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/MathUtil.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/geom/Matrix.h"
#include "rt/gpu/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace managers {

namespace {

constexpr std::string_view kModelManagerTexturesLog = "ModelManager";

// Puts the art back as it was, also when rasterising throws.
class ModelArtPlacement {
public:
    // Records position, scale and filters before rasterise changes them. It keeps a reference to
    // the art, so the art must outlive this object.
    explicit ModelArtPlacement(rt::DisplayObject& art)
        : m_Art(art), m_X(art.x()), m_Y(art.y()), m_ScaleX(art.scaleX()), m_ScaleY(art.scaleY()),
          m_Filters(art.filters()) {}
    ~ModelArtPlacement() {
        m_Art.setX(m_X);
        m_Art.setY(m_Y);
        m_Art.setScaleX(m_ScaleX);
        m_Art.setScaleY(m_ScaleY);
        // Filters are written back only after markFiltersChanged, so art whose filters were left
        // alone does not have them assigned again.
        if (m_HasChangedFilters)
            m_Art.setFilters(m_Filters);
    }
    // A copy would restore the same art a second time, possibly over later changes, so copying is
    // ruled out.
    ModelArtPlacement(const ModelArtPlacement&) = delete;
    ModelArtPlacement& operator=(const ModelArtPlacement&) = delete;

    double scaleX() const { return m_ScaleX; }
    double scaleY() const { return m_ScaleY; }
    const std::vector<std::shared_ptr<rt::BitmapFilter>>& filters() const { return m_Filters; }
    void markFiltersChanged() { m_HasChangedFilters = true; }

private:
    rt::DisplayObject& m_Art;
    double m_X;
    double m_Y;
    double m_ScaleX;
    double m_ScaleY;
    std::vector<std::shared_ptr<rt::BitmapFilter>> m_Filters;
    bool m_HasChangedFilters = false;
};

// Formats through rt::Value, so texture keys, log lines and the audit all write a number the same
// way.
std::string modelTexturesNumber(double value) {
    return rt::Value(value).toString();
}

} // namespace

// ---- images --------------------------------------------------------------------------------------

std::shared_ptr<gpu2d::display::Image> ModelManager::createImage(std::string_view urlStr, double scaleX,
                                                                 double scaleY, int32_t frame,
                                                                 const Filters& filters) {
    auto found = s_SourceArray.find(std::string(urlStr));
    if (found == s_SourceArray.end())
        return nullptr;
    // Held by its own pointer, so the source stays alive for the whole call even if its entry
    // leaves the table.
    const SourcePtr source = found->second;
    // The record may be an existing one made at a slightly different scale, so its scale need not
    // equal the one asked for.
    const TextureVOPtr record = createTextureData(source, scaleX, scaleY, frame, filters);
    if (!record || !record->m_Texture) {
        rt::Log::info(kModelManagerTexturesLog,
                      "ModelManager: unable to create bitmap data URL: " + std::string(urlStr) +
                          " scaleX: " + modelTexturesNumber(scaleX) +
                          " scaleY: " + modelTexturesNumber(scaleY) + " frame: " + std::to_string(frame));
        return nullptr;
    }
    record->urlStr = std::string(urlStr);
    // One count per image made. freeImageData takes it back, and the texture is disposed when the
    // count reaches 0.
    ++record->refCount;

    auto image = std::make_shared<gpu2d::display::Image>(record->m_Texture);
    image->setTouchable(false);
    // Trilinear filtering blends between mip levels, so it is chosen only for a mip-mapped source
    // whose texture was not uploaded straight from a bitmap.
    image->setSmoothing(!record->m_FromBitmapData && source->m_MipMapped ? "trilinear" : "bilinear");
    // The art's origin sits at the image's position.
    image->setPivotX(-record->xTrans);
    // xTrans and yTrans hold the negated draw offset, so the pivot is the offset itself. Art drawn
    // 21 pixels to the right has xTrans -21 and pivotX 21, which is where its origin lies in the
    // texture.
    image->setPivotY(-record->yTrans);
    image->setName(std::string(urlStr) + ":" + std::to_string(frame));

    // Records of images that went away without being freed are dropped now and then.
    if (s_ImageToTextureVO.size() >= 256 && (s_ImageToTextureVO.size() & 255) == 0)
        std::erase_if(s_ImageToTextureVO, [](const auto& entry) { return entry.second.image.expired(); });
    // The key is a bare address and the image is held weakly, so this table does not keep images
    // alive. The record is held strongly and outlasts its source's texture table while an image
    // uses it.
    s_ImageToTextureVO[image.get()] = {image, record};
    return image;
}

// Finds the record of an image made by createImage, or null. An address can be reused after an
// image dies, so the entry counts only if its weak pointer still leads to this very image.
ModelManager::TextureVOPtr ModelManager::textureVOOf(const gpu2d::display::Image* image) {
    auto found = s_ImageToTextureVO.find(image);
    if (found == s_ImageToTextureVO.end() || found->second.image.lock().get() != image)
        return nullptr;
    return found->second.record;
}

// Ends one image's use of its texture record. A null model throws; a model that shows no image, or
// an image without a record, is left alone. A second call for the same image therefore finds no
// entry and does not lower the count twice.
void ModelManager::freeImageData(const ModelPtr& model) {
    if (!model)
        throw rt::ReferenceError("ModelManager.freeImageData: model is null", 1009);
    auto image = std::dynamic_pointer_cast<gpu2d::display::Image>(model->getDisplayObject());
    if (!image)
        return;
    const TextureVOPtr record = textureVOOf(image.get());
    if (!record)
        return;
    // The local record pointer keeps the record alive past this erase, which may drop the table's
    // last reference to it.
    s_ImageToTextureVO.erase(image.get());
    --record->refCount;
    if (record->refCount > 0)
        return;
    if (record->m_Texture)
        record->m_Texture->dispose();
    // The parent link is weak and is empty once releaseTextureTable has dropped the lists; then
    // there is nothing to unlink.
    if (auto list = record->parent.lock()) {
        auto found = std::find(list->begin(), list->end(), record);
        if (found != list->end()) {
            // Later records move down one place, so their stored index follows. Removing index 1
            // from a list of four turns indices 2 and 3 into 1 and 2.
            for (auto after = list->erase(found); after != list->end(); ++after)
                --(*after)->parentIndex;
        }
    }
    // Reached only when the last image of the record is gone, so the frame's hit mask loses one
    // reference per texture record, not one per image.
    if (model->sourceObj && model->sourceObj->m_HitTestData) {
        auto mask = model->sourceObj->m_HitTestData->find(record->frame);
        if (mask != model->sourceObj->m_HitTestData->end())
            --mask->second->refCount;
    }
}

// ---- texture records -----------------------------------------------------------------------------

std::string ModelManager::getTextureHashString(const rt::Value& frame, const Filters& filters) {
    // Builds the key under which textures of one frame and filter set are listed. Scale is left
    // out on purpose of the lookup, which compares scales within a list. Frame 3 without filters
    // gives "3"; with a colour matrix it gives "3CMF:" and the matrix values joined by commas. An
    // empty frame string shares the key of frame 0.
    std::string hash = frame.isString() && frame.asString().empty() ? "0" : frame.toString();
    for (const auto& filter : filters) {
        auto colorMatrix = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filter);
        if (!colorMatrix) {
            rt::Log::error(kModelManagerTexturesLog,
                           "ModelManager: need implementation for toString for this filter type");
            continue;
        }
        hash += "CMF:";
        bool isFirst = true;
        for (double value : colorMatrix->matrix()) {
            if (!isFirst)
                hash += ",";
            hash += modelTexturesNumber(value);
            isFirst = false;
        }
    }
    return hash;
}

// Files a new record in its source's table, where later requests can find and share it. Without a
// table, as after releaseTextureTable, the record stays unlisted and serves only the image it was
// made for.
void ModelManager::addTextureVO(const SourcePtr& source, const TextureVOPtr& record, int32_t frame,
                                const Filters& filters) {
    if (!source->m_TextureArray)
        return;
    // Must be built from the same frame and filters as in findQuantizedScaleMatch, or the record
    // would never be found again.
    const std::string hash = getTextureHashString(frame, filters);
    std::shared_ptr<vo::ModelSourceVO::TextureList>& list = (*source->m_TextureArray)[hash];
    if (!list)
        list = std::make_shared<vo::ModelSourceVO::TextureList>();
    // The record points back to its list and place so that freeImageData can unlink it and
    // renumber the rest.
    record->parent = list;
    record->parentIndex = static_cast<int32_t>(list->size());
    record->lookupStr = hash;
    list->push_back(record);
}

// Looks for a texture that can serve this request, first at exactly the same scale, then at the
// first one close enough. With sharing switched off, even an exact match is not reused. Negative
// scales throw, but only after that switch has been checked.
ModelManager::TextureVOPtr ModelManager::findQuantizedScaleMatch(const SourcePtr& source, double scaleX,
                                                                 double scaleY, int32_t frame,
                                                                 const Filters& filters) {
    if (!s_EnableImageSharing)
        return nullptr;
    if (scaleX < 0 || scaleY < 0)
        throw rt::Error("Don't use negative scale anymore");
    if (!source->m_TextureArray)
        return nullptr;
    auto found = source->m_TextureArray->find(getTextureHashString(frame, filters));
    if (found == source->m_TextureArray->end() || !found->second)
        return nullptr;
    const vo::ModelSourceVO::TextureList& list = *found->second;
    // The whole list is searched for an exact match first, so a near match earlier in the list
    // cannot win over it.
    for (const TextureVOPtr& record : list) {
        if (record->scaleX == scaleX && record->scaleY == scaleY)
            return record;
    }
    // Both axes are folded into one squared size. Scales 1 x 1 and 1.02 x 1.02 give 2 and 2.0808,
    // a relative difference of about 0.039. Since the sizes are squares, a small change of scale
    // counts about double.
    const double magnitude = scaleX * scaleX + scaleY * scaleY;
    for (const TextureVOPtr& record : list) {
        const double other = record->scaleX * record->scaleX + record->scaleY * record->scaleY;
        // Dividing by the larger value makes the test give the same answer whichever scale came
        // first. The scales of a request are above 0 by the time createTextureData asks, so the
        // divisor is not 0.
        if (std::abs(magnitude - other) / std::max(magnitude, other) <= kTextureShareTolerance)
            return record;
    }
    return nullptr;
}

// Gets the texture record for a source at a scale. It tries an existing record first, then a
// direct bitmap upload, then ATF data, and rasterises the art last. Null means there is nothing to
// show, and createImage passes that on.
ModelManager::TextureVOPtr ModelManager::createTextureData(const SourcePtr& source, double scaleX,
                                                           double scaleY, int32_t frame,
                                                           const Filters& filters) {
    if (scaleX < 0 || scaleY < 0)
        throw rt::Error("Don't use negative scale anymore");
    // NaN gives no image, as 0 does.
    if (!(scaleX > 0) || !(scaleY > 0))
        return nullptr;
    if (TextureVOPtr shared = findQuantizedScaleMatch(source, scaleX, scaleY, frame, filters))
        return shared;

    const bool filtersCount = !filters.empty();
    std::shared_ptr<rt::DisplayObject> art;
    // The art is the first child of the source's clip. A placeholder whose art has not arrived has
    // no children, which leaves art null.
    if (source->m_FlashSource && source->m_FlashSource->numChildren() > 0)
        art = source->m_FlashSource->getChildAt(0);
    // Filters rule out the direct upload, because they have to be drawn into the pixels; a
    // filtered bitmap goes on to rasterise unless the source has ATF data.
    if (std::dynamic_pointer_cast<rt::Bitmap>(art) && !filtersCount)
        return createBitmapDataFastPath(source, scaleX, scaleY, frame, filters);

    if (source->m_AtfData) {
        auto record = std::make_shared<vo::ModelTextureVO>();
        record->scaleX = scaleX;
        record->scaleY = scaleY;
        record->frame = frame;
        record->m_Filters = filters;
        // The byte array is kept by the source and read again for each new record, so reading must
        // start from the beginning.
        source->m_AtfData->setPosition(0);
        record->m_Texture =
            gpu2d::textures::Texture::fromAtfData(source->m_AtfData, 1, true, false, nullptr, false);
        addTextureVO(source, record, frame, filters);
        return record;
    }
    // A placeholder without art has nothing to show yet; no record is kept,
    // so a request after the art has arrived makes a real one.
    if (!art)
        return nullptr;
    return rasterise(source, *art, scaleX, scaleY, frame, filters);
}

// Draws the art at the requested scale into a new bitmap, uploads it and files the record. The art
// is changed for the drawing and put back on each way out, because the source's other textures are
// drawn from the same object.
ModelManager::TextureVOPtr ModelManager::rasterise(const SourcePtr& source, rt::DisplayObject& art,
                                                   double scaleX, double scaleY, int32_t frame,
                                                   const Filters& filters) {
    if (art.width() == 0 || art.height() == 0)
        return nullptr;
    // The frame has to be set before the bounds are measured, since each frame can have its own
    // extent.
    if (dynamic_cast<rt::MovieClip*>(&art))
        engine::Utils::gotoAndStop(&art, frame, true);

    auto record = std::make_shared<vo::ModelTextureVO>();
    record->scaleX = scaleX;
    record->scaleY = scaleY;
    record->frame = frame;
    record->m_Filters = filters;

    BitmapDataPtr bitmap;
    {
        // Restores the art when this block ends, including the early returns and the caught
        // exception, and before the upload starts.
        ModelArtPlacement placement(art);
        art.setX(0);
        art.setY(0);
        art.setScaleX(1);
        art.setScaleY(1);
        if (!filters.empty()) {
            // The art's own filters come first and the requested ones act on their result.
            std::vector<std::shared_ptr<rt::BitmapFilter>> combined = placement.filters();
            combined.insert(combined.end(), filters.begin(), filters.end());
            art.setFilters(combined);
            placement.markFiltersChanged();
        }
        // Measured in the art's own coordinates, after position and scale were reset. The negated
        // comparison also turns away NaN.
        const rt::Rectangle bounds = art.getBounds(&art);
        if (!(bounds.width > 0) || !(bounds.height > 0))
            return nullptr;
        try {
            // The art's own scale was set to 1 above, so it is multiplied in here: art scaled by
            // 0.5 and requested at 2 is drawn at 1. The record keeps the requested 2, which is
            // what later lookups compare.
            bitmap = createBitmapDataFromDisplayObject(art, bounds, placement.scaleX() * scaleX,
                                                       placement.scaleY() * scaleY, *source, record.get());
        } catch (const rt::ArgumentError&) {
            // Art too large for a bitmap at this scale gives no image.
            return nullptr;
        }
    }

    // The hit mask and the upload both take the bitmap, so they must come before the dispose
    // below.
    addHitTestVO(source, frame, bitmap, record->m_DrawnRegion);
    gpu2d::textures::TexturePtr texture = source->m_IsOpaque
                                              ? textureFromBitmapDataPacked(bitmap, source->m_MipMapped)
                                              : textureFromBitmapDataPackedAlpha(bitmap, source->m_MipMapped);
    if (!gpu2d::core::Gpu2D::handleLostContext())
        bitmap->dispose();
    // The bitmap is padded to power-of-two sides, so the sub-texture limits what is shown to the
    // region drawn.
    record->m_Texture = std::make_shared<gpu2d::textures::SubTexture>(texture, record->m_DrawnRegion, true,
                                                                      std::nullopt, false);
    addTextureVO(source, record, frame, filters);
    return record;
}

// Draws the art into a bitmap with power-of-two sides and stores the offset and drawn region in
// the record, if one is given. The bounds must have width and height above 0 and the scales must
// not be 0, because both are divisors here.
ModelManager::BitmapDataPtr ModelManager::createBitmapDataFromDisplayObject(rt::DisplayObject& art,
                                                                            const rt::Rectangle& bounds,
                                                                            double scaleX, double scaleY,
                                                                            const vo::ModelSourceVO& source,
                                                                            vo::ModelTextureVO* record) {
    const double antiSeaming = source.m_AntiSeamingPixels;
    const double border = source.m_BorderPixels;
    const double width = bounds.width;
    const double height = bounds.height;
    // The drawn art is 2 * (a - b) pixels larger than the art at the scale;
    // the border then leaves b pixels around it, inside the same size.
    const double drawScaleX = (width * scaleX + 2 * (antiSeaming - border)) / (width * scaleX) * scaleX;
    // With height 100, scale 2, anti-seaming 1 and border 2, the art is drawn 200 + 2 * (1 - 2) =
    // 198 pixels high, at scale 1.98.
    const double drawScaleY = (height * scaleY + 2 * (antiSeaming - border)) / (height * scaleY) * scaleY;
    const double drawnWidth = std::ceil(2 * border + std::abs(width * drawScaleX));
    // Adding the border on both sides gives 4 + 198 = 202 in that example, which is the scaled 200
    // plus the anti-seaming on both sides. Rounding up keeps a partly covered last row.
    const double drawnHeight = std::ceil(2 * border + std::abs(height * drawScaleY));
    // Also kept in shared state, where it stays available when no record is passed. The next
    // drawing overwrites it.
    s_BmdDrawnRegion = rt::Rectangle(0, 0, drawnWidth, drawnHeight);

    // A drawn width of 202 gives a bitmap 256 wide; the 54 columns left over stay transparent and
    // lie outside the drawn region.
    const int32_t bitmapWidth = gpu2d::utils::getNextPowerOfTwo(rt::num::toInt32(drawnWidth));
    const int32_t bitmapHeight = gpu2d::utils::getNextPowerOfTwo(rt::num::toInt32(drawnHeight));
    // Transparent magenta: the colour the seams would show, were there any.
    auto bitmap = rt::BitmapData::create(bitmapWidth, bitmapHeight, true, 0x00FF00FF);
    // Moves the left edge of the bounds to the border, rounded down to a whole pixel. With a
    // border of 2, scale 1.98 and bounds starting at -10, this is floor(2 + 19.8) = 21.
    const double translateX = std::floor(border - drawScaleX * bounds.x);
    const double translateY = std::floor(border - drawScaleY * bounds.y);
    bitmap->drawWithQuality(art, rt::Matrix(drawScaleX, 0, 0, drawScaleY, translateX, translateY),
                            std::nullopt, std::nullopt, false, "best");
    // The offset is stored negated, and createImage negates it again for the pivot.
    if (record) {
        record->xTrans = -translateX;
        record->yTrans = -translateY;
        record->m_DrawnRegion = s_BmdDrawnRegion;
    }
    return bitmap;
}

// Uploads a plain bitmap without redrawing it. The clip's first child must be a Bitmap, as
// createTextureData has checked, since the cast result is used untested. A bitmap with no data or
// no width gives null.
ModelManager::TextureVOPtr ModelManager::createBitmapDataFastPath(const SourcePtr& source, double scaleX,
                                                                  double scaleY, int32_t frame,
                                                                  const Filters& filters) {
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(source->m_FlashSource->getChildAt(0));
    const BitmapDataPtr& data = bitmap->bitmapData();
    if (!data || data->width() == 0)
        return nullptr;
    auto record = std::make_shared<vo::ModelTextureVO>();
    // Uploaded at its own resolution whatever the scale, and never disposed here.
    record->m_Texture = source->m_IsOpaque ? textureFromBitmapDataPacked(data, source->m_MipMapped)
                                           : textureFromBitmapDataPackedAlpha(data, source->m_MipMapped);
    record->scaleX = scaleX / bitmap->scaleX();
    record->scaleY = scaleY / bitmap->scaleY();
    record->frame = frame;
    record->m_Filters = filters;
    // Makes createImage choose bilinear smoothing even when the source is mip-mapped.
    record->m_FromBitmapData = true;
    // No padding was added here, so the region is the whole bitmap.
    record->m_DrawnRegion = data->rect();
    addTextureVO(source, record, frame, filters);
    addHitTestVO(source, frame, data, data->rect());
    return record;
}

// ---- uploads ---------------------------------------------------------------------------------------

gpu2d::textures::TexturePtr ModelManager::textureFromBitmapDataPacked(const BitmapDataPtr& bitmap,
                                                                      bool mipMaps) {
    // Sixteen bits per pixel with no alpha channel, so this suits opaque sources only;
    // transparency would be lost.
    return gpu2d::textures::Texture::fromBitmapData(bitmap, mipMaps, false, 1, "bgrPacked565", false);
}

gpu2d::textures::TexturePtr ModelManager::textureFromBitmapDataPackedAlpha(const BitmapDataPtr& bitmap,
                                                                           bool mipMaps) {
    // Also sixteen bits per pixel, but with four bits for each channel including alpha: colours
    // are coarser in exchange for transparency.
    return gpu2d::textures::Texture::fromBitmapData(bitmap, mipMaps, false, 1, "bgraPacked4444", false);
}

// Builds a mip-mapped texture whose first levels are the given bitmaps, largest first, and makes
// the smaller levels itself. Each bitmap is expected to have half the sides of the one before it,
// as mip levels do. An empty list or a null entry throws.
gpu2d::textures::TexturePtr
ModelManager::textureFromBitmapDataArrayPackedAlpha(const std::vector<BitmapDataPtr>& bitmaps) {
    if (bitmaps.empty() ||
        std::any_of(bitmaps.begin(), bitmaps.end(), [](const auto& bitmap) { return !bitmap; }))
        throw rt::ReferenceError("ModelManager.textureFromBitmapDataArrayPackedAlpha: a bitmap is null",
                                 1009);
    // With one bitmap there are no hand-made levels to keep, so the normal upload generates the
    // mip levels.
    if (bitmaps.size() == 1)
        return textureFromBitmapDataPackedAlpha(bitmaps[0], true);

    gpu2d::textures::TexturePtr texture = gpu2d::textures::Texture::empty(
        bitmaps[0]->width(), bitmaps[0]->height(), true, true, false, 1, "bgraPacked4444", false);
    gpu2d::textures::ConcreteTexture* root = texture->root();
    // Uploading by level needs the plain texture type; the cast fails for another kind of base,
    // and that is reported as an error.
    auto* base = dynamic_cast<rt::Texture*>(root->base().get());
    if (!base)
        throw rt::Error("ModelManager: a mip-mapped texture needs a power-of-two texture");
    // The list is shared with the restore callback below, so levels added later in this function
    // are there as well when the texture is restored.
    auto levels = std::make_shared<std::vector<BitmapDataPtr>>(bitmaps);
    for (std::size_t level = 0; level < levels->size(); ++level)
        base->uploadFromBitmapData(*(*levels)[level], static_cast<int>(level));

    // The remaining levels come from the last given one. Each side halves
    // down to 1, so a long thin texture gets its whole chain to 1 x 1.
    const BitmapDataPtr last = levels->back();
    int32_t width = last->width();
    int32_t height = last->height();
    // The loop runs until both sides are 1. A last bitmap of 64 x 16 is followed by 32 x 8, 16 x
    // 4, 8 x 2, 4 x 1, 2 x 1 and 1 x 1; the lower bound of 1 keeps the short side from becoming 0.
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        auto next = rt::BitmapData::create(width, height, true, 0);
        // Each level is shrunk from the last given bitmap and not from the level before, so
        // smoothing losses do not add up. For 16 x 4 out of 64 x 16 both factors are 0.25.
        const rt::Matrix shrink(static_cast<double>(width) / last->width(), 0, 0,
                                static_cast<double>(height) / last->height(), 0, 0);
        next->draw(*last, shrink, std::nullopt, std::nullopt, true);
        levels->push_back(next);
        base->uploadFromBitmapData(*next, static_cast<int>(levels->size() - 1));
    }
    // The callback holds all the bitmaps for as long as it exists, so callers must not dispose the
    // ones they passed in. The base is fetched again inside because a restored texture has a new
    // one.
    root->setOnRestore([root, levels] {
        auto* restored = dynamic_cast<rt::Texture*>(root->base().get());
        if (!restored)
            return;
        for (std::size_t level = 0; level < levels->size(); ++level)
            restored->uploadFromBitmapData(*(*levels)[level], static_cast<int>(level));
    });
    return texture;
}

// Drops a source's texture table. Records still in use live on through the image table, and their
// weak parent link becomes empty, which freeImageData allows for.
void ModelManager::releaseTextureTable(vo::ModelSourceVO& source) {
    // Records no image ever used would otherwise keep their GPU memory for
    // good; the others go with their last image.
    if (source.m_TextureArray) {
        for (auto& [hash, list] : *source.m_TextureArray) {
            if (!list)
                continue;
            for (const TextureVOPtr& record : *list) {
                if (record->refCount == 0 && record->m_Texture) {
                    record->m_Texture->dispose();
                    // Cleared so that anyone still holding the record sees no texture instead of a
                    // disposed one; createImage checks for this.
                    record->m_Texture.reset();
                }
            }
        }
    }
    source.m_TextureArray.reset();
}

// ---- the incremental rescale, pixelation and the audit -------------------------------------------------

bool ModelManager::rescaleIncremental(double oldScale, double newScale) {
    // Rounded to three decimals: going from 1.5 to 2 gives 1.333. The factor is worked out anew on
    // each call, so the same two scales must be passed until the pass is finished, and the old
    // scale must not be 0.
    const double factor = engine::MathUtils::round(newScale / oldScale, 3);
    const int32_t total = static_cast<int32_t>(s_ModelArray.size());
    // The list may have become shorter since the last call, so the saved position is limited to
    // its present size.
    const int32_t start = std::min(s_RescaleIncrementalItr, total);
    const int32_t count = std::min(kImageRescaleChunkSize, total - start);
    // Copied: a rescale may re-bake, and nothing here should see the list change.
    const std::vector<ModelPtr> chunk(s_ModelArray.begin() + start, s_ModelArray.begin() + start + count);
    for (const ModelPtr& model : chunk)
        model->rescale(factor);
    // With 25 models and a chunk size of 10, for example, three calls handle 10, 10 and 5 models
    // and the third returns true. The position is not set back here, so a new pass needs it reset
    // first.
    s_RescaleIncrementalItr = start + count;
    return s_RescaleIncrementalItr >= total;
}

// Redraws the target as coarse blocks by shrinking the source picture and enlarging it again.
// Without a source the target's own picture is used. Missing data, a source without width, or a
// pixel size that is 0, negative or NaN leaves the target as it was.
void ModelManager::pixelateBitmap(rt::Bitmap& target, double pixelSize, rt::Bitmap* source) {
    const rt::Bitmap& from = source ? *source : target;
    const BitmapDataPtr sourceData = from.bitmapData();
    const BitmapDataPtr targetData = target.bitmapData();
    if (!sourceData || !targetData || sourceData->width() == 0 || !(pixelSize > 0))
        return;
    // The fraction is cut off: 100 pixels at a block size of 8 give 12. A side that comes out
    // below 1, such as 5 pixels at that size, is set to 10.
    int32_t reducedWidth = rt::num::toInt32(sourceData->width() / pixelSize);
    int32_t reducedHeight = rt::num::toInt32(sourceData->height() / pixelSize);
    if (reducedWidth < 1)
        reducedWidth = 10;
    if (reducedHeight < 1)
        reducedHeight = 10;
    auto reduced = rt::BitmapData::create(reducedWidth, reducedHeight, true, 0x00FF00FF);
    // The small copy must be taken before the target is cleared, since source and target can be
    // the same bitmap. Smoothing is off in both draws, which keeps the block edges hard.
    reduced->draw(*sourceData, rt::Matrix(1 / pixelSize, 0, 0, 1 / pixelSize, 0, 0), std::nullopt,
                  std::nullopt, false);
    targetData->fillRect(targetData->rect(), 0);
    targetData->draw(*reduced, rt::Matrix(pixelSize, 0, 0, pixelSize, 0, 0), std::nullopt, std::nullopt,
                     false);
    reduced->dispose();
}

// Adds a text on the cache's texture memory to the report's outputString. The total comes first,
// followed by one entry for each model that shows an image with a texture. A null report throws;
// otherwise the result is true.
bool ModelManager::audit(const rt::ObjectPtr& report) {
    if (!report)
        throw rt::ReferenceError("ModelManager.audit: report is null", 1009);
    // Textures are shared between models, so each one is counted only the first time it is met.
    // Two models on one texture of size 100 add 100, not 200.
    std::set<const gpu2d::textures::Texture*> counted;
    int64_t total = 0;
    for (const ModelPtr& model : s_ModelArray) {
        auto image = std::dynamic_pointer_cast<gpu2d::display::Image>(model->getDisplayObject());
        if (image && image->texture() && counted.insert(image->texture().get()).second)
            total += engine::Utils::getSize(rt::Value(image->texture()));
    }
    std::string text = "ModelManager: " + std::to_string(total);
    // A second set is needed because the first already holds every texture by now and would mark
    // all entries as duplicates.
    std::set<const gpu2d::textures::Texture*> listed;
    for (const ModelPtr& model : s_ModelArray) {
        auto image = std::dynamic_pointer_cast<gpu2d::display::Image>(model->getDisplayObject());
        if (!image || !image->texture())
            continue;
        if (!listed.insert(image->texture().get()).second) {
            text += " size: dupe\n";
            continue;
        }
        // An image this cache did not make has no record; its hash shows as empty.
        const TextureVOPtr record = textureVOOf(image.get());
        text += " size: " + std::to_string(engine::Utils::getSize(rt::Value(image->texture()))) +
                " lookupstr: " + (record ? record->lookupStr : std::string()) +
                " W: " + modelTexturesNumber(image->texture()->width()) +
                " H: " + modelTexturesNumber(image->texture()->height()) + "\n";
    }
    // Text already in the report is kept and the new text goes after it, so several audits can
    // write to the same report.
    report->set("outputString", report->get("outputString").isNullish()
                                    ? rt::Value(text)
                                    : rt::Value(report->get("outputString").toString() + text));
    return true;
}

} // namespace managers
