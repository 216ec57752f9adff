#include "jobbook/project/projectdata.h"

#include <sys/random.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "jobbook/estimation/archivetext.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/ownedobjects.h"
#include "material/element/extendothers.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SProjectData, CObject, VERSIONABLE_SCHEMA | 20)

namespace {
thread_local unsigned s_randState = 1;

SMaterials* MaterialsOf(SBuildingData* b) {
    SInputData* input = b ? b->GetInputData() : nullptr;
    return input ? &input->GetMaterials() : nullptr;
}
}  // namespace

void KivSrand(unsigned seed) { s_randState = seed; }

int KivRand() {
    s_randState = s_randState * 214013u + 2531011u;
    return static_cast<int>((s_randState >> 16) & 0x7fff);
}

SProjectData::SProjectData(CDatabase* database) : m_pDatabase(database) { Initialize(); }

SProjectData::SProjectData(const SProjectData* source) {
    Initialize();
    if (!source) return;
    CopyRecord(source);
    m_bDatabase = source->m_bDatabase;
    m_origin = source->m_origin;
}

SProjectData::~SProjectData() { RemoveAll(); }

void SProjectData::RemoveAll() {
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) delete m_Buildings[i];
    m_Buildings.RemoveAll();
    m_storedBuildings.clear();
}

// ---- fields ----

void SProjectData::Initialize() {
    ProjectID = OrdererCompanyID = OrdererID = PrefectureID = CreatorID = UpdaterID = kNone;
    Name.Empty();
    PostalCode.Empty();
    Address.Empty();
    OrderedDate = CreatedDate = UpdatedDate = kivdoc::NullDate();
    ArchitectureType = PlanType = 0;
    BuildingSpace = TotalSpace = 0.0;
}

void SProjectData::CopyProperty(const SProjectData* s) {
    if (!s || s == this) return;
    Name = s->Name;
    OrdererCompanyID = s->OrdererCompanyID;
    OrdererID = s->OrdererID;
    PostalCode = s->PostalCode;
    PrefectureID = s->PrefectureID;
    Address = s->Address;
    OrderedDate = s->OrderedDate;
    ArchitectureType = s->ArchitectureType;
    PlanType = s->PlanType;
    BuildingSpace = s->BuildingSpace;
    TotalSpace = s->TotalSpace;
}

void SProjectData::CopyRecord(const SProjectData* s) {
    if (!s || s == this) return;
    ProjectID = s->ProjectID;
    CopyProperty(s);
    CreatedDate = s->CreatedDate;
    CreatorID = s->CreatorID;
    UpdatedDate = s->UpdatedDate;
    UpdaterID = s->UpdaterID;
}

CStringW SProjectData::GetArchitectureType(int type) {
    static const char16_t* const names[] = {u"新築工事", u"増築工事", u"改修工事",
                                            u"改築工事", u"補強工事", u"解体工事"};
    return type >= 0 && type < 6 ? CStringW(names[type]) : CStringW();
}

CStringW SProjectData::GetPlanType(int type) {
    static const char16_t* const names[] = {u"設計図書", u"施工図"};
    return type >= 0 && type < 2 ? CStringW(names[type]) : CStringW();
}

// ---- buildings ----

SBuildingData* SProjectData::GetBuilding(DWORD id) const {
    for (INT_PTR i = m_Buildings.GetSize() - 1; i >= 0; --i)
        if (m_Buildings.GetAt(i) && m_Buildings.GetAt(i)->BuildingID == id) return m_Buildings.GetAt(i);
    return nullptr;
}

bool SProjectData::Find(int& index, DWORD id) const {
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i)
        if (m_Buildings[i] && m_Buildings[i]->BuildingID == id) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

DWORD SProjectData::Add(SBuildingData* building) {
    if (!building) return kNone;
    // A building of this project's rows, added as the project is loaded.
    const DWORD id = building->BuildingID;
    if (m_bDatabase && building->IsDatabase() && building->ProjectID == ProjectID && ProjectID != kNone &&
        std::find(m_storedBuildings.begin(), m_storedBuildings.end(), id) == m_storedBuildings.end())
        m_storedBuildings.push_back(id);
    building->ProjectID = ProjectID;
    m_Buildings.Add(building);
    return building->BuildingID;
}

