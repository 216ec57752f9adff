#include "drawkit/jww/object.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "drawkit/jww/data.h"
#include "morv/text.h"
#include "platform/core/exceptions.h"

#define IMPLEMENT_JWW_OBJECT(class_name, base_class_name, stored_name)                                 \
    CObject* class_name::CreateObject() { return new class_name; }                                     \
    const CRuntimeClass class_name::class##class_name = {stored_name, static_cast<int>(sizeof(class_name)), \
                                                         VERSIONABLE_SCHEMA | kJwwSchema,                \
                                                         class_name::CreateObject, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }    \
    static const ::platform::ClassRegistrar kivRegistrar_##class_name(RUNTIME_CLASS(class_name));

IMPLEMENT_JWW_OBJECT(SJwwObject, CObject, "CData")
IMPLEMENT_JWW_OBJECT(SJwwLine, SJwwObject, "CDataSen")
IMPLEMENT_JWW_OBJECT(SJwwArc, SJwwObject, "CDataEnko")
IMPLEMENT_JWW_OBJECT(SJwwPoint, SJwwObject, "CDataTen")
IMPLEMENT_JWW_OBJECT(SJwwText, SJwwObject, "CDataMoji")
IMPLEMENT_JWW_OBJECT(SJwwSolid, SJwwObject, "CDataSolid")
IMPLEMENT_JWW_OBJECT(SJwwDimension, SJwwObject, "CDataSunpou")
IMPLEMENT_JWW_OBJECT(SJwwInsert, SJwwObject, "CDataBlock")
IMPLEMENT_JWW_OBJECT(SJwwBlock, SJwwObject, "CDataList")

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

void SerializePoint(CArchive& ar, GPoint2d& p) {
    if (ar.IsStoring())
        ar << p.x << p.y;
    else
        ar >> p.x >> p.y;
}
}  // namespace

void JwwSerializeText(CArchive& ar, CStringW& s) {
    CStringA a;
    if (ar.IsStoring()) {
        UnicodeToMBSC(a, s.GetString());
        ar << a;
    } else {
        ar >> a;
        MBSCToUnicode(s, a.GetString());
    }
}

// ---- base ---------------------------------------------------------------------

void SJwwObject::ReadObject(SJwwObject*& obj, SJwwData* data, CArchive& ar, int version) {
    obj = nullptr;
    UINT schema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClass = ar.ReadClass(nullptr, &schema, &obTag);
    if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(SJwwObject)))
        ar.ThrowArchive(CArchiveException::badClass);
    obj = static_cast<SJwwObject*>(pClass->CreateObject());
    if (obj == nullptr) ar.ThrowArchive(CArchiveException::badClass);
    ar.MapObject(obj);
    obj->m_pData = data;
    obj->Serialize(ar, version);
}

void SJwwObject::WriteObject(SJwwObject* obj, CArchive& ar, int version) {
    ar.WriteClass(obj->GetRuntimeClass());
    ar.MapObject(obj);
    obj->Serialize(ar, version);
}

void SJwwObject::Serialize(CArchive& ar, int version) {
    const DWORD v = static_cast<DWORD>(version);
    if (ar.IsStoring()) {
        ar << m_nValue << m_nPenStyle << m_nPenColor;
        if (v >= 351) ar << m_nPenWidth;
        ar << m_nLayer << m_nGroup << m_nFlag;
    } else {
        ar >> m_nValue >> m_nPenStyle >> m_nPenColor;
        if (v >= 351) ar >> m_nPenWidth;
        ar >> m_nLayer >> m_nGroup >> m_nFlag;
    }
}

SJwwGroup* SJwwObject::GetGroup() const {
    if (m_pData == nullptr || m_nGroup >= 16) return nullptr;
    return &m_pData->m_groups[m_nGroup];
}

SJwwLayer* SJwwObject::GetLayer() const {
    SJwwGroup* g = GetGroup();
    if (g == nullptr || m_nLayer >= 16) return nullptr;
    return &g->m_layers[m_nLayer];
}

// ---- line ---------------------------------------------------------------------

void SJwwLine::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    SerializePoint(ar, m_start);
    SerializePoint(ar, m_end);
}

SRect2d SJwwLine::GetObjectRect() const {
    SRect2d r(m_start, m_end);
    r.NormalizeRect();
    return r;
}

// ---- arc ----------------------------------------------------------------------

void SJwwArc::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    SerializePoint(ar, m_center);
    if (ar.IsStoring()) {
        double sweep = m_end.GetRadian() - m_start.GetRadian();
        sweep = std::fmod(sweep, kTwoPi);
        if (sweep < 0.0) sweep += kTwoPi;
        if (sweep >= kTwoPi) sweep = 0.0;
        ar << m_dRadius << m_start.GetRadian() << sweep << m_dAxisAngle << m_dRatio << m_nCircle;
    } else {
        double start, sweep;
        ar >> m_dRadius >> start >> sweep >> m_dAxisAngle >> m_dRatio >> m_nCircle;
        if (sweep >= 0.0) {
            m_start.SetRadian(start);
            m_end.SetRadian(start + sweep);
        } else {
            m_start.SetRadian(start + sweep);
            m_end.SetRadian(start);
        }
    }
}

