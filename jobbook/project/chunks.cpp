#include "jobbook/project/chunks.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "material/element/extendothers.h"
#include "material/element/materials.h"
#include "material/others/others.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

void SWriterVersion::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << major << minor << release << flag;
    else
        ar >> major >> minor >> release >> flag;
}

namespace kivchunk {

std::vector<BYTE> MakeImage(const std::function<void(CArchive&)>& write) {
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        write(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return std::vector<BYTE>(p, p + file.GetLength());
}

bool Append(std::vector<BYTE>& out, ULONGLONG kind, const std::vector<BYTE>& image) {
    if (image.empty()) return false;
    const ULONGLONG length = image.size();
    const auto* k = reinterpret_cast<const BYTE*>(&kind);
    const auto* l = reinterpret_cast<const BYTE*>(&length);
    out.insert(out.end(), k, k + 8);
    out.insert(out.end(), l, l + 8);
    out.insert(out.end(), image.begin(), image.end());
    return true;
}

void WriteEntry(CArchive& ar, const SPArray<SMaterial>& objects) {
    ar << static_cast<int>(objects.GetSize());
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) ar.WriteObject(objects[i]);
}

void WriteEntry(CArchive& ar, const SPArray<CObject>& objects) {
    ar << static_cast<int>(objects.GetSize());
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) ar.WriteObject(objects[i]);
}

Chunk Read(CArchive& ar) {
    Chunk chunk;
    ULONGLONG length = 0;
    ar >> chunk.kind >> length;
    // A length beyond what is left (or beyond what the writers ever make)
    // is damage, not a request to allocate.
    if (length >= (1ULL << 32)) ar.ThrowArchive(CArchiveException::endOfFile);
    ar.CheckCount(length, 1);
    chunk.image.resize(static_cast<size_t>(length));
    if (length) ar.EnsureRead(chunk.image.data(), static_cast<UINT>(length));
    return chunk;
}

void ReadImage(Chunk& chunk, const std::function<void(CArchive&)>& read) {
    CMemFile file(chunk.image.data(), static_cast<UINT>(chunk.image.size()));
    CArchive ar(&file, CArchive::load, 4096);
    read(ar);
    ar.Abort();
}

namespace {

// The kinds whose images are read; others are passed over.
bool ReadKind(ULONGLONG kind) { return kind == kUnderlay || kind == kExtendMaterials || kind == kExtendOthers; }

}  // namespace

void ReadChunks(CArchive& ar, int positions, std::span<const ULONGLONG> written,
                const std::function<void(CArchive&, ULONGLONG, int)>& read) {
    int count = 0;
    ar >> count;
    SWriterVersion writer;
    writer.Serialize(ar);
    // Every chunk is read before any image, so that the kinds are checked
    // before anything is taken from them.
    std::vector<Chunk> chunks;
    std::vector<ULONGLONG> seen;
    bool other = false;  // a chunk that is not the first of a written kind
    for (int c = 0; c < count; ++c) {
        chunks.push_back(Read(ar));
        const ULONGLONG kind = chunks.back().kind;
        if (!ReadKind(kind))
            chunks.back().image = std::vector<BYTE>();  // passed over: its bytes are not kept
        // A second chunk of a kind that is read would apply its entries
        // again: no writer makes one, so its kind is damaged.
        else if (std::any_of(chunks.begin(), chunks.end() - 1, [&](const Chunk& c) { return c.kind == kind; }))
            ar.ThrowArchive(CArchiveException::badIndex);
        if (std::find(written.begin(), written.end(), kind) == written.end() ||
            std::find(seen.begin(), seen.end(), kind) != seen.end())
            other = true;
        else
            seen.push_back(kind);
    }
    if (positions > 0 && other && seen.size() < written.size()) ar.ThrowArchive(CArchiveException::badIndex);
    for (Chunk& chunk : chunks) {
        if (!ReadKind(chunk.kind)) continue;
        ReadImage(chunk, [&](CArchive& image) {
            for (int i = 0; i < positions; ++i) read(image, chunk.kind, i);
            // An image read holds one entry per position and nothing more:
            // bytes left over mean a damaged count hid entries.
            if (positions > 0 && image.HasMoreData()) ar.ThrowArchive(CArchiveException::badIndex);
        });
        chunk.image = std::vector<BYTE>();  // released as soon as it is read
    }
}