bool SProjectData::RemoveAt(int index) {
    if (index < 0 || index >= GetBuildingSize()) return false;
    delete m_Buildings[index];
    m_Buildings.RemoveAt(index);
    return true;
}

bool SProjectData::RemoveAt(DWORD id) {
    for (INT_PTR i = m_Buildings.GetSize() - 1; i >= 0; --i)
        if (m_Buildings[i] && m_Buildings[i]->BuildingID == id) return RemoveAt(static_cast<int>(i));
    return false;
}

SBuildingData* SProjectData::ReplaceBuilding(SBuildingData* building) {
    if (!building) return nullptr;
    for (INT_PTR i = m_Buildings.GetSize() - 1; i >= 0; --i)
        if (m_Buildings[i] && m_Buildings[i]->BuildingID == building->BuildingID) {
            SBuildingData* old = m_Buildings[i];
            m_Buildings[i] = building;
            return old;
        }
    return nullptr;
}

DWORD SProjectData::GetNewID() const {
    return GetNewID([](DWORD& value) {
        DWORD bytes = 0;
        if (getrandom(&bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
        value = bytes & 0x3fffffffu;
        return true;
    });
}

DWORD SProjectData::GetNewID(const IDSource& source) const {
    bool fallback = false;
    for (;;) {
        DWORD candidate = 0;
        if (!fallback && !source(candidate)) {
            fallback = true;
            KivSrand(static_cast<unsigned>(std::time(nullptr)));
        }
        if (fallback) {
            const DWORD r1 = static_cast<DWORD>(KivRand());
            const DWORD r2 = static_cast<DWORD>(KivRand());
            candidate = (r2 << 15) | r1;
        }
        if (!GetBuilding(candidate)) return candidate;
    }
}

void SProjectData::SetName(const CStringW& name) { Name = MBSCRoundTrip(name); }

// ---- the body ----

void SProjectData::SerializeProperty(CArchive& ar, int version) {
    using estimation::LoadText;
    using estimation::StoreText;
    if (ar.IsStoring()) {
        if (version >= 15) {
            StoreText(ar, Name);
            ar << OrdererCompanyID << OrdererID;
            StoreText(ar, PostalCode);
            ar << PrefectureID;
            StoreText(ar, Address);
            ar << OrderedDate << ArchitectureType << PlanType << BuildingSpace << TotalSpace;
        } else {
            ar << 10;
            StoreText(ar, Name);
            ar << OrdererID;
            StoreText(ar, PostalCode);
            ar << PrefectureID;
            StoreText(ar, Address);
            ar << OrderedDate << ArchitectureType << BuildingSpace << TotalSpace;
        }
        return;
    }
    if (version >= 15) {
        LoadText(ar, Name);
        ar >> OrdererCompanyID >> OrdererID;
        LoadText(ar, PostalCode);
        ar >> PrefectureID;
        LoadText(ar, Address);
        ar >> OrderedDate >> ArchitectureType >> PlanType >> BuildingSpace >> TotalSpace;
    } else {
        int skipped = 0;
        ar >> skipped;
        LoadText(ar, Name);
        ar >> OrdererID;
        LoadText(ar, PostalCode);
        ar >> PrefectureID;
        LoadText(ar, Address);
        ar >> OrderedDate >> ArchitectureType >> BuildingSpace >> TotalSpace;
        OrdererCompanyID = kNone;
        PlanType = 0;
    }
}

void SProjectData::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        StoreBody(ar, m_Buildings, false);
    else
        Load(ar);
}

bool SProjectData::IsStored(const SBuildingData* b, const DWORD* ids, int count) {
    if (!b) return false;
    if (!ids) return true;
    const DWORD* end = ids + std::max(count, 0);
    // (a backup leaves out a chosen building with nothing opened)
    return std::find(ids, end, b->BuildingID) != end && b->IsDataOpened();
}

std::vector<SProjectData::LeftOut> SProjectData::GetLeftOutOnStore(const DWORD* ids, int count) const {
    std::vector<LeftOut> out;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
        SBuildingData* b = m_Buildings.GetAt(i);
        if (!IsStored(b, ids, count)) continue;
        LeftOut left;
        left.buildingID = b->BuildingID;
        if (const SMaterials* m = MaterialsOf(b)) {
            left.materials = m->GetLeftOutOnStore();
            left.elements = m->GetDroppedIDs();
        }
        for (const SEstimationData* e : {b->GetActualEstimationData(), b->GetStandardEstimationData()})
            if (e) left.records += e->GetLeftOutRecords();
        if (!left.materials.empty() || left.records > 0) out.push_back(std::move(left));
    }
    return out;
}

