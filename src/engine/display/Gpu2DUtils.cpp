/*
 * Converts in both directions between native display art, bitmaps or text and the GPU tree's
 * textures. Native objects and text fields are drawn into a transparent bitmap that is uploaded as
 * a texture, and the image builders wrap that texture in a DisposableImage. GPU objects go the
 * other way: they are put on the framework's stage for the length of one drawing, rendered to a
 * texture or to the back buffer, and then returned to their old place. That second path needs a
 * current Gpu2D instance. The remaining helpers search or take apart the GPU tree and build small
 * objects such as quads, filters and keyboard events.
 */
#include "engine/display/Gpu2DUtils.h"

#include "engine/objects/DisposableImage.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/textures/RenderTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/gpu/Context3D.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"
#include "rt/text/TextFormat.h"

#include <cmath>

namespace engine {

namespace {

constexpr int32_t kEmptyTextureSize = 64;
// The device font that text fields draw without embedding.
constexpr const char* kDeviceFontName = "Verdana";

std::string formatOrDefault(const std::optional<std::string>& format) {
    return format.value_or(Gpu2DUtils::kFormatBgra);
}

// Where the framework re-uploads bitmaps after a lost context, it keeps them; otherwise they go at once.
void releaseUnlessRestorable(rt::BitmapData& bitmapData) {
    if (!::gpu2d::core::Gpu2D::handleLostContext())
        bitmapData.dispose();
}

// Walks the children from last to first, because later children are drawn over earlier ones, and
// finishes a container's subtree before going on to the siblings below it. This gives the
// front-to-back order of the result. localPoint is scratch space rewritten for each child, so a
// nested call may overwrite it; stagePoint stays the fixed reference.
void collectLeavesUnderPoint(::gpu2d::display::DisplayObjectContainer& container, const rt::Point& stagePoint,
                             rt::Point& localPoint, std::vector<::gpu2d::display::DisplayObject*>& result) {
    for (int index = container.numChildren() - 1; index >= 0; --index) {
        ::gpu2d::display::DisplayObject* child = container.getChildAt(index).get();
        localPoint = child->globalToLocal(stagePoint);
        // A container that fails the hit test is skipped together with its whole subtree.
        if (!child->hitTest(localPoint, false))
            continue;
        if (auto* inner = dynamic_cast<::gpu2d::display::DisplayObjectContainer*>(child))
            collectLeavesUnderPoint(*inner, stagePoint, localPoint, result);
        else
            result.push_back(child);
    }
}

// Rounds the region up in place (a null region becomes the object's own bounds).
rt::Rectangle& regionOf(::gpu2d::display::DisplayObject& object, rt::Rectangle* region,
                        rt::Rectangle& ownBounds) {
    // The returned reference points either at the caller's rectangle or at ownBounds, so ownBounds
    // has to live as long as the result is used.
    if (!region) {
        ownBounds = object.getBounds(&object);
        region = &ownBounds;
    }
    // Only the size is rounded, not the position: a region at x 3.5 that is 10.2 wide stays at 3.5
    // and becomes 11 wide. A caller that passed its own region sees the new size.
    region->width = std::ceil(region->width);
    region->height = std::ceil(region->height);
    return *region;
}

// Moves an object onto the framework's stage for drawing and back to its
// old parent and index on every way out; nothing is disposed.
class StagedObject {
public:
    // Takes shared ownership first, because removing the object from its parent may drop the last
    // other reference. The object must therefore already be owned by a shared pointer.
    explicit StagedObject(::gpu2d::display::DisplayObject& object)
        : m_Object(object.sharedAs<::gpu2d::display::DisplayObject>()), m_Parent(object.parent()) {
        if (m_Parent) {
            // The index has to be read before the removal, after which the parent no longer knows
            // the child.
            m_Index = m_Parent->getChildIndex(&object);
            m_Parent->removeChild(&object);
        }
        ::gpu2d::core::Gpu2D::current()->stage()->addChild(m_Object);
    }
    // Restores the old index, which fits as long as the parent's other children did not change
    // meanwhile. An object that had no parent ends up without one again. The parent is held by a
    // plain pointer and must outlive this guard.
    ~StagedObject() {
        ::gpu2d::core::Gpu2D::current()->stage()->removeChild(m_Object.get());
        if (m_Parent)
            m_Parent->addChildAt(m_Object, m_Index);
    }
    // A copy would take the object off the stage and put it back a second time.
    StagedObject(const StagedObject&) = delete;
    StagedObject& operator=(const StagedObject&) = delete;

