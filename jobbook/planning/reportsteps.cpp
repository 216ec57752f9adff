// The planning steps of a report: layouts from the part's shapes, their
// set-up, the casts and members, the floor diversion, the counts and the
// budget, each posting its progress, and the whole calculation in order.
#include <cstdlib>

#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"

namespace {
// Where a step asks whether it may go on: before each post, or after each
// post and its turn of the receiver.
enum class Check { BeforePost, AfterPost };

// Posts (message, 0, total), runs item(i) for every item with the done
// count posted after each, and stops with false once the receiver is gone.
// An item that answers false ends the step with false.
template <class F>
bool RunItems(SPlanProgress* progress, UINT message, int total, Check check, F&& item) {
    auto post = [&](int done) {
        if (!progress) return true;
        if (check == Check::BeforePost && !progress->IsAlive()) return false;
        progress->Post(message, done, total);
        return check == Check::BeforePost || progress->IsAlive();
    };
    if (!post(0)) return false;
    for (int i = 0; i < total; ++i) {
        if (!item(i)) return false;
        if (!post(i + 1)) return false;
    }
    return true;
}

// A window sink for a window, none for a null window.
template <class F>
bool WithWindow(HWND window, F&& run) {
    if (!window) return run(nullptr);
    SWindowProgress progress(window);
    return run(&progress);
}
}  // namespace

void SModuleReport::SortLayouts() {
    if (m_layouts.GetSize() > 1)
        std::qsort(m_layouts.GetData(), static_cast<size_t>(m_layouts.GetSize()), sizeof(SModuleLayout*),
                   SModuleLayout::Compare);
}

bool SModuleReport::CreateLayouts(SPlanProgress* progress) {
    static const SPArray<SModuleShape> kNoShapes;
    const SPArray<SModuleShape>& shapes = m_pData ? m_pData->GetModuleShapes() : kNoShapes;
    const bool done = RunItems(progress, SPlanProgress::kCreateLayout, static_cast<int>(shapes.GetSize()),
                               Check::AfterPost, [&](int i) {
                                   CreateModuleLayout(const_cast<SModuleShape*>(shapes[i]));
                                   return true;
                               });
    if (done) SortLayouts();
    return done;
}

bool SModuleReport::SetupLayouts(SPlanProgress* progress) {
    return RunItems(progress, SPlanProgress::kSetupLayout, static_cast<int>(m_layouts.GetSize()), Check::AfterPost,
                    [&](int i) {
                        m_layouts[i]->SetupObject();
                        return true;
                    });
}

bool SModuleReport::CalcLayouts(SPlanProgress* progress) {
    m_nNextCast = 0;
    return RunItems(progress, SPlanProgress::kCalcMaterials, static_cast<int>(m_layouts.GetSize()),
                    Check::BeforePost, [&](int i) { return m_layouts[i]->CalcConstruction(); });
}

bool SModuleReport::DivertLayouts(SPlanProgress* progress) {
    ClearCastLinks();
    return RunItems(progress, SPlanProgress::kFloorDiversion, static_cast<int>(m_layouts.GetSize()),
                    Check::BeforePost, [&](int i) {
                        DivertLayout(i);
                        return true;
                    });
}

bool SModuleReport::CountLayouts(SPlanProgress* progress) {
    m_modules.RemoveAll();
    const bool done = RunItems(progress, SPlanProgress::kCalcModule, static_cast<int>(m_layouts.GetSize()),
                               Check::BeforePost, [&](int i) {
                                   m_layouts[i]->CalcModule();
                                   m_modules.Append(m_layouts[i]->GetModuleList());
                                   return true;
                               });
    if (!done) return false;
    m_modules.CalcConstructPlan(14);
    return true;
}

bool SModuleReport::CreateModuleLayout(HWND window) {
    return WithWindow(window, [&](SPlanProgress* p) { return CreateLayouts(p); });
}
bool SModuleReport::CreateModuleLayout(SPlanProgress& progress) { return CreateLayouts(&progress); }
bool SModuleReport::SetupModuleLayout(HWND window) {
    return WithWindow(window, [&](SPlanProgress* p) { return SetupLayouts(p); });
}
bool SModuleReport::SetupModuleLayout(SPlanProgress& progress) { return SetupLayouts(&progress); }
bool SModuleReport::CalcAllMaterials(HWND window) {
    return WithWindow(window, [&](SPlanProgress* p) { return CalcLayouts(p); });
}
bool SModuleReport::CalcAllMaterials(SPlanProgress& progress) { return CalcLayouts(&progress); }
bool SModuleReport::CalcFloorDiversion(HWND window) {
    return WithWindow(window, [&](SPlanProgress* p) { return DivertLayouts(p); });
}
bool SModuleReport::CalcFloorDiversion(SPlanProgress& progress) { return DivertLayouts(&progress); }
bool SModuleReport::CalcAllModule(HWND window) {
    return WithWindow(window, [&](SPlanProgress* p) { return CountLayouts(p); });
}
bool SModuleReport::CalcAllModule(SPlanProgress& progress) { return CountLayouts(&progress); }

bool SModuleReport::CalcBudgetReport(HWND) {
    m_budget.UpdateData();
    return m_budget.CalcAmount();
}

bool SModuleReport::CalcOption(CObject* changed, HWND window) {
    return WithWindow(window, [&](SPlanProgress* p) { return RunOption(changed, p); });
}
bool SModuleReport::CalcOption(CObject* changed, SPlanProgress& progress) { return RunOption(changed, &progress); }

bool SModuleReport::RunOption(CObject* changed, SPlanProgress* progress) {
    const COleDateTime* shapesTime = m_pData ? &m_pData->GetShapesTime() : nullptr;
    const bool scheduleOnly = shapesTime && m_calcTime.GetStatus() == COleDateTime::valid &&
                              shapesTime->GetStatus() == COleDateTime::valid && m_calcTime > *shapesTime &&
                              changed && changed->IsKindOf(RUNTIME_CLASS(SConstructPlan));
    // Until the calculation has run through, the layouts, casts and counts
    // may be those of a run that stopped: the report counts as never
    // calculated, so that the next calculation takes no shortcut over them.
    m_calcTime = COleDateTime();
    bool ok = true;
    if (!scheduleOnly) {
        Initialize();
        ok = CreateLayouts(progress) && SetupLayouts(progress) && CalcLayouts(progress);
    }
    ok = ok && DivertLayouts(progress) && CountLayouts(progress);
    if (ok) {
        m_budget.UpdateData();
        ok = m_budget.CalcAmount();
    }
    if (!ok) return false;
    m_calcTime = COleDateTime::GetCurrentTime();
    return true;
}
