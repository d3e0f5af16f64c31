/*
 * Carries out the GPU context's operations with OpenGL ES 3. The on... hooks create and fill GL
 * objects, and the GL name they return is the handle that later hooks use to find the bookkeeping
 * in Backend. Clears and draws first bind their target through bindDrawTarget, which also records
 * whether depth and stencil exist, and then set the GL state they depend on again from state().
 * Drawing goes to a texture or to an offscreen back buffer, which is resolved if multisampled
 * before it is presented or read back. Row 0 of each target is the top row, so only presenting to
 * the window flips.
 */
#include "rt/gpu/GLContext3D.h"

#include "rt/gpu/AgalToGlsl.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/gpu/IndexBuffer3D.h"
#include "rt/app/Log.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/VertexBuffer3D.h"
#include "rt/platform/Window.h"
#include "rt/gpu/DxtDecoder.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
// These tokens belong to an extension, so a core ES 3 header need not define them.
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

namespace rt {

namespace {

// Needs a current GL context. ES 3 lists extensions one by one, and comparing whole names keeps a
// longer name with the same beginning from matching.
bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(index)));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

GLenum blendFactor(Context3DBlendFactor factor) {
    switch (factor) {
    case Context3DBlendFactor::One:
        return GL_ONE;
    case Context3DBlendFactor::Zero:
        return GL_ZERO;
    case Context3DBlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case Context3DBlendFactor::OneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Context3DBlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case Context3DBlendFactor::OneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Context3DBlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case Context3DBlendFactor::OneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Context3DBlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case Context3DBlendFactor::OneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new factor is not mapped.
    return GL_ONE;
}

GLenum compareFunction(Context3DCompareMode mode) {
    switch (mode) {
    case Context3DCompareMode::Always:
        return GL_ALWAYS;
    case Context3DCompareMode::Equal:
        return GL_EQUAL;
    case Context3DCompareMode::Greater:
        return GL_GREATER;
    case Context3DCompareMode::GreaterEqual:
        return GL_GEQUAL;
    case Context3DCompareMode::Less:
        return GL_LESS;
    case Context3DCompareMode::LessEqual:
        return GL_LEQUAL;
    case Context3DCompareMode::Never:
        return GL_NEVER;
    case Context3DCompareMode::NotEqual:
        return GL_NOTEQUAL;
    }
    return GL_ALWAYS;
}

// GL counts the terminating null in the length and reports 0 when there is no log; the minimum of
// 1 keeps the buffer terminated. Returning through c_str() cuts the text at the first null, so no
// padding ends up in the error message.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.c_str();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.c_str();
}

// Returns a compiled shader that the caller owns, or throws. The log has to be read before the
// shader is deleted, and the full source goes to the error log because the exception carries only
// the compiler's message.
GLuint compileShader(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled != GL_TRUE) {
        const std::string log = shaderLog(shader);
        glDeleteShader(shader);
        Log::error("GLContext3D", "shader does not compile:\n" + source);
        throw Error("Program3D: the translated " +
                        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        " shader does not compile: " + log,
                    3621);
    }
    return shader;
}

// Levels 0..n-1 of a full mip chain of the size.
int levelCountOf(int width, int height) {
    // The longer side decides: 8x2 halves through 8, 4, 2, 1 and so has 4 levels.
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side >>= 1)
        ++levels;
    return levels;
}

} // namespace

// ---- backend state ------------------------------------------------------------------------

struct GLContext3D::Backend {
    // Kept per GL texture name. The framebuffer and depthStencil stay 0 until the texture is first
    // used as a render target.
    struct TextureInfo {
        int width = 0;
        int height = 0;
        int levels = 1;
        Context3DTextureFormat format = Context3DTextureFormat::Bgra;
        bool isDecoded = false; // DXT kept as RGBA after CPU decoding
        // Bit n is set once level n has content; onUploadTexture derives the sampled range from
        // it.
        uint32_t uploadedLevels = 0;
        GLuint framebuffer = 0;
        GLuint depthStencil = 0;
    };
    // A location of -1 is GL's answer for a uniform the linked program does not use; drawing then
    // skips that upload.
    struct ProgramInfo {
        GLint vertexConstants = -1;
        GLint fragmentConstants = -1;
        GLuint vertexShader = 0;
        GLuint fragmentShader = 0;
    };
    // The plain framebuffer exists in every configuration. The multisampled one is added only when
    // samples is above 0 and has to be resolved into the plain one before its pixels can be read.
    struct BackBuffer {
        int width = 0;
        int height = 0;
        int samples = 0;
        bool hasDepth = false;
        GLuint framebuffer = 0; // single-sampled: read back and presented
        GLuint color = 0;
        GLuint depthStencil = 0;
        GLuint multisampleFramebuffer = 0; // drawn into when samples > 0
        GLuint multisampleColor = 0;
        GLuint multisampleDepthStencil = 0;
        // False while the multisampled buffer may hold drawing that the plain one lacks. Binding
        // the back buffer for drawing clears it, resolving sets it.
        bool isResolved = true;
    };

