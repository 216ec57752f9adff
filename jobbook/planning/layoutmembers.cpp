// The members behind and under a layout's face: joists, sleepers, supports,
// beams, list supports and separators, and the material counted for them.
#include <cmath>
#include <map>
#include <vector>

#include "jobbook/planning/layout.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"
#include "jobbook/planning/wholenumber.h"
#include "material/lists/floor.h"
#include "object/boolean.h"
#include "object/solid.h"

using planning::Down;
using planning::Up;

namespace {
constexpr double kTol = 0.0001;

// Positions of the members over a width W: the outside distance kept at an
// outer side, the inside distance at an inner one, the interval stretched
// evenly over the rest. A range without an interval places nothing.
std::vector<double> Positions(double w, const SModuleLayoutInfo::RangeList& l, bool lowOuter, bool highOuter) {
    std::vector<double> xs;
    if (!(l.interval > kTol)) return xs;
    const double eLow = lowOuter ? l.outside : l.inside, eHigh = highOuter ? l.outside : l.inside;
    int count = Down((w - eLow - eHigh - l.minimum) / l.interval) + 2;
    if (count < 2) count = 1;
    auto ratio = [](double num, double den) { return std::fabs(den) > 1e-12 ? num / den : 0.0; };
    for (int i = 0; i < count; ++i) {
        double x = 0;
        if (lowOuter && highOuter)
            x = count == 1 ? l.outside : l.outside + (w - 2 * l.outside) * i / (count - 1);
        else if (highOuter)
            x = ratio((i * l.interval + l.inside) * (w - l.outside), (count - 1) * l.interval + l.inside);
        else if (lowOuter)
            x = l.outside + ratio(i * l.interval * (w - l.outside), (count - 1) * l.interval + l.inside);
        else
            x = ratio((i * l.interval + l.inside) * w, (count - 1) * l.interval + 2 * l.inside);
        xs.push_back(x);
    }
    return xs;
}
}  // namespace

// ---------------------------------------------------------------- member lines

void SModuleLayout::CreateJoistPipeLines(SLines3d& out, const SLines3d& region, const SRect2d& r, const GVector3d& a,
                                         const GVector3d& b, const SModuleLayoutInfo::RangeList& range,
                                         bool lowOuter, bool highOuter) const {
    const double w = r.Width();
    if (w < 2 * range.outside - kTol) return;
    out.RemoveAll();
    out.normal = normal;
    SLines3d members(normal);
    for (double x : Positions(w, range, lowOuter, highOuter)) {
        const GPoint3d base = m_ptOrigin + a * (r.left + x);
        members.Add(SLine3d(base + b * r.top, base + b * r.bottom));
    }
    if (members.GetSize() == 0 || region.GetSize() == 0) return;
    SLines3d inside(normal);
    BooleanLinesEx(&inside, nullptr, nullptr, nullptr, members, region);
    out.Append(inside);
}

void SModuleLayout::GetOuterSides(const SLines3d& region, const GVector3d& a, bool& low, bool& high) const {
    low = high = false;
    const SModuleShape* shape = GetModuleShape();
    if (!shape || region.GetSize() == 0) return;
    const GVector3d c(normal, a);
    SRect2d r;
    GetRect(r, region, a, c, m_ptOrigin);
    for (INT_PTR i = 0; i < region.GetSize(); ++i) {
        const SLine3d& s = region[i];
        const double xs = a * (s.start - m_ptOrigin), xe = a * (s.end - m_ptOrigin);
        const bool onLow = std::fabs(xs - r.left) <= kTol && std::fabs(xe - r.left) <= kTol;
        const bool onHigh = std::fabs(xs - r.right) <= kTol && std::fabs(xe - r.right) <= kTol;
        if ((onLow || onHigh) && shape->IsOutsideLine(s)) {
            if (onLow) low = true;
            if (onHigh) high = true;
        }
    }
}

void SModuleLayout::GetJoistAxes(GVector3d& joist, GVector3d& sleeper) const {
    const GVector3d across(normal, m_vJoist);
    const bool horizontal = m_pLayoutInfo && m_pLayoutInfo->IsJoistHorizontal();
    joist = horizontal ? across : m_vJoist;
    sleeper = horizontal ? m_vJoist : across;
}

