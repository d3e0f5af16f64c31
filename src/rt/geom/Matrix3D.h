#pragma once

#include <array>

namespace rt {

// The runtime's 4x4 matrix: 16 values stored column by column, as its rawData
// (rawData[0..3] is the first column). It maps a column vector v to M * v, so
// x' = raw[0]*x + raw[4]*y + raw[8]*z + raw[12]*w.
class Matrix3D {
public:
    using RawData = std::array<double, 16>;

    // The identity.
    Matrix3D();
    explicit Matrix3D(const RawData& rawData) : m_RawData(rawData) {}

    const RawData& rawData() const { return m_RawData; }
    RawData& rawData() { return m_RawData; }
    void setRawData(const RawData& rawData) { m_RawData = rawData; }

    // The value in the given row and column (0-based).
    double at(int row, int column) const { return m_RawData[column * 4 + row]; }
    void setAt(int row, int column, double value) { m_RawData[column * 4 + row] = value; }

    void identity();
    void transpose();

    friend bool operator==(const Matrix3D&, const Matrix3D&) = default;

private:
    RawData m_RawData;
};

} // namespace rt
