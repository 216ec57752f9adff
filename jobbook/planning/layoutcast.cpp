// Casts: one panel or plywood piece of a layout, its final kind, its bands of
// one sheet length, its links to the uses of the same piece on other floors,
// its members, counts, drawing and stored forms.
#include <cmath>

#include "jobbook/planning/layout.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/storedcount.h"
#include "jobbook/planning/wholenumber.h"
#include "material/view/view.h"
#include "object/boolean.h"
#include "platform/gfx/dc.h"

using Cast = SModuleLayout::Cast;

namespace {

// The segment moved by -d along the normal.
SLine3d Lowered(const SLine3d& s, const GVector3d& n, double d) {
    const GPoint3d off = n * d;
    return SLine3d(s.start - off, s.end - off);
}
}  // namespace

Cast::Cast(SModuleLayout* owner, DWORD castNumber, int castKind, int castSize, const SLines3d& outline, bool h,
           bool j)
    : SLines3d(outline), layout(owner), number(castNumber), kind(castKind), size(int(kNone)) {
    shortPieces.normal = joistLines.normal = normal;
    upperNumber = lowerNumber = kNone;
    flags = (h ? PlywoodHorizontal : 0u) | (j ? JoistHorizontal : 0u);
    CSize sides;
    const bool rectangle = SModuleLayout::IsRectangle(this, &sides);
    if (kind == 0 || kind == 1) {
        size = castSize;
    } else if (kind == 2) {
        const CSize sheet = SModule::GetPlywoodSize(castSize);
        if (rectangle && sides.cx == sheet.cx && sides.cy == sheet.cy && sheet.cx > 0)
            size = castSize;
        else
            kind = 3;
    }
    if (kind != 3) return;
    const CSize sheet = SModule::GetPlywoodSize(castSize);
    GVector3d a, b;
    GetCastVector(a, b);
    const GPoint3d o = layout ? layout->GetOrigin() : (GetSize() ? (*this)[0].start : GPoint3d());
    SRect2d r;
    SModuleLayout::GetRect(r, *this, a, b, o);
    width = r.Width();
    height = r.Height();
    // A size outside the sheet table gives no bands.
    const int bands = sheet.cy > 0 ? planning::Up(height / sheet.cy) : 0;
    for (int i = 0; i < bands; ++i) {
        const SRect2d band(r.left, r.top + i * sheet.cy, r.right, r.top + (i + 1) * sheet.cy);
        SLines3d cell(normal);
        SModuleLayout::CreateRectLines(cell, band, a, b, o);
        SLines3d piece(normal);
        BooleanLines1(piece, cell, *this, false);
        piece.normal = normal;
        SRect2d pr;
        SModuleLayout::GetRect(pr, piece, a, b, o);
        pieceLines.Add(piece);
        pieceRects.Add(pr);
    }
    CalcConstruction();
}

Cast& Cast::operator=(const Cast& o) {
    if (this == &o) return *this;
    SLines3d::operator=(o);
    layout = o.layout;
    number = o.number;
    kind = o.kind;
    size = o.size;
    width = o.width;
    height = o.height;
    pieceRects = o.pieceRects;
    pieceLines = o.pieceLines;
    separators = o.separators;
    shortPieces = o.shortPieces;
    joistLines = o.joistLines;
    upperNumber = o.upperNumber;
    lowerNumber = o.lowerNumber;
    upperCache = lowerCache = nullptr;
    flags = o.flags;
    return *this;
}

void Cast::GetCastVector(GVector3d& a, GVector3d& b) const {
    GVector3d u, v;
    if (layout)
        layout->GetCastVector(u, v);
    else
        v = GVector3d(normal, u);
    a = IsPlywoodHorizontal() ? v : u;
    b = IsPlywoodHorizontal() ? u : v;
}

void Cast::GetJoistVector(GVector3d& j, GVector3d& k) const {
    GVector3d p, q;
    if (layout)
        layout->GetJoistVector(p, q);
    else
        q = GVector3d(normal, p);
    j = IsJoistHorizontal() ? q : p;
    k = IsJoistHorizontal() ? p : q;
}

DWORD Cast::GetFloorID() const { return layout ? layout->GetFloorID() : kNone; }
int Cast::GetPlace() const { return layout ? layout->GetPlace() : int(kNone); }
SModuleReport* Cast::GetModuleReport() const { return layout ? layout->GetModuleReport() : nullptr; }
SModuleData* Cast::GetModuleData() const { return layout ? layout->GetModuleData() : nullptr; }
SModuleOption* Cast::GetModuleOption() const { return layout ? layout->GetModuleOption() : nullptr; }
SModuleShape* Cast::GetModuleShape() const { return layout ? layout->GetModuleShape() : nullptr; }

// ---------------------------------------------------------------- links

Cast* Cast::Resolve(DWORD castNumber) const {
    const SModuleReport* report = GetModuleReport();
    return report ? report->GetModuleCast(castNumber) : nullptr;
}

Cast* Cast::GetUpperCast() {
    if (upperNumber == kNone) return nullptr;
    if (!upperCache) upperCache = Resolve(upperNumber);
    return upperCache;
}

