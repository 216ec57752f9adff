// One Internet mail message: the header fields on top of the MIME entity
// that holds the body and the attachments.
#pragma once

#include "morv/containers.h"
#include "morv/mail/mailaddress.h"
#include "morv/mail/mailcontent.h"
#include "platform/core/types.h"

class SMailInfo : public SMailContent {
    DECLARE_DYNAMIC(SMailInfo)

public:
    enum { kVersion = 12 };

    SMailInfo();
    // A new message with a subject; replying to `original` carries its
    // references on and adds its message ID.
    SMailInfo(const CStringW& subject, SMailInfo* original);

    bool AddFrom(const CStringA& address, const CStringA& name);
    bool AddTo(const CStringA& address, const CStringA& name);
    bool AddCc(const CStringA& address, const CStringA& name);
    bool AddBcc(const CStringA& address, const CStringA& name);

    bool Create(const CStringW& body, const CStringArray& attachments);
    bool Create(const CStringW& body, const CStringW& attachment);
    CStringA MakeMessageID(const char* domain);
    CStringW GetAllReceived() const;

    bool WriteHeader(CStringA& text);
    bool WriteMessage(CStringA& text) override;
    bool WriteFile(FILE* fp) override;
    bool ReadHeader(CStringA name, CStringA value) override;
    bool ReadFile(FILE* fp);
    void Serialize(CArchive& ar) override;
    // Logs in over SMTP, sends this message through a temporary file and logs out.
    bool Send(const CStringA& server, int port, HWND wnd);

    CStringArray m_aReceived;
    CStringA m_strMessageID;
    CStringA m_strInReplyTo;
    CArray<CStringA, const CStringA&> m_aReferences;
    CStringA m_strDate;
    SMailAddress m_ReturnPath;
    SArray<SMailAddress> m_aFrom;
    SArray<SMailAddress> m_aReplyTo;
    SArray<SMailAddress> m_aTo;
    SArray<SMailAddress> m_aCc;
    SArray<SMailAddress> m_aBcc;
    CStringW m_strOrganization;
    CStringA m_strMailer;
    CStringA m_strLanguage;
    CStringA m_strMimeVersion;
    CStringA m_strSubject;
    CStringA m_strComments;
    CStringA m_strKeywords;
};
