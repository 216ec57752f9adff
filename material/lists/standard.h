// The standard list operations shared by the foundation, slab, wall,
// staircase and opening schedules: owned rows with list IDs and unique names,
// lookups by ID, name and index, copies of rows, deferred deletion, natural
// sorting, update state and the list record.
//
// A row class has m_dwID, m_strName and m_dwFlag (bit 0 deleted, bit 1
// updated), Update and IsUpdate, a constructor (list ID, name, type code),
// a copy constructor that starts unmarked, CopyData (source) -> bool, the
// stored TypeCode, and Serialize (archive, version) (plus SerializeOld for
// rows with an older record); kMinStoredBytes bounds a stored row.
#pragma once

#include <cstdlib>
#include <vector>

#include "material/lists/listio.h"
#include "morv/containers.h"

class SList;

template <class Row>
class TStandardList : public SPArray<Row> {
    friend class SList;

protected:
    using Base = SPArray<Row>;

public:
    enum : DWORD { kDeleted = 1, kUpdated = 2 };

    TStandardList() = default;
    TStandardList(const TStandardList& o) : Base(), m_dwNextID(o.m_dwNextID) { CopyRows(o); }
    TStandardList& operator=(const TStandardList& o) {
        if (this == &o) return *this;
        DeleteRows();
        CopyRows(o);
        m_dwNextID = o.m_dwNextID;
        return *this;
    }
    ~TStandardList() override { DeleteRows(); }

    int GetSize() const { return static_cast<int>(Base::GetSize()); }
    DWORD GetNextID() const { return m_dwNextID; }
    Row* GetData(int index) const { return Base::GetAt(index); }
    Row* GetData(DWORD id) const {
        int i = 0;
        return Find(i, id) ? Base::GetAt(i) : nullptr;
    }
    Row* operator[](int index) const { return Base::GetAt(index); }
    DWORD GetID(int index) const { return GetData(index)->m_dwID; }
    CStringW GetName(int index) const { return GetData(index)->m_strName; }
    CStringW GetName(DWORD id) const {
        const Row* r = GetData(id);
        return r ? r->m_strName : CStringW();
    }
    bool Find(int& index, DWORD id) const {
        for (int i = 0; i < GetSize(); ++i)
            if (GetData(i)->m_dwID == id) {
                index = i;
                return true;
            }
        return false;
    }
    // The row with the name as Add holds it (kivlists::FindKept).
    DWORD FindName(const CStringW& name) const {
        return kivlists::FindKept(name, false, [this](const CStringW& n) { return HeldID(n); });
    }
    int GetListIDs(SArray<DWORD>& ids) const {
        ids.RemoveAll();
        for (int i = 0; i < GetSize(); ++i) ids.Add(GetID(i));
        return GetSize();
    }
    bool IsListEmpty(DWORD id) const { return GetData(id) == nullptr; }

    bool SetName(int index, const CStringW& given) {
        const CStringW name = kivlists::KeptText(given);
        if (name.IsEmpty()) return false;
        const DWORD other = HeldID(name);
        if (other != kNoListID && other != GetID(index)) return false;
        GetData(index)->m_strName = name;
        m_bUpdate = true;
        return true;
    }

    bool SetName(DWORD id, const CStringW& name) {
        int i = 0;
        return Find(i, id) && SetName(i, name);
    }

    // Index past the end: a new row named after the source with "'" added;
    // otherwise the row at the index takes the source's type and data.
    bool CopyData(int index, const Row& source) {
        Row* target = nullptr;
        if (index >= GetSize()) {
            const DWORD id = AddRow(source.m_strName + u"'", [&](DWORD newID, const CStringW& n) {
                return MakeRow(newID, n, source.TypeCode());
            });
            if (id == kNoListID) return false;
            target = GetData(id);
        } else {
            target = GetData(index);
        }
        return target->CopyData(source);
    }

    void Delete(int index) {
        GetData(index)->m_dwFlag |= kDeleted | kUpdated;
        m_bUpdate = true;
    }
    bool Delete(DWORD id) {
        int i = 0;
        if (!Find(i, id)) return false;
        Delete(i);
        return true;
    }
    void CancelDelete(int index) { GetData(index)->m_dwFlag &= ~DWORD(kDeleted); }
    bool CancelDelete(DWORD id) {
        int i = 0;
        if (!Find(i, id)) return false;
        CancelDelete(i);
        return true;
    }
    bool IsDelete(DWORD id) const {
        const Row* r = GetData(id);
        return r && (r->m_dwFlag & kDeleted) != 0;
    }

