// Bitmap font descriptions (the XML form of BMFont): parsed onto a page
// texture of a framework running on a recording GPU context, then a line of
// text laid out and emitted into a quad batch with automatic shrinking.

#include "FuzzSupport.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/textures/Texture.h"
#include "rt/app/Application.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Error.h"
#include "rt/lang/XML.h"
#include "rt/platform/NativeStage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kText =
    "Fuzzy fonts, kerned: AV To 0123\n\xC3\x84\xC3\xB6 \xE2\x82\xAC tabs\tand spaces";

std::shared_ptr<rt::NativeStage> s_NativeStage;
std::shared_ptr<gpu2d::core::Gpu2D> s_Gpu;

// Before the framework's own statics go: they are older than this handler.
void stopGpu2D() {
    s_Gpu->dispose();
    s_Gpu.reset();
    s_NativeStage.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    s_NativeStage = rt::NativeStage::create(320, 240, rt::RecordingContext3D::factory());
    s_Gpu = gpu2d::core::Gpu2D::create(
        gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), s_NativeStage);
    for (int frame = 0; frame < 10 && !s_Gpu->contextValid(); ++frame)
        rt::Application::instance().runFrame();
    if (!s_Gpu->contextValid())
        std::abort();
    std::atexit(stopGpu2D);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<rt::XML> xml;
    try {
        xml = rt::XML::parse(vexfuzz::textOf(data, size));
    } catch (const rt::Error&) {
        return 0;
    }
    if (!xml)
        return 0;
    std::shared_ptr<gpu2d::text::BitmapFont> font;
    try {
        font = std::make_shared<gpu2d::text::BitmapFont>(
            gpu2d::textures::Texture::empty(64, 64, true, false, false, 1), xml);
    } catch (const rt::Error&) {
        return 0;
    }
    try {
        auto batch = std::make_shared<gpu2d::display::QuadBatch>();
        font->fillQuadBatch(*batch, 160, 48, kText, gpu2d::text::BitmapFont::NATIVE_SIZE, 0xffffff, "center",
                            "center", true, true);
        (void)font->arrangeChars(40, 400, kText, 12, "right", "bottom", false, false);
    } catch (const rt::Error&) {
        // Too many glyphs for one batch.
    }
    font->dispose();
    return 0;
}
