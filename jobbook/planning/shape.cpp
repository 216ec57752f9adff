#include "jobbook/planning/shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/layout.h"
#include "jobbook/planning/option.h"
#include "material/element/materials.h"
#include "material/girder/girder.h"
#include "material/lists/list.h"
#include "material/slab/slab.h"
#include "material/wall/wall.h"
#include "object/boolean.h"
#include "object/partstable.h"
#include "object/solid.h"

IMPLEMENT_SERIAL(SModuleShape, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;
constexpr int kNotFound = 0x7fffffff;

bool InPlane(const GPoint3d& p, const GPoint3d& p0, const GVector3d& n) { return std::fabs(n * (p - p0)) <= kTol; }

bool Horizontal(const GVector3d& n) { return std::fabs(n.x) <= kTol && std::fabs(n.y) <= kTol; }

// The depth of the member behind a face from the element's schedule row;
// false when the element has none for it.
bool ScheduleDepth(const SMaterial* element, DWORD floorID, int faceType, double& depth) {
    const SList* list = element->List();
    if (!list) return false;
    const DWORD listID = element->GetListID();
    if (element->IsKindOf(RUNTIME_CLASS(SGirder))) {
        const kivGirderData* cell = list->m_Girder.GetData(floorID, listID);
        if (!cell) return false;
        depth = faceType == 0 || faceType == 1 ? cell->Height(0) : faceType == 2 ? cell->Width(0) : 0.0;
        return true;
    }
    if (element->IsKindOf(RUNTIME_CLASS(SSlab))) {
        const kivSlabList* row = list->m_Slab.GetData(listID);
        if (!row) return false;
        depth = faceType == 0 || faceType == 1 ? row->GetStartThickness() : 0.0;
        return true;
    }
    if (element->IsKindOf(RUNTIME_CLASS(SWall))) {
        const kivWallList* row = list->m_Wall.GetData(listID);
        if (!row) return false;
        depth = faceType == 2 ? row->GetThickness() : 0.0;
        return true;
    }
    return false;
}

// Counts stored as plain ints.
int ReadInt(CArchive& ar, ULONGLONG minBytes) {
    int n = 0;
    ar >> n;
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    ar.CheckCount(static_cast<ULONGLONG>(n), minBytes);
    return n;
}
int ReadCount(CArchive& ar, ULONGLONG minBytes) {
    const ULONGLONG n = ar.ReadCount();
    ar.CheckCount(n, minBytes);
    return static_cast<int>(n);
}

// Normal (32 bytes) and a count: the least a stored loop takes.
constexpr ULONGLONG kLoopBytes = 32 + 2;
constexpr ULONGLONG kOldLoopBytes = 32 + 4;
}  // namespace

// ---- the source list ----

int SModuleShape::CastIDs::Add(DWORD elementID, int face) {
    int i = Find(elementID);
    if (i == kNotFound) i = static_cast<int>(SArray<CastID>::Add(CastID(elementID)));
    if ((*this)[i].Find(face) == kNotFound) (*this)[i].Add(face);
    return i;
}

void SModuleShape::CastIDs::Append(const CastIDs& other) {
    for (INT_PTR k = other.GetSize() - 1; k >= 0; --k) {
        const CastID& src = other[k];
        const int i = Find(src.elementID);
        if (i == kNotFound) {
            SArray<CastID>::Add(src);
            continue;
        }
        for (INT_PTR f = 0; f < src.GetSize(); ++f)
            if ((*this)[i].Find(src[f]) == kNotFound) (*this)[i].Add(src[f]);
    }
}

int SModuleShape::CastIDs::Find(DWORD elementID) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if ((*this)[i].elementID == elementID) return static_cast<int>(i);
    return kNotFound;
}

int SModuleShape::CastIDs::Find(DWORD elementID, int face) const {
    const int i = Find(elementID);
    return i != kNotFound && (*this)[i].Find(face) != kNotFound ? i : kNotFound;
}

bool SModuleShape::CastIDs::RemoveAt(DWORD elementID) {
    const int i = Find(elementID);
    if (i == kNotFound) return false;
    SArray<CastID>::RemoveAt(i);
    return true;
}

// ---- construction ----

