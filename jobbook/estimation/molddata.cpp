#include "jobbook/estimation/molddata.h"

#include <algorithm>

#include <cmath>

#include "material/opening/opening.h"
#include "object/face.h"
#include "object/partstable.h"
#include "object/solid.h"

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
        m_space = face.GetSpace();
        m_style = face.IsSubtract() ? kDeducted : kCounted;
    }
}

double kivMoldData::GetSpace(bool withDeducted) const {
    if (m_style & kCounted) return m_space;
    if (withDeducted && (m_style & kDeducted)) return m_space;
    return 0.0;
}

void kivMoldData::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring())
        ar << m_cast << m_form << m_style << m_type << m_space;
    else
        ar >> m_cast >> m_form >> m_style >> m_type >> m_space;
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
        ar << PackOld() << m_space;
    } else {
        DWORD packed = 0;
        ar >> packed >> m_space;
        UnpackOld(packed);
    }
}

// ---- SMoldData --------------------------------------------------------------

SMoldData::SMoldData(const SMaterial* element, const SObject* solid) : SReportData(element, solid) {
    if (!solid) return;
    for (INT_PTR i = 0; i < solid->m_faces.GetSize(); ++i) {
        const kivMoldData entry(solid->m_faces[i], 0);
        if (std::fabs(entry.GetArea()) > kMinSpace) m_Data.Add(entry);
    }
}

SMoldData& SMoldData::operator=(const SMoldData& o) {
    if (this != &o) {
        SReportData::operator=(o);
        m_Data.Copy(o.m_Data);
    }
    return *this;
}

SMoldData& SMoldData::operator+=(const kivMoldData& entry) {
    for (INT_PTR i = 0; i < m_Data.GetSize(); ++i) {
        if (m_Data[i] == entry) {
            m_Data[i] += entry;
            return *this;
        }
    }
    m_Data.Add(entry);
    return *this;
}

double SMoldData::GetSpace(bool withDeducted, int cast, int form, int type) const {
    double sum = 0.0;
    for (INT_PTR i = 0; i < m_Data.GetSize(); ++i) {
        const kivMoldData& d = m_Data[i];
        if (Matches(d.GetCast(), cast) && Matches(d.GetForm(), form) && Matches(d.GetType(), type))
            sum += d.GetSpace(withDeducted);
    }
    return sum;
}

void SMoldData::Serialize(CArchive& ar, int version) {
    SReportData::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_Data.GetSize()));
        for (INT_PTR i = 0; i < m_Data.GetSize(); ++i) m_Data[i].Serialize(ar, version);
    } else {
        const DWORD_PTR count = ar.ReadCount();
        ar.CheckCount(count, kivMoldData::kStoredBytes);
        m_Data.SetSize(static_cast<INT_PTR>(count));
        // The entries are taken from the archive's buffer in runs rather
        // than field by field (the same bytes in the same order).
        constexpr INT_PTR kRun = 1024;
        const INT_PTR size = m_Data.GetSize();
        kivMoldData* const entries = m_Data.GetData();
        for (INT_PTR i = 0; i < size; i += kRun) {
            const INT_PTR n = std::min(kRun, size - i);
            const BYTE* run = ar.ReadInPlace(static_cast<UINT>(n * kivMoldData::kStoredBytes));
            for (INT_PTR k = 0; k < n; ++k) entries[i + k].Load(run + k * kivMoldData::kStoredBytes);
        }
    }
}

void SMoldData::SerializeOld(CArchive& ar) {
    SReportData::SerializeOld(ar);
    if (ar.IsStoring()) {
        StoreOldVersion(ar);
        ar << static_cast<DWORD>(m_Data.GetSize());
        for (INT_PTR i = 0; i < m_Data.GetSize(); ++i) m_Data[i].SerializeOld(ar);
    } else {
        SkipOldVersion(ar);
        int32_t count = 0;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(count), 12);
        m_Data.SetSize(count);
        for (INT_PTR i = 0; i < m_Data.GetSize(); ++i) m_Data[i].SerializeOld(ar);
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
