// The frame of the per-floor schedules (columns, girders, precast girders):
// a table of cells with one column per floor and one row per name, the
// names, the floor IDs of the columns, a next-ID counter, an updated flag and
// the registry. The table owns every cell and every name.
//
// The column schedule keeps columns for storeys only (hanging floors use the
// cells of their storey) and trims names; the girder schedules keep a column
// for every floor and take names as given.
#pragma once

#include <cstdlib>
#include <utility>
#include <vector>

#include "material/lists/array2.h"
#include "material/lists/listio.h"
#include "morv/containers.h"
#include "platform/core/object.h"

// One name of a per-floor schedule: the name, its list ID and the deferred
// delete flag. Names compare by list ID.
class kivScheduleName : public CObject {
public:
    CStringW m_strName;
    DWORD m_dwID = kNoListID;
    BYTE m_bDelete = 0;

    kivScheduleName() = default;
    kivScheduleName(DWORD id, const CStringW& name) : m_strName(name), m_dwID(id) {}
    kivScheduleName(const kivScheduleName& o) : CObject(), m_strName(o.m_strName), m_dwID(o.m_dwID) {}
    kivScheduleName& operator=(const kivScheduleName& o) {
        m_strName = o.m_strName;
        m_dwID = o.m_dwID;
        return *this;
    }
    bool operator==(const kivScheduleName& o) const { return m_dwID == o.m_dwID; }
    bool operator!=(const kivScheduleName& o) const { return m_dwID != o.m_dwID; }

    // u32 list ID, then the name.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;
};

template <class Cell, class Name>
class TScheduleTable : public SArray2<Cell*> {
    friend class SList;
    using Table = SArray2<Cell*>;

public:
    ~TScheduleTable() override { DeleteAll(); }

    // ---- names ----
    bool Find(int& index, DWORD id) const {
        for (int i = 0; i < GetSize(); ++i)
            if (m_Names[i]->m_dwID == id) {
                index = i;
                return true;
            }
        return false;
    }
    // The last row with the name as an add holds it (kivlists::FindKept;
    // the column schedule trims the names it adds).
    DWORD FindName(const CStringW& name) const {
        return kivlists::FindKept(name, m_bStoreys, [this](const CStringW& n) { return HeldID(n); });
    }
    CStringW GetName(int index) const { return m_Names[index]->m_strName; }
    CStringW GetName(DWORD id) const {
        int i = 0;
        return Find(i, id) ? m_Names[i]->m_strName : CStringW();
    }
    DWORD GetID(int index) const { return m_Names[index]->m_dwID; }
    int GetSize() const { return static_cast<int>(m_Names.GetSize()); }
    int GetFloorSize() const { return static_cast<int>(m_FloorIDs.GetSize()); }
    const SArray<DWORD>& GetFloorIDs() const { return m_FloorIDs; }
    DWORD GetNextID() const { return m_dwNextID; }
    int GetListIDs(SArray<DWORD>& ids) const {
        ids.RemoveAll();
        for (int i = 0; i < GetSize(); ++i) ids.Add(m_Names[i]->m_dwID);
        return GetSize();
    }
    bool IsListEmpty(DWORD id) const {
        int i = 0;
        return !Find(i, id);
    }

    bool SetName(int index, const CStringW& given) {
        const CStringW name = kivlists::KeptText(given);
        if (name.IsEmpty()) return false;
        Name* row = m_Names[index];
        if (row->m_strName != name) {
            const DWORD other = HeldID(name);
            if (other != kNoListID && other != row->m_dwID) return false;
            row->m_strName = name;
            m_bUpdate = true;
        } else if (!m_bStoreys) {
            m_bUpdate = true;  // the girder schedules mark any successful rename
        }
        return true;
    }
    bool SetName(DWORD id, const CStringW& name) {
        int i = 0;
        return Find(i, id) && SetName(i, name);
    }

