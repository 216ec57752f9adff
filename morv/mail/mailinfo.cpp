#include "morv/mail/mailinfo.h"

#include <cstdlib>
#include <ctime>

#include "morv/kana.h"
#include "morv/mail/encoders.h"
#include "morv/text.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/os/uihook.h"

IMPLEMENT_DYNAMIC(SMailInfo, SMailContent)

namespace {

CStringA MailerName() {
    CStringA name;
    UnicodeToMBSC(name, platform::os::ApplicationName().GetString());
    return name;
}

bool AddAddress(SArray<SMailAddress>& list, const CStringA& address, const CStringA& name) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
        if (list[i].m_strAddress == address) return false;
    list.Add(SMailAddress(address, name));
    return true;
}

void AppendList(CStringA& text, const char* field, const SArray<SMailAddress>& list, bool always) {
    if (list.GetSize() == 0 && !always) return;
    text += field;
    text += ": ";
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (i > 0) text += ", ";
        text += list[i].Write();
    }
    text += "\r\n";
}

// A header value on one line: a line break inside it would start a header of
// the caller's choosing, so breaks become blanks.
CStringA OneLine(CStringA value) {
    value.Replace('\r', ' ');
    value.Replace('\n', ' ');
    return value;
}

void AppendField(CStringA& text, const char* field, const CStringA& value) {
    if (!value.IsEmpty()) text.AppendFormat("%s: %s\r\n", field, OneLine(value).GetString());
}

void ReadList(SArray<SMailAddress>& list, const CStringA& value) {
    CArray<CStringA, const CStringA&> pieces;
    DivideString(pieces, value, ",", true);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        SMailAddress a;
        if (a.Read(pieces[i])) list.Add(a);
    }
}

void WriteCount(CArchive& ar, INT_PTR n) { ar.WriteCount(static_cast<DWORD_PTR>(n)); }

DWORD_PTR ReadCount(CArchive& ar, int version, ULONGLONG minBytes) {
    DWORD_PTR n;
    if (version >= 12) {
        n = ar.ReadCount();
    } else {
        int v = 0;
        ar >> v;
        if (v < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        n = static_cast<DWORD_PTR>(v);
    }
    ar.CheckCount(n, minBytes);
    return n;
}

void WriteList(CArchive& ar, const SArray<SMailAddress>& list) {
    WriteCount(ar, list.GetSize());
    for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i].WriteData(ar);
}

void ReadList(CArchive& ar, SArray<SMailAddress>& list, int version) {
    const DWORD_PTR n = ReadCount(ar, version, 2);
    list.RemoveAll();
    for (DWORD_PTR i = 0; i < n; ++i) {
        SMailAddress a;
        a.ReadData(ar);
        list.Add(a);
    }
}

}  // namespace

SMailInfo::SMailInfo() : m_strMailer(MailerName()) {}

SMailInfo::SMailInfo(const CStringW& subject, SMailInfo* original) : m_strMailer(MailerName()) {
    UnicodeToMBSC(m_strSubject, subject.GetString());
    if (original != nullptr) {
        m_aReferences.Copy(original->m_aReferences);
        m_aReferences.Add(original->m_strMessageID);
        m_strInReplyTo = original->m_strMessageID;
    }
}

bool SMailInfo::AddFrom(const CStringA& address, const CStringA& name) { return AddAddress(m_aFrom, address, name); }
bool SMailInfo::AddTo(const CStringA& address, const CStringA& name) { return AddAddress(m_aTo, address, name); }
bool SMailInfo::AddCc(const CStringA& address, const CStringA& name) { return AddAddress(m_aCc, address, name); }
bool SMailInfo::AddBcc(const CStringA& address, const CStringA& name) { return AddAddress(m_aBcc, address, name); }