    bool IsUpdate() const {
        if (m_bUpdate) return true;
        for (int i = 0; i < GetSize(); ++i)
            if (GetData(i)->IsUpdate()) return true;
        return false;
    }
    void ReleaseUpdate() {
        for (int i = 0; i < GetSize(); ++i) GetData(i)->m_dwFlag = 0;
        m_bUpdate = false;
    }

    // Natural order of the names (an unstable sort); marks the list.
    void Sort() {
        if (GetSize() > 1) std::qsort(Base::GetData(), GetSize(), sizeof(Row*), CompareRows);
        m_bUpdate = true;
    }
    bool MoveTo(DWORD, DWORD) { return false; }
    void SetDefaultSettings() {}

protected:
    // Appends the row that make (list ID, name) builds with the name in its
    // stored form, unless that is empty or taken.
    template <class Make>
    DWORD AddRow(const CStringW& given, Make make) {
        const CStringW name = kivlists::KeptText(given);
        if (name.IsEmpty() || HeldID(name) != kNoListID) return kNoListID;
        Base::Add(make(m_dwNextID, name));
        m_bUpdate = true;
        return m_dwNextID++;
    }

    void DeleteRows() {
        for (int i = 0; i < GetSize(); ++i) delete GetData(i);
        Base::RemoveAll();
    }

    // The list record: version, next ID, the row count and the rows. With
    // plainCount the count is a u32 and every row reads its own version;
    // otherwise the count uses the archive's count encoding, and records
    // below version 11 a u32 count and the rows' older form. clearFlag: a
    // read also clears the list's updated flag.
    void SerializeList(CArchive& ar, DWORD storeVersion, bool plainCount, bool clearFlag) {
        if (ar.IsStoring()) {
            ar << storeVersion << m_dwNextID;
            if (plainCount)
                ar << DWORD(GetSize());
            else
                ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
            for (int i = 0; i < GetSize(); ++i) GetData(i)->Serialize(ar, static_cast<int>(storeVersion));
            return;
        }
        DeleteRows();
        if (clearFlag) m_bUpdate = false;
        DWORD version = 0;
        ar >> version >> m_dwNextID;
        const bool old = !plainCount && version < 11;
        const int n = plainCount || old ? kivlists::LoadPlainCount(ar, Row::kMinStoredBytes)
                                        : kivlists::LoadCount(ar, Row::kMinStoredBytes);
        for (int i = 0; i < n; ++i) {
            Row* row = new Row;
            Base::Add(row);
            if constexpr (requires(Row& r, CArchive& a) { r.SerializeOld(a); }) {
                if (old) {
                    row->SerializeOld(ar);
                    row->m_dwFlag = 0;
                    continue;
                }
            }
            row->Serialize(ar, static_cast<int>(version));
            row->m_dwFlag = 0;
        }
    }

    DWORD m_dwNextID = 0;
    bool m_bUpdate = false;
    SList* m_pList = nullptr;

private:
    // The first row that holds exactly the name.
    DWORD HeldID(const CStringW& name) const {
        for (int i = 0; i < GetSize(); ++i)
            if (GetData(i)->m_strName == name) return GetData(i)->m_dwID;
        return kNoListID;
    }
    static int CompareRows(const void* a, const void* b) {
        return kivlists::CompareNames((*static_cast<Row* const*>(a))->m_strName,
                                      (*static_cast<Row* const*>(b))->m_strName);
    }
    // Rows of several classes make and copy themselves by class.
    static Row* MakeRow(DWORD id, const CStringW& name, int type) {
        if constexpr (requires { Row::Make(id, name, type); })
            return Row::Make(id, name, type);
        else
            return new Row(id, name, type);
    }
    void CopyRows(const TStandardList& o) {
        for (int i = 0; i < o.GetSize(); ++i) {
            if constexpr (requires(const Row& r) { r.Clone(); })
                Base::Add(o.GetData(i)->Clone());
            else
                Base::Add(new Row(*o.GetData(i)));
        }
    }

    // ---- reached through the registry ----
    void Setup(SList* list) { m_pList = list; }
    void Initialize() {
        DeleteRows();
        m_dwNextID = 0;
        m_bUpdate = false;
    }
    void AddFloor(DWORD) {}
    void RemoveFloor(DWORD) {}
    void Remove() {
        for (int i = GetSize() - 1; i >= 0; --i)
            if (GetData(i)->m_dwFlag & kDeleted) {
                delete GetData(i);
                Base::RemoveAt(i);
            }
    }
};