    ::gpu2d::display::DisplayObject& object() { return *m_Object; }

private:
    std::shared_ptr<::gpu2d::display::DisplayObject> m_Object;
    ::gpu2d::display::DisplayObjectContainer* m_Parent;
    int m_Index = 0;
};

} // namespace

// ---- native art to textures ----------------------------------------------------------------

std::shared_ptr<::gpu2d::textures::Texture>
Gpu2DUtils::textureFromFlashDisplayObject(rt::DisplayObject& displayObject,
                                          const std::optional<std::string>& format) {
    // Its own space: the object's placement plays no part, its children's does.
    const rt::Rectangle bounds = displayObject.getBounds(&displayObject);
    // Tested before rounding, so only a side of exactly zero leads here; a width of 0.3 still
    // becomes one pixel. The empty texture is plain "bgra" whatever format was asked for.
    if (bounds.width == 0 || bounds.height == 0)
        return ::gpu2d::textures::Texture::empty(kEmptyTextureSize, kEmptyTextureSize, true, false, false, -1,
                                                 kFormatBgra, false);
    auto bitmapData = rt::BitmapData::create(rt::num::toInt32(std::ceil(bounds.width)),
                                             rt::num::toInt32(std::ceil(bounds.height)), true, 0);
    // Shifts the art so that the top left of its bounds lands on pixel 0, 0. With x at -5.5 and a
    // width of 20.3 the bitmap is 21 pixels wide and the art moves right by 5.5; without the
    // shift, everything left of the origin would be cut off.
    bitmapData->draw(displayObject, rt::Matrix(1, 0, 0, 1, -bounds.x, -bounds.y), std::nullopt, std::nullopt,
                     false);
    auto texture = ::gpu2d::textures::Texture::fromBitmapData(bitmapData, false, false, 1,
                                                              formatOrDefault(format), false);
    // Has to follow the upload, which reads the pixels.
    releaseUnlessRestorable(*bitmapData);
    return texture;
}

// Walks the tree with an explicit stack instead of recursion, so deep nesting costs no call stack.
// Children are pushed in order and taken from the back, so texts come out last child first: fields
// "A" and "B" in one container give "B", "A".
std::vector<std::string> Gpu2DUtils::drawnTexts(const rt::DisplayObject& displayObject) {
    std::vector<std::string> texts;
    std::vector<const rt::DisplayObject*> pending{&displayObject};
    // Art is bounded by its decoder; the walk still stops at a sane count.
    for (size_t visited = 0; !pending.empty() && visited < kMaxDrawnObjects; ++visited) {
        const rt::DisplayObject* object = pending.back();
        pending.pop_back();
        // Skipping an object here also skips its children, since they are not pushed. The root is
        // tested too, so a hidden root yields no texts. Skipped objects still count towards
        // kMaxDrawnObjects.
        if (!object->visible() || object->alpha() <= 0)
            continue;
        if (const auto* field = dynamic_cast<const rt::TextField*>(object)) {
            if (!field->text().empty())
                texts.push_back(field->text());
        } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(object)) {
            for (const auto& child : container->children()) {
                if (child)
                    pending.push_back(child.get());
            }
        }
    }
    return texts;
}

namespace {

// A texture holds nothing but pixels, so the texts are collected from the source object and stored
// beside it in the image.
std::shared_ptr<DisposableImage> imageOf(rt::DisplayObject& displayObject,
                                         std::shared_ptr<::gpu2d::textures::Texture> texture) {
    auto image = std::make_shared<DisposableImage>(std::move(texture));
    image->setDrawnTexts(Gpu2DUtils::drawnTexts(displayObject));
    return image;
}

} // namespace

std::shared_ptr<DisposableImage> Gpu2DUtils::fromFlashDisplayObject(rt::DisplayObject& displayObject) {
    return imageOf(displayObject, textureFromFlashDisplayObject(displayObject, std::nullopt));
}

// Four bits per channel, alpha included: half the memory of "bgra", with 16 levels for each
// channel.
std::shared_ptr<DisposableImage>
Gpu2DUtils::fromFlashDisplayObjectPackedAlpha(rt::DisplayObject& displayObject) {
    return imageOf(displayObject, textureFromFlashDisplayObject(displayObject, kFormatPackedAlpha));
}

// This format has no alpha bits, so it suits art without translucent parts.
std::shared_ptr<DisposableImage> Gpu2DUtils::fromFlashDisplayObjectOpaque(rt::DisplayObject& displayObject) {
    return imageOf(displayObject, textureFromFlashDisplayObject(displayObject, kFormatOpaque));
}

