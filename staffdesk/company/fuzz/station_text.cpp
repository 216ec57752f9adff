// Reads arbitrary UTF-16 text as a company's department list: no department
// may carry a separator in its texts after a rewrite, and the rewritten text
// reads back to the same list.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "staffdesk/company/companylist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CStringW text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t c;
        std::memcpy(&c, data + i, 2);
        if (c == 0) break;  // texts from the database end at their terminator
        text += c;
    }
    SCompanyList company;
    company.m_StationList = text;
    company.ReadStationList();
    if (!company.WriteStationList()) return 0;  // a text with a separator inside a field cannot be written
    const CStringW written = company.m_StationList;
    SCompanyList again;
    again.m_StationList = written;
    again.ReadStationList();
    if (!again.WriteStationList() || again.m_StationList != written) std::abort();
    for (int i = 0; i < company.GetStationCount(); ++i) {
        SStationList* s = company.GetStationAt(i);
        if (s->m_pCompany != &company) std::abort();
    }
    CString name = text;
    SCompanyList::CorrectName(name);
    return 0;
}
