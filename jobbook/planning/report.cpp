#include "jobbook/planning/report.h"

#include <memory>

#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/storedcount.h"
#include "jobbook/project/buildingdata.h"
#include "material/lists/floor.h"
#include "morv/text.h"

IMPLEMENT_SERIAL(SModuleReport, CObject, VERSIONABLE_SCHEMA | 10)

using planning::ReadText;
using planning::WriteText;

SModuleReport::SModuleReport(SModuleData* owner, const char16_t* name)
    : m_strName(name ? CString(name) : CString()),
      m_budget(this),
      m_pData(owner),
      m_plan(this),
      m_modules(this) {}

SModuleReport::SModuleReport(SModuleData* owner, const SModuleReport* source) : SModuleReport(owner, static_cast<const char16_t*>(nullptr)) {
    m_dwID = source->m_dwID;
    m_strName = source->m_strName;
    m_nNextLayout = source->m_nNextLayout;
    m_nNextCast = source->m_nNextCast;
    m_pFloors = source->m_pFloors;
    m_plan = source->m_plan;
    m_plan.SetOwner(this);
    m_budget.Copy(&source->m_budget);
    m_bTables = source->m_bTables;
    if (m_bTables) {
        m_option.Copy(&source->m_option);
        m_weight.Copy(&source->m_weight);
        m_unitCost.Copy(&source->m_unitCost);
        m_strOptionName = source->m_strOptionName;
        m_strWeightName = source->m_strWeightName;
        m_strUnitCostName = source->m_strUnitCostName;
    }
    m_calcTime = COleDateTime();  // 0.0, earlier than any shapes time
}

bool SModuleReport::Create(const SModuleOption* option, const SModuleWeight* weight, const SModuleUnitCost* unitCost) {
    if (option)
        m_option.Copy(option);
    else
        m_option = SModuleOption();
    if (weight)
        m_weight.Copy(weight);
    else
        m_weight.Initialize();
    if (unitCost)
        m_unitCost.Copy(unitCost);
    else
        m_unitCost.Initialize();
    m_bTables = true;
    m_plan.Setup();
    m_plan.SetupWizard();
    return true;
}

bool SModuleReport::Initialize() {
    RemoveAllLayout();
    m_modules.RemoveAll();
    m_nNextLayout = 0;
    m_nNextCast = 0;
    return true;
}

void SModuleReport::Setup(SModuleData* owner) {
    m_pData = owner;
    m_plan.SetOwner(this);
    m_budget.SetModuleReport(this);
    m_plan.Setup();
    for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) {
        m_layouts[i]->SetModuleReport(this);
        m_layouts[i]->Setup();
    }
}

SBuildingData* SModuleReport::GetBuildingData() const { return m_pData ? m_pData->GetOwner() : nullptr; }

SInputData* SModuleReport::GetInputData() const { return m_pData ? m_pData->GetInputData() : nullptr; }

const SFloor* SModuleReport::GetFloorList() const {
    if (m_pFloors) return m_pFloors;
    return m_pData ? m_pData->GetFloorList() : nullptr;
}

double SModuleReport::GetFloorBottom(DWORD floorID) const {
    const SFloor* floors = GetFloorList();
    return floors ? floors->GetBottom(floorID) : 0.0;
}
double SModuleReport::GetFloorTop(DWORD floorID) const {
    const SFloor* floors = GetFloorList();
    return floors ? floors->GetTop(floorID) : 0.0;
}
double SModuleReport::GetFloorHeight(DWORD floorID) const {
    const SFloor* floors = GetFloorList();
    return floors ? floors->GetHeight(floorID) : 0.0;
}
CString SModuleReport::GetFloorName(DWORD floorID) const {
    const SFloor* floors = GetFloorList();
    return floors ? CString(floors->GetName(floorID)) : CString();
}
DWORD SModuleReport::GetParentFloorID(DWORD floorID) const {
    const SFloor* floors = GetFloorList();
    return floors ? floors->Parent(floorID) : 0x7fffffff;
}
DWORD SModuleReport::GetUpperFloorID(DWORD floorID) const {
    const SFloor* floors = GetFloorList();
    return floors ? floors->UpperFloor(floorID) : 0x7fffffff;
}

CString SModuleReport::GetTransportName(DWORD id) const {
    if (id == 0x10000000) return CString(u"最終搬出");
    return GetFloorName(id);
}

int SModuleReport::GetLayoutByObjectID(SPArray<SModuleLayout>& layouts, DWORD elementID) const {
    layouts.RemoveAll();
    for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) {
        const SModuleShape* shape = static_cast<const SModuleLayout*>(m_layouts[i])->GetModuleShape();
        if (shape && shape->GetCastIDs().Find(elementID) != 0x7fffffff)
            layouts.Add(const_cast<SModuleReport*>(this)->m_layouts.GetData()[i]);
    }
    return static_cast<int>(layouts.GetSize());
}