Cast* Cast::GetLowerCast() {
    if (lowerNumber == kNone) return nullptr;
    if (!lowerCache) lowerCache = Resolve(lowerNumber);
    return lowerCache;
}

namespace {
// A chain longer than the report's casts loops (a damaged document).
INT_PTR ChainLimit(const Cast* c) {
    const SModuleReport* report = c->GetModuleReport();
    return report ? report->GetCastCount() : 0;
}
}  // namespace

Cast* Cast::GetOriginalCast(int& uses) {
    uses = 1;
    Cast* c = this;
    const INT_PTR limit = ChainLimit(this);
    while (c->lowerNumber != kNone && uses <= limit) {
        if (!c->lowerCache) {
            c->lowerCache = Resolve(c->lowerNumber);
            if (!c->lowerCache) break;
            c->lowerCache->upperCache = c;
        }
        c = c->lowerCache;
        ++uses;
    }
    return c;
}

bool Cast::IsOriginalCast(SArray<DWORD>& floors) {
    if (lowerNumber != kNone) return false;
    floors.RemoveAll();
    floors.Add(GetFloorID());
    Cast* c = this;
    const INT_PTR limit = ChainLimit(this);
    while (c->upperNumber != kNone && floors.GetSize() <= limit) {
        if (!c->upperCache) {
            c->upperCache = Resolve(c->upperNumber);
            if (!c->upperCache) break;
            c->upperCache->lowerCache = c;
        }
        c = c->upperCache;
        floors.Add(c->GetFloorID());
    }
    return true;
}

// ---------------------------------------------------------------- members and counts

void Cast::CalcConstruction() {
    separators.RemoveAll();
    joistLines.RemoveAll();
    shortPieces.RemoveAll();
    joistLines.normal = shortPieces.normal = normal;
    if (kind == 0 || kind == 1 || !layout) return;
    const SModuleLayoutInfo* rule = layout->FindLayoutInfo();
    if (!rule || !rule->IsJoistUsed() || !rule->IsFrameCrosspieceUsed()) return;
    GVector3d a, k;
    GetJoistVector(a, k);
    const GVector3d c(normal, a);
    SRect2d r;
    SModuleLayout::GetRect(r, *this, a, c, layout->GetOrigin());
    bool low = false, high = false;
    layout->GetOuterSides(*this, a, low, high);
    SLines3d joists(normal);
    layout->CreateJoistPipeLines(joists, *this, r, a, c, rule->GetJoistRange(), low, high);
    joistLines = joists;
    layout->AdjustmentSteelPipeLines(joistLines, &shortPieces, rule->GetJoistRange().type, 30, -30);
    if (!rule->IsSleeperUsed() && rule->IsSeparatorUsed())
        layout->CreateSeparator(separators, joists, rule->GetSeparatorRange());
}

bool Cast::CalcModule(SModuleList& list) {
    if (!layout) return false;
    const SModuleLayoutInfo* rule = layout->FindLayoutInfo();
    if (!rule) return false;
    const DWORD floor = GetFloorID();
    const int place = layout->GetPlace(), classify = layout->GetClassifyIndex();
    if (kind == 0 || kind == 1) {
        list.AddPanel(floor, kind, size, place, classify, 1);
    } else if (kind == 2) {
        list.AddPlywood(floor, size, place, classify, 1);
    } else if (kind == 3) {
        SArray<DWORD> floors;
        if (IsOriginalCast(floors)) {
            for (INT_PTR i = 0; i < pieceRects.GetSize(); ++i)
                list.AddProcessed(floors, pieceRects[i].Width(), pieceRects[i].Height(), place, classify, 1);
            if (rule->IsFrameCrosspieceUsed()) {
                for (INT_PTR i = 0; i < GetSize(); ++i)
                    list.AddCrosspiece(floors, (*this)[i].start.GetLength((*this)[i].end), place, classify, 1);
                if (rule->IsJoistUsed())
                    for (INT_PTR i = 0; i < shortPieces.GetSize(); ++i)
                        list.AddCrosspiece(floors, shortPieces[i].start.GetLength(shortPieces[i].end), place,
                                           classify, 1);
            }
        }
        if (rule->IsJoistUsed())
            for (INT_PTR i = 0; i < joistLines.GetSize(); ++i)
                list.AddPipe(floor, rule->GetJoistRange().type, joistLines[i].start.GetLength(joistLines[i].end),
                             rule->GetJoistRange().overlap, false, place, classify, 1);
    }
    if (rule->IsSeparatorUsed() && rule->IsFrameCrosspieceUsed() && !rule->IsSleeperUsed())
        separators.CalcModule(list, GetModuleReport(), floor, place, classify);
    return true;
}

// ---------------------------------------------------------------- drawing