    // Deferred deletion: the cells of the row are marked updated and the name
    // flagged; Remove (through the registry) purges it.
    void Delete(int index) {
        for (int c = 0; c < Table::GetColumnSize(); ++c)
            if (Cell* cell = Table::GetData(c, index)) cell->Update();
        m_Names[index]->m_bDelete = 1;
        m_bUpdate = true;
    }
    bool Delete(DWORD id) {
        int i = 0;
        if (!Find(i, id)) return false;
        Delete(i);
        return true;
    }
    void CancelDelete(int index) { m_Names[index]->m_bDelete = 0; }
    bool CancelDelete(DWORD id) {
        int i = 0;
        if (!Find(i, id)) return false;
        CancelDelete(i);
        return true;
    }
    bool IsDelete(DWORD id) const {
        int i = 0;
        return Find(i, id) && m_Names[i]->m_bDelete != 0;
    }

    // ---- cells ----
    Cell* GetData(DWORD floorID, DWORD listID) {
        int r = 0;
        const int c = Column(floorID);
        return c == morv::kNotFound || !Find(r, listID) ? nullptr : Table::GetData(c, r);
    }
    const Cell* GetData(DWORD floorID, DWORD listID) const {
        return const_cast<TScheduleTable*>(this)->GetData(floorID, listID);
    }
    Cell* GetData(DWORD floorID, int index) {
        const int c = Column(floorID);
        return c == morv::kNotFound ? nullptr : Table::GetData(c, index);
    }
    const Cell* GetData(DWORD floorID, int index) const {
        return const_cast<TScheduleTable*>(this)->GetData(floorID, index);
    }

    bool IsUpdate() const {
        if (m_bUpdate) return true;
        for (int c = 0; c < Table::GetColumnSize(); ++c)
            for (int r = 0; r < Table::GetRowSize(); ++r)
                if (const Cell* cell = Table::GetData(c, r); cell && cell->IsUpdate()) return true;
        return false;
    }

    // Natural order of the names, each taking its cells along; an unstable
    // sort. Marks the list even when nothing moves.
    void Sort() {
        const int n = GetSize(), floors = Table::GetColumnSize();
        std::vector<std::pair<Name*, std::vector<Cell*>>> rows(n);
        for (int r = 0; r < n; ++r) {
            rows[r].first = m_Names[r];
            for (int c = 0; c < floors; ++c) rows[r].second.push_back(Table::GetData(c, r));
        }
        std::vector<int> order(n);
        for (int r = 0; r < n; ++r) order[r] = r;
        // qsort copes with the comparison's non-transitive ties (A01, A1).
        sortRows_ = &rows;
        if (n > 1) std::qsort(order.data(), n, sizeof(int), CompareRows);
        sortRows_ = nullptr;
        for (int r = 0; r < n; ++r) {
            m_Names[r] = rows[order[r]].first;
            for (int c = 0; c < floors; ++c) Table::GetData(c, r) = rows[order[r]].second[c];
        }
        m_bUpdate = true;
    }

    bool MoveTo(DWORD, DWORD) { return false; }

    // The floor IDs of the floor list (storeys for the column schedule, all
    // floors for the girder schedules), on a list that has no names yet.
    void SetDefaultSettings() {
        if (!m_pList) return;
        kivlists::FloorIDs(m_pList, m_FloorIDs, m_bStoreys ? 0 : 4);
        const int old = Table::GetColumnSize();
        for (int c = GetFloorSize(); c < old; ++c)  // columns dropped under existing names
            for (int r = 0; r < GetSize(); ++r) delete Table::GetData(c, r);
        Table::SetColumnSize(GetFloorSize());
        // Columns added under existing names get cells too.
        for (int c = old; c < Table::GetColumnSize(); ++c)
            for (int r = 0; r < GetSize(); ++r) Table::GetData(c, r) = new Cell;
    }

protected:
    explicit TScheduleTable(bool storeys) : m_bStoreys(storeys) {}
    TScheduleTable(const TScheduleTable& o)
        : Table(), m_FloorIDs(o.m_FloorIDs), m_dwNextID(o.m_dwNextID), m_bUpdate(o.m_bUpdate),
          m_bStoreys(o.m_bStoreys), m_pList(o.m_pList) {
        CopyContent(o);
    }
    TScheduleTable& operator=(const TScheduleTable& o) {
        if (this == &o) return *this;
        DeleteAll();
        CopyContent(o);
        m_dwNextID = o.m_dwNextID;
        m_FloorIDs = o.m_FloorIDs;
        return *this;
    }

