/*
 * Validates the calls of a 3D rendering context, keeps the resulting state in m_State and hands
 * the device work to backend hooks such as onClear, onDrawTriangles and onPresent. Setters only
 * check and store; clear, drawTriangles, present and drawToBitmapData are where the stored state
 * matters, so a draw checks again that the bound resources still belong to this context. Created
 * resources are returned as shared pointers, while the context lists them in m_Resources as raw
 * pointers and cuts the link on release. A back buffer must be configured before presenting, or
 * before drawing without a texture target. After dispose the calls that use checkNotDisposed
 * throw.
 */
#include "rt/gpu/Context3D.h"

#include "rt/gpu/AgalToGlsl.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/gpu/IndexBuffer3D.h"
#include "rt/geom/Matrix3D.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/RectangleTexture.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/VertexBuffer3D.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace rt {

namespace {

// The runtime's limits on buffers.
constexpr int kMaxVertices = 65535;
constexpr int kMaxData32PerVertex = 64;
// The limit need not be a whole number of triangles: 524287 indices hold 174762 triangles with one
// index left over.
constexpr int kMaxIndices = 524287;

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "standardConstrained" passes, "baseline" does not.
bool isStandardProfile(const std::string& profile) {
    return profile.rfind("standard", 0) == 0;
}

// A power of two has a single bit set, so clearing its lowest bit gives 0: 64 & 63 is 0, but 96 &
// 95 is 64. The test for a positive value is needed because 0 & -1 is 0 as well.
bool isPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// Being marked noreturn, it lets callers dereference their optional right after the failed-parse
// branch without an else.
[[noreturn]] void throwBadName(const char* call, const char* parameter, std::string_view value) {
    throw ArgumentError(std::string("Context3D.") + call + ": parameter " + parameter +
                            " must be one of the accepted values, not \"" + std::string(value) + "\"",
                        2008);
}

// Gives the name a resource has in the call log. The handle is assigned in registerResource, so
// the create methods must register before they log.
template <typename T> std::string handleText(const std::shared_ptr<T>& resource) {
    if (!resource)
        return "null";
    return "#" + std::to_string(resource->handle());
}

// A default stream prints up to six significant digits, so a float 0.1 appears as 0.1 although its
// double value is slightly larger. Logged numbers are therefore rounded, not exact copies.
std::string numberText(double value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// The call argument is the public method's name, so that the error names what the caller used and
// not this helper.
Context3DProgramType parseProgramTypeOrThrow(const char* call, std::string_view name) {
    const auto type = parseProgramType(name);
    if (!type)
        throwBadName(call, "programType", name);
    return *type;
}

} // namespace

// ---- life ---------------------------------------------------------------------------

Context3D::Context3D(std::string profile) : m_Profile(std::move(profile)) {}

// Shared pointers held elsewhere can outlive the context, and clearing m_Context keeps them from
// pointing at a dead object. onReleaseResource is not called here, because the derived backend
// part is already destroyed at this point.
Context3D::~Context3D() {
    // Backends release their GPU objects in their own destructors; here the
    // remaining resources only learn that their context is gone.
    for (Context3DResource* resource : m_Resources)
        resource->m_Context = nullptr;
    m_Resources.clear();
}

// Answers after disposal too instead of throwing, unlike the calls guarded by checkNotDisposed.
std::string Context3D::driverInfo() const {
    if (m_IsDisposed)
        return kDisposedDriverInfo;
    return driverDescription();
}

// Bounds the registers accepted by setConstants. The 128 for the other profiles equals the default
// in AgalToGlsl::Limits, as does the 28 for fragment programs below; the pairs should stay in
// step.
int Context3D::maxVertexConstants() const {
    return isStandardProfile(m_Profile) ? Context3DState::kMaxVertexConstants : 128;
}

int Context3D::maxFragmentConstants() const {
    return isStandardProfile(m_Profile) ? Context3DState::kMaxFragmentConstants : 28;
}

// Must come first in a public call, before any state is read or changed. Its code 3694 is shared
// with the errors for resources that belong to no live context or to another one.
void Context3D::checkNotDisposed(const char* call) const {
    if (m_IsDisposed)
        throw Error(std::string("Context3D.") + call + ": the context was disposed", 3694);
}

// Takes a function rather than a string so that the text is built only when a log is wanted. The
// function runs before this returns, which is why callers may capture their locals by reference.
void Context3D::logCall(const std::function<std::string()>& format) {
    if (wantsCallLog())
        onCallLogged(format());
}

void Context3D::dispose(bool recreate) {
    // A repeated call does nothing, so the loss handler is not told twice.
    if (m_IsDisposed)
        return;
    logCall([&] { return std::string("dispose(") + (recreate ? "true" : "false") + ")"; });
    // Drops the shared references held by the bound state first. A resource owned by nothing else
    // then dies here, not while the list of raw pointers is being walked.
    m_State = Context3DState();
    releaseAllResources();
    // Runs after the resources are released and before m_IsDisposed is set, so the backend still
    // sees a context that counts as live.
    onDispose();
    m_IsDisposed = true;
    m_BackBufferWidth = 0;
    m_BackBufferHeight = 0;
    if (m_LossHandler) {
        // The handler may drop the last owner of this context.
        LossHandler handler = m_LossHandler;
        // The handler is called through a local copy because destroying the context would also
        // destroy m_LossHandler in the middle of its own call. For the same reason this must stay
        // the last step: no member may be touched afterwards.
        handler(recreate);
    }
}

// Leaves the context itself usable: the resources are detached and the state returns to its
// defaults, but the back buffer size is kept and m_IsDisposed is not set.
void Context3D::releaseAllResources() {
    m_State = Context3DState();
    // Works on a copy because releaseResource ends in forgetResource, which erases from
    // m_Resources and would invalidate the iterator of a loop over the set itself.
    const std::vector<Context3DResource*> resources(m_Resources.begin(), m_Resources.end());
    for (Context3DResource* resource : resources)
        releaseResource(*resource);
}

// ---- resources --------------------------------------------------------------------------

void Context3D::registerResource(Context3DResource& resource) {
    m_Resources.insert(&resource);
    // The backend chooses the handle, which is also the number shown in the log as "#" plus the
    // handle.
    resource.m_Handle = onCreateResource(resource);
}

void Context3D::releaseResource(Context3DResource& resource) {
    // Makes a second release harmless, since forgetResource has set m_Context to null by then. A
    // resource of another context is left alone too.
    if (resource.m_Context != this)
        return;
    // The backend goes first, while the resource still has its context; forgetResource then cuts
    // the link.
    onReleaseResource(resource);
    forgetResource(resource);
}

// Detaches a resource without telling the backend. From then on the context() != this tests in the
// setters and in drawTriangles refuse it, even if it is still bound in m_State.
void Context3D::forgetResource(Context3DResource& resource) {
    m_Resources.erase(&resource);
    resource.m_Context = nullptr;
}

// ---- back buffer ---------------------------------------------------------------------------

void Context3D::configureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil,
                                    bool wantsBestResolution, bool wantsBestResolutionOnBrowserZoom) {
    checkNotDisposed("configureBackBuffer");
    // Both sides must lie between 32 and kMaxBackBufferSide, ends included. A refused size leaves
    // the previous configuration in place.
    if (width < 32 || height < 32 || width > kMaxBackBufferSide || height > kMaxBackBufferSide)
        throw ArgumentError("Context3D.configureBackBuffer: invalid size " + std::to_string(width) + " x " +
                                std::to_string(height),
                            3669);
    // An odd level is corrected, not refused: 32 becomes 16 and -1 becomes 0. The log line and the
    // backend both get the corrected value.
    antiAlias = std::clamp(antiAlias, 0, 16);
    logCall([&] {
        return "configureBackBuffer(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
               std::to_string(antiAlias) + ", " + (enableDepthAndStencil ? "true" : "false") + ")";
    });
    // A width other than 0 doubles as the "is configured" flag for clear, drawTriangles, present
    // and drawToBitmapData. That works because the smallest accepted width is 32.
    m_BackBufferWidth = width;
    m_BackBufferHeight = height;
    m_HasBackBufferDepth = enableDepthAndStencil;
    onConfigureBackBuffer(width, height, antiAlias, enableDepthAndStencil);
}

