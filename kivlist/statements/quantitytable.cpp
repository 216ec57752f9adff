#include "kivlist/statements/quantitytable.h"

#include <cstdio>
#include <tuple>
#include <utility>

#include "kivlist/statement/quantitytext.h"

void SQuantityTable::Reset(int spans, int floors, int columns)
{
    m_nSpans = spans > 0 ? spans : 0;
    m_nFloors = floors > 0 ? floors : 0;
    m_nColumns = columns > 0 ? columns : 0;
    m_aCells.assign(static_cast<size_t>(m_nSpans) * m_nFloors * kParts * m_nColumns, 0.0);
}

void SQuantityTable::Scale(double factor)
{
    for (double& v : m_aCells)
        v *= factor;
}

int FindListIndex(const SArray<DWORD>& list, DWORD id)
{
    if (id == kAnyPageID)
        return -1;
    for (int i = 0; i < static_cast<int>(list.GetSize()); ++i)
        if (list[i] == id)
            return i;
    return -2;
}

void KeepListIDs(SArray<DWORD>& list, const std::function<bool(DWORD)>& keep)
{
    for (int i = static_cast<int>(list.GetSize()) - 1; i >= 0; --i)
        if (!keep(list[i]))
            list.RemoveAt(i);
}

void BuildPartList(SArray<int>& parts, const std::function<bool(int)>& has)
{
    parts.RemoveAll();
    parts.Add(static_cast<int>(kAnyPageID));
    for (int code = 0; code < SQuantityTable::kParts; ++code)
        if (has(code))
            parts.Add(code);
}

double SQuantityTable::Sum(int span, int floor, int part, const SPageMaps* tree, const SArray<DWORD>& spanIDs,
                           const SArray<DWORD>& floorIDs, bool onceOnly,
                           const std::function<double(const double*)>& cell) const
{
    if (IsEmpty() || span < -1 || floor < -1 || span >= m_nSpans || floor >= m_nFloors)
        return 0.0;
    if (part != static_cast<int>(kAnyPageID) && (part < 0 || part >= kParts))
        return 0.0;
    const int s0 = span < 0 ? 0 : span, s1 = span < 0 ? m_nSpans : span + 1;
    const int f0 = floor < 0 ? 0 : floor, f1 = floor < 0 ? m_nFloors : floor + 1;
    const int p0 = part == static_cast<int>(kAnyPageID) ? 0 : part;
    const int p1 = part == static_cast<int>(kAnyPageID) ? kParts : part + 1;
    double total = 0.0;
    for (int s = s0; s < s1; ++s) {
        for (int f = f0; f < f1; ++f) {
            if (!tree) {
                for (int p = p0; p < p1; ++p)
                    total += cell(Cells(s, f, p));
                continue;
            }
            // How often each part is counted: its checked statement pages.
            int times[kParts] = {};
            const SPageList pages = tree->GetPages(spanIDs[s], floorIDs[f], true);
            for (int i = 0; i < static_cast<int>(pages.GetSize()); ++i) {
                const SPageMap* page = pages[i];
                if (page->IsKindOf(RUNTIME_CLASS(SStatementPage)) && page->m_nID >= p0 && page->m_nID < p1)
                    ++times[page->m_nID];
            }
            for (int p = p0; p < p1; ++p)
                if (times[p] > 0)
                    total += cell(Cells(s, f, p)) * (onceOnly ? 1 : times[p]);
        }
    }
    return total;
}

namespace {

void AddPart(SPageMaps* group, DWORD span, DWORD floor, const SArray<int>& parts, const SStatementTreeSource& source)
{
    for (int i = 1; i < static_cast<int>(parts.GetSize()); ++i)
        if (source.hasRecords(span, floor, parts[i]))
            group->Add(new SStatementPage(parts[i]));
    if (source.hasOpenings(span, floor))
        group->Add(new SOpeningPage(0));
}

void AddSummaryPages(SPageMaps* root, int kindType, int partType)
{
    root->Add(new STitlePage(kindType));
    root->Add(new STitlePage(partType));
    root->Add(new SIndexPage);
}

}  // namespace

