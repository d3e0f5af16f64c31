/*
 * Draws a CPU-rendered stage layer over whatever the window already shows, once per frame from a
 * render hook. Each pass asks the stage for its changed areas, copies just those into a GL
 * texture, reclassifies the tiles they touch, and draws the tiles that hold something: opaque ones
 * without blending, the rest blended. The tile grid and the texture are sized together, so a new
 * layer size resets both and uploads the whole layer. GL objects are made on the first pass, once
 * the window's context is current. A screenshot, when due, is read back at the end of the pass,
 * after the drawing.
 */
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
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace rt {

namespace {

constexpr const char* kNativeLayerCompositorLog = "NativeLayerCompositor";

// After the GPU layer presents (in "enterFrame"), before the window shows the
// frame (order 1000).
constexpr int kRenderOrder = 500;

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

// Worked through: pixel 0xFF112233 lies in memory as 33 22 11 FF, so it samples as red 0x33, green
// 0x22, blue 0x11. The bgra swizzle gives back red 0x11, green 0x22, blue 0x33.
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
    // Reads the state of whichever context is current, so the scope must begin after makeCurrent
    // and before the first glPixelStorei of the upload.
    UnpackStateScope() {
        for (size_t index = 0; index < kNames.size(); ++index)
            glGetIntegerv(kNames[index], &m_Values[index]);
    }
    ~UnpackStateScope() {
        for (size_t index = 0; index < kNames.size(); ++index)
            glPixelStorei(kNames[index], m_Values[index]);
    }
    // A copy would put the saved state back a second time, at some later and unrelated moment.
    UnpackStateScope(const UnpackStateScope&) = delete;
    UnpackStateScope& operator=(const UnpackStateScope&) = delete;

private:
    // m_Values is matched to these names by index: a name added here needs the array size of both
    // raised.
    static constexpr std::array<GLenum, 4> kNames = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH,
                                                     GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS};
    std::array<GLint, 4> m_Values{};
};

// Needs a current context. A failed compile is logged and the handle is still returned, so the
// caller owns a shader to delete whatever the result.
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

// What each tile of the layer holds, and the triangles that draw the tiles
// with something in them (runs of like tiles in a row as one quad).
struct NativeLayerCompositor::Tiles {
    enum Kind : uint8_t { kClear, kOpaque, kBlended };

    // The layer's size in pixels at the last resize. classify uses width as the row stride, so it
    // must match the layer passed in.
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> kinds;
    // Positions in layer units (0 to 1): the opaque runs' triangles, then the blended ones'.
    std::vector<float> vertices;
    // The opaque count doubles as the index of the first blended vertex in the shared buffer.
    int opaqueVertexCount = 0;
    int blendedVertexCount = 0;
    // Areas of the tile runs drawn, not counts of visible pixels: a blended tile with one visible
    // pixel counts in full.
    int64_t opaquePixels = 0;
    int64_t blendedPixels = 0;
    // Two separate steps: needsRebuild means a tile's kind changed and the vertices are stale;
    // needsUpload means the vertices are newer than the GL buffer. The second stays set through
    // frames that draw nothing.
    bool needsRebuild = true;
    bool needsUpload = true;

