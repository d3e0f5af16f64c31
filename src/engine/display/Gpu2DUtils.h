#pragma once

#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObject;
class KeyboardEvent;
} // namespace rt

namespace gpu2d {
namespace core {
class Gpu2D;
} // namespace core
namespace display {
class DisplayObject;
class DisplayObjectContainer;
class Quad;
} // namespace display
namespace events {
class Event;
} // namespace events
namespace filters {
class ColorMatrixFilter;
} // namespace filters
namespace textures {
class RenderTexture;
class Texture;
} // namespace textures
} // namespace gpu2d

namespace engine {

class DisposableImage;

// Turns native vector art, bitmaps and texts into GPU textures and images,
// and holds the few process-wide facts about the GPU layer.
//
// Textures made from bitmaps have premultiplied alpha, one texel per pixel,
// no mip-maps. Texture formats: "bgra", "bgraPacked4444", "bgrPacked565".
class Gpu2DUtils {
public:
    Gpu2DUtils() = delete;

    static constexpr int32_t kMaxTextureWidth = 2048;
    static constexpr int32_t kMaxTextureHeight = 2048;
    static constexpr const char* kFormatBgra = "bgra";
    static constexpr const char* kFormatPackedAlpha = "bgraPacked4444";
    static constexpr const char* kFormatOpaque = "bgrPacked565";

    // The running framework instance (non-owning; set by the document class).
    static inline ::gpu2d::core::Gpu2D* gpu2d = nullptr;

    // ---- native art to textures ----------------------------------------------------------
    // The object's art in its own space; an empty 64 by 64 texture when it has no area.
    static std::shared_ptr<::gpu2d::textures::Texture>
    textureFromFlashDisplayObject(rt::DisplayObject& displayObject, const std::optional<std::string>& format);
    static std::shared_ptr<DisposableImage> fromFlashDisplayObject(rt::DisplayObject& displayObject);
    static std::shared_ptr<DisposableImage>
    fromFlashDisplayObjectPackedAlpha(rt::DisplayObject& displayObject);
    static std::shared_ptr<DisposableImage> fromFlashDisplayObjectOpaque(rt::DisplayObject& displayObject);
    // The texts of the visible text fields under the object, as a picture of it shows them.
    static constexpr size_t kMaxDrawnObjects = 20000;
    static std::vector<std::string> drawnTexts(const rt::DisplayObject& displayObject);
    // Option "repeat" (false). The bitmap belongs to the texture afterwards.
    static std::shared_ptr<::gpu2d::textures::Texture>
    textureFromBitmapData(const std::shared_ptr<rt::BitmapData>& bitmapData,
                          const std::optional<std::string>& format,
                          const rt::Value& options = rt::Value::null());
    static std::shared_ptr<DisposableImage> fromBitmapData(const std::shared_ptr<rt::BitmapData>& bitmapData,
                                                           const std::optional<std::string>& format);
    // "bgraPacked4444" when any pixel is translucent, else "bgrPacked565".
    static std::string detectRequiredFormat(const rt::BitmapData& bitmapData);
    // Options "font" (the game font), "size" (14), "color" (0xFFFF00), "filters" (none).
    static std::shared_ptr<::gpu2d::textures::Texture>
    textureFromText(const std::string& text, const rt::Value& options = rt::Value::null());
    static std::shared_ptr<DisposableImage>
    disposableImageFromText(const std::string& text, const rt::Value& options = rt::Value::null());

    // ---- the GPU tree --------------------------------------------------------------------------
    // A render texture of the object; a null region becomes its own bounds and
    // a given region's size is rounded up in place. Null for a null object.
    static std::shared_ptr<::gpu2d::textures::RenderTexture>
    textureFromDisplayObject(::gpu2d::display::DisplayObject* displayObject, rt::Rectangle* region = nullptr);
    // The same drawing read back from the GPU's back buffer into a bitmap.
    static std::shared_ptr<rt::BitmapData> toBitmapData(::gpu2d::display::DisplayObject* displayObject,
                                                        rt::Rectangle* region = nullptr);
    // The leaves under a stage point, topmost first; containers never appear.
    static std::vector<::gpu2d::display::DisplayObject*>
    getObjectsUnderPoint(::gpu2d::display::DisplayObjectContainer& container, const rt::Point& point);
    static std::shared_ptr<::gpu2d::display::Quad> drawQuad(int32_t width, int32_t height, uint32_t color,
                                                            double alpha);
    // Detaches every descendant; nothing is disposed.
    static void destroyRecursive(::gpu2d::display::DisplayObject* displayObject);
    // Null when the event is no keyboard event.
    static std::shared_ptr<rt::KeyboardEvent>
    flashKeyboardEventFromGpu2DEvent(const ::gpu2d::events::Event& event);
    // The argument has no effect. The alpha row keeps the grey share, as the game's art expects.
    static std::shared_ptr<::gpu2d::filters::ColorMatrixFilter> createGreyscaleFilter(double unused = 0);

    // ---- process-wide flags ----------------------------------------------------------------
    static void setInBackground(bool inBackground) { s_InBackground = inBackground; }
    static bool getInBackground() { return s_InBackground; }
    // Once set it stays set for the process: the frame driver stops on it.
    static void setNeedsContextRestore(bool needsRestore) {
        s_NeedsContextRestore = s_NeedsContextRestore || needsRestore;
    }
    static bool getNeedsContextRestore() { return s_NeedsContextRestore; }
    static void resetForTests();

private:
    static inline bool s_InBackground = false;
    static inline bool s_NeedsContextRestore = false;
    static inline rt::Point s_GetObjectsUnderPointLocalPoint;
};

} // namespace engine
