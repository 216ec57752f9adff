#include "drawkit/plan/text.h"

#include <cmath>
#include <ctime>
#include <memory>

#include "drawkit/plan/document.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/view.h"
#include "object/vector.h"
#include "platform/core/clock.h"

IMPLEMENT_SERIAL(SPlanText, SPlanObject, kPlanSchema)

namespace {

GPoint2d Rotate(const GPoint2d& p, const GPoint2d& c, double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const GPoint2d d = p - c;
    return c + GPoint2d(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
}

CString Digits(const char* format, int value) {
    CString s;
    s.Format(CString(format).GetString(), value);
    return s;
}

// The placeholders of the display lines filled from one local time.
void FillPlaceholders(CString& line, const std::tm& t, bool valid) {
    if (line.Find(u'[') < 0) return;
    const int year = t.tm_year + 1900;
    const int month = t.tm_mon + 1;
    const CString invalid(u"Invalid DateTime");
    CString date;
    CString time;
    date.Format(u"%04d/%02d/%02d", year, month, t.tm_mday);
    time.Format(u"%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    const struct {
        const char16_t* tag;
        CString value;
    } fields[] = {
        {u"[Date]", date},
        {u"[YY]", Digits("%02d", year % 100)},
        {u"[YYYY]", Digits("%04d", year)},
        {u"[MM]", Digits("%02d", month)},
        {u"[M]", Digits("%d", month)},
        {u"[DD]", Digits("%02d", t.tm_mday)},
        {u"[D]", Digits("%d", t.tm_mday)},
        {u"[Time]", time},
        {u"[hh]", Digits("%02d", t.tm_hour)},
        {u"[h]", Digits("%d", t.tm_hour)},
        {u"[mm]", Digits("%02d", t.tm_min)},
        {u"[m]", Digits("%d", t.tm_min)},
        {u"[ss]", Digits("%02d", t.tm_sec)},
        {u"[s]", Digits("%d", t.tm_sec)},
    };
    for (const auto& f : fields) line.Replace(f.tag, valid ? f.value.GetString() : invalid.GetString());
    // The era year counts from 8 January 1989.
    const bool era = year > 1989 || (year == 1989 && (month > 1 || t.tm_mday >= 8));
    if (valid && era) line.Replace(u"[JY]", Digits("%d", year - 1988).GetString());
}

// The text cut at every line feed; with trim, each piece but the last loses
// its trailing carriage returns.
void SplitLines(const CString& text, bool trim, SArray<CString>& lines) {
    int start = 0;
    for (;;) {
        const int feed = text.Find(u'\n', start);
        if (feed < 0) {
            lines.Add(text.Mid(start));
            return;
        }
        CString piece = text.Mid(start, feed - start);
        if (trim) piece.TrimRight(u'\r');
        lines.Add(piece);
        start = feed + 1;
    }
}

}  // namespace

SPlanText::SPlanText() = default;

SPlanText::SPlanText(DWORD lineTypeID, SPlanColor color) : SPlanObject(lineTypeID, color) {}

SPlanText::SPlanText(const CString& text, const GPoint2d& point, double height, int anchor, const SRadian& angle,
                     DWORD lineTypeID, SPlanColor color)
    : SPlanObject(lineTypeID, color), m_strText(PlanKeptText(text)), m_Angle(angle), m_dHeight(height), m_nAnchor(anchor),
      m_nFocusPointID(static_cast<DWORD>(anchor)) {
    m_Position.x = point.x;
    m_Position.y = point.y;
}

SPlanText::SPlanText(const SPlanText& other) : SPlanObject(other) { CopyFields(other); }

SPlanText::~SPlanText() { delete m_pArrow; }

void SPlanText::CopyFields(const SPlanText& other) {
    m_strText = other.m_strText;
    m_Position = other.m_Position;
    m_nAnchor = other.m_nAnchor;
    m_Angle = other.m_Angle;
    m_dHeight = other.m_dHeight;
    m_dWidth = other.m_dWidth;
    m_nFocusPointID = other.m_nFocusPointID;
    m_nStyleID = other.m_nStyleID;
    LPoint2d* arrow = other.m_pArrow ? new LPoint2d(*other.m_pArrow) : nullptr;
    delete m_pArrow;
    m_pArrow = arrow;
}

void SPlanText::Copy(const SPlanObject* other) {
    const SPlanText* t = dynamic_cast<const SPlanText*>(other);
    if (!t || t == this) return;
    CopyFields(*t);
    SPlanObject::Copy(other);
}

SPlanObject& SPlanText::operator=(const SPlanObject& other) {
    const SPlanText* t = dynamic_cast<const SPlanText*>(&other);
    if (t == this) return *this;
    if (t) CopyFields(*t);
    return SPlanObject::operator=(other);
}

void SPlanText::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << int32_t(12);
        m_Position.Serialize(ar, 0);
        ar << int32_t(m_nAnchor) << m_Angle.GetRadian() << m_dHeight << PlanTextToStore(m_strText)
           << BYTE(m_pArrow ? 1 : 0);
        if (m_pArrow) m_pArrow->Serialize(ar, 0);
        return;
    }
    delete m_pArrow;
    m_pArrow = nullptr;
    int32_t version = 0;
    ar >> version;
    if (version < 12)
        m_Position.SerializeOld(ar);
    else
        m_Position.Serialize(ar, 0);
    double angle = 0.0;
    CStringA text;
    ar >> m_nAnchor >> angle >> m_dHeight >> text;
    m_Angle.SetRadian(angle);
    m_strText = PlanTextFromStore(text);
    bool present = false;
    if (version < 12) {
        DWORD flag = 0;
        ar >> flag;
        present = flag != 0;
    } else {
        BYTE flag = 0;
        ar >> flag;
        present = flag != 0;
    }
    if (present) {
        auto arrow = std::make_unique<LPoint2d>();
        if (version < 12)
            arrow->SerializeOld(ar);
        else
            arrow->Serialize(ar, 0);
        m_pArrow = arrow.release();
    }
    m_nFocusPointID = static_cast<DWORD>(m_nAnchor);
}