SModuleShape::SModuleShape(SModuleData* part) : m_pOwner(part), m_dwID(kNone), m_dwLinkID(kNone) {}

SModuleShape::SModuleShape(SModuleData* part, const SObject* solid, int face, const SMaterials* materials)
    : SLines3d(solid->m_faces[face]), m_pOwner(part), m_dwID(kNone), m_dwLinkID(kNone) {
    const SFace& f = solid->m_faces[face];
    m_CastIDs.Add(solid->m_elementID, face);
    m_dwFloorID = solid->m_floorID;
    m_nBaseParts = solid->m_baseParts;
    m_nParts = solid->m_parts < 10 ? solid->m_parts : SPartsList::BasePartsToParts(solid->m_baseParts);
    m_nCast = f.m_cast;
    m_nFaceType = f.m_type;
    m_nForm = f.m_form;
    m_nTerm = solid->m_term;
    const SMaterial* element = materials ? (*materials)[solid->m_elementID] : nullptr;
    if (element && ScheduleDepth(element, m_dwFloorID, m_nFaceType, m_dDepth)) return;
    m_dDepth = 0;
    if (GetSize() == 0) return;
    const GPoint3d p0 = (*this)[0].start;
    for (INT_PTR i = 0; i < solid->m_points.GetSize(); ++i)
        m_dDepth = std::max(m_dDepth, normal * (solid->m_points[i] - p0));
}

SModuleShape::SModuleShape(SModuleData* part, const SModuleShape* source) : SLines3d(*source), m_pOwner(part) {
    CopyMembers(*source);
}

SModuleShape::SModuleShape(const SModuleShape& o) : SLines3d(o), m_pOwner(o.m_pOwner) { CopyMembers(o); }

SModuleShape& SModuleShape::operator=(const SModuleShape& o) {
    if (this == &o) return *this;
    SLines3d::operator=(o);
    CopyMembers(o);
    return *this;
}

void SModuleShape::CopyMembers(const SModuleShape& o) {
    m_dwID = o.m_dwID;
    m_dwLinkID = o.m_dwLinkID;
    m_CastIDs = o.m_CastIDs;
    m_dwFloorID = o.m_dwFloorID;
    m_nBaseParts = o.m_nBaseParts;
    m_nParts = o.m_nParts;
    m_nCast = o.m_nCast;
    m_nFaceType = o.m_nFaceType;
    m_nForm = o.m_nForm;
    m_nTerm = o.m_nTerm;
    m_dDepth = o.m_dDepth;
    m_dwFlags = o.m_dwFlags;
    m_Sections = o.m_Sections;
    m_Openings = o.m_Openings;
}

SModuleShape* SModuleShape::Create(SModuleData* part, const SObject* solid, int face, const SMaterials* materials) {
    if (!solid || face < 0 || face >= solid->m_faces.GetSize()) return nullptr;
    const SFace& f = solid->m_faces[face];
    if (!f.IsCalculate() || f.m_contact != 0 || f.m_cast == 13 || f.m_type == kFaceGroove || f.m_form != 0)
        return nullptr;
    auto* shape = new SModuleShape(part, solid, face, materials);
    if (shape->GetSize() == 0) {
        delete shape;
        return nullptr;
    }
    return shape;
}

SModuleFaceCodes SModuleShape::GetFaceCodes() const {
    SModuleFaceCodes codes;
    codes.cast = m_nCast;
    codes.parts = m_nParts;
    codes.faceType = m_nFaceType;
    codes.form = m_nForm;
    return codes;
}

// ---- building ----

void SModuleShape::AddSection(const SLines3d& loop, DWORD floorID) {
    for (INT_PTR i = m_Sections.GetSize() - 1; i >= 0; --i)
        if (m_Sections[i].floorID == floorID) {
            m_Sections[i] += loop;
            return;
        }
    m_Sections.Add(Section(loop, floorID));
}

