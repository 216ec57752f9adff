// The layout of a face region: construction, set-up, links to the report
// and the laying of panels and plywood over the face.
#include "jobbook/planning/layout.h"

#include <algorithm>
#include <cmath>

#include "jobbook/planning/classify.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"
#include "jobbook/planning/wholenumber.h"
#include "object/boolean.h"

IMPLEMENT_SERIAL(SModuleLayout, CObject, VERSIONABLE_SCHEMA | 10)

using planning::Down;
using planning::Up;

namespace {
constexpr double kTol = 0.0001;

SLines3d RectLines(const SRect2d& r, const GVector3d& u, const GVector3d& v, const GPoint3d& o,
                   const GVector3d& n) {
    SLines3d lines(n);
    SModuleLayout::CreateRectLines(lines, r, u, v, o);
    return lines;
}

// The face inside a rectangle.
SLines3d Clip(const SLines3d& outline, const SRect2d& r, const GVector3d& u, const GVector3d& v,
              const GPoint3d& o) {
    const SLines3d cell = RectLines(r, u, v, o, outline.normal);
    SLines3d common(outline.normal);
    if (cell.GetSize()) BooleanLinesAND(common, outline, cell);
    return common;
}
}  // namespace

// ---------------------------------------------------------------- construction

SModuleLayout::SModuleLayout() = default;

SModuleLayout::SModuleLayout(SModuleReport* report) : m_pReport(report), m_modules(report) {}

SModuleLayout::SModuleLayout(SModuleReport* report, SModuleShape* shape, const SLines3d& outline)
    : SLines3d(outline), m_pReport(report), m_pShape(shape), m_modules(report) {
    m_nNumber = kNone;
    m_dwShapeID = shape ? shape->GetID() : kNone;
    m_nFloorType = kNone;
    m_nPlace = shape ? shape->GetPlace() : 4;
    m_nClassify = kNone;
    if (GetSize() == 0) return;
    m_ptOrigin = (*this)[0].start;
    GVector3d u, v;
    SModuleShape::GetCastVector(*this, m_ptOrigin, u, v);
    SRect2d r;
    GetRect(r, *this, u, v, m_ptOrigin);
    m_dHeight = r.Height();
    m_dWidth = r.Width();
}

SModuleLayout::SModuleLayout(const SModuleLayout& o) : SLines3d(o) { CopyFrom(o); }

SModuleLayout& SModuleLayout::operator=(const SModuleLayout& o) {
    if (this == &o) return *this;
    SLines3d::operator=(o);
    CopyFrom(o);
    return *this;
}

void SModuleLayout::CopyFrom(const SModuleLayout& o) {
    m_pReport = o.m_pReport;
    m_pShape = o.m_pShape;
    m_pClassify = o.m_pClassify;
    m_pLayoutInfo = o.m_pLayoutInfo;
    m_nNumber = o.m_nNumber;
    m_dwShapeID = o.m_dwShapeID;
    m_nFloorType = o.m_nFloorType;
    m_nPlace = o.m_nPlace;
    m_nClassify = o.m_nClassify;
    m_dHeight = o.m_dHeight;
    m_dWidth = o.m_dWidth;
    for (int i = 0; i < 3; ++i) m_nReserved[i] = o.m_nReserved[i], m_rcReserved[i] = o.m_rcReserved[i];
    m_ptOrigin = o.m_ptOrigin;
    m_vCast = o.m_vCast;
    m_vJoist = o.m_vJoist;
    m_casts.SetSize(o.m_casts.GetSize());
    for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) {
        m_casts[i] = o.m_casts[i];
        // The copies belong to this layout as long as the source was the owner.
        if (o.m_casts[i].layout == &o) m_casts[i].layout = this;
    }
    m_separators = o.m_separators;
    m_joists = o.m_joists;
    m_sleepers = o.m_sleepers;
    m_upperSleepers = o.m_upperSleepers;
    m_supports = o.m_supports;
    m_beams = o.m_beams;
    m_modules = o.m_modules;
    m_modules.SetOwner(o.m_modules.GetOwner());
}

void SModuleLayout::SetModuleReport(SModuleReport* report) {
    m_pReport = report;
    m_modules.SetOwner(report);
}

