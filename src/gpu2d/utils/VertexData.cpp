/*
 * Stores and edits vertex data in a flat array of doubles, eight per vertex. Single-vertex access
 * goes through offsetOf, which checks the index; most range operations first settle the count with
 * clampCount, then validate it with checkRange, and then index the array directly. The vertex
 * count and the array length must change together, because the checks test the count while the
 * loops address the array. The premultiplied flag decides how colour channels are written and read
 * back, so the colour methods depend on the alpha already stored for the vertex.
 */
#include "gpu2d/utils/VertexData.h"

#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace gpu2d::utils {

namespace {

constexpr int32_t kElements = VertexData::ELEMENTS_PER_VERTEX;

// Reading a channel back truncates (not rounds), as the colour packing always did.
int32_t channelToByte(double channel, double divisor) {
    // Dividing by the divisor undoes premultiplication: a stored 0.25 at alpha 0.5 gives 0.5 * 255
    // = 127.5, which becomes 127.
    return rt::num::toInt32(channel / divisor * 255.0);
}

// Writes the colour's red, green and blue, each times the multiplier (the
// alpha when the data is premultiplied).
void writeChannels(double* target, uint32_t color, double multiplier) {
    // Only the low 24 bits are used; an alpha byte in the colour is ignored.
    target[0] = ((color >> 16) & 0xff) / 255.0 * multiplier;
    target[1] = ((color >> 8) & 0xff) / 255.0 * multiplier;
    target[2] = (color & 0xff) / 255.0 * multiplier;
}

// No zero padding: 0x0000FF prints as "ff". A 32-bit value needs at most 8 digits and the
// terminator, so the buffer is large enough.
std::string hexColor(uint32_t color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", color);
    return buffer;
}

} // namespace

VertexData::VertexData(int32_t numVertices, bool premultipliedAlpha)
    : mPremultipliedAlpha(premultipliedAlpha) {
    // The count is still 0 here, so setNumVertices treats every vertex as new and gives it alpha
    // 1.
    setNumVertices(numVertices);
}

// ---- bounds checks ------------------------------------------------------------

int32_t VertexData::clampCount(int32_t vertexID, int32_t numVertices) const {
    // The sum is taken in 64 bits so that a large vertexID cannot overflow. A start past the end
    // gives a negative count (start 12 of 10 gives -2), which callers treat as an empty range. A
    // negative start is not corrected here; checkRange rejects it.
    if (numVertices < 0 || int64_t(vertexID) + numVertices > mNumVertices)
        return mNumVertices - vertexID;
    return numVertices;
}

// An empty range passes whatever its start is.
void VertexData::checkRange(int32_t vertexID, int32_t count) const {
    if (count <= 0)
        return;
    if (vertexID < 0 || int64_t(vertexID) + count > mNumVertices) {
        // Reports an array element, not a vertex: the first one for a negative start, otherwise
        // the last one requested. With 4 vertices, start 2 and count 3 give index 5 * 8 - 1 = 39
        // against a size of 32.
        int64_t index =
            vertexID < 0 ? int64_t(vertexID) * kElements : (int64_t(vertexID) + count) * kElements - 1;
        throw rt::RangeError("The index " + std::to_string(index) + " is out of range " +
                                 std::to_string(mRawData.size()) + ".",
                             1125);
    }
}

size_t VertexData::offsetOf(int32_t vertexID, int32_t element) const {
    checkRange(vertexID, 1);
    return static_cast<size_t>(vertexID) * kElements + static_cast<size_t>(element);
}

// ---- copies -------------------------------------------------------------------

