// Joining polylines and their conversion to and from DXF entities.
#include <cmath>
#include <vector>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/polyline.h"

namespace {

bool SameEnd(const GPoint2d& a, const GPoint2d& b) {
    return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001;
}

}  // namespace

SPArray<SPlanObject> SPlanPolyline::UnionPolyline(SPArray<SPlanObject>& objects, SPlanPolyline* first,
                                                  const SRadian& angle, bool hatch) {
    SPArray<SPlanObject> result;
    if (!first) return result;
    SPArray<SPlanPolyline> candidates;
    for (int i = static_cast<int>(objects.GetSize()) - 1; i >= 0; --i) {
        SPlanPolyline* p = dynamic_cast<SPlanPolyline*>(objects[i]);
        if (p && p->m_pParent == first->m_pParent && p->GetLineTypeID() == first->GetLineTypeID() &&
            p->GetColor() == first->GetColor() && !p->IsLoop())
            candidates.Add(p);
    }
    if (candidates.GetSize() < 2 || first->IsLoop()) return result;
    objects.RemoveAll();
    std::vector<GFrame2d> groups;
    while (candidates.GetSize() > 0) {
        SPlanPolyline* seed = candidates[0];
        candidates.RemoveAt(0);
        GFrame2d chain = seed->GetGlobalFrame();
        SPArray<SPlanPolyline> used;
        used.Add(seed);
        for (;;) {
            int found = -1;
            const GPoint2d head = chain.GetPoint(0);
            const GPoint2d tail = chain.Last();
            for (int i = 0; i < candidates.GetSize() && found < 0; ++i) {
                const LFrame2d& f = candidates[i]->m_Frame;
                if (f.GetSize() == 0) continue;
                const GBase base = candidates[i]->GetParentBase();
                const GPoint2d a = f.GetPoint(0, base);
                const GPoint2d b = f.GetPoint(f.GetSize() - 1, base);
                if (SameEnd(a, head) || SameEnd(a, tail) || SameEnd(b, head) || SameEnd(b, tail)) found = i;
            }
            if (found < 0) break;
            SPlanPolyline* next = candidates[found];
            candidates.RemoveAt(found);
            used.Add(next);
            if (hatch)
                chain.Union(next->GetGlobalFrame(), angle);
            else
                chain.Union(next->GetGlobalFrame());
            if (chain.IsLoop() || candidates.GetSize() == 0) break;
        }
        if (used.GetSize() < 2) continue;
        if (hatch && !chain.IsLoop()) continue;  // open chains make no area
        for (int i = 0; i < used.GetSize(); ++i) objects.Add(used[i]);
        groups.push_back(chain);
    }
    if (!hatch) {
        for (const GFrame2d& chain : groups) {
            auto* joined = new SPlanPolyline(chain, first->GetLineTypeID(), first->GetColor());
            joined->SetMode(2);
            result.Add(joined);
        }
        return result;
    }
    // Outlines inside one another become one hatching with holes.
    while (!groups.empty()) {
        GFrame2d taken = groups.front();
        groups.erase(groups.begin());
        for (size_t i = 0; i < groups.size();) {
            const GFrame2d& other = groups[i];
            if (other.GetSize() > 0 && taken.GetSize() > 0 &&
                (taken.IsHit(other.GetPoint(0)) || other.IsHit(taken.GetPoint(0)))) {
                taken.Append(other);
                groups.erase(groups.begin() + static_cast<long>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        auto* h = new SPlanHatching(taken, first->GetLineTypeID(), first->GetColor());
        h->SetMode(2);
        result.Add(h);
    }
    return result;
}

SPlanObject* SPlanPolyline::MakeHatching() const {
    if (!IsLoop() || dynamic_cast<const SPlanHatching*>(this)) return nullptr;
    auto* h = new SPlanHatching(m_nLineTypeID, m_Color);
    h->m_Frame = m_Frame;
    h->m_nMode = m_nMode;
    h->m_nFocusPointID = m_nFocusPointID;
    return h;
}

void SPlanPolyline::MakeDxfData(SDxfObjects* objects) {
    if (!objects) return;
    const GFrame2d g = GetGlobalFrame();
    if (g.GetSize() == 0) return;
    const SDxfData* data = objects->GetDxfData();
    SDxfColor color = m_Color.ToDxfColor();
    // Inside a group (a container below the layer) coordinates keep the
    // group's own scale; on a layer they go to the drawing's scale.
    double f = 1.0;
    const bool inGroup = m_pParent && m_pParent != GetLayer();
    if (!inGroup) {
        const double dxfScale = data ? data->GetScale() : 1.0;
        f = dxfScale != 0.0 ? GetLayerScale() / dxfScale : GetLayerScale();
        if (static_cast<int>(color) == 0) color = SDxfColor(SDxfColor::ByLayer);
    } else {
        const GBase base = GetParentBase();
        f = base.scale != 0.0 ? 1.0 / base.scale : 1.0;
    }
    const CString lineType = PlanDxfLineTypeName(*this, m_nLineTypeID);
    const CString layerName = PlanDxfLayerName(*this);
    const int edges = g.GetLineSize();
    if (edges == 1 && !g.IsCircle(0)) {
        objects->Add(new SDxfLine(g.GetPoint(0) * f, g.GetPoint(g.Next(0)) * f, layerName, lineType, color));
        return;
    }
    if (edges == 1 && g.IsCircle(0)) {
        SRadian start = g.GetStartAngle(0) - 90.0;
        SRadian end = g.GetEndAngle(0) - 90.0;
        if (!g.Circle(0).ccw) std::swap(start, end);
        const GPoint2d c = g.GetCenter(0) * f;
        const double r = g.GetRadius(0) * f;
        const double ratio = g.GetRatio(0);
        if (std::fabs(ratio - 1.0) <= 0.0001) {
            objects->Add(new SDxfArc(GPoint3d(c.x, c.y, 0.0), r, start, end, layerName, lineType, color));
        } else {
            start -= g.GetAngle();
            end -= g.GetAngle();
            objects->Add(new SDxfArc(GPoint3d(c.x, c.y, 0.0), r * ratio, r, g.GetAngle(), start, end, layerName,
                                     lineType, color));
        }
        return;
    }
    GFrame2d scaled = g;
    if (std::fabs(f - 1.0) > 0.0001) scaled *= f;
    objects->Add(new SDxfLWPolyline(scaled, layerName, lineType, color));
}

bool SPlanPolyline::MakeDrawkit(const SDxfObject* entity) {
    const SDxfPolyline* poly = dynamic_cast<const SDxfPolyline*>(entity);
    const SDxfSpline* spline = dynamic_cast<const SDxfSpline*>(entity);
    if (!poly && !spline) return true;
    // A spline comes in as the outline of straight edges and arcs that
    // stands for it where a file has no splines.
    GFrame2d frame;
    if (poly)
        frame = poly->GetFrame();
    else if (!spline->Approximate(frame))
        return false;
    const SDxfObject* dxf = entity;
    if (!dynamic_cast<const SDxfBlock*>(dxf->GetParent())) {
        if (const SDxfData* data = dxf->GetDxfData()) {
            const SRect2d& limits = data->GetLimits();
            frame -= GPoint2d(limits.left, limits.top);
        }
    }
    m_Frame.GlobalTo(frame, GBase());
    m_Color = SPlanColor(dxf->GetColor());
    m_nMode = frame.IsLoop() ? 1 : 2;
    m_nLineTypeID = PlanLineTypeByDxfName(*this, dxf->GetLineType(), m_nLineTypeID);
    return true;
}