// ---------------------------------------------------------------- set-up

bool SModuleLayout::Setup() {
    m_pClassify = nullptr;
    m_pLayoutInfo = nullptr;
    if (SModuleOption* option = GetModuleOption()) {
        SModuleClassify* classify = nullptr;
        SModuleLayoutInfo* rule = nullptr;
        option->GetClassify(classify, rule, this);
        m_pClassify = classify;
        m_pLayoutInfo = rule;
    }
    return true;
}

SModuleLayoutInfo* SModuleLayout::FindLayoutInfo() const {
    if (m_pLayoutInfo) return m_pLayoutInfo;
    SModuleLayoutInfo* rule = nullptr;
    if (SModuleOption* option = GetModuleOption()) option->GetLayoutInfo(rule, this);
    return rule;
}

bool SModuleLayout::SetupObject() {
    SModuleShape* shape = GetModuleShape();
    SModuleOption* option = GetModuleOption();
    if (shape && option) m_nClassify = option->GetClassify(*shape);
    if (shape && m_pReport) m_nFloorType = m_pReport->GetFloorType(shape->GetFloorID());
    Setup();
    GVector3d u, v;
    SModuleShape::GetCastVector(*this, m_ptOrigin, u, v);
    m_vCast = m_vJoist = u;
    return true;
}

// ---------------------------------------------------------------- links

SModuleShape* SModuleLayout::GetModuleShape() {
    if (!m_pShape) m_pShape = static_cast<const SModuleLayout*>(this)->GetModuleShape();
    return m_pShape;
}

SModuleShape* SModuleLayout::GetModuleShape() const {
    if (m_pShape) return m_pShape;
    SModuleData* data = GetModuleData();
    return data ? data->GetModuleShape(m_dwShapeID) : nullptr;
}

int SModuleLayout::Compare(const void* pa, const void* pb) {
    const SModuleLayout* a = *static_cast<SModuleLayout* const*>(pa);
    const SModuleLayout* b = *static_cast<SModuleLayout* const*>(pb);
    const SModuleShape* sa = a->GetModuleShape();
    const SModuleShape* sb = b->GetModuleShape();
    if (sa && sb) {
        if (sa->GetFloorID() != sb->GetFloorID()) {
            if (const SModuleReport* report = a->GetModuleReport()) {
                const SConstructPlan& plan = report->GetConstructPlan();
                const UINT da = plan.GetBeginDays(sa->GetFloorID(), a->GetPlace());
                const UINT db = plan.GetBeginDays(sb->GetFloorID(), b->GetPlace());
                if (da != db) return da < db ? -1 : 1;
            }
            return sa->GetFloorID() < sb->GetFloorID() ? -1 : 1;
        }
        if (sa->GetParts() != sb->GetParts()) return sa->GetParts() < sb->GetParts() ? -1 : 1;
        if (sa->GetBaseParts() != sb->GetBaseParts()) return sa->GetBaseParts() < sb->GetBaseParts() ? -1 : 1;
        if (sa->GetFaceType() != sb->GetFaceType()) return sa->GetFaceType() < sb->GetFaceType() ? -1 : 1;
        if (a->GetPlace() != b->GetPlace()) return a->GetPlace() < b->GetPlace() ? -1 : 1;
    }
    // Compared, not subtracted, so that the order stays total for any numbers.
    return a->GetNumber() < b->GetNumber() ? -1 : a->GetNumber() > b->GetNumber() ? 1 : 0;
}

SModuleData* SModuleLayout::GetModuleData() const { return m_pReport ? m_pReport->GetModuleData() : nullptr; }
SModuleOption* SModuleLayout::GetModuleOption() const { return m_pReport ? &m_pReport->GetModuleOption() : nullptr; }
SBuildingData* SModuleLayout::GetBuildingData() const { return m_pReport ? m_pReport->GetBuildingData() : nullptr; }

DWORD SModuleLayout::GetFloorID() const {
    const SModuleShape* shape = GetModuleShape();
    return shape ? shape->GetFloorID() : kNone;
}

int SModuleLayout::GetCastType() const {
    const SModuleShape* shape = GetModuleShape();
    return shape ? shape->GetCast() : static_cast<int>(kNone);
}

