/*
 * Merges many quads into one vertex store and draws them with a single call. compile walks a
 * display tree depth first and appends each visible leaf to the batch in use, moving on to the
 * next batch when isStateChange reports that the leaf does not fit. The first quad added to an
 * empty batch fixes its state, and later ones add only vertices. Edits change the store in memory
 * and raise mSyncRequired; the GPU buffers catch up at the next renderCustom. Throughout, quad n
 * owns the four vertices from 4n and the six indices from 6n.
 */
#include "gpu2d/display/QuadBatch.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/errors/MissingContextError.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/filters/FragmentFilter.h"
#include "gpu2d/filters/FragmentFilterMode.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/BlendMode.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/gpu/IndexBuffer3D.h"
#include "rt/gpu/Program3D.h"
#include "rt/lang/TypeName.h"
#include "rt/gpu/VertexBuffer3D.h"

#include <cstdio>
#include <string>
#include <typeinfo>

namespace gpu2d::display {

namespace {

// The registers must match the calls in renderCustom: vc0 holds the alpha factors and vc1 to vc4
// the matrix, while va0 is the position, va1 the colour and va2 the texture coordinates.
constexpr const char* kUntexturedVertexShader =
    "m44 op, va0, vc1 \n"  // 4x4 matrix transform to output clipspace
    "mul v0, va1, vc0 \n"; // multiply alpha (vc0) with colour (va1)
constexpr const char* kUntexturedFragmentShader = "mov oc, v0       \n"; // output colour
constexpr const char* kTintedVertexShader =
    "m44 op, va0, vc1 \n"
    "mul v0, va1, vc0 \n"
    "mov v1, va2      \n"; // pass texture coordinates to the fragment program
// The question marks are escaped because two of them followed by > form a trigraph, which some
// language modes turn into a closing brace. getProgram puts the sampling flags in place of the
// marker.
constexpr const char* kTintedFragmentShader = "tex ft1,  v1, fs0 <\?\?\?> \n" // sample the texture
                                              "mul  oc, ft1,  v0       \n";   // multiply by the vertex colour
// Reads neither va1 nor vc0, so vertex colours and alpha have no effect under this program. It
// fits only a draw whose tinted flag is false.
constexpr const char* kUntintedVertexShader = "m44 op, va0, vc1 \n"
                                              "mov v1, va2      \n";
constexpr const char* kUntintedFragmentShader = "tex  oc,  v1, fs0 <\?\?\?> \n";

std::string qualifiedClassName(const DisplayObject& object) {
    return rt::demangledTypeName(typeid(object));
}

void replaceFirst(std::string& text, std::string_view placeholder, const std::string& replacement) {
    size_t position = text.find(placeholder);
    if (position != std::string::npos)
        text.replace(position, placeholder.size(), replacement);
}

} // namespace

// Scratch values shared by all batches. renderCustom fills both before it uploads them, so nothing
// in them needs to last from one draw to the next.
std::array<double, 4> QuadBatch::sRenderAlpha{1.0, 1.0, 1.0, 1.0};
rt::Matrix3D QuadBatch::sRenderMatrix;
std::map<uint32_t, std::string> QuadBatch::sProgramNameCache;

// The store starts with capacity 0; the first quad added makes it grow.
QuadBatch::QuadBatch() : mVertexData(std::make_unique<utils::VertexData>(0, true)) {
    if (core::Gpu2D* current = core::Gpu2D::current()) {
        current->addEventListener(events::Event::CONTEXT3D_CREATE,
                                  rt::bind(this, &QuadBatch::onContextCreated));
        mContextSource = current;
    }
}

QuadBatch::~QuadBatch() {
    // The registration holds this object raw (it was made in the constructor).
    if (mContextSource && core::Gpu2D::isAlive(mContextSource))
        mContextSource->removeEventListener(events::Event::CONTEXT3D_CREATE,
                                            rt::bind(this, &QuadBatch::onContextCreated));
}

// GPU buffers belong to the context that made them, so a new context needs a full upload from the
// store in memory.
void QuadBatch::onContextCreated(events::Event&) {
    createBuffers();
}

// ---- display object ---------------------------------------------------------------

void QuadBatch::render(core::RenderSupport& support, double parentAlpha) {
    if (mNumQuads == 0)
        return;
    if (mBatchable) {
        support.batchQuadBatch(*this, parentAlpha);
        return;
    }
    // Quads gathered so far lie below this batch. They must be drawn first, or the stacking order
    // would change.
    support.finishQuadBatch();
    support.raiseDrawCount();
    renderCustom(support.mvpMatrix(), alpha() * parentAlpha, support.blendMode());
}

// Only the filled quads count. The store can hold spare vertices, or old ones kept by reset,
// beyond mNumQuads * 4.
rt::Rectangle QuadBatch::getBounds(const DisplayObject* targetSpace) const {
    if (targetSpace == this)
        return mVertexData->getBounds(nullptr, 0, mNumQuads * 4);
    const rt::Matrix matrix = getTransformationMatrix(targetSpace);
    return mVertexData->getBounds(&matrix, 0, mNumQuads * 4);
}

void QuadBatch::dispose() {
    if (mContextSource && core::Gpu2D::isAlive(mContextSource))
        mContextSource->removeEventListener(events::Event::CONTEXT3D_CREATE,
                                            rt::bind(this, &QuadBatch::onContextCreated));
    // With the pointer cleared, the destructor does not try to remove the listener a second time.
    mContextSource = nullptr;
    destroyBuffers();
    // Goes to the store directly because setCapacity rejects 0. Vertices and indices are emptied
    // together: setCapacity writes indices only from the old capacity upward and relies on both
    // covering the same quads.
    mVertexData->setNumVertices(0);
    mIndexData.clear();
    mNumQuads = 0;
    DisplayObject::dispose();
}

// ---- building -----------------------------------------------------------------------

std::shared_ptr<QuadBatch> QuadBatch::clone() const {
    auto copy = std::make_shared<QuadBatch>();
    // The copy is trimmed to the filled part: a batch with capacity 16 and 5 quads gives 20
    // vertices and 30 indices, so the copy's capacity is 5. GPU buffers are not shared; the copy
    // builds its own when first drawn.
    copy->mVertexData = mVertexData->clone(0, mNumQuads * 4);
    copy->mIndexData.assign(mIndexData.begin(), mIndexData.begin() + static_cast<ptrdiff_t>(mNumQuads) * 6);
    copy->mNumQuads = mNumQuads;
    copy->mTinted = mTinted;
    copy->mTexture = mTexture;
    copy->mSmoothing = mSmoothing;
    copy->mSyncRequired = true;
    copy->setBlendMode(blendMode());
    copy->setAlpha(alpha());
    return copy;
}

// Keeps the capacity, the indices and the GPU buffers, so a batch can be refilled without building
// them again. Tint and blend mode keep their old values until the first quad added overwrites
// them.
void QuadBatch::reset() {
    mNumQuads = 0;
    mTexture = nullptr;
    mSmoothing.clear();
    mSyncRequired = true;
}

void QuadBatch::addImage(Image& image, double parentAlpha, const rt::Matrix* modelViewMatrix,
                         std::string_view blendMode) {
    addQuad(image, parentAlpha, image.texture(), image.smoothing(), modelViewMatrix, blendMode);
}

// Writes the quad's vertices, already transformed, behind the filled part. The quad's state is not
// compared with the batch's: unless the caller has asked isStateChange, a quad with another
// texture or blend mode is drawn with those of the first quad.
void QuadBatch::addQuad(Quad& quad, double parentAlpha, const textures::TexturePtr& texture,
                        std::string_view smoothing, const rt::Matrix* modelViewMatrix,
                        std::string_view blendMode) {
    // Must come before the growth below: setCapacity cuts larger values down to MAX_NUM_QUADS
    // without an error, so the vertices would no longer fit.
    checkRoomFor(1);
    const rt::Matrix& matrix = modelViewMatrix ? *modelViewMatrix : quad.transformationMatrix();
    const double alpha = parentAlpha * quad.alpha();
    const int32_t vertexID = mNumQuads * 4;

    if (mNumQuads + 1 > capacity())
        expand();
    if (mNumQuads == 0) {
        setBlendMode(std::string(!blendMode.empty() ? blendMode : std::string_view(quad.blendMode())));
        mTexture = texture;
        // Untextured batches always draw their colours, so they are never "tinted".
        mTinted = texture ? (quad.tinted() || parentAlpha != 1.0) : false;
        mSmoothing = smoothing;
        mVertexData->setPremultipliedAlpha(quad.premultipliedAlpha());
    }

    quad.copyVertexDataTransformedTo(*mVertexData, vertexID, &matrix);
    // The quad's own alpha and the inherited one end up in the vertices: 0.5 and 0.5 scale them by
    // 0.25.
    if (alpha != 1.0)
        mVertexData->scaleAlpha(vertexID, alpha, 4);

    mSyncRequired = true;
    ++mNumQuads;
}

void QuadBatch::addQuadBatch(QuadBatch& quadBatch, double parentAlpha, const rt::Matrix* modelViewMatrix,
                             std::string_view blendMode) {
    checkRoomFor(quadBatch.numQuads());
    const rt::Matrix& matrix = modelViewMatrix ? *modelViewMatrix : quadBatch.transformationMatrix();
    const bool tinted = quadBatch.mTinted || parentAlpha != 1.0;
    const double alpha = parentAlpha * quadBatch.alpha();
    const int32_t vertexID = mNumQuads * 4;
    const int32_t numQuads = quadBatch.numQuads();

    // Grows to the exact sum instead of doubling: 10 filled quads of 16 plus 20 new ones give a
    // capacity of 30.
    if (mNumQuads + numQuads > capacity())
        setCapacity(mNumQuads + numQuads);
    if (mNumQuads == 0) {
        setBlendMode(std::string(!blendMode.empty() ? blendMode : std::string_view(quadBatch.blendMode())));
        mTexture = quadBatch.mTexture;
        mTinted = tinted;
        mSmoothing = quadBatch.mSmoothing;
        mVertexData->setPremultipliedAlpha(quadBatch.mVertexData->premultipliedAlpha(), false);
    }

    // Takes only the filled quads of the source, not its spare capacity.
    quadBatch.mVertexData->copyTransformedTo(*mVertexData, vertexID, &matrix, 0, numQuads * 4);
    if (alpha != 1.0)
        mVertexData->scaleAlpha(vertexID, alpha, numQuads * 4);

    mSyncRequired = true;
    mNumQuads += numQuads;
}

void QuadBatch::checkRoomFor(int32_t numQuads) const {
    // Callers ask isStateChange first; one that does not must not make the
    // batch write past its store or its 16-bit indices.
    if (mNumQuads + numQuads > MAX_NUM_QUADS)
        throw rt::RangeError("QuadBatch: " + std::to_string(mNumQuads) + " + " + std::to_string(numQuads) +
                             " quads exceed MAX_NUM_QUADS (" + std::to_string(MAX_NUM_QUADS) + ")");
}

bool QuadBatch::isStateChange(bool tinted, double parentAlpha, const textures::Texture* texture,
                              std::string_view smoothing, std::string_view blendMode,
                              int32_t numQuads) const {
    // An empty batch takes its state from whatever is added first, so nothing can conflict yet.
    if (mNumQuads == 0)
        return false;
    if (mNumQuads + numQuads > MAX_NUM_QUADS)
        return true;
    // Tint does not matter without a texture, because the untextured program multiplies in the
    // vertex colours in any case.
    if (!mTexture && !texture)
        return this->blendMode() != blendMode;
    // Comparing base textures lets different regions of one atlas share a batch. Tint has to match
    // as well, since it selects the shader program for the whole draw.
    if (mTexture && texture)
        return mTexture->base() != texture->base() || mTexture->repeat() != texture->repeat() ||
               mSmoothing != smoothing || mTinted != (tinted || parentAlpha != 1.0) ||
               this->blendMode() != blendMode;
    // One side has a texture and the other has none, which needs two different programs.
    return true;
}

// ---- per-quad edits -------------------------------------------------------------------

void QuadBatch::transformQuad(int32_t quadID, const rt::Matrix& matrix) {
    mVertexData->transformVertex(quadID * 4, matrix, 4);
    mSyncRequired = true;
}

uint32_t QuadBatch::getVertexColor(int32_t quadID, int32_t vertexID) const {
    // Vertex 3 of quad 2 is vertex 2 * 4 + 3 = 11 of the store.
    return mVertexData->getColor(quadID * 4 + vertexID);
}

void QuadBatch::setVertexColor(int32_t quadID, int32_t vertexID, uint32_t color) {
    mVertexData->setColor(quadID * 4 + vertexID, color);
    mSyncRequired = true;
}

double QuadBatch::getVertexAlpha(int32_t quadID, int32_t vertexID) const {
    return mVertexData->getAlpha(quadID * 4 + vertexID);
}

void QuadBatch::setVertexAlpha(int32_t quadID, int32_t vertexID, double alpha) {
    mVertexData->setAlpha(quadID * 4 + vertexID, alpha);
    mSyncRequired = true;
}

uint32_t QuadBatch::getQuadColor(int32_t quadID) const {
    // Speaks for vertex 0 only; after setVertexColor the other corners can differ.
    return mVertexData->getColor(quadID * 4);
}

void QuadBatch::setQuadColor(int32_t quadID, uint32_t color) {
    for (int32_t i = 0; i < 4; ++i)
        mVertexData->setColor(quadID * 4 + i, color);
    mSyncRequired = true;
}

double QuadBatch::getQuadAlpha(int32_t quadID) const {
    return mVertexData->getAlpha(quadID * 4);
}

void QuadBatch::setQuadAlpha(int32_t quadID, double alpha) {
    for (int32_t i = 0; i < 4; ++i)
        mVertexData->setAlpha(quadID * 4 + i, alpha);
    mSyncRequired = true;
}

rt::Rectangle QuadBatch::getQuadBounds(int32_t quadID, const rt::Matrix* transformationMatrix) const {
    return mVertexData->getBounds(transformationMatrix, quadID * 4, 4);
}

// ---- properties -------------------------------------------------------------------------

bool QuadBatch::premultipliedAlpha() const {
    return mVertexData->premultipliedAlpha();
}

int32_t QuadBatch::capacity() const {
    return mVertexData->numVertices() / 4;
}

void QuadBatch::setCapacity(int32_t value) {
    const int32_t oldCapacity = capacity();
    if (value == oldCapacity)
        return;
    if (value <= 0)
        throw rt::Error("Capacity must be > 0");
    if (value > MAX_NUM_QUADS)
        value = MAX_NUM_QUADS;
    // Asked again because the cut above can bring the value back to the present capacity, and the
    // buffers then need not be thrown away.
    if (value == oldCapacity)
        return;
    // Shrinking drops the quads at the end, so that the count never exceeds the store.
    if (mNumQuads > value)
        mNumQuads = value;

    mVertexData->setNumVertices(value * 4);
    mIndexData.resize(static_cast<size_t>(value) * 6);
    // Indices depend only on a quad's position, so those below the old capacity stay valid. Quad 1
    // gets 4, 5, 6 and 5, 7, 6.
    for (int32_t i = oldCapacity; i < value; ++i) {
        // Two triangles per quad: vertices 0-1-2 and 1-3-2.
        const uint32_t first = static_cast<uint32_t>(i) * 4;
        uint32_t* indices = mIndexData.data() + static_cast<size_t>(i) * 6;
        indices[0] = first;
        indices[1] = first + 1;
        indices[2] = first + 2;
        indices[3] = first + 1;
        indices[4] = first + 3;
        indices[5] = first + 2;
    }

    // The GPU buffers still have the old size. Without them, syncBuffers takes the path that
    // creates new ones.
    destroyBuffers();
    mSyncRequired = true;
}

// Goes from 0 to 16, then 32, 64 and so on, so adding quads one by one seldom rebuilds the
// buffers. Near the limit setCapacity cuts the doubled value down.
void QuadBatch::expand() {
    const int32_t oldCapacity = capacity();
    setCapacity(oldCapacity < 8 ? 16 : oldCapacity * 2);
}

// ---- GPU buffers ------------------------------------------------------------------------

void QuadBatch::createBuffers() {
    destroyBuffers();
    const int32_t numVertices = mVertexData->numVertices();
    const int32_t numIndices = static_cast<int32_t>(mIndexData.size());
    // Returns before the context is needed, so an empty batch can be asked for buffers without
    // one.
    if (numVertices == 0)
        return;
    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();

    // Sized for the whole capacity, not the filled part, so quads added later within it need only
    // an upload.
    mVertexBuffer =
        context->createVertexBuffer(numVertices, utils::VertexData::ELEMENTS_PER_VERTEX, "staticDraw");
    mVertexBuffer->uploadFromVector(std::span<const double>(mVertexData->rawData()), 0, numVertices);
    mIndexBuffer = context->createIndexBuffer(numIndices, "staticDraw");
    mIndexBuffer->uploadFromVector(std::span<const uint32_t>(mIndexData), 0, numIndices);
    mSyncRequired = false;
}

void QuadBatch::destroyBuffers() {
    if (mVertexBuffer) {
        mVertexBuffer->dispose();
        mVertexBuffer = nullptr;
    }
    if (mIndexBuffer) {
        mIndexBuffer->dispose();
        mIndexBuffer = nullptr;
    }
}

void QuadBatch::syncBuffers() {
    // A buffer of a lost context is an empty shell: rebuild instead of uploading.
    if (!mVertexBuffer || mVertexBuffer->isReleased() || !mIndexBuffer || mIndexBuffer->isReleased()) {
        createBuffers();
        return;
    }
    // The index buffer needs no upload: indices change only with the capacity, and that drops both
    // buffers.
    mVertexBuffer->uploadFromVector(std::span<const double>(mVertexData->rawData()), 0,
                                    mVertexData->numVertices());
    mSyncRequired = false;
}

// ---- drawing ----------------------------------------------------------------------------

void QuadBatch::renderCustom(const rt::Matrix& mvpMatrix, double parentAlpha, std::string_view blendMode) {
    if (mNumQuads == 0)
        return;
    if (mSyncRequired)
        syncBuffers();

    const bool pma = mVertexData->premultipliedAlpha();
    // A draw with alpha below 1 needs the tinted program even if the batch itself is plain, since
    // only that one multiplies by vc0.
    const bool tinted = mTinted || parentAlpha != 1.0;
    // Premultiplied colours must fade together with their alpha. At parentAlpha 0.5 the factors
    // are 0.5, 0.5, 0.5, 0.5 with premultiplied alpha, and 1, 1, 1, 0.5 without.
    const double colorAlpha = pma ? parentAlpha : 1.0;
    sRenderAlpha = {colorAlpha, colorAlpha, colorAlpha, parentAlpha};
    utils::MatrixUtil::convertTo3D(mvpMatrix, sRenderMatrix);

    core::RenderSupport::setBlendFactors(pma, !blendMode.empty() ? blendMode
                                                                 : std::string_view(this->blendMode()));

    std::shared_ptr<rt::Context3D> context = core::Gpu2D::currentContext();
    if (!context)
        throw errors::MissingContextError();
    context->setProgram(getProgram(tinted));
    context->setProgramConstantsFromVector("vertex", 0, std::span<const double>(sRenderAlpha), 1);
    context->setProgramConstantsFromMatrix("vertex", 1, sRenderMatrix, true);
    context->setVertexBufferAt(0, mVertexBuffer, utils::VertexData::POSITION_OFFSET, "float2");
    // Bound under the same condition that makes getProgram choose a shader reading va1; the two
    // must stay in step.
    if (!mTexture || tinted)
        context->setVertexBufferAt(1, mVertexBuffer, utils::VertexData::COLOR_OFFSET, "float4");
    if (mTexture) {
        context->setTextureAt(0, mTexture->base());
        context->setVertexBufferAt(2, mVertexBuffer, utils::VertexData::TEXCOORD_OFFSET, "float2");
    }

    // Two triangles for each filled quad, so the spare part of the buffers is not drawn.
    context->drawTriangles(mIndexBuffer, 0, mNumQuads * 2);

    // The slots are emptied so that the next draw, whose program may not read them, does not
    // inherit them.
    if (mTexture) {
        context->setTextureAt(0, nullptr);
        context->setVertexBufferAt(2, nullptr);
    }
    context->setVertexBufferAt(1, nullptr);
    context->setVertexBufferAt(0, nullptr);
}

std::shared_ptr<rt::Program3D> QuadBatch::getProgram(bool tinted) {
    core::Gpu2D* target = core::Gpu2D::current();
    if (!target)
        throw errors::MissingContextError();

    std::string programName = QUAD_PROGRAM_NAME;
    if (mTexture)
        programName = getImageProgramName(tinted, mTexture->mipMapping(), mTexture->repeat(),
                                          mTexture->format(), mSmoothing);
    // Programs are kept by name in the current Gpu2D, so the shader source is put together only
    // the first time a combination is needed there.
    if (std::shared_ptr<rt::Program3D> program = target->getProgram(programName))
        return program;

    std::string vertexShader;
    std::string fragmentShader;
    if (!mTexture) {
        vertexShader = kUntexturedVertexShader;
        fragmentShader = kUntexturedFragmentShader;
    } else {
        vertexShader = tinted ? kTintedVertexShader : kUntintedVertexShader;
        fragmentShader = tinted ? kTintedFragmentShader : kUntintedFragmentShader;
        replaceFirst(fragmentShader, "<\?\?\?>",
                     core::RenderSupport::getTextureLookupFlags(mTexture->format(), mTexture->mipMapping(),
                                                                mTexture->repeat(), mSmoothing));
    }
    return target->registerProgramFromSource(programName, vertexShader, fragmentShader);
}

std::string QuadBatch::getImageProgramName(bool tinted, bool mipMap, bool repeat, std::string_view format,
                                           std::string_view smoothing) {
    // Each combination of options needs its own name, or two different shaders would share one
    // program. Tinted, mipmapped and trilinear give 1 + 2 + 16 = 19, hex 13, hence "QB_i.13".
    // Bilinear smoothing and uncompressed formats set no bit, so an option added to the shader
    // flags needs a bit here too.
    uint32_t bitField = 0;
    if (tinted)
        bitField |= 1;
    if (mipMap)
        bitField |= 1 << 1;
    if (repeat)
        bitField |= 1 << 2;
    if (smoothing == "none")
        bitField |= 1 << 3;
    else if (smoothing == "trilinear")
        bitField |= 1 << 4;
    if (format == "compressed")
        bitField |= 1 << 5;
    else if (format == "compressedAlpha")
        bitField |= 1 << 6;

    auto found = sProgramNameCache.find(bitField);
    if (found != sProgramNameCache.end())
        return found->second;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", bitField);
    std::string name = std::string("QB_i.") + hex;
    sProgramNameCache.emplace(bitField, name);
    return name;
}

// ---- compiling ------------------------------------------------------------------------------

void QuadBatch::compile(DisplayObject& object, std::vector<std::shared_ptr<QuadBatch>>& quadBatches) {
    // The index -1 marks the root call; the recursive calls pass the index of a real batch.
    compileObject(object, quadBatches, -1, rt::Matrix(), 1.0, {}, false);
}

// Returns the index of the batch used last, which the caller passes on to the next sibling.
// Drawing order is kept that way: a leaf joins only the newest batch, never an earlier one that
// would also match.
int32_t QuadBatch::compileObject(DisplayObject& object, std::vector<std::shared_ptr<QuadBatch>>& quadBatches,
                                 int32_t quadBatchID, const rt::Matrix& transformationMatrix, double alpha,
                                 std::string_view blendMode, bool ignoreCurrentFilter) {
    bool isRootObject = false;
    double objectAlpha = object.alpha();
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    auto* quad = dynamic_cast<Quad*>(&object);
    auto* batch = dynamic_cast<QuadBatch*>(&object);
    std::string rootBlendMode;

    if (quadBatchID == -1) {
        isRootObject = true;
        quadBatchID = 0;
        // The alpha of a root container is left out of its children, just as the matrix starts as
        // identity without the root's own transformation. Whoever draws the result has to apply
        // both.
        objectAlpha = 1.0;
        // blendMode is only a view, so the string behind it has to live in this frame for the
        // whole walk.
        rootBlendMode = object.blendMode();
        blendMode = rootBlendMode;
        // The root's own filter is not applied; filters further down the tree are.
        ignoreCurrentFilter = true;
        if (quadBatches.empty())
            quadBatches.push_back(std::make_shared<QuadBatch>());
        else
            quadBatches[0]->reset();
    }

    const std::shared_ptr<filters::FragmentFilter>& filter = object.filter();
    if (filter && !ignoreCurrentFilter) {
        // The filter's output replaces the object, or joins it below or above.
        if (filter->mode() == filters::FragmentFilterMode::ABOVE)
            quadBatchID =
                compileObject(object, quadBatches, quadBatchID, transformationMatrix, alpha, blendMode, true);
        std::shared_ptr<QuadBatch> output = filter->compile(object);
        quadBatchID =
            compileObject(*output, quadBatches, quadBatchID, transformationMatrix, alpha, blendMode, false);
        if (filter->mode() == filters::FragmentFilterMode::BELOW)
            quadBatchID =
                compileObject(object, quadBatches, quadBatchID, transformationMatrix, alpha, blendMode, true);
    } else if (container) {
        rt::Matrix childMatrix;
        for (int32_t i = 0; i < container->numChildren(); ++i) {
            DisplayObjectPtr child = container->getChildAt(i);
            if (!child->hasVisibleArea())
                continue;
            // AUTO takes over the mode handed down from the parent. The reference keeps the
            // resulting string alive during the recursive call, which receives only a view of it.
            const std::string& childBlendMode =
                child->blendMode() == utils::BlendMode::AUTO ? std::string(blendMode) : child->blendMode();
            // Starts again from the parent's matrix for each child, or the transformations of
            // siblings would add up.
            childMatrix = transformationMatrix;
            core::RenderSupport::transformMatrixForObject(childMatrix, *child);
            // Alpha multiplies on the way down: 0.5 inherited and 0.5 of this container hand 0.25
            // to the child.
            quadBatchID = compileObject(*child, quadBatches, quadBatchID, childMatrix, alpha * objectAlpha,
                                        childBlendMode, false);
        }
    } else if (quad || batch) {
        textures::TexturePtr texture;
        std::string smoothing;
        bool tinted = false;
        int32_t numQuads = 0;
        if (quad) {
            if (auto* image = dynamic_cast<Image*>(quad)) {
                texture = image->texture();
                smoothing = image->smoothing();
            }
            tinted = quad->tinted();
            numQuads = 1;
        } else {
            texture = batch->mTexture;
            smoothing = batch->mSmoothing;
            tinted = batch->mTinted;
            numQuads = batch->mNumQuads;
        }

        QuadBatch* current = quadBatches[static_cast<size_t>(quadBatchID)].get();
        // The state test needs the combined alpha, while the add calls below get only the
        // inherited one because they multiply by the object's alpha themselves. Passing the
        // product there would count it twice, 0.125 instead of 0.25 for two halves.
        if (current->isStateChange(tinted, alpha * objectAlpha, texture.get(), smoothing, blendMode,
                                   numQuads)) {
            ++quadBatchID;
            // Batches from an earlier compilation are used again where they exist; the reset below
            // empties them first.
            if (quadBatches.size() <= static_cast<size_t>(quadBatchID))
                quadBatches.push_back(std::make_shared<QuadBatch>());
            current = quadBatches[static_cast<size_t>(quadBatchID)].get();
            current->reset();
        }

        if (quad)
            current->addQuad(*quad, alpha, texture, smoothing, &transformationMatrix, blendMode);
        else
            current->addQuadBatch(*batch, alpha, &transformationMatrix, blendMode);
    } else {
        // A leaf must be a Quad or a QuadBatch; anything else cannot be turned into vertices here.
        throw rt::Error("Unsupported display object: " + qualifiedClassName(object));
    }

    // Only the root call may trim, since deeper calls cannot know whether later siblings need more
    // batches. With a last index of 1 and four batches, the last two are disposed.
    if (isRootObject) {
        // Batches left over from an earlier, larger compilation.
        while (quadBatches.size() > static_cast<size_t>(quadBatchID) + 1) {
            quadBatches.back()->dispose();
            quadBatches.pop_back();
        }
    }
    return quadBatchID;
}

} // namespace gpu2d::display
