#pragma once

#include "rt/gpu/Context3DTypes.h"
#include "rt/events/EventDispatcher.h"
#include "rt/geom/Rectangle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rt {

class BitmapData;
class Context3DResource;
class IndexBuffer3D;
class Matrix3D;
class Program3D;
class RectangleTexture;
class Texture;
class TextureBase;
class VertexBuffer3D;

// One vertex attribute slot (va0..va7) as set by setVertexBufferAt.
struct Context3DVertexAttribute {
    std::shared_ptr<VertexBuffer3D> buffer;
    int bufferOffset = 0; // in 32-bit values from the start of a vertex
    Context3DVertexBufferFormat format = Context3DVertexBufferFormat::Float4;
};

// The state the draw calls use. The context keeps it; backends read it when
// they clear and draw.
struct Context3DState {
    static constexpr int kMaxAttributes = 8;
    static constexpr int kMaxSamplers = 8;
    // Room for the larger (standard) profiles; the baseline ones check 128 and 28.
    static constexpr int kMaxVertexConstants = 250;
    static constexpr int kMaxFragmentConstants = 64;

    std::shared_ptr<Program3D> program;
    std::array<Context3DVertexAttribute, kMaxAttributes> attributes;
    std::array<std::shared_ptr<TextureBase>, kMaxSamplers> samplers;
    // Four floats per register.
    std::vector<float> vertexConstants = std::vector<float>(kMaxVertexConstants * 4, 0.0f);
    std::vector<float> fragmentConstants = std::vector<float>(kMaxFragmentConstants * 4, 0.0f);

    Context3DBlendFactor sourceFactor = Context3DBlendFactor::One;
    Context3DBlendFactor destinationFactor = Context3DBlendFactor::Zero;
    Context3DTriangleFace culling = Context3DTriangleFace::None;
    bool depthMask = true;
    Context3DCompareMode depthCompareMode = Context3DCompareMode::Less;
    std::array<bool, 4> colorMask{true, true, true, true};
    // Top-left origin in pixels of the render target; nullopt: no scissor.
    std::optional<Rectangle> scissor;

    // nullptr: the back buffer.
    std::shared_ptr<TextureBase> renderTarget;
    bool renderTargetDepthAndStencil = false;
    int renderTargetAntiAlias = 0;
    int renderTargetSurface = 0;
};

// The runtime's GPU context, as the 2D framework uses it. A Stage3D creates
// it (requestContext3D) through a factory: the OpenGL ES implementation
// (GLContext3D) in the program, the recording one (RecordingContext3D) in tests.
//
// The public calls take the runtime's names and check their arguments as the
// runtime does (rt::ArgumentError, rt::RangeError, rt::Error); backends get
// checked values through the protected hooks. Coordinates follow the runtime:
// clip space y points up, the back buffer's and every texture's pixel (0, 0)
// is the top-left one, texture coordinate (0, 0) samples the top-left texel.
//
// Losing the context (dispose(true), or a simulated loss) releases every
// buffer, program and texture, makes driverInfo() read "Disposed" and lets the
// Stage3D deliver a fresh context with "context3DCreate" on a later frame.
class Context3D : public EventDispatcher {
public:
    static constexpr const char* kDisposedDriverInfo = "Disposed";
    static constexpr int kMaxTextureSide = 4096;
    static constexpr int kMaxBackBufferSide = 8192;

    ~Context3D() override;

    // ---- description ----------------------------------------------------------
    // The driver's description, "Disposed" once the context is gone. It never
    // names a software renderer (the framework would refuse the context).
    std::string driverInfo() const;
    const std::string& profile() const { return m_Profile; }
    bool enableErrorChecking() const { return m_IsErrorCheckingEnabled; }
    void setEnableErrorChecking(bool isEnabled) { m_IsErrorCheckingEnabled = isEnabled; }
    bool isDisposed() const { return m_IsDisposed; }
    // Register counts of the profile: 128/28 for "baseline*", 250/64 for "standard*".
    int maxVertexConstants() const;
    int maxFragmentConstants() const;