std::vector<SPageMaps*> BuildStatementTrees(const SArray<DWORD>& spans, const SArray<DWORD>& floors,
                                            const SArray<int>& parts, const SStatementTreeSource& source)
{
    std::vector<SPageMaps*> roots;
    const int nSpans = static_cast<int>(spans.GetSize());
    const int nFloors = static_cast<int>(floors.GetSize());
    const int any = static_cast<int>(kAnyPageID);

    SPageMaps* whole = nSpans == 1 ? new SSpanPage(spans[0]) : new SPageMaps;
    AddSummaryPages(whole, 0, 3);
    for (int f = nFloors - 1; f >= 0; --f) {
        if (!source.hasRecords(kAnyPageID, floors[f], any))
            continue;
        auto* floor = new SFloorPage(floors[f]);
        whole->Add(floor);
        AddPart(floor, kAnyPageID, floors[f], parts, source);
    }
    roots.push_back(whole);
    if (nSpans < 2)
        return roots;

    auto* spanFloor = new SPageMaps;
    AddSummaryPages(spanFloor, 2, 5);
    for (int s = 0; s < nSpans; ++s) {
        auto* span = new SSpanPage(spans[s]);
        spanFloor->Add(span);
        for (int f = nFloors - 1; f >= 0; --f) {
            if (!source.hasRecords(spans[s], floors[f], any))
                continue;
            auto* floor = new SFloorPage(floors[f]);
            span->Add(floor);
            AddPart(floor, spans[s], floors[f], parts, source);
        }
    }
    roots.push_back(spanFloor);

    auto* floorSpan = new SPageMaps;
    AddSummaryPages(floorSpan, 1, 4);
    for (int f = nFloors - 1; f >= 0; --f) {
        auto* floor = new SFloorPage(floors[f]);
        floorSpan->Add(floor);
        for (int s = 0; s < nSpans; ++s) {
            if (!source.hasRecords(spans[s], floors[f], any))
                continue;
            auto* span = new SSpanPage(spans[s]);
            floor->Add(span);
            AddPart(span, spans[s], floors[f], parts, source);
        }
    }
    roots.push_back(floorSpan);
    return roots;
}

void SSummaryTable::Write(CStringW& out, int titleType, const std::vector<SSummaryColumn>& columns,
                           const char16_t* s, const char16_t* e) const
{
    // Quotes inside a name are doubled so that the field stays one field.
    auto quoted = [](const CStringW& text) {
        CStringW inner(text);
        inner.Replace(u"\"", u"\"\"");
        return CStringW(u"\"") + inner + u"\"";
    };
    auto values = [&](DWORD span, DWORD floor) {
        for (const SSummaryColumn& column : columns) {
            CStringW number;
            number.Format(u"%0.2f", column.value(span, floor));
            out += s;
            out += column.bracket && bracketValues ? quoted(u"(" + number + u")") : number;
        }
        out += e;
    };
    out += quoted(GetSummaryHeading(titleType));
    for (const SSummaryColumn& column : columns) {
        out += s;
        out += quoted(column.name);
    }
    out += e;
    if (!singleHeadingEnd)
        out += e;

    // The floors with a floor page in the tree, checked or not.
    std::vector<DWORD> rowFloors;
    for (int f = 0; f < static_cast<int>(floors->GetSize()); ++f)
        if (tree->GetFloorPages((*floors)[f], false).GetSize() > 0)
            rowFloors.push_back((*floors)[f]);
    auto hasPages = [&](DWORD span, DWORD floor) { return tree->GetPages(span, floor, false).GetSize() > 0; };

    const int type = titleType % 3;
    if (type == 0) {
        for (DWORD floor : rowFloors) {
            out += quoted(floorName(floor));
            values(pageSpan, floor);
        }
        out += e;
        out += quoted(u"合計");
        values(pageSpan, kAnyPageID);
        return;
    }
    if (type == 1) {
        for (DWORD floor : rowFloors) {
            out += quoted(floorName(floor));
            out += e;
            for (int i = 0; i < static_cast<int>(spans->GetSize()); ++i) {
                if (!hasPages((*spans)[i], floor))
                    continue;
                out += quoted(spanName((*spans)[i]));
                values((*spans)[i], floor);
            }
            out += e;
            out += quoted(u"フロア計");
            values(kAnyPageID, floor);
            if (blankAfterSubtotal)
                out += e;
        }
    } else {
        for (int i = 0; i < static_cast<int>(spans->GetSize()); ++i) {
            const DWORD span = (*spans)[i];
            out += quoted(spanName(span));
            out += e;
            for (DWORD floor : rowFloors) {
                if (!hasPages(span, floor))
                    continue;
                out += quoted(floorName(floor));
                values(span, floor);
            }
            out += e;
            out += quoted(u"スパン計");
            values(span, kAnyPageID);
            if (blankAfterSubtotal)
                out += e;
        }
    }
    if (!blankAfterSubtotal)
        out += e;
    out += quoted(u"合計");
    values(kAnyPageID, kAnyPageID);
}

CStringW CutSummaryName(const CStringW& name)
{
    int cells = 0;
    SCellGrid::FitTextLength(name, 0x7fffffff, &cells);
    if (cells < 10)
        return name;
    return name.Left(SCellGrid::FitTextLength(name, 10)) + u"...";
}

