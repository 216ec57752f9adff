#include "jobbook/estimation/reportquery.h"

#include <algorithm>

namespace estimation {

namespace {

const std::vector<int> kNoCells;

// Membership in a span list: a scan of a short list, a hash set of a long one.
class SpanSet {
public:
    explicit SpanSet(const SArray<DWORD>& list) : m_list(list) {
        if (list.GetSize() > kScanUpTo)
            for (INT_PTR i = 0; i < list.GetSize(); ++i) m_set.insert(list[i]);
    }
    bool Has(DWORD span) const { return m_list.GetSize() > kScanUpTo ? m_set.count(span) > 0 : InSpans(m_list, span); }

private:
    static constexpr INT_PTR kScanUpTo = 16;
    const SArray<DWORD>& m_list;
    std::unordered_set<DWORD> m_set;
};

template <class Map, class K>
const std::vector<int>& At(const Map& map, K key) {
    const auto it = map.find(key);
    return it == map.end() ? kNoCells : it->second;
}

}  // namespace

void SRecordIndex::Clear() {
    m_source = nullptr;
    m_records.clear();
    m_cells.clear();
    m_cellOf.clear();
    m_cellsBySpan.clear();
    m_cellsByFloor.clear();
    m_cellsByParts.clear();
    m_byElement.clear();
}

void SRecordIndex::Add(DWORD span, DWORD floor, int parts, DWORD material) {
    const int label = static_cast<int>(m_records.size());
    m_records.push_back({span, floor, material, parts});
    const auto [it, added] = m_cellOf.try_emplace(Key{span, floor, parts}, static_cast<int>(m_cells.size()));
    if (added) {
        m_cells.push_back({span, floor, parts, {}});
        m_cellsBySpan[span].push_back(it->second);
        m_cellsByFloor[floor].push_back(it->second);
        m_cellsByParts[parts].push_back(it->second);
    }
    m_cells[static_cast<size_t>(it->second)].labels.push_back(label);
    m_byElement[material].push_back(label);
}

template <class Visit>
void SRecordIndex::Cells(const Spans& spans, DWORD floorID, int parts, Visit visit) const {
    const bool anySpan = !spans.list && spans.one == kAnyID;
    const bool anyFloor = floorID == kAnyID;
    const bool anyParts = parts == kAnyParts;
    if (!spans.list && !anySpan && !anyFloor && !anyParts) {
        const auto it = m_cellOf.find(Key{spans.one, floorID, parts});
        if (it != m_cellOf.end()) visit(m_cells[static_cast<size_t>(it->second)]);
        return;
    }
    std::unique_ptr<SpanSet> inList;
    if (spans.list) inList = std::make_unique<SpanSet>(*spans.list);
    const auto selected = [&](const Cell& c) {
        if (inList ? !inList->Has(c.span) : !(anySpan || c.span == spans.one)) return false;
        return (anyFloor || c.floor == floorID) && (anyParts || c.parts == parts);
    };
    // The cells of the given key that has the fewest; every cell when none is given.
    const std::vector<int>* fewest = nullptr;
    const auto consider = [&](const std::vector<int>& cells) {
        if (!fewest || cells.size() < fewest->size()) fewest = &cells;
    };
    if (!spans.list && !anySpan) consider(At(m_cellsBySpan, spans.one));
    if (!anyFloor) consider(At(m_cellsByFloor, floorID));
    if (!anyParts) consider(At(m_cellsByParts, parts));
    if (spans.list) {
        // The cells of the listed spans, each span once, when they are fewer.
        std::unordered_set<DWORD> seen;
        std::vector<const std::vector<int>*> lists;
        size_t count = 0;
        for (INT_PTR i = 0; i < spans.list->GetSize(); ++i) {
            if (!seen.insert((*spans.list)[i]).second) continue;
            lists.push_back(&At(m_cellsBySpan, (*spans.list)[i]));
            count += lists.back()->size();
        }
        if (!fewest || count < fewest->size()) {
            for (const std::vector<int>* cells : lists)
                for (int c : *cells)
                    if (selected(m_cells[static_cast<size_t>(c)]) && !visit(m_cells[static_cast<size_t>(c)])) return;
            return;
        }
    }
    if (fewest) {
        for (int c : *fewest)
            if (selected(m_cells[static_cast<size_t>(c)]) && !visit(m_cells[static_cast<size_t>(c)])) return;
        return;
    }
    for (const Cell& cell : m_cells)
        if (selected(cell) && !visit(cell)) return;
}

SArray<int> SRecordIndex::Labels(const Spans& spans, DWORD floorID, int parts) const {
    std::vector<const std::vector<int>*> found;
    size_t count = 0;
    Cells(spans, floorID, parts, [&](const Cell& cell) {
        found.push_back(&cell.labels);
        count += cell.labels.size();
        return true;
    });
    SArray<int> labels;
    labels.SetSize(static_cast<INT_PTR>(count));
    int* out = labels.GetData();
    for (const std::vector<int>* cell : found) out = std::copy(cell->begin(), cell->end(), out);
    // Each cell is ascending, and a record lies in one cell only.
    if (found.size() > 1) std::sort(labels.GetData(), labels.GetData() + count);
    return labels;
}

SArray<DWORD> SRecordIndex::ObjectIDs(const Spans& spans, DWORD floorID, int parts) const {
    const SArray<int> labels = Labels(spans, floorID, parts);
    SArray<DWORD> ids;
    std::unordered_set<DWORD> seen;
    for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
        const DWORD material = m_records[static_cast<size_t>(labels[i])].material;
        if (seen.insert(material).second) ids.Add(material);
    }
    return ids;
}

