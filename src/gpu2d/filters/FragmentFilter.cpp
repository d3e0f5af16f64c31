/*
 * Draws a display object into a texture and sends that texture through one or more shader passes
 * supplied by a subclass. On each render the bounds are computed first, then the quad and the pass
 * textures are fitted to them, and the passes run with the last one writing to the screen or into
 * a cache texture. A cached result is a quad batch in the object's own space that later renders
 * draw without running the passes. When a new context is created, the GPU resources are dropped
 * and made again on the next render, while the subclass recreates its programs at once.
 */
#include "gpu2d/filters/FragmentFilter.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/errors/IllegalOperationError.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/filters/FragmentFilterMode.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/MathUtil.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/RectangleUtil.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/gpu/IndexBuffer3D.h"
#include "rt/lang/Num.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/VertexBuffer3D.h"

#include <algorithm>

namespace gpu2d::filters {

// Scratch values shared by all filters. sBounds is the area to draw including margins; sBoundsPot
// has the same origin but the size of the pass textures.
rt::Rectangle FragmentFilter::sBounds;
rt::Rectangle FragmentFilter::sBoundsPot;
rt::Rectangle FragmentFilter::sStageBounds;
rt::Matrix FragmentFilter::sTransformationMatrix;

FragmentFilter::FragmentFilter(int32_t numPasses, double resolution) {
    // Both checks come before the listener is registered, so a constructor that throws leaves no
    // registration behind.
    if (numPasses < 1)
        throw rt::ArgumentError("At least one pass is required.");
    // A resolution of 0 would divide margins and texture sizes by zero; NaN
    // would make them NaN.
    if (!(resolution > 0))
        throw rt::ArgumentError("Resolution must be > 0");
    mNumPasses = numPasses;
    mResolution = resolution;

    mVertexData = std::make_unique<utils::VertexData>(4, false);
    // Corners run top left, top right, bottom left, bottom right, and updateBuffers sets the
    // positions in the same order. The coordinates span the whole texture because the quad is as
    // large as the texture, not just the object.
    mVertexData->setTexCoords(0, 0, 0);
    mVertexData->setTexCoords(1, 1, 0);
    mVertexData->setTexCoords(2, 0, 1);
    mVertexData->setTexCoords(3, 1, 1);
    mIndexData = {0, 1, 2, 1, 3, 2};

    if (core::Gpu2D* current = core::Gpu2D::current()) {
        current->addEventListener(events::Event::CONTEXT3D_CREATE,
                                  rt::bind(this, &FragmentFilter::onContextCreated));
        // The instance is remembered so that the listener is later removed from the same one, even
        // if another has become current. Without a current instance nothing is registered.
        mContextSource = current;
    }
}

FragmentFilter::~FragmentFilter() {
    stopListening();
}

void FragmentFilter::stopListening() {
    // The registration holds this object raw (it was made in the constructor).
    if (mContextSource && core::Gpu2D::isAlive(mContextSource))
        mContextSource->removeEventListener(events::Event::CONTEXT3D_CREATE,
                                            rt::bind(this, &FragmentFilter::onContextCreated));
    // Clearing the source makes a second call do nothing, as happens when dispose is followed by
    // the destructor. The check above covers an instance that was destroyed before the filter.
    mContextSource = nullptr;
}

// May be called repeatedly, since each resource is cleared once released. A later render would
// create buffers and textures again, but the filter no longer hears about new contexts.
void FragmentFilter::dispose() {
    stopListening();
    if (mVertexBuffer)
        mVertexBuffer->dispose();
    if (mIndexBuffer)
        mIndexBuffer->dispose();
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    disposePassTextures();
    disposeCache();
}

void FragmentFilter::onContextCreated(events::Event&) {
    // The old buffers and textures died with their context.
    mVertexBuffer = nullptr;
    // The null vertex buffer and the empty texture list are what make updateBuffers and
    // updatePassTextures create new ones at the next render.
    mIndexBuffer = nullptr;
    mPassTextures.clear();
    createPrograms();
    // The cache is rebuilt at the next render. It is not released here: the
    // batch still listens to this very dispatch.
    if (mCache)
        mCacheRequested = true;
}

// ---- drawing ----------------------------------------------------------------------------------

void FragmentFilter::render(display::DisplayObject& object, core::RenderSupport& support,
                            double parentAlpha) {
    // With ABOVE the object is drawn before the filter output, with BELOW after it, and in any
    // other mode the output replaces the object.
    if (mMode == FragmentFilterMode::ABOVE)
        object.render(support, parentAlpha);

    // The cache is rendered with alpha 1 because the parent alpha is applied each time the batch
    // is drawn. An old batch can still be here after a new context was created, so it is released
    // first. The pass textures are not needed while the cache is in use.
    if (mCacheRequested) {
        mCacheRequested = false;
        disposeCache();
        mCache = renderPasses(object, support, 1.0, true);
        disposePassTextures();
    }

    if (mCache)
        mCache->render(support, parentAlpha);
    else
        renderPasses(object, support, parentAlpha, false);

    if (mMode == FragmentFilterMode::BELOW)
        object.render(support, parentAlpha);
}

// Returns a batch only when rendering into the cache; otherwise the output goes to the current
// target and the result is null. The parent alpha is applied once, when the object is drawn into
// the first texture.
std::shared_ptr<display::QuadBatch> FragmentFilter::renderPasses(display::DisplayObject& object,
                                                                 core::RenderSupport& support,
                                                                 double parentAlpha, bool intoCache) {
    display::Stage* stage = object.stage();
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    const double scale = core::Gpu2D::currentContentScaleFactor();
    if (!stage)
        throw rt::Error("Filtered object must be on the stage.");
    if (!context)
        throw errors::MissingContextError();

    // The cached image is not cut to the stage, since the object may move later and show parts
    // that are outside now.
    calculateBounds(object, *stage, mResolution * scale, !intoCache, sBounds, sBoundsPot);
    // Nothing is visible, so the textures are given up. The cache case returns an empty batch
    // instead of null, so render finds a cache and does not run the passes again.
    if (sBounds.isEmpty()) {
        disposePassTextures();
        return intoCache ? std::make_shared<display::QuadBatch>() : nullptr;
    }

    updateBuffers(*context, sBoundsPot);
    updatePassTextures(rt::num::toInt32(sBoundsPot.width), rt::num::toInt32(sBoundsPot.height),
                       mResolution * scale);

    // Quads collected so far belong to the old target and must be drawn before it changes.
    support.finishQuadBatch();
    support.raiseDrawCount(static_cast<uint32_t>(std::max(mNumPasses, 0)));
    textures::TexturePtr previousRenderTarget = support.renderTarget();
    textures::TexturePtr cacheTexture;
    {
        // The pushed matrix and clip rectangle are popped also when a pass throws.
        const core::RenderSupport::MatrixScope matrixScope(support);
        mProjMatrix = support.projectionMatrix();
        // A texture as target means that this object is being drawn inside another filter's first
        // step. Past this check the previous target is null, which stands for the back buffer.
        if (previousRenderTarget)
            throw errors::IllegalOperationError(
                "It's currently not possible to stack filters! "
                "This limitation will be removed in a future Stage3D version.");

        // The cache needs a texture of its own because the pass textures are reused or disposed
        // afterwards.
        if (intoCache)
            cacheTexture = textures::Texture::empty(sBoundsPot.width, sBoundsPot.height, PMA, false, true,
                                                    mResolution * scale, "bgra", false);

        // The object into the first pass texture.
        support.setRenderTarget(mPassTextures[0]);
        core::RenderSupport::clear(0, 0);
        support.setBlendMode("normal");
        // This projection maps the stage area of sBoundsPot onto the whole texture, so the object
        // lands there at its stage position relative to the bounds.
        support.setOrthographicProjection(sBounds.x, sBounds.y, sBoundsPot.width, sBoundsPot.height);
        object.render(support, parentAlpha);
        // The object's quads must have reached the texture before the first pass samples it.
        support.finishQuadBatch();

        // From here the quad is drawn in stage coordinates, clipped to the bounds.
        core::RenderSupport::setBlendFactors(PMA, "normal");
        // The quad's corners are already stage coordinates, so the object's matrix must not be
        // applied to them again.
        support.loadIdentity();
        const core::RenderSupport::ClipRectScope clipRectScope(support, sBounds);
        context->setVertexBufferAt(mVertexPosAtID, mVertexBuffer, 0, "float2");
        context->setVertexBufferAt(mTexCoordsAtID, mVertexBuffer, 6, "float2");

        // Pass i reads texture i % 2 and writes the other one. With three passes: 0 is read and 1
        // written, then 1 is read and 0 written, then 0 is read and the output written. Clearing
        // matters because a texture still holds the result of an earlier pass.
        for (int32_t i = 0; i < mNumPasses; ++i) {
            if (i < mNumPasses - 1) {
                support.setRenderTarget(getPassTexture(i + 1));
                core::RenderSupport::clear(0, 0);
            } else if (intoCache) {
                support.setRenderTarget(cacheTexture);
                core::RenderSupport::clear(0, 0);
            } else {
                // Only the pass that reaches the screen uses the saved projection, the filter
                // offset and the object's blend mode; the passes before it work in texture space
                // without them.
                support.setProjectionMatrix(mProjMatrix);
                support.setRenderTarget(previousRenderTarget);
                support.translateMatrix(mOffsetX, mOffsetY);
                support.setBlendMode(object.blendMode());
                support.applyBlendMode(PMA);
            }

            const textures::Texture& passTexture = *getPassTexture(i);
            // The matrix is read after the target is set up, because the last pass changes both
            // projection and translation.
            context->setProgramConstantsFromMatrix("vertex", mMvpConstantID, support.mvpMatrix3D(), true);
            context->setTextureAt(mBaseTextureID, passTexture.base());
            // The subclass sets its program and constants here, so this has to come directly
            // before the draw.
            activate(i, *context, passTexture);
            context->drawTriangles(mIndexBuffer, 0, 2);
            deactivate(i, *context, passTexture);
        }

        // Later draws use other programs and must not find this filter's buffers and texture still
        // bound.
        context->setVertexBufferAt(mVertexPosAtID, nullptr);
        context->setVertexBufferAt(mTexCoordsAtID, nullptr);
        context->setTextureAt(mBaseTextureID, nullptr);
    }

    if (!intoCache)
        return nullptr;

    // The last cache pass left the cache texture as the target. In the other case the last pass
    // has already restored both settings.
    support.setRenderTarget(previousRenderTarget);
    support.setProjectionMatrix(mProjMatrix);

    // The output in the object's own space.
    auto quadBatch = std::make_shared<display::QuadBatch>();
    display::Image image(cacheTexture);
    // The image was rendered in stage coordinates, so the stage-to-object matrix cancels the
    // object's own transformation, which is applied again whenever the batch is drawn. The
    // translation puts the image at the corner of the bounds, and the offset is added here because
    // the cache pass left it out.
    sTransformationMatrix = stage->getTransformationMatrix(&object);
    utils::MatrixUtil::prependTranslation(sTransformationMatrix, sBounds.x + mOffsetX, sBounds.y + mOffsetY);
    quadBatch->addImage(image, 1.0, &sTransformationMatrix);
    return quadBatch;
}

std::shared_ptr<display::QuadBatch> FragmentFilter::compile(display::DisplayObject& object) {
    // An existing cache is handed out itself, not a copy, so clearing the cache also disposes the
    // batch that the caller holds.
    if (mCache)
        return mCache;
    display::Stage* stage = object.stage();
    if (!stage)
        throw rt::Error("Filtered object must be on the stage.");
    // A separate support with only the object-to-stage matrix makes this independent of any
    // rendering in progress. The new batch is returned without being stored in mCache.
    core::RenderSupport support;
    support.prependMatrix(object.getTransformationMatrix(stage));
    std::shared_ptr<display::QuadBatch> result = renderPasses(object, support, 1.0, true);
    support.dispose();
    return result;
}

// ---- cache --------------------------------------------------------------------------------------

void FragmentFilter::cache() {
    // Only a request is made; the next render does the work, when the object and its render
    // support are at hand. Calling this again refreshes the cache.
    mCacheRequested = true;
    disposeCache();
}

void FragmentFilter::clearCache() {
    // This also cancels a request that has not been carried out yet, so the next render runs the
    // passes directly.
    mCacheRequested = false;
    disposeCache();
}

void FragmentFilter::disposeCache() {
    if (!mCache)
        return;
    // The texture was created just for this cache, so it is released along with the batch. An
    // empty batch, made for an object without visible bounds, may have no texture.
    if (mCache->texture())
        mCache->texture()->dispose();
    mCache->dispose();
    mCache = nullptr;
}

// ---- resources ----------------------------------------------------------------------------------

void FragmentFilter::updateBuffers(rt::Context3D& context, const rt::Rectangle& bounds) {
    mVertexData->setPosition(0, bounds.x, bounds.y);
    mVertexData->setPosition(1, bounds.right(), bounds.y);
    mVertexData->setPosition(2, bounds.x, bounds.bottom());
    mVertexData->setPosition(3, bounds.right(), bounds.bottom());

    // The index data stays the same, so it is uploaded once, together with the creation of both
    // buffers. The corner positions follow the bounds and are uploaded on every call.
    if (!mVertexBuffer) {
        mVertexBuffer = context.createVertexBuffer(4, utils::VertexData::ELEMENTS_PER_VERTEX);
        mIndexBuffer = context.createIndexBuffer(6);
        mIndexBuffer->uploadFromVector(std::span<const uint32_t>(mIndexData), 0, 6);
    }
    mVertexBuffer->uploadFromVector(std::span<const double>(mVertexData->rawData()), 0, 4);
}

void FragmentFilter::updatePassTextures(int32_t width, int32_t height, double scale) {
    // Two textures are enough for any number of passes because they swap roles; a single pass only
    // reads the first.
    const size_t numPassTextures = mNumPasses > 1 ? 2 : 1;
    // Compared in pixels and by scale: at a fractional scale a texture of
    // `width` points holds a whole number of pixels that is not a whole
    // number of points, so its width in points never equals `width`.
    const int32_t pixelWidth = rt::num::toInt32(width * scale);
    const int32_t pixelHeight = rt::num::toInt32(height * scale);
    // Looking at the first texture is enough, since all of them are created with the same size and
    // scale. For example, 64 points at scale 1.5 are compared as 96 pixels.
    const bool needsUpdate = mPassTextures.size() != numPassTextures || mPassTextures.empty() ||
                             mPassTextures[0]->scale() != scale ||
                             rt::num::toInt32(mPassTextures[0]->nativeWidth()) != pixelWidth ||
                             rt::num::toInt32(mPassTextures[0]->nativeHeight()) != pixelHeight;
    if (!needsUpdate)
        return;
    // The old textures are released before the new ones are created, so both sets do not take up
    // memory at once.
    for (const textures::TexturePtr& texture : mPassTextures)
        if (texture)
            texture->dispose();
    mPassTextures.assign(numPassTextures, nullptr);
    for (textures::TexturePtr& texture : mPassTextures)
        texture = textures::Texture::empty(width, height, PMA, false, true, scale, "bgra", false);
}

const textures::TexturePtr& FragmentFilter::getPassTexture(int32_t pass) const {
    // With a single pass the list has one entry and only index 0 may be asked for.
    return mPassTextures[static_cast<size_t>(pass % 2)];
}

// Here scale means texture pixels per stage point. If the visible area is empty, resultPotRect is
// left unchanged, so callers must check resultRect first.
void FragmentFilter::calculateBounds(display::DisplayObject& object, display::Stage& stage, double scale,
                                     bool intersectWithStage, rt::Rectangle& resultRect,
                                     rt::Rectangle& resultPotRect) const {
    double marginX = 0;
    double marginY = 0;
    core::Gpu2D* current = core::Gpu2D::current();
    // The stage and the root object use the full stage area without margins.
    if (&object == &stage || (current && current->root().get() == &object)) {
        resultRect.setTo(0, 0, stage.stageWidth(), stage.stageHeight());
    } else {
        marginX = mMarginX;
        marginY = mMarginY;
        resultRect = object.getBounds(&stage);
    }

    if (intersectWithStage) {
        sStageBounds.setTo(0, 0, stage.stageWidth(), stage.stageHeight());
        // The cut to the stage comes before the margins are added, so a strip just outside the
        // stage remains and its content can still spread into view. An object from -50 to 100 with
        // margin 4 ends up as -4 to 104.
        resultRect = utils::RectangleUtil::intersect(resultRect, sStageBounds);
    }

    // Testing before the inflation matters: with margins added, an empty object would look as if
    // it had an area.
    if (resultRect.isEmpty())
        return;
    resultRect.inflate(marginX, marginY);

    // Pass textures are powers of two of at least MIN_TEXTURE_SIZE device pixels a side.
    const double minSize = rt::num::toInteger(MIN_TEXTURE_SIZE / scale);
    const double minWidth = resultRect.width > minSize ? resultRect.width : minSize;
    const double minHeight = resultRect.height > minSize ? resultRect.height : minSize;
    // The size is rounded up in pixels and turned back into points. A width of 100 at scale 0.5 is
    // 50 pixels, which becomes 64 pixels or 128 points, provided the minimum size is not larger.
    resultPotRect.setTo(resultRect.x, resultRect.y,
                        utils::getNextPowerOfTwo(rt::num::toInt32(minWidth * scale)) / scale,
                        utils::getNextPowerOfTwo(rt::num::toInt32(minHeight * scale)) / scale);
}

void FragmentFilter::disposePassTextures() {
    for (const textures::TexturePtr& texture : mPassTextures)
        if (texture)
            texture->dispose();
    // The empty list makes the next updatePassTextures call allocate again.
    mPassTextures.clear();
}

// ---- subclass hooks -------------------------------------------------------------------------------

void FragmentFilter::createPrograms() {
    // Subclasses call their own version from their constructor, and onContextCreated calls it
    // again for a new context.
    throw rt::Error("Method has to be implemented in subclass!");
}

void FragmentFilter::activate(int32_t, rt::Context3D&, const textures::Texture&) {
    // An override has to set the program and may set constants, but not vc registers that hold the
    // matrix from mMvpConstantID on.
    throw rt::Error("Method has to be implemented in subclass!");
}

// Does nothing by default; a subclass can undo here what its activate has bound in addition.
void FragmentFilter::deactivate(int32_t, rt::Context3D&, const textures::Texture&) {}

std::shared_ptr<rt::Program3D> FragmentFilter::assembleAgal(std::string_view fragmentShader,
                                                            std::string_view vertexShader) {
    // An empty source selects the standard shader, so a filter can supply just one of the two.
    // Note that the order is fragment first here but vertex first in the call below.
    if (fragmentShader.empty())
        fragmentShader = STD_FRAGMENT_SHADER;
    if (vertexShader.empty())
        vertexShader = STD_VERTEX_SHADER;
    return core::RenderSupport::assembleAgal(vertexShader, fragmentShader);
}

void FragmentFilter::setResolution(double value) {
    if (!(value > 0)) // NaN too
        throw rt::ArgumentError("Resolution must be > 0");
    // The next uncached render notices the changed scale in updatePassTextures and replaces the
    // textures. An existing cache keeps its old resolution until it is rebuilt.
    mResolution = value;
}

} // namespace gpu2d::filters