std::shared_ptr<VertexBuffer3D> Context3D::createVertexBuffer(int numVertices, int data32PerVertex,
                                                              std::string_view bufferUsage) {
    checkNotDisposed("createVertexBuffer");
    const auto usage = parseBufferUsage(bufferUsage);
    if (!usage)
        throwBadName("createVertexBuffer", "bufferUsage", bufferUsage);
    // Both counts are checked before the object exists, so a refused call leaves nothing
    // registered.
    if (numVertices <= 0 || numVertices > kMaxVertices || data32PerVertex <= 0 ||
        data32PerVertex > kMaxData32PerVertex)
        throw Error("Context3D.createVertexBuffer: invalid size " + std::to_string(numVertices) + " x " +
                        std::to_string(data32PerVertex),
                    3670);
    // The context keeps a raw pointer, so the returned shared pointer is at first the sole owner.
    // Binding the buffer with setVertexBufferAt adds m_State as a second one.
    auto buffer = std::make_shared<VertexBuffer3D>(*this, numVertices, data32PerVertex, *usage);
    registerResource(*buffer);
    logCall([&] {
        return "createVertexBuffer(" + std::to_string(numVertices) + ", " + std::to_string(data32PerVertex) +
               ") -> " + handleText(buffer);
    });
    return buffer;
}

