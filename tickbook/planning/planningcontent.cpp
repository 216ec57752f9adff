#include "tickbook/planning/planningcontent.h"

#include <array>
#include <cmath>

#include "morv/database.h"
#include "staffdesk/records/listing.h"

using namespace staffdesk;

IMPLEMENT_DYNCREATE(SPlanningContent, SCheckList)

namespace {

using R = SPlanningContent;
#define KIV_ID(name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, None, m)
#define KIV_INT(name, m) KIV_COLUMN(R, name, Int, Int, 0, 0, Zero, m)

// The content's columns in bind order and, last in the bulk list only, the
// archived work-content list.
const Column kBulkOwn[19] = {
    KIV_ID(u"[PreviousID]", m_PreviousID),
    KIV_INT(u"[FormType]", m_FormType),
    KIV_INT(u"[FormSize]", m_FormSize),
    KIV_COLUMN(R, u"[FormScale]", Double, Double, 0, 0, Zero, m_FormScale),
    KIV_INT(u"[UnitCost]", m_UnitCost),
    KIV_INT(u"[UnitCount]", m_UnitCount),
    KIV_INT(u"[HowToPresent]", m_HowToPresent),
    KIV_INT(u"[ChargeType]", m_ChargeType),
    KIV_INT(u"[Discount]", m_Discount),
    KIV_ID(u"[ScheduledWorkerID]", m_ScheduledWorkerID),
    KIV_DATE(R, u"[ScheduledStartDate]", m_ScheduledStartDate),
    KIV_DATE(R, u"[ScheduledFinishDate]", m_ScheduledFinishDate),
    KIV_DATE(R, u"[ScheduledChargeDate]", m_ScheduledChargeDate),
    KIV_ID(u"[PresenterID]", m_PresenterID),
    KIV_DATE(R, u"[PresentedDate]", m_PresentedDate),
    KIV_ID(u"[FinisherID]", m_FinisherID),
    KIV_DATE(R, u"[FinishedDate]", m_FinishedDate),
    KIV_ID(u"[ChargeID]", m_ChargeID),
    Column{u"[WorkContent]", Kind::Binary, Kind::Binary, 0, kMeasured, NullAs::None, [](void*) -> void* { return nullptr; }},
};
const std::span<const Column> kOwn(kBulkOwn, 18);
const auto kBulk = JoinColumns(tickbook::kCheckListColumns, kBulkOwn);
constexpr int kWorkContentColumn = 28;
constexpr double kHalfSecond = 0.5 / 86400.0;
constexpr int kDiskDelivery = 2;

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

// x rounded half away from zero (with a small allowance), as a 32-bit value.
int RoundPrice(double x) {
    const double r = x >= -0.00000001 ? x + 0.50000001 : x - 0.49999999;
    if (!(r == r)) return 0;
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

}  // namespace

ColumnList SPlanningContent::GetContentColumns() { return kBulk; }

SPlanningContent::SPlanningContent(CDatabase* database) : SCheckList(database) {
    m_nFields = 28;
    Initialize();
}

SPlanningContent::SPlanningContent(const SPlanningContent& other) : SCheckList(static_cast<CDatabase*>(nullptr)) {
    m_nFields = 28;
    Initialize();
    CopyData(&other);
}

SPlanningContent::SPlanningContent(const SPlanningContent* other) : SCheckList(other->m_pDatabase) {
    m_nFields = 28;
    Initialize();
    CopyData(other);
}

SPlanningContent& SPlanningContent::operator=(const SPlanningContent& other) {
    if (this != &other) {
        CopyColumns(this, &other, kOwn);
        m_WorkContent = other.m_WorkContent;
    }
    return *this;
}

SPlanningContent::~SPlanningContent() { Close(); }

void SPlanningContent::DoFieldExchange(CFieldExchange* fx) {
    SCheckList::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kOwn, DateExchange::NullFromStatus);
}

bool SPlanningContent::IsAnyColumnDirty() { return SCheckList::IsAnyColumnDirty() || AnyColumnDirty(*this, this, kOwn); }

