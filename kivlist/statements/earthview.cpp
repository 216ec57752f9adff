#include "kivlist/statements/earthview.h"

#include <algorithm>
#include <cmath>

#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/estimationdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/quantitytext.h"
#include "kivlist/statement/textexport.h"
#include "material/lists/earthwork.h"

namespace {

constexpr int kAllParts = -1;
constexpr int kParts = CEarthWorkView::kPartCount;

bool IsPartTable(int table) { return table >= CEarthWorkView::kLevelingGround; }

CStringW Thickness(double t)
{
    CStringW s;
    s.Format(u"t=%.0f", t);
    return s;
}

}  // namespace

CEarthWorkView::~CEarthWorkView()
{
    ClearTotals();
    m_aRows.clear();
}

SEstimationData* CEarthWorkView::GetData() const { return m_pDocument ? m_pDocument->GetEstimationData() : nullptr; }

const SEarthWorkReport* CEarthWorkView::GetReport() const
{
    const SEstimationData* data = GetData();
    return data ? &data->m_EarthWorkReport : nullptr;
}

const SUnderConcreteList* CEarthWorkView::GetSettings() const
{
    const SEstimationData* data = GetData();
    return data ? &data->m_UnderConcrete : nullptr;
}

int CEarthWorkView::ToHundredths(double value)
{
    return static_cast<int>(value >= -1e-8 ? value + 0.50000001 : value - 0.49999999);
}

void CEarthWorkView::OnUpdate(void* sender, LPARAM hint, CObject* object)
{
    const SEstimationData* data = GetData();
    if (!data || !data->IsEarthWorkReportEnabled()) {
        m_bCloseRequested = true;
        return;
    }
    if (hint == kHintRebuild) {
        BuildLists();
        CalculateTotals();
        DeletePageMaps();
        BuildSummaryRows();
        BuildTree();
        m_aParts.InsertAt(0, kAllParts);
    } else if (hint == kHintRepaint) {
        CalculateTotals();
    }
    CEstimationListView::OnUpdate(sender, hint, object);
}

void CEarthWorkView::BuildLists()
{
    const SEstimationData* data = GetData();
    const SEarthWorkReport& r = data->m_EarthWorkReport;
    m_aFloors.RemoveAll();
    data->m_Floor.GetIDs(m_aFloors, 4);
    for (int i = static_cast<int>(m_aFloors.GetSize()) - 1; i >= 0; --i) {
        const DWORD f = m_aFloors[i];
        const bool keep = r.GetExcavationLabels(f, -1).GetSize() > 0 || r.GetBackFillLabels(f).GetSize() > 0 ||
                          r.GetHeapFillLabels(f).GetSize() > 0 || r.GetLevelingConcreteLabels(f, -1).GetSize() > 0 ||
                          r.GetBrokenStoneLabels(f, -1).GetSize() > 0 || r.GetGirderBottomLabels(f).GetSize() > 0 ||
                          r.GetRubbleLabels(f).GetSize() > 0;
        if (!keep)
            m_aFloors.RemoveAt(i);
    }
    m_aParts.RemoveAll();
    for (int p = 0; p < kParts; ++p)
        if (r.GetLevelingConcreteLabels(kAnyPageID, p).GetSize() > 0 || r.GetBrokenStoneLabels(kAnyPageID, p).GetSize() > 0)
            m_aParts.Add(p);
}

void CEarthWorkView::BuildTree()
{
    const SEstimationData* data = GetData();
    const SEarthWorkReport& r = data->m_EarthWorkReport;
    auto* root = new SPageMaps;
    AddPageMaps(root);
    root->Add(new STitlePage(0));
    root->Add(new SIndexPage);
    for (int i = static_cast<int>(m_aFloors.GetSize()) - 1; i >= 0; --i) {
        const DWORD f = m_aFloors[i];
        const bool excavation = r.GetExcavationLabels(f, -1).GetSize() > 0;
        const bool backFill = r.GetBackFillLabels(f).GetSize() > 0;
        const bool heapFill = r.GetHeapFillLabels(f).GetSize() > 0;
        const bool rubble = r.GetRubbleLabels(f).GetSize() > 0;
        const bool brokenStone = r.GetBrokenStoneLabels(f, -1).GetSize() > 0;
        const bool underSlab = r.GetUnderSlabLabels(f, -1).GetSize() > 0;
        const bool girderBottom = r.GetGirderBottomLabels(f).GetSize() > 0;
        if (!(excavation || backFill || heapFill || rubble || brokenStone || underSlab || girderBottom))
            continue;
        auto* floor = new SFloorPage(f);
        root->Add(floor);
        if (excavation)
            floor->Add(new SExcavationPage(-1));
        if (backFill)
            floor->Add(new SBackFillPage);
        if (heapFill)
            floor->Add(new SHeapFillPage);
        if (rubble || brokenStone)
            floor->Add(new SLevelingGroundPage);
        for (int k = 0; k < static_cast<int>(m_aParts.GetSize()); ++k)
            if (r.GetBrokenStoneLabels(f, m_aParts[k]).GetSize() > 0)
                floor->Add(new SBrokenStonePage(m_aParts[k]));
        for (int k = 0; k < static_cast<int>(m_aParts.GetSize()); ++k)
            if (r.GetLevelingConcreteLabels(f, m_aParts[k]).GetSize() > 0)
                floor->Add(new SLevelingConcretePage(m_aParts[k]));
        if (underSlab)
            floor->Add(new SUnderSlabPage);
        if (rubble)
            floor->Add(new SRubblePage);
        if (girderBottom)
            floor->Add(new SGirderBottomPage);
    }
}