template <class T>
void SModuleReport::StoreTable(CArchive& ar, T& table, CString& name, const CRuntimeClass* cls) {
    if (ar.IsStoring()) {
        ar.WriteObject(&table);
        WriteText(ar, name);
        return;
    }
    // Read as ReadObject would, except that the archive's map entry names
    // the report's own table: the object read is a temporary, and a later
    // reference to it must not find it deleted. A reference in place of the
    // table itself is refused.
    std::unique_ptr<CObject> ob(ar.ReadClassAndCreate(cls));
    if (!ob) AfxThrowArchiveException(CArchiveException::badClass, ar.GetFileName());
    ar.MapObject(&table);
    ob->Serialize(ar);
    table.Copy(static_cast<T*>(ob.get()));
    name = ReadText(ar);
}

void SModuleReport::ReadLayouts(CArchive& ar, ULONGLONG count, int version) {
    for (ULONGLONG i = 0; i < count; ++i) {
        auto layout = std::make_unique<SModuleLayout>(this);
        if (version < 0)
            layout->SerializeOld(ar);
        else
            layout->Serialize(ar, version);
        m_layouts.Add(layout.release());
    }
}

void SModuleReport::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_dwID;
        WriteText(ar, m_strName);
        ar << m_calcTime << m_nNextLayout << m_nNextCast;
        StoreTable(ar, m_option, m_strOptionName, RUNTIME_CLASS(SModuleOption));
        StoreTable(ar, m_weight, m_strWeightName, RUNTIME_CLASS(SModuleWeight));
        StoreTable(ar, m_unitCost, m_strUnitCostName, RUNTIME_CLASS(SModuleUnitCost));
        ar.WriteCount(static_cast<DWORD_PTR>(m_layouts.GetSize()));
        for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) m_layouts[i]->Serialize(ar, version);
        m_modules.Serialize(ar, version);
        m_plan.Serialize(ar, version);
        m_budget.Serialize(ar, version);
        return;
    }
    ar >> m_dwID;
    m_strName = ReadText(ar);
    ar >> m_calcTime >> m_nNextLayout >> m_nNextCast;
    m_bTables = false;
    StoreTable(ar, m_option, m_strOptionName, RUNTIME_CLASS(SModuleOption));
    StoreTable(ar, m_weight, m_strWeightName, RUNTIME_CLASS(SModuleWeight));
    StoreTable(ar, m_unitCost, m_strUnitCostName, RUNTIME_CLASS(SModuleUnitCost));
    m_bTables = true;
    RemoveAllLayout();
    // A layout is at least its outline count, shape ID, number and casts.
    ReadLayouts(ar, planning::ReadStoredCount(ar, false, 16), version);
    m_modules.Serialize(ar, version);
    m_plan.Serialize(ar, version);
    m_budget.Serialize(ar, version);
}

void SModuleReport::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 11 << m_dwID;
        WriteText(ar, m_strName);
        ar << m_calcTime << m_nNextLayout << m_nNextCast;
        StoreTable(ar, m_option, m_strOptionName, RUNTIME_CLASS(SModuleOption));
        StoreTable(ar, m_weight, m_strWeightName, RUNTIME_CLASS(SModuleWeight));
        StoreTable(ar, m_unitCost, m_strUnitCostName, RUNTIME_CLASS(SModuleUnitCost));
        ar << static_cast<int>(m_layouts.GetSize());
        for (INT_PTR i = 0; i < m_layouts.GetSize(); ++i) m_layouts[i]->SerializeOld(ar);
        m_modules.SerializeOld(ar);
        m_plan.SerializeOld(ar);
        m_budget.SerializeOld(ar);
        return;
    }
    int version = 0;
    ar >> version >> m_dwID;
    m_strName = ReadText(ar);
    ar >> m_calcTime >> m_nNextLayout >> m_nNextCast;
    m_bTables = false;
    StoreTable(ar, m_option, m_strOptionName, RUNTIME_CLASS(SModuleOption));
    if (version >= 11) {
        StoreTable(ar, m_weight, m_strWeightName, RUNTIME_CLASS(SModuleWeight));
    } else {
        m_weight.Initialize();
        m_strWeightName.Empty();
    }
    StoreTable(ar, m_unitCost, m_strUnitCostName, RUNTIME_CLASS(SModuleUnitCost));
    m_bTables = true;
    RemoveAllLayout();
    ReadLayouts(ar, planning::ReadStoredCount(ar, true, 16), -1);
    m_modules.SerializeOld(ar);
    m_plan.SerializeOld(ar);
    m_budget.SerializeOld(ar);
}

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