std::shared_ptr<::gpu2d::textures::Texture>
Gpu2DUtils::textureFromBitmapData(const std::shared_ptr<rt::BitmapData>& bitmapData,
                                  const std::optional<std::string>& format, const rt::Value& options) {
    const bool isRepeating = Utils::getObjectVal(options, "repeat", rt::Value(false)).toBoolean();
    auto texture = ::gpu2d::textures::Texture::fromBitmapData(bitmapData, false, false, 1,
                                                              formatOrDefault(format), isRepeating);
    releaseUnlessRestorable(*bitmapData);
    return texture;
}

std::shared_ptr<DisposableImage> Gpu2DUtils::fromBitmapData(const std::shared_ptr<rt::BitmapData>& bitmapData,
                                                            const std::optional<std::string>& format) {
    return std::make_shared<DisposableImage>(textureFromBitmapData(bitmapData, format));
}

// Stops at the first pixel whose top byte, the alpha, is below 0xFF: 0xFE102030 shifted right by
// 24 gives 0xFE and selects the packed alpha format. A bitmap without pixels counts as opaque.
// Call this before handing the bitmap to textureFromBitmapData, which may dispose it.
std::string Gpu2DUtils::detectRequiredFormat(const rt::BitmapData& bitmapData) {
    for (int y = 0; y < bitmapData.height(); ++y) {
        for (int x = 0; x < bitmapData.width(); ++x) {
            if ((bitmapData.getPixel32(x, y) >> 24) < 0xFF)
                return kFormatPackedAlpha;
        }
    }
    return kFormatOpaque;
}

std::shared_ptr<::gpu2d::textures::Texture> Gpu2DUtils::textureFromText(const std::string& text,
                                                                        const rt::Value& options) {
    auto field = rt::TextField::create();
    field->setAutoSize(rt::TextFieldAutoSize::kLeft);
    const std::string font =
        Utils::getObjectVal(options, "font", rt::Value(TextUtils::kTextFormatGameFont().font.value_or("")))
            .toString();
    // Any font other than the device font is looked up among the embedded ones.
    field->setEmbedFonts(font != kDeviceFontName);
    rt::TextFormat format;
    format.font = font;
    format.size = Utils::getObjectVal(options, "size", rt::Value(14)).toNumber();
    format.color = rt::num::toUint32(Utils::getObjectVal(options, "color", rt::Value(0xFFFF00)).toNumber());
    field->setText(text);
    // The format applies to the characters already in the field, so the text has to be set first.
    // The measurements below come after both, because font and size change them.
    field->setTextFormat(format);
    field->setHeight(field->textHeight());
    field->setWidth(field->textWidth());
    TextUtils::selectWhichTextFormatForTextField(field->text(), *field, false);
    return textureFromFlashDisplayObject(*field, std::nullopt);
}

std::shared_ptr<DisposableImage> Gpu2DUtils::disposableImageFromText(const std::string& text,
                                                                     const rt::Value& options) {
    return std::make_shared<DisposableImage>(textureFromText(text, options));
}

// ---- the GPU tree ------------------------------------------------------------------------------

std::shared_ptr<::gpu2d::textures::RenderTexture>
Gpu2DUtils::textureFromDisplayObject(::gpu2d::display::DisplayObject* displayObject, rt::Rectangle* region) {
    if (!displayObject)
        return nullptr;
    rt::Rectangle ownBounds;
    const rt::Rectangle& area = regionOf(*displayObject, region, ownBounds);
    // From here until the function returns the object sits on the stage; the destructor puts it
    // back after the drawing is done. The area was measured in the object's own space, so the move
    // does not affect it.
    StagedObject staged(*displayObject);
    auto texture = std::make_shared<::gpu2d::textures::RenderTexture>(
        rt::num::toInt32(area.width), rt::num::toInt32(area.height), true, -1);
    // Brings the area's top left corner to the texture's origin: an area at 12, 8 shifts the
    // drawing by -12, -8.
    const rt::Matrix matrix(1, 0, 0, 1, -area.x, -area.y);
    texture->draw(&staged.object(), &matrix, 1.0, 0);
    return texture;
}

