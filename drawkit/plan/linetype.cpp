#include "drawkit/plan/linetype.h"

#include <algorithm>
#include <cmath>

#include "drawkit/dxf/dxftables.h"
#include "morv/numbers.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SPlanLineType, SPlanObject, kPlanSchema)

namespace {

bool NearZero(double v) { return v >= -0.0001 && v <= 0.0001; }

// More periods than this along one polyline are drawn solid: the dashes
// would be far below what any device shows, and a damaged pattern must not
// make one object's drawing cache unbounded.
constexpr double kMaxPeriods = 10000.0;

}  // namespace

SPlanLineType::SPlanLineType() = default;

SPlanLineType::SPlanLineType(const SPlanLineType& other)
    : SPlanObject(other), m_strName(other.m_strName), m_strComment(other.m_strComment), m_nType(other.m_nType),
      m_Pattern(other.m_Pattern) {}

SPlanLineType::SPlanLineType(const SPlanLineType* other) : SPlanObject(other) {
    if (!other) return;
    m_strName = other->m_strName;
    m_strComment = other->m_strComment;
    m_nType = other->m_nType;
    m_Pattern = other->m_Pattern;
}

SPlanLineType::SPlanLineType(const CString& name, int type, double length, const CString& comment)
    : m_strName(PlanKeptText(name)), m_strComment(PlanKeptText(comment)), m_nType(type) {
    Setup(type, length);
}

void SPlanLineType::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << int32_t(10) << PlanTextToStore(m_strName) << PlanTextToStore(m_strComment) << int32_t(m_nType)
           << int32_t(m_Pattern.GetSize());
        for (int i = 0; i < GetSize(); ++i) ar << m_Pattern[i].length;
        return;
    }
    int32_t version = 0;
    CStringA name;
    CStringA comment;
    int32_t count = 0;
    ar >> version >> name >> comment >> m_nType >> count;
    if (count < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), sizeof(double));
    m_strName = PlanTextFromStore(name);
    m_strComment = PlanTextFromStore(comment);
    m_Pattern.SetSize(count);
    for (int i = 0; i < count; ++i) ar >> m_Pattern[i].length;
    Setup();
}

void SPlanLineType::Copy(const SPlanObject* other) {
    const SPlanLineType* lt = dynamic_cast<const SPlanLineType*>(other);
    if (!lt || lt == this) return;
    m_strName = lt->m_strName;
    m_strComment = lt->m_strComment;
    m_nType = lt->m_nType;
    m_Pattern = lt->m_Pattern;
    SPlanObject::Copy(other);
}

SPlanObject& SPlanLineType::operator=(const SPlanObject& other) {
    const SPlanLineType* lt = dynamic_cast<const SPlanLineType*>(&other);
    if (lt == this) return *this;
    if (lt) {
        m_strName = lt->m_strName;
        m_strComment = lt->m_strComment;
        m_nType = lt->m_nType;
        m_Pattern = lt->m_Pattern;
    }
    return SPlanObject::operator=(other);
}

bool SPlanLineType::SetName(const CString& name) {
    if (name.IsEmpty()) return false;
    m_strName = PlanKeptText(name);
    return true;
}

bool SPlanLineType::IsByLayer() const { return SDxfLineType::IsByLayerName(m_strName); }

bool SPlanLineType::IsByBlock() const { return SDxfLineType::IsByBlockName(m_strName); }

CString SPlanLineType::GetComment() const {
    if (!m_strComment.IsEmpty()) return m_strComment;
    const CString length = FormatFloatW(GetLength(), 2, true, false);
    switch (m_nType) {
        case kSolid: return CString(u"実線");
        case kDotted: return CString(u"破線[") + length + u"㎜]";
        case kDashDot: return CString(u"一点鎖線[") + length + u"㎜]";
        case kDashDoubleDot: return CString(u"二点鎖線[") + length + u"㎜]";
        default: return CString();
    }
}

bool SPlanLineType::SetComment(const CString& comment) {
    if (comment.IsEmpty()) return false;
    m_strComment = PlanKeptText(comment);
    return true;
}

bool SPlanLineType::SetType(int type) {
    if (type != kCustom) Setup(type, GetLength());
    m_nType = type;
    return true;
}

bool SPlanLineType::SetSize(int n) {
    if (n < 0) return false;
    m_Pattern.SetSize(n);
    m_nType = kCustom;
    return true;
}

double SPlanLineType::GetLength() const {
    double total = 0.0;
    for (int i = 0; i < GetSize(); ++i) total += std::fabs(m_Pattern[i].length);
    return total;
}

bool SPlanLineType::SetLength(double length) {
    if (m_nType == kCustom) {
        const double total = GetLength();
        if (NearZero(total)) return true;
        const double k = length / total;
        for (int i = 0; i < GetSize(); ++i) m_Pattern[i].length *= k;
        return true;
    }
    return Setup(m_nType, length);
}