std::unique_ptr<VertexData> VertexData::clone(int32_t vertexID, int32_t numVertices) const {
    numVertices = clampCount(vertexID, numVertices);
    // Starts with no vertices and keeps the alpha mode, so an empty range still returns a valid
    // object.
    auto copy = std::make_unique<VertexData>(0, mPremultipliedAlpha);
    if (numVertices <= 0)
        return copy;
    checkRange(vertexID, numVertices);
    copy->mNumVertices = numVertices;
    copy->mRawData.assign(mRawData.begin() + static_cast<ptrdiff_t>(vertexID) * kElements,
                          mRawData.begin() + (static_cast<ptrdiff_t>(vertexID) + numVertices) * kElements);
    return copy;
}

void VertexData::copyTo(VertexData& targetData, int32_t targetVertexID, int32_t vertexID,
                        int32_t numVertices) const {
    copyTransformedTo(targetData, targetVertexID, nullptr, vertexID, numVertices);
}

void VertexData::copyTransformedTo(VertexData& targetData, int32_t targetVertexID, const rt::Matrix* matrix,
                                   int32_t vertexID, int32_t numVertices) const {
    numVertices = clampCount(vertexID, numVertices);
    if (numVertices <= 0)
        return;
    checkRange(vertexID, numVertices);
    // The target is not grown: it must already hold the whole range. Both ranges are checked
    // before anything is written, so a failure leaves the target unchanged.
    targetData.checkRange(targetVertexID, numVertices);
    const double* source = mRawData.data() + static_cast<size_t>(vertexID) * kElements;
    double* target = targetData.mRawData.data() + static_cast<size_t>(targetVertexID) * kElements;
    const size_t count = static_cast<size_t>(numVertices) * kElements;
    if (!matrix) {
        std::copy(source, source + count, target);
        return;
    }
    for (size_t i = 0; i < count; i += kElements) {
        const double x = source[i];
        const double y = source[i + 1];
        target[i] = matrix->a * x + matrix->c * y + matrix->tx;
        target[i + 1] = matrix->d * y + matrix->b * x + matrix->ty;
        // Copies the six values after the position: colour, alpha and texture coordinates.
        std::copy(source + i + 2, source + i + kElements, target + i + 2);
    }
}

void VertexData::append(const VertexData& data) {
    mRawData.insert(mRawData.end(), data.mRawData.begin(), data.mRawData.end());
    mNumVertices += data.mNumVertices;
}

// ---- per vertex ---------------------------------------------------------------

void VertexData::setPosition(int32_t vertexID, double x, double y) {
    size_t offset = offsetOf(vertexID, POSITION_OFFSET);
    mRawData[offset] = x;
    mRawData[offset + 1] = y;
}

rt::Point VertexData::getPosition(int32_t vertexID) const {
    size_t offset = offsetOf(vertexID, POSITION_OFFSET);
    return rt::Point(mRawData[offset], mRawData[offset + 1]);
}

void VertexData::setColorAndAlpha(int32_t vertexID, uint32_t color, double alpha) {
    // Alpha never reaches 0, so a premultiplied colour can still be read back.
    if (alpha < 0.001)
        alpha = 0.001;
    else if (alpha > 1.0)
        alpha = 1.0;
    size_t offset = offsetOf(vertexID, COLOR_OFFSET);
    // The clamped alpha is the multiplier, so the stored channels match the alpha written next to
    // them and getColor can divide by it.
    writeChannels(&mRawData[offset], color, mPremultipliedAlpha ? alpha : 1.0);
    mRawData[offset + 3] = alpha;
}

// Keeps the vertex's alpha and, in premultiplied mode, scales the new channels by it.
void VertexData::setColor(int32_t vertexID, uint32_t color) {
    size_t offset = offsetOf(vertexID, COLOR_OFFSET);
    writeChannels(&mRawData[offset], color, mPremultipliedAlpha ? mRawData[offset + 3] : 1.0);
}

