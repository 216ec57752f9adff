// A report with one layout over a rectangle in the X-Y plane, a rule of its
// own and, when asked, a module part holding the shape.
#pragma once

#include <cmath>
#include <memory>

#include "jobbook/planning/classify.h"
#include "jobbook/planning/layout.h"
#include "jobbook/planning/layoutinfo.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"

namespace layouttest {

inline SLines3d Rect(double x1, double y1, double x2, double y2, double z = 0) {
    SLines3d lines(GVector3d(0, 0, 1));
    SModuleLayout::CreateRectLines(lines, SRect2d(x1, y1, x2, y2), GVector3d(1, 0, 0), GVector3d(0, 1, 0),
                                   GPoint3d(0, 0, z));
    // The loop starts at (x1, y1), which becomes the layout's origin.
    SLines3d ordered(lines.normal);
    INT_PTR first = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        if (std::fabs(lines[i].start.x - x1) < 1e-9 && std::fabs(lines[i].start.y - y1) < 1e-9) first = i;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) ordered.Add(lines[(first + i) % lines.GetSize()]);
    return ordered;
}

struct Fixture {
    SModuleReport report;
    SModuleClassify classify;
    SModuleLayoutInfo rule;
    SModuleLayout* layout = nullptr;

    Fixture() { rule.SetPlywoodSize(3); }

    // A layout over the rectangle, u along x, bound to the rule.
    SModuleLayout* Make(const SLines3d& outline, SModuleShape* shape = nullptr) {
        layout = new SModuleLayout(&report, shape, outline);
        report.AddModuleLayout(layout);
        layout->SetCastDirection(GVector3d(1, 0, 0));
        layout->SetJoistDirection(GVector3d(1, 0, 0));
        layout->SetLayoutInfo(&classify, &rule);
        return layout;
    }
};

// The face-coordinate rectangle of a cast (u along x, v along y).
inline SRect2d CastRect(const SModuleLayout::Cast& c) {
    SRect2d r;
    SModuleLayout::GetRect(r, c, GVector3d(1, 0, 0), GVector3d(0, 1, 0), GPoint3d());
    return r;
}

}  // namespace layouttest