    // Appends a name with a new cell on every floor; init prepares each cell.
    template <class Init>
    DWORD AddName(const CStringW& given, Init init) {
        const CStringW name = kivlists::KeptText(given);
        if (name.IsEmpty() || HeldID(name) != kNoListID) return kNoListID;
        m_Names.Add(new Name(m_dwNextID, name));
        const int r = Table::AddRow(nullptr);
        for (int c = 0; c < Table::GetColumnSize(); ++c) {
            Cell* cell = new Cell;
            init(*cell);
            Table::GetData(c, r) = cell;
        }
        m_bUpdate = true;
        return m_dwNextID++;
    }

    // The list record: version, next ID, floor and name counts, floor IDs,
    // names, then the cells floor by floor. Older records (below version 11,
    // where the cell class has an older form) have plain u32 counts and the
    // older name and cell records.
    void SerializeTable(CArchive& ar, DWORD storeVersion) {
        if (ar.IsStoring()) {
            const int floors = GetFloorSize(), names = GetSize();
            ar << storeVersion << m_dwNextID;
            ar.WriteCount(static_cast<DWORD_PTR>(floors));
            ar.WriteCount(static_cast<DWORD_PTR>(names));
            for (int c = 0; c < floors; ++c) ar << m_FloorIDs[c];
            for (int r = 0; r < names; ++r) m_Names[r]->Serialize(ar, 0);
            for (int c = 0; c < floors; ++c)
                for (int r = 0; r < names; ++r) Table::GetData(c, r)->Serialize(ar, 0);
            return;
        }
        Initialize();
        try {
            LoadTable(ar);
        } catch (...) {
            Initialize();  // a damaged record leaves an empty list, never half-made rows
            throw;
        }
    }

private:
    // The last row that holds exactly the name.
    DWORD HeldID(const CStringW& name) const {
        for (int i = GetSize() - 1; i >= 0; --i)
            if (m_Names[i]->m_strName == name) return m_Names[i]->m_dwID;
        return kNoListID;
    }

    static constexpr bool kHasOldRecord = requires(Cell& c, CArchive& ar) { c.SerializeOld(ar); };

    void LoadTable(CArchive& ar) {
        DWORD version = 0;
        ar >> version >> m_dwNextID;
        const bool old = kHasOldRecord && version < 11;
        int floors = 0, names = 0;
        if (old) {
            floors = kivlists::LoadPlainCount(ar, 4);
            names = kivlists::LoadPlainCount(ar, 1);
        } else {
            floors = kivlists::LoadCount(ar, 4);
            names = kivlists::LoadCount(ar, 5);
        }
        kivlists::CheckCount(ar, static_cast<ULONGLONG>(floors) * static_cast<ULONGLONG>(names),
                             Cell::kMinStoredBytes);
        Table::SetSize(floors, names);
        for (int c = 0; c < floors; ++c)
            for (int r = 0; r < names; ++r) Table::GetData(c, r) = nullptr;
        m_Names.SetSize(names);
        for (int r = 0; r < names; ++r) m_Names[r] = nullptr;
        m_FloorIDs.SetSize(floors);
        for (int c = 0; c < floors; ++c) ar >> m_FloorIDs[c];
        for (int r = 0; r < names; ++r) {
            m_Names[r] = new Name;
            if constexpr (kHasOldRecord) {
                if (old) {
                    m_Names[r]->SerializeOld(ar);
                    continue;
                }
            }
            m_Names[r]->Serialize(ar, 0);
        }
        for (int c = 0; c < floors; ++c)
            for (int r = 0; r < names; ++r) {
                Cell* cell = new Cell;
                Table::GetData(c, r) = cell;
                if constexpr (kHasOldRecord) {
                    if (old)
                        cell->SerializeOld(ar);
                    else
                        cell->Serialize(ar, 0);
                } else {
                    cell->Serialize(ar, 0);
                }
                cell->m_dwFlag = 0;
            }
    }

    static int CompareRows(const void* a, const void* b) {
        const auto& rows = *sortRows_;
        return kivlists::CompareNames(rows[*static_cast<const int*>(a)].first->m_strName,
                                      rows[*static_cast<const int*>(b)].first->m_strName);
    }

