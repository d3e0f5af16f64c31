#include "gpu2d/textures/RenderTexture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/utils/MathUtil.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/VertexBuffer3D.h"

namespace gpu2d::textures {

namespace {

double effectiveScale(double scale) {
    return scale <= 0 ? core::Gpu2D::currentContentScaleFactor() : scale;
}

} // namespace

RenderTexture::RenderTexture(int32_t width, int32_t height, bool persistent, double scale)
    : SubTexture(makeTexture(width, height, scale), rt::Rectangle(0, 0, width, height), true, std::nullopt,
                 false) {
    scale = effectiveScale(scale);
    mActiveTexture = parent();
    mSupport = std::make_unique<core::RenderSupport>();
    mSupport->setOrthographicProjection(0, 0, mActiveTexture->root()->width(),
                                        mActiveTexture->root()->height());
    if (persistent) {
        mBufferTexture = makeTexture(width, height, scale);
        mHelperImage = std::make_shared<display::Image>(mBufferTexture);
        mHelperImage->setSmoothing("none");
    }
}

RenderTexture::~RenderTexture() = default;

TexturePtr RenderTexture::makeTexture(int32_t width, int32_t height, double scale) {
    scale = effectiveScale(scale);
    double legalWidth = width;
    double legalHeight = height;
    if (!supportsNonPotDimensions()) {
        legalWidth = utils::getNextPowerOfTwo(rt::num::toInt32(width * scale)) / scale;
        legalHeight = utils::getNextPowerOfTwo(rt::num::toInt32(height * scale)) / scale;
    }
    // Restored as transparent black (the restore of an empty texture is its clear).
    return Texture::empty(legalWidth, legalHeight, PMA, false, true, scale, "bgra", false);
}

bool RenderTexture::supportsNonPotDimensions() {
    core::Gpu2D* current = core::Gpu2D::current();
    if (!current)
        throw errors::MissingContextError();
    auto& values = current->contextData().values;
    auto found = values.find(CONTEXT_POT_SUPPORT_KEY);
    if (found != values.end())
        return found->second.toBoolean();

    bool isSupported = false;
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (context && current->profile() != "baselineConstrained") {
        // Probe: a rectangle texture as render target, cleared, and a tiny vertex buffer.
        std::shared_ptr<rt::RectangleTexture> texture;
        std::shared_ptr<rt::VertexBuffer3D> buffer;
        try {
            texture = context->createRectangleTexture(2, 3, "bgra", true);
            context->setRenderToTexture(texture);
            context->clear(0, 0, 0, 1, 1, 0, rt::Context3DClearMask::kAll);
            context->setRenderToBackBuffer();
            buffer = context->createVertexBuffer(1, 1, "staticDraw");
            isSupported = true;
        } catch (const rt::Error&) {
            isSupported = false;
        }
        if (texture)
            texture->dispose();
        if (buffer)
            buffer->dispose();
    }
    values[CONTEXT_POT_SUPPORT_KEY] = isSupported;
    return isSupported;
}

// ---- drawing ----------------------------------------------------------------------------

void RenderTexture::draw(display::DisplayObject* object, const rt::Matrix* matrix, double alpha,
                         int32_t antiAliasing) {
    if (!object)
        return;
    if (mDrawing) {
        render(object, matrix, alpha);
        return;
    }
    renderBundled([this](display::DisplayObject* each, const rt::Matrix* eachMatrix,
                         double eachAlpha) { render(each, eachMatrix, eachAlpha); },
                  object, matrix, alpha, antiAliasing);
}

void RenderTexture::drawBundled(const DrawingBlock& drawingBlock, int32_t antiAliasing) {
    renderBundled(
        [&drawingBlock](display::DisplayObject*, const rt::Matrix*, double) {
            if (drawingBlock)
                drawingBlock();
        },
        nullptr, nullptr, 1.0, antiAliasing);
}

void RenderTexture::render(display::DisplayObject* object, const rt::Matrix* matrix, double alpha) {
    mSupport->loadIdentity();
    mSupport->setBlendMode(object->blendMode());
    if (matrix)
        mSupport->prependMatrix(*matrix);
    else
        mSupport->transformMatrix(*object);
    object->render(*mSupport, alpha);
}

void RenderTexture::renderBundled(const RenderBlock& renderBlock, display::DisplayObject* object,
                                  const rt::Matrix* matrix, double alpha, int32_t antiAliasing) {
    if (!core::Gpu2D::currentContext())
        throw errors::MissingContextError();

    // Persistent: draw into the other texture and copy the last contents first.
    if (isPersistent()) {
        std::swap(mActiveTexture, mBufferTexture);
        mHelperImage->setTexture(mBufferTexture);
    }

    const rt::Rectangle clipRect(0, 0, mActiveTexture->width(), mActiveTexture->height());
    mSupport->pushClipRect(clipRect);
    try {
        mSupport->setRenderTarget(mActiveTexture, antiAliasing);
        core::RenderSupport::clear(0, 0.0);

        if (isPersistent() && mBufferReady)
            mHelperImage->render(*mSupport, 1.0);
        else
            mBufferReady = true;

        mDrawing = true;
        renderBlock(object, matrix, alpha);
    } catch (...) {
        // The pass is finished also when the block throws; the first error
        // is the one that goes on, not one of the flush after it.
        try {
            finishPass();
        } catch (...) {
        }
        throw;
    }
    finishPass();
}

void RenderTexture::finishPass() {
    mDrawing = false;
    try {
        mSupport->finishQuadBatch();
    } catch (...) {
        restoreAfterPass();
        throw;
    }
    restoreAfterPass();
}

void RenderTexture::restoreAfterPass() {
    // nextFrame also drops the pass's clip rectangle and an unfinished batch.
    mSupport->nextFrame();
    mSupport->setRenderTarget(nullptr);
}

void RenderTexture::clear(uint32_t rgb, double alpha) {
    if (!core::Gpu2D::currentContext())
        throw errors::MissingContextError();
    mSupport->setRenderTarget(mActiveTexture);
    core::RenderSupport::clear(rgb, alpha);
    mSupport->setRenderTarget(nullptr);
}

void RenderTexture::dispose() {
    mSupport->dispose();
    mActiveTexture->dispose();
    if (isPersistent()) {
        mBufferTexture->dispose();
        mHelperImage->dispose();
    }
    SubTexture::dispose();
}

std::shared_ptr<rt::TextureBase> RenderTexture::base() const {
    return mActiveTexture->base();
}

ConcreteTexture* RenderTexture::root() const {
    return mActiveTexture->root();
}

} // namespace gpu2d::textures
