// Long mixed editing sessions (selection, adding, dragging with and
// without the copy modifier, copy and paste, deletion, undo and redo) keep
// the editing state's invariants and never leave two live elements of one
// ID in the model.
#include <random>
#include <set>
#include <string>

#include "material/edit/tests/edit_fixture.h"

using namespace edittest;

namespace {

struct Script : ::testing::Test, EditBuilding {
    void CheckInvariants(int step) {
        const SArray<DWORD>& ids = active.GetActiveIDs();
        int counted = 0;
        for (int c = 0; c < 5; ++c) counted += active.GetMaterialCount(c);
        ASSERT_EQ(counted, active.GetSize()) << step;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const SMaterial* m = active[ids[i]];
            ASSERT_NE(m, nullptr) << step;
            ASSERT_EQ(m->GetMaterialID(), ids[i]) << step;
            ASSERT_EQ(ms[ids[i]], m) << step;
        }
        if (active.GetFocusID() != kNone) ASSERT_NE(active[active.GetFocusID()], nullptr) << step;
        if (active.GetSize() >= 2) ASSERT_EQ(active.GetFocusPickID(), SActive::kElementPick) << step;
        std::set<DWORD> live;
        for (int i = 0; i < ms.GetSize(); ++i) {
            const SMaterial* m = ms.GetDataByIndex(i);
            if (m->IsDelete()) continue;
            ASSERT_TRUE(live.insert(m->GetMaterialID()).second) << step << " id " << m->GetMaterialID();
        }
        const SUndoData& u = active.GetUndoData();
        ASSERT_GE(u.GetIndex(), 0);
        ASSERT_LT(u.GetIndex(), u.GetSize());
        ASSERT_LE(u.GetSize(), u.GetDepth() + 1);
    }
    std::vector<DWORD> LiveIDs() {
        std::vector<DWORD> ids;
        for (int i = 0; i < ms.GetSize(); ++i)
            if (!ms.GetDataByIndex(i)->IsDelete()) ids.push_back(ms.GetDataByIndex(i)->GetMaterialID());
        return ids;
    }
};

TEST_F(Script, MixedSessionsKeepTheInvariants) {
    const_cast<SUndoData&>(active.GetUndoData()).SetDepth(20);  // the full-history drop is reached
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        std::string trace;
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        for (int step = 0; step < 400; ++step) {
            const std::vector<DWORD> live = LiveIDs();
            const int op = pick(11);
            trace += std::to_string(op) + " ";
            try {
            switch (op) {
                case 0: active.AddNewOp(SRadian(), GPoint3d(pick(1000), pick(1000), 0)); break;
                case 1:
                    if (!live.empty()) active.Add(live[static_cast<size_t>(pick(static_cast<int>(live.size())))]);
                    break;
                case 2: {
                    SArray<DWORD> ids;
                    for (DWORD id : live)
                        if (pick(3) == 0) ids.Add(id);
                    active.Add(ids);
                    break;
                }
                case 3: active.Delete(); break;
                case 4:
                    if (const SMaterial* f = active.GetFocusMaterial()) {
                        const int flags = pick(2) ? SActive::kCopyModifier : 0;
                        const GPoint3d at = f->GetPoint(f->GetFixPointID());
                        active.SetFocusID(SActive::kElementPick);
                        active.Select(SActive::kElementPick, view, Cursor(at), flags);
                        active.MoveTo(at + GPoint3d(pick(50), pick(50), 0), flags);
                        if (pick(4) == 0)
                            active.Cancel();
                        else
                            active.ReleaseMove(at, flags);
                    }
                    break;
                case 5:
                    active.Copy();
                    active.Paste(kNone);
                    break;
                case 6: active.Undo(); break;
                case 7: active.Redo(); break;
                case 8: active.RemoveAll(); break;
                case 9:
                    // Between commands the editing program brings the model up
                    // to date (children lists, deleted elements gone).
                    ms.PostUpdateAll();
                    if (!live.empty() && pick(2)) {
                        Post* child = At(live[static_cast<size_t>(pick(static_cast<int>(live.size())))]);
                        Post* parent = At(live[static_cast<size_t>(pick(static_cast<int>(live.size())))]);
                        if (child && parent) child->SetParentID(parent->GetMaterialID());
                    }
                    break;
                default:
                    for (int i = 0; i < ms.GetSize(); ++i) ms.GetDataByIndex(i)->SetUpdate(false);
                    break;
            }
            } catch (...) {
                FAIL() << "step " << step << ": " << trace.substr(trace.size() > 120 ? trace.size() - 120 : 0);
            }
            CheckInvariants(step);
            if (HasFatalFailure()) ADD_FAILURE() << trace.substr(trace.size() > 120 ? trace.size() - 120 : 0);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
