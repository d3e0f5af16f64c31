/*
 * Keeps the state for drawing one frame: the model-view and projection matrices, the blend mode,
 * the render target, nested clipping and a row of quad batches. Quads are collected in the current
 * batch with the model-view matrix and go to the GPU in finishQuadBatch, which runs when the next
 * quads do not fit the batch's state. Changes of projection, clipping or render target pass
 * through applyClipRect, which finishes the batch first. The GPU context is taken from the current
 * Gpu2D at each use, so that instance must be the right one. nextFrame puts everything except
 * projection and target back to its starting point.
 */
#include "gpu2d/core/RenderSupport.h"

#include "gpu2d/agal/AGALMiniAssembler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/BlendMode.h"
#include "gpu2d/utils/Color.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/RectangleUtil.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/gpu/Program3D.h"

#include <exception>

namespace gpu2d::core {

// ---- scopes ---------------------------------------------------------------------------

RenderSupport::MatrixScope::MatrixScope(RenderSupport& support)
    : m_Support(support), m_Depth(support.mMatrixStackSize) {
    // The depth was noted before this push, so the destructor can tell whether the entry is still
    // there.
    support.pushMatrix();
}

RenderSupport::MatrixScope::~MatrixScope() {
    // A resetMatrix in between already dropped the entry.
    if (m_Support.mMatrixStackSize > m_Depth)
        m_Support.popMatrix();
}

// Notes the clip depth and the number of exceptions in flight before pushing; the destructor
// compares both with their values at that time.
RenderSupport::ClipRectScope::ClipRectScope(RenderSupport& support, const rt::Rectangle& rectangle)
    : m_Support(support), m_Depth(support.mClipRectStackSize),
      m_UncaughtExceptions(std::uncaught_exceptions()) {
    // The kept rectangle is the intersection with the enclosing clip, so it can be smaller than
    // the one passed in.
    m_ClipRect = support.pushClipRect(rectangle);
}

// Declared noexcept(false) because popping the clip draws the pending batch, and an error from
// that must reach the caller.
RenderSupport::ClipRectScope::~ClipRectScope() noexcept(false) {
    if (m_Support.mClipRectStackSize <= m_Depth)
        return;
    // Compared with the starting count instead of zero, so a scope opened while another exception
    // is already unwinding still pops normally.
    if (std::uncaught_exceptions() > m_UncaughtExceptions) {
        // Drawing now could throw again and end the program.
        m_Support.mClipRectStackSize = m_Depth;
        return;
    }
    m_Support.popClipRect();
}

// ---- construction -----------------------------------------------------------------------

RenderSupport::RenderSupport() {
    // Must come first: setOrthographicProjection ends in finishQuadBatch, which reads the current
    // batch from this list.
    mQuadBatches.push_back(std::make_shared<display::QuadBatch>());
    loadIdentity();
    setOrthographicProjection(0, 0, 400, 300);
}

RenderSupport::~RenderSupport() = default;

// Disposes every batch in the list, used in this frame or not, but leaves the objects in place.
void RenderSupport::dispose() {
    for (const display::QuadBatchPtr& quadBatch : mQuadBatches)
        quadBatch->dispose();
}

// ---- matrices -------------------------------------------------------------------------

void RenderSupport::setOrthographicProjection(double x, double y, double width, double height) {
    // Maps the given area to clip space, where y points up, hence the negative y scale. With 0, 0,
    // 400, 300 the scales are 0.005 and -1/150 and the offsets -1 and 1, so (0, 0) becomes (-1, 1)
    // and (400, 300) becomes (1, -1).
    mProjectionMatrix.setTo(2.0 / width, 0, 0, -2.0 / height, -(2 * x + width) / width,
                            (2 * y + height) / height);
    // The scissor rectangle depends on the projection and must be computed again. Pending quads
    // are drawn here with the new projection; a caller that needs the old one for them calls
    // finishQuadBatch beforehand.
    applyClipRect();
}

void RenderSupport::loadIdentity() {
    mModelViewMatrix.identity();
}

// Prepending applies the step in the object's own coordinates, before what the matrix already
// does: after a scale of 2, a translation of 10 moves the result by 20.
void RenderSupport::translateMatrix(double dx, double dy) {
    utils::MatrixUtil::prependTranslation(mModelViewMatrix, dx, dy);
}

void RenderSupport::rotateMatrix(double angle) {
    utils::MatrixUtil::prependRotation(mModelViewMatrix, angle);
}

void RenderSupport::scaleMatrix(double sx, double sy) {
    utils::MatrixUtil::prependScale(mModelViewMatrix, sx, sy);
}

void RenderSupport::prependMatrix(const rt::Matrix& matrix) {
    utils::MatrixUtil::prependMatrix(mModelViewMatrix, matrix);
}

void RenderSupport::transformMatrix(const display::DisplayObject& object) {
    utils::MatrixUtil::prependMatrix(mModelViewMatrix, object.transformationMatrix());
}

// Entries are reused: mMatrixStackSize is the real depth, while the vector only grows when that
// depth reaches its size. The current matrix stays in force after the copy.
void RenderSupport::pushMatrix() {
    if (static_cast<size_t>(mMatrixStackSize) == mMatrixStack.size())
        mMatrixStack.emplace_back();
    mMatrixStack[static_cast<size_t>(mMatrixStackSize++)] = mModelViewMatrix;
}

// Unlike popClipRect, which ignores an empty stack, an unmatched call throws.
void RenderSupport::popMatrix() {
    if (mMatrixStackSize == 0)
        throw rt::Error("RenderSupport: popMatrix without a matching pushMatrix");
    mModelViewMatrix = mMatrixStack[static_cast<size_t>(--mMatrixStackSize)];
}

// Forgets the saved matrices but keeps their storage. A popMatrix for an earlier push would throw
// afterwards.
void RenderSupport::resetMatrix() {
    mMatrixStackSize = 0;
    loadIdentity();
}

rt::Matrix RenderSupport::mvpMatrix() const {
    // Works on a copy; the model-view transform comes first, then the projection.
    rt::Matrix result = mModelViewMatrix;
    result.concat(mProjectionMatrix);
    return result;
}

rt::Matrix3D RenderSupport::mvpMatrix3D() const {
    return utils::MatrixUtil::convertTo3D(mvpMatrix());
}

void RenderSupport::setProjectionMatrix(const rt::Matrix& value) {
    mProjectionMatrix = value;
    applyClipRect();
}

// ---- blending and target --------------------------------------------------------------

void RenderSupport::applyBlendMode(bool premultipliedAlpha) {
    // setBlendMode only stores a name; the GPU's factors change here.
    setBlendFactors(premultipliedAlpha, mBlendMode);
}

void RenderSupport::setBlendMode(std::string_view value) {
    // "auto" keeps the mode already set, so an object with that value draws with the one in force
    // around it.
    if (value != utils::BlendMode::AUTO)
        mBlendMode = value;
}

void RenderSupport::setRenderTarget(textures::TexturePtr target, int32_t antiAliasing) {
    // Stored before applyClipRect so that the scissor is computed from the new target's size. The
    // context switches only further down, so pending quads still land in the old target.
    mRenderTarget = std::move(target);
    applyClipRect();
    std::shared_ptr<rt::Context3D> context = Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();
    if (mRenderTarget)
        context->setRenderToTexture(mRenderTarget->base(), false, antiAliasing);
    else
        context->setRenderToBackBuffer();
}

// ---- clipping ---------------------------------------------------------------------------

rt::Rectangle RenderSupport::pushClipRect(const rt::Rectangle& rectangle) {
    if (static_cast<size_t>(mClipRectStackSize) == mClipRectStack.size())
        mClipRectStack.emplace_back();
    // Taken after the possible growth above, which could move the entries and leave a reference
    // dangling.
    rt::Rectangle& entry = mClipRectStack[static_cast<size_t>(mClipRectStackSize)];
    entry = rectangle;
    // A nested clip can only shrink the area: (50, 50, 100, 100) inside (0, 0, 100, 100) leaves
    // (50, 50, 50, 50).
    if (mClipRectStackSize > 0)
        entry = utils::RectangleUtil::intersect(entry,
                                                mClipRectStack[static_cast<size_t>(mClipRectStackSize - 1)]);
    ++mClipRectStackSize;
    applyClipRect();
    return entry;
}

void RenderSupport::popClipRect() {
    if (mClipRectStackSize > 0) {
        --mClipRectStackSize;
        applyClipRect();
    }
}

void RenderSupport::applyClipRect() {
    // The scissor acts at draw time, so quads collected under the old rectangle must be drawn
    // before it is replaced.
    finishQuadBatch();
    std::shared_ptr<rt::Context3D> context = Gpu2D::currentContext();
    if (!context)
        return;
    if (mClipRectStackSize == 0) {
        // No clipping is in force, so the scissor test is switched off.
        context->setScissorRectangle(std::nullopt);
        return;
    }

    int32_t width = 0;
    int32_t height = 0;
    if (mRenderTarget) {
        width = rt::num::toInt32(mRenderTarget->root()->nativeWidth());
        height = rt::num::toInt32(mRenderTarget->root()->nativeHeight());
    } else if (Gpu2D* current = Gpu2D::current()) {
        width = current->backBufferWidth();
        height = current->backBufferHeight();
    }

    const rt::Rectangle& rect = mClipRectStack[static_cast<size_t>(mClipRectStackSize - 1)];
    // Goes from projection coordinates through clip space to target pixels, flipping y back. With
    // a 400 x 300 projection and an 800 x 600 back buffer, (100, 75, 200, 150) has corners (-0.5,
    // 0.5) and (0.5, -0.5) in clip space, giving left 200, top 150, right 600, bottom 450.
    const rt::Point topLeft = utils::MatrixUtil::transformCoords(mProjectionMatrix, rect.x, rect.y);
    const rt::Point bottomRight =
        utils::MatrixUtil::transformCoords(mProjectionMatrix, rect.right(), rect.bottom());
    rt::Rectangle clipRect;
    clipRect.x = (topLeft.x * 0.5 + 0.5) * width;
    clipRect.y = (0.5 - topLeft.y * 0.5) * height;
    clipRect.setRight((bottomRight.x * 0.5 + 0.5) * width);
    clipRect.setBottom((0.5 - bottomRight.y * 0.5) * height);

    // Cuts off whatever reaches beyond the target.
    rt::Rectangle scissorRect = utils::RectangleUtil::intersect(clipRect, rt::Rectangle(0, 0, width, height));
    // The GPU refuses an empty scissor rectangle.
    if (scissorRect.width < 1 || scissorRect.height < 1)
        scissorRect.setTo(0, 0, 1, 1);
    context->setScissorRectangle(scissorRect);
}

// ---- batching ---------------------------------------------------------------------------

void RenderSupport::batchQuad(display::Quad& quad, double parentAlpha, const textures::TexturePtr& texture,
                              std::string_view smoothing) {
    display::QuadBatch* current = mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)].get();
    // The last argument is the number of quads about to be added, here one.
    if (current->isStateChange(quad.tinted(), parentAlpha, texture.get(), smoothing, mBlendMode, 1))
        finishQuadBatch();
    // Read again because finishQuadBatch may have moved on to another batch.
    current = mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)].get();
    // The model-view matrix is handed over per quad while the batch is later drawn with the
    // projection alone, so quads with different transforms can share one draw call.
    current->addQuad(quad, parentAlpha, texture, smoothing, &mModelViewMatrix, mBlendMode);
}

