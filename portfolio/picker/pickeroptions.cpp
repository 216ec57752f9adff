#include "portfolio/picker/pickeroptions.h"

#include <algorithm>

#include "morv/registry.h"
#include "morv/text.h"

namespace portfolio {

namespace {

using platform::db::DbValue;

constexpr const char16_t* kApplication = u"ProjectManager";
constexpr const char16_t* kCompany = u"Morv";
constexpr const char16_t* kSetting = u"Setting";
constexpr const char16_t* kOption = u"Option";
constexpr const char16_t* kOrdererIDs = u"OrdererIDs";
constexpr const char16_t* kPrefectureIDs = u"PrefectureIDs";
constexpr const char16_t* kWidthNames[kColumnCount] = {u"PlanTypeWidth", u"ProjectNameWidth", u"OrdererNameWidth",
                                                       u"PrefectureWidth", u"DateWidth", u"CreateWidth",
                                                       u"UpdateWidth", u"CheckWidth"};
// A damaged Size must not make loading walk billions of values.
constexpr UINT kMaxListSize = 4096;

bool OpenKey(SRegKey& key) { return key.Open(kApplication, kCompany, HKEY_CURRENT_USER); }

void LoadList(SRegKey& key, const char16_t* section, const char16_t* itemFormat, SArray<DWORD>& out) {
    const UINT size = std::min(key.GetInt(section, u"Size", 0), kMaxListSize);
    out.RemoveAll();
    for (UINT i = 0; i < size; ++i) {
        CStringW name;
        name.Format(itemFormat, static_cast<int>(i));
        out.Add(key.GetInt(section, name, kNoProject));
    }
}

void SaveList(SRegKey& key, const char16_t* section, const char16_t* itemFormat, const SArray<DWORD>& ids) {
    key.WriteInt(section, u"Size", static_cast<UINT>(ids.GetSize()));
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CStringW name;
        name.Format(itemFormat, static_cast<int>(i));
        key.WriteInt(section, name, ids[i]);
    }
}

// A text value inside '...' of the shown condition: quotes doubled; with
// `like`, the LIKE wildcards of SQL Server bracketed as well.
CStringW Literal(const CStringW& text, bool like) {
    CStringW r;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'\'') r += u"''";
        else if (like && (c == u'%' || c == u'_' || c == u'[')) {
            r += u'[';
            r += c;
            r += u']';
        } else r += c;
    }
    return r;
}

DbValue Int32(DWORD value) { return DbValue::FromInt(static_cast<int32_t>(value)); }

// The start of a date's day; false when the date is not a valid calendar date.
bool DayStart(const COleDateTime& date, DbValue& value) {
    if (date.GetStatus() != COleDateTime::valid) return false;
    TIMESTAMP_STRUCT ts{};
    if (!date.GetAsTimestamp(ts)) return false;
    ts.hour = ts.minute = ts.second = 0;
    ts.fraction = 0;
    value = DbValue::FromTimestamp(ts);
    return true;
}

CStringW DayText(const COleDateTime& date) { return date.Format(u"%Y/%m/%d"); }

// One "column = value" group joined by `joiner`.
void AppendIDs(SProjectFilter& f, const char16_t* column, const SArray<DWORD>& ids) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const char16_t* lead = i == 0 ? u" and ( " : u" or ";
        CStringW shown;
        shown.Format(u"%s%s = %d", lead, column, static_cast<int>(ids[i]));
        f.text += shown;
        f.where += CStringW(lead) + column + u" = ?";
        f.params.push_back(Int32(ids[i]));
    }
    f.text += u" )";
    f.where += u" )";
}

}  // namespace

const int SPickerSettings::kDefaultWidths[kColumnCount] = {80, 275, 170, 75, 120, 120, 120, 60};

SPickerSettings::SPickerSettings() { std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), Widths); }