double SModuleLayout::GetJoistHeight() const {
    const SModuleLayoutInfo* rule = FindLayoutInfo();
    if (!rule || !rule->IsJoistUsed()) return 0;
    const SModuleOption* option = GetModuleOption();
    switch (rule->GetJoistRange().type) {
        case 4: {
            const int crosspiece = option ? option->GetCrosspieceType() : 0;
            return crosspiece == 0 ? 50 : crosspiece == 1 ? 60 : 0;
        }
        case 5: return 90;
        case 6: case 7: return 50;
        case 8: case 9: case 10: return 60;
        default: return 0;
    }
}

double SModuleLayout::GetSleeperHeight() const {
    const SModuleLayoutInfo* rule = FindLayoutInfo();
    if (!rule || !rule->IsSleeperUsed()) return 0;
    const SModuleOption* option = GetModuleOption();
    switch (rule->GetSleeperRange().type) {
        case 4: {
            const int crosspiece = option ? option->GetCrosspieceType() : 0;
            return crosspiece == 0 ? 50 : crosspiece == 1 ? 60 : 0;
        }
        case 5: return 90;
        case 6: case 7: return 50;
        case 8: case 9: case 10: return 60;
        default: return 0;
    }
}

void SModuleLayout::CreateJoistSleeperSupoprt() {
    const SModuleShape* shape = GetModuleShape();
    SModuleLayoutInfo* rule = m_pLayoutInfo;
    if (!m_pClassify || !rule) return;
    SModuleOption* option = GetModuleOption();
    GVector3d joistAxis, sleeperAxis;
    GetJoistAxes(joistAxis, sleeperAxis);

    SLines3d joists(normal), sleepers(normal), supports(normal);
    auto across = [&](SLines3d& out, const GVector3d& a, const SModuleLayoutInfo::RangeList& range) {
        const GVector3d c(normal, a);
        SRect2d r;
        GetRect(r, *this, a, c, m_ptOrigin);
        bool low = false, high = false;
        GetOuterSides(*this, a, low, high);
        CreateJoistPipeLines(out, *this, r, a, c, range, low, high);
    };
    if (rule->IsJoistUsed() || (rule->IsSeparatorUsed() && !rule->IsSleeperUsed()))
        across(joists, joistAxis, rule->GetJoistRange());
    double height = 0;
    if (rule->IsSleeperUsed() || rule->IsSupportUsed()) {
        across(sleepers, sleeperAxis, rule->IsSleeperUsed() ? rule->GetSleeperRange() : rule->GetSupportRange());
        if (rule->IsSupportUsed() || rule->IsBeamUsed())
            height = CreateSupportLines(&supports, nullptr, &supports, sleepers, rule->GetSupportRange(),
                                        GVector3d(0, 0, -1));
    }

    bool beams = false;
    if (rule->IsBeamUsed() && option && shape) {
        SBeamInfo& table = option->GetBeamInfo();
        const double s = table.GetUsableSlopeLimit();
        beams = height >= table.GetUsableHeight() - kTol && shape->GetDepth() <= table.GetUsableThicknessLimit() + kTol &&
                normal.z * normal.z >= 1 / (s * s + 1) - 1e-8;
        for (INT_PTR i = 0; beams && i < joists.GetSize(); ++i)
            beams = option->FindBeamSize(joists[i].start.GetLength(joists[i].end)) != int(kNone);
    }
    if (beams) {
        m_beams = joists;
    } else {
        if (rule->IsJoistUsed()) {
            m_joists = joists;
            AdjustmentSteelPipeLines(m_joists, nullptr, rule->GetJoistRange().type, 100, 50);
        }
        if (rule->IsSleeperUsed()) {
            m_sleepers = sleepers;
            AdjustmentSteelPipeLines(m_sleepers, nullptr, rule->GetSleeperRange().type, 100, 50);
        }
        if (rule->IsSupportUsed()) m_supports = supports;
    }

    if (rule->IsListSupportUsed() && sleepers.GetSize()) {
        double zMin = 0, zMax = 0;
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            const double z = (*this)[i].start.z;
            if (i == 0 || z < zMin) zMin = z;
            if (i == 0 || z > zMax) zMax = z;
        }
        const double zt = (2 * zMax + zMin) / 3 + kTol;
        double z0 = 0;
        for (INT_PTR i = 0; i < sleepers.GetSize(); ++i)
            if (sleepers[i].start.z > zt) {
                z0 = sleepers[i].start.z;
                break;
            }
        SLines3d upper(normal);
        for (INT_PTR i = 0; i < sleepers.GetSize(); ++i)
            if (std::fabs(sleepers[i].start.z - z0) <= kTol) upper.Add(sleepers[i]);
        const GVector3d d(-normal.x, -normal.y, -1);
        CreateSupportLines(&m_supports, nullptr, nullptr, upper, rule->GetListSupportRange(), d);
    }

    if (rule->IsSeparatorUsed()) {
        if (rule->IsSleeperUsed())
            CreateSeparator(m_separators, sleepers, rule->GetSeparatorRange());
        else if (rule->IsJoistUsed() && !rule->IsFrameCrosspieceUsed())
            CreateSeparator(m_separators, joists, rule->GetSeparatorRange());
    }
}