void ReadEntry(CArchive& ar, const CRuntimeClass* cls, SPArray<CObject>& out) {
    int n = 0;
    ar >> n;
    if (n <= 0) return;
    ar.CheckCount(static_cast<ULONGLONG>(n), 2);  // every object takes at least a tag
    // Room for the stored count at once (within reason), then the usual growth.
    constexpr int kMaxRoom = 1 << 16;
    out.SetSize(out.GetSize(), std::min(n, kMaxRoom));
    try {
        for (int i = 0; i < n; ++i) {
            CObject* ob = ar.ReadClassAndCreate(cls);
            if (!ob) ar.ThrowArchive(CArchiveException::badIndex);
            out.Add(ob);
            ar.MapObject(ob);
            ob->Serialize(ar);
        }
    } catch (...) {
        Delete(out);
        throw;
    }
    out.SetSize(out.GetSize(), 0);
}

void ReadEntry(CArchive& ar, SPArray<SMaterial>& out) {
    SPArray<CObject> objects;
    ReadEntry(ar, RUNTIME_CLASS(SMaterial), objects);
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) out.Add(static_cast<SMaterial*>(objects[i]));
}

namespace {
// The parked pointers that the container does not hold itself are its
// leftovers to delete; those it holds stay its own.
void DropParked(SMaterials& materials, SPArray<SMaterial>& parked) {
    if (parked.GetSize() == 0) return;
    std::unordered_set<const SMaterial*> held;
    for (int i = 0; i < materials.GetSize(); ++i) held.insert(materials.GetDataByIndex(i));
    for (INT_PTR i = 0; i < parked.GetSize(); ++i)
        if (!held.count(parked[i])) delete parked[i];
    parked.RemoveAll();
}

// The others family is the element class that carries the states.
const CRuntimeClass* OthersClass() {
    static const CRuntimeClass* const others = SMaterials::GetMaterialClass(18);
    return others;
}
bool OthersArePlain() {
    static const bool plain = OthersClass() && OthersClass()->IsDerivedFrom(RUNTIME_CLASS(SOthers));
    return plain;
}

SHollowOutStates* OthersStates(SMaterial* m) {
    const CRuntimeClass* const others = OthersClass();
    if (!m || !others || !m->IsKindOf(others)) return nullptr;
    if (OthersArePlain()) return static_cast<SOthers*>(m);
    return dynamic_cast<SHollowOutStates*>(m);
}

bool HasStates(const SHollowOutStates& states) {
    if (OthersArePlain()) return static_cast<const SOthers&>(states).HasHollowOutPartsCheckStates();
    return !states.GetHollowOutPartsCheckStates().empty();
}
}  // namespace

void ApplyUnderlays(SMaterials& materials, SPArray<SMaterial>& read) {
    if (read.GetSize() == 0) return;
    materials.Attach(read);
    SPArray<SMaterial>& array = materials.GetUnderlayArray();
    array.RemoveAll();
    array.Append(read);
    read.RemoveAll();
}

namespace {
// The writers collect the parked elements from the end of the element
// array, so of twins in the extended materials (the deleted remains of an
// element beside its copy recreated by undo, kept by older stores) the one
// that stood last, the one lookups found, comes first. Turned round among
// their own places, that one is the last of its ID again, the one the
// container keeps.
void LastStoodLast(SPArray<SMaterial>& read) {
    std::unordered_map<DWORD, std::vector<INT_PTR>> places;
    for (INT_PTR i = 0; i < read.GetSize(); ++i)
        if (read[i]) places[read[i]->m_dwMaterialID].push_back(i);
    for (const auto& [id, at] : places)
        for (size_t a = 0, b = at.size() - 1; a < b; ++a, --b) std::swap(read[at[a]], read[at[b]]);
}
}  // namespace