    // ---- back buffer ------------------------------------------------------------
    // Width and height in pixels (32 to 8192). Throws rt::ArgumentError outside
    // that range.
    void configureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil = true,
                             bool wantsBestResolution = false, bool wantsBestResolutionOnBrowserZoom = false);
    // 0 until configureBackBuffer.
    int backBufferWidth() const { return m_BackBufferWidth; }
    int backBufferHeight() const { return m_BackBufferHeight; }

    // ---- resources ---------------------------------------------------------------
    // bufferUsage: "staticDraw" or "dynamicDraw". data32PerVertex: 1 to 64.
    std::shared_ptr<VertexBuffer3D> createVertexBuffer(int numVertices, int data32PerVertex,
                                                       std::string_view bufferUsage = "staticDraw");
    std::shared_ptr<IndexBuffer3D> createIndexBuffer(int numIndices,
                                                     std::string_view bufferUsage = "staticDraw");
    std::shared_ptr<Program3D> createProgram();
    // Power-of-two sides up to 4096. format: "bgra", "bgraPacked4444",
    // "bgrPacked565", "compressed", "compressedAlpha".
    std::shared_ptr<Texture> createTexture(int width, int height, std::string_view format,
                                           bool optimizeForRenderToTexture, int streamingLevels = 0);
    // Any side up to 4096; uncompressed formats only.
    std::shared_ptr<RectangleTexture> createRectangleTexture(int width, int height, std::string_view format,
                                                             bool optimizeForRenderToTexture);

    // ---- state --------------------------------------------------------------------
    // index 0..7; a null buffer clears the slot. format "float1".."float4", "bytes4".
    void setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer3D>& buffer, int bufferOffset = 0,
                           std::string_view format = "float4");
    void setProgram(const std::shared_ptr<Program3D>& program);
    // programType "vertex" or "fragment". numRegisters -1 takes all of data
    // (a last partial register is written as far as data goes).
    void setProgramConstantsFromVector(std::string_view programType, int firstRegister,
                                       std::span<const double> data, int numRegisters = -1);
    void setProgramConstantsFromVector(std::string_view programType, int firstRegister,
                                       std::span<const float> data, int numRegisters = -1);
    // Four registers from the matrix. Not transposed, register firstRegister+i
    // holds column i (rawData order); transposed, it holds row i, which is
    // what "m44 op, va0, vc0" needs to compute matrix * position.
    void setProgramConstantsFromMatrix(std::string_view programType, int firstRegister,
                                       const Matrix3D& matrix, bool transposedMatrix = false);
    // sampler 0..7; null clears it.
    void setTextureAt(int sampler, const std::shared_ptr<TextureBase>& texture);
    void setBlendFactors(std::string_view sourceFactor, std::string_view destinationFactor);
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    // "none", "back", "front", "frontAndBack". Front faces wind clockwise on screen.
    void setCulling(std::string_view triangleFaceToCull);
    void setDepthTest(bool depthMask, std::string_view passCompareMode);
    // Top-left origin; nullopt switches the scissor off.
    void setScissorRectangle(const std::optional<Rectangle>& rectangle);
    // Draws into the texture from now on (it must have been created with
    // optimizeForRenderToTexture, as the runtime requires).
    void setRenderToTexture(const std::shared_ptr<TextureBase>& texture, bool enableDepthAndStencil = false,
                            int antiAlias = 0, int surfaceSelector = 0, int colorOutputIndex = 0);
    void setRenderToBackBuffer();
    const Context3DState& state() const { return m_State; }

    // ---- drawing --------------------------------------------------------------------
    // Clears the whole render target (the scissor does not apply). Colour
    // values are 0..1; mask is a set of Context3DClearMask bits.
    void clear(double red = 0.0, double green = 0.0, double blue = 0.0, double alpha = 1.0,
               double depth = 1.0, uint32_t stencil = 0, uint32_t mask = Context3DClearMask::kAll);
    // numTriangles -1 draws to the end of the buffer. Throws rt::Error without
    // a program or with a released buffer.
    void drawTriangles(const std::shared_ptr<IndexBuffer3D>& indexBuffer, int firstIndex = 0,
                       int numTriangles = -1);
    // Shows the back buffer (the window's frame).
    void present();
    // Copies the back buffer (as drawn so far, before present) into the bitmap,
    // from its top-left corner, as far as both extend.
    void drawToBitmapData(BitmapData& destination);

    // Releases every resource. With recreate the owning Stage3D creates a new
    // context and dispatches "context3DCreate" on a later frame (a context loss).
    void dispose(bool recreate = true);

    // ---- wiring (Stage3D, tests) ------------------------------------------------------
    // Called once the context is disposed or lost; `recreate` says whether a
    // new context is wanted.
    using LossHandler = std::function<void(bool recreate)>;
    void setLossHandler(LossHandler handler) { m_LossHandler = std::move(handler); }
    // What a driver reset does: releases everything and reports a loss that
    // wants a new context.
    void simulateContextLoss() { dispose(true); }
    // Where present() puts the back buffer's top-left corner in the window
    // (the Stage3D's x and y, in window pixels).
    void setPresentPosition(double x, double y) {
        m_PresentX = x;
        m_PresentY = y;
    }
    double presentX() const { return m_PresentX; }
    double presentY() const { return m_PresentY; }