    void resize(const BitmapData& layer) {
        width = layer.width();
        height = layer.height();
        // Rounds up so that a partial tile at the edge gets its own column: a width of two tiles
        // plus one pixel gives three columns, the last one pixel wide.
        columns = (width + kTileSize - 1) / kTileSize;
        rows = (height + kTileSize - 1) / kTileSize;
        kinds.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kClear);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                classify(layer, column, row);
        }
        // Set even if no tile differed from kClear: a layer that is now wholly clear must still
        // drop the old triangles, and the positions depend on the new size.
        needsRebuild = true;
    }

    void classifyArea(const BitmapData& layer, const Rectangle& area) {
        if (area.isEmpty() || columns == 0)
            return;
        // Tile bounds are inclusive and rounded outwards. An area with x 10 and width 5 covers
        // pixels 10 to 14, hence the ceil minus 1; without it, an area ending exactly on a tile
        // border would also scan the next tile. The clamp keeps areas that reach past the layer
        // inside the grid.
        const int left = std::clamp(num::toIntClamped(std::floor(area.x)) / kTileSize, 0, columns - 1);
        const int top = std::clamp(num::toIntClamped(std::floor(area.y)) / kTileSize, 0, rows - 1);
        const int right = std::clamp(num::toIntClamped(std::ceil(area.x + area.width) - 1) / kTileSize, 0, columns - 1);
        const int bottom = std::clamp(num::toIntClamped(std::ceil(area.y + area.height) - 1) / kTileSize, 0, rows - 1);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column)
                classify(layer, column, row);
        }
    }

    // Scans one tile and flags a rebuild only if its kind changed, so redrawing an opaque tile
    // with other opaque pixels leaves the vertices alone.
    void classify(const BitmapData& layer, int column, int row) {
        const std::span<const uint32_t> pixels = layer.pixels();
        const int x0 = column * kTileSize;
        const int y0 = row * kTileSize;
        const int x1 = std::min(x0 + kTileSize, width);
        const int y1 = std::min(y0 + kTileSize, height);
        bool isClear = true;
        bool isOpaque = true;
        // Stops at the first row that rules out both clear and opaque, since the tile can then
        // only be blended.
        for (int y = y0; y < y1 && (isClear || isOpaque); ++y) {
            const uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            // OR finds a bit set in some pixel, AND finds alpha bits missing from some pixel. A
            // row of 0xFF112233 and 0x80000000 leaves 0x80000000 in all, so the tile is not
            // opaque, and a non-zero any, so it is not clear.
            uint32_t any = 0;
            uint32_t all = 0xFF000000u;
            for (int x = x0; x < x1; ++x) {
                any |= line[x];
                all &= line[x];
            }
            // Tests the whole word, not just alpha: the blend adds source colour unscaled, so a
            // pixel with zero alpha but some colour would still show.
            isClear = isClear && any == 0;
            isOpaque = isOpaque && (all & 0xFF000000u) == 0xFF000000u;
        }
        uint8_t& kind = kinds[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + column];
        const uint8_t next = isClear ? kClear : isOpaque ? kOpaque : kBlended;
        if (kind != next) {
            kind = next;
            needsRebuild = true;
        }
    }

    // Turns the kinds into quads, joining equal neighbours within a row. A row of clear, opaque,
    // opaque, blended gives two quads: 6 opaque vertices and 6 blended ones.
    void rebuild() {
        needsRebuild = false;
        needsUpload = true;
        vertices.clear();
        opaquePixels = 0;
        blendedPixels = 0;
        std::vector<float> blended;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns;) {
                const uint8_t kind = kinds[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + column];
                int end = column + 1;
                while (end < columns &&
                       kinds[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + end] == kind)
                    ++end;
                if (kind != kClear) {
                    const int x0 = column * kTileSize;
                    // The last column and row may be partial, so quads are cut at the layer's
                    // edge; otherwise positions would pass 1 and the pixel totals would be too
                    // high.
                    const int x1 = std::min(end * kTileSize, width);
                    const int y0 = row * kTileSize;
                    const int y1 = std::min((row + 1) * kTileSize, height);
                    const float left = static_cast<float>(x0) / static_cast<float>(width);
                    const float right = static_cast<float>(x1) / static_cast<float>(width);
                    const float top = static_cast<float>(y0) / static_cast<float>(height);
                    const float bottom = static_cast<float>(y1) / static_cast<float>(height);
                    std::vector<float>& into = kind == kOpaque ? vertices : blended;
                    // Two triangles, six x and y pairs. The same pairs serve as texture
                    // coordinates in the vertex shader.
                    into.insert(into.end(), {left, top, right, top, left, bottom, right, top, right, bottom, left, bottom});
                    (kind == kOpaque ? opaquePixels : blendedPixels) += static_cast<int64_t>(x1 - x0) * (y1 - y0);
                }
                column = end;
            }
        }
        // Counted before the blended vertices are appended, so that it covers the opaque ones
        // alone. Two floats make one vertex.
        opaqueVertexCount = static_cast<int>(vertices.size() / 2);
        blendedVertexCount = static_cast<int>(blended.size() / 2);
        vertices.insert(vertices.end(), blended.begin(), blended.end());
    }
};