bool SMailInfo::Create(const CStringW& body, const CStringArray& attachments) {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_strMimeVersion = "1.0";
    m_strLanguage = "jp";
    if (now.IsValid()) {
        static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const int64_t unixNow = Clock().NowUnixMicroseconds() / 1000000;
        const long west = -static_cast<long>(Clock().UtcOffsetSeconds(unixNow));
        const long a = west < 0 ? -west : west;
        m_strDate.Format("%s, %d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[now.GetDayOfWeek() - 1], now.GetDay(),
                         kMonths[now.GetMonth() - 1], now.GetYear(), now.GetHour(), now.GetMinute(), now.GetSecond(),
                         west > 0 ? '-' : '+', static_cast<int>(a / 3600), static_cast<int>(a / 60 % 60));
    }
    CStringW text = body;
    SingleToMulti(text, 8);
    text.Replace(u"\t", u"    ");
    if (attachments.GetSize() == 0) return CreateText(text, u"plain", u"iso-2022-jp");
    CreateMultipart(static_cast<int>(attachments.GetSize()) + 1);
    m_aContent[0]->CreateText(text, u"plain", u"iso-2022-jp");
    for (INT_PTR i = 0; i < attachments.GetSize(); ++i)
        if (!m_aContent[i + 1]->CreateApplication(attachments[i], false)) return false;
    return true;
}

bool SMailInfo::Create(const CStringW& body, const CStringW& attachment) {
    CStringArray list;
    if (!attachment.IsEmpty()) list.Add(attachment);
    return Create(body, list);
}

CStringA SMailInfo::MakeMessageID(const char* domain) {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    CStringA stamp;
    stamp.Format("%04d%02d%02d%02d%02d%02d", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                 now.GetMinute(), now.GetSecond());
    std::srand(static_cast<unsigned>(std::clock()));
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | (static_cast<unsigned>(std::rand()) & 0xFF);
    m_strMessageID.Format("<%s.%08x@%s>", stamp.GetString(), value, domain != nullptr ? domain : "");
    return m_strMessageID;
}

CStringW SMailInfo::GetAllReceived() const {
    CStringW all;
    for (INT_PTR i = 0; i < m_aReceived.GetSize(); ++i) {
        if (i > 0) all += u'\n';
        all += m_aReceived[i];
    }
    return all;
}

bool SMailInfo::WriteHeader(CStringA& text) {
    AppendList(text, "From", m_aFrom, true);
    AppendList(text, "To", m_aTo, false);
    AppendList(text, "Cc", m_aCc, false);
    AppendList(text, "Reply-To", m_aReplyTo, false);
    AppendField(text, "Message-ID", m_strMessageID);
    AppendField(text, "In-Reply-To", m_strInReplyTo);
    if (m_aReferences.GetSize() > 0) {
        CStringA refs;
        ConcatString(refs, m_aReferences, ", ");
        text.AppendFormat("References: %s\r\n", OneLine(refs).GetString());
    }
    AppendField(text, "Date", m_strDate);
    CStringA subject = m_strSubject;
    EncodeHeader(subject, "iso-2022-jp");
    text.AppendFormat("Subject: %s\r\n", OneLine(subject).GetString());
    AppendField(text, "MIME-Version", m_strMimeVersion);
    AppendField(text, "X-Mailer", m_strMailer);
    AppendField(text, "Comments", m_strComments);
    AppendField(text, "Keywords", m_strKeywords);
    return true;
}

bool SMailInfo::WriteMessage(CStringA& text) {
    text.Empty();
    WriteHeader(text);
    return SMailContent::WriteMessage(text);
}

bool SMailInfo::WriteFile(FILE* fp) {
    CStringA header;
    WriteHeader(header);
    WriteString(header, fp);
    if (!SMailContent::WriteFile(fp)) return false;
    WriteString("\r\n\r\n", fp);
    return true;
}

