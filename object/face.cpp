#include "object/face.h"

#include "object/partstable.h"
#include "object/solid.h"
#include "object/solid_storage.h"
#include "object/tolerance.h"
#include "platform/core/archive.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const DWORD kNoLink = 0x7fffffff;
// The smallest stored face: no index, codes, link ID, flags and the normal;
// in the older layout: version, count, normal and the packed attributes.
const uint64_t kMinFaceBytes = 2 + 4 + 4 + 2 + 32;
const uint64_t kMinOldFaceBytes = 4 + 4 + 32 + 12;

// Face type names by code.
const char16_t* const kFaceTypeNames[] = {u"蓋", u"底", u"側面", u"踏み面", u"蹴上げ", u"開口小口", u"溝"};

// Components of (a x b) for points taken as vectors.
GPoint3d Cross(const GPoint3d& a, const GPoint3d& b)
{
    return GPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace

// ---- SFaceData ------------------------------------------------------------------

SFaceData::SFaceData(int type, bool calculate, int form, int formworkKind, int contact)
    : m_type(BYTE(type)), m_form(BYTE(form)), m_cast(BYTE(formworkKind)), m_contact(BYTE(contact)),
      m_flags(calculate ? kCalculate : 0), m_linkID(kNoLink)
{
}

bool SFaceData::operator==(const SFaceData& o) const
{
    return m_type == o.m_type && m_form == o.m_form && m_cast == o.m_cast && m_contact == o.m_contact &&
           m_flags == o.m_flags && m_linkID == o.m_linkID;
}

const char16_t* SFaceData::GetTypeName(int type)
{
    return type >= 0 && type < int(sizeof kFaceTypeNames / sizeof *kFaceTypeNames) ? kFaceTypeNames[type] : u"";
}

const char16_t* SFaceData::GetFormName(int form) { return SFormList::GetName(form); }

// ---- SFaceDataOld ---------------------------------------------------------------

SFaceDataOld::SFaceDataOld() : m_packed(Pack(0, 0, 0, 0, SFaceData::kCalculate)), m_linkID(kNoLink), m_value(0) {}

SFaceDataOld::SFaceDataOld(const SFaceData& d)
    : m_packed(Pack(d.m_type, d.m_form, SCastList::To(d.m_cast, 0), d.m_contact, d.m_flags)), m_linkID(d.m_linkID),
      m_value(0)
{
}

DWORD SFaceDataOld::Pack(int type, int form, int cast, int contact, int flags)
{
    return DWORD(cast & 0xff) | (DWORD(form & 0xff) << 8) | (DWORD(contact & 0xff) << 16) |
           (DWORD(flags & 0x0f) << 24) | (DWORD(type & 0x0f) << 28);
}

void SFaceDataOld::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SetContact(SBaseParts::To(Contact(), 1));
        ar << int32_t(12) << m_packed << m_value;
    } else {
        int32_t version = 0;
        ar >> version >> m_packed >> m_value;
        if (version < 13)
            SetContact(SBaseParts::From(Contact(), version == 12 ? 1 : 0));
        m_linkID = kNoLink;
    }
}

// ---- SFace --------------------------------------------------------------------------

SFace::SFace(SObject* parent) : m_parent(parent) {}

SFace::SFace(const SFace& other)
    : SArray<int>(other), SFaceData(other), m_normal(other.m_normal), m_parent(other.m_parent)
{
}

SFace& SFace::operator=(const SFace& other)
{
    if (!m_parent)
        m_parent = other.m_parent;
    CopyShape(&other);
    CopyData(&other);
    return *this;
}

bool SFace::operator==(const SFace& other) const
{
    return SFaceData::operator==(other) && m_normal == other.m_normal;
}

void SFace::CopyShape(const SFace* other)
{
    m_normal = other->m_normal;
    if (other != this)
        SArray<int>::operator=(*other);
}

const GPoint3d& SFace::GetPoint(int k) const { return m_parent->m_points[(*this)[k]]; }

double SFace::GetSpace() const
{
    const int n = GetSize();
    if (n < 3 || !m_parent)
        return 0;
    double sum = 0;
    const GPoint3d* prev = &GetPoint(n - 1);
    for (int k = 0; k < n; ++k) {
        const GPoint3d& cur = GetPoint(k);
        sum += m_normal * Cross(cur, *prev);
        prev = &cur;
    }
    return 0.5 * sum;
}

