// The report's own planning work: layouts cut from one module shape, with
// neighbouring rectangles grouped, and the diversion of processed plywood
// casts to linked shapes on floors that begin soon after.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"
#include "material/lists/floor.h"
#include "object/boolean.h"

namespace {
constexpr DWORD kNoneID = 0x7fffffff;
double ULo(const SRect2d& r) { return std::min(r.left, r.right); }
double UHi(const SRect2d& r) { return std::max(r.left, r.right); }
double VLo(const SRect2d& r) { return std::min(r.top, r.bottom); }
double VHi(const SRect2d& r) { return std::max(r.top, r.bottom); }
}  // namespace

int SModuleReport::GroupRects(const SArray<SRect2d>& rects, SArray<int>& group) {
    const INT_PTR n = rects.GetSize();
    group.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) group[i] = -1;
    int groups = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        if (group[i] < 0) group[i] = groups++;
        const SRect2d& a = rects[i];
        for (INT_PTR j = 0; j < n; ++j) {
            const SRect2d& b = rects[j];
            if (std::fabs(UHi(a) - ULo(b)) > 0.0001 || group[i] == group[j]) continue;
            const double overlap = std::min(VHi(a), VHi(b)) - std::max(VLo(a), VLo(b));
            const double ha = VHi(a) - VLo(a), hb = VHi(b) - VLo(b);
            const double taller = ha > hb ? ha : hb;
            const double widths = (UHi(a) - ULo(a)) + (UHi(b) - ULo(b));
            if (!(overlap > 0.25 * taller || widths <= 600.0001)) continue;
            if (group[j] < 0) {
                group[j] = group[i];
                continue;
            }
            // The whole group of j joins the group of i; the groups above it move down.
            const int merged = group[j];
            for (INT_PTR k = 0; k < n; ++k)
                if (group[k] == merged) group[k] = group[i];
            for (INT_PTR k = 0; k < n; ++k)
                if (group[k] > merged) --group[k];
            --groups;
        }
    }
    return groups;
}

int SModuleReport::CreateModuleLayout(SModuleShape* shape) {
    if (!shape || shape->GetSize() < 3) return 0;
    const int floorType = m_plan.GetType(shape->GetFloorID());
    const GPoint3d origin = (*shape)[0].start;
    SLines3d outline, sections;
    shape->GetShape(outline, &m_option);
    shape->GetSection(sections, &m_plan);
    GVector3d u, v;
    SModuleShape::GetCastVector(*shape, origin, u, v);

    // Corners where the outline does not turn clockwise about its normal.
    GPoints3d points;
    SArray<int> next;
    if (outline.GetLinkIndexs(next)) {
        for (INT_PTR i = 0; i < outline.GetSize() && i < next.GetSize(); ++i) {
            if (next[i] < 0 || next[i] >= outline.GetSize()) continue;
            const SLine3d& a = outline[i];
            const SLine3d& b = outline[next[i]];
            const GVector3d da(a.start, a.end), db(b.start, b.end);  // unit directions
            if (da.length <= 1e-12 || db.length <= 1e-12) continue;
            if ((db ^ da) * outline.normal <= 0.0001) points.Add(a.end);
        }
    }
    SArray<SRect2d> rects;
    const int n = SModuleLayout::DivideRect(outline, sections, origin, u, v, points, rects);

    SPArray<SModuleLayout> made;
    if (n < 2) {
        made.Add(new SModuleLayout(this, shape, outline));
    } else {
        SArray<int> group;
        const int groups = GroupRects(rects, group);
        for (int g = 0; g < groups; ++g) {
            SLines3d loop(shape->normal);
            bool first = true;
            for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
                if (group[i] != g) continue;
                SLines3d rect(shape->normal);
                SModuleLayout::CreateRectLines(rect, rects[i], u, v, origin);
                if (first) {
                    loop = rect;
                    first = false;
                } else {
                    SLines3d joined(shape->normal);
                    BooleanLinesOR(joined, loop, rect);
                    loop = joined;
                }
            }
            SLines3d clipped(shape->normal);
            BooleanLinesAND(clipped, loop, outline);
            if (clipped.GetSize() > 0) made.Add(new SModuleLayout(this, shape, clipped));
        }
    }
    for (INT_PTR i = 0; i < made.GetSize(); ++i) {
        SModuleLayout* layout = made[i];
        layout->SetFloorType(floorType);
        AddModuleLayout(layout);  // takes the shape's ID from the layout and the next number
    }
    return n < 0 ? 0 : n;
}