    std::string rendererName;
    bool hasS3tc = false;
    // One vertex array serves all draws. It also holds the index buffer binding, so it must be
    // bound before an index buffer is.
    GLuint vertexArray = 0;
    BackBuffer backBuffer;
    std::unordered_map<uint32_t, TextureInfo> textures;
    std::unordered_map<uint32_t, ProgramInfo> programs;
    std::unordered_map<uint32_t, GLuint> samplerObjects; // by wrap, mipmap and filter
    // Describes the target bound last by bindDrawTarget, so it is only meaningful after that call.
    bool hasDrawTargetDepth = false;

    // GL ignores the name 0 when deleting, so this also works before the first configuration and
    // without multisampling. Resetting the struct drops the stale names and sets samples back to
    // 0.
    void deleteBackBuffer() {
        const GLuint framebuffers[] = {backBuffer.framebuffer, backBuffer.multisampleFramebuffer};
        glDeleteFramebuffers(2, framebuffers);
        const GLuint renderbuffers[] = {backBuffer.color, backBuffer.depthStencil,
                                        backBuffer.multisampleColor, backBuffer.multisampleDepthStencil};
        glDeleteRenderbuffers(4, renderbuffers);
        backBuffer = {};
    }

    // Makes the multisampled back buffer's pixels readable in the plain one.
    void resolveBackBuffer() {
        if (backBuffer.samples == 0 || backBuffer.isResolved)
            return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.multisampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backBuffer.framebuffer);
        // A multisample resolve needs source and destination rectangles of the same size, so no
        // scaling or flipping can be done here.
        glBlitFramebuffer(0, 0, backBuffer.width, backBuffer.height, 0, 0, backBuffer.width,
                          backBuffer.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        backBuffer.isResolved = true;
    }

