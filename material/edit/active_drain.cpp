// Drains divided by the slabs they run over: each run of a drain's path
// that lies on one slab becomes a drain of that slab.
#include <algorithm>
#include <cmath>

#include "material/edit/active.h"
#include "material/slab/drain.h"
#include "material/slab/normalslab.h"
#include "material/view/view.h"
#include "object/boolean.h"
#include "object/crossing.h"
#include "object/loopchain.h"
#include "object/tolerance.h"

namespace {

constexpr double kSame = 0.0001;

bool Same(const GPoint2d& a, const GPoint2d& b) { return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame; }
bool Same(const GPoint2d& a, const GPoint3d& b) { return Same(a, GPoint2d(b.x, b.y)); }

using RawFrame = TFrame<GPoint2d, GCircle2d>;

// The frame cut to its vertices first .. last (arcs of the kept edges kept).
GFrame2d Cut(const GFrame2d& f, int first, int last) {
    GFrame2d part;
    for (int k = first; k <= last; ++k) part.RawFrame::Add(f.GetPoint(k));
    for (int k = first; k < last; ++k)
        if (f.IsCircle(k)) part.SetCircleDirect(k - first, f.Circle(k));
    return part;
}

// The band of a frame turned to a positive area.
SLines3d PositiveBand(const GFrame2d& f, double o1, double o2) {
    SLines3d band;
    SActive::GetOffsetStrip(band, f, o1, o2);
    if (SLines3d::GetSpace(&band) < 0.0) band.Turn();
    return band;
}

// Puts p in front of the frame.
void PutInFront(GFrame2d& f, const GPoint2d& p) {
    if (f.GetSize() == 0)
        f.RawFrame::Add(p);
    else
        f.RawFrame::InsertAt(f.GetSize() - 1, p);
}

// The distance along the outline to the point on its edge hit in a plan view
// of scale 1; negative when no edge is hit.
double DistanceAlong(const GFrame2d& outline, const SView& view, const GPoint2d& p) {
    const int edge = view.IsHitLine(view.GetPoint2d(GPoint3d(p.x, p.y, 0.0)), outline);
    if (edge < 0 || edge >= outline.GetLineSize()) return -1.0;
    double d = 0.0;
    for (int i = 0; i < edge; ++i) d += outline.GetLineLength(i);
    return d + outline.GetLengthToPt(edge, p);
}

}  // namespace