// ---------------------------------------------------------------- supports

double SModuleLayout::CreateSupportLines(SLines3d* onStructure, SLines3d* onOther, SLines3d* toFloor,
                                         const SLines3d& lines, const SModuleLayoutInfo::RangeList& range,
                                         const GVector3d& d) {
    SLines3d shape(normal), section(normal);
    GetShape(shape);
    GetSection(section);
    const double drop = GetJoistHeight() + GetSleeperHeight() + GetPlywoodHeight();
    std::map<int, int> heights;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const SLine3d& s = lines[i];
        const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
        const double w = std::sqrt(dx * dx + dy * dy);
        if (w <= kTol) continue;
        const bool low = shape.Online(s.start) && !section.Online(s.start);
        const bool high = shape.Online(s.end) && !section.Online(s.end);
        for (double x : Positions(w, range, low, high)) {
            GPoint3d p(s.start.x + dx * x / w, s.start.y + dy * x / w, s.start.z + (s.end.z - s.start.z) * x / w);
            p = p - normal * drop;
            ++heights[Up(CreateSupportLines(onStructure, onOther, toFloor, p, d))];
        }
    }
    int best = 0, most = 0;
    for (const auto& [h, n] : heights)
        if (n >= most) {
            most = n;
            best = h;
        }
    return best;
}

double SModuleLayout::CreateSupportLines(SLines3d* onStructure, SLines3d* onOther, SLines3d* toFloor,
                                         const GPoint3d& p, const GVector3d& d) {
    const DWORD floor = GetFloorID();
    const SModuleData* data = GetModuleData();
    SObject* solid = nullptr;
    int face = 0;
    GPoint3d q;
    const bool hit = data && data->HitObject(d, p, kNone, solid, face, q);
    double h = 0;
    if (hit) {
        h = p.z - q.z;
        SModuleOption* option = GetModuleOption();
        const double longest = option ? option->GetSupportInfo().GetLengthMax() : 0;
        if (h <= longest + kTol) {
            const bool other = solid->m_floorID == floor && !solid->m_faces[face].IsCalculate();
            if (SLines3d* out = other ? onOther : onStructure) out->Add(SLine3d(p, q));
            return h;
        }
    }
    const SFloor* floors = m_pReport ? m_pReport->GetFloorList() : nullptr;
    if (!floors && data) floors = data->GetFloorList();
    const double bottom = floors ? floors->GetBottom(floor) : 0.0;
    if (!hit) h = p.z > 0 ? p.z : p.z - bottom;
    if (toFloor && std::fabs(d.z) > 1e-12) {
        const GPoint3d foot(p.x + d.x * (bottom - p.z) / d.z, p.y + d.y * (bottom - p.z) / d.z, bottom);
        toFloor->Add(SLine3d(p, foot));
    }
    return h;
}

void SModuleLayout::AdjustmentSteelPipeLines(SLines3d& lines, SLines3d* removed, int memberType, double inner,
                                             double outer) const {
    double minLen = 0;
    if (SModule::IsPipe(memberType)) {
        if (SModuleOption* option = GetModuleOption()) {
            const int m = option->GetPipeInfo().GetMinimumSize(memberType);
            if (m != int(kNone)) minLen = SModule::GetPipeSize(m);
        }
    }
    SLines3d section(normal);
    GetSection(section);
    for (INT_PTR i = lines.GetSize() - 1; i >= 0; --i) {
        const GPoint3d s = lines[i].start, e = lines[i].end;
        const double len = s.GetLength(e);
        if (len <= 1e-12) continue;
        const GPoint3d dir = (e - s) * (1 / len);
        const bool sOn = section.Online(s), eOn = section.Online(e);
        const GPoint3d ns = sOn ? s + dir * inner : s - dir * outer;
        const GPoint3d ne = eOn ? e - dir * inner : e + dir * outer;
        lines[i] = SLine3d(ns, ne);
        const double adjusted = (ne.x - ns.x) * dir.x + (ne.y - ns.y) * dir.y + (ne.z - ns.z) * dir.z;
        if (((sOn && eOn) || outer < 0) && adjusted < minLen - kTol) {
            if (removed) removed->Add(lines[i]);
            lines.RemoveAt(i);
        }
    }
}