int SModuleShape::ExtractOpening() {
    const double whole = GetSpace(this);
    const INT_PTR n = GetSize();
    std::vector<INT_PTR> next(static_cast<size_t>(n), -1);
    std::vector<bool> taken(static_cast<size_t>(n), false);
    for (INT_PTR i = 0; i < n; ++i)
        for (INT_PTR j = 0; j < n; ++j)
            if (j != i && !taken[j] && (*this)[j].start == (*this)[i].end) {
                next[i] = j;
                taken[j] = true;
                break;
            }
    SLines3d outline(normal);
    std::vector<bool> visited(static_cast<size_t>(n), false);
    for (INT_PTR first = 0; first < n; ++first) {
        if (visited[first]) continue;
        SLines3d loop(normal);
        bool closed = false;
        for (INT_PTR i = first; i >= 0; i = next[i]) {
            if (visited[i]) {
                closed = i == first;
                break;
            }
            visited[i] = true;
            loop.Add((*this)[i]);
        }
        // A chain that does not close stays in the outline as it is.
        bool opening = closed && GetSpace(&loop) < 0 &&
                       whole - kTol > 300 * SModuleLayout::GetLength(&loop) + 360000;
        for (INT_PTR s = 0; opening && s < m_Sections.GetSize(); ++s)
            for (INT_PTR k = 0; opening && k < loop.GetSize(); ++k)
                if (m_Sections[s].Inside(loop[k]) != 0) opening = false;
        if (opening)
            m_Openings.Add(Opening(loop));
        else
            outline += loop;
    }
    SLines3d::operator=(outline);
    return static_cast<int>(m_Openings.GetSize());
}

bool SModuleShape::MergeObject(const SModuleShape* other) {
    if (other == this) return false;
    if (m_nFaceType != other->m_nFaceType || m_nForm != other->m_nForm || m_nCast != other->m_nCast ||
        !(normal == other->normal))
        return false;
    if (GetSize() && other->GetSize() && !InPlane((*other)[0].start, (*this)[0].start, normal)) return false;
    if (m_dwFloorID != other->m_dwFloorID && GetSpace(other) > GetSpace(this)) m_dwFloorID = other->m_dwFloorID;
    m_CastIDs.Append(other->m_CastIDs);
    *this += static_cast<const SLines3d&>(*other);
    if (m_nParts != other->m_nParts) {
        if (std::fabs(m_dDepth) <= kTol)
            m_dDepth = other->m_dDepth;
        else if (std::fabs(other->m_dDepth) > kTol)
            m_dDepth = std::min(m_dDepth, other->m_dDepth);
    } else {
        m_dDepth = std::max(m_dDepth, other->m_dDepth);
    }
    return true;
}

// ---- queries ----

int SModuleShape::GetPlace() const {
    if (m_nFaceType != kFaceBottom) return 4;
    const int slab = IsCantilever() ? 1 : 0;
    switch (m_nBaseParts) {
    case 6:
    case 8:
    case 14: return 2;
    case 11:
    case 16: return slab;
    case 18:
        switch (m_nParts) {
        case 2:
        case 5: return 2;
        case 3:
        case 7:
        case 8: return slab;
        default: return 4;
        }
    default: return 4;
    }
}

void SModuleShape::GetShape(SLines3d& out, const SModuleOption* option) const {
    out = static_cast<const SLines3d&>(*this);
    const int place = GetPlace();
    const bool slabBottom = place == 0 || place == 1;
    const double limit = option ? option->GetOpeningLimit(slabBottom) : (slabBottom ? 2.0 : 1.0);
    for (INT_PTR i = 0; i < m_Openings.GetSize(); ++i)
        if (std::fabs(GetSpace(&m_Openings[i])) * 0.000001 > limit + 0.0001) out += m_Openings[i];
}

void SModuleShape::GetSection(SLines3d& out, const SConstructPlan* schedule) const {
    const int place = GetPlace();
    const UINT finish = schedule ? schedule->GetFinishDays(m_dwFloorID, place) : 0;
    out.RemoveAll();
    out.normal = normal;
    for (INT_PTR i = m_Sections.GetSize() - 1; i >= 0; --i) {
        const UINT begin = schedule ? schedule->GetBeginDays(m_Sections[i].floorID, place) : 0;
        if (begin <= finish) out += m_Sections[i];
    }
}

