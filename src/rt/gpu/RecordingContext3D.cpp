/*
 * Keeps resource data, draws and clears in ordinary memory in place of a GPU. Creating a resource
 * assigns a handle, and that handle keys the maps which the upload hooks fill and the accessors
 * read. Releasing a resource only marks its handle as no longer live, so its data stays readable
 * until forgetReleased. Draws copy state and indices when issued, while the back buffer is reduced
 * to a single colour.
 */
#include "rt/gpu/RecordingContext3D.h"

#include "rt/gpu/IndexBuffer3D.h"
#include "rt/gpu/Program3D.h"
#include "rt/gpu/TextureBase.h"
#include "rt/gpu/VertexBuffer3D.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

// Rounds to nearest, halves upwards: 0.5 gives 127.5 and so 128. Values outside 0 to 1 are clamped
// first.
uint32_t toByte(double unit) {
    return static_cast<uint32_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

// The reference points into the map: later uploads to the handle show through it, and it dangles
// once forgetReleased erases the entry.
template <typename Map>
const typename Map::mapped_type& findOrThrow(const Map& map, uint32_t handle, const char* what) {
    const auto found = map.find(handle);
    if (found == map.end())
        throw Error(std::string("RecordingContext3D: no ") + what + " with handle " + std::to_string(handle));
    return found->second;
}

} // namespace

std::shared_ptr<RecordingContext3D> RecordingContext3D::create(std::string profile) {
    return std::make_shared<RecordingContext3D>(std::move(profile));
}

RecordingContext3D::RecordingContext3D(std::string profile) : Context3D(std::move(profile)) {}

// While this body runs, virtual calls still reach this class's overrides and the maps they use
// still exist.
RecordingContext3D::~RecordingContext3D() {
    // The records may hold resources; they must not call back into a
    // half-destroyed context.
    releaseAllResources();
}

// The returned function shares ownership of the slot and overwrites it on each call. The slot in
// turn keeps the newest context alive. The first argument is ignored.
std::function<std::shared_ptr<Context3D>(std::string_view, std::string_view)>
RecordingContext3D::factory(std::shared_ptr<std::shared_ptr<RecordingContext3D>> latest) {
    return [latest](std::string_view, std::string_view profile) -> std::shared_ptr<Context3D> {
        auto context = RecordingContext3D::create(std::string(profile));
        if (latest)
            *latest = context;
        return context;
    };
}

// Leaves uploaded data, live handles and the back buffer colour alone, so a test can reset between
// frames without uploading again.
void RecordingContext3D::clearRecords() {
    m_Calls.clear();
    m_Draws.clear();
    m_Clears.clear();
    m_PresentCount = 0;
}

const std::vector<float>& RecordingContext3D::vertexData(uint32_t handle) const {
    return findOrThrow(m_VertexData, handle, "vertex buffer");
}

const std::vector<uint16_t>& RecordingContext3D::indexData(uint32_t handle) const {
    return findOrThrow(m_IndexData, handle, "index buffer");
}

const RecordingContext3D::ProgramUpload& RecordingContext3D::programUpload(uint32_t handle) const {
    return findOrThrow(m_Programs, handle, "uploaded program");
}

const std::map<int, RecordingContext3D::TextureLevel>&
RecordingContext3D::textureLevels(uint32_t handle) const {
    return findOrThrow(m_TextureLevels, handle, "texture");
}

// Handles come out ascending, which is creation order because they are numbered upwards.
std::vector<uint32_t> RecordingContext3D::liveHandles() const {
    std::vector<uint32_t> handles;
    for (const auto& [handle, isLive] : m_IsLive)
        if (isLive)
            handles.push_back(handle);
    return handles;
}

// Afterwards the data accessors throw for the erased handles.
void RecordingContext3D::forgetReleased() {
    for (auto entry = m_IsLive.begin(); entry != m_IsLive.end();) {
        if (entry->second) {
            ++entry;
            continue;
        }
        // A handle is in only some of these maps, and erasing a missing key does nothing. The
        // m_IsLive entry goes last because its key is used here.
        m_VertexData.erase(entry->first);
        m_IndexData.erase(entry->first);
        m_Programs.erase(entry->first);
        m_TextureLevels.erase(entry->first);
        entry = m_IsLive.erase(entry);
    }
}

// There is no surface to allocate; the remembered clear colour survives a reconfigure.
void RecordingContext3D::onConfigureBackBuffer(int, int, int, bool) {}

