#include "jobbook/estimation/molddata.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include <cmath>

#include "material/opening/opening.h"
#include "object/face.h"
#include "object/partstable.h"
#include "object/solid.h"
#include "platform/core/asan.h"

IMPLEMENT_DYNAMIC(SMoldData, SReportData)
IMPLEMENT_DYNAMIC(SOpeningMoldData, SReportData)
IMPLEMENT_DYNAMIC(SDrainMoldData, SReportData)

namespace {
constexpr DWORD kOldVersion = 10;
constexpr double kMinSpace = 0.0001;
constexpr int kAny = 0x7fffffff;

bool Matches(int value, int wanted) { return wanted == kAny || value == wanted; }

// The version word that precedes a record's own fields in the older layout.
void StoreOldVersion(CArchive& ar) { ar << kOldVersion; }
void SkipOldVersion(CArchive& ar) {
    DWORD unused = 0;
    ar >> unused;
}
}  // namespace

// ---- kivMoldData ----------------------------------------------------------

kivMoldData::kivMoldData(const SFace& face, int /*unused*/)
    : m_cast(face.m_cast), m_form(face.m_form), m_type(face.m_type) {
    if (face.IsCalculate()) {
        SetArea(face.GetSpace());
        m_style = face.IsSubtract() ? kDeducted : kCounted;
    }
}

double kivMoldData::GetSpace(bool withDeducted) const {
    if (m_style & kCounted) return GetArea();
    if (withDeducted && (m_style & kDeducted)) return GetArea();
    return 0.0;
}

void kivMoldData::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        ar << m_cast << m_form << m_style << m_type << GetArea();
    } else {
        double area = 0.0;
        ar >> m_cast >> m_form >> m_style >> m_type >> area;
        SetArea(area);
    }
}

DWORD kivMoldData::PackOld() const {
    const DWORD cast = static_cast<DWORD>(SCastList::To(m_cast, 0)) & 0xffu;
    return cast | DWORD(m_form) << 8 | DWORD(m_style) << 16 | DWORD(m_type) << 24;
}

void kivMoldData::UnpackOld(DWORD packed) {
    m_cast = static_cast<BYTE>(SCastList::From(int(packed & 0xffu), 0));
    m_form = static_cast<BYTE>(packed >> 8);
    m_style = static_cast<BYTE>(packed >> 16);
    m_type = static_cast<BYTE>(packed >> 24);
}

void kivMoldData::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << PackOld() << GetArea();
    } else {
        DWORD packed = 0;
        double area = 0.0;
        ar >> packed >> area;
        UnpackOld(packed);
        SetArea(area);
    }
}

// ---- SMoldData --------------------------------------------------------------

namespace {
constexpr INT_PTR kMaxBlock = 64 * 1024;  // entries in one shared block (768 KB)
constexpr size_t kFetchAhead = 4096;      // bytes of a block asked for ahead of the copies
constexpr size_t kLine = 64;
constexpr INT_PTR kStepEntries = static_cast<INT_PTR>(CArchive::kReadStep / kivMoldData::kStoredBytes);

// Entries are read and written as their bytes, in pieces a single read or
// write can carry.
constexpr INT_PTR kPiece = INT_PTR(1) << 24;
UINT PieceBytes(INT_PTR n) { return static_cast<UINT>(static_cast<size_t>(n) * kivMoldData::kStoredBytes); }

void ReadEntries(CArchive& ar, kivMoldData* to, INT_PTR n) {
    for (INT_PTR done = 0; done < n; done += kPiece) ar.EnsureRead(to + done, PieceBytes(std::min(kPiece, n - done)));
}

void WriteEntries(CArchive& ar, const kivMoldData* from, INT_PTR n) {
    for (INT_PTR done = 0; done < n; done += kPiece) ar.Write(from + done, PieceBytes(std::min(kPiece, n - done)));
}

std::shared_ptr<BYTE[]> NewBlock(INT_PTR entries) {
    // The bytes are written before they are read: no zero-fill.
    return std::make_shared_for_overwrite<BYTE[]>(static_cast<size_t>(entries) * kivMoldData::kStoredBytes);
}
}  // namespace