void SPlanningContent::InitializeContent() {
    m_PreviousID = m_ScheduledWorkerID = m_PresenterID = m_FinisherID = m_ChargeID = kNone;
    m_FormType = m_FormSize = m_UnitCost = m_HowToPresent = m_ChargeType = m_Discount = 0;
    m_FormScale = 0.02;
    m_UnitCount = 1;
    m_ScheduledStartDate = COleDateTime::GetCurrentTime();
    m_ScheduledFinishDate = m_ScheduledStartDate + COleDateTimeSpan(1, 0, 0, 0);
    m_ScheduledChargeDate = m_PresentedDate = m_FinishedDate = NullDate();
}

void SPlanningContent::Initialize() {
    SCheckList::Initialize();
    InitializeContent();
    m_WorkContent.Initialize();
    ValidateWorkContent(true);
}

void SPlanningContent::CopyData(const SCheckList* other) {
    SCheckList::CopyData(other);
    const auto* c = dynamic_cast<const SPlanningContent*>(other);
    if (c == nullptr || c == this) return;
    CopyColumns(this, c, kOwn);
    m_WorkContent = c->m_WorkContent;
}

void SPlanningContent::ContinueData(const SCheckList* other) {
    SCheckList::ContinueData(other);
    m_dwValidFlags = 0;
    if (const auto* c = dynamic_cast<const SPlanningContent*>(other); c != nullptr && c != this) {
        m_PreviousID = c->m_PreviousID != kNone ? c->m_PreviousID : c->m_ListID;
        m_FormType = c->m_FormType;
        m_FormSize = c->m_FormSize;
        m_FormScale = c->m_FormScale;
        m_UnitCount = c->m_UnitCount;
        m_HowToPresent = c->m_HowToPresent;
        m_ChargeType = c->m_ChargeType;
    }
    m_WorkContent.Initialize();
    ValidateWorkContent(true);
}

bool SPlanningContent::Equality(const SCheckList* other) const {
    const auto* o = dynamic_cast<const SPlanningContent*>(other);
    if (o == nullptr) return false;
    if (IsWorkContentValid() && o->IsWorkContentValid() && m_WorkContent != o->m_WorkContent) return false;
    if (m_PreviousID != o->m_PreviousID || m_FormType != o->m_FormType || m_FormSize != o->m_FormSize ||
        m_UnitCost != o->m_UnitCost || m_UnitCount != o->m_UnitCount || m_HowToPresent != o->m_HowToPresent ||
        m_ChargeType != o->m_ChargeType || m_Discount != o->m_Discount ||
        m_ScheduledWorkerID != o->m_ScheduledWorkerID || m_PresenterID != o->m_PresenterID ||
        m_FinisherID != o->m_FinisherID || m_ChargeID != o->m_ChargeID)
        return false;
    if (std::fabs(m_FormScale - o->m_FormScale) > 0.0001) return false;
    if (!DatesEqual(m_ScheduledStartDate, o->m_ScheduledStartDate) ||
        !DatesEqual(m_ScheduledFinishDate, o->m_ScheduledFinishDate) ||
        !DatesEqual(m_ScheduledChargeDate, o->m_ScheduledChargeDate) ||
        !DatesEqual(m_PresentedDate, o->m_PresentedDate) || !DatesEqual(m_FinishedDate, o->m_FinishedDate))
        return false;
    return SCheckList::Equality(other);
}

// ---- work-content list ------------------------------------------------------------------

bool SPlanningContent::ReadWorkContent(CDatabase* database) {
    SRecordLongBinary data(database != nullptr ? database : m_pDatabase, u"[PlanningContent]", u"[WorkContent]",
                           u"[ListID]");
    int status = 0;
    if (!data.Read(m_ListID) || data.IsEOF() || !data.Read(&m_WorkContent, &status)) {
        m_WorkContent.Initialize();
        ValidateWorkContent(false);
        return false;
    }
    if (status != 0) m_WorkContent.Initialize();
    ValidateWorkContent(true);
    return true;
}