int SSummaryTable::Draw(SCellGrid& grid, CDC* dc, int row, int titleType, const std::vector<SSummaryColumn>& columns,
                        const SSummaryLayout& layout) const
{
    const int type = titleType % 3;
    // The outer rows and, for each, its inner rows (checked pages only).
    std::vector<std::pair<DWORD, std::vector<DWORD>>> groups;
    const SArray<DWORD>& outer = type == 2 ? *spans : *floors;
    const SArray<DWORD>& inner = type == 2 ? *floors : *spans;
    for (int i = 0; i < static_cast<int>(outer.GetSize()); ++i) {
        const DWORD id = outer[i];
        const bool has = type == 2 ? tree->GetSpanPages(id, true).GetSize() > 0
                                   : tree->GetFloorPages(id, true).GetSize() > 0;
        if (!has)
            continue;
        std::vector<DWORD> rows;
        if (type != 0) {
            for (int j = 0; j < static_cast<int>(inner.GetSize()); ++j) {
                const DWORD span = type == 2 ? id : inner[j];
                const DWORD floor = type == 2 ? inner[j] : id;
                if (tree->GetPages(span, floor, true).GetSize() > 0)
                    rows.push_back(inner[j]);
            }
        }
        groups.emplace_back(id, std::move(rows));
    }
    int height = type == 0 ? 5 + static_cast<int>(groups.size()) : 3;
    if (type != 0)
        for (const auto& group : groups)
            height += 4 + static_cast<int>(group.second.size());
    const int count = static_cast<int>(columns.size());
    const int blocks = (count - 1) / 12 + 1;
    if (!dc || count == 0)
        return row + blocks * height;

    auto name = [&](DWORD id, bool isSpan) { return isSpan ? spanName(id) : floorName(id); };
    for (int block = 0; block < blocks; ++block) {
        const int b = row + block * height;
        // (row, span, floor) of every value row of the block.
        std::vector<std::tuple<int, DWORD, DWORD>> valueRows;
        if (type == 0) {
            grid.DrawCellText(dc, 3, 10, b + 1, GetSummaryHeading(titleType), 1, 2);
            if (pageSpan != kAnyPageID)
                grid.DrawCellText(dc, 1, layout.spanWidth, b + 2, spanName(pageSpan), 0, 2);
            int i = 0;
            for (const auto& group : groups) {
                const CStringW text = layout.cutNames ? CutSummaryName(floorName(group.first)) : floorName(group.first);
                grid.DrawCellText(dc, layout.floorColumn, layout.floorWidth, b + 3 + i, text, 0, 2);
                valueRows.emplace_back(b + 3 + i, pageSpan, group.first);
                ++i;
            }
            grid.DrawCellText(dc, 3, 10, b + 4 + i, u"合計", 1, 2);
            valueRows.emplace_back(b + 4 + i, pageSpan, kAnyPageID);
        } else {
            grid.DrawCellText(dc, 1, 13, b + 1, GetSummaryHeading(titleType), 1, 2);
            int o = 2;
            for (const auto& group : groups) {
                const int n = static_cast<int>(group.second.size());
                if (n == 0)
                    continue;
                grid.DrawCellText(dc, 1, 30, b + o, name(group.first, type == 2), 0, 2);
                for (int j = 0; j < n; ++j) {
                    const CStringW text = name(group.second[j], type != 2);
                    grid.DrawCellText(dc, 2, layout.innerWidth, b + o + 1 + j,
                                      layout.cutNames ? CutSummaryName(text) : text, 0, 2);
                    if (type == 2)
                        valueRows.emplace_back(b + o + 1 + j, group.first, group.second[j]);
                    else
                        valueRows.emplace_back(b + o + 1 + j, group.second[j], group.first);
                }
                grid.DrawCellText(dc, 2, 11, b + o + n + 2, type == 2 ? u"スパン計" : u"フロア計", 1, 2);
                if (type == 2)
                    valueRows.emplace_back(b + o + n + 2, group.first, kAnyPageID);
                else
                    valueRows.emplace_back(b + o + n + 2, kAnyPageID, group.first);
                grid.DrawHorizontalRules(dc, 1, 132, b + o + n + 3, 1, 1);
                o += n + 4;
            }
            grid.DrawCellText(dc, 3, 10, b + o, u"合計", 1, 2);
            valueRows.emplace_back(b + o, kAnyPageID, kAnyPageID);
        }
        for (int j = 0; j < 12 && block * 12 + j < count; ++j) {
            const SSummaryColumn& column = columns[block * 12 + j];
            const int c = 10 * (j + 1) + layout.valueOffset;
            grid.DrawWrappedText(dc, c, 10, b + 1, 2, column.name, 1, 2);
            for (const auto& [r, span, floor] : valueRows)
                grid.DrawCellText(dc, c, 9, r, FormatQuantityText(column.value(span, floor), column.bracket), 2, 2);
        }
    }
    return row + blocks * height;
}