int SPlanText::ConvertText(SArray<CString>& lines) const {
    lines.RemoveAll();
    SplitLines(m_strText, true, lines);
    const int64_t utc = Clock().NowUnixMicroseconds() / 1000000;
    const time_t local = static_cast<time_t>(utc + Clock().UtcOffsetSeconds(utc));
    std::tm t{};
    const bool valid = gmtime_r(&local, &t) != nullptr && t.tm_year + 1900 >= 100 && t.tm_year + 1900 <= 9999;
    for (int i = 0; i < lines.GetSize(); ++i) FillPlaceholders(lines[i], t, valid);
    return static_cast<int>(lines.GetSize());
}

SArray<CString> SPlanText::ConvertText() const {
    SArray<CString> lines;
    ConvertText(lines);
    return lines;
}

const SPlanStyle* SPlanText::GetStyle() const {
    const SDrawkit* doc = GetDrawkit();
    return doc ? doc->GetStyle(m_nStyleID) : nullptr;
}

GVector2d SPlanText::Direction(const GBase& base) const { return GVector2d(GlobalAngle(base), false); }

SPlanText::Layout SPlanText::LayOut() const {
    Layout out;
    const GBase base = GetParentBase();
    const GVector2d d = Direction(base);
    out.block = SRectangle(GPoint2d(), GPoint2d(), d);
    ConvertText(out.lines);
    const SPlanStyle* style = GetStyle();
    if (!style) return out;
    const GPoint2d origin = m_Position.ToGlobal(base) * GetLayerScale();
    style->GetTextPosition(out.lines, m_dHeight, m_dWidth, origin, d, m_nAnchor, out.positions, out.lineRects,
                           out.block);
    out.laidOut = true;
    return out;
}

SRectangle SPlanText::GetBlock() const {
    if (m_pDrawData) return m_pDrawData->rect;
    return LayOut().block;
}