std::vector<SProjectData::ChangedText> SProjectData::GetTextsChangedOnStore(const DWORD* ids, int count) const {
    std::vector<ChangedText> out;
    auto check = [&](DWORD building, ChangedText::Field field, const CStringW& text) {
        CStringW document = MBSCRoundTrip(text);
        if (document != text) out.push_back({building, field, text, std::move(document)});
    };
    check(kNone, ChangedText::Field::Name, Name);
    check(kNone, ChangedText::Field::PostalCode, PostalCode);
    check(kNone, ChangedText::Field::Address, Address);
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
        const SBuildingData* b = m_Buildings.GetAt(i);
        if (IsStored(b, ids, count)) check(b->BuildingID, ChangedText::Field::Name, b->Name);
    }
    return out;
}

std::vector<SProjectData::Merged> SProjectData::GetMergedOnOpen() const {
    std::vector<Merged> out;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
        SBuildingData* b = m_Buildings.GetAt(i);
        const SMaterials* m = MaterialsOf(b);
        if (m && m->GetMergedTwins() > 0) out.push_back({b->BuildingID, m->GetMergedTwins()});
    }
    return out;
}

void SProjectData::StoreBody(CArchive& ar, const SPArray<SBuildingData>& buildings, bool keepSocketFlags) {
    const SBuildingData::InBody body;
    ar << kVersion << ProjectID;
    SerializeProperty(ar, kVersion);
    ar << static_cast<int>(buildings.GetSize());
    for (INT_PTR i = 0; i < buildings.GetSize(); ++i) {
        SBuildingData* b = buildings.GetAt(i);
        const bool socket = b->IsFromSocket();
        b->SetFromSocket(false);
        ar.WriteObject(b);
        b->SetFromSocket(keepSocketFlags ? socket : true);
    }
    const SPArray<SMaterial> noMaterials;
    const SPArray<CObject> noRecords;
    std::vector<BYTE> chunks;
    int count = 0;
    for (ULONGLONG kind : kivchunk::kProjectKinds) {
        std::vector<BYTE> image = kivchunk::MakeImage([&](CArchive& out) {
            for (INT_PTR i = 0; i < buildings.GetSize(); ++i) {
                SMaterials* m = MaterialsOf(buildings.GetAt(i));
                if (kind == kivchunk::kUnderlay)
                    kivchunk::WriteEntry(out, m ? m->GetUnderlayArray() : noMaterials);
                else if (kind == kivchunk::kExtendMaterials)
                    kivchunk::WriteEntry(out, m ? m->GetExtendMaterialArray() : noMaterials);
                else
                    kivchunk::WriteEntry(out, m ? m->GetExtendOthersArray() : noRecords);
            }
        });
        count += kivchunk::Append(chunks, kind, image);
    }
    ar << count;
    SWriterVersion writer = SWriterVersion::Current();
    writer.Serialize(ar);
    if (!chunks.empty()) ar.Write(chunks.data(), static_cast<UINT>(chunks.size()));
}