std::shared_ptr<rt::BitmapData> Gpu2DUtils::toBitmapData(::gpu2d::display::DisplayObject* displayObject,
                                                         rt::Rectangle* region) {
    if (!displayObject)
        return nullptr;
    rt::Rectangle ownBounds;
    const rt::Rectangle& area = regionOf(*displayObject, region, ownBounds);
    StagedObject staged(*displayObject);
    ::gpu2d::core::Gpu2D& framework = *::gpu2d::core::Gpu2D::current();
    ::gpu2d::core::RenderSupport support;
    ::gpu2d::core::RenderSupport::clear(0, 0);
    support.setOrthographicProjection(0, 0, framework.stage()->stageWidth(),
                                      framework.stage()->stageHeight());
    // Only the shift to the area's corner is applied. The object's own transform is left out,
    // unlike in Display::getScreenShot, which applies its target's.
    support.translateMatrix(-area.x, -area.y);
    staged.object().render(support, 1.0);
    // Flushes the batched quads, which the read back below would otherwise miss.
    support.finishQuadBatch();
    auto bitmapData =
        rt::BitmapData::create(rt::num::toInt32(area.width), rt::num::toInt32(area.height), true, 0);
    framework.context()->drawToBitmapData(*bitmapData);
    support.dispose();
    return bitmapData;
}

// The result holds plain pointers that keep nothing alive, so they are good only while the tree
// still owns those leaves.
std::vector<::gpu2d::display::DisplayObject*>
Gpu2DUtils::getObjectsUnderPoint(::gpu2d::display::DisplayObjectContainer& container,
                                 const rt::Point& point) {
    std::vector<::gpu2d::display::DisplayObject*> result;
    // The scratch point is one static shared between calls, so calls must not overlap on different
    // threads.
    collectLeavesUnderPoint(container, point, s_GetObjectsUnderPointLocalPoint, result);
    return result;
}

std::shared_ptr<::gpu2d::display::Quad> Gpu2DUtils::drawQuad(int32_t width, int32_t height, uint32_t color,
                                                             double alpha) {
    auto quad = std::make_shared<::gpu2d::display::Quad>(width, height, color, true);
    quad->setAlpha(alpha);
    return quad;
}

// Takes the first child until none is left, so the index stays valid while the list shrinks. The
// local pointer keeps the child alive while its own subtree is taken apart. A leaf or a null
// pointer fails the cast and nothing happens; the object passed in stays with its parent.
void Gpu2DUtils::destroyRecursive(::gpu2d::display::DisplayObject* displayObject) {
    auto* container = dynamic_cast<::gpu2d::display::DisplayObjectContainer*>(displayObject);
    while (container && container->numChildren() > 0) {
        ::gpu2d::display::DisplayObjectPtr child = container->removeChildAt(0, false);
        destroyRecursive(child.get());
    }
}

std::shared_ptr<rt::KeyboardEvent>
Gpu2DUtils::flashKeyboardEventFromGpu2DEvent(const ::gpu2d::events::Event& event) {
    const auto* keyboardEvent = dynamic_cast<const ::gpu2d::events::KeyboardEvent*>(&event);
    if (!keyboardEvent)
        return nullptr;
    // The type string and key codes are carried over unchanged into a new event, which is returned
    // and not dispatched.
    return std::make_shared<rt::KeyboardEvent>(keyboardEvent->type(), keyboardEvent->bubbles(), false,
                                               keyboardEvent->charCode(), keyboardEvent->keyCode(),
                                               keyboardEvent->keyLocation(), keyboardEvent->ctrlKey(),
                                               keyboardEvent->altKey(), keyboardEvent->shiftKey());
}

std::shared_ptr<::gpu2d::filters::ColorMatrixFilter> Gpu2DUtils::createGreyscaleFilter(double /*unused*/) {
    // Each row makes one output channel from red, green, blue, alpha and an offset. Red 90, green
    // 30 and blue 60 give 60 in the three colour rows; the last row adds the same 60 to the
    // pixel's alpha.
    constexpr double t = 1.0 / 3.0;
    return std::make_shared<::gpu2d::filters::ColorMatrixFilter>(std::vector<double>{t, t, t, 0, 0, //
                                                                                     t, t, t, 0, 0, //
                                                                                     t, t, t, 0, 0, //
                                                                                     t, t, t, 1, 0});
}

// Writes the restore flag directly, because setNeedsContextRestore(false) cannot clear it. The
// framework pointer owns nothing, so nulling it frees nothing. The scratch point needs no reset,
// as it is written before each use.
void Gpu2DUtils::resetForTests() {
    s_InBackground = false;
    s_NeedsContextRestore = false;
    gpu2d = nullptr;
}

} // namespace engine