void SPlanText::GetUnderline(const SRectangle& block, GPoint2d& nearEnd, GPoint2d& farEnd) const {
    const GBase base = GetParentBase();
    const GVector2d d = Direction(base);
    const GVector2d down(d, true);
    const GPoint2d p0 = block[0] + down * 0.4;
    const GPoint2d p1 = block[1] + down * 0.4;
    const GPoint2d arrow = m_pArrow ? m_pArrow->ToGlobal(base) * GetLayerScale() : GPoint2d();
    const GPoint2d toArrow = arrow - block[8];
    const bool startSide = toArrow.x * d.x + toArrow.y * d.y < 0.0;
    nearEnd = startSide ? p0 : p1;
    farEnd = startSide ? p1 : p0;
}

GPoints2d SPlanText::GetLeader(const SRectangle& block) const {
    GPoints2d leader;
    if (!m_pArrow) return leader;
    GPoint2d nearEnd;
    GPoint2d farEnd;
    GetUnderline(block, nearEnd, farEnd);
    leader.Add(m_pArrow->ToGlobal(GetParentBase()) * GetLayerScale());
    leader.Add(nearEnd);
    leader.Add(farEnd);
    return leader;
}

void SPlanText::Update() {
    const SDrawkit* doc = GetDrawkit();
    const GBase base = GetParentBase();
    const GVector2d d = Direction(base);
    const GPoint2d origin = m_Position.ToGlobal(base) * GetLayerScale();
    SPlanObject::Update();
    SPlanDrawData& data = *m_pDrawData;
    ConvertText(data.texts);
    const SPlanStyle* style = doc ? doc->GetStyle(m_nStyleID) : nullptr;
    data.textStyle = style;
    data.textHeight = m_dHeight;
    data.textWidth = m_dWidth;
    data.rect = SRectangle(GPoint2d(), GPoint2d(), d);
    if (!style) return;  // no layout without a style: nothing is drawn
    style->GetTextPosition(data.texts, m_dHeight, m_dWidth, origin, d, m_nAnchor, data.textPositions, data.textRects,
                           data.rect);
    data.textOutlines.RemoveAll();
    for (int i = 0; i < data.texts.GetSize(); ++i)
        style->GetTextOutline(data.texts[i].GetString(), data.textPositions[i], d, m_dHeight, m_dWidth,
                              data.textOutlines);
    if (m_pArrow) {
        const GPoints2d leader = GetLeader(data.rect);
        const SPlanLineType* lineType = GetDrawnLineType();
        if (lineType)
            lineType->GetDrawLines(data.lines, leader);
        else
            data.lines.Add(leader);
    }
}

SArray<DWORD> SPlanText::GetIDs(int kind) const {
    SArray<DWORD> ids;
    const DWORD k = static_cast<DWORD>(kind);
    if (k == 0 || k == kPlanNoID) {
        if (m_pArrow) ids.Add(kTextArrowPoint);
        for (DWORD id : {8u, 2u, 7u, 3u, 6u, 1u, 4u, 0u, 5u}) ids.Add(id);
    }
    if (k == kPlanTextKind || k == kPlanNoID) ids.Add(kPlanTextKind);
    return ids;
}

SRadian SPlanText::GetAngle() const { return m_pParent ? m_Angle + m_pParent->GetAngle() : m_Angle; }

GPoint2d SPlanText::GetPoint(DWORD id) const {
    const DWORD code = id & 0xFFFFF;
    if (code == kTextArrowPoint) return m_pArrow ? m_pArrow->ToGlobal(GetParentBase()) : GPoint2d();
    return GetBlock()[static_cast<int>(code <= 8 ? code : 0)] / GetLayerScale();
}

SRectangle SPlanText::GetTextRect(DWORD id) const {
    if (id == kPlanTextKind) return GetBlock();
    return SRectangle(GPoint2d(), GPoint2d(), Direction(GetParentBase()));
}