// ---- where records live ------------------------------------------------------
//
// Every record is preceded by a word naming the block of records it was made
// in, null for a record allocated on its own. A block counts the records in
// it not yet deleted, the room its loader has not handed out and the loader
// itself while it hands out; it is freed when the count reaches nothing.
// In a build with AddressSanitizer the room of a block that is not handed
// out, or whose record was deleted, is poisoned: a deleted record is
// reported when used even while the others of its block live.

struct SMoldData::RecordBlock {
    std::atomic<INT_PTR> live;
};

namespace {
constexpr size_t kRecordHeader = alignof(std::max_align_t);
constexpr size_t RoundUp(size_t n) { return (n + kRecordHeader - 1) / kRecordHeader * kRecordHeader; }
constexpr size_t kRecordSlot = kRecordHeader + RoundUp(sizeof(SMoldData));
constexpr INT_PTR kMaxRecordBlock = 1024;  // records in one block (about 100 KB)
static_assert(alignof(SMoldData) <= kRecordHeader && sizeof(void*) <= kRecordHeader);

template <class Block>
void SetBlockOf(void* record, Block* block) {
    std::memcpy(static_cast<BYTE*>(record) - kRecordHeader, &block, sizeof(block));
}

template <class Block>
void Release(Block* block, INT_PTR n) {
    if (block->live.fetch_sub(n, std::memory_order_acq_rel) == n) {
        block->~Block();
        ::operator delete(static_cast<void*>(block));
    }
}
}  // namespace

void* SMoldData::operator new(size_t size) {
    if (size > SIZE_MAX - kRecordHeader) throw std::bad_alloc();
    void* record = static_cast<BYTE*>(::operator new(size + kRecordHeader)) + kRecordHeader;
    SetBlockOf<RecordBlock>(record, nullptr);
    return record;
}

void SMoldData::operator delete(void* p) {
    if (!p) return;
    BYTE* at = static_cast<BYTE*>(p) - kRecordHeader;
    RecordBlock* block = nullptr;
    std::memcpy(&block, at, sizeof(block));
    if (block) {
        kivasan::Poison(at, kRecordSlot);
        Release(block, 1);
    } else {
        ::operator delete(static_cast<void*>(at));
    }
}

SMoldData::Loader::~Loader() { LeaveRecordBlock(); }

void SMoldData::Loader::LeaveRecordBlock() {
    if (!m_records) return;
    // The room not handed out, and the loader's own share.
    Release(m_records, m_nRecordsRoom - m_nRecordsUsed + 1);
    m_records = nullptr;
}

SMoldData* SMoldData::Loader::NewRecord(INT_PTR left) {
    if (m_nRecordsUsed == m_nRecordsRoom) {
        LeaveRecordBlock();
        const INT_PTR room = std::max<INT_PTR>(1, std::min(m_nRecordsNext, left));
        void* raw = ::operator new(RoundUp(sizeof(RecordBlock)) + static_cast<size_t>(room) * kRecordSlot);
        m_records = ::new (raw) RecordBlock{room + 1};
        kivasan::Poison(static_cast<BYTE*>(raw) + RoundUp(sizeof(RecordBlock)), static_cast<size_t>(room) * kRecordSlot);
        m_nRecordsUsed = 0;
        m_nRecordsRoom = room;
        m_nRecordsNext = std::min(m_nRecordsNext * 2, kMaxRecordBlock);
    }
    BYTE* slot = reinterpret_cast<BYTE*>(m_records) + RoundUp(sizeof(RecordBlock)) +
                 static_cast<size_t>(m_nRecordsUsed) * kRecordSlot;
    kivasan::Unpoison(slot, kRecordSlot);
    auto* record = ::new (slot + kRecordHeader) SMoldData;
    SetBlockOf(record, m_records);
    ++m_nRecordsUsed;
    return record;
}

