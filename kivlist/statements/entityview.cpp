#include "kivlist/statements/entityview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "jobbook/estimation/entityreport.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/objectsdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/quantitytext.h"
#include "kivlist/statement/textexport.h"
#include "kivlist/statements/quantitytable.h"
#include "morv/listname.h"

namespace {

constexpr DWORD kAny = kAnyPageID;
// Columns of a summary block.
constexpr int kBlockColumns = 9;

struct KindInfo {
    const char16_t* label;
    bool piece;
    bool range;
    // The list of the building's objects data that holds its entity objects.
    int objectList;
};

// Kinds 1 .. 13.
constexpr KindInfo kKinds[CEntityView::kKindCount] = {
    {u"独立キソ", true, false, 0},  {u"布キソ", false, false, 1},        {u"柱(個数)", true, false, 2},
    {u"柱(長さ)", false, false, 3}, {u"梁", false, false, 4},            {u"段差", false, true, 10},
    {u"壁", false, false, 5},       {u"手摺り・立上り", false, true, 9}, {u"雑(個数)", true, false, 6},
    {u"雑(長さ)", false, false, 7}, {u"建具", true, false, 8},           {u"ミゾ", false, true, 11},
    {u"PC梁", false, false, 12},
};

bool IsKind(int kind) { return kind >= 1 && kind <= CEntityView::kKindCount; }

// Calls f with the report's record list of the kind; false for no kind.
template <class F>
bool VisitList(const SEntityReport& r, int kind, F&& f)
{
    switch (kind) {
    case 1: f(r.m_FoundationPiece); return true;
    case 2: f(r.m_FoundationLength); return true;
    case 3: f(r.m_ColumnPiece); return true;
    case 4: f(r.m_ColumnLength); return true;
    case 5: f(r.m_GirderLength); return true;
    case 6: f(r.m_Step); return true;
    case 7: f(r.m_WallLength); return true;
    case 8: f(r.m_Handrail); return true;
    case 9: f(r.m_OthersPiece); return true;
    case 10: f(r.m_OthersLength); return true;
    case 11: f(r.m_OpeningPiece); return true;
    case 12: f(r.m_Drain); return true;
    case 13: f(r.m_GirderPCLength); return true;
    default: return false;
    }
}

// The record class of a report list.
template <class L>
struct ListRecord;
template <class R>
struct ListRecord<SPArray<R>> {
    using type = R;
};
template <class L>
using RecordOf = typename ListRecord<std::remove_cvref_t<L>>::type;

// A record's quantity: one for a piece, metres for a length.
template <class R>
double RecordQuantity(const R& record)
{
    if constexpr (requires { record.GetLength(); })
        return record.GetLength() * 0.001;
    else
        return 1.0;
}

template <class R>
constexpr bool kPieceRecords = !requires(const R& r) { r.GetLength(); };

CStringW Number(double value)
{
    CStringW s;
    s.Format(u"%0.2f", value);
    return s;
}

const SPageMaps* TreeOf(SPageMap* page) { return page ? dynamic_cast<const SPageMaps*>(page->GetRoot()) : nullptr; }

}  // namespace

CEntityView::~CEntityView()
{
    FreeQuantityTable();
    m_aWholeRows.clear();
    m_aWholeFull.clear();
    m_mapFloorRows.clear();
    m_mapFloorFull.clear();
    m_mapSpanRows.clear();
    m_mapSpanFull.clear();
}

// ---- kinds ----

CStringW CEntityView::GetKindLabel(int kind) { return IsKind(kind) ? CStringW(kKinds[kind - 1].label) : CStringW(); }

CStringW CEntityView::GetKindUnit(int kind)
{
    if (!IsKind(kind))
        return CStringW();
    return kKinds[kind - 1].piece ? CStringW(u"ヶ所") : CStringW(u"ｍ");
}

bool CEntityView::IsPieceKind(int kind) { return IsKind(kind) && kKinds[kind - 1].piece; }

bool CEntityView::IsRangeKind(int kind) { return IsKind(kind) && kKinds[kind - 1].range; }

SEstimationData* CEntityView::GetData() const { return m_pDocument ? m_pDocument->GetEstimationData() : nullptr; }

const SEntityReport* CEntityView::GetReport() const
{
    const SEstimationData* data = GetData();
    return data ? &data->m_EntityReport : nullptr;
}

const SEntityList* CEntityView::GetSettings() const
{
    const SEstimationData* data = GetData();
    return data ? &data->m_EntityList : nullptr;
}

const SObjectsData* CEntityView::GetObjects() const { return m_pDocument ? m_pDocument->GetObjectsData() : nullptr; }

CStringW CEntityView::SpanName(DWORD spanID) const
{
    const SEstimationData* data = GetData();
    return data && spanID != kAny ? data->m_Span.GetName(spanID) : CStringW();
}

CStringW CEntityView::FloorName(DWORD floorID) const
{
    const SEstimationData* data = GetData();
    return data && floorID != kAny ? data->m_Floor.GetName(floorID) : CStringW();
}

// ---- estimate lists ----

std::vector<DWORD> CEntityView::GetCountedListIDs(int kind) const
{
    const SEntityList* s = GetSettings();
    SArray<DWORD> ids;
    if (!s)
        return {};
    switch (kind) {
    case 1: s->GetDetachedFoundationListIDs(ids, true); break;
    case 2: s->GetClothedFoundationListIDs(ids, true); break;
    case 3: s->GetColumnPieceListIDs(ids, true); break;
    case 4: s->GetColumnLengthListIDs(ids, true); break;
    case 5: s->GetGirderListIDs(ids, true); break;
    case 6: s->GetStepListIDs(ids, true); break;
    case 7: s->GetWallListIDs(ids, true); break;
    case 8: s->GetHandrailListIDs(ids, true); break;
    case 9: s->GetType3OthersListIDs(ids, true); break;
    case 10: s->GetType2OthersListIDs(ids, true); break;
    case 11: s->GetOpeningListIDs(ids, true); break;
    case 12: s->GetDrainListIDs(ids, true); break;
    case 13: s->GetGirderPCListIDs(ids, true); break;
    default: break;
    }
    std::vector<DWORD> out;
    // 0x7fffffff is no list (the table keeps the lists' sum under it).
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i] != kAny)
            out.push_back(ids[i]);
    return out;
}

