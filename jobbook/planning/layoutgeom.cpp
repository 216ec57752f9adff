// Rectangles and outlines in face coordinates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "jobbook/planning/layout.h"
#include "jobbook/planning/wholenumber.h"
#include "object/boolean.h"
#include "object/loopchain.h"

namespace {
constexpr double kTol = 0.0001;

bool Near(double a, double b) { return std::fabs(a - b) <= kTol; }

GPoint2d ToFace(const GPoint3d& p, const GVector3d& u, const GVector3d& v, const GPoint3d& o) {
    const GPoint3d d = p - o;
    return GPoint2d(u * d, v * d);
}

GPoint3d ToSpace(double x, double y, const GVector3d& u, const GVector3d& v, const GPoint3d& o) {
    return o + u * x + v * y;
}

// Within 1e-8 per component.
bool SameComponents(const GVector3d& a, double x, double y, double z) {
    return std::fabs(a.x - x) <= 1e-8 && std::fabs(a.y - y) <= 1e-8 && std::fabs(a.z - z) <= 1e-8;
}

// The common part of two rectangles is empty: 0.0001 or less along an axis.
bool Apart(const SRect2d& a, const SRect2d& b) {
    const SRect2d c = a & b;
    return c.Width() <= kTol || c.Height() <= kTol;
}

bool Meets(const SLines3d& region, const SRect2d& rect, const GVector3d& u, const GVector3d& v, const GPoint3d& o) {
    SLines3d cell(region.normal);
    SModuleLayout::CreateRectLines(cell, rect, u, v, o);
    SLines3d common(region.normal);
    return BooleanLinesAND(common, region, cell) > 0;
}
}  // namespace

void SModuleLayout::CreateRectLines(SLines3d& lines, const SRect2d& r, const GVector3d& u, const GVector3d& v,
                                    const GPoint3d& o) {
    lines.RemoveAll();
    if (!(std::fabs(r.Width()) > kTol && std::fabs(r.Height()) > kTol)) return;
    const GPoint3d p11 = ToSpace(r.left, r.top, u, v, o);
    const GPoint3d p21 = ToSpace(r.right, r.top, u, v, o);
    const GPoint3d p22 = ToSpace(r.right, r.bottom, u, v, o);
    const GPoint3d p12 = ToSpace(r.left, r.bottom, u, v, o);
    lines.Add(SLine3d(p11, p21));
    lines.Add(SLine3d(p21, p22));
    lines.Add(SLine3d(p22, p12));
    lines.Add(SLine3d(p12, p11));
    if (GetSpace(&lines) < 0) lines.Turn();
}

void SModuleLayout::GetRect(SRect2d& rect, const SLines3d& lines, const GVector3d& u, const GVector3d& v,
                            const GPoint3d& o) {
    if (lines.GetSize() == 0) return;
    const GPoint2d first = ToFace(lines[0].start, u, v, o);
    rect = SRect2d(first, first);
    for (INT_PTR i = 1; i < lines.GetSize(); ++i) rect |= ToFace(lines[i].start, u, v, o);
}

bool SModuleLayout::IsRectangle(const SLines3d* lines, CSize* size) {
    if (lines->GetSize() < 4 || !IsLooplineValidated(*lines)) return false;
    const GPoint3d o = (*lines)[0].start;
    const GVector3d a((*lines)[0].start, (*lines)[0].end);
    const GVector3d b(a, lines->normal);
    SRect2d r;
    for (INT_PTR i = 1; i < lines->GetSize(); ++i) r |= ToFace((*lines)[i].start, a, b, o);
    for (INT_PTR i = 0; i < lines->GetSize(); ++i) {
        const GPoint2d p = ToFace((*lines)[i].start, a, b, o);
        if (!Near(p.x, r.left) && !Near(p.x, r.right) && !Near(p.y, r.top) && !Near(p.y, r.bottom)) return false;
    }
    if (std::fabs(r.Width() * r.Height() - GetSpace(lines)) > kTol) return false;
    if (size) {
        if (r.Height() <= r.Width())
            *size = CSize(planning::Up(r.Height()), planning::Up(r.Width()));
        else
            *size = CSize(planning::Up(r.Width()), planning::Up(r.Height()));
    }
    return true;
}