kivMoldData* SMoldData::Loader::Take(CArchive& ar, INT_PTR n, std::shared_ptr<BYTE[]>& block) {
    if (n > m_nRoom - m_nUsed) {
        // The next block grows with the list, within what the stream still holds.
        INT_PTR room = std::max(n, m_nNext);
        const ULONGLONG left = ar.GetBytesLeft() / kivMoldData::kStoredBytes;
        if (static_cast<ULONGLONG>(room) > left) room = std::max<INT_PTR>(n, static_cast<INT_PTR>(left));
        m_block = NewBlock(room);
        m_nUsed = 0;
        m_nRoom = room;
        m_nNext = std::min(m_nNext * 2, kMaxBlock);
    }
    kivMoldData* p = reinterpret_cast<kivMoldData*>(m_block.get()) + m_nUsed;
    m_nUsed += n;
    // The room of the records some way on is asked for ahead of their
    // copies: each line of a block is fetched before it is written.
    const size_t bytes = static_cast<size_t>(n) * kivMoldData::kStoredBytes;
    const uintptr_t end =
        reinterpret_cast<uintptr_t>(m_block.get()) + static_cast<size_t>(m_nRoom) * kivMoldData::kStoredBytes;
    const uintptr_t from = reinterpret_cast<uintptr_t>(p) + kFetchAhead;
    const uintptr_t to = std::min(end, from + std::min(kFetchAhead, bytes));
    for (uintptr_t at = from; at < to; at += kLine) __builtin_prefetch(reinterpret_cast<const void*>(at), 1, 1);
    block = m_block;
    return p;
}

SMoldData::SMoldData(const SMaterial* element, const SObject* solid) : SReportData(element, solid) {
    if (!solid) return;
    for (INT_PTR i = 0; i < solid->m_faces.GetSize(); ++i) {
        const kivMoldData entry(solid->m_faces[i], 0);
        if (std::fabs(entry.GetArea()) > kMinSpace) Append(entry);
    }
}

SMoldData& SMoldData::operator=(const SMoldData& o) {
    if (this != &o) {
        SReportData::operator=(o);
        // A copy has entries of its own: editing it leaves the source as it is.
        if (o.m_nData > 0) {
            Reallocate(o.m_nData, 0);
            std::memcpy(static_cast<void*>(m_pData), o.m_pData, static_cast<size_t>(o.m_nData) * sizeof(kivMoldData));
        } else {
            m_block.reset();
            m_pData = nullptr;
            m_nRoom = 0;
        }
        m_nData = o.m_nData;
    }
    return *this;
}

void SMoldData::Reallocate(int n, int keep) {
    std::shared_ptr<BYTE[]> block = NewBlock(n);
    kivMoldData* data = reinterpret_cast<kivMoldData*>(block.get());
    if (keep > 0) std::memcpy(static_cast<void*>(data), m_pData, static_cast<size_t>(keep) * sizeof(kivMoldData));
    m_block = std::move(block);
    m_pData = data;
    m_nRoom = n;
}

void SMoldData::Append(const kivMoldData& entry) {
    if (m_nData == m_nRoom) {
        const kivMoldData copy = entry;  // the entry may be one of this record's
        if (m_nData >= 0x7fffffff / 2) AfxThrowMemoryException();
        Reallocate(std::max(4, m_nData * 2), m_nData);
        m_pData[m_nData++] = copy;
        return;
    }
    m_pData[m_nData++] = entry;
}

SMoldData& SMoldData::operator+=(const kivMoldData& entry) {
    for (int i = 0; i < m_nData; ++i) {
        if (m_pData[i] == entry) {
            m_pData[i] += entry;
            return *this;
        }
    }
    Append(entry);
    return *this;
}

double SMoldData::GetSpace(bool withDeducted, int cast, int form, int type) const {
    double sum = 0.0;
    for (int i = 0; i < m_nData; ++i) {
        const kivMoldData& d = m_pData[i];
        if (Matches(d.GetCast(), cast) && Matches(d.GetForm(), form) && Matches(d.GetType(), type))
            sum += d.GetSpace(withDeducted);
    }
    return sum;
}

