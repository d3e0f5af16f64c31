#pragma once

#include "gpu2d/display/DisplayObject.h"
#include "rt/geom/Matrix3D.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class IndexBuffer3D;
class Program3D;
class VertexBuffer3D;
} // namespace rt

namespace gpu2d::display {

// Any number of quads sharing one render state (texture, smoothing, tint,
// blend mode), drawn with one draw call. It keeps its vertices and indices
// on the CPU side and rebuilds its GPU buffers from them after a context loss.
class QuadBatch : public DisplayObject {
public:
    // The largest vertex index of a full batch (65531) fits 16-bit indices.
    static constexpr int32_t MAX_NUM_QUADS = 16383;
    static constexpr const char* QUAD_PROGRAM_NAME = "QB_q";

    // Listens for "context3DCreate" on the current Gpu2D instance (when one exists).
    QuadBatch();
    ~QuadBatch() override;

    void render(core::RenderSupport& support, double parentAlpha) override;
    rt::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void dispose() override;

    // A copy of the used quads (capacity = numQuads); not batchable.
    std::shared_ptr<QuadBatch> clone() const;
    // Draws at once with the given model-view-projection matrix.
    void renderCustom(const rt::Matrix& mvpMatrix, double parentAlpha = 1.0, std::string_view blendMode = {});
    // Empties the batch, keeping capacity and buffers.
    void reset();
    void addImage(Image& image, double parentAlpha = 1.0, const rt::Matrix* modelViewMatrix = nullptr,
                  std::string_view blendMode = {});
    // The first quad of an empty batch sets its state. Adding past
    // MAX_NUM_QUADS throws rt::RangeError (ask isStateChange first).
    void addQuad(Quad& quad, double parentAlpha = 1.0, const textures::TexturePtr& texture = nullptr,
                 std::string_view smoothing = {}, const rt::Matrix* modelViewMatrix = nullptr,
                 std::string_view blendMode = {});
    void addQuadBatch(QuadBatch& quadBatch, double parentAlpha = 1.0,
                      const rt::Matrix* modelViewMatrix = nullptr, std::string_view blendMode = {});
    // Whether quads of this state must start a new batch.
    bool isStateChange(bool tinted, double parentAlpha, const textures::Texture* texture,
                       std::string_view smoothing, std::string_view blendMode, int32_t numQuads = 1) const;

    void transformQuad(int32_t quadID, const rt::Matrix& matrix);
    uint32_t getVertexColor(int32_t quadID, int32_t vertexID) const;
    void setVertexColor(int32_t quadID, int32_t vertexID, uint32_t color);
    double getVertexAlpha(int32_t quadID, int32_t vertexID) const;
    void setVertexAlpha(int32_t quadID, int32_t vertexID, double alpha);
    uint32_t getQuadColor(int32_t quadID) const;
    void setQuadColor(int32_t quadID, uint32_t color);
    double getQuadAlpha(int32_t quadID) const;
    void setQuadAlpha(int32_t quadID, double alpha);
    rt::Rectangle getQuadBounds(int32_t quadID, const rt::Matrix* transformationMatrix = nullptr) const;

    int32_t numQuads() const { return mNumQuads; }
    bool tinted() const { return mTinted; }
    const textures::TexturePtr& texture() const { return mTexture; }
    const std::string& smoothing() const { return mSmoothing; }
    bool premultipliedAlpha() const;
    // A batchable batch merges into the render state's current batch.
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value) { mBatchable = value; }
    // In quads; 0 throws rt::Error "Capacity must be > 0"; above MAX_NUM_QUADS is clamped.
    int32_t capacity() const;
    void setCapacity(int32_t value);

    // Framework-internal (tests): the CPU-side data.
    const utils::VertexData& vertexData() const { return *mVertexData; }
    const std::vector<uint32_t>& indexData() const { return mIndexData; }

    // Flattens a display subtree into the list of batches, reusing the
    // batches already in it and disposing the surplus.
    static void compile(DisplayObject& object, std::vector<std::shared_ptr<QuadBatch>>& quadBatches);

    // The name of the image program of a state bit field, e.g. "QB_i.3".
    static std::string getImageProgramName(bool tinted, bool mipMap = true, bool repeat = false,
                                           std::string_view format = "bgra",
                                           std::string_view smoothing = "bilinear");

protected:
    void onVertexDataChanged() { mSyncRequired = true; }

private:
    void onContextCreated(events::Event& event);
    void expand();
    // Throws rt::RangeError when numQuads more would pass MAX_NUM_QUADS.
    void checkRoomFor(int32_t numQuads) const;
    void createBuffers();
    void destroyBuffers();
    void syncBuffers();
    std::shared_ptr<rt::Program3D> getProgram(bool tinted);

    static int32_t compileObject(DisplayObject& object, std::vector<std::shared_ptr<QuadBatch>>& quadBatches,
                                 int32_t quadBatchID, const rt::Matrix& transformationMatrix, double alpha,
                                 std::string_view blendMode, bool ignoreCurrentFilter);

    int32_t mNumQuads = 0;
    bool mSyncRequired = false;
    bool mBatchable = false;
    bool mTinted = false;
    textures::TexturePtr mTexture;
    std::string mSmoothing;
    std::shared_ptr<rt::VertexBuffer3D> mVertexBuffer;
    std::vector<uint32_t> mIndexData;
    std::shared_ptr<rt::IndexBuffer3D> mIndexBuffer;
    std::unique_ptr<utils::VertexData> mVertexData;

    // The framework instance whose "context3DCreate" rebuilds the buffers.
    core::Gpu2D* mContextSource = nullptr;

    static std::array<double, 4> sRenderAlpha;
    static rt::Matrix3D sRenderMatrix;
    static std::map<uint32_t, std::string> sProgramNameCache;
};

} // namespace gpu2d::display