void RenderSupport::batchQuadBatch(display::QuadBatch& quadBatch, double parentAlpha) {
    display::QuadBatch* current = mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)].get();
    if (current->isStateChange(quadBatch.tinted(), parentAlpha, quadBatch.texture().get(),
                               quadBatch.smoothing(), mBlendMode, quadBatch.numQuads()))
        finishQuadBatch();
    current = mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)].get();
    current->addQuadBatch(quadBatch, parentAlpha, &mModelViewMatrix, mBlendMode);
}

void RenderSupport::finishQuadBatch() {
    display::QuadBatch& current = *mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)];
    // An empty batch costs no draw call and does not advance the index, so repeated calls are
    // harmless.
    if (current.numQuads() == 0)
        return;
    // If this throws, the batch stays filled and current; nextFrame empties it.
    current.renderCustom(mProjectionMatrix);
    current.reset();
    ++mCurrentQuadBatchID;
    ++mDrawCount;
    // Keeps the index valid at all times, which the batching methods rely on without checking.
    if (mQuadBatches.size() <= static_cast<size_t>(mCurrentQuadBatchID))
        mQuadBatches.push_back(std::make_shared<display::QuadBatch>());
}

void RenderSupport::nextFrame() {
    resetMatrix();
    // A frame that failed half-way leaves its clipping and a filled batch.
    if (mClipRectStackSize > 0) {
        // Cleared directly, not through popClipRect, which would draw the leftover batch.
        mClipRectStackSize = 0;
        if (std::shared_ptr<rt::Context3D> context = Gpu2D::currentContext())
            context->setScissorRectangle(std::nullopt);
    }
    mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)]->reset();
    // Must run before the index returns to 0, since it reads how many batches the frame used.
    trimQuadBatches();
    mCurrentQuadBatchID = 0;
    mBlendMode = utils::BlendMode::NORMAL;
    mDrawCount = 0;
}