void ApplyExtendMaterials(SMaterials& materials, SPArray<SMaterial>& read, bool evenWhenEmpty) {
    if (read.GetSize() == 0 && !evenWhenEmpty) return;
    LastStoodLast(read);
    materials.Attach(read);
    SPArray<SMaterial>& array = materials.GetExtendMaterialArray();
    DropParked(materials, array);
    // The elements just attached are held by the container now; DropParked
    // left them alone because they were not in the array yet.
    array.Append(read);
    read.RemoveAll();
}

namespace {
const SExtendOthers* RecordOf(const CObject* ob) {
    // (The records read are of the class itself, as a rule: no cast to look up.)
    return ob && ob->GetRuntimeClass() == RUNTIME_CLASS(SExtendOthers) ? static_cast<const SExtendOthers*>(ob)
                                                                        : dynamic_cast<const SExtendOthers*>(ob);
}
}  // namespace

void ApplyExtendOthers(SMaterials& materials, SPArray<CObject>& read) {
    SPArray<CObject>& array = materials.GetExtendOthersArray();
    Delete(array);
    array.Append(read);
    read.RemoveAll();
    // A record that names no others element is read without effect. The
    // writers give every others element one record, never an empty one: a
    // record without states or a second one for an element is damage (an
    // others element left without one: FillOthersStates).
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        const SExtendOthers* record = RecordOf(array[i]);
        if (!record || record->GetHollowOutPartsCheckStates().empty())
            AfxThrowArchiveException(CArchiveException::badIndex);
        const DWORD id = record->GetObjectID();
        SHollowOutStates* states = OthersStates(materials[id]);
        if (!states) continue;
        // The elements come without states: one that has them was named
        // before, which only an ID that two elements hold explains.
        if (HasStates(*states)) {
            int holding = 0;
            for (int k = 0; k < materials.GetSize() && holding < 2; ++k)
                holding += materials.GetDataByIndex(k)->GetMaterialID() == id;
            if (holding < 2) AfxThrowArchiveException(CArchiveException::badIndex);
        }
        states->SetHollowOutPartsCheckStates(record->GetHollowOutPartsCheckStates(), false);
    }
}

void CheckLinks(SMaterials& materials) {
    // Two elements of one ID are what an older store left when it wrote the
    // deleted remains of an element beside its copy recreated by undo (one
    // class): the one every lookup finds stays, and they are counted. Twins
    // of two classes no writer makes.
    if (materials.MergeTwins() < 0 || !materials.HoldsStoredLinks())
        AfxThrowArchiveException(CArchiveException::badIndex);
}

void FillOthersStates(SMaterials& materials, bool recordsRead) {
    // Every element of any kind names the element the container finds by its
    // ID (the last one holding it); those of them that are others elements
    // without states get the default states. An element is so named exactly
    // when the container finds the element itself by its ID, which is asked
    // only of the others elements that have no states.
    const CRuntimeClass* const any = SMaterials::GetMaterialClass(SMaterials::kAnyKind);
    if (!any) return;
    for (int i = 0; i < materials.GetSize(); ++i) {
        SMaterial* m = materials.GetDataByIndex(i);
        SHollowOutStates* states = OthersStates(m);
        if (!states || HasStates(*states) || !m->IsKindOf(any)) continue;
        if (materials[m->GetMaterialID()] != m) continue;
        // Once the records were read, every others element has its own.
        if (recordsRead) AfxThrowArchiveException(CArchiveException::badIndex);
        states->SetHollowOutPartsCheckStates(std::vector<int>(SMaterials::kHollowOutStates, 1), false);
    }
}

void Opened(SMaterials& materials, bool arraysEmpty) {
    // The children arrays that a refresh of all elements leaves, without
    // changing what was read (stored again, it gives the same bytes).
    materials.RelinkChildren(arraysEmpty);
}

void Delete(SPArray<SMaterial>& objects) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) delete objects[i];
    objects.RemoveAll();
}

void Delete(SPArray<CObject>& objects) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) delete objects[i];
    objects.RemoveAll();
}

}  // namespace kivchunk
