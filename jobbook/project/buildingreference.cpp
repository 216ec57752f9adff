#include "jobbook/project/buildingreference.h"

#include <memory>

#include "jobbook/project/ownedobjects.h"
#include "material/element/extendothers.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SBuildingReference, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

const char kUnderlayMarker[] = "StartUnderlayBlock";
const char kMaterialsMarker[] = "ExtendedMaterials";
const char kOthersMarker[] = "ExtendedOthers";

template <class T>
void StoreBlock(CArchive& ar, const char* marker, const SPArray<T>& items) {
    ar << CStringA(marker);
    ar << static_cast<int>(items.GetSize());
    for (INT_PTR i = 0; i < items.GetSize(); ++i) ar.WriteObject(items[i]);
}

// Reads a block into `items`; a marker other than the expected one ends the
// block with the marker consumed. Every element must be a new object of the
// class; a reference to one read before, or a null, is refused.
template <class T>
void LoadBlock(CArchive& ar, const char* marker, const CRuntimeClass* cls, SPArray<T>& items) {
    CStringA text;
    ar >> text;
    if (text != marker) return;
    int count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), 2);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<T> object = ReadOwnedObject<T>(ar, cls);
        if (!object) AfxThrowArchiveException(CArchiveException::badIndex);
        items.Add(object.get());
        object.release();
    }
}

}  // namespace

void SBuildingReference::Initialize() {
    for (BYTE& b : m_Settings) b = kUnset;
}

void SBuildingReference::ClearExtendedOthers() {
    for (INT_PTR i = 0; i < m_ExtendOthers.GetSize(); ++i) delete m_ExtendOthers[i];
    m_ExtendOthers.RemoveAll();
}

void SBuildingReference::DeleteElements() {
    for (INT_PTR i = 0; i < m_Underlays.GetSize(); ++i) delete m_Underlays[i];
    for (INT_PTR i = 0; i < m_ExtendMaterials.GetSize(); ++i) delete m_ExtendMaterials[i];
    m_Underlays.RemoveAll();
    m_ExtendMaterials.RemoveAll();
}

void SBuildingReference::SetUnderlayData(SPArray<SMaterial> underlays) {
    if (underlays.GetSize() > 0) m_Underlays.Copy(underlays);
}

void SBuildingReference::SetExtendedOthersData(const SPArray<CObject>& records) {
    // Copies first: the records given may be this part's own.
    SPArray<CObject> copies;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const auto* r = dynamic_cast<const SExtendOthers*>(records[i]);
        if (!r) continue;
        copies.Add(new SExtendOthers(r->GetHollowOutPartsCheckStates(), r->GetObjectID()));
    }
    ClearExtendedOthers();
    m_ExtendOthers.Copy(copies);
}

void SBuildingReference::CopyData(const SBuildingReference* source) {
    if (!source || source == this) return;
    for (int i = 0; i < kSettings; ++i) m_Settings[i] = source->m_Settings[i];
    m_Underlays.Copy(source->m_Underlays);
    m_ExtendMaterials.Copy(source->m_ExtendMaterials);
    SetExtendedOthersData(source->m_ExtendOthers);
}

void SBuildingReference::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion;
        for (BYTE b : m_Settings) ar << b;
        StoreBlock(ar, kUnderlayMarker, m_Underlays);
        StoreBlock(ar, kMaterialsMarker, m_ExtendMaterials);
        StoreBlock(ar, kOthersMarker, m_ExtendOthers);
        return;
    }
    int version = 0;
    ar >> version;
    for (BYTE& b : m_Settings) ar >> b;
    if (version < 100) return;
    // The elements read so far belong to no one until the load succeeds: a
    // damaged record deletes them and leaves the arrays as they were.
    const INT_PTR underlays = m_Underlays.GetSize();
    const INT_PTR materials = m_ExtendMaterials.GetSize();
    const INT_PTR others = m_ExtendOthers.GetSize();
    try {
        if (version >= 102 || ar.HasMoreData())
            LoadBlock(ar, kUnderlayMarker, RUNTIME_CLASS(SMaterial), m_Underlays);
        if (version >= 102) LoadBlock(ar, kMaterialsMarker, RUNTIME_CLASS(SMaterial), m_ExtendMaterials);
        if (version >= 104) LoadBlock(ar, kOthersMarker, RUNTIME_CLASS(SExtendOthers), m_ExtendOthers);
    } catch (...) {
        for (INT_PTR i = underlays; i < m_Underlays.GetSize(); ++i) delete m_Underlays[i];
        for (INT_PTR i = materials; i < m_ExtendMaterials.GetSize(); ++i) delete m_ExtendMaterials[i];
        for (INT_PTR i = others; i < m_ExtendOthers.GetSize(); ++i) delete m_ExtendOthers[i];
        m_Underlays.SetSize(underlays);
        m_ExtendMaterials.SetSize(materials);
        m_ExtendOthers.SetSize(others);
        throw;
    }
}
