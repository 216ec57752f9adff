#include <optional>

#include "object/boolean.h"
#include "object/boolean_internal.h"
#include "object/loopchain.h"

namespace {

constexpr double kApart = 0.0001;

// Touching boxes overlap.
bool BoxesApart(const SObject* a, const SObject* b)
{
    const SRect3d& p = a->m_bounds;
    const SRect3d& q = b->m_bounds;
    return p.x2 - q.x1 < -kApart || q.x2 - p.x1 < -kApart || p.y2 - q.y1 < -kApart || q.y2 - p.y1 < -kApart ||
           p.z2 - q.z1 < -kApart || q.z2 - p.z1 < -kApart;
}

bool LoopBoxesApart(const SLines3d& f, const SLines3d& s)
{
    const GPoint3d fMax = f.MaxPoint(), fMin = f.MinPoint();
    const GPoint3d sMax = s.MaxPoint(), sMin = s.MinPoint();
    return fMax.x < sMin.x - kApart || sMax.x + kApart < fMin.x || fMax.y < sMin.y - kApart ||
           sMax.y + kApart < fMin.y || fMax.z < sMin.z - kApart || sMax.z + kApart < fMin.z;
}

} // namespace

SArray<SLines3d> BooleanFaceLoops(const SObject* s)
{
    SArray<SLines3d> loops;
    loops.SetSize(s->m_faces.GetSize());
    for (int i = 0; i < s->m_faces.GetSize(); ++i) loops[i] = SLines3d(s->m_faces[i]);
    return loops;
}

SLines3d BooleanFaceSection(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& cutter, bool sameFacing,
                            bool skipOpposite)
{
    SLines3d s(n);
    BooleanCutLines(&s, n, o, cutter, sameFacing, skipOpposite);
    if (!IsLooplineValidated(s)) ReduceInvalidatedLoopline(s);
    return s;
}

SLines3d BooleanFaceSection(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& cutter,
                            const SCutterIndex& index, bool sameFacing, bool skipOpposite)
{
    SLines3d s(n);
    BooleanCutLines(&s, n, o, cutter, index, sameFacing, skipOpposite);
    if (!IsLooplineValidated(s)) ReduceInvalidatedLoopline(s);
    return s;
}

bool BooleanSectionMeets(const SLines3d& face, const SLines3d& section)
{
    return section.GetSize() > 0 && !LoopBoxesApart(face, section);
}

bool BooleanObjectsApart(const SObject* a, const SObject* b) { return BoxesApart(a, b); }

namespace {

void SplitFaces(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& cutter,
                bool sameFacing, bool skipOpposite, bool formworkOnly, bool keepDecorated)
{
    if (outside) outside->CopyData(a);
    std::optional<SObject::PointLookup> outsidePoints, insidePoints;
    if (outside) outsidePoints.emplace(outside);
    if (inside) insidePoints.emplace(inside);
    // Each face's plane meets only some of the cutter's loops.
    const SCutterIndex index(cutter);
    for (int k = 0; k < a->m_faces.GetSize(); ++k) {
        const SFace& f = a->m_faces[k];
        bool split = f.GetSize() > 0;
        if (formworkOnly && (!f.IsCalculate() || f.IsDecorated())) split = false;
        if (keepDecorated && f.IsDecorated()) split = false;
        if (!split) {
            if (outside) *outside += f;
            continue;
        }
        const SLines3d s = BooleanFaceSection(f.m_normal, f.GetPoint(0), cutter, index, sameFacing, skipOpposite);
        const SLines3d loop(f);
        if (!BooleanSectionMeets(loop, s)) {
            if (outside) *outside += f;
            continue;
        }
        SLines3d in(f.m_normal), out(f.m_normal), sIn(f.m_normal);
        BooleanLinesEx(&in, &out, &sIn, nullptr, loop, s);
        if (inside) {
            in += sIn;
            inside->AppendFace(in, f);
        }
        if (outside) {
            sIn.Turn();
            out += sIn;
            outside->AppendFace(out, f);
        }
    }
}

SArray<SLines3d> CutterLoops(const SObject* b)
{
    SArray<SLines3d> loops = BooleanFaceLoops(b);
    ArrangeLinesObject(loops);
    return loops;
}

} // namespace

