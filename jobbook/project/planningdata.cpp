#include "jobbook/project/planningdata.h"

#include <memory>

#include "drawkit/plan/document.h"
#include "jobbook/project/layoutdata.h"
#include "jobbook/estimation/archivetext.h"
#include "jobbook/project/ownedobjects.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SPlanningData, CObject, VERSIONABLE_SCHEMA | 10)

SPlanningData::SPlanningData(SBuildingData* building) : m_pBuilding(building) {
    m_TemplateFileNames.SetSize(kTemplates);
}

SPlanningData::SPlanningData(SBuildingData* building, const SPlanningData* source) : SPlanningData(building) {
    if (!source) return;
    m_TemplateFileNames = source->m_TemplateFileNames;
    CopyData(source);
}

SPlanningData::~SPlanningData() {
    DeletePlans();
    DeleteLayouts();
}

void SPlanningData::DeletePlans() {
    for (INT_PTR i = 0; i < m_Plans.GetSize(); ++i) delete m_Plans[i];
    m_Plans.RemoveAll();
}

void SPlanningData::DeleteLayouts() {
    for (INT_PTR i = 0; i < m_Layouts.GetSize(); ++i) delete m_Layouts[i];
    m_Layouts.RemoveAll();
}

DWORD SPlanningData::Add(SDrawkit* plan) {
    const DWORD id = m_dwNextPlanID++;
    plan->SetPlanID(id);
    m_Plans.Add(plan);
    return id;
}

DWORD SPlanningData::Add(SLayoutData* sheet) {
    sheet->m_pBuilding = m_pBuilding;
    const DWORD id = m_dwNextLayoutID++;
    sheet->m_dwLayoutID = id;
    m_Layouts.Add(sheet);
    return id;
}

int SPlanningData::FindPlan(DWORD planID) const {
    for (int i = 0; i < GetPlanSize(); ++i)
        if (m_Plans[i]->GetPlanID() == planID) return i;
    return int(kNone);
}

SDrawkit* SPlanningData::GetDrawkit(DWORD planID) {
    const int i = FindPlan(planID);
    return i == int(kNone) ? nullptr : m_Plans[i];
}

int SPlanningData::FindLayout(DWORD layoutID) const {
    for (int i = 0; i < GetLayoutSize(); ++i)
        if (m_Layouts[i]->GetLayoutID() == layoutID) return i;
    return int(kNone);
}

SLayoutData* SPlanningData::GetLayoutData(DWORD layoutID) {
    const int i = FindLayout(layoutID);
    return i == int(kNone) ? nullptr : m_Layouts[i];
}

void SPlanningData::RemovePlan(int index) {
    if (index < 0 || index >= GetPlanSize()) AfxThrowInvalidArgException();
    delete m_Plans[index];
    m_Plans.RemoveAt(index);
}

void SPlanningData::RemovePlan(DWORD planID) {
    const int i = FindPlan(planID);
    if (i != int(kNone)) RemovePlan(i);
}

void SPlanningData::RemoveLayout(int index) {
    if (index < 0 || index >= GetLayoutSize()) AfxThrowInvalidArgException();
    const DWORD id = m_Layouts[index]->GetLayoutID();
    for (int i = 0; i < GetPlanSize();) {
        if (m_Plans[i]->GetLayoutID() == id)
            RemovePlan(i);  // the next plan moves into this index
        else
            ++i;
    }
    delete m_Layouts[index];
    m_Layouts.RemoveAt(index);
}

void SPlanningData::RemoveLayout(DWORD layoutID) {
    const int i = FindLayout(layoutID);
    if (i != int(kNone)) RemoveLayout(i);
}

void SPlanningData::Initialize() {
    DeleteLayouts();
    DeletePlans();
    m_dwNextPlanID = 0;
    m_dwNextLayoutID = 0;
}

void SPlanningData::CopyData(const SPlanningData* source) {
    if (!source || source == this) return;
    DeletePlans();
    m_Plans.SetSize(source->GetPlanSize());
    for (int i = 0; i < source->GetPlanSize(); ++i) {
        const SDrawkit* from = source->m_Plans[i];
        std::unique_ptr<CObject> made(from->GetRuntimeClass()->CreateObject());
        auto* plan = dynamic_cast<SDrawkit*>(made.get());
        if (!plan) AfxThrowNotSupportedException();
        made.release();
        m_Plans[i] = plan;
        *static_cast<SPlanObject*>(plan) = *from;  // the virtual assignment
        plan->SetPlanID(from->GetPlanID());
        plan->SetLayoutID(from->GetLayoutID());
    }
    DeleteLayouts();
    m_Layouts.SetSize(source->GetLayoutSize());
    for (int i = 0; i < source->GetLayoutSize(); ++i) {
        const SLayoutData* from = source->m_Layouts[i];
        std::unique_ptr<CObject> made(from->GetRuntimeClass()->CreateObject());
        auto* sheet = dynamic_cast<SLayoutData*>(made.get());
        if (!sheet) AfxThrowNotSupportedException();
        made.release();
        m_Layouts[i] = sheet;
        sheet->m_pBuilding = m_pBuilding;
        *sheet = *from;
    }
    m_dwNextPlanID = source->m_dwNextPlanID;
    m_dwNextLayoutID = source->m_dwNextLayoutID;
}

void SPlanningData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwNextPlanID << m_dwNextLayoutID;
        ar << int(m_TemplateFileNames.GetSize());
        for (INT_PTR i = 0; i < m_TemplateFileNames.GetSize(); ++i) estimation::StoreText(ar, m_TemplateFileNames[i]);
        ar << GetPlanSize();
        for (int i = 0; i < GetPlanSize(); ++i) ar.WriteObject(m_Plans[i]);
        ar << GetLayoutSize();
        for (int i = 0; i < GetLayoutSize(); ++i) ar.WriteObject(m_Layouts[i]);
        return;
    }
    // Everything is read before anything is replaced: a damaged record
    // leaves the plans and sheets as they were.
    int version;
    DWORD nextPlanID, nextLayoutID;
    ar >> version >> nextPlanID >> nextLayoutID;
    SArray<CStringW> templates;
    if (version >= 12) {
        int count;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        ar.CheckCount(ULONGLONG(count), 1);
        templates.SetSize(count);
        for (int i = 0; i < count; ++i) estimation::LoadText(ar, templates[i]);
    } else if (version == 11) {
        CStringA dropped;
        ar >> dropped;
    }
    OwnedObjects<SDrawkit> plans = ReadOwnedObjects<SDrawkit>(ar, RUNTIME_CLASS(SDrawkit));
    OwnedObjects<SLayoutData> sheets = ReadOwnedObjects<SLayoutData>(ar, RUNTIME_CLASS(SLayoutData));

    DeletePlans();
    DeleteLayouts();
    m_dwNextPlanID = nextPlanID;
    m_dwNextLayoutID = nextLayoutID;
    if (version >= 12) m_TemplateFileNames = templates;
    // Plans of another type are never kept in a building.
    std::erase_if(plans, [](const std::unique_ptr<SDrawkit>& plan) { return !plan || plan->GetType() != 0; });
    std::erase_if(sheets, [](const std::unique_ptr<SLayoutData>& sheet) { return !sheet; });
    for (const auto& sheet : sheets) sheet->m_pBuilding = m_pBuilding;
    MoveOwnedObjects(plans, m_Plans);
    MoveOwnedObjects(sheets, m_Layouts);
}
