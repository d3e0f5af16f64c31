#pragma once

#include "gpu2d/Forward.h"
#include "rt/lang/Object.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Context3D;
class IndexBuffer3D;
class Program3D;
class VertexBuffer3D;
} // namespace rt

namespace gpu2d::filters {

// Base of the pixel filters a display object can carry. A filter draws its
// object into a texture, runs one or more full-screen-quad passes of a
// fragment program over it (ping-ponging between two pass textures) and
// draws the last pass to the screen, or into a cache texture that then
// serves as a ready-made quad batch. Subclasses supply their programs and
// per-pass constants (createPrograms, activate, deactivate).
//
// Construct while a Gpu2D instance with a context is current: subclasses
// create their programs in their constructor (a base constructor cannot
// reach the subclass's override), and the filter rebuilds them and its GPU
// resources on that instance's "context3DCreate".
class FragmentFilter : public rt::Object {
public:
    static constexpr int32_t MIN_TEXTURE_SIZE = 64;
    static constexpr bool PMA = true;
    static constexpr const char* STD_VERTEX_SHADER =
        "m44 op, va0, vc0 \n"  // 4x4 matrix transform to output space
        "mov v0, va1      \n"; // pass texture coordinates on
    static constexpr const char* STD_FRAGMENT_SHADER = "tex oc, v0, fs0 <2d, clamp, linear, mipnone>";

    ~FragmentFilter() override;

    void dispose();
    // Draws the filtered object (and the object itself in modes "above" and "below").
    void render(display::DisplayObject& object, core::RenderSupport& support, double parentAlpha);

    // Builds the cache at the next render and draws only the cache from then on.
    void cache();
    void clearCache();
    // The output for the object, as a batch in the object's own space (the
    // cache when there is one; otherwise a new batch the caller owns).
    std::shared_ptr<display::QuadBatch> compile(display::DisplayObject& object);

    bool isCached() const { return mCache != nullptr || mCacheRequested; }
    double resolution() const { return mResolution; }
    // A value not above 0 (or NaN) throws rt::ArgumentError "Resolution must be > 0".
    void setResolution(double value);
    const std::string& mode() const { return mMode; }
    void setMode(std::string_view value) { mMode = value; }
    double offsetX() const { return mOffsetX; }
    void setOffsetX(double value) { mOffsetX = value; }
    double offsetY() const { return mOffsetY; }
    void setOffsetY(double value) { mOffsetY = value; }

    // Framework-internal (tests): the pass textures of the last render.
    const std::vector<textures::TexturePtr>& passTextures() const { return mPassTextures; }

protected:
    // Fewer than 1 pass, or a resolution not above 0 (or NaN), throws rt::ArgumentError.
    explicit FragmentFilter(int32_t numPasses = 1, double resolution = 1.0);

    // Creates or fetches the filter's programs; run by the subclass's
    // constructor and after every new context. The base throws.
    virtual void createPrograms();
    // Sets the program and constants of a pass. The base throws.
    virtual void activate(int32_t pass, rt::Context3D& context, const textures::Texture& texture);
    virtual void deactivate(int32_t pass, rt::Context3D& context, const textures::Texture& texture);
    // Empty sources mean the standard programs.
    std::shared_ptr<rt::Program3D> assembleAgal(std::string_view fragmentShader = {},
                                                std::string_view vertexShader = {});

    double marginX() const { return mMarginX; }
    void setMarginX(double value) { mMarginX = value; }
    double marginY() const { return mMarginY; }
    void setMarginY(double value) { mMarginY = value; }
    int32_t numPasses() const { return mNumPasses; }
    void setNumPasses(int32_t value) { mNumPasses = value; }
    int32_t vertexPosAtID() const { return mVertexPosAtID; }
    void setVertexPosAtID(int32_t value) { mVertexPosAtID = value; }
    int32_t texCoordsAtID() const { return mTexCoordsAtID; }
    void setTexCoordsAtID(int32_t value) { mTexCoordsAtID = value; }
    int32_t baseTextureID() const { return mBaseTextureID; }
    void setBaseTextureID(int32_t value) { mBaseTextureID = value; }
    int32_t mvpConstantID() const { return mMvpConstantID; }
    void setMvpConstantID(int32_t value) { mMvpConstantID = value; }

private:
    void onContextCreated(events::Event& event);
    std::shared_ptr<display::QuadBatch> renderPasses(display::DisplayObject& object,
                                                     core::RenderSupport& support, double parentAlpha,
                                                     bool intoCache);
    void updateBuffers(rt::Context3D& context, const rt::Rectangle& bounds);
    void updatePassTextures(int32_t width, int32_t height, double scale);
    const textures::TexturePtr& getPassTexture(int32_t pass) const;
    void calculateBounds(display::DisplayObject& object, display::Stage& stage, double scale,
                         bool intersectWithStage, rt::Rectangle& resultRect,
                         rt::Rectangle& resultPotRect) const;
    void disposePassTextures();
    void disposeCache();
    void stopListening();

    int32_t mVertexPosAtID = 0;
    int32_t mTexCoordsAtID = 1;
    int32_t mBaseTextureID = 0;
    int32_t mMvpConstantID = 0;
    int32_t mNumPasses = 1;
    std::vector<textures::TexturePtr> mPassTextures;
    std::string mMode = "replace";
    double mResolution = 1.0;
    double mMarginX = 0;
    double mMarginY = 0;
    double mOffsetX = 0;
    double mOffsetY = 0;
    std::unique_ptr<utils::VertexData> mVertexData;
    std::shared_ptr<rt::VertexBuffer3D> mVertexBuffer;
    std::vector<uint32_t> mIndexData;
    std::shared_ptr<rt::IndexBuffer3D> mIndexBuffer;
    bool mCacheRequested = false;
    std::shared_ptr<display::QuadBatch> mCache;
    rt::Matrix mProjMatrix;
    // The framework instance whose "context3DCreate" renews the programs.
    core::Gpu2D* mContextSource = nullptr;

    static rt::Rectangle sBounds;
    static rt::Rectangle sBoundsPot;
    static rt::Rectangle sStageBounds;
    static rt::Matrix sTransformationMatrix;
};

} // namespace gpu2d::filters