std::vector<GFrame2d> SActive::TrimFrameDrainBySlab(GFrame2d frame, const SMaterial* slab, const SMaterial* drain,
                                                    bool refine) {
    std::vector<GFrame2d> result;
    const auto* s = dynamic_cast<const SNormalSlab*>(slab);
    const auto* d = dynamic_cast<const SDrain*>(drain);
    if (!s || !d) return result;
    const GFrame2d outline = d->GetFrame();
    if (outline.GetSize() < 2) return result;
    const double width = d->GetWidth();
    const double offset = d->GetOffset();

    // Which side of the path the groove lies on: the candidate whose offset
    // points at the first vertex meet a groove face of the drain's body.
    double o1 = 0.0, o2 = 0.0;
    const std::vector<VertexDirection> dirs = VertexDirections(outline);
    const GPoint2d p0 = outline.GetPoint(0);
    const GVector2d& d0 = dirs[0].dir;
    const double f0 = dirs[0].factor;
    const double candidates[3][2] = {{-offset - width, -offset}, {offset - width, offset}, {offset + width, offset}};
    const SObject* body = d->GetObjectW(SMaterial::kBody);
    const SFaceData groove(SDrain::kFaceDrain, d->IsLid() || d->IsBottom(), 0, 0, 0);
    bool matched = false;
    for (const auto& c : candidates) {
        if (matched || !body) break;
        const GPoint2d q1(p0.x + d0.x * f0 * c[0], p0.y + d0.y * f0 * c[0]);
        const GPoint2d q2(p0.x + d0.x * f0 * c[1], p0.y + d0.y * f0 * c[1]);
        for (INT_PTR i = 0; i < body->m_faces.GetSize() && !matched; ++i) {
            const SFace& face = body->m_faces[i];
            if (!(static_cast<const SFaceData&>(face) == groove) || face.GetSize() < 4) continue;
            if ((Same(q1, face.GetPoint(3)) && Same(q2, face.GetPoint(2))) ||
                (Same(q1, face.GetPoint(0)) && Same(q2, face.GetPoint(1)))) {
                o1 = c[0];
                o2 = c[1];
                matched = true;
            }
        }
    }

    const SLines2d slab2d = s->ConverFrameToLine();
    const SLines3d slabLines(slab2d);
    SLines3d band;
    GetOffsetStrip(band, frame, o1, o2);
    SLines3d common;
    BooleanLinesAND(common, band, slabLines);
    GPoints2d cuts;
    auto addCut = [&](const GPoint3d& p) {
        for (INT_PTR k = 0; k < cuts.GetSize(); ++k)
            if (IsZERO(cuts[k].x - p.x) && IsZERO(cuts[k].y - p.y)) return;
        cuts.Add(GPoint2d(p.x, p.y));
    };
    for (INT_PTR i = 0; i < common.GetSize(); ++i) {
        addCut(common[i].start);
        addCut(common[i].end);
    }
    frame.InsertPointOnLine(cuts, width + offset);
    SLines3d whole;
    const std::vector<OffsetPoint> records = GetOffsetStrip(whole, frame, o1, o2);
    if (SLines3d::GetSpace(&whole) < 0.0) whole.Turn();

    // The runs of segments that lie on the slab.
    const int n = frame.GetSize();
    auto onSlab = [&](int i) { return HasAreaIntersection(PositiveBand(Cut(frame, i - 1, i), o1, o2), slabLines); };
    for (int i = 1; i <= n - 1;) {
        while (i <= n - 1 && !onSlab(i)) ++i;
        if (i > n - 1) break;
        const int first = i - 1;
        while (i <= n - 1 && onSlab(i)) ++i;
        const int last = i - 1;
        if (first >= last) continue;
        GFrame2d part = Cut(frame, first, last);
        SLines3d extra;
        BooleanLinesNOT(extra, PositiveBand(part, o1, o2), whole);
        if (!HasAreaIntersection(extra, slabLines)) result.push_back(part);
    }

    if (!refine) {
        // The ends are lengthened so that the whole groove width reaches the slab edge.
        for (GFrame2d& run : result) {
            for (const OffsetPoint& r : records) {
                const int m = run.GetSize();
                if (m < 2) break;
                if (Same(r.centre, run.GetPoint(0))) {
                    const double c = run.GetLengthToPt(0, r.centre);
                    const double low = std::min({run.GetLengthToPt(0, r.first), run.GetLengthToPt(0, r.second)});
                    if (low < c) run.SetPoint(0, run.GetPosition(0, low));
                } else if (Same(r.centre, run.GetPoint(m - 1))) {
                    const double c = run.GetLengthToPt(m - 2, r.centre);
                    const double high = std::max({run.GetLengthToPt(m - 2, r.first), run.GetLengthToPt(m - 2, r.second)});
                    if (high > c) {
                        const GPoint2d p = run.GetPosition(m - 2, high);
                        if (!Same(p, run.GetPoint(m - 1))) run.RawFrame::Add(p);
                    }
                }
            }
        }
        return result;
    }

    // The ends are snapped to the slab edge and follow the drain's path.
    const SView plan(GPoint2d(), GPoint3d(), 1.0, 0.0, -90.0);
    for (GFrame2d& run : result) {
        run.AdvancedSetupFrame();
        const GPoints2d pts = run.Transform();
        if (pts.GetSize() <= 2) continue;
        const GPoint2d a = run.GetPoint(0);
        const GPoint2d b = run.GetPoint(run.GetSize() - 1);
        const bool inA = PtInLines(slab2d, a) != 0;
        const bool inB = PtInLines(slab2d, b) != 0;
        int onA = -1, onB = -1;
        for (INT_PTR k = 0; k < slab2d.GetSize() && onA < 0; ++k)
            if (IsPointOnSegment1(slab2d[k].start, slab2d[k].end, a, kSame)) onA = static_cast<int>(k);
        for (INT_PTR k = onA + 1; k < slab2d.GetSize() && onB < 0; ++k)
            if (IsPointOnSegment1(slab2d[k].start, slab2d[k].end, b, kSame)) onB = static_cast<int>(k);
        const bool aOut = !inA || onA >= 0;
        const bool bOut = !inB || onB >= 0;
        if (aOut) {
            if (!Same(run.GetPoint(1), pts[1]))
                PutInFront(run, pts[1]);
            else if (run.GetSize() > 2)
                run.RawFrame::RemoveAt(0);
        }
        if (bOut && run.GetSize() > 2) run.RawFrame::RemoveAt(run.GetSize() - 1);
        for (int k = 0; k < run.GetSize(); ++k)
            for (int v = 0; v < outline.GetSize(); ++v)
                if (Same(run.GetPoint(k), outline.GetPoint(v))) run.SetPointDirect(k, outline.GetPoint(v));
        const double from = DistanceAlong(outline, plan, run.GetPoint(0));
        const double to = DistanceAlong(outline, plan, run.GetPoint(run.GetSize() - 1));
        if (from >= 0.0 && to >= 0.0) run = outline.GetPartOfFrame(from, to);
        if (aOut) PutInFront(run, a);
        if (bOut) run.RawFrame::Add(b);
        run.AdvancedSetupFrame();
    }
    return result;
}

