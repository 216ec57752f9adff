// Exception texts, the bounded message copy, errno mapping and reporting
// through the installed handler.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/core/exceptions.h"

TEST(Exceptions, MessagesAndBoundedCopy) {
    const CFileException e(CFileException::fileNotFound, ENOENT, u"/tmp/a.kiv");
    EXPECT_EQ(e.GetMessageText(), u"ファイルが見つかりません。\r\n/tmp/a.kiv");
    char16_t buf[5] = {u'#', u'#', u'#', u'#', u'#'};
    EXPECT_TRUE(e.GetErrorMessage(buf, 4));
    EXPECT_EQ(buf[3], u'\0');
    EXPECT_EQ(buf[4], u'#');  // never past the given size
    EXPECT_FALSE(CUserException().GetErrorMessage(buf, 5));
    EXPECT_EQ(buf[0], u'\0');
    // every cause has its own text; unknown causes fall back to the generic one
    for (int cause = CArchiveException::none; cause <= CArchiveException::badSchema; ++cause)
        EXPECT_FALSE(CArchiveException(cause).GetMessageText().IsEmpty());
    EXPECT_EQ(CArchiveException(99).GetMessageText(), CArchiveException(CArchiveException::genericException).GetMessageText());
    EXPECT_STREQ(CMemoryException().what(), "メモリが不足しています。");
}

TEST(Exceptions, ErrnoCauses) {
    struct {
        int err, cause;
    } rows[] = {
        {ENOENT, CFileException::fileNotFound}, {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},  {ENOSPC, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles}, {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},          {EBUSY, CFileException::sharingViolation},
        {EINVAL, CFileException::genericException},
    };
    for (const auto& r : rows) EXPECT_EQ(CFileException::ErrnoToException(r.err), r.cause) << r.err;
    try {
        CFileException::ThrowErrno(EACCES, u"x");
        FAIL();
    } catch (CException& e) {
        auto* f = dynamic_cast<CFileException*>(&e);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_cause, CFileException::accessDenied);
        EXPECT_EQ(f->m_lOsError, EACCES);
        e.Delete();
    }
}

TEST(Exceptions, ReportGoesThroughTheHandler) {
    std::vector<CStringW> shown;
    auto old = SetExceptionReportHandler([&](const CStringW& text, UINT type) {
        shown.push_back(text);
        return static_cast<int>(type) + 1;
    });
    EXPECT_EQ(CInvalidArgException().ReportError(0x10), 0x11);
    RegisterStringResource(4711, u"既定のメッセージ");
    CUserException().ReportError(0, 4711);  // no text of its own: the resource
    SetExceptionReportHandler(old);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], u"無効な引数が渡されました。");
    EXPECT_EQ(shown[1], u"既定のメッセージ");
    EXPECT_THROW(AfxThrowArchiveException(CArchiveException::endOfFile), CArchiveException);
    EXPECT_THROW(AfxThrowDBException(1008), CDBException);
}