void SModuleShape::GetCastVector(const SLines3d& loop, const GPoint3d& origin, GVector3d& u, GVector3d& v) {
    const GVector3d& n = loop.normal;
    if (n.z * n.z == 0) {
        u = GVector3d(GVector3d(0, 0, 1), n);
        v = GVector3d(n, u);
        return;
    }
    SModuleLayout::GetMinimumAngle(u, loop, origin);
    v = GVector3d(n, u);
    SRect2d r;
    SModuleLayout::GetRect(r, loop, u, v, origin);
    if (r.Width() > r.Height()) {
        u = v;
        v = GVector3d(n, u);
    }
}

bool SModuleShape::HaveCantileverLines() const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        bool outside = true;
        for (INT_PTR s = 0; outside && s < m_Sections.GetSize(); ++s)
            if (m_Sections[s].Inside((*this)[i]) != 0) outside = false;
        if (outside) return true;
    }
    return false;
}

bool SModuleShape::IsOutsideLine(const SLine3d& line) const {
    if (m_Sections.GetSize() == 0) return true;
    const GPoint3d points[3] = {line.start, line.end, (line.start + line.end) / 2.0};
    for (const GPoint3d& p : points) {
        if (!Online(p)) continue;
        bool onSection = false;
        for (INT_PTR s = 0; !onSection && s < m_Sections.GetSize(); ++s) onSection = m_Sections[s].Online(p);
        if (!onSection) return true;
    }
    return false;
}

bool SModuleShape::IsLink(const SModuleShape* a, const SModuleShape* b) {
    if (a->m_nFaceType != b->m_nFaceType || a->m_nForm != b->m_nForm || a->m_nTerm != b->m_nTerm) return false;
    if (a->m_nCast != b->m_nCast && !(a->m_nCast < 2 && b->m_nCast < 2)) return false;
    if (a->GetSize() == 0 || b->GetSize() == 0 || !(a->normal == b->normal)) return false;
    const GVector3d& n = a->normal;
    const GPoint3d p0 = (*a)[0].start;
    if (!InPlane((*b)[0].start, p0, n)) return false;
    GVector3d u(1, 0, 0), v(0, 1, 0);
    if (!Horizontal(n)) {
        const double r = std::sqrt(n.x * n.x + n.y * n.y);
        u = GVector3d(n.y / r, -n.x / r, 0);
        v = GVector3d(n.x * n.z / r, n.y * n.z / r, -r);
    }
    SRect2d ra, rb;
    SModuleLayout::GetRect(ra, *a, u, v, p0);
    SModuleLayout::GetRect(rb, *b, u, v, p0);
    if (ra.left > rb.right + kTol || rb.left > ra.right + kTol || ra.top > rb.bottom + kTol ||
        rb.top > ra.bottom + kTol)
        return false;
    if (a->m_dwFloorID != b->m_dwFloorID) {
        if (Horizontal(n)) return false;
        const double ha = ra.Height(), hb = rb.Height();
        if (!((ha <= 100.0001 && hb > 2000.0001) || (hb <= 100.0001 && ha > 2000.0001))) return false;
    }
    for (INT_PTR i = 0; i < a->GetSize(); ++i) {
        const SLine3d& sa = (*a)[i];
        const GVector3d d(sa.start, sa.end);
        const GVector3d w(n, d);
        for (INT_PTR j = 0; j < b->GetSize(); ++j) {
            const SLine3d& sb = (*b)[j];
            if (sa.IsParallel(sb) != -1) continue;
            if (sa.start == sb.end || sa.end == sb.start) return true;
            if (d * (sb.start - sa.start) > 0 && d * (sb.end - sa.end) < 0 &&
                std::fabs(w * (sb.start - sa.start)) <= kTol)
                return true;
        }
    }
    return false;
}

