#pragma once

// A headless window shared by the tests that render through OpenGL ES, and
// a small scene (a full-screen quad) to draw with.

#include "rt/image/BitmapData.h"
#include "rt/gpu/GLContext3D.h"
#include "rt/gpu/IndexBuffer3D.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/VertexBuffer3D.h"
#include "rt/platform/Window.h"

#include "AgalBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

struct GLTestWindow {
    std::shared_ptr<rt::Window> window;
    std::string error;
};

// Made once per test program (an EGL context is slow to make with a software
// renderer) and never destroyed: closing it at exit unloads the GL driver
// before the leak checker runs, and the driver's one-time allocations would
// then be reported as leaks.
//
// Mesa's software renderer is told to draw on the calling thread and to keep
// no shader cache: otherwise two worker threads per core are alive, and the
// cache's writer thread is just ending (Mesa stops it in its own exit
// handler), when the leak checker stops every thread at exit, and its tracer
// now and then crashes there. The tests' tiny frames gain nothing from worker
// threads. A value set by hand in the environment wins.
inline const GLTestWindow& glTestWindow() {
    static const GLTestWindow* const s_Window = [] {
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        rt::WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.isHeadless = true;
        rt::Window::CreateResult result = rt::Window::create(options);
        return new GLTestWindow{result.window, result.error};
    }();
    return *s_Window;
}

#define VEX_REQUIRE_GL()                                                                                     \
    do {                                                                                                     \
        if (!::vex::test::glTestWindow().window)                                                             \
            GTEST_SKIP() << "no OpenGL ES 3 context here: " << ::vex::test::glTestWindow().error;            \
    } while (false)

// Straight 0xAARRGGBB within a tolerance per channel.
inline ::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference =
            static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(difference) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// A GL context with a 32 x 32 back buffer and a full-screen quad whose
// vertices carry position (va0, float2) and texture coordinates (va1,
// float2): top-left (0, 0), bottom-right (1, 1).
class GLScene {
public:
    static constexpr int kSize = 32;

    explicit GLScene(rt::GLContext3D::Options options = {}) {
        context = rt::GLContext3D::create(glTestWindow().window, options);
        context->configureBackBuffer(kSize, kSize, 0, false);
        quad = context->createVertexBuffer(4, 4);
        const std::array<float, 16> vertices{-1, 1, 0, 0, 1, 1, 1, 0, -1, -1, 0, 1, 1, -1, 1, 1};
        quad->uploadFromVector(std::span<const float>(vertices), 0, 4);
        indices = context->createIndexBuffer(6);
        const std::array<uint16_t, 6> triangles{0, 1, 2, 1, 3, 2};
        indices->uploadFromVector(std::span<const uint16_t>(triangles), 0, 6);
    }

    // "mov op, va0; mov v0, va1"
    static std::vector<uint8_t> passThroughVertexProgram() {
        using namespace agal;
        Program program(false);
        program.op2(0x00, reg(kOutput, 0), reg(kAttribute, 0));
        program.op2(0x00, reg(kVarying, 0), reg(kAttribute, 1));
        return program.bytes();
    }

    std::shared_ptr<rt::Program3D>
    makeProgram(const std::vector<uint8_t>& fragment,
                const std::vector<uint8_t>& vertex = passThroughVertexProgram()) {
        auto program = context->createProgram();
        program->upload(vertex, fragment);
        return program;
    }

    // Draws the quad with the program (its attributes bound as above).
    void draw(const std::shared_ptr<rt::Program3D>& program) {
        context->setProgram(program);
        context->setVertexBufferAt(0, quad, 0, "float2");
        context->setVertexBufferAt(1, quad, 2, "float2");
        context->drawTriangles(indices);
    }

    std::shared_ptr<rt::BitmapData> readBack() {
        auto bitmap = rt::BitmapData::create(kSize, kSize, true, 0);
        context->drawToBitmapData(*bitmap);
        return bitmap;
    }

    std::shared_ptr<rt::GLContext3D> context;
    std::shared_ptr<rt::VertexBuffer3D> quad;
    std::shared_ptr<rt::IndexBuffer3D> indices;
};

} // namespace vex::test
