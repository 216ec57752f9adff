#include "morv/mail/mailaddress.h"

#include "morv/mail/encoders.h"

bool SMailAddress::Read(const CStringA& text) {
    const int lt = text.Find('<');
    const int gt = text.Find('>');
    if (lt < 0 && gt < 0) {
        m_strName.Empty();
        m_strAddress = text;
        return true;
    }
    if (gt < 0 || (lt >= 0 && lt > gt)) return false;
    const int start = lt < 0 ? 0 : lt + 1;
    m_strAddress = text.Mid(start, gt - start);
    CStringA name = lt < 0 ? CStringA() : text.Left(lt);
    DecodeHeader(name);
    name.Trim(' ');
    name.Trim('"');
    m_strName = name;
    return true;
}

bool SMailAddress::Write(CStringA& text) const {
    if (m_strAddress.IsEmpty()) return false;
    CStringA name = m_strName;
    if (!name.IsEmpty()) {
        name.Trim(' ');
        EncodeHeader(name, "iso-2022-jp");
    }
    text.Format("%s <%s>", name.GetString(), m_strAddress.GetString());
    return true;
}

CStringA SMailAddress::Write() const {
    CStringA text;
    Write(text);
    return text;
}

void SMailAddress::WriteData(CArchive& ar) const { ar << m_strAddress << m_strName; }

void SMailAddress::ReadData(CArchive& ar) { ar >> m_strAddress >> m_strName; }
