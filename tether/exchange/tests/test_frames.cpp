// Request and reply frames byte by byte, written by hand from the protocol.
#include <gtest/gtest.h>

#include "tether/exchange/protocol.h"

using tether::Bytes;

namespace {

TEST(ExchangeFrames, StatusRequestIsSixteenBytes) {
    EXPECT_EQ(tether::MakeStatusRequest(0x12345678),
              (Bytes{0x10, 0, 0, 0, 0x05, 0, 0, 0, 0x0D, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}));
    // No project: the "none" ID.
    EXPECT_EQ(tether::MakeStatusRequest(tether::kNoID),
              (Bytes{0x10, 0, 0, 0, 0x05, 0, 0, 0, 0x0D, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(ExchangeFrames, UploadRequestLongForm) {
    const DWORD ids[] = {0x01020304, 7};
    EXPECT_EQ(tether::MakeUploadRequest(100, ids, 2),
              (Bytes{0x20, 0, 0, 0,  0x05, 0, 0, 0,  0x0C, 0, 0, 0,  0x64, 0, 0, 0,  0, 0, 0, 0,
                     0x02, 0, 0, 0,  0x04, 0x03, 0x02, 0x01,  0x07, 0, 0, 0}));
    // 24 + 4n bytes for n buildings.
    EXPECT_EQ(tether::MakeUploadRequest(100, nullptr, 0),
              (Bytes{0x18, 0, 0, 0, 0x05, 0, 0, 0, 0x0C, 0, 0, 0, 0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tether::MakeUploadRequest(100, ids, -1).empty());
    EXPECT_TRUE(tether::MakeUploadRequest(100, nullptr, 3).empty());
}

TEST(ExchangeFrames, DeleteRequest) {
    const DWORD ids[] = {9, 0x7FFFFFFE, 3};
    EXPECT_EQ(tether::MakeDeleteRequest(0x0A0B0C0D, ids, 3),
              (Bytes{0x20, 0, 0, 0,  0x05, 0, 0, 0,  0x13, 0, 0, 0,  0x0D, 0x0C, 0x0B, 0x0A,  0x03, 0, 0, 0,
                     0x09, 0, 0, 0,  0xFE, 0xFF, 0xFF, 0x7F,  0x03, 0, 0, 0}));
    EXPECT_EQ(tether::MakeDeleteRequest(1, nullptr, 0).size(), 20u);
}

TEST(ExchangeFrames, Replies) {
    // An empty text is its NUL alone: total 14, text length 2.
    EXPECT_EQ(tether::MakeReply(tether::ReplySuccess, CString()),
              (Bytes{0x0E, 0, 0, 0, 0x10, 0, 0, 0, 0x02, 0, 0, 0, 0, 0}));
    // "0.5" as progress: 2 * 3 + 14 bytes.
    EXPECT_EQ(tether::MakeReply(tether::ReplyProgress, CString(u"0.5")),
              (Bytes{0x14, 0, 0, 0, 0x0E, 0, 0, 0, 0x08, 0, 0, 0, '0', 0, '.', 0, '5', 0, 0, 0}));
    // Japanese text as UTF-16LE: "失敗" is U+5931 U+6557.
    EXPECT_EQ(tether::MakeReply(tether::ReplyRequestFailed, CString(u"失敗")),
              (Bytes{0x12, 0, 0, 0, 0x11, 0, 0, 0, 0x06, 0, 0, 0, 0x31, 0x59, 0x57, 0x65, 0, 0}));
}

TEST(ExchangeFrames, ReplyTextStopsAtTheFirstNul) {
    const BYTE bytes[] = {'a', 0, 0x42, 0x30, 0, 0, 'z', 0};
    EXPECT_EQ(tether::ReplyText(bytes, sizeof bytes), CString(u"aあ"));
    // Without a NUL the text runs to the end; an odd last byte is left out.
    EXPECT_EQ(tether::ReplyText(bytes, 5), CString(u"aあ"));
    EXPECT_EQ(tether::ReplyText(bytes, 3), CString(u"a"));
    EXPECT_EQ(tether::ReplyText(bytes, 0), CString());
}

TEST(ExchangeFrames, FinalReplies) {
    for (int type = 0; type < 30; ++type)
        EXPECT_EQ(tether::IsFinalReply(type), type == 16 || type == 17 || type == 18) << type;
}

}  // namespace
