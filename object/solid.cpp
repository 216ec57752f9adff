#include "object/solid.h"

#include "object/partstable.h"
#include "object/pointgrid.h"
#include "object/solid_storage.h"
#include "platform/core/archive.h"

#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(SObject, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

// The older solid header: floor ID, floor rank and one packed word (bits 0-7
// base parts code, 8-15 parts code, 16-21 span ID, 22-27 extra ID, 28-31 the
// term flag).
struct OldHeader {
    DWORD floorID = 0;
    int32_t floorRank = 0;
    DWORD packed = 18; // base parts code 雑

    int BaseParts() const { return int(packed & 0xff); }
    int Parts() const { return int((packed >> 8) & 0xff); }
    DWORD SpanID() const { return (packed >> 16) & 0x3f; }
    DWORD ExtraID() const { return (packed >> 22) & 0x3f; }
    WORD Term() const { return WORD((packed >> 28) & 1); }
    void SetBaseParts(int code) { packed = (packed & ~0xffu) | DWORD(code & 0xff); }

    static DWORD Pack(int baseParts, int parts, DWORD spanID, DWORD extraID, bool term)
    {
        return DWORD(baseParts & 0xff) | (DWORD(parts & 0xff) << 8) | ((spanID & 0x3f) << 16) |
               ((extraID & 0x3f) << 22) | (DWORD(term ? 1 : 0) << 28);
    }

    // Its stored form (header version 11), with the base parts code in the
    // version 1 numbering.
    void Store(CArchive& ar) const
    {
        OldHeader h = *this;
        h.SetBaseParts(SBaseParts::To(BaseParts(), 1));
        ar << int32_t(11) << h.packed << h.floorID << h.floorRank;
    }
    void Load(CArchive& ar)
    {
        int32_t version = 0;
        ar >> version >> packed >> floorID >> floorRank;
        SetBaseParts(SBaseParts::From(BaseParts(), version >= 11 ? 1 : 0));
    }
    // The 12 raw bytes of the header as it lay in memory.
    void LoadRaw(CArchive& ar) { ar >> floorID >> floorRank >> packed; }
};

void StoreBounds(CArchive& ar, const SRect3d& r) { ar << r.x1 << r.y1 << r.z1 << r.x2 << r.y2 << r.z2; }
void LoadBounds(CArchive& ar, SRect3d& r) { ar >> r.x1 >> r.y1 >> r.z1 >> r.x2 >> r.y2 >> r.z2; }

} // namespace

SObject::SObject()
    : m_elementID(kNone), m_faces(this), m_floorID(kNone), m_term(0), m_floorRank(0), m_baseParts(0), m_parts(0),
      m_extraID(kNone), m_spanID(kNone), m_setup(0)
{
}

SObject::SObject(const SObject& other)
    : CObject(), m_elementID(other.m_elementID), m_points(other.m_points), m_faces(other.m_faces),
      m_bounds(other.m_bounds), m_floorID(other.m_floorID), m_term(other.m_term), m_floorRank(other.m_floorRank),
      m_baseParts(other.m_baseParts), m_parts(other.m_parts), m_extraID(other.m_extraID), m_spanID(other.m_spanID),
      m_setup(other.m_setup)
{
    m_faces.SetParent(this);
}

SObject& SObject::operator=(const SObject& other)
{
    CopyShape(&other);
    CopyData(&other);
    return *this;
}

void SObject::CopyShape(const SObject* other)
{
    if (other == this)
        return;
    m_points = other->m_points;
    m_faces = other->m_faces;
    m_faces.SetParent(this);
    m_bounds = other->m_bounds;
}

void SObject::CopyData(const SObject* other)
{
    m_elementID = other->m_elementID;
    m_floorID = other->m_floorID;
    m_term = other->m_term;
    m_floorRank = other->m_floorRank;
    m_baseParts = other->m_baseParts;
    m_parts = other->m_parts;
    m_spanID = other->m_spanID;
    m_extraID = other->m_extraID;
    m_setup = other->m_setup;
}

void SObject::RemoveAll()
{
    m_points.RemoveAll();
    m_faces.RemoveAll();
}

