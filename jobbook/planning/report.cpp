#include "jobbook/planning/report.h"

int SModuleReport::AddModuleLayout(SModuleLayout* layout) {
    if (!layout) return 0x7fffffff;
    layout->SetNumber(m_nNextLayout++);
    layout->SetModuleReport(this);
    m_layouts.Add(layout);
    return layout->GetNumber();
}

void SModuleReport::RemoveAllLayout() {
    for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) delete m_layouts[i];
    m_layouts.RemoveAll();
}

SModuleLayout* SModuleReport::GetModuleLayout(int number) const {
    for (INT_PTR i = m_layouts.GetSize() - 1; i >= 0; --i)
        if (m_layouts[i]->GetNumber() == number) return const_cast<SModuleReport*>(this)->m_layouts.GetData()[i];
    return nullptr;
}

SModuleLayout* SModuleReport::GetModuleLayout(DWORD shapeID, const GPoint3d& point) const {
    for (INT_PTR i = m_layouts.GetSize() - 1; i >= 0; --i)
        if (m_layouts[i]->GetShapeID() == shapeID && m_layouts[i]->Inside(point) != 0) return const_cast<SModuleReport*>(this)->m_layouts.GetData()[i];
    return nullptr;
}

SModuleLayout::Cast* SModuleReport::GetModuleCast(DWORD number) const {
    for (INT_PTR i = m_layouts.GetSize() - 1; i >= 0; --i) {
        SArray<SModuleLayout::Cast>& casts = const_cast<SModuleReport*>(this)->m_layouts.GetData()[i]->GetCasts();
        for (INT_PTR k = casts.GetSize() - 1; k >= 0; --k)
            if (casts[k].number == number) return &casts[k];
    }
    return nullptr;
}

INT_PTR SModuleReport::GetCastCount() const {
    INT_PTR n = 0;
    for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) n += m_layouts[i]->GetCasts().GetSize();
    return n;
}
