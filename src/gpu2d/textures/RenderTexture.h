#pragma once

#include "gpu2d/textures/SubTexture.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace gpu2d::textures {

// A texture whose contents are drawn at run time by rendering display
// objects into it. A persistent one keeps what was drawn before (double
// buffering: each pass copies the previous contents first). After a context
// loss both textures come back transparent black.
class RenderTexture : public SubTexture {
public:
    static constexpr const char* CONTEXT_POT_SUPPORT_KEY = "RenderTexture.supportsNonPotDimensions";
    static constexpr bool PMA = true;

    using DrawingBlock = std::function<void()>;

    // width and height in points; a scale of 0 or below is the content scale factor.
    RenderTexture(int32_t width, int32_t height, bool persistent = true, double scale = -1);
    ~RenderTexture() override;

    // Renders the object (through matrix, or its own transformation) into the
    // texture; inside drawBundled it joins the running pass. Null draws nothing.
    void draw(display::DisplayObject* object, const rt::Matrix* matrix = nullptr, double alpha = 1.0,
              int32_t antiAliasing = 0);
    // Every draw inside the block shares one pass: one swap, one copy, one flush.
    void drawBundled(const DrawingBlock& drawingBlock, int32_t antiAliasing = 0);
    // Fills the texture with one colour (0xRRGGBB).
    void clear(uint32_t rgb = 0, double alpha = 0.0);
    bool isPersistent() const { return mBufferTexture != nullptr; }

    void dispose() override;
    // The texture drawn into and shown changes with every persistent pass.
    std::shared_ptr<rt::TextureBase> base() const override;
    ConcreteTexture* root() const override;

private:
    using RenderBlock =
        std::function<void(display::DisplayObject* object, const rt::Matrix* matrix, double alpha)>;

    static TexturePtr makeTexture(int32_t width, int32_t height, double scale);
    static bool supportsNonPotDimensions();
    void render(display::DisplayObject* object, const rt::Matrix* matrix, double alpha);
    void renderBundled(const RenderBlock& renderBlock, display::DisplayObject* object,
                       const rt::Matrix* matrix, double alpha, int32_t antiAliasing);
    void finishPass();
    void restoreAfterPass();

    TexturePtr mActiveTexture;
    TexturePtr mBufferTexture;
    std::shared_ptr<display::Image> mHelperImage;
    bool mDrawing = false;
    bool mBufferReady = false;
    std::unique_ptr<core::RenderSupport> mSupport;
};

} // namespace gpu2d::textures