int SObject::OrderKey(const SObject& o) const
{
    if (m_term != o.m_term)
        return int(m_term) - int(o.m_term);
    if (m_baseParts != o.m_baseParts)
        return int(m_baseParts) - int(o.m_baseParts);
    // 32-bit differences, as the stored values are compared everywhere.
    const int32_t rank = int32_t(uint32_t(m_floorRank) - uint32_t(o.m_floorRank));
    if (rank != 0)
        return rank;
    return int32_t(m_elementID - o.m_elementID);
}

int SObject::Compare(const void* a, const void* b)
{
    const SObject* x = *static_cast<const SObject* const*>(a);
    const SObject* y = *static_cast<const SObject* const*>(b);
    return x->OrderKey(*y);
}

// ---- points -----------------------------------------------------------------------

void SObject::Grow(const GPoint3d& p, bool first)
{
    if (first) {
        m_bounds.SetRect(p, p);
        return;
    }
    m_bounds.x1 = std::fmin(m_bounds.x1, p.x);
    m_bounds.y1 = std::fmin(m_bounds.y1, p.y);
    m_bounds.z1 = std::fmin(m_bounds.z1, p.z);
    m_bounds.x2 = std::fmax(m_bounds.x2, p.x);
    m_bounds.y2 = std::fmax(m_bounds.y2, p.y);
    m_bounds.z2 = std::fmax(m_bounds.z2, p.z);
}

SObject::PointLookup::PointLookup(SObject* solid)
    : m_solid(solid), m_outer(solid->m_lookup), m_grid(std::make_unique<SPointGrid>())
{
    solid->m_lookup = this;
}

SObject::PointLookup::~PointLookup() { m_solid->m_lookup = m_outer; }

SPointGrid& SObject::PointLookup::Grid()
{
    const int n = m_solid->m_points.GetSize();
    if (n < m_count) {
        m_grid = std::make_unique<SPointGrid>();
        m_count = 0;
    }
    for (; m_count < n; ++m_count)
        m_grid->Add(m_solid->m_points[m_count], m_count);
    return *m_grid;
}

int SObject::InitPoint(const GPoint3d& p)
{
    if (m_lookup) {
        int last = -1;
        m_lookup->Grid().ForEachNear(p, [&](int i) {
            if (i > last && GPoint3d::ComparePrecision(m_points[i], p))
                last = i;
        });
        if (last >= 0)
            return last;
    } else {
        for (int i = m_points.GetSize() - 1; i >= 0; --i)
            if (GPoint3d::ComparePrecision(m_points[i], p))
                return i;
    }
    const bool first = m_points.GetSize() == 0;
    m_points.Add(p);
    Grow(p, first);
    return m_points.GetSize() - 1;
}

void SObject::RemoveInvalidIndices()
{
    const int n = m_points.GetSize();
    for (int f = m_faces.GetSize() - 1; f >= 0; --f) {
        SFace& face = m_faces[f];
        for (int k = face.GetSize() - 1; k >= 0; --k)
            if (face[k] < 0 || face[k] >= n)
                face.RemoveAt(k);
    }
}

void SObject::Compile()
{
    RemoveInvalidIndices();
    const int n = m_points.GetSize();
    std::vector<char> used(size_t(n), 0);
    for (int f = 0; f < m_faces.GetSize(); ++f)
        for (int k = 0; k < m_faces[f].GetSize(); ++k)
            used[size_t(m_faces[f][k])] = 1;

    // Each used point maps to the kept point nearest to it (sum of the
    // coordinate differences; the last kept of equal sums) among those
    // within 1e-8, or is kept itself.
    GPoints3d kept;
    SPointGrid grid;
    std::vector<int> map(size_t(n), -1);
    m_bounds = SRect3d();
    for (int i = 0; i < n; ++i) {
        if (!used[size_t(i)])
            continue;
        const GPoint3d& p = m_points[i];
        int best = -1;
        double bestSum = 0;
        grid.ForEachNear(p, [&](int j) {
            if (!GPoint3d::ComparePrecision(kept[j], p))
                return;
            const double sum = std::fabs(kept[j].x - p.x) + std::fabs(kept[j].y - p.y) + std::fabs(kept[j].z - p.z);
            if (best < 0 || sum < bestSum || (sum == bestSum && j > best)) {
                best = j;
                bestSum = sum;
            }
        });
        if (best < 0) {
            Grow(p, kept.GetSize() == 0);
            best = kept.Add(p);
            grid.Add(p, best);
        }
        map[size_t(i)] = best;
    }
    m_points = kept;

    for (int f = 0; f < m_faces.GetSize(); ++f) {
        SFace& face = m_faces[f];
        for (int k = 0; k < face.GetSize(); ++k)
            face[k] = map[size_t(face[k])];
        for (int k = face.GetSize() - 1; k >= 0; --k)
            if (face[k] == face[(k + 1) % face.GetSize()])
                face.RemoveAt(k);
    }
}