void SProjectData::Load(CArchive& ar) {
    const SBuildingData::InBody body;
    RemoveAll();
    int version = 0;
    ar >> version;
    // A body newer than any this library knows is refused rather than read
    // by the rules of an older layout.
    if (version > kVersion) ar.ThrowArchive(CArchiveException::badSchema);
    if (version >= 13) ar >> ProjectID;
    if (version == 11) {
        int ignored = 0;
        ar >> ignored;
    }
    if (version < 14) ProjectID = kNone;
    SerializeProperty(ar, version);
    if (version >= 11) {
        int n = 0;
        ar >> n;
        if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
        ar.CheckCount(static_cast<ULONGLONG>(n), 2);
        for (int i = 0; i < n; ++i) {
            // Each building read whole, and never a second reference to one
            // read before (the list would own it twice).
            std::unique_ptr<SBuildingData> building = ReadOwnedObject<SBuildingData>(ar, RUNTIME_CLASS(SBuildingData));
            m_Buildings.Add(building.get());
            building.release();
        }
    } else if (version == 10) {
        LoadVersion10Buildings(ar);
    }
    std::vector<char> othersRead(static_cast<size_t>(GetBuildingSize()), 0);
    if (version >= 16) {
        kivchunk::ReadChunks(ar, GetBuildingSize(), kivchunk::kProjectKinds, [&](CArchive& image, ULONGLONG kind, int i) {
            SMaterials* materials = MaterialsOf(m_Buildings[i]);
            // The writers give a building without input an empty entry:
            // anything in it is damage.
            auto unowned = [&](auto& read) {
                const bool empty = read.GetSize() == 0;
                kivchunk::Delete(read);
                if (!empty) image.ThrowArchive(CArchiveException::badIndex);
            };
            if (kind == kivchunk::kExtendOthers) {
                SPArray<CObject> read;
                kivchunk::ReadEntry(image, RUNTIME_CLASS(SExtendOthers), read);
                if (materials) {
                    kivchunk::ApplyExtendOthers(*materials, read);
                    othersRead[static_cast<size_t>(i)] = 1;
                }
                else
                    unowned(read);
                return;
            }
            SPArray<SMaterial> read;
            kivchunk::ReadEntry(image, read);
            if (!materials)
                unowned(read);
            else if (kind == kivchunk::kUnderlay)
                kivchunk::ApplyUnderlays(*materials, read);
            else
                kivchunk::ApplyExtendMaterials(*materials, read);
        });
        for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i)
            if (SMaterials* materials = MaterialsOf(m_Buildings[i])) kivchunk::CheckLinks(*materials);
    }
    if (version >= 11)
        for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i)
            if (SMaterials* materials = MaterialsOf(m_Buildings[i]))
                kivchunk::FillOthersStates(*materials, othersRead[static_cast<size_t>(i)] != 0);
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i)
        // (a building record with chunks of its own built them already)
        if (SMaterials* materials = MaterialsOf(m_Buildings[i]))
            kivchunk::Opened(*materials, !m_Buildings[i]->IsFromSocket());
    for (INT_PTR i = m_Buildings.GetSize() - 1; i >= 0; --i) {
        if (!m_Buildings[i])
            m_Buildings.RemoveAt(i);
        else
            m_Buildings[i]->ProjectID = ProjectID;
    }
}

// Version 10 kept each building's own fields after its class record and
// the buildings' schedules and elements after all of them.
void SProjectData::LoadVersion10Buildings(CArchive& ar) {
    int n = 0;
    ar >> n;
    if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(n), 2);
    for (int i = 0; i < n; ++i) {
        CObject* ob = ar.ReadClassAndCreate(RUNTIME_CLASS(SBuildingData));
        if (!ob) ar.ThrowArchive(CArchiveException::badIndex);
        auto* b = static_cast<SBuildingData*>(ob);
        m_Buildings.Add(b);
        ar.MapObject(b);
        b->SerializeBuilding(ar);
    }
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
        SBuildingData* b = m_Buildings[i];
        b->CreateInputData();
        SInputData* input = b->GetInputData();
        input->GetList().Serialize(ar);
        input->GetMaterials().Setup(&input->GetList());
        input->GetMaterials().Serialize(ar);
        b->m_dwOpened = SBuildingData::kAllParts;
    }
}