    // Sampler objects are shared by all textures and programs and live until onDispose. Four bits
    // are set aside for each option: wrap 1, mipmap 2 and filter 1 give 1 + 32 + 256 = 0x121. A
    // new option needs its own bits, or different settings would share an object.
    GLuint samplerFor(const AgalSampler& sampler) {
        const uint32_t key = static_cast<uint32_t>(sampler.wrap) |
                             static_cast<uint32_t>(sampler.mipmap) << 4 |
                             static_cast<uint32_t>(sampler.filter) << 8;
        if (auto found = samplerObjects.find(key); found != samplerObjects.end())
            return found->second;
        GLuint object = 0;
        glGenSamplers(1, &object);
        const GLint wrap = sampler.wrap == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool isLinear = sampler.filter == 1;
        GLint minFilter = isLinear ? GL_LINEAR : GL_NEAREST;
        // The mipmap option chooses how levels are combined, the filter option how texels within a
        // level are. Any value other than 1 or 2 leaves mipmaps out.
        if (sampler.mipmap == 1)
            minFilter = isLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (sampler.mipmap == 2)
            minFilter = isLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(object, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(object, GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(object, GL_TEXTURE_WRAP_R, wrap);
        glSamplerParameteri(object, GL_TEXTURE_MIN_FILTER, minFilter);
        // Magnification has no mipmap variants; GL rejects them here.
        glSamplerParameteri(object, GL_TEXTURE_MAG_FILTER, isLinear ? GL_LINEAR : GL_NEAREST);
        samplerObjects.emplace(key, object);
        return object;
    }

    // Binds the framebuffer drawing goes to and its viewport.
    void bindDrawTarget(const Context3DState& state) {
        if (state.renderTarget) {
            // at() throws for a handle that onCreateResource did not register as a texture.
            TextureInfo& info = textures.at(state.renderTarget->handle());
            // Made on first use, since most of this cost would be wasted on textures that are only
            // sampled.
            if (!info.framebuffer) {
                glGenFramebuffers(1, &info.framebuffer);
                glBindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                       state.renderTarget->handle(), 0);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
            // The depth buffer is also made on demand, at the size of the texture, and is kept for
            // later use even when a following pass asks for none.
            if (state.renderTargetDepthAndStencil && !info.depthStencil) {
                glGenRenderbuffers(1, &info.depthStencil);
                glBindRenderbuffer(GL_RENDERBUFFER, info.depthStencil);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, info.width, info.height);
            }
            // Attached again at each bind because the same texture can be a target with depth in
            // one pass and without it in the next; renderbuffer 0 detaches it.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      state.renderTargetDepthAndStencil ? info.depthStencil : 0);
            glViewport(0, 0, info.width, info.height);
            hasDrawTargetDepth = state.renderTargetDepthAndStencil;
            // Every level counts as written once drawn into.
            info.uploadedLevels |= 1;
            return;
        }
        if (backBuffer.samples > 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, backBuffer.multisampleFramebuffer);
            // Set before anything is drawn, so a later present or read-back resolves again.
            backBuffer.isResolved = false;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, backBuffer.framebuffer);
        }
        glViewport(0, 0, backBuffer.width, backBuffer.height);
        hasDrawTargetDepth = backBuffer.hasDepth;
    }

    // Sets the scissor test for draws. It runs for each draw because clearing and presenting
    // switch the test off.
    void applyScissor(const Context3DState& state) {
        if (!state.scissor) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        // Row 0 of every target is the top row, so the rectangle needs no flip.
        const Rectangle& rectangle = *state.scissor;
        // Limits the value before the cast, since converting a double beyond the range of GLint is
        // undefined in C++.
        const auto toPixel = [](double value) {
            return static_cast<GLint>(std::clamp(std::round(value), -1.0e6, 1.0e6));
        };
        const GLint left = toPixel(rectangle.x);
        const GLint top = toPixel(rectangle.y);
        // The edges are rounded, not the size, so that neighbouring rectangles meet without gap or
        // overlap. With x 0.4 and width 1.2 the edges are 0 and 2, giving 2 pixels, where rounding
        // the width alone would give 1.
        const GLint right = toPixel(rectangle.x + rectangle.width);
        const GLint bottom = toPixel(rectangle.y + rectangle.height);
        glEnable(GL_SCISSOR_TEST);
        // GL rejects negative sizes, so an inverted rectangle becomes an empty one that lets
        // nothing through.
        glScissor(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
};

// ---- life -------------------------------------------------------------------------------------

std::shared_ptr<GLContext3D> GLContext3D::create(std::shared_ptr<Window> window, const Options& options) {
    return std::make_shared<GLContext3D>(std::move(window), options);
}

GLContext3D::GLContext3D(std::shared_ptr<Window> window, const Options& options)
    : Context3D(options.profile), m_Window(std::move(window)), m_Backend(std::make_unique<Backend>()) {
    // Everything below calls GL. Without a window the caller must already have made a context
    // current.
    if (m_Window)
        m_Window->makeCurrent();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on failure, and a std::string must not be built from null.
    m_Backend->rendererName = renderer ? renderer : "unknown";
    m_Backend->hasS3tc = !options.isS3tcDisabled && hasExtension("GL_EXT_texture_compression_s3tc");
    glGenVertexArrays(1, &m_Backend->vertexArray);
    glBindVertexArray(m_Backend->vertexArray);
    // Pixel rows are passed tightly packed. With the default alignment of 4, a 16-bit texture 3
    // pixels wide would be read at 8 bytes per row instead of 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_BLEND);
    // Front faces wind clockwise as the frame is shown; the frame is shown
    // mirrored from GL's bottom-up rows, so GL sees them counter-clockwise.
    glFrontFace(GL_CCW);
}

// Cleanup happens here rather than being left to the base destructor, because by then m_Backend is
// gone and virtual calls no longer reach this class. Resources go first, while the bookkeeping
// they are looked up in still exists.
GLContext3D::~GLContext3D() {
    if (!isDisposed()) {
        releaseAllResources();
        onDispose();
    }
}

bool GLContext3D::usesS3tc() const {
    return m_Backend->hasS3tc;
}

std::string GLContext3D::driverDescription() const {
    // The 2D framework refuses drivers described as software renderers; a
    // Mesa renderer name may say so even where it is the only GPU there is.
    std::string renderer = m_Backend->rendererName;
    // Replaces each occurrence, matching case: "Software Rasterizer" becomes "CPU Rasterizer". The
    // loop ends because the replacement does not contain the searched word.
    for (std::size_t found = renderer.find("Software"); found != std::string::npos;
         found = renderer.find("Software"))
        renderer.replace(found, 8, "CPU");
    return "OpenGL ES 3 (" + renderer + ")";
}

// Frees the objects that belong to the context itself; buffers, programs and textures are freed by
// onReleaseResource. Emptying the map and zeroing the vertex array name leave nothing to delete
// twice.
void GLContext3D::onDispose() {
    Backend& backend = *m_Backend;
    backend.deleteBackBuffer();
    for (const auto& [key, sampler] : backend.samplerObjects)
        glDeleteSamplers(1, &sampler);
    backend.samplerObjects.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (backend.vertexArray) {
        glDeleteVertexArrays(1, &backend.vertexArray);
        backend.vertexArray = 0;
    }
}

// ---- back buffer --------------------------------------------------------------------------------

void GLContext3D::onConfigureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil) {
    Backend& backend = *m_Backend;
    backend.deleteBackBuffer();
    Backend::BackBuffer& buffer = backend.backBuffer;
    buffer.width = width;
    buffer.height = height;
    buffer.hasDepth = enableDepthAndStencil;
    if (antiAlias > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A request above the driver's limit is lowered: 16 with a limit of 4 gives 4. If the
        // limit is 0, the buffer is simply not multisampled.
        buffer.samples = std::min(antiAlias, static_cast<int>(maxSamples));
    }

    // Creates one complete framebuffer and leaves it bound. A sample count of 0 gives ordinary
    // single-sampled storage, so the same code makes both targets. The names are written straight
    // into the BackBuffer, so deleteBackBuffer can find them even after a throw.
    const auto makeTarget = [&](GLuint& framebuffer, GLuint& color, GLuint& depthStencil, int samples) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (enableDepthAndStencil) {
            glGenRenderbuffers(1, &depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depthStencil);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw Error("GLContext3D: the back buffer of " + std::to_string(width) + " x " +
                            std::to_string(height) + " cannot be made",
                        3600);
    };
    makeTarget(buffer.framebuffer, buffer.color, buffer.depthStencil, 0);
    if (buffer.samples > 0)
        makeTarget(buffer.multisampleFramebuffer, buffer.multisampleColor, buffer.multisampleDepthStencil,
                   buffer.samples);
    // A new back buffer starts transparent black, as the runtime's does.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the colour mask, and both may be left over from an earlier
    // draw. The first clear reaches the framebuffer made last, which is the multisampled one if
    // there is one; the second reaches the plain one.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    // Both buffers now hold the same colour, so there is nothing to resolve.
    buffer.isResolved = true;
}