// ---- storage ------------------------------------------------------------------------

template <class Load>
void SObject::LoadGuarded(Load load)
{
    try {
        load();
    } catch (...) {
        RemoveInvalidIndices();
        throw;
    }
}

void SObject::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << m_elementID;
        m_points.Serialize(ar, version);
        m_faces.Serialize(ar, version);
        StoreBounds(ar, m_bounds);
        ar << m_floorID << m_term << m_floorRank << m_baseParts << m_parts << m_spanID << m_extraID << m_setup;
        return;
    }
    // A damaged document must not make the faces reach past the points, also
    // when the load stops half-way and the caller keeps what was read.
    LoadGuarded([&] {
        ar >> m_elementID;
        m_points.Serialize(ar, version);
        m_faces.SetParent(this);
        m_faces.Serialize(ar, version);
        RemoveInvalidIndices();
        LoadBounds(ar, m_bounds);
        ar >> m_floorID >> m_term >> m_floorRank >> m_baseParts >> m_parts >> m_spanID >> m_extraID >> m_setup;
    });
}


void SObject::SerializeOld(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(14) << m_elementID;
        m_points.SerializeOld(ar);
        m_faces.SerializeOld(ar);
        OldHeader header;
        header.floorID = m_floorID;
        header.floorRank = m_floorRank;
        header.packed = OldHeader::Pack(m_baseParts, SPartsList::To(m_parts, 0), m_spanID, m_extraID, m_term != 0);
        header.Store(ar);
        StoreBounds(ar, m_bounds);
        ar << BYTE(m_setup & 0xff);
        return;
    }
    LoadGuarded([&] {
        int32_t version = 0;
        ar >> version >> m_elementID;
        m_points.SerializeOld(ar);
        m_faces.SetParent(this);
        OldHeader header;
        if (version >= 13) {
            m_faces.SerializeOld(ar);
            if (version >= 14)
                header.Load(ar);
            else
                header.LoadRaw(ar);
        } else {
            ReadOldInlineFaces(ar);
            if (version == 12) {
                header.LoadRaw(ar);
            } else {
                ar >> header.floorID >> header.packed;
                header.floorRank = 0;
            }
        }
        m_floorID = header.floorID;
        m_term = header.Term();
        m_floorRank = header.floorRank;
        m_baseParts = BYTE(header.BaseParts());
        m_parts = header.Parts() == 255 ? BYTE(255) : BYTE(SPartsList::From(header.Parts(), 0));
        m_extraID = header.ExtraID();
        m_spanID = header.SpanID();
        LoadBounds(ar, m_bounds);
        if (version > 10) {
            BYTE flag = 0;
            ar >> flag;
            m_setup = int32_t((uint32_t(m_setup) & ~0xffu) | flag);
        }
        Compile();
    });
}

void SObject::ReadOldInlineFaces(CArchive& ar)
{
    // The oldest layouts keep each face inline: its indices, its normal and
    // one packed word (bits 0-7 formwork kind, 8-15 form, 16-23 contact,
    // 24-27 flags, 28-31 type), taken as stored.
    int32_t count = 0;
    ar >> count;
    solidio::ReadEach(ar, m_faces, solidio::CheckedCount(count), 4 + 32 + 4, SFace(this), [](SFace& face, CArchive& ar) {
        int32_t indices = 0;
        ar >> indices;
        face.ReadIndices(ar, solidio::CheckedCount(indices));
        face.m_normal.Serialize(ar);
        DWORD word = 0;
        ar >> word;
        const SFaceDataOld old = SFaceDataOld::FromPacked(word);
        face.m_type = BYTE(old.Type());
        face.m_form = BYTE(old.Form());
        face.m_cast = BYTE(old.Cast());
        face.m_contact = BYTE(old.Contact());
        face.m_flags = WORD(old.Flags());
        face.m_linkID = kNone;
    });
}