void SModuleLayout::GetSection(SLines3d& out) const {
    const SModuleShape* shape = GetModuleShape();
    if (shape && m_pReport) shape->GetSection(out, &m_pReport->GetConstructPlan());
}

void SModuleLayout::GetShape(SLines3d& out) const {
    const SModuleShape* shape = GetModuleShape();
    if (shape && m_pReport) shape->GetShape(out, &m_pReport->GetModuleOption());
}

SModuleLayoutFace SModuleLayout::GetLayoutFace() const {
    SModuleLayoutFace face;
    if (const SModuleShape* shape = GetModuleShape()) {
        face.faceType = shape->GetFaceType();
        face.parts = shape->GetParts();
        face.depth = shape->GetDepth();
    }
    face.breadth = m_dHeight;
    face.length = m_dWidth;
    face.normalZ = normal.z;
    return face;
}

void SModuleLayout::GetCastVector(GVector3d& u, GVector3d& v) const {
    u = m_vCast;
    v = GVector3d(normal, u);
}

void SModuleLayout::GetJoistVector(GVector3d& j, GVector3d& k) const {
    j = m_vJoist;
    k = GVector3d(normal, j);
}

// ---------------------------------------------------------------- construction of the casts

bool SModuleLayout::CalcConstruction() {
    m_casts.RemoveAll();
    m_separators.RemoveAll();
    for (SLines3d* lines : {&m_joists, &m_sleepers, &m_upperSleepers, &m_supports, &m_beams}) {
        lines->RemoveAll();
        lines->normal = normal;
    }
    if (!m_pLayoutInfo) return true;
    SLines3d section(normal);
    GetSection(section);

    GPoints3d points;
    SArray<int> next;
    GetLinkIndexs(next);
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const INT_PTR j = i < next.GetSize() ? next[i] : -1;
        if (j < 0 || j >= GetSize()) continue;
        const SLine3d& li = (*this)[i];
        const SLine3d& lj = (*this)[j];
        const GVector3d a(li.start, li.end), b(lj.start, lj.end);
        const double la = li.start.GetLength(li.end), lb = lj.start.GetLength(lj.end);
        const double d = a * b;
        const double s = normal.x * (a.y * b.z - a.z * b.y) + normal.y * (a.z * b.x - a.x * b.z) +
                         normal.z * (a.x * b.y - a.y * b.x);
        if (la > 600.0001 && lb > 600.0001 && std::fabs(s) > 0.1 && d >= -0.0001) points.Add(li.end);
        const GPoint3d mi = (li.start + li.end) * 0.5, mj = (lj.start + lj.end) * 0.5;
        if (section.Online(mi) != section.Online(mj)) points.Add(li.end);
    }
    GVector3d u, v;
    GetCastVector(u, v);
    SArray<SRect2d> rects;
    DivideRect(*this, section, m_ptOrigin, u, v, points, rects);
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        const SRect2d& r = rects[i];
        bool h = m_pLayoutInfo->IsPlywoodHorizontal();
        const bool j = m_pLayoutInfo->IsJoistHorizontal();
        if (h && r.Width() < 600.0001 && r.Height() >= 900.0001) h = false;
        if (!h && r.Height() < 600.0001 && r.Width() > 900.0001) h = true;
        AddModuleCast(r, h, j);
    }
    CreateJoistSleeperSupoprt();
    return true;
}

void SModuleLayout::LayCastIn(const Cast& cast) { m_casts.Add(cast); }