std::shared_ptr<IndexBuffer3D> Context3D::createIndexBuffer(int numIndices, std::string_view bufferUsage) {
    checkNotDisposed("createIndexBuffer");
    const auto usage = parseBufferUsage(bufferUsage);
    if (!usage)
        throwBadName("createIndexBuffer", "bufferUsage", bufferUsage);
    // The count need not be a multiple of three; drawTriangles rounds down when it works out the
    // number of triangles itself.
    if (numIndices <= 0 || numIndices > kMaxIndices)
        throw Error("Context3D.createIndexBuffer: invalid size " + std::to_string(numIndices), 3670);
    auto buffer = std::make_shared<IndexBuffer3D>(*this, numIndices, *usage);
    registerResource(*buffer);
    logCall([&] { return "createIndexBuffer(" + std::to_string(numIndices) + ") -> " + handleText(buffer); });
    return buffer;
}

// The program is created without byte code. setProgram accepts it in that condition, but
// drawTriangles throws until isUploaded() is true.
std::shared_ptr<Program3D> Context3D::createProgram() {
    checkNotDisposed("createProgram");
    auto program = std::make_shared<Program3D>(*this);
    registerResource(*program);
    logCall([&] { return "createProgram() -> " + handleText(program); });
    return program;
}

std::shared_ptr<Texture> Context3D::createTexture(int width, int height, std::string_view format,
                                                  bool optimizeForRenderToTexture, int streamingLevels) {
    checkNotDisposed("createTexture");
    const auto textureFormat = parseTextureFormat(format);
    if (!textureFormat)
        throwBadName("createTexture", "format", format);
    // Each side is tested alone, so 256 x 64 is accepted while 100 x 64 is not.
    // createRectangleTexture has no power-of-two rule.
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || width > kMaxTextureSide || height > kMaxTextureSide)
        throw ArgumentError("Context3D.createTexture: invalid size " + std::to_string(width) + " x " +
                                std::to_string(height) + " (powers of two up to 4096)",
                            3683);
    // The flag alone is enough to refuse a compressed format here; setRenderToTexture repeats the
    // test for the texture it is actually given.
    if (optimizeForRenderToTexture && isCompressed(*textureFormat))
        throw ArgumentError("Context3D.createTexture: a compressed texture cannot be a render target", 3684);
    // A negative streaming level count is treated as 0.
    auto texture = std::make_shared<Texture>(*this, width, height, *textureFormat, optimizeForRenderToTexture,
                                             std::max(0, streamingLevels));
    registerResource(*texture);
    logCall([&] {
        return "createTexture(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
               std::string(format) + ", " + (optimizeForRenderToTexture ? "true" : "false") + ") -> " +
               handleText(texture);
    });
    return texture;
}

