// Members joining and leaving groups through the editing state, undone and
// done again: after each undo the model is the one before the step, after
// each redo the one the step left, every element with its record, parent,
// children, fix point and the volume and area of its body. The model is
// brought up to date after every command as the editing program does.
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/undodata.h"
#include "material/element/tests/model_snapshot.h"
#include "material/grid/group.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/wall/normalwall.h"
#include "platform/core/clock.h"

namespace groupmoves {

constexpr DWORD kNone = elementfixture::kNone;

enum class Family { kSlab, kPrecastSlab, kColumn, kWall };
enum class Step { kAppend, kRemove, kRemoveWithOtherGroup, kUngroup, kExplode };

// What the user sees of the model: the picture of the stored model and the
// body of each element (volume in mm³ and area in mm², to the unit).
struct Picture {
    modelsnapshot::Snapshot model;
    std::map<DWORD, std::pair<long long, long long>> bodies;
};

std::string Differences(const Picture& a, const Picture& b) {
    std::string d = modelsnapshot::Differences(a.model, b.model);
    for (const auto& [id, body] : a.bodies) {
        const auto it = b.bodies.find(id);
        const std::pair<long long, long long> other = it == b.bodies.end() ? std::make_pair(-1LL, -1LL) : it->second;
        if (body != other)
            d += "\nbody of " + std::to_string(id) + ": " + std::to_string(body.first) + " mm3 " +
                 std::to_string(body.second) + " mm2 / " + std::to_string(other.first) + " mm3 " +
                 std::to_string(other.second) + " mm2";
    }
    return d;
}

// A building with two groups' worth of room on its first floor; every
// change is stamped by a fixed clock.
struct Bench {
    FixedClock clock{1797206400};
    const IClock* previous = SetClock(&clock);
    slabtest::SlabBuilding b;
    SActive active;

    Bench() { active.Setup(&b.ms, nullptr); }
    ~Bench() { SetClock(previous); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // The refresh of the editing program between commands.
    void Refresh() { modelsnapshot::Refresh(b.ms); }
    Picture Now() {
        Picture p;
        p.model = modelsnapshot::Take(b.list, b.ms);
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            const SMaterial* m = b.ms.GetDataByIndex(i);
            if (!m || m->IsDelete()) continue;
            const SObject* body = m->GetObjectW(SMaterial::kBody);
            p.bodies[m->GetMaterialID()] =
                body ? std::make_pair(std::llround(elementfixture::Volume(*body)), std::llround(body->GetSpace()))
                     : std::make_pair(0LL, 0LL);
        }
        return p;
    }
    void Use(int code, int type, DWORD row = kNone) {
        ASSERT_TRUE(b.ms.SetDefault(code, type)) << code;
        ASSERT_TRUE(b.ms.SetFloorID(b.f1));
        if (row != kNone) {
            ASSERT_TRUE(b.ms.SetListID(row));
        }
    }
    DWORD NewGroup(double x, double y) {
        Use(21, 0);
        const DWORD id = active.AddNewOp(SRadian(), GPoint3d(x, y, 3000));
        Refresh();
        return id;
    }
    // The member, made on the first floor through the editing state.
    DWORD NewMember(Family family) {
        GFrame2d outline;
        for (auto p : {GPoint2d(0, 0), GPoint2d(5000, 0), GPoint2d(5000, 6000), GPoint2d(0, 6000)}) outline.Add(p);
        outline.SetLoop(true);
        DWORD id = kNone;
        switch (family) {
            case Family::kSlab:
            case Family::kPrecastSlab: {
                Use(family == Family::kSlab ? 11 : 9, 0, b.s150);
                const SArray<DWORD> ids = active.AddNewSlab({outline}, SRadian());
                if (ids.GetSize() == 1) id = ids[0];
                break;
            }
            case Family::kColumn:
                Use(4, 0, b.column);
                id = active.AddNewOp(SRadian(), GPoint3d(1000, 500, 0));
                break;
            case Family::kWall: {
                Use(14, 0, b.wall);
                SLines3d one;
                one.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(4000, 0, 0)));
                const SArray<DWORD> ids = active.AddNews(one);
                if (ids.GetSize() == 1) id = ids[0];
                // Bent once, so that it explodes into two pieces.
                if (auto* w = dynamic_cast<SNormalWall*>(b.ms[id]))
                    w->GetFrame().Add(GPoint2d(4000, 3000), b.list.m_Floor.GetTop(b.f1), b.list.m_Floor.GetBottom(b.f1),
                                      w->GetBase());
                active.Release();
                break;
            }
        }
        Refresh();
        return id;
    }
    void Select(DWORD id) {
        active.RemoveAll();
        active.Add(id);
    }
};

struct Case {
    const char* name;
    Family family;
    Step step;
};