bool SModuleLayout::HitTestRectLines(SRect2d& rect, const SLines3d& lines, const GVector3d& u, const GVector3d& v,
                                     const GPoint3d& o, bool avoid, bool alongU) {
    if (rect.Width() <= kTol || rect.Height() <= kTol) return false;
    SLines3d q(lines.normal);
    CreateRectLines(q, rect, u, v, o);
    SLines3d edges(lines.normal), hits(lines.normal);
    if (avoid)
        BooleanLinesEx(nullptr, &edges, &hits, nullptr, q, lines);
    else
        BooleanLinesEx(&edges, nullptr, &hits, nullptr, q, lines);
    if (edges.GetSize() == 0) {
        rect.SetRectEmpty();
        return true;
    }
    SRect2d a1 = rect, a2 = rect;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i) {
        const GPoint2d p = ToFace(hits[i].start, u, v, o);
        const GPoint2d q2 = ToFace(hits[i].end, u, v, o);
        if (Near(p.x, rect.left) || Near(q2.x, rect.left))
            a1.left = std::max(a1.left, std::max(p.x, q2.x));
        else if (Near(p.x, rect.right) || Near(q2.x, rect.right))
            a1.right = std::min(a1.right, std::min(p.x, q2.x));
        if (Near(p.y, rect.top) || Near(q2.y, rect.top))
            a2.top = std::max(a2.top, std::max(p.y, q2.y));
        else if (Near(p.y, rect.bottom) || Near(q2.y, rect.bottom))
            a2.bottom = std::min(a2.bottom, std::min(p.y, q2.y));
    }
    if (alongU) {
        if (std::fabs(a1.Width()) > kTol) rect = a1;
    } else if (std::fabs(a2.Height()) > kTol) {
        rect = a2;
    }
    return hits.GetSize() > 0;
}

int SModuleLayout::DivideRect(const SLines3d& outline, const SLines3d& section, const GPoint3d& o, const GVector3d& u,
                              const GVector3d& v, const GPoints3d& points, SArray<SRect2d>& rects) {
    SRect2d r0;
    GetRect(r0, outline, u, v, o);
    rects.RemoveAll();
    if (points.GetSize() == 0) {
        rects.Add(r0);
        return 1;
    }
    std::vector<double> xs{r0.left, r0.right}, ys{r0.top, r0.bottom};
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const GPoint2d p = ToFace(points[i], u, v, o);
        if (p.x > r0.left + kTol && p.x < r0.right - kTol) xs.push_back(p.x);
        if (p.y > r0.top + kTol && p.y < r0.bottom - kTol) ys.push_back(p.y);
    }
    std::stable_sort(xs.begin(), xs.end());
    std::stable_sort(ys.begin(), ys.end());
    for (size_t i = 1; i < xs.size(); ++i) {
        if (!(std::fabs(xs[i] - xs[i - 1]) > kTol)) continue;
        bool open = false;
        SRect2d run;
        for (size_t j = 1; j < ys.size(); ++j) {
            if (!(std::fabs(ys[j] - ys[j - 1]) > kTol)) continue;
            const SRect2d cell(xs[i - 1], ys[j - 1], xs[i], ys[j]);
            if (Meets(outline, cell, u, v, o)) {
                if (open)
                    run |= cell;
                else
                    run = cell;
                open = true;
            } else if (open) {
                rects.Add(run);
                open = false;
            }
        }
        if (open) rects.Add(run);
    }
    // Narrow columns join a neighbour of at least their height.
    for (INT_PTR k = rects.GetSize() - 1; k >= 0;) {
        const SRect2d rk = rects[k];
        INT_PTR left = -1, right = -1;
        if (rk.Width() < 399.9999) {
            for (INT_PTR m = rects.GetSize() - 1; m >= 0; --m) {
                if (m == k) continue;
                const SRect2d& rm = rects[m];
                if (!(rk.Height() <= rm.Height() + kTol && (Near(rk.top, rm.top) || Near(rk.bottom, rm.bottom))))
                    continue;
                if (Near(rm.right, rk.left))
                    left = m;
                else if (Near(rm.left, rk.right))
                    right = m;
            }
        }
        if (left < 0 && right < 0) {
            --k;
            continue;
        }
        SRect2d joined = rk;
        if (left >= 0) joined |= rects[left];
        if (right >= 0) joined |= rects[right];
        bool clear = !Meets(section, joined, u, v, o);
        for (INT_PTR m = 0; clear && m < rects.GetSize(); ++m)
            if (m != k && m != left && m != right && !Apart(joined, rects[m])) clear = false;
        if (!clear) {
            --k;
            continue;
        }
        rects[k] = joined;
        const INT_PTR first = std::max(left, right), second = std::min(left, right);
        rects.RemoveAt(first);
        if (second >= 0) rects.RemoveAt(second);
        k = rects.GetSize() - 1;
    }
    return static_cast<int>(rects.GetSize());
}