// ---- resources ----------------------------------------------------------------------------------

uint32_t GLContext3D::onCreateResource(Context3DResource& resource) {
    Backend& backend = *m_Backend;
    switch (resource.resourceKind()) {
    case Context3DResourceKind::VertexBuffer: {
        const auto& buffer = static_cast<VertexBuffer3D&>(resource);
        GLuint name = 0;
        glGenBuffers(1, &name);
        glBindBuffer(GL_ARRAY_BUFFER, name);
        // The size is in 32-bit values: 100 vertices of 5 values take 2000 bytes. The null pointer
        // reserves the memory only.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(buffer.numVertices()) * buffer.data32PerVertex() * 4, nullptr,
                     buffer.bufferUsage() == Context3DBufferUsage::DynamicDraw ? GL_DYNAMIC_DRAW
                                                                               : GL_STATIC_DRAW);
        return name;
    }
    case Context3DResourceKind::IndexBuffer: {
        const auto& buffer = static_cast<IndexBuffer3D&>(resource);
        GLuint name = 0;
        glGenBuffers(1, &name);
        // The element array binding is part of the vertex array, so ours is bound first to keep
        // from changing another one.
        glBindVertexArray(backend.vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.numIndices()) * 2, nullptr,
                     buffer.bufferUsage() == Context3DBufferUsage::DynamicDraw ? GL_DYNAMIC_DRAW
                                                                               : GL_STATIC_DRAW);
        return name;
    }
    case Context3DResourceKind::Program: {
        // The program stays empty until onUploadProgram compiles and links it; the entry with its
        // -1 locations is made now so that lookups succeed.
        const GLuint name = glCreateProgram();
        backend.programs[name] = {};
        return name;
    }
    case Context3DResourceKind::Texture:
    case Context3DResourceKind::RectangleTexture: {
        const auto& texture = static_cast<TextureBase&>(resource);
        Backend::TextureInfo info;
        info.width = texture.width();
        info.height = texture.height();
        info.format = texture.format();
        // Rectangle textures have a single level, others a full chain down to 1x1.
        info.levels = resource.resourceKind() == Context3DResourceKind::Texture
                          ? levelCountOf(info.width, info.height)
                          : 1;
        // Without driver support the blocks are decoded on upload, so the storage stays GL_RGBA8.
        // This has to be settled before the internal format is chosen below.
        info.isDecoded = isCompressed(info.format) && !backend.hasS3tc;
        GLenum internalFormat = GL_RGBA8;
        if (info.format == Context3DTextureFormat::BgraPacked4444)
            internalFormat = GL_RGBA4;
        else if (info.format == Context3DTextureFormat::BgrPacked565)
            internalFormat = GL_RGB565;
        else if (info.format == Context3DTextureFormat::Compressed && !info.isDecoded)
            internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        else if (info.format == Context3DTextureFormat::CompressedAlpha && !info.isDecoded)
            internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // The storage is immutable: size, format and level count are fixed from here on, and
        // uploads only replace contents.
        glTexStorage2D(GL_TEXTURE_2D, info.levels, internalFormat, info.width, info.height);
        // Until more levels arrive, sampling uses level 0 only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        backend.textures[name] = info;
        return name;
    }
    }
    return 0;
}