SRect2d SJwwArc::GetObjectRect() const {
    const double r = m_dRadius;
    if (m_nCircle != 0) return SRect2d(m_center.x - r, m_center.y - r, m_center.x + r, m_center.y + r);
    const double s = m_start.GetRadian(), e = m_end.GetRadian();
    if (std::fabs(s - e) < 0.0001) return SRect2d();
    const GPoint2d ps(m_center.x + r * std::cos(s), m_center.y + r * std::sin(s));
    const GPoint2d pe(m_center.x + r * std::cos(e), m_center.y + r * std::sin(e));
    SRect2d rect(ps, pe);
    rect.NormalizeRect();
    const double axes[4] = {0.0, kTwoPi / 4, kTwoPi / 2, kTwoPi * 3 / 4};
    const GPoint2d ext[4] = {{r, 0.0}, {0.0, r}, {-r, 0.0}, {0.0, -r}};
    for (int i = 0; i < 4; ++i) {
        const double a = axes[i];
        const bool passes = e > s ? (s < a && a < e) : (i == 0 || a > s || a < e);
        if (passes) rect |= GPoint2d(m_center.x + ext[i].x, m_center.y + ext[i].y);
    }
    return rect;
}

// ---- point --------------------------------------------------------------------

void SJwwPoint::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) m_nPenStyle = (static_cast<DWORD>(version) >= 252 && m_nCode != 0) ? 100 : 1;
    SJwwObject::Serialize(ar, version);
    SerializePoint(ar, m_pos);
    if (ar.IsStoring()) {
        ar << m_nValue2;
        if (m_nPenStyle == 100) ar << m_nCode << m_dAngle << m_dValue;
    } else {
        ar >> m_nValue2;
        if (m_nPenStyle == 100) ar >> m_nCode >> m_dAngle >> m_dValue;
    }
}

// ---- text ---------------------------------------------------------------------

DWORD SJwwText::DecodeKind(DWORD stored) {
    const DWORD q = stored / 10000;
    const DWORD flags = (q & 1) ? 1 : (q & 2);
    return ((stored - 10000 * q) & 0xFFFF) | flags << 16;
}

DWORD SJwwText::EncodeKind(DWORD kind) {
    const DWORD base = (kind & kFlag1) ? 10000 : (kind & kFlag2) ? 20000 : 0;
    return base + (kind & 0xFFFF);
}

void SJwwText::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    SerializePoint(ar, m_start);
    SerializePoint(ar, m_end);
    if (ar.IsStoring()) {
        ar << EncodeKind(m_nKind) << m_dSizeX << m_dSizeY << m_dSpace << m_dAngle;
    } else {
        DWORD kind;
        ar >> kind >> m_dSizeX >> m_dSizeY >> m_dSpace >> m_dAngle;
        m_nKind = DecodeKind(kind);
    }
    JwwSerializeText(ar, m_strFont);
    JwwSerializeText(ar, m_strText);
}

SRect2d SJwwText::GetObjectRect() const {
    SRect2d r(m_start, m_end);
    r.NormalizeRect();
    return r;
}

// ---- solid --------------------------------------------------------------------

void SJwwSolid::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    SerializePoint(ar, m_pt[0]);
    SerializePoint(ar, m_pt[3]);
    SerializePoint(ar, m_pt[1]);
    SerializePoint(ar, m_pt[2]);
    if (m_nPenColor == 10) {
        if (ar.IsStoring())
            ar << m_nColor;
        else
            ar >> m_nColor;
    }
}

SRect2d SJwwSolid::GetObjectRect() const {
    SRect2d r(m_pt[0], m_pt[1]);
    r.NormalizeRect();
    r |= m_pt[2];
    r |= m_pt[3];
    return r;
}

// ---- dimension ----------------------------------------------------------------

void SJwwDimension::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    m_line.SetJwwData(m_pData);
    m_text.SetJwwData(m_pData);
    m_line.Serialize(ar, version);
    m_text.Serialize(ar, version);
    if (static_cast<DWORD>(version) >= 420) {
        if (ar.IsStoring())
            ar << m_nSxfMode;
        else
            ar >> m_nSxfMode;
        for (SJwwLine& l : m_lines) {
            l.SetJwwData(m_pData);
            l.Serialize(ar, version);
        }
        for (SJwwPoint& p : m_points) {
            p.SetJwwData(m_pData);
            p.Serialize(ar, version);
        }
    }
}

SRect2d SJwwDimension::GetObjectRect() const {
    SRect2d r = m_line.GetObjectRect() | m_text.GetObjectRect();
    if (m_nSxfMode != 0) r = r | m_lines[0].GetObjectRect() | m_lines[1].GetObjectRect();
    return r;
}