// ---- totals ----

void CEarthWorkView::ClearTotals()
{
    for (auto& t : m_aTotals)
        t.clear();
    m_nTotalFloors = 0;
}

void CEarthWorkView::CalculateTotals()
{
    ClearTotals();
    const SEarthWorkReport* r = GetReport();
    const SUnderConcreteList* settings = GetSettings();
    if (!r || !settings)
        return;
    const int floors = static_cast<int>(m_aFloors.GetSize());
    m_nTotalFloors = floors;
    for (int t = 0; t < kTableCount; ++t)
        m_aTotals[t].assign(static_cast<size_t>(floors) * (IsPartTable(t) ? kParts : 1), 0);
    constexpr double kVolume = 1e7;  // mm³ to hundredths of m³
    constexpr double kArea = 1e4;    // mm² to hundredths of m²
    for (int i = 0; i < floors; ++i) {
        const DWORD f = m_aFloors[i];
        m_aTotals[kExcavation][i] = ToHundredths(r->GetExcavationVolume(f, -1) / kVolume);
        m_aTotals[kBackFill][i] = ToHundredths(r->GetBackFillVolume(f) / kVolume);
        m_aTotals[kHeapFill][i] = ToHundredths(r->GetHeapFillVolume(f) / kVolume);
        m_aTotals[kSheathing][i] = ToHundredths(r->GetSheathingSpace(f, -1) / kArea);
        m_aTotals[kCram][i] = ToHundredths(r->GetCramSpace(f) / kArea);
        m_aTotals[kVapourproof][i] = ToHundredths(r->GetVapourproofSpace(f) / kArea);
        m_aTotals[kInsulation][i] = ToHundredths(r->GetInsulationSpace(f) / kArea);
        m_aTotals[kRubbleMold][i] = ToHundredths(r->GetRubbleSpace(f) / kArea);
        m_aTotals[kRubbleVolume][i] = ToHundredths(r->GetRubbleVolume(f) / kVolume);
        m_aTotals[kGirderBottom][i] = ToHundredths(r->GetGirderBottomSpace(f) / kArea);
        for (int p = 0; p < kParts; ++p) {
            const size_t e = static_cast<size_t>(i) * kParts + p;
            m_aTotals[kLevelingGround][e] = ToHundredths(r->GetLevelingGroundSpace(f, p) / kArea);
            m_aTotals[kBrokenStone][e] = ToHundredths(r->GetBrokenStoneVolume(f, p) / kVolume);
            // A part without a thickness has no form length (rather than a
            // division by zero).
            const double t = settings->GetLevelingConcreteThickness(p);
            m_aTotals[kLevelingMoldLength][e] =
                t > 0.0 ? ToHundredths(r->GetLevelingConcreteSpace(f, p) / t / 10.0) : 0;
            m_aTotals[kLevelingConcrete][e] = ToHundredths(r->GetLevelingConcreteVolume(f, p) / kVolume);
        }
    }
}