// Frees the GL object along with everything Backend made for it. Names that are still 0, such as
// the shaders of a program never uploaded or the framebuffer of a texture never drawn into, are
// ignored by GL.
void GLContext3D::onReleaseResource(Context3DResource& resource) {
    Backend& backend = *m_Backend;
    GLuint name = resource.handle();
    switch (resource.resourceKind()) {
    case Context3DResourceKind::VertexBuffer:
    case Context3DResourceKind::IndexBuffer:
        glDeleteBuffers(1, &name);
        break;
    case Context3DResourceKind::Program:
        if (auto found = backend.programs.find(name); found != backend.programs.end()) {
            // A shader still attached is only marked here; GL frees it when the program is deleted
            // below.
            glDeleteShader(found->second.vertexShader);
            glDeleteShader(found->second.fragmentShader);
            backend.programs.erase(found);
        }
        glDeleteProgram(name);
        break;
    case Context3DResourceKind::Texture:
    case Context3DResourceKind::RectangleTexture:
        if (auto found = backend.textures.find(name); found != backend.textures.end()) {
            glDeleteFramebuffers(1, &found->second.framebuffer);
            glDeleteRenderbuffers(1, &found->second.depthStencil);
            backend.textures.erase(found);
        }
        glDeleteTextures(1, &name);
        break;
    }
}

void GLContext3D::onUploadVertices(VertexBuffer3D& buffer, int startVertex, int,
                                   std::span<const uint8_t> bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.handle());
    // The start counts vertices and the offset counts bytes: vertex 10 at 5 values per vertex
    // starts at byte 200. The length comes from the span, so the vertex count parameter goes
    // unused.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(startVertex) * buffer.data32PerVertex() * 4,
                    static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

void GLContext3D::onUploadIndices(IndexBuffer3D& buffer, int startOffset, std::span<const uint16_t> indices) {
    // As at creation, the index buffer must be bound within our own vertex array.
    glBindVertexArray(m_Backend->vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.handle());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(startOffset) * 2,
                    static_cast<GLsizeiptr>(indices.size_bytes()), indices.data());
}

// Compiles, attaches and links the translated shaders, then sets the uniforms that stay the same
// between draws. The program's translation must be present, as it is dereferenced without a check.
void GLContext3D::onUploadProgram(Program3D& program) {
    Backend& backend = *m_Backend;
    const GLuint name = program.handle();
    Backend::ProgramInfo& info = backend.programs[name];
    const AgalProgramPair& translated = *program.translated();
    // Both shaders are compiled before the old ones are touched, so a compile error leaves the
    // program as it was. If the second fails, the first is deleted before the exception goes on.
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, translated.vertexGlsl);
    GLuint fragmentShader = 0;
    try {
        fragmentShader = compileShader(GL_FRAGMENT_SHADER, translated.fragmentGlsl);
    } catch (...) {
        glDeleteShader(vertexShader);
        throw;
    }
    // An ES program takes only one shader of each type, so those of an earlier upload have to come
    // off before the new ones are attached.
    if (info.vertexShader) {
        glDetachShader(name, info.vertexShader);
        glDeleteShader(info.vertexShader);
    }
    if (info.fragmentShader) {
        glDetachShader(name, info.fragmentShader);
        glDeleteShader(info.fragmentShader);
    }
    info.vertexShader = vertexShader;
    info.fragmentShader = fragmentShader;
    glAttachShader(name, vertexShader);
    glAttachShader(name, fragmentShader);
    glLinkProgram(name);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &isLinked);
    if (isLinked != GL_TRUE)
        throw Error("Program3D: the translated shaders do not link: " + programLog(name), 3621);
    // Linking may move uniforms, so the locations are looked up again after each upload.
    info.vertexConstants = glGetUniformLocation(name, "vc");
    info.fragmentConstants = glGetUniformLocation(name, "fc");
    // glUniform calls act on the program in use, hence the glUseProgram first. Linking also resets
    // uniforms, so these values must be set again every time.
    glUseProgram(name);
    glUniform1f(glGetUniformLocation(name, "vexFlipY"), -1.0f);
    // Ties sampler fsN to texture unit N, the unit onDrawTriangles binds sampler N on. Samplers
    // the shaders do not use have no location and are skipped.
    for (int sampler = 0; sampler < Context3DState::kMaxSamplers; ++sampler) {
        const GLint location = glGetUniformLocation(name, ("fs" + std::to_string(sampler)).c_str());
        if (location >= 0)
            glUniform1i(location, sampler);
    }
}