// Owns the GL objects. Both construction and destruction need the window's context to be current.
struct NativeLayerCompositor::GL {
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint tileArray = 0;
    GLuint tileBuffer = 0;
    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;

    GL() {
        vertexShader = compileShader(GL_VERTEX_SHADER, kVertexShader);
        fragmentShader = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        program = glCreateProgram();
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        // An attribute location takes effect at link time, so this must come before glLinkProgram.
        // Location 0 is the one the vertex array sets up below.
        glBindAttribLocation(program, 0, "position");
        glLinkProgram(program);
        // The layer always sits in texture unit 0; uniforms stay with the program.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "layer"), 0);
        glUseProgram(0);
        glGenVertexArrays(1, &tileArray);
        glGenBuffers(1, &tileBuffer);
        glBindVertexArray(tileArray);
        glBindBuffer(GL_ARRAY_BUFFER, tileBuffer);
        glEnableVertexAttribArray(0);
        // The vertex array remembers the buffer bound at this call, so drawing later needs only
        // the vertex array. Stride 0 means tightly packed pairs of floats.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    ~GL() {
        glDeleteBuffers(1, &tileBuffer);
        glDeleteVertexArrays(1, &tileArray);
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
    }

    GL(const GL&) = delete;
    GL& operator=(const GL&) = delete;
};

// The window is shared and kept alive; the stage is held weakly, and each use locks it and gives
// up if it is gone.
NativeLayerCompositor::NativeLayerCompositor(std::shared_ptr<Window> window, std::shared_ptr<NativeStage> stage)
    : m_Window(std::move(window)), m_Stage(stage) {}

// Members are destroyed after this body, so making the context current here lets the GL objects be
// deleted in the right context.
NativeLayerCompositor::~NativeLayerCompositor() {
    detach();
    if (m_GL)
        m_Window->makeCurrent();
}

// Detaching first keeps a second attach from leaving two hooks. The hook captures this, so it must
// not outlive the compositor; the destructor detaches for that reason.
void NativeLayerCompositor::attach(Application& application) {
    detach();
    m_Application = &application;
    m_RenderHook = ScopedHook(application, application.addRenderHook([this] { composite(); }, kRenderOrder));
}

