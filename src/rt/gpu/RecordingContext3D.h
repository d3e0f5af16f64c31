#pragma once

#include "rt/gpu/Context3D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// A GPU context for tests: it checks and records what it is told and never
// touches a GPU. Besides the state (Context3D::state) it keeps:
// - calls(): one line per checked call, in order, e.g.
//   "setBlendFactors(one, oneMinusSourceAlpha)", "drawTriangles(#3, 0, 2)";
// - draws(): every draw with a copy of the state it used;
// - the last upload of every buffer, program and texture level.
// The draws do no rasterisation: drawToBitmapData fills the bitmap with the
// colour of the last clear of the back buffer (transparent black before any).
//
// Stage3D wiring: factory() gives a Stage3D::ContextFactory that makes a
// fresh RecordingContext3D per request and remembers the latest, so a test can
// call simulateContextLoss() and then find the new context on the Stage3D.
class RecordingContext3D : public Context3D {
public:
    struct Clear {
        double red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
        uint32_t stencil = 0;
        uint32_t mask = 0;
        std::shared_ptr<TextureBase> renderTarget; // null: the back buffer
    };
    struct Draw {
        uint32_t indexBuffer = 0; // handle
        int firstIndex = 0;
        int numTriangles = 0;
        Context3DState state;
        // The indices drawn, as uploaded at the time of the draw.
        std::vector<uint16_t> indices;
    };
    struct TextureLevel {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> data; // in the texture format's layout
    };
    struct ProgramUpload {
        std::vector<uint8_t> vertexByteCode;
        std::vector<uint8_t> fragmentByteCode;
    };

    static std::shared_ptr<RecordingContext3D> create(std::string profile = "baseline");
    explicit RecordingContext3D(std::string profile = "baseline");
    ~RecordingContext3D() override;

    // A factory for Stage3D that makes recording contexts. `latest` (optional)
    // receives each context it makes.
    static std::function<std::shared_ptr<Context3D>(std::string_view, std::string_view)>
    factory(std::shared_ptr<std::shared_ptr<RecordingContext3D>> latest = nullptr);

    const std::vector<std::string>& calls() const { return m_Calls; }
    const std::vector<Draw>& draws() const { return m_Draws; }
    const std::vector<Clear>& clears() const { return m_Clears; }
    int presentCount() const { return m_PresentCount; }
    void clearRecords();

    // The data of a live or released resource, by handle.
    const std::vector<float>& vertexData(uint32_t handle) const;
    const std::vector<uint16_t>& indexData(uint32_t handle) const;
    const ProgramUpload& programUpload(uint32_t handle) const;
    // Levels uploaded to a texture, by level number.
    const std::map<int, TextureLevel>& textureLevels(uint32_t handle) const;
    // Handles of the resources not yet released.
    std::vector<uint32_t> liveHandles() const;
    // Drops the data kept of released resources (a long run that never reads
    // it, such as a benchmark, would otherwise grow with every upload).
    void forgetReleased();

    // Whether calls() grows (default yes). A caller that never reads the
    // lines (a benchmark) turns it off: formatting them is most of the cost.
    void setRecordsCalls(bool value) { m_RecordsCalls = value; }
    // Whether draws() and clears() grow (default yes); off, a long run that
    // never reads them keeps no copy of each draw's state and indices.
    void setRecordsDraws(bool value) { m_RecordsDraws = value; }

    // The driver description to report (default "Recording").
    void setDriverDescription(std::string description) { m_DriverDescription = std::move(description); }

protected:
    std::string driverDescription() const override { return m_DriverDescription; }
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
    bool wantsCallLog() const override { return m_RecordsCalls; }
    void onCallLogged(std::string entry) override { m_Calls.push_back(std::move(entry)); }

private:
    std::string m_DriverDescription = "Recording";
    bool m_RecordsCalls = true;
    bool m_RecordsDraws = true;
    uint32_t m_NextHandle = 1;
    std::vector<std::string> m_Calls;
    std::vector<Draw> m_Draws;
    std::vector<Clear> m_Clears;
    int m_PresentCount = 0;
    uint32_t m_BackBufferColor = 0; // premultiplied ARGB of the last back-buffer clear
    std::map<uint32_t, std::vector<float>> m_VertexData;
    std::map<uint32_t, std::vector<uint16_t>> m_IndexData;
    std::map<uint32_t, ProgramUpload> m_Programs;
    std::map<uint32_t, std::map<int, TextureLevel>> m_TextureLevels;
    std::map<uint32_t, bool> m_IsLive;
};

} // namespace rt