std::vector<DWORD> CEntityView::GetSortedListIDs(int kind) const
{
    std::vector<DWORD> ids = GetCountedListIDs(kind);
    if (IsRangeKind(kind) || ids.size() < 2)
        return ids;
    // Equal names keep the settings' order.
    std::vector<std::pair<CStringW, DWORD>> named;
    named.reserve(ids.size());
    for (DWORD id : ids)
        named.emplace_back(GetEstimateName(kind, id), id);
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return CompareListName(a.first, b.first) < 0; });
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = named[i].second;
    return ids;
}

CStringW CEntityView::GetEstimateName(int kind, DWORD listID) const
{
    const SEntityList* s = GetSettings();
    if (!s)
        return CStringW();
    auto range = [&](SEntityList::RangeKind k) {
        return listID < static_cast<DWORD>(s->GetRangeSize(k)) ? s->GetRangeName(k, static_cast<int>(listID))
                                                               : CStringW();
    };
    switch (kind) {
    case 1:
    case 2: return s->GetFoundationName(listID);
    case 3: return s->GetColumnPieceName(listID);
    case 4: return s->GetColumnLengthName(listID);
    case 5: return s->GetGirderName(listID);
    case 6: return range(SEntityList::kStep);
    case 7: return s->GetWallName(listID);
    case 8: return range(SEntityList::kHandrail);
    case 9:
    case 10: return s->GetOthersName(listID);
    case 11: return s->GetOpeningName(listID);
    case 12: return range(SEntityList::kDrain);
    case 13: return s->GetGirderPCName(listID);
    default: return CStringW();
    }
}

// ---- quantity table ----

double CEntityView::GetReportQuantity(int kind, DWORD spanID, DWORD floorID, DWORD listID) const
{
    const SEntityReport* r = GetReport();
    if (!r)
        return 0.0;
    if (kind == kAllKinds) {
        double sum = 0.0;
        for (int k = 1; k <= kKindCount; ++k)
            sum += GetReportQuantity(k, spanID, floorID, listID);
        return sum;
    }
    double value = 0.0;
    VisitList(*r, kind, [&](const auto& list) {
        using R = RecordOf<decltype(list)>;
        value = estimation::TEntityQuery<R>(list).Sum(spanID, floorID, listID);
        if constexpr (!kPieceRecords<R>)
            value *= 0.001;
    });
    return value;
}

void CEntityView::FreeQuantityTable()
{
    m_aTable.clear();
    m_nTableSpans = 0;
    m_nTableFloors = 0;
}

void CEntityView::BuildLists()
{
    m_aSpans.RemoveAll();
    m_aFloors.RemoveAll();
    const SEstimationData* data = GetData();
    if (!data || !m_pDocument)
        return;
    const SArray<DWORD>& selection = m_pDocument->GetSpanSelection();
    if (selection.GetSize() > 0)
        m_aSpans.Copy(selection);
    else
        for (int i = 0; i < m_pDocument->GetSpanCount(); ++i)
            m_aSpans.Add(m_pDocument->GetSpanID(i));
    for (int i = static_cast<int>(m_aSpans.GetSize()) - 1; i >= 0; --i)
        if (GetReportQuantity(kAllKinds, m_aSpans[i], kAny, kAny) == 0.0)
            m_aSpans.RemoveAt(i);
    data->m_Floor.GetIDs(m_aFloors, 4);
    for (int i = static_cast<int>(m_aFloors.GetSize()) - 1; i >= 0; --i)
        if (GetReportQuantity(kAllKinds, kAny, m_aFloors[i], kAny) == 0.0)
            m_aFloors.RemoveAt(i);
}

void CEntityView::BuildQuantityTable()
{
    FreeQuantityTable();
    BuildLists();
    const SEntityReport* r = GetReport();
    const int spans = static_cast<int>(m_aSpans.GetSize());
    const int floors = static_cast<int>(m_aFloors.GetSize());
    m_nTableSpans = spans;
    m_nTableFloors = floors;
    m_aTable.assign(kKindCount + 1, std::vector<std::map<DWORD, double>>(static_cast<size_t>(spans) * floors));
    std::map<DWORD, int> spanIndex, floorIndex;
    for (int i = 0; i < spans; ++i)
        spanIndex.emplace(m_aSpans[i], i);
    for (int i = 0; i < floors; ++i)
        floorIndex.emplace(m_aFloors[i], i);
    for (int kind = 0; kind <= kKindCount; ++kind) {
        const std::vector<DWORD> lists = GetSortedListIDs(kind);
        std::vector<std::map<DWORD, double>>& cells = m_aTable[kind];
        for (auto& cell : cells) {
            for (DWORD id : lists)
                cell[id] = 0.0;
        }
        // One pass over the records adds each into its cell in record order,
        // as the report's own total of the cell would.
        if (r && !lists.empty()) {
            VisitList(*r, kind, [&](const auto& list) {
                for (INT_PTR i = 0; i < list.GetSize(); ++i) {
                    const auto& record = *list[i];
                    const auto s = spanIndex.find(record.GetSpanID());
                    const auto f = floorIndex.find(record.GetFloorID());
                    if (s == spanIndex.end() || f == floorIndex.end())
                        continue;
                    auto& cell = cells[static_cast<size_t>(s->second) * floors + f->second];
                    const auto entry = cell.find(estimation::KeyOf(record));
                    if (entry == cell.end())
                        continue;
                    if constexpr (kPieceRecords<std::remove_cvref_t<decltype(record)>>)
                        entry->second += 1.0;
                    else
                        entry->second += record.GetLength();
                }
            });
        }
        for (auto& cell : cells) {
            double sum = 0.0;
            for (DWORD id : lists) {
                double& v = cell[id];
                if (!IsPieceKind(kind))
                    v *= 0.001;
                sum += v;
            }
            cell[kAny] = sum;
        }
    }
}

double CEntityView::GetTableValue(int kind, int spanIndex, int floorIndex, DWORD listID) const
{
    if (kind < 0 || kind > kKindCount || static_cast<size_t>(kind) >= m_aTable.size() || spanIndex < 0 ||
        spanIndex >= m_nTableSpans || floorIndex < 0 || floorIndex >= m_nTableFloors)
        return 0.0;
    const auto& cell = m_aTable[kind][static_cast<size_t>(spanIndex) * m_nTableFloors + floorIndex];
    const auto entry = cell.find(listID);
    return entry == cell.end() ? 0.0 : entry->second;
}