GPoints2d SPlanText::GetFixBasePoints(DWORD id) const {
    GPoints2d out;
    if ((id & 0xFFFFF) == kTextArrowPoint) {
        if (m_pDrawData && m_pArrow) {
            GPoint2d nearEnd;
            GPoint2d farEnd;
            GetUnderline(m_pDrawData->rect, nearEnd, farEnd);
            out.Add(nearEnd / GetLayerScale());
        }
        return out;
    }
    out.Add(m_Position.ToGlobal(GetParentBase()));
    return out;
}

GPoints2d SPlanText::GetHitPoints() const {
    GPoints2d out;
    const SRectangle block = GetBlock();
    for (int i = 0; i <= 8; ++i) out.Add(block[i]);
    if (m_pArrow) {
        const GBase base = GetParentBase();
        const GVector2d down(Direction(base), true);
        out.Add(m_pArrow->ToGlobal(base) * GetLayerScale());
        out.Add(block[0] + down * 0.4);
        out.Add(block[1] + down * 0.4);
    }
    return out;
}

void SPlanText::GetObjectRect(SRectangle& rect, bool sheet) const {
    const SRectangle block = GetBlock();
    const double scale = GetLayerScale();
    for (int i = 0; i < 4; ++i) rect |= sheet ? block[i] : block[i] / scale;
}

bool SPlanText::ChangeBase(const GBase& oldBase, const GBase& newBase) {
    m_Position.ChangeBase(oldBase, newBase);
    if (m_pArrow) m_pArrow->ChangeBase(oldBase, newBase);
    m_Angle += oldBase.angle - newBase.angle;
    return true;
}

bool SPlanText::SetAngle(const SRadian& angle, const GPoint2d& centre) {
    const GBase base = GetParentBase();
    const double delta = (angle - GlobalAngle(base)).GetRadian();
    m_Position.GlobalTo(Rotate(m_Position.ToGlobal(base), centre, delta), base);
    if (m_pArrow) m_pArrow->GlobalTo(Rotate(m_pArrow->ToGlobal(base), centre, delta), base);
    m_Angle = angle - base.angle;
    return true;
}

bool SPlanText::SetReverse(const SRadian& angle, const GPoint2d& point) {
    const GBase base = GetParentBase();
    const double a = angle.GetRadian();
    const GPoint2d u(std::cos(a), std::sin(a));
    const auto mirror = [&](const GPoint2d& p) {
        const GPoint2d w = p - point;
        return p - u * (2.0 * (w.x * u.x + w.y * u.y));
    };
    m_Position.GlobalTo(mirror(m_Position.ToGlobal(base)), base);
    if (m_pArrow) m_pArrow->GlobalTo(mirror(m_pArrow->ToGlobal(base)), base);
    const SRadian global = angle + angle - GlobalAngle(base);
    m_Angle = global - base.angle;
    static constexpr int kSwap[9] = {1, 0, 3, 2, 4, 6, 5, 7, 8};
    if (m_nAnchor >= 0 && m_nAnchor <= 8) m_nAnchor = kSwap[m_nAnchor];
    if (m_nFocusPointID != kTextArrowPoint) m_nFocusPointID = static_cast<DWORD>(m_nAnchor);
    return true;
}

bool SPlanText::SetFocusPointID(DWORD id) {
    m_nFocusPointID = id;
    if (id == kTextArrowPoint || id > 8 || static_cast<int>(id) == m_nAnchor) return true;
    const GBase base = GetParentBase();
    const GPoint2d point = GetBlock()[static_cast<int>(id)] / GetLayerScale();
    m_Position.GlobalTo(point, base);
    m_nAnchor = static_cast<int>(id);
    Update();
    return true;
}

DWORD SPlanText::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    m_nAnchor = 8;
    m_Position.GlobalTo(point, base);
    m_Angle = angle - base.angle;
    m_strText = u"TEXT";
    m_nFocusPointID = 8;
    return 8;
}