void SPickerSettings::Load() {
    SRegKey key;
    if (!OpenKey(key)) return;
    ProjectID = key.GetInt(kSetting, u"ProjectID", kNoProject);
    Window = key.GetRect(kSetting, u"Window", CRect(0, 0, 0, 0));
    for (int c = 0; c < kColumnCount; ++c)
        Widths[c] = static_cast<int>(key.GetInt(kSetting, kWidthNames[c], static_cast<UINT>(kDefaultWidths[c])));

    SPickerOptions& o = Options;
    o.EnableProjectName = key.GetInt(kOption, u"EnableProjectName", 0) != 0;
    o.ProjectName = key.GetString(kOption, u"ProjectName", u"");
    o.EnableOrdererName = key.GetInt(kOption, u"EnableOrdererName", 0) != 0;
    o.EnablePrefecture = key.GetInt(kOption, u"EnablePrefecture", 0) != 0;
    o.DateType = static_cast<int>(key.GetInt(kOption, u"DateType", SPickerOptions::PastDays));
    o.BeforeDate.m_span = key.GetDouble(kOption, u"BeforeDate", 30.0);
    o.StartDate.m_dt = key.GetDouble(kOption, u"StartDate", 0.0);
    o.EndDate.m_dt = key.GetDouble(kOption, u"EndDate", 0.0);
    // Loaded values count as valid, whatever they hold.
    o.BeforeDate.SetStatus(COleDateTimeSpan::valid);
    o.StartDate.SetStatus(COleDateTime::valid);
    o.EndDate.SetStatus(COleDateTime::valid);
    LoadList(key, kOrdererIDs, u"OrdererID[%d]", o.OrdererIDs);
    LoadList(key, kPrefectureIDs, u"PrefectureID[%d]", o.PrefectureIDs);
}

void SPickerSettings::SaveSetting() const {
    SRegKey key;
    if (!OpenKey(key)) return;
    key.WriteInt(kSetting, u"ProjectID", ProjectID);
    key.WriteRect(kSetting, u"Window", Window);
    for (int c = 0; c < kColumnCount; ++c) key.WriteInt(kSetting, kWidthNames[c], static_cast<UINT>(Widths[c]));
}

void SPickerSettings::SaveOption() const {
    SRegKey key;
    if (!OpenKey(key)) return;
    const SPickerOptions& o = Options;
    key.WriteInt(kOption, u"EnableProjectName", o.EnableProjectName ? 1 : 0);
    key.WriteString(kOption, u"ProjectName", o.ProjectName.GetString());
    key.WriteInt(kOption, u"EnableOrdererName", o.EnableOrdererName ? 1 : 0);
    key.WriteInt(kOption, u"EnablePrefecture", o.EnablePrefecture ? 1 : 0);
    key.WriteInt(kOption, u"DateType", static_cast<UINT>(o.DateType));
    key.WriteDouble(kOption, u"BeforeDate", o.BeforeDate.m_span);
    key.WriteDouble(kOption, u"StartDate", o.StartDate.m_dt);
    key.WriteDouble(kOption, u"EndDate", o.EndDate.m_dt);
    SaveList(key, kOrdererIDs, u"OrdererID[%d]", o.OrdererIDs);
    SaveList(key, kPrefectureIDs, u"PrefectureID[%d]", o.PrefectureIDs);
}

CStringArray NameWords(const CStringW& text) {
    CStringArray words;
    DivideString(words, text, u' ', true);
    return words;
}

CStringW ContainsPattern(const CStringW& word) {
    CStringW r(u"%");
    for (int i = 0; i < word.GetLength(); ++i) {
        const char16_t c = word[i];
        if (c == u'%' || c == u'_' || c == u'[' || c == u'!') r += u'!';
        r += c;
    }
    r += u'%';
    return r;
}

SProjectFilter SetupFilter(const SPickerOptions& o, const COleDateTime& now) {
    SProjectFilter f;
    f.text = u"[ProjectID] >= 0";
    f.where = f.text;

    if (o.EnableProjectName) {
        const CStringArray words = NameWords(o.ProjectName);
        for (INT_PTR i = 0; i < words.GetSize(); ++i) {
            const char16_t* lead = i == 0 ? u" and ( " : u" and ";
            f.text += CStringW(lead) + u"[Name] like '%" + Literal(words[i], true) + u"%'";
            f.where += CStringW(lead) + u"[Name] like ? escape '!'";
            f.params.push_back(DbValue::FromText(std::u16string(ContainsPattern(words[i]).GetString())));
        }
        if (words.GetSize() > 0) {
            f.text += u" )";
            f.where += u" )";
        }
    }
    if (o.EnableOrdererName && o.OrdererIDs.GetSize() > 0) AppendIDs(f, u"[OrdererCompanyID]", o.OrdererIDs);
    if (o.EnablePrefecture && o.PrefectureIDs.GetSize() > 0) AppendIDs(f, u"[PrefectureID]", o.PrefectureIDs);

    if (o.DateType == SPickerOptions::PastDays) {
        COleDateTime from = now;
        if (o.BeforeDate.GetStatus() == COleDateTimeSpan::valid) from -= o.BeforeDate;
        else from.SetStatus(COleDateTime::invalid);
        DbValue v;
        f.valid = DayStart(from, v);
        f.text += u" and [OrderedDate] >= '" + Literal(DayText(from), false) + u"'";
        f.where += u" and [OrderedDate] >= ?";
        f.params.push_back(v);
    } else if (o.DateType == SPickerOptions::Period) {
        DbValue from, to;
        f.valid = DayStart(o.StartDate, from) && DayStart(o.EndDate, to);
        f.text += u" and ( [OrderedDate] >= '" + Literal(DayText(o.StartDate), false) + u"' and [OrderedDate] < '" +
                  Literal(DayText(o.EndDate), false) + u"' )";
        f.where += u" and ( [OrderedDate] >= ? and [OrderedDate] < ? )";
        f.params.push_back(from);
        f.params.push_back(to);
    }
    return f;
}