bool CEarthWorkView::Counts(Table table, DWORD floor, int part, const SPageMaps* tree) const
{
    if (!tree)
        return true;
    const SPageList pages = tree->GetPages(kAnyPageID, floor, true);
    for (int i = 0; i < static_cast<int>(pages.GetSize()); ++i) {
        const SPageMap* page = pages[i];
        switch (table) {
        case kBackFill:
        case kHeapFill:
        case kSheathing:
            return true;
        case kExcavation:
            if (dynamic_cast<const SExcavationPage*>(page))
                return true;
            break;
        case kLevelingGround:
        case kBrokenStone:
            if (dynamic_cast<const SBrokenStonePage*>(page) && page->m_nID == part)
                return true;
            break;
        case kLevelingMoldLength:
        case kLevelingConcrete:
            if (dynamic_cast<const SLevelingConcretePage*>(page) && page->m_nID == part)
                return true;
            break;
        case kCram:
        case kVapourproof:
        case kInsulation:
            if (dynamic_cast<const SUnderSlabPage*>(page))
                return true;
            break;
        case kRubbleMold:
        case kRubbleVolume:
            if (dynamic_cast<const SRubblePage*>(page))
                return true;
            break;
        case kGirderBottom:
            if (dynamic_cast<const SGirderBottomPage*>(page))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

double CEarthWorkView::Total(Table table, DWORD floor, int part, const SPageMaps* tree) const
{
    const std::vector<int>& values = m_aTotals[table];
    long long sum = 0;
    for (int i = 0; i < m_nTotalFloors && i < static_cast<int>(m_aFloors.GetSize()); ++i) {
        const DWORD f = m_aFloors[i];
        if (floor != kAnyPageID && floor != f)
            continue;
        if (!IsPartTable(table)) {
            if (Counts(table, f, -1, tree))
                sum += values[i];
            continue;
        }
        for (int p = 0; p < kParts; ++p)
            if ((part == kAllParts || part == p) && Counts(table, f, p, tree))
                sum += values[static_cast<size_t>(i) * kParts + p];
    }
    return static_cast<double>(sum) / 100.0;
}

double CEarthWorkView::GetExcavationTotal(DWORD f, const SPageMaps* t) const { return Total(kExcavation, f, -1, t); }
double CEarthWorkView::GetBackFillTotal(DWORD f, const SPageMaps* t) const { return Total(kBackFill, f, -1, t); }
double CEarthWorkView::GetHeapFillTotal(DWORD f, const SPageMaps* t) const { return Total(kHeapFill, f, -1, t); }
double CEarthWorkView::GetSheathingTotal(DWORD f, const SPageMaps* t) const { return Total(kSheathing, f, -1, t); }
double CEarthWorkView::GetLevelingGroundTotal(DWORD f, int p, const SPageMaps* t) const
{
    return Total(kLevelingGround, f, p, t);
}
double CEarthWorkView::GetBrokenStoneTotal(DWORD f, int p, const SPageMaps* t) const
{
    return Total(kBrokenStone, f, p, t);
}
double CEarthWorkView::GetLevelingMoldLengthTotal(DWORD f, int p, const SPageMaps* t) const
{
    return Total(kLevelingMoldLength, f, p, t);
}
double CEarthWorkView::GetLevelingConcreteTotal(DWORD f, int p, const SPageMaps* t) const
{
    return Total(kLevelingConcrete, f, p, t);
}
double CEarthWorkView::GetCramTotal(DWORD f, const SPageMaps* t) const { return Total(kCram, f, -1, t); }
double CEarthWorkView::GetVapourproofTotal(DWORD f, const SPageMaps* t) const { return Total(kVapourproof, f, -1, t); }
double CEarthWorkView::GetInsulationTotal(DWORD f, const SPageMaps* t) const { return Total(kInsulation, f, -1, t); }
double CEarthWorkView::GetRubbleMoldTotal(DWORD f, const SPageMaps* t) const { return Total(kRubbleMold, f, -1, t); }
double CEarthWorkView::GetRubbleConcreteTotal(DWORD f, const SPageMaps* t) const
{
    return Total(kRubbleVolume, f, -1, t);
}
double CEarthWorkView::GetGirderBottomTotal(DWORD f, const SPageMaps* t) const { return Total(kGirderBottom, f, -1, t); }

double CEarthWorkView::GetSurplusSoil(const SPageMaps* tree) const
{
    const SUnderConcreteList* settings = GetSettings();
    double soil = GetExcavationTotal(kAnyPageID, tree);
    if (!settings)
        return soil;
    if (settings->GetFillEarth(0) == 1)
        soil -= GetBackFillTotal(kAnyPageID, tree);
    if (settings->GetFillEarth(1) == 1)
        soil -= GetHeapFillTotal(kAnyPageID, tree);
    return soil;
}

// ---- summary ----

void CEarthWorkView::BuildSummaryRows()
{
    m_aRows.clear();
    const SEarthWorkReport* r = GetReport();
    if (!r)
        return;
    auto present = [](double v) { return std::fabs(v) > 1e-4; };
    auto add = [&](int kind, int part) { m_aRows.push_back({kind, part}); };
    bool quantities = false;
    if (r->GetExcavationLabels(kAnyPageID, -1).GetSize() > 0) {
        add(1, -1);
        add(2, -1);
        quantities = true;
    }
    if (r->GetBackFillLabels(kAnyPageID).GetSize() > 0) {
        add(3, -1);
        quantities = true;
    }
    if (r->GetHeapFillLabels(kAnyPageID).GetSize() > 0) {
        add(4, -1);
        quantities = true;
    }
    if (present(GetSurplusSoil(nullptr))) {
        add(5, -1);
        add(0, -1);
    } else if (quantities) {
        add(0, -1);
    }
    if (r->GetSheathingLabels(kAnyPageID, -1).GetSize() > 0 && present(r->GetSheathingSpace(kAnyPageID, -1))) {
        add(6, -1);
        add(0, -1);
    }
    auto parts = [&](int kind, auto has) {
        bool any = false;
        for (int p = 0; p < kParts; ++p)
            if (has(p)) {
                add(kind, p);
                any = true;
            }
        if (any) {
            add(kind, -1);
            add(0, -1);
        }
    };
    parts(7, [&](int p) { return present(r->GetLevelingGroundSpace(kAnyPageID, p)); });
    parts(8, [&](int p) { return r->GetBrokenStoneLabels(kAnyPageID, p).GetSize() > 0; });
    parts(10, [&](int p) { return r->GetLevelingConcreteLabels(kAnyPageID, p).GetSize() > 0; });
    parts(11, [&](int p) { return r->GetLevelingConcreteLabels(kAnyPageID, p).GetSize() > 0; });
    const bool insulation = present(r->GetInsulationSpace(kAnyPageID));
    if (insulation)
        add(12, -1);
    if (present(r->GetVapourproofSpace(kAnyPageID))) {
        add(13, -1);
        add(0, -1);
    } else if (insulation) {
        add(0, -1);
    }
    const bool rubble = present(r->GetRubbleVolume(kAnyPageID));
    if (rubble)
        add(14, -1);
    if (present(r->GetRubbleSpace(kAnyPageID))) {
        add(15, -1);
        add(0, -1);
    } else if (rubble) {
        add(0, -1);
    }
    if (present(r->GetGirderBottomSpace(kAnyPageID))) {
        add(16, -1);
        add(0, -1);
    }
    if (!m_aRows.empty())
        m_aRows.pop_back();
}

void CEarthWorkView::GetRowTexts(int i, CStringW& name, CStringW& spec, CStringW& remark, CStringW& unit) const
{
    name.Empty();
    spec.Empty();
    remark.Empty();
    unit.Empty();
    const SUnderConcreteList* s = GetSettings();
    if (!s || i < 0 || i >= static_cast<int>(m_aRows.size()))
        return;
    const RowIndex& row = m_aRows[i];
    const bool first = i == 0 || m_aRows[i - 1].nKind != row.nKind;
    auto partRemark = [&] { return row.nPart < 0 ? CStringW(u"合計") : SUnderConcreteList::GetPartName(row.nPart); };
    switch (row.nKind) {
    case 1:
        name = u"根切り";
        unit = u"m3";
        break;
    case 2:
        name = u"根切土搬出";
        remark = u"場外搬出";
        unit = u"m3";
        break;
    case 3:
        name = u"埋戻し";
        remark = SUnderConcreteList::GetEarthName(s->GetFillEarth(0));
        unit = u"m3";
        break;
    case 4:
        name = u"盛土";
        remark = SUnderConcreteList::GetEarthName(s->GetFillEarth(1));
        unit = u"m3";
        break;
    case 5:
        name = GetSurplusSoil(nullptr) > 0.0 ? u"残土処分" : u"不足土搬入";
        unit = u"m3";
        break;
    case 6:
        name = u"山留め";
        unit = u"㎡";
        break;
    case 7:
        if (first)
            name = s->GetLevelingGroundName();
        remark = partRemark();
        unit = u"㎡";
        break;
    case 8:
        if (first)
            name = s->GetBrokenStoneName();
        if (row.nPart >= 0)
            spec = Thickness(s->GetBrokenStoneThickness(row.nPart));
        remark = partRemark();
        unit = u"m3";
        break;
    case 10:
    case 11:
        if (first) {
            name = row.nKind == 10 ? s->GetLevelingConcreteName() : s->GetLevelingMoldName();
            spec = row.nKind == 10 ? s->GetLevelingConcreteSpec() : s->GetLevelingMoldSpec();
        }
        if (row.nPart >= 0) {
            const CStringW t = Thickness(s->GetLevelingConcreteThickness(row.nPart));
            if (spec.IsEmpty())
                spec = t;
            else
                spec += u" (" + t + u")";
        }
        remark = partRemark();
        unit = row.nKind == 10 ? u"m3" : u"ｍ";
        break;
    case 12:
        name = s->GetInsulationName();
        spec = s->GetInsulationSpec();
        unit = u"㎡";
        break;
    case 13:
        name = s->GetVapourproofName();
        spec = s->GetVapourproofSpec();
        unit = u"㎡";
        break;
    case 14:
        name = u"ラップルコン";
        unit = u"m3";
        break;
    case 15:
        name = u"ラップル型枠";
        unit = u"㎡";
        break;
    case 16:
        name = u"地中梁底型枠";
        unit = u"㎡";
        break;
    default:
        break;
    }
}

double CEarthWorkView::GetRowValue(const RowIndex& row, DWORD floor, const SPageMaps* tree) const
{
    switch (row.nKind) {
    case 1:
    case 2:
        return GetExcavationTotal(floor, tree);
    case 3:
        return GetBackFillTotal(floor, tree);
    case 4:
        return GetHeapFillTotal(floor, tree);
    case 5:
        return floor == kAnyPageID ? std::fabs(GetSurplusSoil(tree)) : 0.0;
    case 6:
        return GetSheathingTotal(floor, tree);
    case 7:
        return GetLevelingGroundTotal(floor, row.nPart, tree);
    case 8:
        return GetBrokenStoneTotal(floor, row.nPart, tree);
    case 10:
        return GetLevelingConcreteTotal(floor, row.nPart, tree);
    case 11:
        return GetLevelingMoldLengthTotal(floor, row.nPart, tree);
    case 12:
        return GetInsulationTotal(floor, tree);
    case 13:
        return GetVapourproofTotal(floor, tree);
    case 14:
        return GetRubbleConcreteTotal(floor, tree);
    case 15:
        return GetRubbleMoldTotal(floor, tree);
    case 16:
        return GetGirderBottomTotal(floor, tree);
    default:
        return 0.0;
    }
}

bool CEarthWorkView::ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd)
{
    const SEstimationData* data = GetData();
    if (!data || !page)
        return true;
    const SPageMaps* tree = dynamic_cast<const SPageMaps*>(page->GetRoot());
    const std::vector<DWORD> columns = GetSummaryFloors(tree, false);

    const CStringW sep(separator);
    // Names are the user's: each is quoted when it holds the separator, a
    // quote or a line break.
    auto quoted = [&](const CStringW& text) { return statement_export::QuoteField(text, separator); };
    out += u"項目" + sep + u"仕様" + sep + u"摘要" + sep + u"単位" + sep + u"合計" + sep;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out += sep;
        out += quoted(data->m_Floor.GetName(columns[c]));
    }
    out += lineEnd;
    auto value = [](double v) {
        CStringW s;
        s.Format(u"%0.2f", v);
        return s;
    };
    for (int i = 0; i < static_cast<int>(m_aRows.size()); ++i) {
        const RowIndex& row = m_aRows[i];
        if (row.nKind == 0) {
            out += lineEnd;
            continue;
        }
        CStringW name, spec, remark, unit;
        GetRowTexts(i, name, spec, remark, unit);
        out += quoted(name) + sep + quoted(spec) + sep + quoted(remark) + sep + quoted(unit) + sep;
        if (!columns.empty()) {
            out += value(GetRowValue(row, kAnyPageID, tree));
            for (DWORD f : columns) {
                out += sep;
                if (row.nKind != 5)
                    out += value(GetRowValue(row, f, tree));
            }
        }
        out += lineEnd;
    }
    out += lineEnd;
    return true;
}

// ---- record pages ----

struct CEarthWorkView::RecordLayout {
    struct Record {
        CStringW name, part, listName, listSize;
        std::vector<double> values;
        DWORD materialID = 0;
    };
    struct Quantity {
        int offset;
        const char16_t* heading;
        const char16_t* exponent;  // null: metres
    };
    struct Block {
        const char16_t* name;
        const char16_t* exponent;
        double value;
        CStringW wrapped;  // under-slab layer name shown below the unit
    };
    CStringW title, partText;
    const char16_t* subtotal = u"部位小計";
    int nameWidth = 25;
    int partColumn = -1;
    int partHeadingFormat = 0;
    int listNameColumn = 34, listNameWidth = 10, listColumn = 45, listWidth = 15;
    std::vector<Quantity> quantities;
    std::vector<Block> blocks;
    std::vector<Record> records;
    bool underSlab = false;
};

namespace {

constexpr double kToSquareMetres = 1e-6;
constexpr double kToCubicMetres = 1e-9;

template <class R>
CEarthWorkView::RecordLayout::Record MakeRecord(const R* r, std::vector<double> values, const CStringW& part = {})
{
    return {r->GetName(), part, r->GetListName(), r->GetListSize(), std::move(values), r->GetMaterialID()};
}

}  // namespace

bool CEarthWorkView::GetRecordLayout(SPageMap* page, RecordLayout& l) const
{
    const SEarthWorkReport* r = GetReport();
    const SUnderConcreteList* s = GetSettings();
    if (!page || !r || !s)
        return false;
    const DWORD f = page->GetFloorID();
    const int id = page->m_nID;
    using Q = RecordLayout::Quantity;
    using B = RecordLayout::Block;
    static const char16_t* const kM2 = u"2";
    static const char16_t* const kM3 = u"3";
    auto partName = [](const SReportData* d) { return SUnderConcreteList::GetPartName(d->GetParts()); };
    auto fill = [&](auto& list, const SArray<int>& labels, const char16_t* title, const char16_t* block, double total) {
        l.title = title;
        l.partColumn = 28;
        l.quantities = {Q{61, u"積算", kM3}};
        l.blocks = {B{block, kM3, total, {}}};
        for (int i = 0; i < static_cast<int>(labels.GetSize()); ++i) {
            const auto* d = list[labels[i]];
            l.records.push_back(MakeRecord(d, {d->GetVolume() * kToCubicMetres}, partName(d)));
        }
    };
    if (dynamic_cast<SExcavationPage*>(page)) {
        fill(r->m_Excavation, r->GetExcavationLabels(f, id), u"根切り", u"根切土量", GetExcavationTotal(f, nullptr));
    } else if (dynamic_cast<SBackFillPage*>(page)) {
        fill(r->m_BackFill, r->GetBackFillLabels(f), u"埋戻", u"埋戻土量", GetBackFillTotal(f, nullptr));
    } else if (dynamic_cast<SHeapFillPage*>(page)) {
        fill(r->m_HeapFill, r->GetHeapFillLabels(f), u"盛土", u"盛土量", GetHeapFillTotal(f, nullptr));
    } else if (dynamic_cast<SLevelingGroundPage*>(page)) {
        l.title = u"床付け";
        l.subtotal = u"小計";
        l.nameWidth = 24;
        l.partColumn = 27;
        l.partHeadingFormat = 1;
        l.quantities = {Q{61, u"床付け", kM2}};
        l.blocks = {B{u"床付け", kM2, GetLevelingGroundTotal(f, -1, nullptr), {}}};
        const SArray<int> rubble = r->GetRubbleLabels(f);
        for (int i = 0; i < static_cast<int>(rubble.GetSize()); ++i) {
            const SRubbleData* d = r->m_Rubble[rubble[i]];
            l.records.push_back(MakeRecord(d, {d->GetBottomSpace() * kToSquareMetres}, u"ラップル"));
        }
        const SArray<int> stones = r->GetBrokenStoneLabels(f, -1);
        for (int i = 0; i < static_cast<int>(stones.GetSize()); ++i) {
            const SBrokenStoneData* d = r->m_BrokenStone[stones[i]];
            l.records.push_back(MakeRecord(d, {d->GetBottomSpace() * kToSquareMetres}, partName(d)));
        }
    } else if (dynamic_cast<SBrokenStonePage*>(page)) {
        l.title = s->GetBrokenStoneName();
        l.partText = SUnderConcreteList::GetPartName(id);
        l.nameWidth = 30;
        l.listNameColumn = 33;
        l.listColumn = 44;
        l.quantities = {Q{61, u"割栗石", kM3}};
        l.blocks = {B{u"割栗石", kM3, GetBrokenStoneTotal(f, id, nullptr), {}}};
        const SArray<int> labels = r->GetBrokenStoneLabels(f, id);
        for (int i = 0; i < static_cast<int>(labels.GetSize()); ++i) {
            const SBrokenStoneData* d = r->m_BrokenStone[labels[i]];
            l.records.push_back(MakeRecord(d, {d->GetVolume() * kToCubicMetres}));
        }
    } else if (dynamic_cast<SLevelingConcretePage*>(page)) {
        l.title = s->GetLevelingConcreteName();
        l.partText = SUnderConcreteList::GetPartName(id);
        l.nameWidth = 24;
        l.listNameColumn = 27;
        l.listColumn = 38;
        l.quantities = {Q{54, u"型枠", nullptr}, Q{61, u"コンクリート", kM3}};
        l.blocks = {B{u"型枠", nullptr, GetLevelingMoldLengthTotal(f, id, nullptr), {}},
                    B{u"コンクリート", kM3, GetLevelingConcreteTotal(f, id, nullptr), {}}};
        // A part without a thickness shows no form length.
        const double t = id >= 0 && id < kParts ? s->GetLevelingConcreteThickness(id) : 0.0;
        const SArray<int> labels = r->GetLevelingConcreteLabels(f, id);
        for (int i = 0; i < static_cast<int>(labels.GetSize()); ++i) {
            const SLevelingConcreteData* d = r->m_LevelingConcrete[labels[i]];
            const double length = t > 0.0 ? d->GetSpace() / t * 0.001 : 0.0;
            l.records.push_back(MakeRecord(d, {length, d->GetVolume() * kToCubicMetres}));
        }
    } else if (dynamic_cast<SRubblePage*>(page)) {
        l.title = u"ラップルコンクリート";
        l.nameWidth = 24;
        l.listNameColumn = 27;
        l.listColumn = 38;
        l.quantities = {Q{54, u"型枠", kM2}, Q{61, u"コンクリート", kM3}};
        l.blocks = {B{u"型枠", kM2, GetRubbleMoldTotal(f, nullptr), {}},
                    B{u"コンクリート", kM3, GetRubbleConcreteTotal(f, nullptr), {}}};
        const SArray<int> labels = r->GetRubbleLabels(f);
        for (int i = 0; i < static_cast<int>(labels.GetSize()); ++i) {
            const SRubbleData* d = r->m_Rubble[labels[i]];
            l.records.push_back(MakeRecord(d, {d->GetSpace() * kToSquareMetres, d->GetVolume() * kToCubicMetres}));
        }
    } else if (dynamic_cast<SUnderSlabPage*>(page)) {
        l.title = u"スラブ下";
        l.underSlab = true;
        l.nameWidth = 24;
        l.listNameColumn = 27;
        l.listNameWidth = 9;
        l.listColumn = 37;
        l.listWidth = 9;
        l.quantities = {Q{47, u"目潰し", kM2}, Q{54, u"断熱", kM2}, Q{61, u"防湿シート", kM2}};
        l.blocks = {B{u"目潰し", kM2, GetCramTotal(f, nullptr), {}},
                    B{u"断熱", kM2, GetInsulationTotal(f, nullptr), s->GetInsulationName()},
                    B{u"防湿シート", kM2, GetVapourproofTotal(f, nullptr), s->GetVapourproofName()}};
        const SArray<int> labels = r->GetUnderSlabLabels(f, -1);
        for (int i = 0; i < static_cast<int>(labels.GetSize()); ++i) {
            const SUnderSlabData* d = r->m_UnderSlab[labels[i]];
            l.records.push_back(MakeRecord(d, {d->GetSpace(0) * kToSquareMetres, d->GetSpace(2) * kToSquareMetres,
                                               d->GetSpace(1) * kToSquareMetres}));
        }
    } else if (dynamic_cast<SGirderBottomPage*>(page)) {
        l.title = u"梁底";
        l.nameWidth = 30;
        l.listNameColumn = 33;
        l.listColumn = 44;
        l.quantities = {Q{61, u"型枠", kM2}};
        l.blocks = {B{u"型枠", kM2, GetGirderBottomTotal(f, nullptr), {}}};
        const SArray<int> labels = r->GetGirderBottomLabels(f);
        for (int i = 0; i < static_cast<int>(labels.GetSize()); ++i) {
            const SGirderBottomSpaceData* d = r->m_GirderBottom[labels[i]];
            l.records.push_back(MakeRecord(d, {d->GetSpace() * kToSquareMetres}));
        }
    } else {
        return false;
    }
    return true;
}

int CEarthWorkView::DrawPage(CDC* dc, SPageMap* page, int pageIndex)
{
    if (dynamic_cast<SSheathingPage*>(page))
        return 0;
    RecordLayout layout;
    if (!GetRecordLayout(page, layout))
        return CEstimationListView::DrawPage(dc, page, pageIndex);
    return DrawRecordPage(dc, page, pageIndex, layout);
}

int CEarthWorkView::DrawRecordPage(CDC* dc, SPageMap* page, int pageIndex, const RecordLayout& l)
{
    constexpr int kHeaderRows = 4;
    const int extra = l.underSlab ? 6 : 4;
    const long long n = static_cast<long long>(l.records.size());
    const long long m = (n + 1) / 2;
    const long long rowsPerPage = GetRowsPerPage();
    const bool screen = rowsPerPage == 0x7fffffff;
    const long long e = std::max<long long>(1, rowsPerPage - kHeaderRows - 4);
    page->m_nPageCount = screen ? 1 : static_cast<int>((m + 4) / e + 1);
    if (!dc)
        return static_cast<int>(std::min<long long>(0x7fffffff, kHeaderRows + m + 3 + extra));

    const DWORD f = page->GetFloorID();
    const SEstimationData* data = GetData();
    DrawPageHeader(dc, CStringW(), f != kAnyPageID && data ? data->m_Floor.GetName(f) : CStringW());
    if (!l.title.IsEmpty())
        DrawCellText(dc, 60, 36, 2, l.title, 0, 2);
    if (!l.partText.IsEmpty())
        DrawCellText(dc, 110, 26, 2, u"部位名：" + l.partText, 0, 2);
    int d = kHeaderRows;

    const long long start = screen ? 0 : std::min(n, 2 * e * pageIndex);
    const long long end = screen ? n : std::min(n, 2 * e * (pageIndex + 1));
    if (start < end) {
        const int k = static_cast<int>(end - start);
        DrawVerticalRules(dc, 67, 2, d, (k + 1) / 2 + 2, 1);
        for (int half : {0, 67}) {
            DrawCellText(dc, half + 2, l.nameWidth, d, u"場 所 名", 0, 2);
            if (l.partColumn >= 0)
                DrawCellText(dc, half + l.partColumn, 6, d, u"部 位", l.partHeadingFormat, 2);
            DrawCellText(dc, half + l.listNameColumn, l.listNameWidth, d, u"部材名", 1, 2);
            DrawCellText(dc, half + l.listColumn, l.listWidth, d, u"リ ス ト", 1, 2);
            for (const auto& q : l.quantities) {
                DrawCellText(dc, half + q.offset, 6, d, q.heading, 1, 2);
                DrawUnitText(dc, half + q.offset, 6, d + 1, q.exponent, 2);
            }
        }
        for (int i = 0; i < k; ++i) {
            const RecordLayout::Record& rec = l.records[static_cast<size_t>(start + i)];
            const int row = d + 2 + i / 2;
            const int half = (i % 2) * 67;
            DrawCellText(dc, half + 2, l.nameWidth, row, rec.name, 0, 2);
            if (l.partColumn >= 0)
                DrawCellText(dc, half + l.partColumn, 6, row, rec.part, 1, 2);
            DrawCellText(dc, half + l.listNameColumn, l.listNameWidth, row, rec.listName, 1, 2);
            DrawCellText(dc, half + l.listColumn, l.listWidth, row, rec.listSize, 1, 2);
            for (size_t q = 0; q < l.quantities.size() && q < rec.values.size(); ++q)
                DrawCellText(dc, half + l.quantities[q].offset, 6, row, FormatQuantityText(rec.values[q]), 2, 2);
        }
        d += (k + 1) / 2 + 3;
    }

    DrawCellText(dc, 1, 10, d, l.subtotal, 0, 3);
    for (size_t b = 0; b < l.blocks.size(); ++b) {
        const RecordLayout::Block& block = l.blocks[b];
        const int column = 3 + 10 * static_cast<int>(b);
        DrawCellText(dc, column, 9, d + 1, block.name, 1, 3);
        DrawUnitText(dc, column, 9, d + 2, block.exponent, 3);
        if (!block.wrapped.IsEmpty())
            DrawWrappedText(dc, column, 9, d + 3, 2, block.wrapped, 1, 2);
        DrawCellText(dc, column, 9, l.underSlab ? d + 5 : d + 3, FormatQuantityText(block.value), 2, 3);
    }
    return d + extra;
}

std::vector<DWORD> CEarthWorkView::GetSummaryFloors(const SPageMaps* tree, bool checkedOnly) const
{
    std::vector<DWORD> floors;
    for (int i = static_cast<int>(m_aFloors.GetSize()) - 1; i >= 0; --i)
        if (tree && tree->GetFloorPages(m_aFloors[i], checkedOnly).GetSize() > 0)
            floors.push_back(m_aFloors[i]);
    return floors;
}

int CEarthWorkView::DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex)
{
    SEstimationData* data = GetData();
    if (!page || !data)
        return 0;
    const SPageMaps* tree = dynamic_cast<const SPageMaps*>(page->GetRoot());
    const long long rowsPerPage = GetRowsPerPage();
    const int cover = DrawCoverPage(pageIndex == 0 ? dc : nullptr, 0);
    const std::vector<DWORD> floors = GetSummaryFloors(tree, true);
    constexpr int kBlock = 7;
    const int blocks = static_cast<int>((floors.size() + kBlock - 1) / kBlock);
    const int tableRows = (static_cast<int>(m_aRows.size()) + 3) * blocks;
    if (!dc) {
        const int remarks = DrawSpecialMentions(nullptr, 0, &data->m_EarthWorkReport.m_Notes);
        const long long rows = static_cast<long long>(cover) + tableRows + remarks;
        page->m_nPageCount = rowsPerPage > 0 ? static_cast<int>((rows - 2) / rowsPerPage + 1) : 1;
        return static_cast<int>(std::min<long long>(rows, 0x7fffffff));
    }

    // The summary runs on over the sub-pages; cells off this one are not drawn.
    long long start = cover - static_cast<long long>(pageIndex) * rowsPerPage;
    int r = static_cast<int>(std::max<long long>(start, -0x3fffffffLL));
    for (int b = 0; b < blocks; ++b) {
        const int first = b * kBlock;
        const int count = std::min<int>(kBlock, static_cast<int>(floors.size()) - first);
        DrawCellText(dc, 3, 16, r + 1, u"項目", 1, 2);
        DrawCellText(dc, 19, 16, r + 1, u"仕様", 1, 2);
        DrawCellText(dc, 35, 14, r + 1, u"摘要", 1, 2);
        DrawCellText(dc, 49, 4, r + 1, u"単位", 1, 2);
        if (b == 0)
            DrawCellText(dc, 53, 10, r + 1, u"合計", 1, 2);
        for (int i = 0; i < count; ++i)
            DrawWrappedText(dc, 63 + 10 * i, 10, r + 1, 2, data->m_Floor.GetName(floors[first + i]), 1, 2);
        r += 3;
        for (int i = 0; i < static_cast<int>(m_aRows.size()); ++i, ++r) {
            const RowIndex& row = m_aRows[i];
            if (row.nKind == 0) {
                DrawHorizontalRules(dc, 3, 130, r, 1, 1);
                continue;
            }
            CStringW name, spec, remark, unit;
            GetRowTexts(i, name, spec, remark, unit);
            DrawCellText(dc, 3, 16, r, name, 0, 2);
            DrawCellText(dc, 19, 16, r, spec, 0, 2);
            DrawCellText(dc, 35, 14, r, remark, 0, 2);
            DrawCellText(dc, 49, 4, r, unit, 1, 2);
            if (b == 0)
                DrawCellText(dc, 53, 10, r, FormatQuantityText(GetRowValue(row, kAnyPageID, tree)), 2, 2);
            if (row.nKind == 5)
                continue;
            for (int c = 0; c < count; ++c)
                DrawCellText(dc, 63 + 10 * c, 10, r, FormatQuantityText(GetRowValue(row, floors[first + c], tree)), 2,
                             2);
        }
    }
    r += DrawSpecialMentions(dc, r, &data->m_EarthWorkReport.m_Notes);
    return r;
}