std::shared_ptr<RectangleTexture> Context3D::createRectangleTexture(int width, int height,
                                                                    std::string_view format,
                                                                    bool optimizeForRenderToTexture) {
    checkNotDisposed("createRectangleTexture");
    const auto textureFormat = parseTextureFormat(format);
    if (!textureFormat)
        throwBadName("createRectangleTexture", "format", format);
    if (isCompressed(*textureFormat))
        throw ArgumentError("Context3D.createRectangleTexture: rectangle textures cannot be compressed",
                            3684);
    // An exact comparison: this one profile is refused and others pass. It comes after the format
    // checks and before the size check, which decides the error reported when several arguments
    // are wrong.
    if (m_Profile == "baselineConstrained")
        throw Error("Context3D.createRectangleTexture: not available in profile baselineConstrained", 3708);
    // Any size from 1 x 1 up to the side limit is accepted, so 100 x 37 is valid here though
    // createTexture refuses it.
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        throw ArgumentError("Context3D.createRectangleTexture: invalid size " + std::to_string(width) +
                                " x " + std::to_string(height),
                            3683);
    auto texture =
        std::make_shared<RectangleTexture>(*this, width, height, *textureFormat, optimizeForRenderToTexture);
    registerResource(*texture);
    logCall([&] {
        return "createRectangleTexture(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
               std::string(format) + ", " + (optimizeForRenderToTexture ? "true" : "false") + ") -> " +
               handleText(texture);
    });
    return texture;
}

// ---- state ---------------------------------------------------------------------------------

void Context3D::setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer3D>& buffer, int bufferOffset,
                                  std::string_view format) {
    checkNotDisposed("setVertexBufferAt");
    if (index < 0 || index >= Context3DState::kMaxAttributes)
        throw RangeError("Context3D.setVertexBufferAt: index " + std::to_string(index) + " is out of range",
                         3671);
    // Null empties the slot. Offset and format are not looked at in this case, so they may hold
    // anything, but the index must still be valid.
    if (!buffer) {
        m_State.attributes[static_cast<std::size_t>(index)] = {};
        logCall([&] { return "setVertexBufferAt(" + std::to_string(index) + ", null)"; });
        return;
    }
    const auto vertexFormat = parseVertexBufferFormat(format);
    if (!vertexFormat)
        throwBadName("setVertexBufferAt", "format", format);
    if (buffer->context() != this)
        throw Error("Context3D.setVertexBufferAt: the buffer belongs to no live context or to another one",
                    3694);
    // The offset counts 32-bit values, not bytes. In a vertex of 8 values, a format with 3
    // components fits at offset 5 (5 + 3 = 8) but not at offset 6.
    if (bufferOffset < 0 || bufferOffset + componentCount(*vertexFormat) > buffer->data32PerVertex())
        throw RangeError("Context3D.setVertexBufferAt: offset " + std::to_string(bufferOffset) +
                             " and format do not fit a vertex of " +
                             std::to_string(buffer->data32PerVertex()) + " values",
                         3672);
    // The state shares ownership of the buffer, so it stays alive while bound even if the caller
    // lets go of it. It can still be released from the context, hence the second check in
    // drawTriangles.
    m_State.attributes[static_cast<std::size_t>(index)] = {buffer, bufferOffset, *vertexFormat};
    logCall([&] {
        return "setVertexBufferAt(" + std::to_string(index) + ", " + handleText(buffer) + ", " +
               std::to_string(bufferOffset) + ", " + std::string(format) + ")";
    });
}