void SModuleLayout::GetMinimumAngle(GVector3d& direction, const SLines3d& lines, const GPoint3d& o) {
    struct Candidate {
        GVector3d a, b;
        double area;
        int count;
    };
    std::vector<Candidate> candidates;
    int best = -1;
    const GVector3d& n = lines.normal;
    for (INT_PTR i = lines.GetSize() - 1; i >= 0; --i) {
        GVector3d a(lines[i].start, lines[i].end);
        GVector3d b(n, a);
        SRect2d r;
        GetRect(r, lines, a, b, o);
        const double area = r.Width() * r.Height();
        if (r.Height() > r.Width()) {
            a = b;
            b = GVector3d(n, a);
        }
        int found = -1;
        for (size_t k = 0; k < candidates.size() && found < 0; ++k) {
            const Candidate& c = candidates[k];
            if (a.IsZero() || c.a.IsZero()) continue;
            if (SameComponents(a, c.a.x, c.a.y, c.a.z) || SameComponents(a, -c.a.x, -c.a.y, -c.a.z) ||
                SameComponents(a, c.b.x, c.b.y, c.b.z) || SameComponents(a, -c.b.x, -c.b.y, -c.b.z))
                found = static_cast<int>(k);
        }
        if (found >= 0) {
            ++candidates[found].count;
        } else {
            candidates.push_back({a, b, area, 1});
            found = static_cast<int>(candidates.size()) - 1;
        }
        const Candidate& c = candidates[found];
        if (best < 0 || c.area < candidates[best].area ||
            (std::fabs(c.area - candidates[best].area) <= kTol && c.count > candidates[best].count))
            best = found;
    }
    if (best >= 0) direction = candidates[best].a;
}

bool SModuleLayout::IsShapeContained(const SLines3d* cover, const SLines3d* shape, double tolerance,
                                     GPoint3d& offset) {
    if (!(cover->normal == shape->normal) || cover->GetSize() == 0) return false;
    const GPoint3d o = (*cover)[0].start;
    const GVector3d& n = cover->normal;
    GVector3d u;
    if (std::fabs(n.x) <= kTol && std::fabs(n.y) <= kTol)
        GetMinimumAngle(u, *cover, o);
    else
        u = GVector3d(n, GVector3d(0, 0, 1));
    const GVector3d v(n, u);
    SRect2d rc, rs;
    GetRect(rc, *cover, u, v, o);
    GetRect(rs, *shape, u, v, o);
    if (!(rs.Width() <= rc.Width() + kTol && rc.Width() - kTol <= rs.Width() + 2 * tolerance &&
          rs.Height() <= rc.Height() + kTol && rc.Height() - kTol <= rs.Height() + 2 * tolerance))
        return false;
    const double dn = shape->GetSize() ? n * ((*shape)[0].start - o) : 0.0;
    const GPoint2d c(rs.CenterPoint().x - rc.CenterPoint().x, rs.CenterPoint().y - rc.CenterPoint().y);
    const GPoint2d l(rs.left - rc.left, rs.top - rc.top);
    const GPoint2d h(rs.right - rc.right, rs.bottom - rc.bottom);
    const GPoint2d shifts[9] = {c, l, h, {l.x, h.y}, {h.x, l.y}, {c.x, l.y}, {c.x, h.y}, {l.x, c.y}, {h.x, c.y}};
    for (const GPoint2d& s : shifts) {
        const GPoint3d t = n * dn + u * s.x + v * s.y;
        if (!(std::fabs(t.x) < tolerance + kTol && std::fabs(t.y) < tolerance + kTol)) continue;
        SLines3d moved(*cover);
        moved.Offset(t);
        SLines3d rest(shape->normal);
        if (BooleanLinesNOT(rest, *shape, moved) == 0) {
            offset = t;
            return true;
        }
    }
    return false;
}
