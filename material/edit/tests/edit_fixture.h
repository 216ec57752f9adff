// The building of the editing-state tests: the shared element building with
// a point element ("post", base parts code 3) that the container makes by
// default, a sheet stand-in for underlays, and helpers that read the undo
// history. Include from exactly one source file per test program.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/kit/tests/element_fixture.h"
#include "material/view/view.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace edittest {

using elementfixture::kNone;

// A point element: one point handle (0), one line handle, one text handle
// whose box lies 40 pixels right of the point, an optional body solid.
class Post : public SMaterial {
    DECLARE_SERIAL(Post)

public:
    static constexpr int kCode = 3;
    GPoint3d at;
    int index = 0;             // count class
    bool refuseNew = false;    // New gives no pick
    DWORD refuseFloor = kNone; // SetFloorID refuses this floor
    int radiusCalls = 0;
    GPoint3d added;      // the point AddPoint was given
    int mode = 0;        // edit mode
    DWORD cutPick = kNone;
    int code = kCode;
    SObject body;
    bool hasBody = false;

    int GetBaseParts() const override { return code; }
    int GetMaterialIndex() const override { return index; }
    SArray<DWORD> GetIDs(int, int kind) const override {
        SArray<DWORD> ids;
        if (kind == kPoint || kind == kAllKinds) ids.Add(0);
        if (kind == kLine || kind == kAllKinds) ids.Add(0x1000000u);
        if (kind == kText || kind == kAllKinds) ids.Add(0x2000000u);
        return ids;
    }
    GPoint3d GetPoint(DWORD id) const override { return id == 0 ? at : GPoint3d(); }
    GFrame3d GetLine(DWORD) const override {
        GFrame3d f;
        f.Add(at);
        f.Add(at + GPoint3d(1000, 0, 0));
        return f;
    }
    CRect GetTextRect(DWORD, const SView& view) const override {
        const GPoint2d d = view.GetPoint2d(at);
        const LONG x = static_cast<LONG>(d.x), y = static_cast<LONG>(d.y);
        return CRect(x + 30, y - 10, x + 50, y + 10);
    }
    bool IsMakeObject(int kind) const override { return hasBody && kind == kBody; }
    SObject* GetObjectW(int kind) override { return hasBody && kind == kBody ? &body : nullptr; }
    const SObject* GetObjectW(int kind) const override { return hasBody && kind == kBody ? &body : nullptr; }
    DWORD New(const GPoint3d& p) override { return Place(p); }
    DWORD New(const GPoint3d& a, GPoint3d) override { return Place(a); }
    DWORD New(const GPoint3d& a, const GPoint3d&, const GPoint3d&, const GPoint3d&) override { return Place(a); }
    DWORD New(const std::vector<GPoint3d>& pts) override { return pts.empty() ? kNone : Place(pts[0]); }
    DWORD New(const SView&, GPoint3d a, GPoint3d b, GPoint3d) override {
        return a.x == b.x && a.y == b.y ? kNone : Place(a);
    }
    bool SetFloorID(DWORD id) override { return id == refuseFloor ? false : SMaterial::SetFloorID(id); }
    bool IsTopHeightEnabled() const override { return true; }
    bool SetTopHeight(double h) override {
        at.z = h;
        SetUpdate(true);
        return true;
    }
    bool SetRadius(DWORD, double) override {
        ++radiusCalls;
        SetUpdate(true);
        return true;
    }
    bool AddPoint(DWORD, const GPoint3d& p) override {
        added = p;
        SetUpdate(true);
        return true;
    }
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return mode; }
    bool SetEditMode(int m) override {
        mode = m;
        return true;
    }
    bool CutJoint(DWORD pick) override {
        cutPick = pick;
        return true;
    }
    bool SetAngle(const SRadian& a, const GPoint3d&) override {
        m_Angle = a - GetBase().angle;
        SetUpdate(true);
        return true;
    }
    SMaterial& operator=(const SMaterial& o) override {
        SMaterial::operator=(o);
        if (const auto* p = dynamic_cast<const Post*>(&o)) {
            at = p->at;
            index = p->index;
            refuseNew = p->refuseNew;
            refuseFloor = p->refuseFloor;
            code = p->code;
            hasBody = p->hasBody;
            body = p->body;
        }
        return *this;
    }
    void Serialize(CArchive& ar) override {
        SMaterial::Serialize(ar);
        if (ar.IsStoring())
            ar << at.x << at.y << at.z;
        else
            ar >> at.x >> at.y >> at.z;
    }

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool) override { return Move(id, p); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool) override { return Move(id, p); }

private:
    DWORD Place(const GPoint3d& p) {
        if (refuseNew) return kNone;
        at = p;
        m_dwFixPointID = 0;
        return 0;
    }
    DWORD Move(DWORD id, const GPoint3d& p) {
        at = p;
        SetUpdate(true);
        return id;
    }
};
IMPLEMENT_SERIAL(Post, SMaterial, VERSIONABLE_SCHEMA | 1)

struct EditBuilding : elementfixture::ElementBuilding {
    SActive active;
    SView view;  // plan view, scale 1, origin at the device origin

    EditBuilding() {
        SMaterials::RegisterMadeClass(Post::kCode, -1, RUNTIME_CLASS(Post));
        SMaterials::RegisterFamily(Post::kCode, RUNTIME_CLASS(Post));
        EXPECT_TRUE(ms.SetDefault(Post::kCode, 0));
        active.Setup(&ms, nullptr);
    }

    // A post put into the model directly (not through the editing state).
    Post* Put(double x, double y, DWORD floor = kNone) {
        auto* p = Add<Post>(floor == kNone ? f1 : floor);
        p->at = GPoint3d(x, y, 0);
        p->m_dwFixPointID = 0;
        return p;
    }
    Post* At(DWORD id) { return dynamic_cast<Post*>(ms[id]); }
    // The kinds of the completed records and of the open one.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        const SUndoData& u = active.GetUndoData();
        for (int i = 0; i < u.GetSize(); ++i) kinds.push_back(u.GetRecord(i)->m_nKind);
        return kinds;
    }
    // Device point of a world point in the test view.
    GPoint2d Device(const GPoint3d& p) const { return view.GetPoint2d(p); }
    CPoint Cursor(const GPoint3d& p) const {
        const GPoint2d d = Device(p);
        return CPoint(static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y)));
    }
};

inline std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.begin(), a.end()); }

}  // namespace edittest