const std::vector<int>& CEntityView::PageKinds(const SPageMaps* tree, int spanIndex, int floorIndex,
                                               bool checkedOnly) const
{
    std::vector<int>* kinds = &m_aPageKindsScratch;
    if (!tree || spanIndex < 0 || spanIndex >= std::min<int>(m_nTableSpans, static_cast<int>(m_aSpans.GetSize())) ||
        floorIndex < 0 || floorIndex >= std::min<int>(m_nTableFloors, static_cast<int>(m_aFloors.GetSize()))) {
        kinds->clear();
        return *kinds;
    }
    const bool cached = m_nPageCacheUsers > 0;
    if (cached) {
        auto& cells = m_mapPageKinds[{tree, checkedOnly}];
        if (cells.empty())
            cells.resize(static_cast<size_t>(m_nTableSpans) * m_nTableFloors + 1);
        auto& cell = cells[static_cast<size_t>(spanIndex) * m_nTableFloors + floorIndex];
        if (cell.first)
            return cell.second;
        cell.first = true;
        kinds = &cell.second;
    }
    kinds->clear();
    const SPageList pages = tree->GetPages(m_aSpans[spanIndex], m_aFloors[floorIndex], checkedOnly);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i)
        if (pages[i]->IsKindOf(RUNTIME_CLASS(SEntityPage)))
            kinds->push_back(pages[i]->m_nID);
    return *kinds;
}

CEntityView::PageCacheScope::PageCacheScope(const CEntityView& view) : m_View(view) { ++m_View.m_nPageCacheUsers; }

CEntityView::PageCacheScope::~PageCacheScope()
{
    if (--m_View.m_nPageCacheUsers == 0)
        m_View.m_mapPageKinds.clear();
}

double CEntityView::SumQuantityTable(int kind, int spanIndex, int floorIndex, DWORD listID,
                                     const SPageMaps* tree) const
{
    if (kind < kAllKinds || kind > kKindCount)
        return 0.0;
    const int firstKind = kind == kAllKinds ? 0 : kind;
    const int lastKind = kind == kAllKinds ? kKindCount : kind;
    const int s0 = spanIndex < 0 ? 0 : spanIndex;
    const int s1 = spanIndex < 0 ? m_nTableSpans : std::min(spanIndex + 1, m_nTableSpans);
    const int f0 = floorIndex < 0 ? 0 : floorIndex;
    const int f1 = floorIndex < 0 ? m_nTableFloors : std::min(floorIndex + 1, m_nTableFloors);
    double sum = 0.0;
    for (int s = s0; s < s1; ++s)
        for (int f = f0; f < f1; ++f) {
            if (!tree) {
                for (int k = firstKind; k <= lastKind; ++k)
                    sum += RoundQuantity(GetTableValue(k, s, f, listID));
                continue;
            }
            for (int k : PageKinds(tree, s, f, true))
                if (k >= firstKind && k <= lastKind)
                    sum += RoundQuantity(GetTableValue(k, s, f, listID));
        }
    return sum;
}

double CEntityView::GetQuantityTotal(int kind, DWORD spanID, DWORD floorID, DWORD listID,
                                     const SPageMaps* tree) const
{
    const int s = FindListIndex(m_aSpans, spanID);
    const int f = FindListIndex(m_aFloors, floorID);
    if (s == -2 || f == -2)
        return 0.0;
    return SumQuantityTable(kind, s, f, listID, tree);
}

// ---- updates and page trees ----

void CEntityView::OnUpdate(void* sender, LPARAM hint, CObject* object)
{
    const SEstimationData* data = GetData();
    if (!data || !data->IsEntityReportEnabled()) {
        m_bCloseRequested = true;
        return;
    }
    if (hint == kHintRebuild) {
        BuildQuantityTable();
        DeletePageMaps();
        BuildTrees();
        BuildSummaryRows();
    } else if (hint == kHintRepaint) {
        BuildQuantityTable();
        BuildSummaryRows();
        UpdateScrollSizes();
    } else if (hint == kHintSelectObject && IsSenderInFrame(sender)) {
        const auto* picked = dynamic_cast<const SEntityObject*>(object);
        if (picked) {
            SPageMaps* root = nullptr;
            if (m_pCurrentPage)
                root = dynamic_cast<SPageMaps*>(m_pCurrentPage->GetRoot());
            else if (GetPageMapsCount() > 0)
                root = GetPageMaps(0);
            const int kind = GetEntityKind(*picked);
            SPageMap* page = root ? root->FindPage(picked->GetSpanID(), picked->GetFloorID(), kind, false) : nullptr;
            if (page) {
                OnPagePicked(page);
                SelectPage(page);
            }
        }
        m_dwSelectedObject = picked ? picked->GetObjectID() : kAny;
        HighlightSelectedObject(GetDrawDC());
    }
    CEstimationListView::OnUpdate(sender, hint, object);
}

void CEntityView::BuildTrees()
{
    const int spans = static_cast<int>(m_aSpans.GetSize());
    const int floors = static_cast<int>(m_aFloors.GetSize());
    auto addKinds = [&](SPageMaps* group, DWORD span, DWORD floor) {
        for (int k = 1; k <= kKindCount; ++k)
            if (GetQuantityTotal(k, span, floor, kAny, nullptr) > 0.0)
                group->Add(new SEntityPage(k));
    };
    auto start = [&](SPageMaps* root, int titleType) {
        AddPageMaps(root);
        root->Add(new STitlePage(titleType));
        root->Add(new SIndexPage);
    };

    start(spans == 1 ? new SSpanPage(m_aSpans[0]) : new SPageMaps, 0);
    SPageMaps* whole = GetPageMaps(GetPageMapsCount() - 1);
    for (int i = floors - 1; i >= 0; --i) {
        const DWORD f = m_aFloors[i];
        if (GetQuantityTotal(kAllKinds, kAny, f, kAny, nullptr) <= 0.0)
            continue;
        auto* floor = new SFloorPage(f);
        whole->Add(floor);
        addKinds(floor, kAny, f);
    }
    if (spans <= 1)
        return;

    auto* bySpan = new SPageMaps;
    start(bySpan, 2);
    for (int j = 0; j < spans; ++j) {
        const DWORD s = m_aSpans[j];
        auto* span = new SSpanPage(s);
        bySpan->Add(span);
        for (int i = floors - 1; i >= 0; --i) {
            const DWORD f = m_aFloors[i];
            if (GetQuantityTotal(kAllKinds, s, f, kAny, nullptr) <= 0.0)
                continue;
            auto* floor = new SFloorPage(f);
            span->Add(floor);
            addKinds(floor, s, f);
        }
    }

    auto* byFloor = new SPageMaps;
    start(byFloor, 1);
    for (int i = floors - 1; i >= 0; --i) {
        const DWORD f = m_aFloors[i];
        auto* floor = new SFloorPage(f);
        byFloor->Add(floor);
        for (int j = 0; j < spans; ++j) {
            const DWORD s = m_aSpans[j];
            if (GetQuantityTotal(kAllKinds, s, f, kAny, nullptr) <= 0.0)
                continue;
            auto* span = new SSpanPage(s);
            floor->Add(span);
            addKinds(span, s, f);
        }
    }
}