uint32_t VertexData::getColor(int32_t vertexID) const {
    size_t offset = offsetOf(vertexID, COLOR_OFFSET);
    const double divisor = mPremultipliedAlpha ? mRawData[offset + 3] : 1.0;
    // A premultiplied vertex with alpha 0 holds no recoverable colour, so it reads as black and
    // the division by zero is avoided.
    if (divisor == 0)
        return 0;
    const uint32_t red = static_cast<uint32_t>(channelToByte(mRawData[offset], divisor));
    const uint32_t green = static_cast<uint32_t>(channelToByte(mRawData[offset + 1], divisor));
    const uint32_t blue = static_cast<uint32_t>(channelToByte(mRawData[offset + 2], divisor));
    return (red << 16) | (green << 8) | blue;
}

void VertexData::setAlpha(int32_t vertexID, double alpha) {
    if (mPremultipliedAlpha) {
        // The channels depend on alpha, so the colour is read back with the old alpha and written
        // again with the new one. This route also applies the clamp to 0.001..1 and passes the
        // colour through 8-bit channels. In the other mode alpha is stored as given.
        setColorAndAlpha(vertexID, getColor(vertexID), alpha);
        return;
    }
    mRawData[offsetOf(vertexID, COLOR_OFFSET + 3)] = alpha;
}

double VertexData::getAlpha(int32_t vertexID) const {
    return mRawData[offsetOf(vertexID, COLOR_OFFSET + 3)];
}

void VertexData::setTexCoords(int32_t vertexID, double u, double v) {
    size_t offset = offsetOf(vertexID, TEXCOORD_OFFSET);
    mRawData[offset] = u;
    mRawData[offset + 1] = v;
}

rt::Point VertexData::getTexCoords(int32_t vertexID) const {
    size_t offset = offsetOf(vertexID, TEXCOORD_OFFSET);
    return rt::Point(mRawData[offset], mRawData[offset + 1]);
}

void VertexData::translateVertex(int32_t vertexID, double deltaX, double deltaY) {
    size_t offset = offsetOf(vertexID, POSITION_OFFSET);
    mRawData[offset] += deltaX;
    mRawData[offset + 1] += deltaY;
}

// ---- ranges -------------------------------------------------------------------

void VertexData::transformVertex(int32_t vertexID, const rt::Matrix& matrix, int32_t numVertices) {
    // The count is not clamped here: a negative one does nothing, and one past the end throws.
    checkRange(vertexID, numVertices);
    for (int32_t i = 0; i < numVertices; ++i) {
        size_t offset = static_cast<size_t>(vertexID + i) * kElements;
        // Both old coordinates are saved first, because the new y also needs the old x.
        const double x = mRawData[offset];
        const double y = mRawData[offset + 1];
        mRawData[offset] = matrix.a * x + matrix.c * y + matrix.tx;
        mRawData[offset + 1] = matrix.d * y + matrix.b * x + matrix.ty;
    }
}

void VertexData::setUniformColor(uint32_t color) {
    for (int32_t i = 0; i < mNumVertices; ++i)
        setColor(i, color);
}

void VertexData::setUniformAlpha(double alpha) {
    for (int32_t i = 0; i < mNumVertices; ++i)
        setAlpha(i, alpha);
}

void VertexData::scaleAlpha(int32_t vertexID, double factor, int32_t numVertices) {
    if (factor == 1.0)
        return;
    numVertices = clampCount(vertexID, numVertices);
    checkRange(vertexID, numVertices);
    if (mPremultipliedAlpha) {
        // Goes through setAlpha so that the colour channels are rescaled along with alpha.
        for (int32_t i = 0; i < numVertices; ++i)
            setAlpha(vertexID + i, getAlpha(vertexID + i) * factor);
        return;
    }
    for (int32_t i = 0; i < numVertices; ++i)
        mRawData[static_cast<size_t>(vertexID + i) * kElements + COLOR_OFFSET + 3] *= factor;
}