void NativeLayerCompositor::detach() {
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
    // Both the scissor and the colour mask limit glClear, and other users of the shared context
    // may have left them set.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Takes red, green and blue from 0xRRGGBB and ignores higher bits: 0x336699 becomes 0.2, 0.4,
    // 0.6. Alpha is fixed at 1.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void NativeLayerCompositor::composite() {
    const auto stage = m_Stage.lock();
    if (!stage)
        return;
    m_Window->makeCurrent();
    // A GPU layer that presented this frame has covered the window already
    // (its present clears where it does not reach): the stage colour shows
    // only in a frame without one.
    if (!m_Window->hasPresentedFrame())
        clearFrame();
    // Renders before the layer is read, so the areas and the pixels belong to the same frame. The
    // layer is used unchecked and must exist after this call.
    const Rectangle changed = stage->renderLayer();
    const BitmapData& layer = *stage->layer();
    if (!m_GL)
        m_GL = std::make_unique<GL>();
    GL& gl = *m_GL;

    // The texture binds below act on the active unit, and the shader samples unit 0.
    glActiveTexture(GL_TEXTURE0);
    const UnpackStateScope unpackState;
    // True on the first pass and after a size change. Storage is then made anew and filled whole,
    // whatever the changed areas say. Deleting texture 0 on the first pass is ignored by GL.
    if (!gl.texture || gl.textureWidth != layer.width() || gl.textureHeight != layer.height()) {
        glDeleteTextures(1, &gl.texture);
        glGenTextures(1, &gl.texture);
        glBindTexture(GL_TEXTURE_2D, gl.texture);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete. Nearest suits a viewport the size of the layer, one texel to a pixel.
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
        if (!m_Tiles)
            m_Tiles = std::make_unique<Tiles>();
        m_Tiles->resize(layer);
    } else if (!changed.isEmpty()) {
        // Only the redrawn areas travel to the GPU, not everything between them.
        glBindTexture(GL_TEXTURE_2D, gl.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Row length and skips let GL pick an area out of the full layer without a copy. With a
        // width of 800, left 10 and top 2, reading starts (2 * 800 + 10) * 4 = 6440 bytes in.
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
            // Keeps the tile kinds in step with the texture. m_Tiles exists here, because this
            // branch needs a texture and the branch that makes one also makes the tiles.
            m_Tiles->classifyArea(layer, area);
        }
        // Counts passes that uploaded, not areas.
        ++m_UploadCount;
    } else {
        m_LastUploadPixels = 0;
    }

    Tiles& tiles = *m_Tiles;
    if (tiles.needsRebuild)
        tiles.rebuild();
    m_LastBlendedPixels = 0;
    m_LastOpaquePixels = 0;
    if (stage->hasLayerContent() && tiles.opaqueVertexCount + tiles.blendedVertexCount > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The stage's top-left is the window's top-left; GL counts rows from the bottom.
        glViewport(0, m_Window->frameHeight() - layer.height(), layer.width(), layer.height());
        // The context is shared, so state that could discard or cut the quads is switched off here
        // rather than assumed.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(gl.program);
        glBindTexture(GL_TEXTURE_2D, gl.texture);
        // A sampler object left on unit 0 would override the filter and wrap modes set on the
        // texture.
        glBindSampler(0, 0);
        glBindVertexArray(gl.tileArray);
        if (tiles.needsUpload) {
            tiles.needsUpload = false;
            glBindBuffer(GL_ARRAY_BUFFER, gl.tileBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tiles.vertices.size() * sizeof(float)),
                         tiles.vertices.data(), GL_DYNAMIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        // Opaque pixels cover what is below them: blending them would change nothing.
        if (tiles.opaqueVertexCount > 0) {
            glDisable(GL_BLEND);
            glDrawArrays(GL_TRIANGLES, 0, tiles.opaqueVertexCount);
            m_LastOpaquePixels = tiles.opaquePixels;
        }
        if (tiles.blendedVertexCount > 0) {
            glEnable(GL_BLEND);
            // Treats colours as already multiplied by alpha: a source channel of 128 with alpha
            // 128 over 100 gives 128 + 100 * (1 - 128/255), about 178.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, tiles.opaqueVertexCount, tiles.blendedVertexCount);
            m_LastBlendedPixels = tiles.blendedPixels;
        }
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Comes after the drawing and before the screenshot, which reads the finished frame.
    m_Window->notePresented();
    writeScreenshotIfDue();
}

// Blocks until the GPU has completed the commands issued so far in this context.
void NativeLayerCompositor::waitForGpu() {
    m_Window->makeCurrent();
    glFinish();
}

// A pending request wins over the frame limit and works even when detached. Otherwise the first
// pass at or past the limit writes the file; a limit of 0 turns this off.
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

// Headless, the frame is read at once. With a visible window the request waits for the next
// composite, and does nothing until one happens.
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
    // Set before the write, so a failed write is logged once and not tried again on every later
    // frame.
    m_IsScreenshotWritten = true;
    const FileWriteResult written = PngWriter::write(*m_Window->readFrame(), path);
    if (!written)
        Log::error(kNativeLayerCompositorLog, "cannot write the screenshot: " + written.error);
    else
        Log::info(kNativeLayerCompositorLog,
                  "wrote frame " + std::to_string(m_Application ? m_Application->frameCount() : 0) + " to " + path);
}

} // namespace rt
