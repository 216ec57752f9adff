// Hit testing of the element container: chunking over threads, container
// order of the joined results, and the floor, kind and underlay filters.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "material/element/tests/element_kinds.h"
#include "material/view/view.h"
#include "morv/appstate.h"

using namespace elementtest;

namespace {

std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

// An element of the family of Base whose body covers a device rectangle.
template <class Base>
class Probe : public Base {
public:
    CRect box{0, 0, 10, 10};
    bool body = true;
    int code = -1;  // -1: the family's code
    bool fail = false;
    int GetBaseParts() const override { return code >= 0 ? code : Base::GetBaseParts(); }
    bool IsMakeObject(int kind) const override { return kind == SMaterial::kBody && body; }
    bool IsHit(const SView&, const CRect& r) const override {
        if (fail) throw std::runtime_error("probe");
        return r.left <= box.left && r.top <= box.top && box.right <= r.right && box.bottom <= r.bottom;
    }
    bool IsHit2(const SView&, const CRect& r) const override {
        return r.left < box.right && box.left < r.right && r.top < box.bottom && box.top < r.bottom;
    }
    DWORD IsHit(const SView&, const CPoint& p) const override {
        return box.PtInRect(p) ? SMaterial::MakeMaterialID(0) : SMaterial::kNone;
    }
};

struct Decoration : SMaterial {};

struct HitTest : ::testing::Test {
    Building b;
    SView view;
    void TearDown() override {
        SMaterials::s_nHitThreads = -1;
        CAppStateManager::getInstance().SetUnderlayDialogOpen(false);
        CAppStateManager::getInstance().SetKivVersion(KivVariant1);
    }
    template <class T>
    Probe<T>* Put(DWORD floor, CRect box = CRect(0, 0, 10, 10)) {
        auto* p = b.Add<Probe<T>>(floor);
        p->box = box;
        return p;
    }
    SArray<DWORD> Rect(CRect r, int code = 29, DWORD floor = kNone) const { return b.ms.IsHit(view, r, code, floor); }
    SArray<DWORD> Plain(CRect r, int code = 29, DWORD floor = kNone) const { return b.ms.IsHit2(view, r, floor, code); }
    SArray<DWORD> Point(CPoint p, int code = 29, DWORD floor = kNone) const { return b.ms.IsHit(view, p, code, floor); }
};

const CRect kAll(-1000, -1000, 1000, 1000);

}  // namespace