int SModuleLayout::AddModuleCast(const GPoint3d& o, const GVector3d& u, const GVector3d& v, const SRect2d& cell,
                                 int kind, int plywoodSize, bool h, bool j, bool clip) {
    const CSize sheet = SModule::GetPlywoodSize(plywoodSize);
    double sx = h ? sheet.cy : sheet.cx, sy = h ? sheet.cx : sheet.cy;
    if (m_pLayoutInfo && m_pLayoutInfo->IsFrameCrosspieceUsed()) {
        if (!h)
            sy = Up(cell.Height());
        else
            sx = Up(cell.Width());
    }
    // An unknown sheet size lays nothing rather than dividing by zero.
    if (sx < 1 || sy < 1) return 0;
    const int nx = Up(cell.Width() / sx), ny = Up(cell.Height() / sy);
    int added = 0;
    for (int i = 0; i < nx; ++i) {
        const double x = cell.left + i * sx;
        for (int k = 0; k < ny; ++k) {
            const double y = cell.top + k * sy;
            const SRect2d piece(x, y, std::min(x + sx, cell.right), std::min(y + sy, cell.bottom));
            SLines3d lines = RectLines(piece, u, v, o, normal);
            if (clip) {
                SLines3d common(normal);
                if (lines.GetSize()) BooleanLinesAND(common, *this, lines);
                lines = common;
            }
            if (lines.GetSize() == 0) continue;
            const DWORD number = m_pReport ? m_pReport->NextCastNumber() : 0;
            LayCastIn(Cast(this, number, kind, plywoodSize, lines, h, j));
            ++added;
        }
    }
    return added;
}

int SModuleLayout::AddModuleCast(const GPoint3d& o, const GVector3d& u, const GVector3d& v, const SRect2d& cell,
                                 int kind, const int* types, const int* counts, bool h) {
    SRect2d r = cell;
    int added = 0;
    for (int k = 0; k < 2; ++k) {
        if (types[k] == static_cast<int>(kNone)) break;
        const double len = SModule::GetPanelSize(types[k]).cy;
        for (int c = 0; c < counts[k]; ++c) {
            if (!h)
                r.bottom = r.top + len;
            else
                r.right = r.left + len;
            const DWORD number = m_pReport ? m_pReport->NextCastNumber() : 0;
            LayCastIn(Cast(this, number, kind, types[k], RectLines(r, u, v, o, normal), h, h));
            ++added;
            if (!h)
                r.top = r.bottom;
            else
                r.left = r.right;
        }
    }
    return added;
}

bool SModuleLayout::AdjustBlank(SRect2d& area, const SRect2d& rect, CSize size, bool horizontal) {
    double& alo = horizontal ? area.left : area.top;
    double& ahi = horizontal ? area.right : area.bottom;
    const double rlo = horizontal ? rect.left : rect.top;
    const double rhi = horizontal ? rect.right : rect.bottom;
    const double p = horizontal ? size.cx : size.cy;
    if (p <= 0) return true;
    const double dLow = alo - rlo, dHigh = rhi - ahi;
    const int n = Down((ahi - alo) / p);
    const double rem = (rhi - rlo) - n * p;
    if (std::fabs(dLow) <= kTol && rem <= p + kTol) {
        ahi = rhi - rem;
    } else if (std::fabs(dHigh) <= kTol && rem <= p + kTol) {
        alo = rlo + rem;
    } else {
        const double half = rem / 2;
        if (std::max(dLow, dHigh) <= half + kTol) {
            alo = rlo + half;
            ahi = rhi - half;
        } else if (dHigh > dLow) {
            alo = rlo + (rem - dHigh);
        } else {
            ahi = rhi - (rem - dLow);
        }
    }
    if (std::fabs(ahi - alo) <= kTol && rhi - rlo <= 900.0001) {
        alo = rlo;
        ahi = rhi;
    }
    return true;
}