CStringW CEntityView::GetNodeLabel(SPageMap* page)
{
    if (!page)
        return CStringW();
    if (!page->GetParent()) {
        const auto* root = dynamic_cast<const SPageMaps*>(page);
        const STitlePage* title = root ? root->GetTitlePage() : nullptr;
        switch (title ? title->m_nID : -1) {
        case 0: return u"全体";
        case 1: return u"フロア/スパン";
        case 2: return u"スパン/フロア";
        default: break;
        }
    }
    if (dynamic_cast<STitlePage*>(page))
        return u"集計";
    if (dynamic_cast<SIndexPage*>(page))
        return u"目次";
    return GetPageName(page);
}

// ---- names ----

CStringW CEntityView::GetStatementTitle() { return u"≡個別集計計算書≡"; }

CStringW CEntityView::GetPageName(SPageMap* page)
{
    if (auto* span = dynamic_cast<SSpanPage*>(page))
        return SpanName(span->m_dwSpanID);
    if (auto* floor = dynamic_cast<SFloorPage*>(page))
        return FloorName(floor->m_dwFloorID);
    if (dynamic_cast<SEntityPage*>(page))
        return GetKindLabel(page->m_nID);
    return CStringW();
}

SSpecialMentions* CEntityView::GetSpecialMentions(SPageMap* page)
{
    SEstimationData* data = GetData();
    if (!page)
        page = m_pCurrentPage;
    if (!data || !dynamic_cast<STitlePage*>(page))
        return nullptr;
    return &data->m_EntityReport.m_Notes;
}

// ---- record pages ----

int CEntityView::DrawPage(CDC* dc, SPageMap* page, int pageIndex)
{
    if (auto* entity = dynamic_cast<SEntityPage*>(page))
        return DrawEntityPage(dc, entity, pageIndex);
    return CEstimationListView::DrawPage(dc, page, pageIndex);
}

std::vector<DWORD> CEntityView::GetPageMaterials(const SEntityPage* page) const
{
    const SEntityReport* r = GetReport();
    if (!r || !page)
        return {};
    const DWORD span = page->GetSpanID();
    const DWORD floor = page->GetFloorID();
    SArray<DWORD> ids;
    VisitList(*r, page->m_nID, [&](const auto& list) {
        using R = RecordOf<decltype(list)>;
        const estimation::TEntityQuery<R> q(list);
        if (span == kAny)
            q.IDs(ids, m_aSpans, floor, kAny);
        else
            q.IDs(ids, span, floor, kAny);
    });
    return std::vector<DWORD>(ids.GetData(), ids.GetData() + ids.GetSize());
}

double CEntityView::GetMaterialQuantity(int kind, DWORD materialID, DWORD spanID, CStringW* name,
                                        CStringW* listName, CStringW* listSize) const
{
    const SEntityReport* r = GetReport();
    double quantity = 0.0;
    if (!r)
        return quantity;
    VisitList(*r, kind, [&](const auto& list) {
        using R = RecordOf<decltype(list)>;
        const estimation::TEntityQuery<R> q(list);
        SPArray<R> records;
        if (spanID == kAny)
            q.Records(records, m_aSpans, materialID);
        else
            q.Records(records, spanID, materialID);
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            quantity += RecordQuantity(*records[i]);
        if (records.GetSize() > 0) {
            if (name)
                *name = records[0]->GetName();
            if (listName)
                *listName = records[0]->GetListName();
            if (listSize)
                *listSize = records[0]->GetListSize();
        }
    });
    return quantity;
}

int CEntityView::DrawEntityPageHeader(CDC* dc, const CStringW& spanName, const CStringW& floorName,
                                      const CStringW& kindLabel)
{
    DrawPageHeader(dc, spanName, floorName);
    if (!kindLabel.IsEmpty())
        DrawCellText(dc, 110, 26, 2, u"部材名：" + kindLabel, 0, 2);
    return 4;
}

int CEntityView::DrawEntityPage(CDC* dc, SEntityPage* page, int pageIndex)
{
    if (!page)
        return 0;
    const int kind = page->m_nID;
    const DWORD span = page->GetSpanID();
    const DWORD floor = page->GetFloorID();
    const SPageMaps* tree = TreeOf(page);
    const CStringW unit = u"(" + GetKindUnit(kind) + u")";
    const std::vector<DWORD> lists = GetCountedListIDs(kind);
    const std::vector<DWORD> materials = GetPageMaterials(page);
    const long long n = static_cast<long long>(materials.size());
    const long long L = static_cast<long long>(lists.size());
    const long long R = GetRowsPerPage();
    const bool screen = R == kUnlimitedRows;

    int d = DrawEntityPageHeader(dc, SpanName(span), FloorName(floor), GetKindLabel(kind));
    const long long e = std::max<long long>(1, R - d - 2);
    // Both divisions truncate toward zero, so that no materials or lists
    // count as none.
    const long long nq = (n - 1) / 2;
    const long long lq = (L - 1) / 12;
    page->m_nPageCount = screen ? 1 : static_cast<int>(std::min<long long>((nq + 4 * lq + 4) / e + 1, 0x7fffffff));
    if (!dc)
        return static_cast<int>(std::min<long long>(d + nq + 4 * lq + 7, 0x7fffffff));

    const long long first = screen ? 0 : std::min(n, 2 * e * pageIndex);
    const long long last = screen ? n : std::min(n, 2 * e * (pageIndex + 1));
    const int c = static_cast<int>(std::max<long long>(0, last - first));
    if (c > 0) {
        DrawVerticalRules(dc, kHalfColumns, 2, d, (c + 1) / 2 + 2, 1);
        for (int h : {0, kHalfColumns}) {
            DrawCellText(dc, h + 2, 29, d, u"場 所 名", 0, 2);
            DrawCellText(dc, h + 32, 10, d, u"リスト名", 1, 2);
            DrawCellText(dc, h + 43, 15, d, u"リストサイズ", 1, 2);
            DrawCellText(dc, h + 59, 8, d, u"積算", 1, 2);
            DrawCellText(dc, h + 59, 8, d + 1, unit, 2, 2);
        }
        for (int j = 0; j < c; ++j) {
            const int row = d + 2 + j / 2;
            const int h = (j % 2) * kHalfColumns;
            CStringW name, listName, listSize;
            const double q =
                GetMaterialQuantity(kind, materials[static_cast<size_t>(first + j)], span, &name, &listName, &listSize);
            DrawCellText(dc, h + 2, 29, row, name, 0, 2);
            DrawCellText(dc, h + 32, 10, row, listName, 1, 2);
            DrawCellText(dc, h + 43, 15, row, listSize, 1, 2);
            DrawCellText(dc, h + 59, 8, row, FormatQuantityText(q), 2, 2);
        }
        d += 2 + (c + 1) / 2;
    }

    // The subtotal block takes 4 rows a line of twelve lists but the last
    // line's spacing row; it is drawn where all of it fits (the page count
    // leaves room for it on the last sub-page).
    if (screen || d + 4 * lq + 3 < R) {
        DrawCellText(dc, 3, 10, d + 1, u"小計", 1, 3);
        DrawCellText(dc, 3, 9, d + 2, unit, 2, 2);
        DrawCellText(dc, 3, 9, d + 3, FormatQuantityText(GetQuantityTotal(kind, span, floor, kAny, tree)), 2, 3);
        for (size_t i = 0; i < lists.size(); ++i) {
            const int t = d + 4 * static_cast<int>(i / 12);
            const int column = 10 * static_cast<int>(i % 12) + 13;
            DrawCellText(dc, column, 10, t + 1, GetEstimateName(kind, lists[i]), 1, 3);
            DrawCellText(dc, column, 9, t + 2, unit, 2, 2);
            DrawCellText(dc, column, 9, t + 3, FormatQuantityText(GetQuantityTotal(kind, span, floor, lists[i], tree)),
                         2, 3);
        }
    }
    return static_cast<int>(std::min<long long>(d + 4 * lq + 4, 0x7fffffff));
}

