// Transfer containers: items, typed reading and the written form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tether/transfer/transfercontainer.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Written(const TransferContainer2& c) {
    Bytes out(static_cast<size_t>(c.GetWrittenSize()), 0xCC);
    EXPECT_EQ(c.Write(out.data()), static_cast<int>(out.size()));
    return out;
}

TEST(TransferContainer, WrittenForm) {
    TransferContainer2 empty;
    EXPECT_EQ(Written(empty), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(empty.GetTotalBytes(), 0);

    TransferContainer2 c;
    const BYTE three[] = {0xA1, 0xB2, 0xC3};
    c.Add(three, 3);
    EXPECT_EQ(Written(c), (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 0xA1, 0xB2, 0xC3}));
    c.Add(nullptr, 0);
    const BYTE one[] = {0x7F};
    c.Add(one, 1);
    EXPECT_EQ(Written(c), (Bytes{3, 0, 0, 0, 3, 0, 0, 0, 0xA1, 0xB2, 0xC3, 0, 0, 0, 0, 1, 0, 0, 0, 0x7F}));
    EXPECT_EQ(c.GetTotalBytes(), 0);
}

TEST(TransferContainer, TypedItems) {
    const double value = -1234.5625;
    TransferContainer2::Item d(&value, 8);
    EXPECT_EQ(d.GetDouble(), value);
    EXPECT_EQ(d.GetSize(), 12);

    const BYTE intBytes[] = {0x78, 0x56, 0x34, 0x12, 0xFF};
    TransferContainer2::Item i(intBytes, 5);
    EXPECT_EQ(i.GetInt(), 0x12345678);
    EXPECT_EQ(i.GetByte(), 0x78);
    BYTE out[9] = {};
    EXPECT_EQ(i.Write(out), 9);
    EXPECT_EQ(Bytes(out, out + 9), (Bytes{5, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0xFF}));

    const BYTE text[] = {'O', 0, 'K', 0, 0, 0, 'x', 0};
    EXPECT_EQ(TransferContainer2::Item(text, 8).GetString(), CString(u"OK"));
    // A text without its NUL ends with the item.
    EXPECT_EQ(TransferContainer2::Item(text, 3).GetString(), CString(u"O"));

    // Bytes an item does not hold count as zero; an empty item reads 0.
    const BYTE two[] = {0x34, 0x12};
    EXPECT_EQ(TransferContainer2::Item(two, 2).GetInt(), 0x1234);
    const TransferContainer2::Item none;
    EXPECT_EQ(none.GetInt(), 0);
    EXPECT_EQ(none.GetByte(), 0);
    EXPECT_EQ(none.GetDouble(), 0.0);
    EXPECT_TRUE(none.GetString().IsEmpty());
    EXPECT_EQ(none.GetDtata(), nullptr);
    EXPECT_EQ(TransferContainer2::Item(two, -5).GetSize(), 4);
}

TEST(TransferContainer, CopiesOwnTheirBytes) {
    const BYTE bytes[] = {1, 2, 3, 4};
    TransferContainer2 a;
    a.Add(bytes, 4);
    a.Add(bytes, 2);
    TransferContainer2 b(a);
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_NE(b[0].GetDtata(), a[0].GetDtata());
    const BYTE other[] = {9};
    a[0].Copy(other, 1);
    EXPECT_EQ(b[0].GetInt(), 0x04030201);
    EXPECT_EQ(a[0].GetInt(), 9);

    // An item copied from its own bytes keeps them.
    b[1].Copy(b[1].GetDtata(), 2);
    EXPECT_EQ(b[1].GetInt(), 0x0201);

    b = a;
    EXPECT_EQ(Written(b), Written(a));

    TransferContainer2 moved(std::move(a));
    EXPECT_EQ(moved.GetCount(), 2);
    EXPECT_EQ(a.GetCount(), 0);  // NOLINT(bugprone-use-after-move): the moved-from container is empty
    b = std::move(moved);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(moved.GetCount(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_THROW(b[2], std::out_of_range);
}

}  // namespace