int SModuleLayout::AddModuleCast(SRect2d r0, bool h, bool j) {
    SModuleLayoutInfo* rule = m_pLayoutInfo;
    if (!rule) return 0;
    GVector3d u, v;
    GetCastVector(u, v);
    const GPoint3d& o = m_ptOrigin;
    const SLines3d t0 = Clip(*this, r0, u, v, o);
    SLines3d section(normal);
    GetSection(section);
    const bool validType = m_nFloorType >= 0 && m_nFloorType <= 2;
    const bool wooden = rule->IsPanelWoodenUsed() && m_pClassify && validType &&
                        m_pClassify->IsPanelWoodenUsed(m_nFloorType);
    const bool resin = rule->IsPanelResinousUsed() && m_pClassify && validType &&
                       m_pClassify->IsPanelResinousUsed(m_nFloorType);
    const int plywood = rule->GetPlywoodSize();
    const CSize sheet = SModule::GetPlywoodSize(plywood);
    const bool frame = rule->IsFrameCrosspieceUsed();
    SModuleOption* option = GetModuleOption();

    int kind = 2;
    SRect2d a = r0;
    int nCols = 1, nRows = 1;
    double remU = 0, remV = 0;
    int bestCol = kNone, bestRow = kNone;
    double pw = 0, ph = 0;
    int types[2] = {int(kNone), int(kNone)}, counts[2] = {int(kNone), int(kNone)};
    bool panels = false;

    // Panels: a band at the bottom clear of the section, else a band at the top inside the face.
    if (frame && (wooden || resin) && option) {
        bool found = false;
        double len = 0;
        for (int pass = 0; pass < 2 && !found; ++pass) {
            SRect2d r = r0;
            for (int k = 0; k < 3 && !found; ++k) {
                int chosen = kind;
                if (!option->GetNearlyPanel(chosen, types, counts, r, pass == 0, h, wooden, resin)) continue;
                len = SModule::GetPanelSize(types[0], types[1], counts[0], counts[1]).cy;
                const double s = h ? 600 : len;
                if (pass == 0) r.bottom = r.top + s;
                const bool hit = HitTestRectLines(r, pass == 0 ? section : t0, u, v, o, pass == 0, k % 2 == 0);
                if (!hit) {
                    if (pass == 0) {
                        const SLines3d w = Clip(t0, r, u, v, o);
                        if (w.GetSize() && GetSpace(&w) >= r.Width() * (r.Height() - 300) - kTol) {
                            found = true;
                            a = r;
                        }
                    } else if (r.Height() >= s - kTol) {
                        found = true;
                        a = SRect2d(r.left, r.bottom - s, r.right, r.bottom);
                    }
                }
                if (found) {
                    kind = chosen;
                } else if (r.Width() * r.Height() < 0.5 * r0.Width() * r0.Height()) {
                    r = r0;
                }
            }
        }
        if (found) {
            pw = h ? len : 600;
            ph = h ? 600 : len;
            AdjustBlank(a, r0, CSize(int(pw), int(ph)), true);
            if (a.Width() < pw - kTol || pw <= 0) {
                kind = 3;
                a = r0;
            } else {
                nCols = Down(a.Width() / pw);
                remU = a.Width() - nCols * pw;
                nRows = 1;
                remV = 0;
                panels = true;
            }
        } else {
            kind = 3;
        }
    }

    // Plywood.
    if (!panels) {
        a = r0;
        pw = h ? sheet.cy : sheet.cx;
        ph = h ? sheet.cx : sheet.cy;
        if (frame) {
            if (h)
                pw = Up(a.Width());
            else
                ph = Up(a.Height());
        }
        if (!rule->IsCenterBlank() && frame && !IsRectangle(&t0, nullptr))
            HitTestRectLines(a, section, u, v, o, true, !h);
        if (pw < 1 || ph < 1) return 0;
        if (!frame || !h) {
            nCols = Down(a.Width() / pw);
            remU = a.Width() - nCols * pw;
        }
        if (!frame || h) {
            nRows = Down(a.Height() / ph);
            remV = a.Height() - nRows * ph;
        }
    }

    // Where the remainder strips go: inner positions and positions where the
    // face does not fill the strip score higher; the first best wins.
    auto place = [&](bool column) {
        const double rem = column ? remU : remV;
        const int n = column ? nCols : nRows;
        if (std::fabs(rem) <= kTol) return int(kNone);
        if (n == 0) return 0;
        const double a0 = (column ? a.Height() : a.Width()) * rem;
        int best = 0, at = kNone;
        for (int i = 0; i <= n; ++i) {
            const SRect2d strip = column ? SRect2d(a.left + i * pw, a.top, a.left + i * pw + rem, a.bottom)
                                         : SRect2d(a.left, a.top + i * ph, a.right, a.top + i * ph + rem);
            int score = (i > 0 && i < n) ? 100 : 0;
            const SLines3d c = Clip(*this, strip, u, v, o);
            if (c.GetSize()) {
                const double area = GetSpace(&c);
                score += Up(area * 100 / a0);
                if (std::fabs(area - a0) > kTol) score += 100;
            }
            if (score > best) {
                best = score;
                at = i;
            }
        }
        return at;
    };
    bestCol = place(true);
    bestRow = place(false);

    int count = 0;
    auto plywoodCell = [&](const SRect2d& cell, int k, bool horizontal) {
        count += AddModuleCast(o, u, v, cell, k, plywood, horizontal, j, true);
    };
    // Margins of the face outside the laying area.
    if (std::fabs(a.bottom - r0.bottom) > kTol) plywoodCell(SRect2d(a.left, a.bottom, a.right, r0.bottom), 3, true);
    if (std::fabs(a.top - r0.top) > kTol) plywoodCell(SRect2d(a.left, r0.top, a.right, a.top), 3, true);
    if (std::fabs(a.left - r0.left) > kTol) plywoodCell(SRect2d(r0.left, r0.top, a.left, r0.bottom), 3, false);
    if (std::fabs(a.right - r0.right) > kTol) plywoodCell(SRect2d(a.right, r0.top, r0.right, r0.bottom), 3, false);

    // Remainder strips; their crossing belongs to the column strip with
    // horizontal plywood and to the row strip with vertical plywood.
    if (bestCol != int(kNone)) {
        const double x1 = a.left + bestCol * pw, x2 = x1 + remU;
        if (bestRow != int(kNone)) {
            double lowerEnd = a.top + bestRow * ph, upperStart = a.bottom - (nRows - bestRow) * ph;
            if (h) {
                if (bestRow % 2)
                    lowerEnd = upperStart;
                else
                    upperStart = lowerEnd;
            }
            plywoodCell(SRect2d(x1, a.top, x2, lowerEnd), kind, false);
            plywoodCell(SRect2d(x1, upperStart, x2, a.bottom), kind, false);
        } else {
            plywoodCell(SRect2d(x1, a.top, x2, a.bottom), kind, false);
        }
    }
    if (bestRow != int(kNone)) {
        const double y1 = a.top + bestRow * ph, y2 = y1 + remV;
        if (bestCol != int(kNone)) {
            double leftEnd = a.left + bestCol * pw, rightStart = a.right - (nCols - bestCol) * pw;
            if (!h) {
                if (bestCol % 2)
                    leftEnd = rightStart;
                else
                    rightStart = leftEnd;
            }
            plywoodCell(SRect2d(a.left, y1, leftEnd, y2), kind, true);
            plywoodCell(SRect2d(rightStart, y1, a.right, y2), kind, true);
        } else {
            plywoodCell(SRect2d(a.left, y1, a.right, y2), kind, true);
        }
    }

    // The grid.
    if (panels) {
        for (int i = 0; i < nCols; ++i)
            count += AddModuleCast(o, u, v, SRect2d(a.left + i * pw, a.top, a.left + (i + 1) * pw, a.bottom), kind,
                                   types, counts, h);
    } else {
        for (int i = 0; i < nCols; ++i) {
            const double x = a.left + i * pw + (i >= bestCol ? remU : 0);
            for (int k = 0; k < nRows; ++k) {
                const double y = a.top + k * ph + (k >= bestRow ? remV : 0);
                plywoodCell(SRect2d(x, y, x + pw, y + ph), kind, h);
            }
        }
    }

    // Sleeper-type pipes over plywood margins of about 100 or more next to panels.
    if (panels && rule->IsSleeperUsed() && !h && (a.top - r0.top >= 99.9999 || r0.bottom - a.bottom >= 99.9999)) {
        const SModuleLayoutInfo::RangeList range(rule->GetSleeperRange().type, 1200, 600, 300, 300, 0);
        SRect2d b = a;
        b.top = a.top - r0.top >= 99.9999 ? r0.top : a.top + 600;
        b.bottom = r0.bottom - a.bottom >= 99.9999 ? r0.bottom : a.bottom - 600;
        b.top -= 2 * rule->GetSleeperRange().interval;
        b.bottom += 2 * rule->GetSleeperRange().interval;
        SLines3d lines(normal);
        CreateJoistPipeLines(lines, *this, b, u, v, range, true, true);
        m_upperSleepers.Append(lines);
    }
    return count;
}