CStringW NextSort(int column, const CStringW& current) {
    struct Toggle {
        const char16_t* compared;
        const char16_t* whenEqual;
        const char16_t* otherwise;
    };
    static const Toggle toggles[kColumnCount] = {
        {nullptr, nullptr, nullptr},
        {u"[Name]", u"[Name] DESC", u"[Name]"},
        {u"[OrdererCompanyID]", u"[OrdererCompanyID] DESC", u"[OrdererCompanyID]"},
        {u"[PrefectureID]", u"[PrefectureID] DESC", u"[PrefectureID]"},
        {u"[OrderedDate]", u"[OrderedDate] DESC", u"[OrderedDate]"},
        {u"[CreatedDate]", u"[CreatedDate] DESC", u"[CreatedDate]"},
        {u"[UpdatedDate] DESC", u"[UpdatedDate]", u"[UpdatedDate] DESC"},
        {nullptr, nullptr, nullptr},
    };
    if (column < 0 || column >= kColumnCount || toggles[column].compared == nullptr) return current;
    const Toggle& t = toggles[column];
    return CStringW(current.Compare(t.compared) == 0 ? t.whenEqual : t.otherwise);
}

bool IsUsableWindowRect(const CRect& rect) {
    const LONG w = rect.Width(), h = rect.Height();
    return !rect.IsRectEmpty() && w >= 1 && w < 2000 && h >= 1 && h < 2000;
}

void ClampSizing(int edge, CRect& rect) {
    const bool left = edge == EdgeLeft || edge == EdgeTopLeft || edge == EdgeBottomLeft;
    const bool right = edge == EdgeRight || edge == EdgeTopRight || edge == EdgeBottomRight;
    const bool top = edge == EdgeTop || edge == EdgeTopLeft || edge == EdgeTopRight;
    const bool bottom = edge == EdgeBottom || edge == EdgeBottomLeft || edge == EdgeBottomRight;
    if (rect.Width() < kMinWindowWidth) {
        if (left) rect.left = rect.right - kMinWindowWidth;
        if (right) rect.right = rect.left + kMinWindowWidth;
    }
    if (rect.Height() < kMinWindowHeight) {
        if (top) rect.top = rect.bottom - kMinWindowHeight;
        if (bottom) rect.bottom = rect.top + kMinWindowHeight;
    }
}

void SPickerLayout::Record(const CSize& client, const CRect (&c)[ControlCount]) {
    const LONG centre = client.cx / 2;
    const CRect& l = c[List];
    m_margins[List] = CRect(l.left, l.top, client.cx - l.right, client.cy - l.bottom);
    const CRect& n = c[NameBox];
    m_margins[NameBox] = CRect(n.left, n.top, centre - n.right, n.Height());
    const CRect& k = c[CompanyBox];
    m_margins[CompanyBox] = CRect(k.left - centre, k.top, client.cx - k.right, k.Height());
    for (int b : {OptionButton, OpenButton, CancelButton})
        m_margins[b] = CRect(client.cx - c[b].left, client.cy - c[b].top, c[b].Width(), c[b].Height());
}

void SPickerLayout::Place(const CSize& client, CRect (&c)[ControlCount]) const {
    const LONG centre = client.cx / 2;
    const CRect& l = m_margins[List];
    c[List] = CRect(l.left, l.top, client.cx - l.right, client.cy - l.bottom);
    const CRect& n = m_margins[NameBox];
    c[NameBox] = CRect(n.left, n.top, centre - n.right, n.top + n.bottom);
    const CRect& k = m_margins[CompanyBox];
    c[CompanyBox] = CRect(centre + k.left, k.top, client.cx - k.right, k.top + k.bottom);
    for (int b : {OptionButton, OpenButton, CancelButton}) {
        const CRect& m = m_margins[b];
        c[b] = CRect(client.cx - m.left, client.cy - m.top, client.cx - m.left + m.right, client.cy - m.top + m.bottom);
    }
}

}  // namespace portfolio