TEST(SMaterialsHitChunks, SplitsUpwardsAndLeavesTrailingChunksEmpty) {
    using C = std::vector<std::pair<int, int>>;
    auto chunks = [](int n, unsigned t) {
        C out;
        for (auto c : SMaterials::HitChunks(n, t)) out.emplace_back(c.begin, c.end);
        return out;
    };
    EXPECT_EQ(chunks(5, 8), (C{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(chunks(5, 0), (C{{0, 5}}));
    EXPECT_EQ(chunks(5, 1), (C{{0, 5}}));
    EXPECT_EQ(chunks(10, 3), (C{{0, 4}, {4, 8}, {8, 10}}));
    EXPECT_EQ(chunks(9, 3), (C{{0, 3}, {3, 6}, {6, 9}}));
    EXPECT_EQ(chunks(0, 4), (C{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

TEST_F(HitTest, EmptyContainerHitsNothingWhateverTheThreadCount) {
    for (int t : {0, 1, 8}) {
        SMaterials::s_nHitThreads = t;
        EXPECT_EQ(Rect(kAll).GetSize(), 0);
        EXPECT_EQ(Plain(kAll).GetSize(), 0);
        EXPECT_EQ(Point(CPoint(5, 5)).GetSize(), 0);
        EXPECT_EQ(Point(CPoint(5, 5), 29, b.f1).GetSize(), 0);
    }
}

TEST_F(HitTest, RectangleResultsKeepContainerOrderOverAnyThreadCount) {
    // 5 elements on 8 threads: one element per chunk, three empty chunks.
    for (int i = 0; i < 5; ++i) Put<TestGirder>(b.f1, CRect(i * 20, 0, i * 20 + 10, 10));
    const CRect some(15, -5, 75, 15);  // elements 1, 2, 3
    for (int t : {0, 1, 8, 3}) {
        SMaterials::s_nHitThreads = t;
        EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{0, 1, 2, 3, 4})) << t;
        EXPECT_EQ(Ids(Rect(some)), (std::vector<DWORD>{1, 2, 3})) << t;
        EXPECT_EQ(Ids(Plain(some)), (std::vector<DWORD>{1, 2, 3})) << t;
    }
    // Many elements on the real thread count agree with one thread.
    for (int i = 0; i < 3000; ++i) Put<TestColumn>(i % 2 ? b.f1 : b.f2, CRect(i % 97, 0, i % 97 + 5, 5));
    SMaterials::s_nHitThreads = 1;
    const auto serial = Ids(Rect(CRect(0, -1, 50, 10), 29, b.f1));
    SMaterials::s_nHitThreads = -1;
    EXPECT_EQ(Ids(Rect(CRect(0, -1, 50, 10), 29, b.f1)), serial);
    EXPECT_GT(serial.size(), 500u);
}

TEST_F(HitTest, ElementsWithoutFloorAreFoundOnEveryFloor) {
    Put<TestGirder>(b.f1);
    Put<TestGirder>(kNone);
    Put<TestGirder>(b.f2);
    b.ms.BuildFloorDataMap();
    SMaterials::s_nHitThreads = 4;
    EXPECT_EQ(Ids(Rect(kAll, 29, b.f1)), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(Ids(Plain(kAll, 29, b.f2)), (std::vector<DWORD>{1, 2}));
    EXPECT_EQ(Ids(Rect(kAll, 29, kNone)), (std::vector<DWORD>{0, 1, 2}));
    // The point test walks the floor's elements first, then those without floor.
    EXPECT_EQ(Ids(Point(CPoint(5, 5), 29, b.f2)), (std::vector<DWORD>{2, 1}));
    EXPECT_EQ(Ids(Point(CPoint(5, 5), 29, kNone)), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(Point(CPoint(50, 5), 29, b.f1).GetSize(), 0);
}

TEST_F(HitTest, ViewTypeFourHitsOnTouchOthersNeedContainment) {
    Put<TestGirder>(b.f1, CRect(0, 0, 10, 10));
    const CRect crossing(5, 5, 50, 50);
    for (int type : {0, 1, 2, 3, 4}) {
        view.SetViewType(type);
        EXPECT_EQ(Rect(crossing).GetSize(), type == 4 ? 1 : 0) << type;
        EXPECT_EQ(Rect(CRect(-1, -1, 11, 11)).GetSize(), 1) << type;
        EXPECT_EQ(Plain(crossing).GetSize(), 0) << type;  // always containment
    }
}

TEST_F(HitTest, UnderlayDialogAndUnderlayVisibility) {
    auto* loaded = Put<TestUnderlay>(b.f1);
    Put<TestUnderlay>(b.f1);
    Put<TestGirder>(b.f1);
    Put<TestUnderlay>(kNone);
    loaded->SetLoadedInDialog(true);
    b.ms.BuildFloorDataMap();
    auto& state = CAppStateManager::getInstance();

    EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{0, 1, 2, 3}));
    state.SetUnderlayDialogOpen(true);
    for (int type : {0, 4}) {
        view.SetViewType(type);
        EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{2})) << type;
    }
    EXPECT_EQ(Ids(Point(CPoint(1, 1), 29, b.f1)), (std::vector<DWORD>{0, 2}));
    // Without a floor the point test does not look at the dialog.
    EXPECT_EQ(Ids(Point(CPoint(1, 1), 29, kNone)), (std::vector<DWORD>{0, 1, 2, 3}));
    // The plain test ignores the dialog and the view's underlay flag.
    EXPECT_EQ(Ids(Plain(kAll)), (std::vector<DWORD>{0, 1, 2, 3}));

    state.SetUnderlayDialogOpen(false);
    view.SetVisibleUnderlay(false);
    EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{2}));
    EXPECT_EQ(Ids(Point(CPoint(1, 1), 29, b.f1)), (std::vector<DWORD>{2}));
    EXPECT_EQ(Ids(Plain(kAll)), (std::vector<DWORD>{0, 1, 2, 3}));
}

TEST_F(HitTest, KindFilters) {
    Put<TestGirder>(b.f1);                   // 0
    Put<TestColumn>(b.f1)->body = false;      // 1: builds no body
    auto* deco = b.Add<Probe<Decoration>>(b.f1);  // 2: decoration without body
    deco->code = 22;
    deco->body = false;
    Put<TestColumn>(b.f1);                   // 3
    auto& state = CAppStateManager::getInstance();

    // Code 29: bodies only; variant 0 adds decorations unless groups are drawn.
    EXPECT_EQ(Ids(Plain(kAll)), (std::vector<DWORD>{0, 3}));
    EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{0, 3}));
    state.SetKivVersion(KivVariant0);
    EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{0, 2, 3}));
    EXPECT_EQ(Ids(Point(CPoint(1, 1))), (std::vector<DWORD>{0, 2, 3}));
    EXPECT_EQ(Ids(Plain(kAll)), (std::vector<DWORD>{0, 3}));
    ASSERT_TRUE(b.ms.SetDefault(21, 0));
    EXPECT_EQ(Ids(Rect(kAll)), (std::vector<DWORD>{0, 3}));

    // Another code: the selecting tests take the family of the default code,
    // the plain test the family of its argument.
    ASSERT_TRUE(b.ms.SetDefault(6, 0));
    EXPECT_EQ(Ids(Rect(kAll, 4)), (std::vector<DWORD>{0}));
    EXPECT_EQ(Ids(Point(CPoint(1, 1), 4)), (std::vector<DWORD>{0}));
    EXPECT_EQ(Ids(Plain(kAll, 4)), (std::vector<DWORD>{1, 3}));
    EXPECT_EQ(Ids(Plain(kAll, 8)), (std::vector<DWORD>{0}));  // small beams select girders
    EXPECT_EQ(Plain(kAll, 3).GetSize(), 0);                     // a code without class
    // The short forms use the default code and the current floor.
    EXPECT_EQ(Ids(b.ms.IsHit(view, kAll)), (std::vector<DWORD>{0}));
}

TEST_F(HitTest, ExceptionInATaskReachesTheCaller) {
    for (int i = 0; i < 6; ++i) Put<TestGirder>(b.f1);
    static_cast<Probe<TestGirder>*>(b.ms.GetDataByIndex(4))->fail = true;
    for (int t : {1, 8}) {
        SMaterials::s_nHitThreads = t;
        EXPECT_THROW(Rect(kAll), std::runtime_error) << t;
        EXPECT_THROW(Plain(kAll), std::runtime_error) << t;
    }
}