bool SPlanningContent::WriteWorkContent(CDatabase* database) {
    if (!IsWorkContentValid()) return false;
    SRecordLongBinary column(database != nullptr ? database : m_pDatabase, u"[PlanningContent]", u"[WorkContent]",
                             u"[ListID]");
    return column.Write(m_ListID, &m_WorkContent);
}

// ---- texts ------------------------------------------------------------------------------

const char16_t* SPlanningContent::GetFormTypeText(int type) {
    static const char16_t* const kTexts[] = {
        u"一般図面",     u"階段図面",       u"平面詳細図",     u"タイル割付図",   u"型枠支保工図", u"足場計画図",
        u"外構図",       u"その他",         u"平面図(一般)", u"平面図(準一般)", u"平面図(積上)", u"断面図(一般)",
        u"断面図(積上)", u"展開図",         u"セパ割付図",     u"天井伏図",       u"プリント出力", u"ラップルコンクリート図"};
    const int low = type & 0xFF;
    return low < 18 ? kTexts[low] : u"";
}

const char16_t* SPlanningContent::GetFormSizeText(int size) {
    static const char16_t* const kTexts[] = {u"Ａ１", u"Ａ２", u"Ａ３"};
    return size >= 0 && size < 3 ? kTexts[size] : u"";
}

const char16_t* SPlanningContent::GetChargeTypeText(int type) {
    static const char16_t* const kTexts[] = {u"図面単価", u"時間単価", u"一式金額"};
    return type >= 0 && type < 3 ? kTexts[type] : u"";
}

void SPlanningContent::EnableHowToPresent(int bit, bool on) {
    const unsigned mask = 1u << (bit & 31);
    const unsigned v = static_cast<unsigned>(m_HowToPresent);
    m_HowToPresent = static_cast<int>(on ? (v | mask) : (v & ~mask));
}

CStringW SPlanningContent::GetHowToPresentText(int bit) {
    static const char16_t* const kTexts[] = {u"普通紙",           u"トレーシングペーパー", u"ディスク",
                                             u"データ(DXFファイル)", u"データ(AutoCAD形式)",  u"データ(JW-CAD形式)",
                                             u"データ(Torvex形式)"};
    return bit >= 0 && bit < 7 ? kTexts[bit] : u"";
}

CStringW SPlanningContent::GetHowToPresentText() const {
    CStringW text;
    for (int bit = 0; bit < 8; ++bit) {
        if (!IsHowToPresentEnabled(bit)) continue;
        if (!text.IsEmpty()) text += u" / ";
        text += GetHowToPresentText(bit);
    }
    return text;
}

// ---- charges ----------------------------------------------------------------------------

bool SPlanningContent::IsChargeContentEnabled(int content) const {
    if (content >= 0 && content <= 2) return m_ChargeType == content;
    if (content == 3) return m_ChargeType != 2 && IsHowToPresentEnabled(kDiskDelivery);
    return false;
}

CStringW SPlanningContent::GetChargeContentText(int content) const {
    if (content >= 0 && content <= 2) return m_Name;
    return content == 3 ? CStringW(u"ディスク送付") : CStringW();
}

CStringW SPlanningContent::GetChargeContentTypeText(int content) const {
    return content >= 0 && content <= 2 ? CStringW(GetFormTypeText()) : CStringW();
}

CStringW SPlanningContent::GetChargeContentSizeText(int content) const {
    return content >= 0 && content <= 2 ? CStringW(GetFormSizeText()) : CStringW();
}

double SPlanningContent::GetChargeContentValue(int content) const {
    if (!IsChargeContentEnabled(content)) return 0.0;
    switch (content) {
        case 0: return m_UnitCount;
        case 1: return m_WorkContent.GetWorkingHours(false);
        case 3: return 1.0;
        default: return 0.0;
    }
}

CStringW SPlanningContent::GetChargeContentUnit(int content) const {
    if (!IsChargeContentEnabled(content)) return CStringW();
    static const char16_t* const kUnits[] = {u"枚", u"時間", u"一式", u"枚"};
    return kUnits[content];
}