// ---- entity objects ----

namespace {

bool GetItem(const SEntityPoints& p, SEntityPoint*& out, DWORD id, DWORD span) { return p.GetPoint(out, id, span); }
bool GetItem(const SEntitySegments& s, SEntitySegment*& out, DWORD id, DWORD span)
{
    return s.GetSegment(out, id, span);
}
int GetItems(const SEntityPoints& p, SPArray<SEntityPoint>& out, DWORD id, const SArray<DWORD>& spans)
{
    return p.GetPoint(out, id, spans);
}
int GetItems(const SEntitySegments& s, SPArray<SEntitySegment>& out, DWORD id, const SArray<DWORD>& spans)
{
    return s.GetSegment(out, id, spans);
}

// Whether the list holds an object equal to it (all four IDs).
template <class Items>
bool Holds(const Items* items, const SEntityObject& object)
{
    for (int i = 0; items && i < items->GetSize(); ++i)
        if (static_cast<const SEntityObject&>(*(*items)[i]) == object)
            return true;
    return false;
}

// The first item of the element in the span, or in any of the spans.
template <class Item, class Items>
bool FirstItem(const Items* items, DWORD materialID, DWORD spanID, const SArray<DWORD>& spans,
               const SEntityObject*& object)
{
    if (!items)
        return false;
    if (spanID != kAny) {
        Item* item = nullptr;
        if (!GetItem(*items, item, materialID, spanID) || !item)
            return false;
        object = item;
        return true;
    }
    SPArray<Item> found;
    if (GetItems(*items, found, materialID, spans) <= 0 || !found[0])
        return false;
    object = found[0];
    return true;
}

}  // namespace

int CEntityView::GetEntityKind(const SEntityObject& object) const
{
    const SObjectsData* objects = GetObjects();
    if (!objects)
        return 0;
    for (int k = 1; k <= kKindCount; ++k) {
        const int list = kKinds[k - 1].objectList;
        if (kKinds[k - 1].piece ? Holds(objects->GetEntityPoints(list), object)
                                : Holds(objects->GetEntitySegments(list), object))
            return k;
    }
    return 0;
}

bool CEntityView::FindEntityObject(int kind, DWORD materialID, DWORD spanID, const SEntityObject*& object) const
{
    const SObjectsData* objects = GetObjects();
    if (!objects || !IsKind(kind))
        return false;
    const int list = kKinds[kind - 1].objectList;
    if (kKinds[kind - 1].piece)
        return FirstItem<SEntityPoint>(objects->GetEntityPoints(list), materialID, spanID, m_aSpans, object);
    return FirstItem<SEntitySegment>(objects->GetEntitySegments(list), materialID, spanID, m_aSpans, object);
}

bool CEntityView::HitTestObject(CPoint, SObject*&) { return false; }

bool CEntityView::HitTestEntity(CPoint point, const SEntityObject*& object) const
{
    const auto* page = dynamic_cast<const SEntityPage*>(m_pCurrentPage);
    if (!page || !GetData() || !GetObjects())
        return false;
    const std::vector<DWORD> materials = GetPageMaterials(page);
    for (size_t i = 0; i < materials.size(); ++i) {
        CRect rect = GetCellRect(static_cast<int>(i % 2) * kHalfColumns + 2, 65,
                                 static_cast<int>(i / 2) + kFirstRecordRow, 1);
        if (CDC* dc = GetDrawDC())
            dc->LPtoDP(&rect);
        if (rect.PtInRect(point))
            return FindEntityObject(page->m_nID, materials[i], page->GetSpanID(), object);
    }
    return false;
}

bool CEntityView::GetObjectRowRect(DWORD materialID, CRect& rect)
{
    const auto* page = dynamic_cast<const SEntityPage*>(m_pCurrentPage);
    if (!page)
        return false;
    const std::vector<DWORD> materials = GetPageMaterials(page);
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i] == materialID) {
            rect = GetCellRect(static_cast<int>(i % 2) * kHalfColumns + 2, 65,
                               static_cast<int>(i / 2) + kFirstRecordRow, 1);
            return true;
        }
    return false;
}

// ---- summary rows ----