bool SMailInfo::ReadHeader(CStringA name, CStringA value) {
    auto is = [&](const char* n) { return name.CompareNoCase(n) == 0; };
    if (is("Return-Path")) {
        m_ReturnPath.Read(value);
    } else if (is("Received")) {
        CStringW w;
        MBSCToUnicode(w, value.GetString());
        m_aReceived.Add(w);
    } else if (is("Message-ID")) {
        m_strMessageID = value;
    } else if (is("In-Reply-To")) {
        m_strInReplyTo = value;
    } else if (is("References")) {
        DivideString(m_aReferences, value, ",", true);
    } else if (is("Date")) {
        m_strDate = value;
    } else if (is("From")) {
        ReadList(m_aFrom, value);
    } else if (is("Reply-To")) {
        ReadList(m_aReplyTo, value);
    } else if (is("To")) {
        ReadList(m_aTo, value);
    } else if (is("Cc")) {
        ReadList(m_aCc, value);
    } else if (is("Organization")) {
        DecodeHeader(value);
        MBSCToUnicode(m_strOrganization, value.GetString());
    } else if (is("X-Mailer")) {
        m_strMailer = value;
    } else if (is("X-Accept-Language")) {
        m_strLanguage = value;
    } else if (is("MIME-Version")) {
        m_strMimeVersion = value;
    } else if (is("Subject")) {
        DecodeHeader(value);
        m_strSubject = value;
    } else if (is("Comments")) {
        m_strComments = value;
    } else if (is("Keywords")) {
        m_strKeywords = value;
    } else {
        return SMailContent::ReadHeader(name, value);
    }
    return true;
}

bool SMailInfo::ReadFile(FILE* fp) { return SMailContent::ReadFile(fp, nullptr, nullptr); }

void SMailInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(kVersion);
        m_ReturnPath.WriteData(ar);
        WriteCount(ar, m_aReceived.GetSize());
        for (INT_PTR i = 0; i < m_aReceived.GetSize(); ++i) ar << m_aReceived[i];
        ar << m_strMessageID << m_strInReplyTo;
        WriteCount(ar, m_aReferences.GetSize());
        for (INT_PTR i = 0; i < m_aReferences.GetSize(); ++i) ar << m_aReferences[i];
        ar << m_strOrganization;
        WriteList(ar, m_aFrom);
        WriteList(ar, m_aTo);
        WriteList(ar, m_aCc);
        WriteList(ar, m_aBcc);
        WriteList(ar, m_aReplyTo);
        ar << m_strMailer << m_strLanguage << m_strMimeVersion << m_strDate << m_strSubject << m_strComments
           << m_strKeywords;
        WriteData(ar, kVersion);
        return;
    }
    int version = 0;
    ar >> version;
    if (version >= 11) {
        m_ReturnPath.ReadData(ar);
        DWORD_PTR n = ReadCount(ar, version, 1);
        m_aReceived.RemoveAll();
        for (DWORD_PTR i = 0; i < n; ++i) {
            CStringW s;
            ar >> s;
            m_aReceived.Add(s);
        }
        ar >> m_strMessageID >> m_strInReplyTo;
        n = ReadCount(ar, version, 1);
        m_aReferences.RemoveAll();
        for (DWORD_PTR i = 0; i < n; ++i) {
            CStringA s;
            ar >> s;
            m_aReferences.Add(s);
        }
        ar >> m_strOrganization;
        ReadList(ar, m_aFrom, version);
        ReadList(ar, m_aTo, version);
        ReadList(ar, m_aCc, version);
        ReadList(ar, m_aBcc, version);
        ReadList(ar, m_aReplyTo, version);
        ar >> m_strMailer >> m_strLanguage >> m_strMimeVersion >> m_strDate >> m_strSubject >> m_strComments >>
            m_strKeywords;
    } else {
        int n = 0;
        ar >> n;
        if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(n), 1);
        m_aReceived.RemoveAll();
        for (int i = 0; i < n; ++i) {
            CStringW s;
            ar >> s;
            m_aReceived.Add(s);
        }
        m_aFrom.SetSize(1);
        m_aReplyTo.SetSize(1);
        m_aTo.SetSize(1);
        m_aCc.RemoveAll();
        m_aBcc.RemoveAll();
        ar >> m_strMessageID >> m_strDate;
        m_aTo[0].ReadData(ar);
        m_aReplyTo[0].ReadData(ar);
        m_aFrom[0].ReadData(ar);
        ar >> m_strOrganization >> m_strMailer >> m_strLanguage >> m_strMimeVersion >> m_strSubject;
        if (m_aReplyTo[0].m_strAddress.IsEmpty()) m_aReplyTo.RemoveAll();
    }
    ReadData(ar, version);
}
