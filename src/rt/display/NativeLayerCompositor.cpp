#include "rt/display/NativeLayerCompositor.h"

#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/platform/NativeStage.h"
#include "rt/lang/Num.h"
#include "rt/image/PngWriter.h"
#include "rt/platform/Window.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <string>

namespace rt {

namespace {

constexpr const char* kNativeLayerCompositorLog = "NativeLayerCompositor";

// After the GPU layer presents (in "enterFrame"), before the window shows the
// frame (order 1000).
constexpr int kRenderOrder = 500;
// Before the window pumps input and anything draws.
constexpr int kPumpOrder = -1000;

// The layer's pixels are 0xAARRGGBB words: in memory B, G, R, A. They go up
// as RGBA bytes and the shader swaps red and blue back.
constexpr const char* kVertexShader = R"(#version 300 es
in vec2 position;
out vec2 textureCoordinate;
void main() {
    textureCoordinate = position;
    gl_Position = vec4(position.x * 2.0 - 1.0, 1.0 - position.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D layer;
in vec2 textureCoordinate;
out vec4 color;
void main() {
    color = texture(layer, textureCoordinate).bgra;
}
)";

// The layer's uploads set the pixel-store state they need; the GPU layer
// shares the GL context and uploads with its own (tightly packed rows), so the
// state is put back as it was when the upload ends, whichever way it ends.
class UnpackStateScope {
public:
    UnpackStateScope() {
        for (size_t index = 0; index < kNames.size(); ++index)
            glGetIntegerv(kNames[index], &m_Values[index]);
    }
    ~UnpackStateScope() {
        for (size_t index = 0; index < kNames.size(); ++index)
            glPixelStorei(kNames[index], m_Values[index]);
    }
    UnpackStateScope(const UnpackStateScope&) = delete;
    UnpackStateScope& operator=(const UnpackStateScope&) = delete;

private:
    static constexpr std::array<GLenum, 4> kNames = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH,
                                                     GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS};
    std::array<GLint, 4> m_Values{};
};

GLuint compileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (!isCompiled) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error(kNativeLayerCompositorLog, std::string("shader does not compile: ") + log);
    }
    return shader;
}

} // namespace

struct NativeLayerCompositor::GL {
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;

    GL() {
        vertexShader = compileShader(GL_VERTEX_SHADER, kVertexShader);
        fragmentShader = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        program = glCreateProgram();
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glBindAttribLocation(program, 0, "position");
        glLinkProgram(program);
        // The layer always sits in texture unit 0; uniforms stay with the program.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "layer"), 0);
        glUseProgram(0);
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    ~GL() {
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
    }

    GL(const GL&) = delete;
    GL& operator=(const GL&) = delete;
};

NativeLayerCompositor::NativeLayerCompositor(std::shared_ptr<Window> window, std::shared_ptr<NativeStage> stage)
    : m_Window(std::move(window)), m_Stage(stage) {}

NativeLayerCompositor::~NativeLayerCompositor() {
    detach();
    if (m_GL)
        m_Window->makeCurrent();
}

void NativeLayerCompositor::attach(Application& application) {
    detach();
    m_Application = &application;
    m_PumpHook = ScopedHook(application, application.addPumpHook([this] { clearFrame(); }, kPumpOrder));
    m_RenderHook = ScopedHook(application, application.addRenderHook([this] { composite(); }, kRenderOrder));
}

void NativeLayerCompositor::detach() {
    m_PumpHook.reset();
    m_RenderHook.reset();
    m_Application = nullptr;
}

void NativeLayerCompositor::clearFrame() {
    const auto stage = m_Stage.lock();
    if (!stage)
        return;
    m_Window->makeCurrent();
    const uint32_t color = stage->color();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void NativeLayerCompositor::composite() {
    const auto stage = m_Stage.lock();
    if (!stage)
        return;
    m_Window->makeCurrent();
    const Rectangle changed = stage->renderLayer();
    const BitmapData& layer = *stage->layer();
    if (!m_GL)
        m_GL = std::make_unique<GL>();
    GL& gl = *m_GL;

    glActiveTexture(GL_TEXTURE0);
    const UnpackStateScope unpackState;
    if (!gl.texture || gl.textureWidth != layer.width() || gl.textureHeight != layer.height()) {
        glDeleteTextures(1, &gl.texture);
        glGenTextures(1, &gl.texture);
        glBindTexture(GL_TEXTURE_2D, gl.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, layer.width(), layer.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     layer.pixels().data());
        gl.textureWidth = layer.width();
        gl.textureHeight = layer.height();
        m_LastUploadPixels = static_cast<int64_t>(layer.width()) * layer.height();
        ++m_UploadCount;
    } else if (!changed.isEmpty()) {
        // Only the redrawn areas travel to the GPU, not everything between them.
        glBindTexture(GL_TEXTURE_2D, gl.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, layer.width());
        m_LastUploadPixels = 0;
        for (const Rectangle& area : stage->changedAreas()) {
            const int left = num::toIntClamped(area.x);
            const int top = num::toIntClamped(area.y);
            const int width = num::toIntClamped(area.width);
            const int height = num::toIntClamped(area.height);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, left);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, top);
            glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            layer.pixels().data());
            m_LastUploadPixels += static_cast<int64_t>(width) * height;
        }
        ++m_UploadCount;
    } else {
        m_LastUploadPixels = 0;
    }

    if (stage->hasLayerContent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The stage's top-left is the window's top-left; GL counts rows from the bottom.
        glViewport(0, m_Window->frameHeight() - layer.height(), layer.width(), layer.height());
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(gl.program);
        glBindTexture(GL_TEXTURE_2D, gl.texture);
        glBindSampler(0, 0);
        glBindVertexArray(gl.vertexArray);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    m_Window->notePresented();
    writeScreenshotIfDue();
}

void NativeLayerCompositor::waitForGpu() {
    m_Window->makeCurrent();
    glFinish();
}

void NativeLayerCompositor::writeScreenshotIfDue() {
    if (m_IsScreenshotPending) {
        writeScreenshotNow();
        return;
    }
    if (m_IsScreenshotWritten || !m_Application)
        return;
    const Config& config = Config::instance();
    const std::string path = config.getString("screenshotPath");
    const uint32_t frameLimit = config.getUint("frameLimit");
    if (path.empty() || frameLimit == 0 || m_Application->frameCount() < frameLimit)
        return;
    writeScreenshotNow();
}

void NativeLayerCompositor::writeScreenshot() {
    if (m_IsScreenshotWritten || Config::instance().getString("screenshotPath").empty())
        return;
    if (m_Window->isHeadless())
        writeScreenshotNow();
    else
        m_IsScreenshotPending = true;
}

// Reads the frame just composited, before the window shows it.
void NativeLayerCompositor::writeScreenshotNow() {
    m_IsScreenshotPending = false;
    if (m_IsScreenshotWritten)
        return;
    const std::string path = Config::instance().getString("screenshotPath");
    if (path.empty())
        return;
    m_IsScreenshotWritten = true;
    const FileWriteResult written = PngWriter::write(*m_Window->readFrame(), path);
    if (!written)
        Log::error(kNativeLayerCompositorLog, "cannot write the screenshot: " + written.error);
    else
        Log::info(kNativeLayerCompositorLog,
                  "wrote frame " + std::to_string(m_Application ? m_Application->frameCount() : 0) + " to " + path);
}

} // namespace rt
