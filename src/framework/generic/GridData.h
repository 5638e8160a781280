// A (row, column) pair.
#pragma once

namespace Quillon {

struct GridData {
    int m_row = 0;
    int m_col = 0;

    GridData() = default;
    GridData(int r, int c) : m_row(r), m_col(c) {}

    bool IsEqual(const GridData& other) const { return m_row == other.m_row && m_col == other.m_col; }
    bool operator==(const GridData&) const = default;
    // 0 is the row; any other index the column.
    int& operator[](int idx) { return idx == 0 ? m_row : m_col; }
    int operator[](int idx) const { return idx == 0 ? m_row : m_col; }
};

}  // namespace Quillon