bool SPlanText::SetPoint(DWORD id, const GPoint2d& point) {
    const GBase base = GetParentBase();
    const DWORD code = id & 0xFFFFF;
    if (code == kTextArrowPoint) {
        if (m_pArrow) m_pArrow->GlobalTo(point, base);
        return true;
    }
    if (code <= 8 && static_cast<int>(code) != m_nAnchor) SetFocusPointID(code);
    m_Position.GlobalTo(point, base);
    return true;
}

bool SPlanText::MoveBy(const GPoint2d& offset) {
    const GBase base = GetParentBase();
    m_Position.MoveBy(offset, base);
    if (m_pArrow) m_pArrow->MoveBy(offset, base);
    return true;
}

void SPlanText::SetShowArrow(bool show) {
    if (!show) {
        delete m_pArrow;
        m_pArrow = nullptr;
        if (m_nFocusPointID == kTextArrowPoint) m_nFocusPointID = static_cast<DWORD>(m_nAnchor);
        return;
    }
    if (m_pArrow) return;
    m_pArrow = new LPoint2d();
    if (m_pDrawData) {
        const GBase base = GetParentBase();
        const GVector2d d = Direction(base);
        const GVector2d down(d, true);
        const GPoint2d p = m_pDrawData->rect[0] - d * 5.0 + down * 5.0;
        m_pArrow->GlobalTo(p / GetLayerScale(), base);
    }
}

SPArray<SPlanObject> SPlanText::TakeObjectApart() {
    SPArray<SPlanObject> out;
    SArray<CString> lines;
    SplitLines(m_strText, false, lines);
    const int n = static_cast<int>(lines.GetSize());
    if (n == 1 && !m_pArrow) return out;
    const GBase base = GetParentBase();
    const double scale = GetLayerScale();
    const GVector2d down(Direction(base), true);
    if (n > 1) {
        const double pitch = (m_dHeight + 1.0) / scale;
        GPoint2d p = m_Position.ToGlobal(base);
        if (m_nAnchor == 0 || m_nAnchor == 1 || m_nAnchor == 4)
            p -= down * ((n - 1) * pitch);
        else if (m_nAnchor == 5 || m_nAnchor == 6 || m_nAnchor == 8)
            p -= down * ((n - 1) * pitch / 2.0);
        for (int i = 0; i < n; ++i) {
            auto* line = new SPlanText(lines[i], GPoint2d(), m_dHeight, m_nAnchor, m_Angle, m_nLineTypeID, m_Color);
            line->m_Position.GlobalTo(p, base);
            if (m_pParent) m_pParent->Add(line);
            out.Add(line);
            p += down * pitch;
        }
    }
    if (m_pArrow) {
        const GPoints2d leader = GetLeader(GetBlock());
        GFrame2d frame;
        for (int i = 0; i < leader.GetSize(); ++i) frame.Add(leader[i] / scale);
        frame.SetLoop(false);
        auto* poly = new SPlanPolyline(frame, m_nLineTypeID, m_Color);
        if (m_pParent) m_pParent->Add(poly);
        out.Add(poly);
    }
    return out;
}

bool SPlanText::Clipping(SRectangle rect, SPArray<SPlanObject>& out) {
    rect /= GetLayerScale();
    if (!rect.PtInRect(m_Position.ToGlobal(GetParentBase()))) return false;
    auto* copy = new SPlanText(*this);
    copy->SetParent(m_pParent);
    out.Add(copy);
    return true;
}

bool SPlanText::IsHit(const GPoint2d& point, const SPlanView& view) const {
    const SRectangle block = GetBlock();
    if (block.PtInRect(view.SPtoGP(point))) return true;
    if (!m_pArrow) return false;
    const GPoints2d leader = GetLeader(block);
    GFrame2d frame;
    for (int i = 0; i < leader.GetSize(); ++i) frame.Add(view.GPtoSP(leader[i]));
    frame.SetLoop(false);
    return frame.IsHitLine(point, SPlanView::GetHitSize()) != static_cast<int>(kPlanNoID);
}