void SModuleReport::ClearCastLinks() {
    for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) {
        SArray<SModuleLayout::Cast>& casts = m_layouts[i]->GetCasts();
        for (INT_PTR k = 0; k < casts.GetSize(); ++k) {
            casts[k].upperNumber = casts[k].lowerNumber = kNoneID;
            casts[k].upperCache = casts[k].lowerCache = nullptr;
        }
    }
}

void SModuleReport::DivertLayout(INT_PTR li) {
    const INT_PTR total = m_layouts.GetSize();
    auto level = [this](DWORD floorID, bool top) { return top ? GetFloorTop(floorID) : GetFloorBottom(floorID); };
    SModuleLayout* L = m_layouts[li];
    const SModuleShape* shapeL = L->GetModuleShape();
    if (!shapeL || shapeL->GetLinkID() == kNoneID) return;
    const int durability = m_option.GetDurability(L->GetFloorType(), 3, L->GetClassifyIndex());
    const UINT finish = m_plan.GetFinishDays(shapeL->GetFloorID(), L->GetPlace());
    SArray<SModuleLayout::Cast>& castsL = L->GetCasts();
    struct Choice {
        SModuleLayout* layout = nullptr;
        UINT gap = 0;
        INT_PTR index = -1;
    };
    std::vector<Choice> chosen(static_cast<size_t>(castsL.GetSize()));
    for (INT_PTR mi = 0; mi < total; ++mi) {
        SModuleLayout* M = m_layouts[mi];
        const SModuleShape* shapeM = M->GetModuleShape();
        if (!shapeM || M->GetFloorType() != L->GetFloorType() || M->GetClassifyIndex() != L->GetClassifyIndex() ||
            shapeM->GetLinkID() != shapeL->GetLinkID() || shapeM->GetFloorID() == shapeL->GetFloorID())
            continue;
        const UINT begin = m_plan.GetBeginDays(shapeM->GetFloorID(), M->GetPlace());
        if (begin < finish || begin - finish >= 15) continue;
        const UINT gap = begin - finish;
        const double d1 = level(shapeM->GetFloorID(), false) - level(shapeL->GetFloorID(), false);
        const double d2 = level(shapeM->GetFloorID(), true) - level(shapeL->GetFloorID(), true);
        const double lo = std::min(d1, d2) - 50, hi = std::max(d1, d2) + 50;
        SArray<SModuleLayout::Cast>& castsM = M->GetCasts();
        for (INT_PTR c = castsL.GetSize() - 1; c >= 0; --c) {
            SModuleLayout::Cast& cast = castsL[c];
            Choice& ch = chosen[static_cast<size_t>(c)];
            if (ch.layout && gap >= ch.gap) continue;
            if (cast.kind != 3 || cast.upperCache) continue;
            int uses = 0;
            if (cast.GetOriginalCast(uses) && uses >= durability) continue;
            for (INT_PTR c2 = castsM.GetSize() - 1; c2 >= 0; --c2) {
                SModuleLayout::Cast& other = castsM[c2];
                if (other.kind != 3 || other.lowerCache) continue;
                GPoint3d offset;
                if (!SModuleLayout::IsShapeContained(&cast, &other, 50.0, offset)) continue;
                if (!(offset.z > lo - 0.0001 && offset.z < hi + 0.0001)) continue;
                ch.layout = M, ch.gap = gap, ch.index = c2;
                break;
            }
        }
    }
    for (INT_PTR c = 0; c < castsL.GetSize(); ++c) {
        const Choice& ch = chosen[static_cast<size_t>(c)];
        if (!ch.layout) continue;
        SModuleLayout::Cast& lower = castsL[c];
        SModuleLayout::Cast& upper = ch.layout->GetCasts()[ch.index];
        lower.upperNumber = upper.number, lower.upperCache = &upper;
        upper.lowerNumber = lower.number, upper.lowerCache = &lower;
    }
}
