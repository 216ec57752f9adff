// Element classes for the tests of the element base and container: small
// stand-ins for each family the container treats apart (bodies, girders,
// walls and bearing walls, openings, underlays, others, groups), entered in
// the element factory as the real classes will be. Include in one source
// file per program.
#pragma once

#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "platform/core/archive.h"

namespace elementtest {

constexpr DWORD kNone = 0x7fffffffu;

// An element with all four solids; which of them it builds is settable.
class TestColumn : public SMaterial {
    DECLARE_SERIAL(TestColumn)
public:
    TestColumn() {
        for (auto*& s : solids) s = new SObject;
        m_pObject = solids[0];
    }
    ~TestColumn() override {
        for (auto* s : solids) delete s;
    }
    int GetBaseParts() const override { return 4; }
    bool IsMakeObject(int kind) const override { return kind >= 0 && kind < 4 && (makeMask >> kind & 1); }
    SObject* GetObjectW(int kind) override { return kind >= 0 && kind < 4 ? solids[kind] : nullptr; }
    const SObject* GetObjectW(int kind) const override { return kind >= 0 && kind < 4 ? solids[kind] : nullptr; }
    SArray<DWORD> GetIDs(int, int kind) const override {
        SArray<DWORD> ids;
        if (kind == kPoint || kind == kAllKinds) {
            ids.Add(MakePointID(0));
            ids.Add(MakePointID(1));
        }
        return ids;
    }
    GPoint3d GetPoint(DWORD id) const override { return id == 0 ? GPoint3d(100, 0, 0) : GPoint3d(200, 50, 7); }
    SArray<DWORD> GetListIDs() const override {
        SArray<DWORD> ids;
        ids.Add(10);
        ids.Add(11);
        return ids;
    }
    bool SetListID(DWORD id) override {
        if (id == 99) return false;
        m_dwListID = id;
        return true;
    }
    SArray<DWORD> ReferToPointIDs() const override {
        SArray<DWORD> ids;
        ids.Add(0);
        return ids;
    }
    SArray<DWORD> MovePointIDs() const override { return ReferToPointIDs(); }
    int postUpdates = 0;
    void PostUpdate() override {
        ++postUpdates;
        SMaterial::PostUpdate();
    }
    SObject* solids[4];
    int makeMask = 1;
};

class TestGirder : public SMaterial {
    DECLARE_SERIAL(TestGirder)
public:
    int GetBaseParts() const override { return 6; }
};

class TestWall : public SMaterial {
    DECLARE_SERIAL(TestWall)
public:
    int GetBaseParts() const override { return 14; }
};

class TestBearingWall : public TestWall {
    DECLARE_SERIAL(TestBearingWall)
};

class TestOpening : public SMaterial, public SHostedHeight {
    DECLARE_SERIAL(TestOpening)
public:
    int GetBaseParts() const override { return 19; }
    void ChangeHeightBase(const GBase&, const GBase&) override { ++rebased; }
    int rebased = 0;
};

class TestUnderlay : public SMaterial {
    DECLARE_SERIAL(TestUnderlay)
public:
    int GetBaseParts() const override { return 27; }
};

class TestOthers : public SMaterial, public SHollowOutStates {
    DECLARE_SERIAL(TestOthers)
public:
    int GetBaseParts() const override { return 18; }
    std::vector<int> GetHollowOutPartsCheckStates() const override { return states; }
    void SetHollowOutPartsCheckStates(const std::vector<int>& s, bool update) override {
        states = s;
        if (update) SetUpdate(true);
    }
    std::vector<int> states;
};

class TestGroup : public SMaterial {
    DECLARE_SERIAL(TestGroup)
public:
    int GetBaseParts() const override { return 21; }
};

// Not an element: loading it as one must fail.
class TestNotElement : public CObject {
    DECLARE_SERIAL(TestNotElement)
};

// SMaterial's default constructor is protected; tests make plain elements through the archive's way.
inline SMaterial* NewPlain() { return static_cast<SMaterial*>(RUNTIME_CLASS(SMaterial)->CreateObject()); }

IMPLEMENT_SERIAL(TestColumn, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestGirder, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestWall, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestBearingWall, TestWall, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestOpening, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestUnderlay, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestOthers, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestGroup, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(TestNotElement, CObject, VERSIONABLE_SCHEMA | 1)

struct Registration {
    Registration() {
        SMaterials::RegisterMadeClass(4, -1, RUNTIME_CLASS(TestColumn));
        SMaterials::RegisterFamily(4, RUNTIME_CLASS(TestColumn));
        SMaterials::RegisterMadeClass(6, -1, RUNTIME_CLASS(TestGirder));
        SMaterials::RegisterFamily(6, RUNTIME_CLASS(TestGirder));
        SMaterials::RegisterFamily(8, RUNTIME_CLASS(TestGirder));  // small beams: girders, made by none
        SMaterials::RegisterMadeClass(14, 0, RUNTIME_CLASS(TestWall));
        SMaterials::RegisterMadeClass(14, 3, RUNTIME_CLASS(TestBearingWall));
        SMaterials::RegisterFamily(14, RUNTIME_CLASS(TestWall));
        SMaterials::RegisterMadeClass(19, -1, RUNTIME_CLASS(TestOpening));
        SMaterials::RegisterFamily(19, RUNTIME_CLASS(TestOpening));
        SMaterials::RegisterMadeClass(27, -1, RUNTIME_CLASS(TestUnderlay));
        SMaterials::RegisterFamily(27, RUNTIME_CLASS(TestUnderlay));
        SMaterials::RegisterMadeClass(18, 0, RUNTIME_CLASS(TestOthers));
        SMaterials::RegisterFamily(18, RUNTIME_CLASS(TestOthers));
        SMaterials::RegisterMadeClass(21, -1, RUNTIME_CLASS(TestGroup));
        SMaterials::RegisterFamily(21, RUNTIME_CLASS(TestGroup));
    }
};
inline const Registration registration;

// A building of two floors with its container bound to the schedules.
struct Building {
    SList list;
    SMaterials ms;
    DWORD f1, f2;
    Building() {
        f2 = list.m_Floor.Add(u"2F");
        f1 = list.m_Floor.Add(u"1F");
        ms.Setup(&list);
    }
    template <class T>
    T* Add(DWORD floor = kNone, DWORD parent = kNone) {
        auto* m = new T;
        m->m_dwFloorID = floor;
        m->m_dwParentID = parent;
        ms.Add(m);
        return m;
    }
};

}  // namespace elementtest