bool CEntityView::HasQuantityOnAnyPage(int kind, DWORD spanID, DWORD floorID, DWORD listID, const SPageMaps* tree,
                                       int mode) const
{
    if (!tree)
        return false;
    std::vector<int> spans, floors;
    auto all = [](int count) {
        std::vector<int> v(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            v[i] = i;
        return v;
    };
    if (mode == 1) {
        const int s = FindListIndex(m_aSpans, spanID);
        if (s < 0)
            return false;
        spans = {s};
        floors = all(m_nTableFloors);
    } else if (mode == 2) {
        const int f = FindListIndex(m_aFloors, floorID);
        if (f < 0)
            return false;
        spans = all(m_nTableSpans);
        floors = {f};
    } else {
        spans = all(m_nTableSpans);
        floors = all(m_nTableFloors);
    }
    double sum = 0.0;
    for (int s : spans)
        for (int f : floors) {
            if (s >= static_cast<int>(m_aSpans.GetSize()) || f >= static_cast<int>(m_aFloors.GetSize()))
                continue;
            for (int k : PageKinds(tree, s, f, false)) {
                if (k != kind)
                    continue;
                sum += RoundQuantity(GetTableValue(kind, s, f, listID));
                if (sum < -0.0001 || sum > 0.0001)
                    return true;
            }
        }
    return false;
}

void CEntityView::BuildRowSet(DWORD spanID, DWORD floorID, DWORD scopeID, const SPageMaps* tree, int mode,
                              RowArray& rows, RowArray& full) const
{
    rows.clear();
    full.clear();
    const RowIndex separator{0, kAny, kAny, 0};
    for (int kind = 0; kind <= kKindCount; ++kind) {
        bool valueRows = false, fullRows = false;
        for (DWORD id : GetSortedListIDs(kind)) {
            if (GetQuantityTotal(kind, spanID, floorID, id, tree) > 0.0) {
                rows.push_back({kind, id, scopeID, 0});
                full.push_back({kind, id, scopeID, 0});
                valueRows = fullRows = true;
            } else if (HasQuantityOnAnyPage(kind, spanID, floorID, id, tree, mode)) {
                full.push_back({kind, id, scopeID, 1});
                fullRows = true;
            }
        }
        if (valueRows)
            rows.push_back(separator);
        if (fullRows)
            full.push_back(separator);
    }
    if (!rows.empty())
        rows.pop_back();
    if (!full.empty())
        full.pop_back();
}

void CEntityView::BuildGroupedRows(const SPageMaps* tree, const SArray<DWORD>& ids, bool bySpan, RowMap& rows,
                                   RowMap& full) const
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const DWORD id = ids[i];
        BuildRowSet(bySpan ? id : kAny, bySpan ? kAny : id, id, tree, bySpan ? 1 : 2, rows[id], full[id]);
    }
    BuildRowSet(kAny, kAny, kAny, tree, 0, rows[kAny], full[kAny]);
}

void CEntityView::BuildSummaryRows()
{
    const PageCacheScope cache(*this);
    m_aWholeRows.clear();
    m_aWholeFull.clear();
    m_mapFloorRows.clear();
    m_mapFloorFull.clear();
    m_mapSpanRows.clear();
    m_mapSpanFull.clear();
    for (int t = 0; t < GetPageMapsCount(); ++t) {
        const SPageMaps* tree = GetPageMaps(t);
        const STitlePage* title = tree ? tree->GetTitlePage() : nullptr;
        if (!title)
            continue;
        switch (title->m_nID) {
        case 0:
            BuildRowSet(kAny, kAny, kAny, tree, 0, m_aWholeRows, m_aWholeFull);
            break;
        case 1:
            BuildGroupedRows(tree, m_aFloors, false, m_mapFloorRows, m_mapFloorFull);
            break;
        case 2:
            BuildGroupedRows(tree, m_aSpans, true, m_mapSpanRows, m_mapSpanFull);
            break;
        default:
            break;
        }
    }
}

// ---- summary pages ----

struct CEntityView::SummaryBlockLayout {
    const SPageMaps* tree = nullptr;
    const RowArray* rows = nullptr;
    // The columns: IDs and names.
    std::vector<DWORD> columns;
    std::vector<CStringW> names;
    // The total's heading in the first block and in later ones (empty: none).
    CStringW firstHeading, laterHeading;
    // The scope of the total, and of a column (the column's ID goes into
    // the span or the floor).
    DWORD totalSpan = kAnyPageID, totalFloor = kAnyPageID;
    DWORD columnSpan = kAnyPageID, columnFloor = kAnyPageID;
    bool columnsAreSpans = false;
    // Rows above a block's heading row, and between its heading and rows.
    int headingOffset = 1;
    int rowsOffset = 3;
    // Drawn at the top row of each block (rules, names).
    std::function<void(CDC*, int top, int block)> decorate;
};

int CEntityView::DrawSummaryBlocks(CDC* dc, int row, const SummaryBlockLayout& layout)
{
    const RowArray& rows = *layout.rows;
    const int count = static_cast<int>(layout.columns.size());
    const int n = static_cast<int>(rows.size());
    const int blocks = (count - 1) / kBlockColumns + 1;
    const int height = layout.rowsOffset + n;
    for (int block = 0; block < blocks; ++block) {
        const int top = row;
        if (layout.decorate)
            layout.decorate(dc, top, block);
        const int h = top + layout.headingOffset;
        DrawCellText(dc, 3, 10, h, u"部材", 1, 2);
        DrawCellText(dc, 13, 16, h, u"項目", 1, 2);
        DrawCellText(dc, 29, 4, h, u"単位", 1, 2);
        const CStringW& heading = block == 0 ? layout.firstHeading : layout.laterHeading;
        if (!heading.IsEmpty())
            DrawCellText(dc, 33, 10, h, heading, 1, 2);
        const int firstColumn = block * kBlockColumns;
        const int columns = std::min(kBlockColumns, count - firstColumn);
        for (int j = 0; j < columns; ++j)
            DrawWrappedText(dc, 43 + 10 * j, 10, h, 2, layout.names[static_cast<size_t>(firstColumn + j)], 1, 2);
        bool groupStart = true;
        for (int i = 0; i < n; ++i) {
            const int r = top + layout.rowsOffset + i;
            const RowIndex& ri = rows[static_cast<size_t>(i)];
            if (ri.IsSeparator()) {
                DrawHorizontalRules(dc, 3, 130, r, 1, 1);
                groupStart = true;
                continue;
            }
            if (groupStart)
                DrawCellText(dc, 3, 10, r, GetKindLabel(ri.nKind), 0, 2);
            groupStart = false;
            DrawCellText(dc, 13, 16, r, GetEstimateName(ri.nKind, ri.dwListID), 0, 2);
            DrawCellText(dc, 29, 4, r, GetKindUnit(ri.nKind), 1, 2);
            if (block == 0)
                DrawCellText(dc, 33, 10, r,
                             FormatQuantityText(GetQuantityTotal(ri.nKind, layout.totalSpan, layout.totalFloor,
                                                                 ri.dwListID, layout.tree)),
                             2, 2);
            for (int j = 0; j < columns; ++j) {
                const DWORD id = layout.columns[static_cast<size_t>(firstColumn + j)];
                const DWORD s = layout.columnsAreSpans ? id : layout.columnSpan;
                const DWORD f = layout.columnsAreSpans ? layout.columnFloor : id;
                DrawCellText(dc, 43 + 10 * j, 10, r,
                             FormatQuantityText(GetQuantityTotal(ri.nKind, s, f, ri.dwListID, layout.tree)), 2, 2);
            }
        }
        row += height;
    }
    return row;
}