void Context3D::setProgram(const std::shared_ptr<Program3D>& program) {
    checkNotDisposed("setProgram");
    // Null is allowed and unbinds the program. Whether byte code was uploaded is left for
    // drawTriangles to check, so binding before uploading works.
    if (program && program->context() != this)
        throw Error("Context3D.setProgram: the program belongs to no live context or to another one", 3694);
    m_State.program = program;
    logCall([&] { return "setProgram(" + handleText(program) + ")"; });
}

void Context3D::setConstants(Context3DProgramType type, int firstRegister, int numRegisters,
                             const float* data, std::size_t count) {
    // Shared end of the three setProgramConstants methods. It does not test for disposal itself,
    // so each caller does that first.
    const int limit = type == Context3DProgramType::Vertex ? maxVertexConstants() : maxFragmentConstants();
    // A negative count means "as many as the data fills", rounded up to whole registers of four
    // values: 6 values give (6 + 3) / 4 = 2 registers.
    if (numRegisters < 0)
        numRegisters = static_cast<int>((count + 3) / 4);
    // The sum is rearranged into a subtraction so that a huge firstRegister cannot overflow. With
    // a limit of 128 and 4 registers, 124 is the last valid first register.
    if (firstRegister < 0 || numRegisters > limit || firstRegister > limit - numRegisters)
        throw RangeError("Context3D.setProgramConstants: registers " + std::to_string(firstRegister) + " + " +
                             std::to_string(numRegisters) + " exceed the " + std::to_string(limit) + " " +
                             std::string(toName(type)) + " constants",
                         3673);
    const std::size_t wanted = static_cast<std::size_t>(numRegisters) * 4;
    // The last register may be incomplete, but no register may lack all its values. For 2
    // registers, 6 values pass with 2 missing, while 4 values fail with 4 missing. Testing count <
    // wanted first keeps the unsigned subtraction from wrapping round.
    if (count < wanted && wanted - count >= 4)
        throw RangeError("Context3D.setProgramConstants: " + std::to_string(count) +
                             " values are too few for " + std::to_string(numRegisters) + " registers",
                         3674);
    std::vector<float>& constants =
        type == Context3DProgramType::Vertex ? m_State.vertexConstants : m_State.fragmentConstants;
    // Surplus input is ignored, and components missing from an incomplete last register keep the
    // values they had before.
    std::copy_n(data, std::min(count, wanted),
                constants.begin() + static_cast<std::ptrdiff_t>(firstRegister) * 4);
    logCall([&] {
        std::string text =
            "setProgramConstants(" + std::string(toName(type)) + ", " + std::to_string(firstRegister) + ", [";
        for (std::size_t index = 0; index < std::min(count, wanted); ++index)
            text += (index ? ", " : "") + numberText(data[index]);
        return text + "])";
    });
}

void Context3D::setProgramConstantsFromVector(std::string_view programType, int firstRegister,
                                              std::span<const double> data, int numRegisters) {
    checkNotDisposed("setProgramConstantsFromVector");
    const Context3DProgramType type = parseProgramTypeOrThrow("setProgramConstantsFromVector", programType);
    // The constants are stored as floats, so the doubles are narrowed into a temporary vector that
    // has to live until setConstants has copied them.
    std::vector<float> values(data.begin(), data.end());
    setConstants(type, firstRegister, numRegisters, values.data(), values.size());
}

void Context3D::setProgramConstantsFromVector(std::string_view programType, int firstRegister,
                                              std::span<const float> data, int numRegisters) {
    checkNotDisposed("setProgramConstantsFromVector");
    const Context3DProgramType type = parseProgramTypeOrThrow("setProgramConstantsFromVector", programType);
    // The caller's floats are passed on directly, with no temporary, because setConstants copies
    // them before it returns.
    setConstants(type, firstRegister, numRegisters, data.data(), data.size());
}