int SPlanningContent::GetChargeContentUnitCost(int content) const {
    if (!IsChargeContentEnabled(content)) return 0;
    if (content == 0 || content == 1) return m_UnitCost;
    return content == 3 ? 1000 : 0;
}

int SPlanningContent::GetChargeContentPrice(int content) const {
    if (!IsChargeContentEnabled(content)) return 0;
    if (content == 2) return m_Amount;
    if (content == 3) return 1000;
    return RoundPrice(GetChargeContentValue(content) * static_cast<double>(GetChargeContentUnitCost(content)));
}

int SPlanningContent::CalcPrice() const {
    if (m_ChargeType == 2) return m_Amount;
    if (m_ChargeType != 0 && m_ChargeType != 1) return 0;
    const uint32_t sum = static_cast<uint32_t>(GetChargeContentPrice(m_ChargeType)) +
                         static_cast<uint32_t>(GetChargeContentPrice(3));
    return static_cast<int>(sum);
}

// ---- working time -----------------------------------------------------------------------

void SPlanningContent::GetWorkingHoursofUsers(SArray<DWORD>* ids, SArray<double>* hours) const {
    m_WorkContent.AddHoursOfUsers(ids, hours);
}

COleDateTime SPlanningContent::GetWorkingStartDate() const { return m_WorkContent.GetWorkingBound(true); }
COleDateTime SPlanningContent::GetWorkingEndDate() const { return m_WorkContent.GetWorkingBound(false); }

int SPlanningContent::GetWorkingDays(SMap<DWORD, int>& map, bool) const {
    SArray<DWORD> ids;
    m_WorkContent.GetWorkerIDs(ids, true);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        COleDateTime start, end;
        int days = 1;
        if (m_WorkContent.GetWorkingDate(ids[i], start, end, true) && start.GetStatus() == COleDateTime::valid &&
            end.GetStatus() == COleDateTime::valid &&
            COleDateTime::ToContinuous(start.m_dt) < COleDateTime::ToContinuous(end.m_dt) + kHalfSecond)
            days = static_cast<int>(std::trunc(end.m_dt) - std::trunc(start.m_dt) + 1);
        int known = 0;
        map[ids[i]] = map.Lookup(ids[i], known) ? known + days : days;
    }
    return static_cast<int>(map.GetCount());
}

// ---- listing ----------------------------------------------------------------------------

SPlanningContentBulk::SPlanningContentBulk(CDatabase* database)
    : SCheckListBulk(database, u"[PlanningContent]", kBulk) {}

bool SPlanningContentBulk::GetWorkContent(int row, CMemFile& file) const {
    const BYTE* data = nullptr;
    UINT length = 0;
    if (!GetBinary(kWorkContentColumn, row, data, length)) return false;
    file.Attach(const_cast<BYTE*>(data), length, 0);
    return true;
}

int SPlanningContent::ListupData(SPArray<SPlanningContent>& rows, CDatabase* database, const char16_t* filter,
                                 const char16_t* sort) {
    SPlanningContentBulk reader(database);
    reader.SetRowsetSize(kRowsetSize);
    reader.m_strFilter = filter != nullptr ? filter : u"";
    reader.m_strSort = sort != nullptr ? sort : u"";
    if (!reader.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly)) return 0;
    int count = 0;
    while (!reader.IsEOF()) {
        const int fetched = static_cast<int>(reader.GetRowsFetched());
        rows.SetSize(count + fetched);
        for (int r = 0; r < fetched; ++r) {
            auto* row = new SPlanningContent(static_cast<CDatabase*>(nullptr));
            rows[count++] = row;
            reader.CopyRow(r, row, true);
            CMemFile work;
            if (reader.GetWorkContent(r, work)) {
                CArchive ar(&work, CArchive::load, 4096);
                row->m_WorkContent.Serialize(ar);
            }
        }
        reader.MoveNext();
    }
    reader.Close();
    return count;
}

void SPlanningContent::ReleaseData(SPArray<SPlanningContent>& rows) { ReleaseRows(rows); }
