// The pieces that the project body and the building record share: the
// writer's version record and the extended-element chunks, each a 64-bit
// kind, a 64-bit length and the image of an archive of its own.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "material/element/material.h"
#include "platform/core/afx.h"

class SMaterials;

namespace kivdoc {
// A date with the null status, the empty value of the records' dates.
inline COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}
}  // namespace kivdoc

// The version of the program that wrote a document. Only major, minor,
// release and the flag are stored.
struct SWriterVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    int flag = 0;

    // The version this library writes.
    static SWriterVersion Current() { return {4, 0, 6, 908, 1}; }
    void Serialize(CArchive& ar);
};

namespace kivchunk {

enum : ULONGLONG { kUnderlay = 1000, kExtendMaterials = 1001, kExtendOthers = 1002 };
// The chunks a project body (or backup) with buildings always carries, in
// the order written, and those of a building record that carries its own.
inline constexpr ULONGLONG kProjectKinds[] = {kUnderlay, kExtendMaterials, kExtendOthers};
inline constexpr ULONGLONG kBuildingKinds[] = {kExtendMaterials, kExtendOthers};

// Builds an image in a fresh archive on a memory file and returns its bytes.
std::vector<BYTE> MakeImage(const std::function<void(CArchive&)>& write);
// Appends header and image to out when the image is not empty; true then.
bool Append(std::vector<BYTE>& out, ULONGLONG kind, const std::vector<BYTE>& image);
// Writes one entry of an image: the count and the objects.
void WriteEntry(CArchive& ar, const SPArray<SMaterial>& objects);
void WriteEntry(CArchive& ar, const SPArray<CObject>& objects);

// Reads a chunk header and its image; the length is checked against what
// the stream still holds before anything is allocated.
struct Chunk {
    ULONGLONG kind = 0;
    std::vector<BYTE> image;
};
Chunk Read(CArchive& ar);
// Runs read on a loading archive over the chunk's image.
void ReadImage(Chunk& chunk, const std::function<void(CArchive&)>& read);

// Reads the chunk count, the writer's version and the chunks of a body.
// For each chunk of the three known kinds, read runs once per position
// (building) on the chunk's own archive; other kinds are passed over. An
// image that read leaves bytes in raises badIndex (with no positions the
// images are passed over unread).
// written: the kinds the writers put in every body that has positions. When
// one of them is missing while a chunk of another kind (or a second one of a
// kind) was read, that chunk is taken for the missing one with its kind
// damaged, and badIndex is raised: skipped, it would lose the entries.
// A second chunk of one of the three kinds raises badIndex too (applied, its
// entries would join the building twice). Chunks of other kinds beside all
// of them are passed over as ever.
void ReadChunks(CArchive& ar, int positions, std::span<const ULONGLONG> written,
                const std::function<void(CArchive&, ULONGLONG, int)>& read);

// One entry of an image: an int count and that many new objects of the
// class (or derived). A reference to an object read before raises badIndex.
// The objects are the caller's; on an exception none is left over.
void ReadEntry(CArchive& ar, const CRuntimeClass* cls, SPArray<CObject>& out);
void ReadEntry(CArchive& ar, SPArray<SMaterial>& out);

// Applying an entry to a building's element container. The elements join
// the container (keeping their material IDs) and the parked array holds
// them; the container owns them from then on.
void ApplyUnderlays(SMaterials& materials, SPArray<SMaterial>& read);
// evenWhenEmpty: an empty entry still drops what the array held. Of
// elements of one ID in the entry, the first (collected from the end of the
// writer's element array, the one that stood last) joins last, where the
// merge of twins keeps it.
void ApplyExtendMaterials(SMaterials& materials, SPArray<SMaterial>& read, bool evenWhenEmpty = false);
// The records replace the container's (taking ownership); every others
// element named by a record gets its check states, unmarked. A record that
// names no others element is read without effect. A record without states
// or an ID named more often than elements hold it raises badIndex.
void ApplyExtendOthers(SMaterials& materials, SPArray<CObject>& read);
// Once every chunk is applied: of elements sharing an ID (all of one class,
// as the writers leave them) the one lookups find stays, counted by
// SMaterials::GetMergedTwins; twins of two classes, an opening without its
// host, an ID at or above the next one, an element parked in a chunk it does
// not belong in raise badIndex.
void CheckLinks(SMaterials& materials);
// Every others element without check states gets all of them set; once the
// others records were read (recordsRead) such an element is damage (the
// writers give each its record) and raises badIndex.
void FillOthersStates(SMaterials& materials, bool recordsRead = false);
// Once a building is read whole: the children arrays built, as a refresh of
// all elements leaves them for editing. arraysEmpty: no array was built
// since the elements were read (the links are only made).
void Opened(SMaterials& materials, bool arraysEmpty = false);
// Deletes the objects and empties the array.
void Delete(SPArray<SMaterial>& objects);
void Delete(SPArray<CObject>& objects);

}  // namespace kivchunk