// Converts one level to a layout GL accepts and replaces that whole level, then widens the range
// of levels that may be sampled.
void GLContext3D::onUploadTexture(TextureBase& texture, int level, int width, int height,
                                  std::span<const uint8_t> data) {
    Backend& backend = *m_Backend;
    Backend::TextureInfo& info = backend.textures.at(texture.handle());
    glBindTexture(GL_TEXTURE_2D, texture.handle());
    switch (info.format) {
    case Context3DTextureFormat::Bgra: {
        // Works on a copy because the input is read-only. Swapping the first and third byte turns
        // B, G, R, A into R, G, B, A; the loop condition leaves out an incomplete last pixel.
        std::vector<uint8_t> rgba(data.begin(), data.end());
        for (std::size_t offset = 0; offset + 3 < rgba.size(); offset += 4)
            std::swap(rgba[offset], rgba[offset + 2]);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        break;
    }
    case Context3DTextureFormat::BgraPacked4444: {
        // Ours is 0xARGB; GL wants 0xRGBA.
        std::vector<uint16_t> packed(data.size() / 2);
        for (std::size_t index = 0; index < packed.size(); ++index) {
            const auto value = static_cast<uint16_t>(data[index * 2] | data[index * 2 + 1] << 8);
            // Rotates alpha from the top four bits to the bottom: 0xF123 becomes 0x123F. The cast
            // drops the bits shifted out above 16.
            packed[index] = static_cast<uint16_t>(value << 4 | value >> 12);
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,
                        packed.data());
        break;
    }
    case Context3DTextureFormat::BgrPacked565: {
        // The bit layout already matches GL's. The values are put together from bytes because GL
        // reads them in the host's byte order, while the data is little-endian.
        std::vector<uint16_t> packed(data.size() / 2);
        for (std::size_t index = 0; index < packed.size(); ++index)
            packed[index] = static_cast<uint16_t>(data[index * 2] | data[index * 2 + 1] << 8);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                        packed.data());
        break;
    }
    case Context3DTextureFormat::Compressed:
    case Context3DTextureFormat::CompressedAlpha: {
        const bool isDxt1 = info.format == Context3DTextureFormat::Compressed;
        if (info.isDecoded) {
            const std::vector<uint8_t> rgba = isDxt1 ? DxtDecoder::decodeDxt1(data, width, height)
                                                     : DxtDecoder::decodeDxt5(data, width, height);
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            rgba.data());
        } else {
            glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height,
                                      isDxt1 ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                             : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
                                      static_cast<GLsizei>(data.size()), data.data());
        }
        break;
    }
    }
    info.uploadedLevels |= 1u << level;
    // Sample only the levels uploaded so far without a gap, so that a texture
    // with part of its chain is still complete.
    int maxLevel = 0;
    while (maxLevel + 1 < info.levels && (info.uploadedLevels & (1u << (maxLevel + 1))))
        ++maxLevel;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    // Reading the error can make the driver wait, so it is done only on request. GL keeps an error
    // until it is read, so one reported here may stem from an earlier call.
    if (enableErrorChecking())
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            throw Error("Texture: upload failed with GL error " + std::to_string(error), 3679);
}

// ---- drawing --------------------------------------------------------------------------------------