// ---- objects on record pages ----

namespace {

// The six record pages that list solids, and the document's lookup of each.
bool FindRecordSolid(const CBuildingDoc& doc, const SPageMap* page, DWORD id, SObject*& solid)
{
    if (dynamic_cast<const SExcavationPage*>(page))
        return doc.FindExcavationObject(solid, id);
    if (dynamic_cast<const SBackFillPage*>(page))
        return doc.FindBackFillObject(solid, id);
    if (dynamic_cast<const SHeapFillPage*>(page))
        return doc.FindHeapFillObject(solid, id);
    if (dynamic_cast<const SBrokenStonePage*>(page))
        return doc.FindBrokenStoneObject(solid, id);
    if (dynamic_cast<const SLevelingConcretePage*>(page))
        return doc.FindLevelingConcreteObject(solid, id);
    if (dynamic_cast<const SRubblePage*>(page))
        return doc.FindRubbleObject(solid, id);
    return false;
}

bool ListsSolids(const SPageMap* page)
{
    return dynamic_cast<const SExcavationPage*>(page) || dynamic_cast<const SBackFillPage*>(page) ||
           dynamic_cast<const SHeapFillPage*>(page) || dynamic_cast<const SBrokenStonePage*>(page) ||
           dynamic_cast<const SLevelingConcretePage*>(page) || dynamic_cast<const SRubblePage*>(page);
}

}  // namespace