bool SModuleShape::IsShapeNearly(const SLines3d* a, const SLines3d* b, double t) {
    if (!(a->normal == b->normal) || a->GetSize() == 0 || b->GetSize() == 0) return false;
    const GVector3d& n = a->normal;
    const GPoint3d p0 = (*a)[0].start;
    GVector3d u;
    if (!Horizontal(n))
        u = GVector3d(n, GVector3d(0, 0, 1));
    else
        SModuleLayout::GetMinimumAngle(u, *a, p0);
    const GVector3d v(n, u);
    SRect2d ra, rb;
    SModuleLayout::GetRect(ra, *a, u, v, p0);
    SModuleLayout::GetRect(rb, *b, u, v, p0);
    if (std::fabs(ra.Width() - rb.Width()) >= 2 * t + kTol || std::fabs(ra.Height() - rb.Height()) >= 2 * t + kTol)
        return false;
    const double d = n * ((*b)[0].start - p0);
    double target = 0.9 * std::min(SLines3d::GetSpace(a), SLines3d::GetSpace(b));
    const GPoint2d c(rb.CenterPoint().x - ra.CenterPoint().x, rb.CenterPoint().y - ra.CenterPoint().y);
    const GPoint2d lo(rb.left - ra.left, rb.top - ra.top);
    const GPoint2d hi(rb.right - ra.right, rb.bottom - ra.bottom);
    const GPoint2d shifts[5] = {c, lo, hi, {lo.x, hi.y}, {hi.x, lo.y}};
    bool nearly = false;
    for (const GPoint2d& s : shifts) {
        const GPoint3d shift = n * d + u * s.x + v * s.y;
        if (!(std::fabs(shift.x) < t + kTol && std::fabs(shift.y) < t + kTol)) continue;
        SLines3d moved(*a);
        moved.Offset(shift);
        SLines3d common;
        BooleanLines1(common, moved, *b, false);
        const double area = SLines3d::GetSpace(&common);
        if (area > target - kTol) {
            target = area;
            nearly = true;
        }
    }
    return nearly;
}

int SModuleShape::Compare(const void* pa, const void* pb) {
    const SModuleShape* a = *static_cast<const SModuleShape* const*>(pa);
    const SModuleShape* b = *static_cast<const SModuleShape* const*>(pb);
    if (a->m_nFaceType != b->m_nFaceType) return a->m_nFaceType - b->m_nFaceType;
    if (a->m_nParts != b->m_nParts) return a->m_nParts - b->m_nParts;
    if (a->m_nCast != b->m_nCast) return a->m_nCast - b->m_nCast;
    if (a->m_nForm != b->m_nForm) return a->m_nForm - b->m_nForm;
    return static_cast<int>(a->m_dwID - b->m_dwID);
}

bool SModuleShape::operator>(const SModuleShape& o) const {
    if (m_nFaceType != o.m_nFaceType) return m_nFaceType > o.m_nFaceType;
    if (m_nParts != o.m_nParts) return m_nParts > o.m_nParts;
    if (m_nCast != o.m_nCast) return m_nCast > o.m_nCast;
    if (m_nForm != o.m_nForm) return m_nForm > o.m_nForm;
    return m_dwID > o.m_dwID;
}

// ---- storage ----

void SModuleShape::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << version << m_dwID;
        ar.WriteCount(static_cast<DWORD_PTR>(m_CastIDs.GetSize()));
        for (INT_PTR i = 0; i < m_CastIDs.GetSize(); ++i) {
            const CastID& c = m_CastIDs[i];
            ar << c.elementID;
            ar.WriteCount(static_cast<DWORD_PTR>(c.GetSize()));
            for (INT_PTR f = 0; f < c.GetSize(); ++f) ar << c[f];
        }
        SLines3d::Serialize(ar, 0);
        ar << m_dwFloorID << m_nBaseParts << m_nParts << m_nCast << m_nFaceType << m_nForm << m_nTerm << m_dDepth
           << m_dwLinkID << m_dwFlags;
        ar.WriteCount(static_cast<DWORD_PTR>(m_Openings.GetSize()));
        for (INT_PTR i = 0; i < m_Openings.GetSize(); ++i) m_Openings[i].Serialize(ar, 0);
        ar.WriteCount(static_cast<DWORD_PTR>(m_Sections.GetSize()));
        for (INT_PTR i = 0; i < m_Sections.GetSize(); ++i) {
            ar << m_Sections[i].floorID;
            m_Sections[i].Serialize(ar, 0);
        }
        return;
    }
    ar >> version >> m_dwID;
    m_CastIDs.SetSize(ReadCount(ar, 4 + 2));
    for (INT_PTR i = 0; i < m_CastIDs.GetSize(); ++i) {
        CastID& c = m_CastIDs[i];
        ar >> c.elementID;
        c.SetSize(ReadCount(ar, 4));
        for (INT_PTR f = 0; f < c.GetSize(); ++f) ar >> c[f];
    }
    SLines3d::Serialize(ar, 0);
    ar >> m_dwFloorID >> m_nBaseParts >> m_nParts >> m_nCast >> m_nFaceType >> m_nForm >> m_nTerm >> m_dDepth >>
        m_dwLinkID >> m_dwFlags;
    m_Openings.SetSize(ReadCount(ar, kLoopBytes));
    for (INT_PTR i = 0; i < m_Openings.GetSize(); ++i) m_Openings[i].Serialize(ar, 0);
    m_Sections.SetSize(ReadCount(ar, 4 + kLoopBytes));
    for (INT_PTR i = 0; i < m_Sections.GetSize(); ++i) {
        ar >> m_Sections[i].floorID;
        m_Sections[i].Serialize(ar, 0);
    }
}

