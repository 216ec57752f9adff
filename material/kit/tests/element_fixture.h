// The building that the element tests share: a storey with a floor of each
// hanging type, schedule rows of each structural family and earthwork
// settings, plus helpers that inspect the solids the elements build.
// Header-only; include it from any element folder's tests.
//
// Floors (levels in mm):
//   f1    ordinary storey "1F"   bottom 0,     top 3000
//   fSL   SL floor "SL"          bottom -500,  top 0,    excavation GL 0
//   fFnd  foundation floor "FL"  bottom -1000, top 0,    excavation GL 0
// Schedules:
//   column   "C1"  600 x 600 rectangle centred on its origin
//   column2  "C2"  600 x 800 rectangle centred on its origin
//   girderFull "G1" kind 0 (全断) 300 x 600, girderEnds "G2" kind 1 (両端) 300 x 600
//   foundation "F1" section 2000 x 2000 (type A), strip "FS1" strip section (type 7)
//   wall "W20" t = 200
// Earthwork: leveling concrete 50 and broken stone 60 for every part;
// work-area rows (300: 100, 0), (2000: 300, 0.3), (5000: 600, 0.3), (last: 600, 0.6).
#pragma once

#include <cmath>
#include <limits>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "object/rect.h"
#include "object/solid.h"

namespace elementfixture {

constexpr DWORD kNone = 0x7fffffffu;

struct ElementBuilding {
    SList list;
    SMaterials ms;
    DWORD f1 = kNone, fSL = kNone, fFnd = kNone;
    DWORD column = kNone, column2 = kNone;
    DWORD girderFull = kNone, girderEnds = kNone;
    DWORD foundation = kNone, foundationStrip = kNone;
    DWORD wall = kNone;

    static constexpr double kLeveling = 50.0;
    static constexpr double kBrokenStone = 60.0;

    ElementBuilding() {
        f1 = list.m_Floor.Add(u"1F");
        fSL = list.m_Floor.Add(u"SL", 1, f1);
        fFnd = list.m_Floor.Add(u"FL", 2, f1);
        SetLevels(f1, 0.0, 3000.0, 0.0);
        SetLevels(fSL, -500.0, 0.0, 0.0);
        SetLevels(fFnd, -1000.0, 0.0, 0.0);

        column = list.m_Column.Add(u"C1", 0);
        column2 = list.m_Column.Add(u"C2", 0);
        for (DWORD f : list.m_Column.GetFloorIDs()) {
            list.m_Column.GetData(f, column)->SetRect(SRect2d(-300, -300, 300, 300));
            list.m_Column.GetData(f, column2)->SetRect(SRect2d(-300, -400, 300, 400));
        }

        girderFull = list.m_Girder.Add(u"G1", 0);
        girderEnds = list.m_Girder.Add(u"G2", 1);
        for (DWORD f : list.m_Girder.GetFloorIDs())
            for (DWORD g : {girderFull, girderEnds}) {
                kivGirderData* cell = list.m_Girder.GetData(f, g);
                cell->SetWidth(300.0);
                cell->SetHeight(600.0);
            }

        foundation = list.m_Foundation.Add(u"F1", 0);
        list.m_Foundation.GetData(foundation)->SetRect(SRect2d(-1000, -1000, 1000, 1000));
        foundationStrip = list.m_Foundation.Add(u"FS1", SFoundationShape::kStrip);

        wall = list.m_Wall.Add(u"W20", 0, 200.0);

        SUnderConcreteList& uc = list.m_UnderConcrete;
        for (int part = 0; part < SUnderConcreteList::kParts; ++part) {
            uc.SetLevelingConcreteThickness(part, kLeveling);
            uc.SetBrokenStoneThickness(part, kBrokenStone);
        }
        uc.SetDefaultWorkArea();
        uc.SetWorkAreaWidth(1, 300.0);

        list.ReleaseUpdate();  // a freshly loaded building: nothing marked changed
        ms.Setup(&list);
    }
    ElementBuilding(const ElementBuilding&) = delete;
    ElementBuilding& operator=(const ElementBuilding&) = delete;

    void SetLevels(DWORD floor, double bottom, double top, double gl) {
        kivFloor* f = list.m_Floor.GetData(floor);
        f->m_dBottom = bottom;
        f->m_dTop = top;
        f->m_dExcavationGL = gl;
    }

    // A new element of the class on the floor, added to the container.
    template <class T>
    T* Add(DWORD floor, DWORD listID = kNone) {
        auto* m = new T;
        m->m_dwFloorID = floor;
        m->m_dwListID = listID;
        ms.Add(m);
        return m;
    }
};

// ---- solid inspection ----

// Faces of the type, calculate flag and form; a negative argument matches any.
inline int CountFaces(const SObject& s, int type, int calculate = -1, int form = -1) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i) {
        const SFace& f = s.m_faces[i];
        if (type >= 0 && f.m_type != type) continue;
        if (calculate >= 0 && f.IsCalculate() != (calculate != 0)) continue;
        if (form >= 0 && f.m_form != form) continue;
        ++n;
    }
    return n;
}

inline double Volume(const SObject& s) { return std::fabs(s.GetVolume()); }

// The box of the points of one face.
inline SRect3d FaceBounds(const SFace& f) {
    const double inf = std::numeric_limits<double>::infinity();
    SRect3d r(inf, inf, inf, -inf, -inf, -inf);
    for (int k = 0; k < static_cast<int>(f.GetSize()); ++k) {
        const GPoint3d& p = f.GetPoint(k);
        r.x1 = std::fmin(r.x1, p.x);
        r.y1 = std::fmin(r.y1, p.y);
        r.z1 = std::fmin(r.z1, p.z);
        r.x2 = std::fmax(r.x2, p.x);
        r.y2 = std::fmax(r.y2, p.y);
        r.z2 = std::fmax(r.z2, p.z);
    }
    return r;
}

// The box of the points of the faces (not the stored bounds).
inline SRect3d Bounds(const SObject& s) {
    const double inf = std::numeric_limits<double>::infinity();
    SRect3d r(inf, inf, inf, -inf, -inf, -inf);
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i) {
        const SRect3d f = FaceBounds(s.m_faces[i]);
        r.x1 = std::fmin(r.x1, f.x1);
        r.y1 = std::fmin(r.y1, f.y1);
        r.z1 = std::fmin(r.z1, f.z1);
        r.x2 = std::fmax(r.x2, f.x2);
        r.y2 = std::fmax(r.y2, f.y2);
        r.z2 = std::fmax(r.z2, f.z2);
    }
    return r;
}

}  // namespace elementfixture