TEST(ActiveGroups, EveryMembershipChangeUndoneAndDoneAgain) {
    const Case cases[] = {
        {"slab appended", Family::kSlab, Step::kAppend},
        {"slab removed", Family::kSlab, Step::kRemove},
        {"slab removed, another group focused", Family::kSlab, Step::kRemoveWithOtherGroup},
        {"slab ungrouped", Family::kSlab, Step::kUngroup},
        {"precast slab appended", Family::kPrecastSlab, Step::kAppend},
        {"precast slab removed", Family::kPrecastSlab, Step::kRemove},
        {"precast slab removed, another group focused", Family::kPrecastSlab, Step::kRemoveWithOtherGroup},
        {"precast slab ungrouped", Family::kPrecastSlab, Step::kUngroup},
        {"column appended", Family::kColumn, Step::kAppend},
        {"column removed", Family::kColumn, Step::kRemove},
        {"column removed, another group focused", Family::kColumn, Step::kRemoveWithOtherGroup},
        {"column ungrouped", Family::kColumn, Step::kUngroup},
        {"wall appended", Family::kWall, Step::kAppend},
        {"wall removed", Family::kWall, Step::kRemove},
        {"wall ungrouped", Family::kWall, Step::kUngroup},
        {"wall in a group exploded", Family::kWall, Step::kExplode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench t;
        const DWORD group = t.NewGroup(2000, 1000);
        const DWORD other = t.NewGroup(-9000, -9000);
        const DWORD member = t.NewMember(c.family);
        ASSERT_NE(group, kNone);
        ASSERT_NE(other, kNone);
        ASSERT_NE(member, kNone);
        SArray<DWORD> members;
        members.Add(member);
        if (c.step != Step::kAppend) {
            t.Select(group);
            t.active.AppendGroup(members, false);
            t.Refresh();
            ASSERT_EQ(t.b.ms[member]->GetParentID(), group);
        }
        const Picture before = t.Now();
        switch (c.step) {
            case Step::kAppend:
                t.Select(group);
                t.active.AppendGroup(members, false);
                break;
            case Step::kRemove:
                t.Select(group);
                t.active.RemoveGroup(member);
                break;
            case Step::kRemoveWithOtherGroup:
                t.Select(other);
                t.active.RemoveGroup(member);
                break;
            case Step::kUngroup:
                t.Select(group);
                t.active.AppendGroup(members, true);
                break;
            case Step::kExplode:
                t.Select(member);
                ASSERT_TRUE(t.active.DoExplodeSelectedMaterial());
                break;
        }
        t.Refresh();
        const Picture after = t.Now();
        ASSERT_NE(Differences(before, after), "") << "the step changed nothing";
        t.active.Undo();
        t.Refresh();
        EXPECT_EQ(Differences(before, t.Now()), "") << "undo";
        t.active.Redo();
        t.Refresh();
        EXPECT_EQ(Differences(after, t.Now()), "") << "redo";
        t.active.Undo();
        t.Refresh();
        EXPECT_EQ(Differences(before, t.Now()), "") << "undo again";
    }
}

// A slab taken out of its group stands where it stood before it joined,
// with its whole body, after the removal and after its redo alike.
TEST(ActiveGroups, SlabTakenOutStandsOnTheFloorAgainAfterRedo) {
    const std::pair<Family, double> slabs[] = {{Family::kSlab, 150.0}, {Family::kPrecastSlab, 50.0}};
    for (const auto& [family, thickness] : slabs) {
        SCOPED_TRACE(family == Family::kSlab ? "slab" : "precast slab");
        Bench t;
        const DWORD group = t.NewGroup(2000, 1000);
        const DWORD slab = t.NewMember(family);
        ASSERT_NE(group, kNone);
        ASSERT_NE(slab, kNone);
        SArray<DWORD> members;
        members.Add(slab);
        t.Select(group);
        t.active.AppendGroup(members, false);
        t.Refresh();
        t.Select(group);
        t.active.RemoveGroup(slab);
        t.Refresh();
        auto expectOnFloor = [&](const char* when) {
            SCOPED_TRACE(when);
            const SMaterial* m = t.b.ms[slab];
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->GetParentID(), kNone);
            slabtest::ExpectNear(m->GetFocusPoint(), GPoint3d(0, 0, 3000));
            ASSERT_NE(m->GetObjectW(SMaterial::kBody), nullptr);
            EXPECT_NEAR(elementfixture::Volume(*m->GetObjectW(SMaterial::kBody)), 5000.0 * 6000.0 * thickness, 1.0);
        };
        expectOnFloor("removed");
        t.active.Undo();
        t.Refresh();
        EXPECT_EQ(t.b.ms[slab]->GetParentID(), group);
        t.active.Redo();
        t.Refresh();
        expectOnFloor("redone");
    }
}

// A record written back lets go of the members its groups' copies do not
// list (they joined after the record was taken): each stays where it
// stands, now on the floor, with its body; so does each member of a group
// an undone addition takes away.
TEST(ActiveGroups, MemberLetGoByAWriteBackStaysWhereItStands) {
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "the group's addition undone" : "the group's change written back");
        Bench t;
        const DWORD group = t.NewGroup(2000, 1000);
        const DWORD slab = t.NewMember(Family::kSlab);
        ASSERT_NE(group, kNone);
        ASSERT_NE(slab, kNone);
        t.Select(group);
        kivUndoData record;
        record.Store(added ? kivUndoData::kAdded : kivUndoData::kChanged, t.active);
        ASSERT_TRUE(t.b.ms[slab]->SetParentID(group));
        t.Refresh();
        if (added)
            record.ApplyUndo(t.active);
        else
            record.ApplyRedo(t.active);
        t.Refresh();
        const SMaterial* m = t.b.ms[slab];
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetParentID(), kNone);
        slabtest::ExpectNear(m->GetFocusPoint(), GPoint3d(0, 0, 3000));
        ASSERT_NE(m->GetObjectW(SMaterial::kBody), nullptr);
        EXPECT_NEAR(elementfixture::Volume(*m->GetObjectW(SMaterial::kBody)), 5000.0 * 6000.0 * 150.0, 1.0);
    }
}

}  // namespace groupmoves
