#include "jobbook/planning/separator.h"

#include "jobbook/planning/module.h"
#include "jobbook/planning/storedcount.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {
void Circle(CDC* dc, const CPoint& p) {
    dc->MoveTo(p);
    dc->AngleArc(p.x, p.y, 3, 0.0f, 3600.0f);
}
}  // namespace

void SSeparatorLine::Serialize(CArchive& ar, int) {
    start.Serialize(ar, 0);
    end.Serialize(ar, 0);
    if (ar.IsStoring())
        ar << flags;
    else
        ar >> flags;
}

void SSeparatorLine::DrawObject(CDC* dc, const SView& view) const {
    Circle(dc, view.GetPoint2d(start));
    if (IsTemporary()) return;
    view.DrawLine(dc, start, end);
    if (!IsHalfCount()) Circle(dc, view.GetPoint2d(end));
}

void SSeparatorLines::Serialize(CArchive& ar, int version) {
    const bool plainInt = version < 14;
    if (ar.IsStoring()) {
        planning::WriteStoredCount(ar, plainInt, GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i].Serialize(ar, version);
        return;
    }
    const ULONGLONG n = planning::ReadStoredCount(ar, plainInt, 6 * 8 + 4);
    SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i].Serialize(ar, version);
}

bool SSeparatorLines::CalcModule(SModuleList& list, SModuleReport* report, DWORD floorID, int place,
                                 int classification) const {
    SModuleList added(report);
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        const SSeparatorLine& line = GetData()[i];
        const double length = line.IsTemporary() ? 0.0 : GPoint3d::GetLength(line.start, line.end);
        added.AddSeparator(floorID, length, place, classification, line.IsHalfCount() ? 1 : 2);
    }
    added /= 2;
    list.Append(added);
    return true;
}

void SSeparatorLines::DrawObject(CDC* dc, const SView& view) const {
    HGDIOBJ old = dc->SelectObject(SModule::GetModuleLine(SModule::Separator));
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) GetData()[i].DrawObject(dc, view);
    dc->SelectObject(old);
}