// ---- block reference ----------------------------------------------------------

void SJwwInsert::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    SerializePoint(ar, m_pos);
    if (ar.IsStoring())
        ar << m_dScaleX << m_dScaleY << m_dAngle << m_nNumber;
    else
        ar >> m_dScaleX >> m_dScaleY >> m_dAngle >> m_nNumber;
}

SRect2d SJwwInsert::GetObjectRect() const {
    if (m_pData == nullptr) return SRect2d();
    const SJwwBlock* block = m_pData->GetBlock(m_nNumber);
    if (block == nullptr) return SRect2d();
    // One query walks every block once: the rectangles found are kept for
    // the query's length, a block reached again through its own references
    // counts as empty, and chains deeper than the read limit end there.
    using Memo = std::unordered_map<const SJwwBlock*, std::pair<bool, SRect2d>>;
    static thread_local Memo* memo = nullptr;
    static thread_local int depth = 0;
    Memo local;
    const bool outer = memo == nullptr;
    if (outer) memo = &local;
    SRect2d r;
    auto it = memo->find(block);
    if (it != memo->end()) {
        if (it->second.first) r = it->second.second;
    } else if (depth < SJwwData::kMaxBlockDepth) {
        (*memo)[block] = {false, SRect2d()};
        ++depth;
        r = block->GetObjectRect();
        --depth;
        (*memo)[block] = {true, r};
    }
    if (outer) memo = nullptr;
    r.left *= m_dScaleX;
    r.right *= m_dScaleX;
    r.top *= m_dScaleY;
    r.bottom *= m_dScaleY;
    r.NormalizeRect();
    // Turned about the origin, moved to the insertion point: the integer
    // bounds of the rounded corners.
    const double c = std::cos(m_dAngle), s = std::sin(m_dAngle);
    const GPoint2d corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    CRect out;
    bool first = true;
    for (const GPoint2d& p : corners) {
        const double x = p.x * c - p.y * s + m_pos.x, y = p.x * s + p.y * c + m_pos.y;
        const LONG ix = static_cast<LONG>(std::lround(x)), iy = static_cast<LONG>(std::lround(y));
        if (first) {
            out = CRect(ix, iy, ix, iy);
            first = false;
        } else {
            out.left = std::min(out.left, ix);
            out.right = std::max(out.right, ix);
            out.top = std::min(out.top, iy);
            out.bottom = std::max(out.bottom, iy);
        }
    }
    return SRect2d(out.left, out.top, out.right, out.bottom);
}

// ---- block definition ---------------------------------------------------------

SJwwBlock::~SJwwBlock() {
    for (INT_PTR i = m_children.GetSize() - 1; i >= 0; --i) delete m_children[i];
}

void SJwwBlock::Serialize(CArchive& ar, int version) {
    SJwwObject::Serialize(ar, version);
    if (ar.IsStoring()) {
        // Jw_cad keeps the time stamp in the 32-bit form of its time type.
        ar << m_nNumber << m_nValue2 << static_cast<DWORD>(m_time.GetTime());
        JwwSerializeText(ar, m_strName);
        ar.WriteCount(m_children.GetSize());
        for (INT_PTR i = 0; i < m_children.GetSize(); ++i) SJwwObject::WriteObject(m_children[i], ar, version);
        return;
    }
    DWORD time;
    ar >> m_nNumber >> m_nValue2 >> time;
    m_time = CTime(static_cast<int64_t>(time));
    JwwSerializeText(ar, m_strName);
    const DWORD_PTR n = ar.ReadCount();
    ar.CheckCount(n, 2);  // every record starts with a WORD tag
    if (m_pData != nullptr && m_pData->m_nReadDepth >= SJwwData::kMaxBlockDepth)
        ar.ThrowArchive(CArchiveException::genericException);
    m_children.SetSize(static_cast<INT_PTR>(n));
    if (m_pData != nullptr) ++m_pData->m_nReadDepth;
    try {
        for (DWORD_PTR i = 0; i < n; ++i) {
            SJwwObject* child = nullptr;
            try {
                ReadObject(child, m_pData, ar, version);
            } catch (...) {
                m_children[static_cast<INT_PTR>(i)] = child;
                throw;
            }
            m_children[static_cast<INT_PTR>(i)] = child;
        }
    } catch (...) {
        if (m_pData != nullptr) --m_pData->m_nReadDepth;
        throw;
    }
    if (m_pData != nullptr) --m_pData->m_nReadDepth;
}

SRect2d SJwwBlock::GetObjectRect() const {
    SRect2d r;
    bool any = false;
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i] == nullptr) continue;
        const SRect2d c = m_children[i]->GetObjectRect();
        if (c.IsRectNull()) continue;
        r = any ? (r | c) : c;
        any = true;
    }
    return r;
}