uint32_t RecordingContext3D::onCreateResource(Context3DResource& resource) {
    // Numbers are not reused after a release, so a new resource cannot overwrite the kept data of
    // an old one.
    const uint32_t handle = m_NextHandle++;
    m_IsLive[handle] = true;
    switch (resource.resourceKind()) {
    case Context3DResourceKind::VertexBuffer: {
        const auto& buffer = static_cast<VertexBuffer3D&>(resource);
        // Zero-filled to full size, so that partial uploads can write in place: 10 vertices of 8
        // values make 80 floats.
        m_VertexData[handle].assign(static_cast<std::size_t>(buffer.numVertices()) *
                                        static_cast<std::size_t>(buffer.data32PerVertex()),
                                    0.0f);
        break;
    }
    case Context3DResourceKind::IndexBuffer:
        m_IndexData[handle].assign(
            static_cast<std::size_t>(static_cast<IndexBuffer3D&>(resource).numIndices()), 0);
        break;
    case Context3DResourceKind::Texture:
    case Context3DResourceKind::RectangleTexture:
        // The lookup itself inserts an empty level map, so textureLevels works before the first
        // upload.
        m_TextureLevels[handle];
        break;
    // Nothing is stored until an upload, so programUpload throws for a program that has had none.
    case Context3DResourceKind::Program:
        break;
    }
    return handle;
}

void RecordingContext3D::onReleaseResource(Context3DResource& resource) {
    m_IsLive[resource.handle()] = false;
}

void RecordingContext3D::onUploadVertices(VertexBuffer3D& buffer, int startVertex, int numVertices,
                                          std::span<const uint8_t> bytes) {
    // The offset counts floats but the copy counts bytes: start vertex 2 with 5 values each begins
    // at float 10. No range is checked here, so the bytes must fit behind that offset.
    std::vector<float>& data = m_VertexData[buffer.handle()];
    const auto offset =
        static_cast<std::size_t>(startVertex) * static_cast<std::size_t>(buffer.data32PerVertex());
    std::memcpy(data.data() + offset, bytes.data(), bytes.size());
}

void RecordingContext3D::onUploadIndices(IndexBuffer3D& buffer, int startOffset,
                                         std::span<const uint16_t> indices) {
    std::vector<uint16_t>& data = m_IndexData[buffer.handle()];
    // IndexBuffer3D has already checked that the range fits.
    std::copy(indices.begin(), indices.end(), data.begin() + startOffset);
}

void RecordingContext3D::onUploadProgram(Program3D& program) {
    // Program3D swaps in the new byte code before this call, so the accessors return the code
    // being uploaded.
    m_Programs[program.handle()] = {program.vertexByteCode(), program.fragmentByteCode()};
}

void RecordingContext3D::onUploadTexture(TextureBase& texture, int level, int width, int height,
                                         std::span<const uint8_t> data) {
    // Uploading a level again replaces its size and data.
    m_TextureLevels[texture.handle()][level] = {width, height,
                                                std::vector<uint8_t>(data.begin(), data.end())};
    if (m_RecordsCalls)
        onCallLogged("upload(#" + std::to_string(texture.handle()) + ", level " + std::to_string(level) + ", " +
                     std::to_string(width) + " x " + std::to_string(height) + ")");
}

void RecordingContext3D::onClear(double red, double green, double blue, double alpha, double depth,
                                 uint32_t stencil, uint32_t mask) {
    if (m_RecordsDraws)
        m_Clears.push_back({red, green, blue, alpha, depth, stencil, mask, state().renderTarget});
    // Tracked even with draw recording off, since onDrawToBitmapData needs it. Clears of a texture
    // or without the colour bit leave it unchanged. Opaque red 1, green 0.5, blue 0 becomes
    // 0xFFFF8000.
    if (!state().renderTarget && (mask & Context3DClearMask::kColor))
        m_BackBufferColor = toByte(alpha) << 24 | toByte(red) << 16 | toByte(green) << 8 | toByte(blue);
}

void RecordingContext3D::onDrawTriangles(IndexBuffer3D& indexBuffer, int firstIndex, int numTriangles) {
    if (!m_RecordsDraws)
        return;
    const std::vector<uint16_t>& indices = m_IndexData[indexBuffer.handle()];
    Draw draw{indexBuffer.handle(), firstIndex, numTriangles, state(), {}};
    // Copied so that later uploads do not alter the record. First index 6 with 2 triangles takes
    // indices 6 to 11.
    draw.indices.assign(indices.begin() + firstIndex, indices.begin() + firstIndex + numTriangles * 3);
    m_Draws.push_back(std::move(draw));
}

void RecordingContext3D::onPresent() {
    ++m_PresentCount;
}

void RecordingContext3D::onDrawToBitmapData(BitmapData& destination) {
    // An opaque bitmap gets its alpha forced to 255.
    const uint32_t color = destination.transparent() ? m_BackBufferColor : (m_BackBufferColor | 0xFF000000u);
    const int width = std::min(destination.width(), backBufferWidth());
    const int height = std::min(destination.height(), backBufferHeight());
    std::span<uint32_t> pixels = destination.pixels();
    // Fills only the overlap, stepping by the bitmap's own width: a 4 x 3 back buffer on a 10 x 10
    // bitmap fills 4 pixels from 0, 10 and 20.
    for (int row = 0; row < height; ++row)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * destination.width(), width, color);
}

// The records are left in place and can still be read after disposal.
void RecordingContext3D::onDispose() {}

} // namespace rt