void SMoldData::LoadEntries(CArchive& ar, Loader* loader) {
    const DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, kivMoldData::kStoredBytes);
    m_block.reset();
    m_pData = nullptr;
    m_nData = m_nRoom = 0;
    if (count == 0) return;
    if (count > 0x7fffffffu) AfxThrowArchiveException(CArchiveException::badIndex);
    const int n = static_cast<int>(count);
    // An entry is its stored bytes: the run is read straight into place.
    if (loader && (n <= kMaxBlock || ar.IsMeasured())) {
        std::shared_ptr<BYTE[]> block;
        kivMoldData* data = loader->Take(ar, n, block);
        ReadEntries(ar, data, n);
        m_block = std::move(block);
        m_pData = data;
        m_nData = m_nRoom = n;
        return;
    }
    // A block of the record's own; from a stream that cannot tell its length
    // it grows as the entries arrive.
    int done = 0;
    while (done < n) {
        const int step = static_cast<int>(std::min<INT_PTR>(n - done, ar.IsMeasured() ? n : kStepEntries));
        Reallocate(done + step, done);
        ReadEntries(ar, m_pData + done, step);
        done += step;
        m_nData = done;
    }
}

void SMoldData::Serialize(CArchive& ar, int version) {
    SReportData::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nData));
        WriteEntries(ar, m_pData, m_nData);
    } else {
        LoadEntries(ar, nullptr);
    }
}

void SMoldData::Serialize(CArchive& ar, int version, Loader& loader) {
    if (ar.IsStoring()) {
        Serialize(ar, version);
        return;
    }
    SReportData::Serialize(ar, version);
    LoadEntries(ar, &loader);
}

void SMoldData::SerializeOld(CArchive& ar) {
    SReportData::SerializeOld(ar);
    if (ar.IsStoring()) {
        StoreOldVersion(ar);
        ar << static_cast<DWORD>(m_nData);
        for (int i = 0; i < m_nData; ++i) m_pData[i].SerializeOld(ar);
    } else {
        SkipOldVersion(ar);
        int32_t count = 0;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(count), 12);
        m_block.reset();
        m_pData = nullptr;
        m_nData = m_nRoom = 0;
        if (count > 0) Reallocate(static_cast<int>(ar.IsMeasured() ? count : std::min<INT_PTR>(count, kStepEntries)), 0);
        for (int32_t i = 0; i < count; ++i) {
            kivMoldData entry;
            entry.SerializeOld(ar);
            Append(entry);
        }
    }
}

// ---- SOpeningMoldData -------------------------------------------------------

SOpeningMoldData::SOpeningMoldData(const SMaterial* element, DWORD spanID) : SReportData(element, spanID) {
    const SOpening* opening = static_cast<const SOpening*>(element);
    m_dOpeningSpace = opening->GetOpeningSpace();
    m_dShapeSpace = opening->GetShapeSpace();
    m_dwSpanID = 0;
}

void SOpeningMoldData::Serialize(CArchive& ar, int version) {
    SReportData::Serialize(ar, version);
    if (ar.IsStoring())
        ar << m_dOpeningSpace << m_dShapeSpace;
    else
        ar >> m_dOpeningSpace >> m_dShapeSpace;
}

void SOpeningMoldData::SerializeOld(CArchive& ar) {
    SReportData::SerializeOld(ar);
    if (ar.IsStoring()) {
        StoreOldVersion(ar);
        ar << m_dOpeningSpace << m_dShapeSpace;
    } else {
        SkipOldVersion(ar);
        ar >> m_dOpeningSpace >> m_dShapeSpace;
    }
}

// ---- SDrainMoldData ---------------------------------------------------------

SDrainMoldData::SDrainMoldData(const SMaterial* element, DWORD spanID, double length)
    : SReportData(element, spanID), m_dLength(length) {
    m_dwSpanID = 0;
}

void SDrainMoldData::Serialize(CArchive& ar, int version) {
    SReportData::Serialize(ar, version);
    if (ar.IsStoring())
        ar << m_dLength;
    else
        ar >> m_dLength;
}

void SDrainMoldData::SerializeOld(CArchive& ar) {
    SReportData::SerializeOld(ar);
    if (ar.IsStoring()) {
        StoreOldVersion(ar);
        ar << m_dLength;
    } else {
        SkipOldVersion(ar);
        ar >> m_dLength;
    }
}