double SFace::GetLength(const GPoint3d& p) const
{
    if (GetSize() == 0 || !m_parent)
        return 0;
    return m_normal * (p - GetPoint(0));
}

// The per-coordinate extreme of the vertices chosen by pick (min or max).
template <class Pick>
GPoint3d ExtremePoint(const SFace& face, Pick pick)
{
    if (face.GetSize() == 0 || !face.GetParent())
        return GPoint3d();
    GPoint3d r = face.GetPoint(0);
    for (int k = 1; k < int(face.GetSize()); ++k) {
        const GPoint3d& p = face.GetPoint(k);
        r = GPoint3d(pick(r.x, p.x), pick(r.y, p.y), pick(r.z, p.z));
    }
    return r;
}

GPoint3d SFace::MaxPoint() const
{
    return ExtremePoint(*this, [](double a, double b) { return std::max(a, b); });
}

GPoint3d SFace::MinPoint() const
{
    return ExtremePoint(*this, [](double a, double b) { return std::min(a, b); });
}

bool SFace::Setup()
{
    const int n = GetSize();
    if (!m_parent || n < 3)
        return true;
    bool planar = true;
    m_normal = GVector3d(0, 0, 0);
    const GPoint3d& a = GetPoint(0);
    const GPoint3d* b = &GetPoint(1);
    for (int k = 2; k < n; ++k) {
        const GPoint3d& c = GetPoint(k);
        const GVector3d v(a, *b, c);
        if (!v.IsZero()) {
            if (m_normal.IsZero())
                m_normal = v;
            else if (v != m_normal && v != -m_normal)
                planar = false;
        }
        b = &c;
    }
    if (GetSpace() < 0)
        m_normal.Turn();
    return planar;
}

void SFace::Turn()
{
    const int n = GetSize();
    for (int i = 0, j = n - 1; i < j; ++i, --j)
        std::swap((*this)[i], (*this)[j]);
    m_normal.Turn();
}

void SFace::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar.WriteCount(GetSize());
        for (int k = 0; k < GetSize(); ++k)
            ar << int32_t((*this)[k]);
        ar << m_type << m_form << m_cast << m_contact << m_linkID << m_flags;
    } else {
        ReadIndices(ar, ar.ReadCount());
        ar >> m_type >> m_form >> m_cast >> m_contact >> m_linkID >> m_flags;
    }
    m_normal.Serialize(ar);
}

void SFace::SerializeOld(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(10) << int32_t(GetSize());
        for (int k = 0; k < GetSize(); ++k)
            ar << int32_t((*this)[k]);
        m_normal.Serialize(ar);
        SFaceDataOld old(*this);
        old.Serialize(ar);
        return;
    }
    int32_t unused = 0, count = 0;
    ar >> unused >> count;
    ReadIndices(ar, solidio::CheckedCount(count));
    m_normal.Serialize(ar);
    SFaceDataOld old;
    old.Serialize(ar);
    m_type = BYTE(old.Type());
    m_form = BYTE(old.Form());
    m_cast = BYTE(SCastList::From(old.Cast(), 0));
    m_contact = BYTE(old.Contact());
    m_linkID = kNoLink;
    // Only the calculate, decorate and subtract bits survive.
    m_flags = WORD(old.Flags() & ~0x2);
}

void SFace::ReadIndices(CArchive& ar, uint64_t count)
{
    solidio::ReadEach(ar, static_cast<SArray<int>&>(*this), count, 4, 0, [](int& index, CArchive& a) {
        int32_t value = 0;
        a >> value;
        index = value;
    });
}

// ---- SFaces ---------------------------------------------------------------------------


SFaces& SFaces::operator=(const SFaces& other)
{
    if (!m_parent)
        m_parent = other.m_parent;
    SArray<SFace>::operator=(other);
    SetParent(m_parent);
    return *this;
}

void SFaces::SetParent(SObject* parent)
{
    m_parent = parent;
    for (int i = 0; i < GetSize(); ++i)
        (*this)[i].m_parent = parent;
}

