#pragma once

#include "gpu2d/Forward.h"
#include "rt/geom/Matrix3D.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Program3D;
}

namespace gpu2d::core {

// The render state that travels down the display tree while a frame is
// drawn: projection and model-view matrices with a stack, the blend mode,
// the render target, a stack of clip rectangles (the GPU scissor) and the
// frame's quad batches. Quads join the current batch until the state
// changes; then the batch is drawn and the next one filled.
//
// Construct while a Gpu2D instance is current (its batches rebuild their
// buffers on that instance's "context3DCreate").
class RenderSupport {
public:
    // Pushes the model-view matrix for its lifetime; the pop also happens
    // when the render in between throws.
    class MatrixScope {
    public:
        explicit MatrixScope(RenderSupport& support);
        ~MatrixScope();
        MatrixScope(const MatrixScope&) = delete;
        MatrixScope& operator=(const MatrixScope&) = delete;

    private:
        RenderSupport& m_Support;
        int32_t m_Depth = 0;
    };

    // Pushes a clip rectangle for its lifetime. The pop draws the pending
    // batch under the clipping it was batched with, as popClipRect does, and
    // may throw; while an exception unwinds, the entry is dropped without
    // drawing (the scissor is set again by the next clip or frame).
    class ClipRectScope {
    public:
        ClipRectScope(RenderSupport& support, const rt::Rectangle& rectangle);
        ~ClipRectScope() noexcept(false);
        ClipRectScope(const ClipRectScope&) = delete;
        ClipRectScope& operator=(const ClipRectScope&) = delete;

        // The effective clip rectangle (possibly empty: nothing to draw).
        const rt::Rectangle& clipRect() const { return m_ClipRect; }

    private:
        RenderSupport& m_Support;
        int32_t m_Depth = 0;
        int m_UncaughtExceptions = 0;
        rt::Rectangle m_ClipRect;
    };

    RenderSupport();
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;
    ~RenderSupport();

    // Disposes every batch.
    void dispose();

    // ---- matrices ----
    // Maps (x, y, width, height) to clip space, y pointing down.
    void setOrthographicProjection(double x, double y, double width, double height);
    void loadIdentity();
    void translateMatrix(double dx, double dy);
    void rotateMatrix(double angle);
    void scaleMatrix(double sx, double sy);
    void prependMatrix(const rt::Matrix& matrix);
    // Prepends the object's transformation.
    void transformMatrix(const display::DisplayObject& object);
    void pushMatrix();
    // Pushes and pops must balance; popping an empty stack throws rt::Error.
    void popMatrix();
    void resetMatrix();
    // Model-view followed by projection.
    rt::Matrix mvpMatrix() const;
    rt::Matrix3D mvpMatrix3D() const;
    const rt::Matrix& modelViewMatrix() const { return mModelViewMatrix; }
    const rt::Matrix& projectionMatrix() const { return mProjectionMatrix; }
    void setProjectionMatrix(const rt::Matrix& value);

    // ---- blending and target ----
    void applyBlendMode(bool premultipliedAlpha);
    const std::string& blendMode() const { return mBlendMode; }
    // "auto" keeps the mode in force.
    void setBlendMode(std::string_view value);
    const textures::TexturePtr& renderTarget() const { return mRenderTarget; }
    void setRenderTarget(textures::TexturePtr target, int32_t antiAliasing = 0);

    // ---- clipping ----
    // Returns the effective clip rectangle (intersected with the one below; may be empty).
    rt::Rectangle pushClipRect(const rt::Rectangle& rectangle);
    // Nothing on an empty stack.
    void popClipRect();
    // Draws the pending batch, then sets the scissor from the top clip rectangle.
    void applyClipRect();

    // ---- batching ----
    void batchQuad(display::Quad& quad, double parentAlpha, const textures::TexturePtr& texture = nullptr,
                   std::string_view smoothing = {});
    void batchQuadBatch(display::QuadBatch& quadBatch, double parentAlpha);
    // Draws the current batch (with the projection alone) and moves to the next.
    void finishQuadBatch();
    // At the start of every frame. Also drops what a failed frame left
    // behind: pushed matrices and clip rectangles, and an unfinished batch.
    void nextFrame();

    // Clears the current render target (0xRRGGBB, alpha), depth 1, stencil 0.
    // The same as the class operation: callable on an instance too.
    static void clear(uint32_t rgb = 0, double alpha = 0.0);
    void raiseDrawCount(uint32_t value = 1) { mDrawCount += static_cast<int32_t>(value); }
    int32_t drawCount() const { return mDrawCount; }

    // ---- class operations ----
    static void transformMatrixForObject(rt::Matrix& matrix, const display::DisplayObject& object);
    static void setDefaultBlendFactors(bool premultipliedAlpha);
    static void setBlendFactors(bool premultipliedAlpha, std::string_view blendMode = "normal");
    // Assembles both sources (AGAL version 1, limits enforced) into the given
    // program or a new one of the current context. A source that does not
    // assemble throws rt::Error with the assembler's message and line.
    static std::shared_ptr<rt::Program3D>
    assembleAgal(std::string_view vertexShader, std::string_view fragmentShader,
                 std::shared_ptr<rt::Program3D> resultProgram = nullptr);
    // The sampler options of a texture lookup, e.g. "<2d,clamp,linear,mipnone>".
    static std::string getTextureLookupFlags(std::string_view format, bool mipMapping, bool repeat = false,
                                             std::string_view smoothing = "bilinear");
    // The one assembler of the process.
    static agal::AGALMiniAssembler& assembler();

    // Framework-internal (tests): the frame's batches and the one being filled.
    const std::vector<display::QuadBatchPtr>& quadBatches() const { return mQuadBatches; }
    int32_t currentQuadBatchID() const { return mCurrentQuadBatchID; }
    int32_t matrixStackSize() const { return mMatrixStackSize; }
    int32_t clipRectStackSize() const { return mClipRectStackSize; }

private:
    void trimQuadBatches();

    rt::Matrix mProjectionMatrix;
    rt::Matrix mModelViewMatrix;
    std::vector<rt::Matrix> mMatrixStack;
    int32_t mMatrixStackSize = 0;
    int32_t mDrawCount = 0;
    std::string mBlendMode = "normal";
    textures::TexturePtr mRenderTarget;
    std::vector<rt::Rectangle> mClipRectStack;
    int32_t mClipRectStackSize = 0;
    std::vector<display::QuadBatchPtr> mQuadBatches;
    int32_t mCurrentQuadBatchID = 0;
};

} // namespace gpu2d::core