bool SActive::DivideDrainBySlabs() {
    auto* drain = dynamic_cast<SDrain*>(GetFocusMaterial());
    if (!drain || !m_pMaterials) return false;
    SArray<std::pair<GPoints2d, DWORD>> pieces;
    drain->GetSlabIDsIntersectingDrain(pieces);
    const double width = drain->GetWidth();
    const double offset = drain->GetOffset();
    m_Undo.BeginGroup();
    m_Undo.StoreChanged(*this);
    ClearPreMove();
    RemoveAll();
    bool keep = false;
    GFrame2d kept;
    for (INT_PTR p = 0; p < pieces.GetSize(); ++p) {
        const GPoints2d& points = pieces[p].first;
        const DWORD slabID = pieces[p].second;
        SMaterial* slab = Model(slabID);
        GFrame2d f = drain->GetFrame();
        f.InsertPointOnLine(points, width + offset);
        std::vector<GFrame2d> runs = TrimFrameDrainBySlab(f, slab, drain, false);
        for (size_t r = 0; r < runs.size(); ++r) {
            GFrame2d run = runs[r];
            run.InsertPointOnLine(points, width + offset);
            const std::vector<GFrame2d> sub = TrimFrameDrainBySlab(run, slab, drain, true);
            if (!sub.empty()) run = sub.front();
            if (slabID == drain->GetParentID() && r + 1 == runs.size()) {
                kept = run;
                keep = true;
                continue;
            }
            const DWORD id = Materials().NewDrain(SRadian());
            auto* made = dynamic_cast<SDrain*>(Model(id));
            if (!made) continue;  // the model refused: the run is dropped
            *made = *drain;
            made->m_dwMaterialID = id;
            made->m_dwParentID = kNone;
            made->SetParent(nullptr, slab);
            made->SetFrame(run);
            Enter(made);
        }
    }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    if (keep) {
        drain->SetFrame(kept);
        Enter(drain);
        SetFocusFirst();
    }
    Release();
    m_Undo.EndGroup();
    m_Undo.StoreSelection(*this);
    return true;
}