    int Column(DWORD floorID) const {
        if (m_bStoreys) {
            const DWORD parent = kivlists::FloorParent(m_pList, floorID);
            if (parent != kNoListID) floorID = parent;
        }
        return m_FloorIDs.Find(floorID);
    }

    void CopyContent(const TScheduleTable& o) {
        const int floors = o.Table::GetColumnSize(), names = o.GetSize();
        Table::SetSize(floors, names);
        m_Names.SetSize(names);
        for (int r = 0; r < names; ++r) m_Names[r] = new Name(*o.m_Names[r]);
        for (int c = 0; c < floors; ++c)
            for (int r = 0; r < names; ++r) {
                const Cell* src = o.Table::GetData(c, r);
                Table::GetData(c, r) = src ? new Cell(*src) : new Cell;
            }
    }

    void DeleteAll() {
        for (int c = 0; c < Table::GetColumnSize(); ++c)
            for (int r = 0; r < Table::GetRowSize(); ++r) delete Table::GetData(c, r);
        for (int r = 0; r < static_cast<int>(m_Names.GetSize()); ++r) delete m_Names[r];
        m_Names.RemoveAll();
        Table::RemoveAll();
    }

    // ---- reached through the registry ----
    void Setup(SList* list) { m_pList = list; }
    void Initialize() {
        DeleteAll();
        m_FloorIDs.RemoveAll();
        m_dwNextID = 0;
        m_bUpdate = false;
    }
    void AddFloor(DWORD floorID) {
        if (m_bStoreys && kivlists::FloorType(m_pList, floorID) != 0) return;
        if (m_FloorIDs.Find(floorID) != morv::kNotFound) return;  // one column per floor
        m_FloorIDs.Add(floorID);
        const int c = Table::AddColumn(nullptr);
        for (int r = 0; r < GetSize(); ++r) Table::GetData(c, r) = new Cell;
        // Adding a floor clears the update state, but names waiting to be
        // purged stay marked for deletion.
        std::vector<BYTE> deleted(GetSize());
        for (int r = 0; r < GetSize(); ++r) deleted[r] = m_Names[r]->m_bDelete;
        ReleaseUpdate();
        for (int r = 0; r < GetSize(); ++r) m_Names[r]->m_bDelete = deleted[r];
    }
    void RemoveFloor(DWORD floorID) {
        const int c = m_FloorIDs.Find(floorID);
        if (c == morv::kNotFound) return;
        for (int r = 0; r < GetSize(); ++r) delete Table::GetData(c, r);
        m_FloorIDs.RemoveAt(c);
        Table::RemoveColumn(c);
    }
    void CopyTo(DWORD sourceID, DWORD targetID) {
        const int s = m_FloorIDs.Find(sourceID), d = m_FloorIDs.Find(targetID);
        if (s == morv::kNotFound || d == morv::kNotFound) return;
        for (int r = 0; r < GetSize(); ++r) *Table::GetData(d, r) = *Table::GetData(s, r);
    }
    void Remove() {
        for (int r = GetSize() - 1; r >= 0; --r) {
            if (!m_Names[r]->m_bDelete) continue;
            delete m_Names[r];
            for (int c = 0; c < Table::GetColumnSize(); ++c) delete Table::GetData(c, r);
            m_Names.RemoveAt(r);
            Table::RemoveRow(r);
        }
    }
    void ReleaseUpdate() {
        for (int r = 0; r < GetSize(); ++r) m_Names[r]->m_bDelete = 0;
        for (int c = 0; c < Table::GetColumnSize(); ++c)
            for (int r = 0; r < Table::GetRowSize(); ++r)
                if (Cell* cell = Table::GetData(c, r)) cell->m_dwFlag = 0;
        m_bUpdate = false;
    }

    static inline thread_local std::vector<std::pair<Name*, std::vector<Cell*>>>* sortRows_ = nullptr;

protected:
    SPArray<Name> m_Names;
    SArray<DWORD> m_FloorIDs;
    DWORD m_dwNextID = 0;
    bool m_bUpdate = false;
    const bool m_bStoreys;
    SList* m_pList = nullptr;
};