bool CEarthWorkView::HitTestObject(CPoint point, SObject*& solid)
{
    RecordLayout layout;
    if (!m_pDocument || !ListsSolids(m_pCurrentPage) || !GetRecordLayout(m_pCurrentPage, layout))
        return false;
    for (int i = 0; i < static_cast<int>(layout.records.size()); ++i) {
        CRect rect = GetCellRect((i % 2) * 67 + 2, 65, i / 2 + 6, 1);
        if (CDC* dc = GetDrawDC())
            dc->LPtoDP(&rect);
        if (!rect.PtInRect(point))
            continue;
        SObject* found = nullptr;
        if (FindRecordSolid(*m_pDocument, m_pCurrentPage, layout.records[i].materialID, found) && found) {
            solid = found;
            return true;
        }
    }
    return false;
}

bool CEarthWorkView::GetObjectRowRect(DWORD objectID, CRect& rect)
{
    RecordLayout layout;
    if (!m_pDocument || !ListsSolids(m_pCurrentPage) || !GetRecordLayout(m_pCurrentPage, layout))
        return false;
    for (int i = 0; i < static_cast<int>(layout.records.size()); ++i)
        if (layout.records[i].materialID == objectID) {
            rect = GetCellRect((i % 2) * 67 + 2, 65, i / 2 + 6, 1);
            return true;
        }
    return false;
}