void SModuleShape::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        const int version = 13;
        ar << version << m_dwID << static_cast<int>(m_CastIDs.GetSize());
        for (INT_PTR i = 0; i < m_CastIDs.GetSize(); ++i) {
            const CastID& c = m_CastIDs[i];
            ar << c.elementID << static_cast<int>(c.GetSize());
            for (INT_PTR f = 0; f < c.GetSize(); ++f) ar << c[f];
        }
        SLines3d::SerializeOld(ar);
        const DWORD flags = (m_dwFlags & ~DWORD(2)) | (m_nTerm & 1 ? 2u : 0u);
        ar << m_dwFloorID << SBaseParts::To(m_nBaseParts, 1) << SPartsList::To(m_nParts, 0)
           << SCastList::To(m_nCast, 0) << m_nFaceType << m_nForm << m_dDepth << m_dwLinkID << flags;
        ar << static_cast<int>(m_Openings.GetSize());
        for (INT_PTR i = 0; i < m_Openings.GetSize(); ++i) m_Openings[i].SerializeOld(ar);
        ar << static_cast<int>(m_Sections.GetSize());
        for (INT_PTR i = 0; i < m_Sections.GetSize(); ++i) {
            m_Sections[i].SerializeOld(ar);
            ar << m_Sections[i].floorID;
        }
        return;
    }
    int version = 0;
    ar >> version >> m_dwID;
    m_CastIDs.SetSize(ReadInt(ar, 4 + 4));
    for (INT_PTR i = 0; i < m_CastIDs.GetSize(); ++i) {
        CastID& c = m_CastIDs[i];
        ar >> c.elementID;
        c.SetSize(ReadInt(ar, 4));
        for (INT_PTR f = 0; f < c.GetSize(); ++f) ar >> c[f];
    }
    SLines3d::SerializeOld(ar);
    int code = 0;
    ar >> m_dwFloorID >> code;
    m_nBaseParts = SBaseParts::From(code, 1);
    ar >> code;
    m_nParts = SPartsList::From(code, 0);
    ar >> code;
    m_nCast = SCastList::From(code, 0);
    ar >> m_nFaceType;
    m_nForm = 0;
    if (version >= 13) ar >> m_nForm;
    ar >> m_dDepth;
    m_dwLinkID = kNone;
    m_dwFlags = 0;
    m_nTerm = 0;
    if (version >= 11) {
        ar >> m_dwLinkID >> m_dwFlags;
        m_nTerm = (m_dwFlags & 2) ? 1 : 0;
        m_dwFlags &= ~DWORD(2);
    }
    m_Openings.SetSize(ReadInt(ar, version >= 12 ? kOldLoopBytes : 20 + kOldLoopBytes));
    for (INT_PTR i = 0; i < m_Openings.GetSize(); ++i) {
        if (version < 12) {
            BYTE skipped[20];
            if (ar.Read(skipped, sizeof skipped) != sizeof skipped)
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFileName());
        }
        m_Openings[i].SerializeOld(ar);
    }
    if (version >= 12) {
        m_Sections.SetSize(ReadInt(ar, kOldLoopBytes + 4));
        for (INT_PTR i = 0; i < m_Sections.GetSize(); ++i) {
            m_Sections[i].SerializeOld(ar);
            ar >> m_Sections[i].floorID;
        }
    } else {
        m_Sections.SetSize(1);
        m_Sections[0].SerializeOld(ar);
        m_Sections[0].floorID = m_dwFloorID;
    }
}