void Context3D::setProgramConstantsFromMatrix(std::string_view programType, int firstRegister,
                                              const Matrix3D& matrix, bool transposedMatrix) {
    checkNotDisposed("setProgramConstantsFromMatrix");
    const Context3DProgramType type = parseProgramTypeOrThrow("setProgramConstantsFromMatrix", programType);
    std::array<float, 16> values{};
    // Register r takes at(r, 0..3) when transposedMatrix is set and at(0..3, r) otherwise. For
    // example, values[6], component 2 of register 1, comes from at(1, 2) or at(2, 1).
    for (int registerIndex = 0; registerIndex < 4; ++registerIndex)
        for (int component = 0; component < 4; ++component)
            values[static_cast<std::size_t>(registerIndex * 4 + component)] = static_cast<float>(
                transposedMatrix ? matrix.at(registerIndex, component) : matrix.at(component, registerIndex));
    // The matrix fills exactly four registers, so firstRegister can be at most the limit less 4.
    setConstants(type, firstRegister, 4, values.data(), values.size());
}

void Context3D::setTextureAt(int sampler, const std::shared_ptr<TextureBase>& texture) {
    checkNotDisposed("setTextureAt");
    if (sampler < 0 || sampler >= Context3DState::kMaxSamplers)
        throw RangeError("Context3D.setTextureAt: sampler " + std::to_string(sampler) + " is out of range",
                         3675);
    // Null passes and unbinds the sampler. That becomes an error only if a program that reads this
    // sampler is then drawn.
    if (texture && texture->context() != this)
        throw Error("Context3D.setTextureAt: the texture belongs to no live context or to another one", 3694);
    m_State.samplers[static_cast<std::size_t>(sampler)] = texture;
    logCall([&] { return "setTextureAt(" + std::to_string(sampler) + ", " + handleText(texture) + ")"; });
}

void Context3D::setBlendFactors(std::string_view sourceFactor, std::string_view destinationFactor) {
    checkNotDisposed("setBlendFactors");
    const auto source = parseBlendFactor(sourceFactor);
    if (!source)
        throwBadName("setBlendFactors", "sourceFactor", sourceFactor);
    const auto destination = parseBlendFactor(destinationFactor);
    if (!destination)
        throwBadName("setBlendFactors", "destinationFactor", destinationFactor);
    // Stored only after both names have been parsed, so a bad destination factor does not leave a
    // new source factor paired with the old destination.
    m_State.sourceFactor = *source;
    m_State.destinationFactor = *destination;
    logCall([&] {
        return "setBlendFactors(" + std::string(sourceFactor) + ", " + std::string(destinationFactor) + ")";
    });
}

void Context3D::setColorMask(bool red, bool green, bool blue, bool alpha) {
    checkNotDisposed("setColorMask");
    m_State.colorMask = {red, green, blue, alpha};
    logCall([&] {
        const auto text = [](bool value) { return value ? "true" : "false"; };
        return std::string("setColorMask(") + text(red) + ", " + text(green) + ", " + text(blue) + ", " +
               text(alpha) + ")";
    });
}

void Context3D::setCulling(std::string_view triangleFaceToCull) {
    checkNotDisposed("setCulling");
    const auto face = parseTriangleFace(triangleFaceToCull);
    if (!face)
        throwBadName("setCulling", "triangleFaceToCull", triangleFaceToCull);
    // An unknown name has thrown by now, leaving the previous culling mode in force.
    m_State.culling = *face;
    logCall([&] { return "setCulling(" + std::string(triangleFaceToCull) + ")"; });
}

void Context3D::setDepthTest(bool depthMask, std::string_view passCompareMode) {
    checkNotDisposed("setDepthTest");
    const auto mode = parseCompareMode(passCompareMode);
    if (!mode)
        throwBadName("setDepthTest", "passCompareMode", passCompareMode);
    // Both depth settings change together, after the name is known to be valid; a bad name leaves
    // the old pair as it was.
    m_State.depthMask = depthMask;
    m_State.depthCompareMode = *mode;
    logCall([&] {
        return std::string("setDepthTest(") + (depthMask ? "true" : "false") + ", " +
               std::string(passCompareMode) + ")";
    });
}