rt::Rectangle VertexData::getBounds(const rt::Matrix* transformationMatrix, int32_t vertexID,
                                    int32_t numVertices) const {
    numVertices = clampCount(vertexID, numVertices);
    if (numVertices <= 0) {
        if (!transformationMatrix)
            return rt::Rectangle();
        // An empty range gives a zero-sized rectangle at the point where the matrix puts the
        // origin.
        return rt::Rectangle(transformationMatrix->tx, transformationMatrix->ty, 0, 0);
    }
    checkRange(vertexID, numVertices);
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    for (int32_t i = 0; i < numVertices; ++i) {
        size_t offset = static_cast<size_t>(vertexID + i) * kElements;
        double x = mRawData[offset];
        double y = mRawData[offset + 1];
        if (transformationMatrix) {
            const rt::Matrix& m = *transformationMatrix;
            // Held in a temporary because the next line still needs the untransformed x.
            const double transformedX = m.a * x + m.c * y + m.tx;
            y = m.b * x + m.d * y + m.ty;
            x = transformedX;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return rt::Rectangle(minX, minY, maxX - minX, maxY - minY);
}

std::string VertexData::toString() const {
    std::string result = "[VertexData \n";
    for (int32_t i = 0; i < mNumVertices; ++i) {
        const rt::Point position = getPosition(i);
        const rt::Point texCoords = getTexCoords(i);
        result += "  [Vertex " + std::to_string(i) + ": " + "x=" + rt::num::toFixed(position.x, 1) + ", " +
                  "y=" + rt::num::toFixed(position.y, 1) + ", " + "rgb=" + hexColor(getColor(i)) + ", " +
                  "a=" + rt::num::toFixed(getAlpha(i), 2) + ", " + "u=" + rt::num::toFixed(texCoords.x, 4) +
                  ", " + "v=" + rt::num::toFixed(texCoords.y, 4) + "]";
        // The last vertex gets no comma; with no vertices the result is just the header and the
        // closing bracket.
        result += i == mNumVertices - 1 ? "\n" : ",\n";
    }
    return result + "]";
}

// ---- alpha mode and size --------------------------------------------------------

bool VertexData::tinted() const {
    for (int32_t i = 0; i < mNumVertices; ++i) {
        size_t offset = static_cast<size_t>(i) * kElements + COLOR_OFFSET;
        for (int32_t j = 0; j < 4; ++j)
            if (mRawData[offset + j] != 1.0)
                return true;
    }
    return false;
}

void VertexData::setPremultipliedAlpha(bool value, bool updateData) {
    if (value == mPremultipliedAlpha)
        return;
    if (updateData) {
        for (int32_t i = 0; i < mNumVertices; ++i) {
            size_t offset = static_cast<size_t>(i) * kElements + COLOR_OFFSET;
            const double alpha = mRawData[offset + 3];
            // The modes differ at this point, so exactly one of divisor and multiplier is the
            // alpha. At alpha 0.5 a channel of 1.0 becomes 0.5 when premultiplied, and 0.5 / 0.5 =
            // 1.0 on the way back.
            const double divisor = mPremultipliedAlpha ? alpha : 1.0;
            const double multiplier = value ? alpha : 1.0;
            // With alpha 0 the original colour cannot be recovered, so the channels stay as they
            // are.
            if (divisor == 0)
                continue;
            for (int32_t j = 0; j < 3; ++j)
                mRawData[offset + j] = mRawData[offset + j] / divisor * multiplier;
        }
    }
    // Changed last, since the loop reads the old mode. Without updateData this is the only change,
    // and the same numbers are then read under the new mode.
    mPremultipliedAlpha = value;
}

void VertexData::setNumVertices(int32_t value) {
    if (value < 0)
        throw rt::RangeError("VertexData: vertex count " + std::to_string(value) + " is negative");
    const int32_t oldCount = mNumVertices;
    mRawData.resize(static_cast<size_t>(value) * kElements, 0.0);
    // Runs only when growing: existing vertices keep their values, and shrinking drops those at
    // the end.
    for (int32_t i = oldCount; i < value; ++i)
        mRawData[static_cast<size_t>(i) * kElements + COLOR_OFFSET + 3] = 1.0;
    mNumVertices = value;
}

} // namespace gpu2d::utils
