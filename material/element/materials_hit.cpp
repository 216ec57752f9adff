// Hit testing of the element container: which elements lie under a click or
// inside a dragged rectangle, filtered by floor, kind and application state.
#include <thread>

#include "material/element/materials.h"
#include "material/view/view.h"
#include "morv/appstate.h"
#include "morv/taskpool.h"

namespace {
constexpr int kUnderlay = 27;
constexpr int kDecoration = 22;
constexpr int kGroup = 21;
}  // namespace

int SMaterials::s_nHitThreads = -1;

std::vector<SMaterials::HitChunk> SMaterials::HitChunks(int n, unsigned threads) {
    const int c = threads > 1 ? static_cast<int>(threads) : 1;
    const int size = (n - 1 + c) / c;
    std::vector<HitChunk> chunks;
    chunks.reserve(c);
    for (int i = 0; i < c; ++i) {
        const long long b = static_cast<long long>(i) * size;
        const long long e = std::min<long long>(n, static_cast<long long>(i + 1) * size);
        if (b >= e)
            chunks.push_back({0, 0});
        else
            chunks.push_back({static_cast<int>(b), static_cast<int>(e)});
    }
    return chunks;
}

bool SMaterials::PassesHitFilter(const SMaterial& m, const SView& view, int baseParts, DWORD floorID,
                                 HitMode mode, int variant) const {
    if (floorID != kNone && m.GetFloorID() != floorID && m.GetFloorID() != kNone) return false;
    const int code = m.GetBaseParts();
    if (mode != HitMode::kPlain && !view.IsVisibleUnderlay() && code == kUnderlay) return false;
    if (baseParts != kAnyKind) {
        if (mode == HitMode::kPlain) {
            if (!GetDefaultClass()) return false;
            const CRuntimeClass* family = GetMaterialClass(baseParts);
            return family && m.IsKindOf(family);
        }
        const CRuntimeClass* family = GetDefaultClass();
        return family && m.IsKindOf(family);
    }
    if (mode == HitMode::kPlain || variant != 0) return m.IsMakeObject(SMaterial::kBody);
    if (m.IsMakeObject(SMaterial::kBody)) return true;
    return code == kDecoration && m_nDefaultBaseParts != kGroup;
}

SArray<DWORD> SMaterials::IsHit(const SView& view, const CPoint& point) const {
    return IsHit(view, point, m_nDefaultBaseParts, m_dwFloorID);
}

SArray<DWORD> SMaterials::IsHit(const SView& view, const CPoint& point, int baseParts, DWORD floorID) const {
    const auto& state = CAppStateManager::getInstance();
    const int variant = state.GetKivVersion();
    const bool dialogOpen = state.IsUnderlayDialogOpen();
    SArray<DWORD> hits;
    auto test = [&](const SMaterial* m, bool dialogRule) {
        if (!m || !PassesHitFilter(*m, view, baseParts, floorID, HitMode::kPoint, variant)) return;
        if (m->IsHit(view, point) == kNone) return;
        if (dialogRule && dialogOpen && m->GetBaseParts() == kUnderlay && !m->IsLoadedInDialog()) return;
        hits.Add(m->GetMaterialID());
    };
    if (floorID == kNone) {
        for (int i = 0; i < GetSize(); ++i) test(m_Materials.GetAt(i), false);
        return hits;
    }
    for (DWORD key : {floorID, kNone})
        if (const auto* entry = GetFloorData(key))
            for (const SMaterial* m : *entry) test(m, true);
    return hits;
}

SArray<DWORD> SMaterials::IsHit(const SView& view, const CRect& rect) const {
    return IsHit(view, rect, m_nDefaultBaseParts, m_dwFloorID);
}

namespace {
// Runs one task per chunk on the kept worker threads and joins the results
// in chunk order; an exception of a task reaches the caller here once every
// task has finished.
template <class Test>
SArray<DWORD> RunChunks(int n, const Test& test) {
    const unsigned threads = SMaterials::s_nHitThreads >= 0 ? static_cast<unsigned>(SMaterials::s_nHitThreads)
                                                            : std::thread::hardware_concurrency();
    const std::vector<SMaterials::HitChunk> chunks = SMaterials::HitChunks(n, threads);
    std::vector<SArray<DWORD>> found(chunks.size());
    STaskPool::Run(static_cast<int>(chunks.size()), static_cast<int>(chunks.size()), [&](int c) {
        for (int i = chunks[c].begin; i < chunks[c].end; ++i) test(i, found[c]);
    });
    SArray<DWORD> hits;
    for (const auto& ids : found)
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) hits.Add(ids[i]);
    return hits;
}
}  // namespace

SArray<DWORD> SMaterials::IsHit(const SView& view, const CRect& rect, int baseParts, DWORD floorID) const {
    const auto& state = CAppStateManager::getInstance();
    const bool dialogOpen = state.IsUnderlayDialogOpen();
    const int variant = state.GetKivVersion();
    const bool touch = view.GetViewType() == 4;
    return RunChunks(GetSize(), [&](int i, SArray<DWORD>& ids) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (!m || !PassesHitFilter(*m, view, baseParts, floorID, HitMode::kSelect, variant)) return;
        if (touch ? !m->IsHit2(view, rect) : !m->IsHit(view, rect)) return;
        // An underlay is never picked by a drag while the underlay dialog
        // is open, whatever the view type.
        if (dialogOpen && m->GetBaseParts() == kUnderlay) return;
        ids.Add(m->GetMaterialID());
    });
}

SArray<DWORD> SMaterials::IsHit2(const SView& view, const CRect& rect, DWORD floorID, int baseParts) const {
    const int variant = CAppStateManager::getInstance().GetKivVersion();
    return RunChunks(GetSize(), [&](int i, SArray<DWORD>& ids) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (m && PassesHitFilter(*m, view, baseParts, floorID, HitMode::kPlain, variant) && m->IsHit(view, rect))
            ids.Add(m->GetMaterialID());
    });
}