void GLContext3D::onClear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
                          uint32_t mask) {
    Backend& backend = *m_Backend;
    // Must come first: it sets hasDrawTargetDepth, which the depth and stencil cases below test.
    backend.bindDrawTarget(state());
    GLbitfield bits = 0;
    if (mask & Context3DClearMask::kColor) {
        // A clear respects the current colour mask, so channels masked off keep their values.
        const auto& colorMask = state().colorMask;
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        glClearColor(static_cast<GLfloat>(red), static_cast<GLfloat>(green), static_cast<GLfloat>(blue),
                     static_cast<GLfloat>(alpha));
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((mask & Context3DClearMask::kDepth) && backend.hasDrawTargetDepth) {
        // glClear writes depth only while the depth mask is on, and the last draw may have turned
        // it off. The next draw that uses depth sets the mask again.
        glDepthMask(GL_TRUE);
        glClearDepthf(static_cast<GLfloat>(depth));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((mask & Context3DClearMask::kStencil) && backend.hasDrawTargetDepth) {
        glStencilMask(0xFF);
        // The stencil buffer has 8 bits, so only the low byte counts: 0x1FF clears to 0xFF.
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // Clears cover the whole target whatever scissor is set; the next draw applies the rectangle
    // again.
    glDisable(GL_SCISSOR_TEST);
    if (bits)
        glClear(bits);
    if (enableErrorChecking())
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            throw Error("Context3D.clear: GL error " + std::to_string(error), 3600);
}

// Sets the GL state this draw uses from the recorded state, then issues it. The state must be
// complete beforehand: the program, its translation, and each vertex buffer and texture the
// program uses are dereferenced without a check.
void GLContext3D::onDrawTriangles(IndexBuffer3D& indexBuffer, int firstIndex, int numTriangles) {
    Backend& backend = *m_Backend;
    const Context3DState& current = state();
    const Program3D& program = *current.program;
    const Backend::ProgramInfo& info = backend.programs.at(program.handle());
    const AgalProgramPair& translated = *program.translated();

    backend.bindDrawTarget(current);
    backend.applyScissor(current);
    const auto& colorMask = current.colorMask;
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    // The native layer compositor draws into the same GL context and turns
    // blending off when it is done: enabling it once at creation is not enough.
    glEnable(GL_BLEND);
    // The same factors apply to colour and alpha.
    glBlendFunc(blendFactor(current.sourceFactor), blendFactor(current.destinationFactor));
    if (current.culling == Context3DTriangleFace::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(current.culling == Context3DTriangleFace::Back    ? GL_BACK
                   : current.culling == Context3DTriangleFace::Front ? GL_FRONT
                                                                     : GL_FRONT_AND_BACK);
    }
    // GL writes depth only while the depth test is enabled, so the test must be on even for Always
    // when depthMask is set. It is off when it could neither reject nor write anything, or when
    // the target has no depth buffer.
    const bool isDepthUsed = backend.hasDrawTargetDepth &&
                             (current.depthMask || current.depthCompareMode != Context3DCompareMode::Always);
    if (isDepthUsed) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(current.depthMask ? GL_TRUE : GL_FALSE);
        glDepthFunc(compareFunction(current.depthCompareMode));
    } else {
        glDisable(GL_DEPTH_TEST);
    }

    glUseProgram(program.handle());
    // Uploads only as many constants as the translated shaders declare, counted from the first
    // register.
    if (info.vertexConstants >= 0)
        glUniform4fv(info.vertexConstants, translated.vertexConstantCount, current.vertexConstants.data());
    if (info.fragmentConstants >= 0)
        glUniform4fv(info.fragmentConstants, translated.fragmentConstantCount,
                     current.fragmentConstants.data());

    glBindVertexArray(backend.vertexArray);
    for (int index = 0; index < Context3DState::kMaxAttributes; ++index) {
        const auto location = static_cast<GLuint>(index);
        // The vertex array remembers attributes from earlier draws. One left enabled could still
        // point into a buffer that is now too short or deleted.
        if (!(translated.attributeMask & (1u << index))) {
            glDisableVertexAttribArray(location);
            continue;
        }
        const Context3DVertexAttribute& attribute = current.attributes[static_cast<std::size_t>(index)];
        const VertexBuffer3D& buffer = *attribute.buffer;
        // glVertexAttribPointer records the buffer bound at that moment, so each attribute binds
        // its own buffer first.
        glBindBuffer(GL_ARRAY_BUFFER, buffer.handle());
        const auto stride = static_cast<GLsizei>(buffer.data32PerVertex() * 4);
        // Offsets count 32-bit values, so 3 means byte 12. With a buffer bound, GL takes the
        // pointer argument as a byte offset.
        const auto* offset =
            reinterpret_cast<const void*>(static_cast<uintptr_t>(attribute.bufferOffset) * 4);
        // Bytes4 is normalised, so 255 reaches the shader as 1.0. The other formats are read as
        // plain floats.
        if (attribute.format == Context3DVertexBufferFormat::Bytes4)
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        else
            glVertexAttribPointer(location, componentCount(attribute.format), GL_FLOAT, GL_FALSE, stride,
                                  offset);
        glEnableVertexAttribArray(location);
    }

    for (std::size_t sampler = 0; sampler < translated.samplers.size(); ++sampler) {
        const auto& options = translated.samplers[sampler];
        if (!options)
            continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler));
        glBindTexture(options->dimension == 1 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                      current.samplers[sampler]->handle());
        // A sampler object overrides the wrap and filter settings of the texture itself, so one
        // texture can be sampled differently by different programs. The maximum level still comes
        // from the texture.
        glBindSampler(static_cast<GLuint>(sampler), backend.samplerFor(*options));
    }
    // Uploads bind to whichever unit is active, so unit 0 is made active again rather than leaving
    // the last one used.
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.handle());
    // Counts indices, not triangles, and takes the start in bytes: 2 triangles from index 6 read 6
    // indices from byte 12.
    glDrawElements(GL_TRIANGLES, numTriangles * 3, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 2));
    if (enableErrorChecking())
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            throw Error("Context3D.drawTriangles: GL error " + std::to_string(error), 3600);
}