bool SRecordIndex::Any(DWORD spanID, DWORD floorID, int parts) const {
    bool any = false;
    Cells(Spans{spanID, nullptr}, floorID, parts, [&](const Cell&) { return !(any = true); });
    return any;
}
bool SRecordIndex::Any(const SArray<DWORD>& spans, DWORD floorID, int parts) const {
    bool any = false;
    Cells(Spans{kAnyID, &spans}, floorID, parts, [&](const Cell&) { return !(any = true); });
    return any;
}
SArray<int> SRecordIndex::GetLabels(DWORD spanID, DWORD floorID, int parts) const {
    return Labels(Spans{spanID, nullptr}, floorID, parts);
}
SArray<int> SRecordIndex::GetLabels(const SArray<DWORD>& spans, DWORD floorID, int parts) const {
    return Labels(Spans{kAnyID, &spans}, floorID, parts);
}
SArray<DWORD> SRecordIndex::GetObjectIDs(DWORD spanID, DWORD floorID, int parts) const {
    return ObjectIDs(Spans{spanID, nullptr}, floorID, parts);
}
SArray<DWORD> SRecordIndex::GetObjectIDs(const SArray<DWORD>& spans, DWORD floorID, int parts) const {
    return ObjectIDs(Spans{kAnyID, &spans}, floorID, parts);
}

SArray<int> SRecordIndex::Find(DWORD materialID) const {
    const auto it = m_byElement.find(materialID);
    SArray<int> labels;
    if (it == m_byElement.end()) return labels;
    labels.SetSize(static_cast<INT_PTR>(it->second.size()));
    std::copy(it->second.begin(), it->second.end(), labels.GetData());
    return labels;
}

SArray<int> SRecordIndex::Find(const SArray<DWORD>& spans, DWORD materialID) const {
    SArray<int> labels;
    const auto it = m_byElement.find(materialID);
    if (it == m_byElement.end()) return labels;
    const SpanSet in(spans);
    for (int label : it->second)
        if (in.Has(m_records[static_cast<size_t>(label)].span)) labels.Add(label);
    return labels;
}

}  // namespace estimation