void RenderSupport::trimQuadBatches() {
    const size_t numUsedBatches = static_cast<size_t>(mCurrentQuadBatchID) + 1;
    const size_t numTotalBatches = mQuadBatches.size();
    // Trims only a long list that is more than twice what was used, so small changes between
    // frames do not free and recreate batches. With 20 batches and index 5, 6 count as used and 14
    // go; with 16 batches and 8 used, all stay.
    if (numTotalBatches >= 16 && numTotalBatches > 2 * numUsedBatches) {
        while (mQuadBatches.size() > numUsedBatches) {
            mQuadBatches.back()->dispose();
            mQuadBatches.pop_back();
        }
    }
}

void RenderSupport::clear(uint32_t rgb, double alpha) {
    std::shared_ptr<rt::Context3D> context = Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();
    // Channels are scaled to 0..1, so 255 becomes 1.0; the colour is not multiplied by alpha.
    // Depth is cleared to 1 and stencil to 0.
    context->clear(utils::Color::getRed(rgb) / 255.0, utils::Color::getGreen(rgb) / 255.0,
                   utils::Color::getBlue(rgb) / 255.0, alpha, 1.0, 0, 0xffffffff);
}

// ---- class operations ---------------------------------------------------------------------

void RenderSupport::transformMatrixForObject(rt::Matrix& matrix, const display::DisplayObject& object) {
    utils::MatrixUtil::prependMatrix(matrix, object.transformationMatrix());
}

