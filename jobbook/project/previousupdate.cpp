#include "jobbook/project/previousupdate.h"

#include <cmath>

#include "material/element/material.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SPreviousUpdate, CObject, VERSIONABLE_SCHEMA | 10)

kivPreviousUpdate::kivPreviousUpdate(const SMaterial* element)
    : MaterialID(element->GetMaterialID()), BaseParts(element->GetBaseParts()), Update(element->GetUpdate()) {}

int SPreviousUpdate::Add(const SMaterial* element) { return Add(kivPreviousUpdate(element)); }

bool SPreviousUpdate::Find(int& index, DWORD materialID) const {
    for (int i = 0; i < GetSize(); ++i)
        if ((*this)[i].MaterialID == materialID) {
            index = i;
            return true;
        }
    return false;
}

kivPreviousUpdate* SPreviousUpdate::Lookup(DWORD materialID) {
    int i;
    return Find(i, materialID) ? &(*this)[i] : nullptr;
}

const kivPreviousUpdate* SPreviousUpdate::Lookup(DWORD materialID) const {
    int i;
    return Find(i, materialID) ? &(*this)[i] : nullptr;
}

COleDateTime* SPreviousUpdate::operator[](DWORD materialID) {
    kivPreviousUpdate* r = Lookup(materialID);
    return r ? &r->Update : nullptr;
}

const COleDateTime* SPreviousUpdate::operator[](DWORD materialID) const {
    const kivPreviousUpdate* r = Lookup(materialID);
    return r ? &r->Update : nullptr;
}

bool SPreviousUpdate::GetTouchIDs(DWORD materialID, SArray<DWORD>& out) const {
    const kivPreviousUpdate* r = Lookup(materialID);
    if (!r) return false;
    out = r->TouchIDs;
    return true;
}

bool SPreviousUpdate::SetTouchID(DWORD materialID, DWORD objectID) {
    kivPreviousUpdate* r = Lookup(materialID);
    if (!r) return false;
    int at;
    if (!r->TouchIDs.Find(at, objectID)) r->TouchIDs.Add(objectID);
    return true;
}

bool SPreviousUpdate::SetTouchIDs(DWORD materialID, const SArray<DWORD>& ids) {
    kivPreviousUpdate* r = Lookup(materialID);
    if (!r) return false;
    r->TouchIDs = ids;
    return true;
}

bool SPreviousUpdate::RemoveTouchID(DWORD materialID, DWORD objectID) {
    kivPreviousUpdate* r = Lookup(materialID);
    int at;
    if (!r || !r->TouchIDs.Find(at, objectID)) return false;
    r->TouchIDs.RemoveAt(at);
    return true;
}

bool SPreviousUpdate::RemoveAllTouchIDs(DWORD materialID) {
    kivPreviousUpdate* r = Lookup(materialID);
    if (!r) return false;
    r->TouchIDs.RemoveAll();
    return true;
}

bool SPreviousUpdate::IsObjectTouched(DWORD materialID, DWORD objectID) const {
    const kivPreviousUpdate* r = Lookup(materialID);
    int at;
    return r && r->TouchIDs.Find(at, objectID);
}

namespace {
// Material ID, base parts code, date (status and value), touched count.
constexpr ULONGLONG kRecordBytes = 4 + 4 + 12 + 2;
constexpr ULONGLONG kOldRecordBytes = 4 + 12;

void StoreRecord(CArchive& ar, const kivPreviousUpdate& r, bool oldLayout) {
    ar << r.MaterialID << r.BaseParts << r.Update;
    if (oldLayout)
        ar << int(r.TouchIDs.GetSize());
    else
        ar.WriteCount(DWORD_PTR(r.TouchIDs.GetSize()));
    for (INT_PTR i = 0; i < r.TouchIDs.GetSize(); ++i) ar << r.TouchIDs[i];
}

void LoadRecord(CArchive& ar, kivPreviousUpdate& r, bool oldLayout) {
    ar >> r.MaterialID >> r.BaseParts >> r.Update;
    ULONGLONG count;
    if (oldLayout) {
        int n;
        ar >> n;
        if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        count = ULONGLONG(n);
    } else {
        count = ar.ReadCount();
    }
    ar.CheckCount(count, 4);
    r.TouchIDs.SetSize(INT_PTR(count));
    for (INT_PTR i = 0; i < r.TouchIDs.GetSize(); ++i) ar >> r.TouchIDs[i];
}
}  // namespace

void SPreviousUpdate::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetSize()));
        for (int i = 0; i < GetSize(); ++i) StoreRecord(ar, (*this)[i], false);
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, kRecordBytes);
    RemoveAll();
    SetSize(int(count));
    for (int i = 0; i < GetSize(); ++i) LoadRecord(ar, (*this)[i], false);
}

void SPreviousUpdate::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kOldVersion << GetSize();
        for (int i = 0; i < GetSize(); ++i) StoreRecord(ar, (*this)[i], true);
        return;
    }
    int version, count;
    ar >> version >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    const bool current = version >= kOldVersion;
    ar.CheckCount(ULONGLONG(count), current ? kRecordBytes - 2 + 4 : kOldRecordBytes);
    RemoveAll();
    SetSize(count);
    for (int i = 0; i < count; ++i) {
        kivPreviousUpdate& r = (*this)[i];
        if (current) {
            LoadRecord(ar, r, true);
        } else {
            ar >> r.MaterialID >> r.Update;
        }
    }
    // Records without touched IDs cannot be trusted: the whole table is dropped.
    if (!current) RemoveAll();
}

bool IsRecordCurrent(const COleDateTime& record, const COleDateTime& element) {
    constexpr double h = 5.787037037037037e-6;
    const auto continuous = [](double d) {
        if (d > -h) return d;
        const double c = std::ceil(d);
        return c - (d - c);
    };
    const double r = continuous(record.m_dt);
    const double e = continuous(element.m_dt);
    if (record.GetStatus() == COleDateTime::valid && element.GetStatus() == COleDateTime::valid) {
        if (r > e) return true;
        return e + h > r && e - h < r;
    }
    return record.GetStatus() == COleDateTime::null && element.GetStatus() == COleDateTime::null;
}