protected:
    explicit Context3D(std::string profile);

    // Releases every live resource through onReleaseResource. Backends call it
    // from their destructor, while their GPU side still exists.
    void releaseAllResources();

    // ---- backend hooks (arguments are checked) ----
    virtual std::string driverDescription() const = 0;
    virtual void onConfigureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil) = 0;
    // Creates the GPU side of a new resource; returns its handle.
    virtual uint32_t onCreateResource(Context3DResource& resource) = 0;
    virtual void onReleaseResource(Context3DResource& resource) = 0;
    // `bytes` holds numVertices * data32PerVertex little-endian 32-bit values.
    virtual void onUploadVertices(VertexBuffer3D& buffer, int startVertex, int numVertices,
                                  std::span<const uint8_t> bytes) = 0;
    virtual void onUploadIndices(IndexBuffer3D& buffer, int startOffset,
                                 std::span<const uint16_t> indices) = 0;
    // The program holds both byte codes and their translation.
    virtual void onUploadProgram(Program3D& program) = 0;
    // `data` is one level in the texture format's layout (see Context3DTextureFormat),
    // rows from the top; DXT data is in 4x4 blocks.
    virtual void onUploadTexture(TextureBase& texture, int level, int width, int height,
                                 std::span<const uint8_t> data) = 0;
    virtual void onClear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
                         uint32_t mask) = 0;
    virtual void onDrawTriangles(IndexBuffer3D& indexBuffer, int firstIndex, int numTriangles) = 0;
    virtual void onPresent() = 0;
    // Fills destination from the back buffer, premultiplied ARGB, top row first.
    virtual void onDrawToBitmapData(BitmapData& destination) = 0;
    // Every resource was released already; drop the backend's own objects.
    virtual void onDispose() = 0;
    // Every checked call, for the recording context's log; formatted only
    // when wantsCallLog() is true.
    virtual bool wantsCallLog() const { return false; }
    virtual void onCallLogged(std::string /*entry*/) {}

private:
    friend class Context3DResource;
    friend class VertexBuffer3D;
    friend class IndexBuffer3D;
    friend class Program3D;
    friend class TextureBase;

    void registerResource(Context3DResource& resource);
    void releaseResource(Context3DResource& resource);
    void forgetResource(Context3DResource& resource);
    void checkNotDisposed(const char* call) const;
    void setConstants(Context3DProgramType type, int firstRegister, int numRegisters, const float* data,
                      std::size_t count);
    void logCall(const std::function<std::string()>& format);

    std::string m_Profile;
    bool m_IsErrorCheckingEnabled = false;
    bool m_IsDisposed = false;
    int m_BackBufferWidth = 0;
    int m_BackBufferHeight = 0;
    bool m_HasBackBufferDepth = false;
    Context3DState m_State;
    std::unordered_set<Context3DResource*> m_Resources;
    LossHandler m_LossHandler;
    double m_PresentX = 0;
    double m_PresentY = 0;
};

} // namespace rt