void GLContext3D::onPresent() {
    Backend& backend = *m_Backend;
    backend.resolveBackBuffer();
    const Backend::BackBuffer& buffer = backend.backBuffer;
    // Without a window the frame stays in the back buffer, already resolved for reading.
    if (!m_Window)
        return;
    m_Window->makeCurrent();
    const int frameHeight = m_Window->frameHeight();
    const auto left = static_cast<GLint>(std::clamp(presentX(), -1.0e6, 1.0e6));
    const auto top = static_cast<GLint>(std::clamp(presentY(), -1.0e6, 1.0e6));
    // Framebuffer 0 is the window's own. The clear and the blit obey the scissor, and the clear
    // also the colour mask, so both are reset first.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Black where the back buffer does not reach; a back buffer over the whole
    // window needs no clear under it.
    if (left > 0 || top > 0 || left + buffer.width < m_Window->frameWidth() || top + buffer.height < frameHeight) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The destination's vertical edges are given in reverse, which makes the blit mirror the
    // image. With a frame 600 high, top 20 and a buffer 400 high, row 0 lands at y 580 and the
    // last row ends at 180.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.framebuffer);
    // Our row 0 is the top; the window's is the bottom.
    glBlitFramebuffer(0, 0, buffer.width, buffer.height, left, frameHeight - top, left + buffer.width,
                      frameHeight - top - buffer.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_Window->notePresented();
}

// Copies the top-left part that the back buffer and the bitmap share. Bitmap pixels outside it
// keep their values, and an empty overlap changes nothing.
void GLContext3D::onDrawToBitmapData(BitmapData& destination) {
    Backend& backend = *m_Backend;
    backend.resolveBackBuffer();
    const Backend::BackBuffer& buffer = backend.backBuffer;
    const int width = std::min(destination.width(), buffer.width);
    const int height = std::min(destination.height(), buffer.height);
    if (width <= 0 || height <= 0)
        return;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.framebuffer);
    // Row 0 is already the top, so no flip is needed, and the pack alignment of 1 set at creation
    // matches this tightly packed buffer.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The frame holds premultiplied colour already, as the bitmap stores it.
    std::span<uint32_t> pixels = destination.pixels();
    // An opaque bitmap gets alpha 255 in each copied pixel, whatever the frame holds.
    const uint32_t alphaFloor = destination.transparent() ? 0 : 0xFF000000u;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The source steps by the shared width, the destination by its own full width. Bytes
            // 30, 20, 10, FF (hex) become 0xFF302010.
            const uint8_t* pixel = &rgba[(static_cast<std::size_t>(row) * width + column) * 4];
            pixels[static_cast<std::size_t>(row) * destination.width() + column] =
                (static_cast<uint32_t>(pixel[3]) << 24 | static_cast<uint32_t>(pixel[0]) << 16 |
                 static_cast<uint32_t>(pixel[1]) << 8 | pixel[2]) |
                alphaFloor;
        }
    }
}

} // namespace rt
