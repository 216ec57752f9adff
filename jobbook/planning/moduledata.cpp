#include "jobbook/planning/moduledata.h"

#include <memory>

#include "jobbook/planning/report.h"
#include "jobbook/planning/storedcount.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "object/solid.h"

IMPLEMENT_SERIAL(SModuleData, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
// The least a stored shape or report takes: a shape its version, ID and
// three counts; a report its ID, name, time and counters.
constexpr ULONGLONG kMinShapeBytes = 4 + 4 + 2 + 2 + 2;
constexpr ULONGLONG kMinReportBytes = 4 + 1 + 12 + 8;
}  // namespace

SModuleData::SModuleData(SBuildingData* owner) : m_pOwner(owner) {}

SModuleData::SModuleData(SBuildingData* owner, const SModuleData* source) : m_pOwner(owner) {
    if (source) CopyLists(source);
}

SModuleData::~SModuleData() {
    RemoveAllReport();
    RemoveAllShape();
}

void SModuleData::CopyLists(const SModuleData* source) {
    m_Parts = source->m_Parts;
    m_ShapesTime = source->m_ShapesTime;
    m_nNextShapeID = source->m_nNextShapeID;
    m_pObjects = source->m_pObjects;
    m_pFloors = source->m_pFloors;
    for (INT_PTR i = 0; i < source->m_shapes.GetSize(); ++i) {
        auto shape = std::make_unique<SModuleShape>(this, source->m_shapes[i]);
        m_shapes.Add(shape.get());
        shape.release();
    }
    for (INT_PTR i = 0; i < source->m_reports.GetSize(); ++i) {
        auto report = std::make_unique<SModuleReport>(this, source->m_reports[i]);
        m_reports.Add(report.get());
        report.release();
    }
}

void SModuleData::CopyData(const SModuleData* source) {
    if (!source || source == this) return;
    RemoveAllReport();
    RemoveAllShape();
    CopyLists(source);
}

void SModuleData::Initialize() {
    RemoveAllReport();
    RemoveAllShape();
    m_nNextShapeID = 0;
}

void SModuleData::InitializeReportData() {
    for (INT_PTR i = 0; i < m_reports.GetSize(); ++i) m_reports[i]->Initialize();
    RemoveAllShape();
    m_nNextShapeID = 0;
}

// ---------------------------------------------------------------- shapes

DWORD SModuleData::AddModuleShape(SModuleShape* shape) {
    if (!shape) return kNone;
    shape->SetID(m_nNextShapeID++);
    shape->SetOwner(this);
    m_shapes.Add(shape);
    return shape->GetID();
}

SModuleShape* SModuleData::GetModuleShape(DWORD id) const {
    for (INT_PTR i = m_shapes.GetSize() - 1; i >= 0; --i)
        if (m_shapes[i]->GetID() == id) return const_cast<SModuleData*>(this)->m_shapes.GetData()[i];
    return nullptr;
}

SModuleShape* SModuleData::GetModuleShape(DWORD elementID, int face) const {
    for (INT_PTR i = m_shapes.GetSize() - 1; i >= 0; --i)
        if (m_shapes[i]->GetCastIDs().Find(elementID, face) != 0x7fffffff) return const_cast<SModuleData*>(this)->m_shapes.GetData()[i];
    return nullptr;
}

SArray<DWORD> SModuleData::GetLinkShapeIDs(DWORD linkID) const {
    SArray<DWORD> ids;
    for (INT_PTR i = 0; i < m_shapes.GetSize(); ++i)
        if (m_shapes[i]->GetLinkID() == linkID) ids.Add(m_shapes[i]->GetID());
    return ids;
}

int SModuleData::ReplaceLinkID(DWORD from, DWORD to) {
    int n = 0;
    for (INT_PTR i = 0; i < m_shapes.GetSize(); ++i)
        if (m_shapes[i]->GetLinkID() == from) m_shapes[i]->SetLinkID(to), ++n;
    return n;
}

void SModuleData::RemoveAllShape() {
    for (INT_PTR i = 0; i < m_shapes.GetSize(); ++i) delete m_shapes[i];
    m_shapes.RemoveAll();
}

// ---------------------------------------------------------------- reports

DWORD SModuleData::CreateModuleReport(const char16_t* name, const SModuleOption* option,
                                      const SModuleUnitCost* unitCost) {
    if (m_shapes.GetSize() == 0) return kNone;
    auto report = std::make_unique<SModuleReport>(this, name);
    DWORD id;
    do {
        const DWORD high = static_cast<DWORD>(KivRand());
        const DWORD low = static_cast<DWORD>(KivRand());
        id = (high << 15) + low;
    } while (GetModuleReport(id));
    report->SetID(id);
    SModuleReport* made = report.get();
    m_reports.Add(made);
    report.release();
    if (!made->Create(option, nullptr, unitCost)) {
        RemoveModuleReport(id);
        return kNone;
    }
    return id;
}

SModuleReport* SModuleData::GetModuleReport(DWORD id) const {
    for (INT_PTR i = m_reports.GetSize() - 1; i >= 0; --i)
        if (m_reports[i]->GetID() == id) return const_cast<SModuleData*>(this)->m_reports.GetData()[i];
    return nullptr;
}