bool SPlanLineType::Setup(int type, double length) {
    auto set = [this](std::initializer_list<double> values) {
        m_Pattern.RemoveAll();
        for (double v : values) m_Pattern.Add(kivPlanLineType(v));
    };
    switch (type) {
        case kSolid: m_Pattern.RemoveAll(); break;
        case kDotted: {
            const double m = std::max(length, 1.0);
            set({m * 0.25, -(m * 0.5), m * 0.25});
            break;
        }
        case kDashDot: {
            const double d = (std::max(length, 8.0) - 4.0) / 2.0;
            set({d, -1.5, 1.0, -1.5, d});
            break;
        }
        case kDashDoubleDot: {
            const double d = (std::max(length, 10.0) - 6.5) / 2.0;
            set({d, -1.5, 1.0, -1.5, 1.0, -1.5, d});
            break;
        }
        default: return true;
    }
    m_nType = type;
    return true;
}

void SPlanLineType::Setup() {
    const auto isDash = [](double v) { return v > -0.0001; };
    for (int i = GetSize() - 1; i > 0; --i) {
        if (isDash(m_Pattern[i].length) && isDash(m_Pattern[i - 1].length)) {
            m_Pattern[i - 1].length += m_Pattern[i].length;
            m_Pattern.RemoveAt(i);
        }
    }
    if (GetSize() < 2) {
        m_Pattern.RemoveAll();
        return;
    }
    const double first = m_Pattern[0].length;
    const double last = m_Pattern[GetSize() - 1].length;
    if (isDash(first) && isDash(last)) {
        const double half = (first + last) / 2.0;
        m_Pattern[0].length = half;
        m_Pattern[GetSize() - 1].length = half;
    } else if (isDash(first)) {
        m_Pattern[0].length = first / 2.0;
        m_Pattern.Add(kivPlanLineType(first / 2.0));
    } else if (isDash(last)) {
        m_Pattern[GetSize() - 1].length = last / 2.0;
        m_Pattern.InsertAt(0, kivPlanLineType(last / 2.0));
    }
}

CString SPlanLineType::GetTypeName(int type) {
    switch (type) {
        case kSolid: return CString(u"実線");
        case kDotted: return CString(u"点線･破線");
        case kDashDot: return CString(u"一点鎖線");
        case kDashDoubleDot: return CString(u"二点鎖線");
        case kCustom: return CString(u"カスタマイズ");
        default: return CString();
    }
}

int SPlanLineType::GetSimpleLineType() const {
    switch (m_nType) {
        case kDotted: return 2;
        case kDashDot: return 3;
        case kDashDoubleDot: return 4;
        default: return 0;
    }
}

SArray<GPoints2d> SPlanLineType::GetDrawLines(const GPoints2d& points) const {
    SArray<GPoints2d> out;
    GetDrawLines(out, points);
    return out;
}

void SPlanLineType::GetDrawLines(SArray<GPoints2d>& out, const GPoints2d& points) const {
    const int n = static_cast<int>(points.GetSize());
    if (n == 0) return;
    if (n == 1) {
        GPoints2d dot;
        dot.Add(points[0]);
        dot.Add(points[0]);
        out.Add(dot);
        return;
    }
    if (GetSize() == 0) {
        out.Add(points);
        return;
    }
    std::vector<double> lengths(n - 1);
    std::vector<GPoint2d> dirs(n - 1);
    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        lengths[i] = points[i].GetLength(points[i + 1]);
        dirs[i] = lengths[i] > 0.0 ? (points[i + 1] - points[i]) / lengths[i] : GPoint2d();
        total += lengths[i];
    }
    if (NearZero(total)) return;
    const double period = GetLength();
    const double periods = period > 0.0001 ? std::floor(total / period + 0.5) : 0.0;
    if (!(periods >= 1.0 && periods <= kMaxPeriods)) {  // also NaN from damaged lengths
        out.Add(points);
        return;
    }
    const double factor = total / (periods * period);
    const int m = GetSize();
    // One piece per dash at most: grow the list in large steps.
    const INT_PTR expected = static_cast<INT_PTR>(periods) * m / 2 + 1;
    out.SetSize(out.GetSize(), std::min<INT_PTR>(std::max<INT_PTR>(expected, 16), 65536));
    GPoints2d current;
    current.Add(points[0]);
    const auto emit = [&out, &current](const GPoint2d& restart) {
        if (current.GetSize() >= 2) out.Add(current);
        current.RemoveAll();
        current.Add(restart);
    };
    double pos = 0.0;
    int e = 0;
    for (int s = 0; s + 1 < n; ++s) {
        const double segment = lengths[s];
        for (;;) {
            const double element = m_Pattern[e].length;
            const double end = pos + std::fabs(element) * factor;
            if (end <= segment + 0.0001) {
                const GPoint2d p = points[s] + dirs[s] * std::min(end, segment);
                if (element > 0.0)
                    current.Add(p);
                else
                    emit(p);
                pos = end;
                e = (e + 1) % m;
                if (NearZero(pos - segment)) {
                    pos -= segment;
                    break;
                }
            } else {
                if (element > 0.0)
                    current.Add(points[s + 1]);
                else
                    emit(points[s + 1]);
                pos -= segment;
                break;
            }
        }
    }
    if (current.GetSize() >= 2) out.Add(current);
}
