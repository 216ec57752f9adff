// The record lists of the reports: SPArray never deletes, so a report deletes
// its records itself, copies them deeply, and stores and loads each list as
// a count and the records' own layouts. Loading reads each record whole
// before it joins the list: a record cut short is deleted at once, and the
// list keeps only the records read before it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "morv/containers.h"
#include "platform/core/afx.h"

namespace estimation {

// The fewest bytes a current base record takes (three IDs, the parts byte
// and three empty texts), and an older one (version, two IDs, span and
// parts bytes, three empty texts, the record's version).
constexpr ULONGLONG kMinRecordBytes = 16;
constexpr ULONGLONG kMinOldRecordBytes = 21;

template <class R>
void DeleteRecords(SPArray<R>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
}

// Replaces the list's records by copies of the source's, in its order.
template <class R>
void CopyRecords(SPArray<R>& list, const SPArray<R>& source) {
    DeleteRecords(list);
    list.SetSize(0, source.GetSize() > 0 ? source.GetSize() : -1);
    for (INT_PTR i = 0; i < source.GetSize(); ++i) list.Add(new R(*source[i]));
}

template <class R>
void InsertSpanIDs(std::set<DWORD>& spans, const SPArray<R>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) spans.insert(list[i]->GetSpanID());
}

// Loading the current layout: the archive's count, then each record made by
// make(left) (left: the records still to come, that one included) and read
// by load(record). The list's room is made once for the stored count
// (already checked against what the stream holds; a stream that cannot tell
// grows the list as the records arrive).
template <class R, class MakeRecord, class LoadRecord>
void LoadRecords(CArchive& ar, SPArray<R>& list, MakeRecord&& make, LoadRecord&& load) {
    const DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, kMinRecordBytes);
    if (count == 0) return;
    if (!ar.IsMeasured()) {
        for (DWORD_PTR i = 0; i < count; ++i) {
            std::unique_ptr<R> r(make(static_cast<INT_PTR>(count - i)));
            load(*r);
            list.Add(r.get());
            r.release();
        }
        return;
    }
    const INT_PTR first = list.GetSize();
    list.SetSize(first + static_cast<INT_PTR>(count));
    INT_PTR done = first;
    try {
        for (; done < list.GetSize(); ++done) {
            std::unique_ptr<R> r(make(list.GetSize() - done));
            load(*r);
            list[done] = r.release();
        }
    } catch (...) {
        // The list ends with the last record read whole.
        list.SetSize(done);
        throw;
    }
}

// Each record made by new.
template <class R, class LoadRecord>
void LoadRecords(CArchive& ar, SPArray<R>& list, LoadRecord&& load) {
    LoadRecords(ar, list, [](INT_PTR) { return new R; }, load);
}

// The current layout: the archive's count, then each record.
template <class R>
void SerializeRecords(CArchive& ar, SPArray<R>& list, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(list.GetSize()));
        for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i]->Serialize(ar, version);
        return;
    }
    LoadRecords(ar, list, [&](R& r) { r.Serialize(ar, version); });
}

// The older layout: a plain int count, then each record in its older form.
template <class R>
void SerializeOldRecords(CArchive& ar, SPArray<R>& list) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(list.GetSize());
        for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i]->SerializeOld(ar);
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), kMinOldRecordBytes);
    for (int32_t i = 0; i < count; ++i) {
        auto r = std::make_unique<R>();
        r->SerializeOld(ar);
        list.Add(r.get());
        r.release();
    }
}

}  // namespace estimation