bool SModuleData::RemoveModuleReport(DWORD id) {
    for (INT_PTR i = m_reports.GetSize() - 1; i >= 0; --i) {
        if (m_reports[i]->GetID() != id) continue;
        delete m_reports[i];
        m_reports.RemoveAt(i);
        return true;
    }
    return false;
}

void SModuleData::RemoveAllReport() {
    for (INT_PTR i = 0; i < m_reports.GetSize(); ++i) delete m_reports[i];
    m_reports.RemoveAll();
}

// ---------------------------------------------------------------- the building

SInputData* SModuleData::GetInputData() const { return m_pOwner ? m_pOwner->GetInputData() : nullptr; }

const SObjects* SModuleData::GetObjects() const {
    if (m_pObjects) return m_pObjects->GetSize() ? m_pObjects : nullptr;
    const SObjectsData* objects = m_pOwner ? m_pOwner->GetActualObjectsData() : nullptr;
    if (!objects) return nullptr;
    for (int group : {1, 0}) {
        const SObjects* solids = objects->GetObjects(group);
        if (solids && solids->GetSize()) return solids;
    }
    return nullptr;
}

const SFloor* SModuleData::GetFloorList() const {
    if (m_pFloors) return m_pFloors;
    const SInputData* input = GetInputData();
    return input ? &input->GetList().m_Floor : nullptr;
}

// ---------------------------------------------------------------- storage

void SModuleData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_ShapesTime << m_nNextShapeID;
        ar.WriteCount(static_cast<DWORD_PTR>(m_shapes.GetSize()));
        for (INT_PTR i = 0; i < m_shapes.GetSize(); ++i) m_shapes[i]->Serialize(ar, kVersion);
        ar.WriteCount(static_cast<DWORD_PTR>(m_reports.GetSize()));
        for (INT_PTR i = 0; i < m_reports.GetSize(); ++i) m_reports[i]->Serialize(ar, kVersion);
        return;
    }
    // What the part held goes first, so that nothing read over it leaks.
    RemoveAllReport();
    RemoveAllShape();
    int version = 0;
    ar >> version >> m_ShapesTime >> m_nNextShapeID;
    const bool old = version < 11;
    const ULONGLONG shapes = planning::ReadStoredCount(ar, old, kMinShapeBytes);
    for (ULONGLONG i = 0; i < shapes; ++i) {
        auto shape = std::make_unique<SModuleShape>(this);
        if (old) {
            ar.ReadClass(RUNTIME_CLASS(SModuleShape));
            shape->SerializeOld(ar);
        } else {
            shape->Serialize(ar, version);
        }
        SModuleShape* read = shape.get();
        m_shapes.Add(read);
        shape.release();
        if (old) ar.MapObject(read);
    }
    const ULONGLONG reports = planning::ReadStoredCount(ar, old, kMinReportBytes);
    for (ULONGLONG i = 0; i < reports; ++i) {
        auto report = std::make_unique<SModuleReport>(this, static_cast<const char16_t*>(nullptr));
        if (old) {
            ar.ReadClass(RUNTIME_CLASS(SModuleReport));
            report->SerializeOld(ar);
        } else {
            report->Serialize(ar, version);
        }
        SModuleReport* read = report.get();
        m_reports.Add(read);
        report.release();
        if (old) ar.MapObject(read);
        read->Setup(this);
    }
}

// ---------------------------------------------------------------- hit tests

bool SModuleData::HitObject(const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid,
                            int& face, GPoint3d& point) const {
    return Hit(false, direction, origin, floorID, solid, face, point);
}

bool SModuleData::HitObjectReverse(const GVector3d& direction, const GPoint3d& origin, DWORD floorID,
                                   SObject*& solid, int& face, GPoint3d& point) const {
    return Hit(true, direction, origin, floorID, solid, face, point);
}

bool SModuleData::Hit(bool reverse, const GVector3d& d, const GPoint3d& origin, DWORD floorID, SObject*& solid,
                      int& face, GPoint3d& point) const {
    const SObjects* solids = GetObjects();
    if (!solids) return false;
    bool hit = false;
    GPoint3d at;
    for (INT_PTR i = 0; i < solids->GetSize(); ++i) {
        SObject* s = const_cast<SObject*>(solids->GetData()[i]);
        if (!s || (floorID != kNone && floorID != s->m_floorID)) continue;
        bool ahead = false;
        for (INT_PTR k = 0; k < s->m_points.GetSize() && !ahead; ++k) ahead = d * (s->m_points[k] - origin) > 0.0001;
        if (!ahead) continue;
        for (INT_PTR f = s->m_faces.GetSize() - 1; f >= 0; --f) {
            const SFace& sf = s->m_faces[f];
            const double dn = sf.m_normal * d;
            if ((reverse ? dn >= -0.5 : dn <= 0.5) || sf.m_contact != 0) continue;
            GPoint3d out;
            if (!(hit ? SFace::HitTestRange(&sf, d, origin, at, &out) : SFace::HitTestFront(&sf, d, origin, &out)))
                continue;
            if (!reverse && hit && !(d * (at - out) > 0)) continue;
            hit = true;
            at = out;
            solid = s;
            face = static_cast<int>(f);
            point = out;
        }
    }
    return hit;
}
