// Builds the picker's condition from arbitrary settings: the first bytes
// choose the switches, the date type and a few IDs, the rest is the name
// filter's text (UTF-16). Whatever the text holds, the condition that runs
// must stay one clause and every value must be a bound parameter: one '?'
// per value, one LIKE per word. (The shown text follows SQL Server's quoting
// only: a backslash before a quote reads differently on engines with
// backslash escapes, which is why it is never run.)
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/db/dialect.h"
#include "portfolio/picker/pickeroptions.h"

using namespace portfolio;

namespace {

size_t Count(const CStringW& text, const char16_t* what) {
    size_t n = 0;
    for (int at = text.Find(what); at >= 0; at = text.Find(what, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    SPickerOptions o;
    const uint8_t flags = data[0];
    o.EnableProjectName = (flags & 1) != 0;
    o.EnableOrdererName = (flags & 2) != 0;
    o.EnablePrefecture = (flags & 4) != 0;
    o.DateType = (flags >> 3) & 3;
    for (int i = 0; i < (data[1] & 7); ++i) o.OrdererIDs.Add(static_cast<DWORD>(data[1]) * 0x01010101u + i);
    for (int i = 0; i < (data[2] & 7); ++i) o.PrefectureIDs.Add(static_cast<DWORD>(data[2] % 47 + i));
    o.BeforeDate = COleDateTimeSpan(static_cast<double>(data[3]) * ((flags & 0x80) ? 100000.0 : 1.0));
    o.StartDate = COleDateTime(2024, 1, 1 + data[3] % 28, 0, 0, 0);
    o.EndDate = COleDateTime(2024, 2, 1, 0, 0, 0);

    std::u16string name;
    for (size_t i = 4; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) c = u' ';
        name.push_back(c);
    }
    o.ProjectName = CStringW(name.c_str());

    const SProjectFilter f = SetupFilter(o, COleDateTime(2024, 5, 6, 7, 8, 9));
    if (platform::db::HasStatementSeparator(f.where.View())) abort();
    if (Count(f.where, u"?") != f.params.size()) abort();
    // The only literal of the bound form is the LIKE escape character.
    if (Count(f.where, u"'") != 2 * Count(f.where, u"escape '!'")) abort();
    const size_t words = o.EnableProjectName ? static_cast<size_t>(NameWords(o.ProjectName).GetSize()) : 0;
    if (Count(f.where, u"[Name] like ?") != words) abort();
    for (size_t i = 0; i < words; ++i) {
        const std::u16string& p = f.params[i].s;
        if (p.size() < 2 || p.front() != u'%' || p.back() != u'%') abort();
    }
    return 0;
}