namespace {

const CEntityView::RowArray& RowsOf(const CEntityView::RowMap& map, DWORD key)
{
    static const CEntityView::RowArray kEmpty;
    const auto it = map.find(key);
    return it == map.end() ? kEmpty : it->second;
}

}  // namespace

int CEntityView::DrawWholeSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    const SPageMaps* tree = TreeOf(page);
    std::vector<DWORD> floors;
    for (int i = static_cast<int>(m_aFloors.GetSize()) - 1; i >= 0; --i)
        if (tree && tree->GetFloorPages(m_aFloors[i], true).GetSize() > 0)
            floors.push_back(m_aFloors[i]);
    const long long F = static_cast<long long>(floors.size());
    const long long n = static_cast<long long>(m_aWholeRows.size());
    const long long end = startRow + ((F - 1) / kBlockColumns + 1) * (n + 3);
    if (!dc || floors.empty())
        return static_cast<int>(std::min<long long>(end, 0x7fffffff));

    SummaryBlockLayout layout;
    layout.tree = tree;
    layout.rows = &m_aWholeRows;
    layout.columns = floors;
    for (DWORD f : floors)
        layout.names.push_back(FloorName(f));
    layout.firstHeading = layout.laterHeading = u"合計";
    const DWORD pageSpan = page ? page->GetSpanID() : kAny;
    if (pageSpan != kAny)
        layout.decorate = [&](CDC* d, int top, int) { DrawCellText(d, 2, 30, top + 2, SpanName(pageSpan), 0, 2); };
    const long long top = static_cast<long long>(startRow) - static_cast<long long>(pageIndex) * GetRowsPerPage();
    DrawSummaryBlocks(dc, static_cast<int>(std::max<long long>(top, -0x3fffffffLL)), layout);
    return static_cast<int>(std::min<long long>(end, 0x7fffffff));
}

namespace {

long long BlockCount(long long columns) { return (columns - 1) / 9 + 1; }

}  // namespace

std::vector<DWORD> CEntityView::GetSummaryFloors(const SPageMaps* tree, DWORD spanID, bool checkedOnly,
                                                 bool lastFirst) const
{
    std::vector<DWORD> floors;
    const int count = static_cast<int>(m_aFloors.GetSize());
    for (int k = 0; k < count; ++k) {
        const DWORD f = m_aFloors[lastFirst ? count - 1 - k : k];
        const bool has = spanID == kAny ? tree && tree->GetFloorPages(f, checkedOnly).GetSize() > 0
                                        : tree && tree->GetPages(spanID, f, checkedOnly).GetSize() > 0;
        if (has)
            floors.push_back(f);
    }
    return floors;
}

std::vector<DWORD> CEntityView::GetSummarySpans(const SPageMaps* tree, DWORD floorID, bool checkedOnly) const
{
    std::vector<DWORD> spans;
    for (INT_PTR i = 0; i < m_aSpans.GetSize(); ++i) {
        const DWORD s = m_aSpans[i];
        const bool has = floorID == kAny ? tree && tree->GetSpanPages(s, checkedOnly).GetSize() > 0
                                         : tree && tree->GetPages(s, floorID, checkedOnly).GetSize() > 0;
        if (has)
            spans.push_back(s);
    }
    return spans;
}

int CEntityView::DrawGroupedSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex, bool bySpan)
{
    const SPageMaps* tree = TreeOf(page);
    const RowMap& map = bySpan ? m_mapSpanRows : m_mapFloorRows;
    // The outer groups (floors in list order, or spans) and their columns.
    std::vector<std::pair<DWORD, std::vector<DWORD>>> groups;
    if (bySpan) {
        for (DWORD s : GetSummarySpans(tree, kAny, true))
            groups.emplace_back(s, GetSummaryFloors(tree, s, true, true));
    } else {
        for (DWORD f : GetSummaryFloors(tree, kAny, true, false))
            groups.emplace_back(f, GetSummarySpans(tree, f, true));
    }
    long long end = startRow;
    for (const auto& [id, columns] : groups)
        end += BlockCount(static_cast<long long>(columns.size())) *
               (static_cast<long long>(RowsOf(map, id).size()) + 4);
    end += BlockCount(static_cast<long long>(groups.size())) * (static_cast<long long>(RowsOf(map, kAny).size()) + 4);
    if (!dc)
        return static_cast<int>(std::min<long long>(end, 0x7fffffff));

    const long long top = static_cast<long long>(startRow) - static_cast<long long>(pageIndex) * GetRowsPerPage();
    int row = static_cast<int>(std::max<long long>(top, -0x3fffffffLL));
    for (size_t g = 0; g < groups.size(); ++g) {
        const DWORD id = groups[g].first;
        SummaryBlockLayout layout;
        layout.tree = tree;
        layout.rows = &RowsOf(map, id);
        layout.columns = groups[g].second;
        for (DWORD c : layout.columns)
            layout.names.push_back(bySpan ? FloorName(c) : SpanName(c));
        layout.firstHeading = layout.laterHeading = bySpan ? u"スパン計" : u"フロア計";
        layout.totalSpan = bySpan ? id : kAny;
        layout.totalFloor = bySpan ? kAny : id;
        layout.columnsAreSpans = !bySpan;
        layout.columnSpan = bySpan ? id : kAny;
        layout.columnFloor = bySpan ? kAny : id;
        layout.headingOffset = 2;
        layout.rowsOffset = 4;
        const CStringW name = bySpan ? SpanName(id) : FloorName(id);
        layout.decorate = [&, g](CDC* d, int t, int block) {
            if (block != 0)
                return;
            if (g > 0)
                DrawHorizontalRules(d, 1, 134, t, 1, 1);
            DrawCellText(d, 2, 30, t + 1, name, 0, 2);
        };
        row = DrawSummaryBlocks(dc, row, layout);
    }

    SummaryBlockLayout all;
    all.tree = tree;
    all.rows = &RowsOf(map, kAny);
    for (const auto& group : groups)
        all.columns.push_back(group.first);
    if (!bySpan)
        std::reverse(all.columns.begin(), all.columns.end());
    for (DWORD c : all.columns)
        all.names.push_back(bySpan ? SpanName(c) : FloorName(c));
    all.firstHeading = u"合計";
    all.laterHeading = bySpan ? u"合計" : CStringW();
    all.columnsAreSpans = bySpan;
    all.headingOffset = 2;
    all.rowsOffset = 4;
    all.decorate = [&](CDC* d, int t, int block) {
        if (block == 0) {
            DrawHorizontalRules(d, 1, 134, t, 1, 1);
            DrawCellText(d, 2, 30, t + 1, bySpan ? u"全スパン" : u"全フロア", 0, 2);
        } else {
            DrawHorizontalRules(d, 2, 132, t, 1, 1);
        }
    };
    DrawSummaryBlocks(dc, row, all);
    return static_cast<int>(std::min<long long>(end, 0x7fffffff));
}