void Cast::DrawObject(CDC* dc, const SView& view) {
    const SModuleLayoutInfo* rule = layout ? layout->FindLayoutInfo() : nullptr;
    GVector3d a, b;
    GetCastVector(a, b);
    const GPoint3d o = layout ? layout->GetOrigin() : GPoint3d();
    SRect2d r;
    SModuleLayout::GetRect(r, *this, a, b, o);
    auto at = [&](double x, double y) { return o + a * x + b * y; };
    if (kind >= 0 && kind <= 3) {
        dc->SelectObject(SModule::GetModuleLine(kind));
        if (kind == 1) {
            const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            view.DrawLine(dc, at(cx, r.top), at(cx, r.bottom));
            view.DrawLine(dc, at(r.left, cy), at(r.right, cy));
        }
        if (kind == 0 || kind == 1) {
            view.DrawLine(dc, at(r.left, r.top), at(r.right, r.bottom));
            view.DrawLine(dc, at(r.left, r.bottom), at(r.right, r.top));
        }
        if (kind == 2) view.DrawLine(dc, at(r.left, r.bottom), at(r.right, r.top));
        view.DrawLines(dc->GetSafeHdc(), *this, nullptr);
    }
    // Without a rule only the piece itself is drawn.
    if (rule) {
        if (rule->IsSeparatorUsed() && rule->IsFrameCrosspieceUsed() && !rule->IsSleeperUsed())
            separators.DrawObject(dc, view);
        if (rule->IsFrameCrosspieceUsed()) {
            const SModuleOption* option = GetModuleOption();
            const double t = option ? option->GetPlywoodThickness() : 12;
            dc->SelectObject(SModule::GetModuleLine(SModule::Crosspiece));
            for (INT_PTR i = 0; i < shortPieces.GetSize(); ++i) {
                const SLine3d s = Lowered(shortPieces[i], normal, t);
                view.DrawLine(dc, s.start, s.end);
            }
            dc->SelectObject(SModule::GetModuleLine(rule->GetJoistRange().type));
            for (INT_PTR i = 0; i < joistLines.GetSize(); ++i) {
                const SLine3d s = Lowered(joistLines[i], normal, t);
                view.DrawLine(dc, s.start, s.end);
            }
        }
    }
    dc->SelectObject(GetStockObject(BLACK_PEN));
}

// ---------------------------------------------------------------- storage

namespace {
// Bytes a stored line set holds at least: its normal and its count.
constexpr ULONGLONG kLinesBytes = 32 + 2;
}  // namespace

void Cast::Serialize(CArchive& ar, int) {
    if (ar.IsStoring()) {
        ar << number << size << kind << width << height << upperNumber << lowerNumber << flags;
        SLines3d::Serialize(ar, 0);
        ar.WriteCount(static_cast<DWORD_PTR>(pieceLines.GetSize()));
        for (INT_PTR i = 0; i < pieceLines.GetSize(); ++i) {
            pieceLines[i].Serialize(ar, 0);
            const SRect2d& r = pieceRects[i];
            ar << r.left << r.top << r.right << r.bottom;
        }
        shortPieces.Serialize(ar, 0);
        joistLines.Serialize(ar, 0);
        return;
    }
    upperCache = lowerCache = nullptr;
    ar >> number >> size >> kind >> width >> height >> upperNumber >> lowerNumber >> flags;
    SLines3d::Serialize(ar, 0);
    const ULONGLONG n = planning::ReadStoredCount(ar, false, kLinesBytes + 32);
    pieceLines.SetSize(static_cast<INT_PTR>(n));
    pieceRects.SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < pieceLines.GetSize(); ++i) {
        pieceLines[i].Serialize(ar, 0);
        SRect2d& r = pieceRects[i];
        ar >> r.left >> r.top >> r.right >> r.bottom;
    }
    shortPieces.Serialize(ar, 0);
    joistLines.Serialize(ar, 0);
}

void Cast::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 11 << number << size << kind << width << height << upperNumber << lowerNumber << flags;
        SLines3d::SerializeOld(ar);
        ar << static_cast<int>(pieceLines.GetSize());
        for (INT_PTR i = 0; i < pieceLines.GetSize(); ++i) {
            pieceLines[i].SerializeOld(ar);
            const SRect2d& r = pieceRects[i];
            ar << r.left << r.top << r.right << r.bottom;
        }
        shortPieces.SerializeOld(ar);
        joistLines.SerializeOld(ar);
        return;
    }
    upperCache = lowerCache = nullptr;
    int version = 0;
    ar >> version >> number;
    if (version < 11) {
        DWORD skipped = 0;
        ar >> skipped;
    }
    ar >> size >> kind >> width >> height >> upperNumber >> lowerNumber >> flags;
    SLines3d::SerializeOld(ar);
    const ULONGLONG n = planning::ReadStoredCount(ar, true, kLinesBytes + 2 + 32);
    pieceLines.SetSize(static_cast<INT_PTR>(n));
    pieceRects.SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < pieceLines.GetSize(); ++i) {
        pieceLines[i].SerializeOld(ar);
        SRect2d& r = pieceRects[i];
        ar >> r.left >> r.top >> r.right >> r.bottom;
    }
    shortPieces.SerializeOld(ar);
    joistLines.SerializeOld(ar);
}
