// Rectangle arithmetic, colours and the sizes of the structs stored raw.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <thread>

#include "platform/core/lasterror.h"
#include "platform/core/types.h"

TEST(Types, StoredLayouts) {
    EXPECT_EQ(offsetof(PaneBayWindowState, maximized), 16u);
    EXPECT_EQ(offsetof(PaneBayWindowState, id), 20u);
    EXPECT_EQ(offsetof(SYSTEMTIME, wDayOfWeek), 4u);
    EXPECT_EQ(offsetof(TIMESTAMP_STRUCT, fraction), 12u);
    EXPECT_EQ(offsetof(GUID, Data4), 8u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biClrImportant), 36u);
}

TEST(Types, Colours) {
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412u), 0x12);
    EXPECT_EQ(GetGValue(0x00563412u), 0x34);
    EXPECT_EQ(GetBValue(0x00563412u), 0x56);
    EXPECT_EQ(PALETTERGB(1, 2, 3), 0x02030201u);
}

TEST(Types, RectArithmetic) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));  // right and bottom excluded
    EXPECT_FALSE(r.PtInRect(CPoint(10, 60)));
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));  // integer division

    struct {
        CRect a, b, inter, uni;
        bool interOk;
    } rows[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, false},  // touching only
        {{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, {0, 0, 10, 10}, false},     // an empty operand
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    };
    for (const auto& c : rows) {
        CRect i, u;
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.interOk);
        EXPECT_EQ(i, c.inter);
        u.UnionRect(&c.a, &c.b);
        EXPECT_EQ(u, c.uni);
    }
    CRect n(30, 40, 10, 20);
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(10, 20, 30, 40));
    n.InflateRect(1, 2);
    EXPECT_EQ(n, CRect(9, 18, 31, 42));
    n.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(n, CRect(10, 20, 28, 38));
    n.OffsetRect(-10, -20);
    EXPECT_EQ(n, CRect(0, 0, 18, 18));
    EXPECT_TRUE(CRect().IsRectNull());
}

TEST(Types, LastErrorBelongsToTheThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    DWORD other = 12345;
    std::thread t([&] {
        other = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
    });
    t.join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ErrnoToLastError(ENOENT), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ErrnoToLastError(ENOSPC), static_cast<DWORD>(ERROR_DISK_FULL));
}
