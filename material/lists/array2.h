// SArray2: a growable two-dimensional array of plain values. Each column
// (first index) owns one separately allocated block of row-capacity elements
// (second index). Capacities grow to exactly what is needed, never more, so
// memory held equals the counts after any growth.
//
// The per-floor schedules keep one floor per column: one row per name of
// cell pointers, or 128 rows of concrete kind IDs. The array never owns what
// its elements point to; the owning list deletes cells before it drops rows
// or columns.
//
// No operation checks an index or a count: the callers keep 0 <= c <= columns
// for InsertColumn, 0 <= r <= rows for InsertRow, 0 <= c < columns for
// RemoveColumn, r >= 0 on a non-empty array for RemoveRow, and never shrink a
// count below 0. The array has no stored form of its own.
#pragma once

#include <cstring>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/types.h"

template <class T>
class SArray2 : public CObject {
    static_assert(std::is_trivially_copyable_v<T>, "SArray2 holds plain values");

public:
    SArray2() = default;
    SArray2(const SArray2& o) : CObject() { CopyFrom(o); }
    ~SArray2() override { Free(); }

    SArray2& operator=(const SArray2& o) {
        if (this == &o) return *this;
        Free();
        CopyFrom(o);
        return *this;
    }
    void Copy(const SArray2& o) { *this = o; }

    T* operator[](int c) { return m_pData[c]; }
    const T* operator[](int c) const { return m_pData[c]; }
    T& GetData(int c, int r) { return m_pData[c][r]; }
    const T& GetData(int c, int r) const { return m_pData[c][r]; }
    T* GetData(int c) { return m_pData[c]; }
    const T* GetData(int c) const { return m_pData[c]; }
    T** GetData() { return m_pData; }
    const T* const* GetData() const { return m_pData; }

    int GetColumnSize() const { return m_nColumns; }
    int GetRowSize() const { return m_nRows; }
    CSize GetSize() const { return CSize(m_nColumns, m_nRows); }
    // The allocated sizes (equal to the counts after any growth).
    int GetColumnCapacity() const { return m_nColumnCapacity; }
    int GetRowCapacity() const { return m_nRowCapacity; }

    // Adds n columns (new elements are zero), or drops -n from the end.
    void GrowColumn(int n) {
        if (n > 0) {
            const int count = m_nColumns + n;
            if (m_nColumnCapacity < count) {
                T** table = new T*[count];
                for (int c = 0; c < count; ++c) table[c] = c < m_nColumns ? m_pData[c] : nullptr;
                delete[] m_pData;
                m_pData = table;
                m_nColumnCapacity = count;
            }
            // An entry past the count may still hold the block of a column
            // dropped from an array without rows.
            for (int c = count - 1; c >= m_nColumns; --c) {
                delete[] m_pData[c];
                m_pData[c] = m_nRowCapacity > 0 ? new T[m_nRowCapacity]() : nullptr;
            }
            m_nColumns = count;
        } else if (n < 0) {
            const int count = m_nColumns + n;
            for (int c = count; c < m_nColumns; ++c) {
                delete[] m_pData[c];
                m_pData[c] = nullptr;
            }
            m_nColumns = count;
        }
    }

    // Adds n rows (elements of new blocks are zero), or drops -n from the
    // end; dropped values stay in the blocks and come back when the rows grow
    // again within the capacity.
    void GrowRow(int n) {
        const int count = m_nRows + n;
        if (n > 0 && m_nRowCapacity < count) {
            for (int c = m_nColumns - 1; c >= 0; --c) {
                T* block = new T[count]();
                if (m_pData[c] && m_nRows > 0) std::memcpy(block, m_pData[c], sizeof(T) * m_nRows);
                delete[] m_pData[c];
                m_pData[c] = block;
            }
            m_nRowCapacity = count;
        }
        m_nRows = count;
    }

    void GrowSize(int columns, int rows) {
        GrowRow(rows);
        GrowColumn(columns);
    }
    void SetColumnSize(int count) { GrowColumn(count - m_nColumns); }
    void SetRowSize(int count) { GrowRow(count - m_nRows); }
    void SetSize(int columns, int rows) { GrowSize(columns - m_nColumns, rows - m_nRows); }

    int AddColumn(const T& value) {
        GrowColumn(1);
        Fill(m_nColumns - 1, value);
        return m_nColumns - 1;
    }
    int AddRow(const T& value) {
        GrowRow(1);
        for (int c = 0; c < m_nColumns; ++c) m_pData[c][m_nRows - 1] = value;
        return m_nRows - 1;
    }

    void InsertColumn(int c, const T& value) {
        const int after = m_nColumns - c;
        GrowColumn(1);
        if (after > 0) {
            T* block = m_pData[m_nColumns - 1];
            std::memmove(m_pData + c + 1, m_pData + c, sizeof(T*) * after);
            m_pData[c] = block;
        }
        Fill(c, value);
    }

    void InsertRow(int r, const T& value) {
        const int after = m_nRows - r;
        GrowRow(1);
        for (int c = 0; c < m_nColumns; ++c) {
            if (after > 0) std::memmove(m_pData[c] + r + 1, m_pData[c] + r, sizeof(T) * after);
            m_pData[c][r] = value;
        }
    }

    // Without rows only the count drops (the blocks stay where they are and
    // are freed with the array).
    void RemoveColumn(int c) {
        if (m_nRows <= 0) {
            --m_nColumns;
            return;
        }
        delete[] m_pData[c];
        std::memmove(m_pData + c, m_pData + c + 1, sizeof(T*) * (m_nColumns - c - 1));
        m_pData[m_nColumns - 1] = nullptr;
        --m_nColumns;
    }

    // Removes row r; an index at or beyond the last row removes the last row.
    // The vacated slot is set to zero.
    void RemoveRow(int r) {
        const int old = m_nRows--;
        for (int c = m_nColumns - 1; c >= 0; --c) {
            T* block = m_pData[c];
            if (!block) continue;
            if (r + 1 < old) std::memmove(block + r, block + r + 1, sizeof(T) * (old - r - 1));
            block[m_nRows] = T();
        }
    }

    void RemoveAll() { Free(); }

private:
    void Fill(int c, const T& value) {
        T* block = m_pData[c];
        for (int r = 0; r < m_nRows; ++r) block[r] = value;
    }

    void Free() {
        if (m_nColumnCapacity > 0) {
            for (int c = m_nColumnCapacity - 1; c >= 0; --c) delete[] m_pData[c];
            delete[] m_pData;
        }
        m_pData = nullptr;
        m_nColumns = m_nColumnCapacity = m_nRows = m_nRowCapacity = 0;
    }

    void CopyFrom(const SArray2& o) {
        m_nColumns = m_nColumnCapacity = o.m_nColumns;
        m_nRows = m_nRowCapacity = o.m_nRows;
        if (m_nColumns == 0) return;
        m_pData = new T*[m_nColumns];
        for (int c = 0; c < m_nColumns; ++c) {
            m_pData[c] = m_nRows > 0 ? new T[m_nRows]() : nullptr;
            if (m_nRows > 0 && o.m_pData[c]) std::memcpy(m_pData[c], o.m_pData[c], sizeof(T) * m_nRows);
        }
    }

    T** m_pData = nullptr;
    int m_nColumns = 0;
    int m_nColumnCapacity = 0;
    int m_nRows = 0;
    int m_nRowCapacity = 0;
};