// ---- names ----

SSpecialMentions* CEarthWorkView::GetSpecialMentions(SPageMap* page)
{
    SEstimationData* data = GetData();
    if (!data || !dynamic_cast<STitlePage*>(page))
        return nullptr;
    return &data->m_EarthWorkReport.m_Notes;
}

CStringW CEarthWorkView::GetStatementTitle() { return u"≡土工・地業計算書≡"; }

CStringW CEarthWorkView::GetPageName(SPageMap* page)
{
    const SEstimationData* data = GetData();
    if (!page || !data)
        return CStringW();
    if (auto* floor = dynamic_cast<SFloorPage*>(page))
        return data->m_Floor.GetName(floor->GetFloorID());
    const DWORD f = page->GetFloorID();
    CStringW name;
    if (f != kAnyPageID)
        name = data->m_Floor.GetName(f);
    if (dynamic_cast<SExcavationPage*>(page))
        return name + u" 根切り ";
    if (dynamic_cast<SBackFillPage*>(page))
        return name + u" 埋戻し";
    if (dynamic_cast<SHeapFillPage*>(page))
        return name + u" 盛土";
    if (dynamic_cast<SLevelingGroundPage*>(page))
        return name + u" 床付け";
    if (dynamic_cast<SRubblePage*>(page))
        return name + u" ラップル ";
    if (dynamic_cast<SBrokenStonePage*>(page))
        return name + u" 割栗石 " + SUnderConcreteList::GetPartName(page->m_nID);
    if (dynamic_cast<SLevelingConcretePage*>(page))
        return name + u" 捨てコン " + SUnderConcreteList::GetPartName(page->m_nID);
    if (dynamic_cast<SUnderSlabPage*>(page))
        return name + u" スラブ下";
    if (dynamic_cast<SGirderBottomPage*>(page))
        return name + u" 梁底";
    return f != kAnyPageID ? name : CStringW();
}
