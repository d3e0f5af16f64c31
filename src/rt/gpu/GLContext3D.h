#pragma once

#include "rt/gpu/Context3D.h"

#include <memory>
#include <string>

namespace rt {

class Window;

// The GPU context on OpenGL ES 3.
//
// Drawing always goes to framebuffer objects of our own: the back buffer is
// one (multisampled when antiAlias asks, resolved before reading), each
// render-target texture gets one. Every program flips clip-space y, so row 0
// of every target is the runtime's top row: textures uploaded top row first
// and textures drawn into sample the same way, scissor rectangles need no
// flip, and read-back is a plain copy. present() copies the back buffer into
// the window at the Stage3D's position, turned right way up.
//
// Programs are translated from the shader byte code to GLSL ES 3.00 once, at
// upload. DXT textures use GL_EXT_texture_compression_s3tc where the driver
// has it and are decoded on the CPU otherwise.
class GLContext3D : public Context3D {
public:
    struct Options {
        std::string profile = "baseline";
        // Decode DXT on the CPU even when the driver could take it (tests).
        bool isS3tcDisabled = false;
    };

    // The window's GL context must be current on this thread (Window::create
    // leaves it so).
    static std::shared_ptr<GLContext3D> create(std::shared_ptr<Window> window, const Options& options);
    GLContext3D(std::shared_ptr<Window> window, const Options& options);
    ~GLContext3D() override;

    // Whether DXT textures go to the GPU compressed.
    bool usesS3tc() const;

protected:
    std::string driverDescription() const override;
    void onConfigureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil) override;
    uint32_t onCreateResource(Context3DResource& resource) override;
    void onReleaseResource(Context3DResource& resource) override;
    void onUploadVertices(VertexBuffer3D& buffer, int startVertex, int numVertices,
                          std::span<const uint8_t> bytes) override;
    void onUploadIndices(IndexBuffer3D& buffer, int startOffset, std::span<const uint16_t> indices) override;
    void onUploadProgram(Program3D& program) override;
    void onUploadTexture(TextureBase& texture, int level, int width, int height,
                         std::span<const uint8_t> data) override;
    void onClear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
                 uint32_t mask) override;
    void onDrawTriangles(IndexBuffer3D& indexBuffer, int firstIndex, int numTriangles) override;
    void onPresent() override;
    void onDrawToBitmapData(BitmapData& destination) override;
    void onDispose() override;

private:
    struct Backend;
    std::shared_ptr<Window> m_Window;
    std::unique_ptr<Backend> m_Backend;
};

} // namespace rt