void Context3D::setScissorRectangle(const std::optional<Rectangle>& rectangle) {
    checkNotDisposed("setScissorRectangle");
    // An empty optional is stored like any other value and replaces an earlier rectangle.
    m_State.scissor = rectangle;
    logCall([&] {
        if (!rectangle)
            return std::string("setScissorRectangle(null)");
        return "setScissorRectangle(" + numberText(rectangle->x) + ", " + numberText(rectangle->y) + ", " +
               numberText(rectangle->width) + ", " + numberText(rectangle->height) + ")";
    });
}

void Context3D::setRenderToTexture(const std::shared_ptr<TextureBase>& texture, bool enableDepthAndStencil,
                                   int antiAlias, int surfaceSelector, int colorOutputIndex) {
    checkNotDisposed("setRenderToTexture");
    if (!texture)
        throw ArgumentError("Context3D.setRenderToTexture: the texture must not be null", 2007);
    if (texture->context() != this)
        throw Error("Context3D.setRenderToTexture: the texture belongs to no live context or to another one",
                    3694);
    // Checked again here because the texture need not have been created with
    // optimizeForRenderToTexture, the case in which createTexture tests the format.
    if (isCompressed(texture->format()))
        throw Error("Context3D.setRenderToTexture: a compressed texture cannot be a render target", 3684);
    if (colorOutputIndex != 0)
        throw RangeError("Context3D.setRenderToTexture: only colour output 0 is supported", 3692);
    // While a texture is the target, clear and drawTriangles work without a configured back
    // buffer. The shared pointer keeps the texture alive as long as it is the target.
    m_State.renderTarget = texture;
    m_State.renderTargetDepthAndStencil = enableDepthAndStencil;
    // A negative level is stored as 0, whereas the log line shows the argument as it was passed.
    m_State.renderTargetAntiAlias = std::max(0, antiAlias);
    m_State.renderTargetSurface = surfaceSelector;
    logCall([&] {
        return "setRenderToTexture(" + handleText(texture) + ", " +
               (enableDepthAndStencil ? "true" : "false") + ", " + std::to_string(antiAlias) + ", " +
               std::to_string(surfaceSelector) + ")";
    });
}

void Context3D::setRenderToBackBuffer() {
    checkNotDisposed("setRenderToBackBuffer");
    // A null target stands for the back buffer. The other three fields describe a texture target,
    // so they are reset with it.
    m_State.renderTarget = nullptr;
    m_State.renderTargetDepthAndStencil = false;
    m_State.renderTargetAntiAlias = 0;
    m_State.renderTargetSurface = 0;
    logCall([] { return std::string("setRenderToBackBuffer()"); });
}

// ---- drawing ----------------------------------------------------------------------------------

void Context3D::clear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
                      uint32_t mask) {
    checkNotDisposed("clear");
    // The back buffer matters only when no texture is the target.
    if (!m_State.renderTarget && m_BackBufferWidth == 0)
        throw Error("Context3D.clear: the back buffer is not configured", 3600);
    // Logs the arguments as given; the backend receives the limited ones.
    logCall([&] {
        return "clear(" + numberText(red) + ", " + numberText(green) + ", " + numberText(blue) + ", " +
               numberText(alpha) + ", " + numberText(depth) + ", " + std::to_string(stencil) + ", " +
               std::to_string(mask) + ")";
    });
    // NaN needs its own case because std::clamp would hand it back unchanged. Other values are
    // limited to 0..1, so 1.7 becomes 1 and -0.2 becomes 0; stencil and mask pass unaltered.
    const auto unit = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); };
    onClear(unit(red), unit(green), unit(blue), unit(alpha), unit(depth), stencil, mask);
}