// ---------------------------------------------------------------- separators

void SModuleLayout::CreateSeparator(SSeparatorLines& out, const SLines3d& lines,
                                    const SModuleLayoutInfo::RangeList& range) {
    SLines3d shape(normal), section(normal);
    GetShape(shape);
    GetSection(section);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const SLine3d& s = lines[i];
        const double w = s.start.GetLength(s.end);
        if (w <= kTol) continue;
        const bool low = shape.Online(s.start) && !section.Online(s.start);
        const bool high = shape.Online(s.end) && !section.Online(s.end);
        for (double x : Positions(w, range, low, high)) CreateSeparator(out, s.start + (s.end - s.start) * (x / w));
    }
}

void SModuleLayout::CreateSeparator(SSeparatorLines& out, const GPoint3d& p) {
    const SModuleShape* shape = GetModuleShape();
    SModuleOption* option = GetModuleOption();
    const SModuleData* data = GetModuleData();
    if (!shape || !option || !data || !m_pReport) return;
    int minLen = 0, maxLen = 0;
    option->GetSeparatorLength(minLen, maxLen, shape->GetParts());
    SObject* solid = nullptr;
    int face = 0;
    GPoint3d q;
    if (!data->HitObjectReverse(normal, p, shape->GetFloorID(), solid, face, q)) return;
    const SModuleShape* other = data->GetModuleShape(solid->m_elementID, face);
    const SModuleLayout* opposite = other ? m_pReport->GetModuleLayout(other->GetID(), q) : nullptr;
    if (!opposite) return;
    const double d = normal * (q - p);
    if (d < minLen - kTol) return;
    const SSeparatorLine temporary(p, p, false, true);
    if (d > maxLen + kTol) {
        if (option->GetSeparatorInfo().IsDummyUsedOnLonger()) out.Add(temporary);
        return;
    }
    const SModuleLayoutInfo* rule = opposite->FindLayoutInfo();
    bool half = rule && rule->IsSeparatorUsed();
    if (shape->GetParts() != other->GetParts() && shape->GetFaceType() == 0 &&
        option->GetSeparatorInfo().IsDummyUsedOnDifferent()) {
        out.Add(temporary);
        return;
    }
    if (shape->GetParts() != other->GetParts() && std::fabs(shape->GetDepth() - other->GetDepth()) > kTol) {
        if (shape->GetDepth() < other->GetDepth()) return;
        half = false;
    }
    out.Add(SSeparatorLine(p, q, half, false));
}

// ---------------------------------------------------------------- counts

bool SModuleLayout::CalcModule() {
    m_modules.RemoveAll();
    const SModuleLayoutInfo* rule = m_pLayoutInfo;
    if (!m_pClassify || !rule) return true;
    const DWORD floor = GetFloorID();
    const int place = m_nPlace, classify = m_nClassify;
    for (INT_PTR i = m_casts.GetSize() - 1; i >= 0; --i) m_casts[i].CalcModule(m_modules);
    m_separators.CalcModule(m_modules, m_pReport, floor, place, classify);
    auto members = [&](const SLines3d& lines, const SModuleLayoutInfo::RangeList& range) {
        for (INT_PTR i = lines.GetSize() - 1; i >= 0; --i) {
            const SLine3d& s = lines[i];
            const double length = s.start.GetLength(s.end);
            const bool cut = Inside(s.start) == 0 || Inside(s.end) == 0;
            if (range.type == SModule::Batten)
                m_modules.AddBatten(floor, length, range.overlap, cut, place, classify, 1);
            else if (SModule::IsPipe(range.type))
                m_modules.AddPipe(floor, range.type, length, range.overlap, cut, place, classify, 1);
        }
    };
    if (rule->IsJoistUsed() && !rule->IsFrameCrosspieceUsed()) members(m_joists, rule->GetJoistRange());
    if (rule->IsSleeperUsed()) members(m_sleepers, rule->GetSleeperRange());
    if (rule->IsSupportUsed() || rule->IsListSupportUsed())
        for (INT_PTR i = 0; i < m_supports.GetSize(); ++i)
            m_modules.AddSupport(floor, m_supports[i].start.GetLength(m_supports[i].end), place, classify, 1);
    if (rule->IsBeamUsed())
        for (INT_PTR i = 0; i < m_beams.GetSize(); ++i)
            m_modules.AddBeam(floor, m_beams[i].start.GetLength(m_beams[i].end), place, classify, 1);
    return true;
}