void RenderSupport::setDefaultBlendFactors(bool premultipliedAlpha) {
    setBlendFactors(premultipliedAlpha, utils::BlendMode::NORMAL);
}

void RenderSupport::setBlendFactors(bool premultipliedAlpha, std::string_view blendMode) {
    // The same mode can need different factors depending on whether the colours already contain
    // their alpha.
    const utils::BlendMode::Factors& factors =
        utils::BlendMode::getBlendFactors(blendMode, premultipliedAlpha);
    std::shared_ptr<rt::Context3D> context = Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();
    context->setBlendFactors(factors.first, factors.second);
}

agal::AGALMiniAssembler& RenderSupport::assembler() {
    static agal::AGALMiniAssembler sAssembler(false);
    return sAssembler;
}

// Uploads into resultProgram when one is given, otherwise into a new program, which is the only
// case that needs a context here.
std::shared_ptr<rt::Program3D> RenderSupport::assembleAgal(std::string_view vertexShader,
                                                           std::string_view fragmentShader,
                                                           std::shared_ptr<rt::Program3D> resultProgram) {
    std::shared_ptr<rt::Context3D> context = Gpu2D::currentContext();
    if (!resultProgram && !context)
        throw errors::MissingContextError();

    // An empty program must never reach the GPU as if it were fine; both
    // sources are assembled before a program is made, so a failure leaves none.
    agal::AGALMiniAssembler& sAssembler = assembler();
    std::shared_ptr<rt::ByteArray> vertexBytes =
        sAssembler.assemble(agal::AGALMiniAssembler::VERTEX, vertexShader, 1);
    // Checked before the second assemble call, because both shaders share one assembler and its
    // error text.
    if (!sAssembler.error().empty())
        throw rt::Error("RenderSupport: the vertex shader does not assemble: " + sAssembler.error());
    std::shared_ptr<rt::ByteArray> fragmentBytes =
        sAssembler.assemble(agal::AGALMiniAssembler::FRAGMENT, fragmentShader, 1);
    if (!sAssembler.error().empty())
        throw rt::Error("RenderSupport: the fragment shader does not assemble: " + sAssembler.error());

    if (!resultProgram)
        resultProgram = context->createProgram();
    resultProgram->upload(*vertexBytes, *fragmentBytes);
    return resultProgram;
}

std::string RenderSupport::getTextureLookupFlags(std::string_view format, bool mipMapping, bool repeat,
                                                 std::string_view smoothing) {
    // Builds the option list of an AGAL texture lookup: "compressed" with mipmaps, no repeat and
    // "bilinear" gives "<2d,clamp,dxt1,linear,mipnearest>". Other formats add no option.
    std::string options = "<2d,";
    options += repeat ? "repeat" : "clamp";
    if (format == "compressed")
        options += ",dxt1";
    else if (format == "compressedAlpha")
        options += ",dxt5";
    // Any smoothing other than "none" and "bilinear" falls to the last branch, which blends
    // between mipmap levels when there are some.
    if (smoothing == "none")
        options += mipMapping ? ",nearest,mipnearest" : ",nearest,mipnone";
    else if (smoothing == "bilinear")
        options += mipMapping ? ",linear,mipnearest" : ",linear,mipnone";
    else
        options += mipMapping ? ",linear,miplinear" : ",linear,mipnone";
    return options + ">";
}

} // namespace gpu2d::core