bool BooleanObjectCut(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                      bool formworkOnly)
{
    SplitFaces(outside, inside, a, CutterLoops(b), sameFacing, true, formworkOnly, false);
    return true;
}

bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                          bool keepDecorated)
{
    return BooleanObjectEnclose(outside, inside, a, CutterLoops(b), sameFacing, keepDecorated);
}

bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& loops,
                          bool sameFacing, bool keepDecorated)
{
    SplitFaces(outside, inside, a, loops, sameFacing, false, false, keepDecorated);
    return true;
}

bool BooleanObjectAnd(SObject* r, const SObject* a, const SObject* b)
{
    if (a->IsEmpty() || b->IsEmpty()) return false;
    if (BoxesApart(a, b)) return true;
    SObject x, y;
    BooleanObjectEnclose(nullptr, &x, b, a, false, false);
    BooleanObjectEnclose(nullptr, &y, a, b, true, false);
    r->Merge(&x, &y);
    return true;
}

bool BooleanObjectOr(SObject* r, const SObject* a, const SObject* b)
{
    if (b->IsEmpty()) return false;
    if (a->IsEmpty()) {
        r->CopyShape(b);
        return true;
    }
    if (BoxesApart(a, b)) {
        r->Merge(a, b);
        return true;
    }
    SObject x, y;
    BooleanObjectCut(&x, nullptr, a, b, false, false);
    BooleanObjectCut(&y, nullptr, b, a, true, false);
    r->Merge(&x, &y);
    return true;
}

bool HollowOutObject(SObject* r, const SObject* a, const SObject* b, bool contact)
{
    if (a->IsEmpty()) return false;
    if (b->IsEmpty()) {
        r->CopyShape(a);
        return false;
    }
    if (BoxesApart(a, b)) return false;
    BooleanObjectCut(r, nullptr, a, b, true, false);
    SObject t;
    BooleanObjectCut(nullptr, &t, b, a, false, false);
    t.Turn();
    if (contact) {
        for (int i = 0; i < t.m_faces.GetSize(); ++i) {
            t.m_faces[i].SetCalculate(false);
            t.m_faces[i].m_contact = b->m_baseParts;
        }
    }
    *r += t;
    r->Compile();
    return true;
}

namespace {

// Computes into a fresh solid and takes its shape when op succeeds.
template <class Op>
bool InPlace(SObject* a, Op op)
{
    SObject r;
    if (!op(&r)) return false;
    a->CopyShape(&r);
    return true;
}

} // namespace

bool BooleanObjectAnd(SObject* a, const SObject* b)
{
    return InPlace(a, [&](SObject* r) { return BooleanObjectAnd(r, a, b); });
}

bool BooleanObjectOr(SObject* a, const SObject* b)
{
    if (b->IsEmpty()) return false;
    return InPlace(a, [&](SObject* r) { return BooleanObjectOr(r, a, b); });
}

bool HollowOutObject(SObject* a, const SObject* b, bool contact)
{
    if (b->IsEmpty()) return false;
    return InPlace(a, [&](SObject* r) { return HollowOutObject(r, a, b, contact); });
}

bool SeparateFace(SObject* outside, SObject* inside, const SObject* a, const SObject* b)
{
    if (BoxesApart(a, b)) return false;
    BooleanObjectCut(outside, inside, a, b, true, true);
    if (outside) outside->Compile();
    if (inside) inside->Compile();
    return true;
}

bool SeparateObject(SObject* outside, SObject* inside, const SObject* a, const SObject* b)
{
    if (BoxesApart(a, b)) return false;
    SObject t;
    BooleanObjectEnclose(nullptr, &t, b, a, false, false);
    BooleanObjectEnclose(outside, inside, a, b, true, false);
    if (inside) {
        *inside += t;
        inside->Compile();
    }
    if (outside) {
        t.Turn();
        *outside += t;
        outside->Compile();
    }
    return true;
}