void SFaces::Setup()
{
    // Into a new list: planar faces keep their order, faces without a normal
    // are dropped, and a face that is not planar gives a fan of triangles
    // around its centroid, added after every planar face.
    const int count = GetSize();
    std::vector<char> planar(size_t(count), 0);
    int room = 0;
    for (int i = 0; i < count; ++i) {
        SFace& face = (*this)[i];
        face.m_parent = m_parent;
        planar[size_t(i)] = face.Setup();
        room += planar[size_t(i)] ? 1 : face.GetSize();
    }
    std::optional<SObject::PointLookup> points;
    if (m_parent)
        points.emplace(m_parent);
    SArray<SFace> kept;
    kept.SetSize(0, std::max(room, 1));
    for (int i = 0; i < count; ++i)
        if (planar[size_t(i)] && (*this)[i].m_normal.Abs() != 0)
            kept.Add((*this)[i]);
    for (int i = 0; i < count; ++i) {
        if (planar[size_t(i)])
            continue;
        const SFace& face = (*this)[i];
        const int n = face.GetSize();
        GPoint3d centre;
        for (int k = 0; k < n; ++k)
            centre = centre + face.GetPoint(k);
        centre = centre / double(n);
        const int c = m_parent->InitPoint(centre);
        for (int k = 0; k < n; ++k) {
            SFace triangle(m_parent);
            triangle.CopyData(&face);
            triangle.Add(face[k]);
            triangle.Add(face[(k + 1) % n]);
            triangle.Add(c);
            triangle.Setup(); // a triangle is planar
            if (triangle.m_normal.Abs() != 0)
                kept.Add(triangle);
        }
    }
    SArray<SFace>::operator=(std::move(kept));
}

void SFaces::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar.WriteCount(GetSize());
        for (int i = 0; i < GetSize(); ++i)
            (*this)[i].Serialize(ar, version);
        return;
    }
    solidio::ReadEach(ar, *this, ar.ReadCount(), kMinFaceBytes, SFace(m_parent),
                      [version](SFace& face, CArchive& a) { face.Serialize(a, version); });
}

void SFaces::SerializeOld(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(10) << int32_t(GetSize());
        for (int i = 0; i < GetSize(); ++i)
            (*this)[i].SerializeOld(ar);
        return;
    }
    int32_t unused = 0, count = 0;
    ar >> unused >> count;
    solidio::ReadEach(ar, *this, solidio::CheckedCount(count), kMinOldFaceBytes, SFace(m_parent),
                      [](SFace& face, CArchive& a) { face.SerializeOld(a); });
}

// ---- SLine2d / SLine3d ---------------------------------------------------------------

SLine2d& SLine2d::operator=(const SLine3d& other)
{
    start = GPoint2d(other.start.x, other.start.y);
    end = GPoint2d(other.end.x, other.end.y);
    return *this;
}

int SLine2d::IsParallel(const SLine2d& other) const
{
    const double ax = end.x - start.x, ay = end.y - start.y;
    const double bx = other.end.x - other.start.x, by = other.end.y - other.start.y;
    if (NotZERO(ax * by - ay * bx))
        return 0;
    return ax * bx + ay * by < 0 ? -1 : 1;
}

void SLine2d::Serialize(CArchive& ar, int)
{
    start.Serialize(ar, 0);
    end.Serialize(ar, 0);
}

void SLine2d::SerializeOld(CArchive& ar)
{
    start.SerializeOld(ar);
    end.SerializeOld(ar);
}

SLine3d& SLine3d::operator=(const SLine2d& other)
{
    start = GPoint3d(other.start.x, other.start.y, 0);
    end = GPoint3d(other.end.x, other.end.y, 0);
    return *this;
}

int SLine3d::IsParallel(const SLine3d& other) const
{
    const GVector3d d1(start, end), d2(other.start, other.end);
    const double cx = d1.y * d2.z - d1.z * d2.y;
    const double cy = d1.z * d2.x - d1.x * d2.z;
    const double cz = d1.x * d2.y - d1.y * d2.x;
    if (NotZERO2(cx) || NotZERO2(cy) || NotZERO2(cz))
        return 0;
    return d1 * d2 < 0 ? -1 : 1;
}

int SLine3d::IsRight(const GVector3d& normal, const SLine3d& other) const
{
    const GVector3d d(start, end);
    const GVector3d w(d, normal);
    const double s = w * (other.start - start);
    if (IsZERO(s))
        return 1;
    return s > 0 ? -1 : 0;
}

void SLine3d::Serialize(CArchive& ar, int)
{
    start.Serialize(ar, 0);
    end.Serialize(ar, 0);
}

void SLine3d::SerializeOld(CArchive& ar)
{
    start.SerializeOld(ar);
    end.SerializeOld(ar);
}