int CEntityView::DrawFloorSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawGroupedSummary(dc, page, startRow, pageIndex, false);
}

int CEntityView::DrawSpanSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawGroupedSummary(dc, page, startRow, pageIndex, true);
}

int CEntityView::DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex)
{
    const PageCacheScope cache(*this);
    const SEstimationData* data = GetData();
    if (!page || !data)
        return 0;
    const int cover = DrawCoverPage(pageIndex == 0 ? dc : nullptr, 0);
    int end = cover;
    switch (page->m_nID) {
    case 0: end = DrawWholeSummary(dc, page, cover, pageIndex); break;
    case 1: end = DrawFloorSummary(dc, page, cover, pageIndex); break;
    case 2: end = DrawSpanSummary(dc, page, cover, pageIndex); break;
    default: break;
    }
    const long long R = GetRowsPerPage();
    const long long remarksRow = static_cast<long long>(end) - static_cast<long long>(pageIndex) * R;
    const int remarks = DrawSpecialMentions(dc, static_cast<int>(std::max<long long>(remarksRow, -0x3fffffffLL)),
                                            &data->m_EntityReport.m_Notes);
    const long long rows = static_cast<long long>(end) + remarks;
    if (!dc) {
        // The last row counts: rows R + 1 take two sheets.
        page->m_nPageCount = R == kUnlimitedRows || R <= 0 ? 1 : static_cast<int>(std::max(0LL, rows - 1) / R + 1);
    }
    return static_cast<int>(std::min<long long>(rows, 0x7fffffff));
}

// ---- export ----

void CEntityView::WriteSummaryRows(CStringW& out, const RowArray& rows, int leadCells, DWORD totalSpan,
                                   DWORD totalFloor, const std::vector<DWORD>& columns, bool columnsAreSpans,
                                   const SPageMaps* tree, const char16_t* separator, const char16_t* lineEnd) const
{
    const CStringW s(separator);
    auto quoted = [&](const CStringW& text) { return statement_export::QuoteField(text, separator); };
    bool groupStart = true;
    for (const RowIndex& row : rows) {
        if (row.IsSeparator()) {
            groupStart = true;
            continue;
        }
        for (int i = 0; i < leadCells; ++i)
            out += s;
        if (groupStart)
            out += quoted(GetKindLabel(row.nKind));
        groupStart = false;
        auto value = [&](DWORD span, DWORD floor) {
            return row.bZero ? Number(0.0) : Number(GetQuantityTotal(row.nKind, span, floor, row.dwListID, tree));
        };
        out += s + quoted(GetEstimateName(row.nKind, row.dwListID)) + s + GetKindUnit(row.nKind);
        out += s + value(totalSpan, totalFloor);
        for (DWORD c : columns)
            out += s + (columnsAreSpans ? value(c, totalFloor) : value(totalSpan, c));
        out += lineEnd;
    }
}

bool CEntityView::ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd)
{
    const PageCacheScope cache(*this);
    if (!page)
        return true;
    const SPageMaps* tree = TreeOf(page);
    const CStringW s(separator);
    auto quoted = [&](const CStringW& text) { return statement_export::QuoteField(text, separator); };
    auto heading = [&](const CStringW& total) {
        return s + u"部材" + s + u"項目" + s + u"単位" + s + total;
    };
    switch (page->m_nID) {
    case 0: {
        const std::vector<DWORD> floors = GetSummaryFloors(tree, kAny, false, true);
        out += heading(u"合計");
        for (DWORD f : floors)
            out += s + quoted(FloorName(f));
        if (!floors.empty())
            out += lineEnd;
        WriteSummaryRows(out, m_aWholeFull, 1, kAny, kAny, floors, false, tree, separator, lineEnd);
        out += lineEnd;
        break;
    }
    case 1: {
        for (DWORD f : GetSummaryFloors(tree, kAny, false, false)) {
            const std::vector<DWORD> spans = GetSummarySpans(tree, f, false);
            out += s + quoted(FloorName(f)) + heading(u"フロア計");
            for (DWORD sp : spans)
                out += s + quoted(SpanName(sp));
            out += lineEnd;
            WriteSummaryRows(out, RowsOf(m_mapFloorFull, f), 2, kAny, f, spans, true, tree, separator, lineEnd);
            out += lineEnd;
        }
        const std::vector<DWORD> floors = GetSummaryFloors(tree, kAny, false, true);
        out += s + u"全フロア" + heading(u"合計");
        for (DWORD f : floors)
            out += s + quoted(FloorName(f));
        out += lineEnd;
        WriteSummaryRows(out, RowsOf(m_mapFloorFull, kAny), 2, kAny, kAny, floors, false, tree, separator, lineEnd);
        out += lineEnd;
        break;
    }
    case 2: {
        const std::vector<DWORD> spans = GetSummarySpans(tree, kAny, false);
        for (DWORD sp : spans) {
            const std::vector<DWORD> floors = GetSummaryFloors(tree, sp, false, true);
            out += s + quoted(SpanName(sp)) + heading(u"スパン計");
            for (DWORD f : floors)
                out += s + quoted(FloorName(f));
            if (!floors.empty())
                out += lineEnd;
            WriteSummaryRows(out, RowsOf(m_mapSpanFull, sp), 2, sp, kAny, floors, false, tree, separator, lineEnd);
            out += lineEnd;
        }
        out += s + u"全スパン" + heading(u"合計");
        for (DWORD sp : spans)
            out += s + quoted(SpanName(sp));
        out += lineEnd;
        WriteSummaryRows(out, RowsOf(m_mapSpanFull, kAny), 2, kAny, kAny, spans, true, tree, separator, lineEnd);
        out += lineEnd;
        break;
    }
    default:
        break;
    }
    return true;
}