void Context3D::drawTriangles(const std::shared_ptr<IndexBuffer3D>& indexBuffer, int firstIndex,
                              int numTriangles) {
    checkNotDisposed("drawTriangles");
    if (!indexBuffer || indexBuffer->context() != this)
        throw Error("Context3D.drawTriangles: the index buffer belongs to no live context or to another one",
                    3694);
    if (!m_State.renderTarget && m_BackBufferWidth == 0)
        throw Error("Context3D.drawTriangles: the back buffer is not configured", 3600);
    const std::shared_ptr<Program3D>& program = m_State.program;
    // The program was checked when it was set, but it may have been released since, which clears
    // its context. isUploaded() must also hold before translated() is dereferenced below.
    if (!program || !program->isUploaded() || program->context() != this)
        throw Error("Context3D.drawTriangles: no valid program is set", 3601);
    // A negative count means "to the end of the buffer", dropping an incomplete triangle: with 37
    // indices and firstIndex 6, 31 / 3 gives 10. A firstIndex past the end is caught by the next
    // check.
    if (numTriangles < 0)
        numTriangles = (indexBuffer->numIndices() - firstIndex) / 3;
    // Computed in 64 bits because numTriangles * 3 can exceed an int: a count of 1000000000 would
    // need 3000000000 indices.
    if (firstIndex < 0 || numTriangles < 0 ||
        static_cast<int64_t>(firstIndex) + static_cast<int64_t>(numTriangles) * 3 > indexBuffer->numIndices())
        throw RangeError("Context3D.drawTriangles: triangles " + std::to_string(firstIndex) + " + " +
                             std::to_string(numTriangles) + " x 3 exceed the " +
                             std::to_string(indexBuffer->numIndices()) + " indices",
                         3669);
    const AgalProgramPair& translated = *program->translated();
    for (int index = 0; index < Context3DState::kMaxAttributes; ++index) {
        // Only attributes the program reads need a buffer. A mask of 5 (bits 0 and 2) requires va0
        // and va2, and whatever is bound elsewhere is ignored.
        if (!(translated.attributeMask & (1u << index)))
            continue;
        const auto& buffer = m_State.attributes[static_cast<std::size_t>(index)].buffer;
        // A buffer valid in setVertexBufferAt may have been released since; the slot then still
        // holds it, but its context is null.
        if (!buffer || buffer->context() != this)
            throw Error("Context3D.drawTriangles: the program reads va" + std::to_string(index) +
                            " but no vertex buffer is set there",
                        3604);
    }
    for (std::size_t sampler = 0; sampler < translated.samplers.size(); ++sampler) {
        // An empty entry means the program does not read this sampler, so a missing or stale
        // texture there does no harm.
        if (!translated.samplers[sampler])
            continue;
        const auto& texture = m_State.samplers[sampler];
        if (!texture || texture->context() != this)
            throw Error("Context3D.drawTriangles: the program samples fs" + std::to_string(sampler) +
                            " but no texture is set there",
                        3605);
    }
    logCall([&] {
        return "drawTriangles(" + handleText(indexBuffer) + ", " + std::to_string(firstIndex) + ", " +
               std::to_string(numTriangles) + ")";
    });
    // An empty draw is checked and logged like any other, but it does not reach the backend.
    if (numTriangles == 0)
        return;
    onDrawTriangles(*indexBuffer, firstIndex, numTriangles);
}

void Context3D::present() {
    checkNotDisposed("present");
    // Unlike clear and drawTriangles, this requires the back buffer even when a texture is the
    // current target.
    if (m_BackBufferWidth == 0)
        throw Error("Context3D.present: the back buffer is not configured", 3600);
    logCall([] { return std::string("present()"); });
    onPresent();
}

void Context3D::drawToBitmapData(BitmapData& destination) {
    checkNotDisposed("drawToBitmapData");
    // Also needs the back buffer whatever the current target is, and throws before the destination
    // is touched.
    if (m_BackBufferWidth == 0)
        throw Error("Context3D.drawToBitmapData: the back buffer is not configured", 3600);
    logCall([&] {
        return "drawToBitmapData(" + std::to_string(destination.width()) + " x " +
               std::to_string(destination.height()) + ")";
    });
    onDrawToBitmapData(destination);
}

} // namespace rt
