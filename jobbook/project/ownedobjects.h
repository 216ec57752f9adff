// Stored objects read for an owner of their own (an entry of a list that
// deletes its entries), each made and read in full before its owner takes
// it. Such an object is stored once, where its owner is: a reference to an
// object read before (which has an owner already) is refused as damage, so
// that a damaged record leaves no entry half-read and none owned twice.
#pragma once

#include <memory>
#include <vector>

#include "morv/containers.h"
#include "platform/core/afx.h"
#include "platform/core/archive.h"

// Null for the null tag, else a new object of the class (or of a class
// derived from it), read whole.
template <class T>
std::unique_ptr<T> ReadOwnedObject(CArchive& ar, const CRuntimeClass* cls) {
    // A reference instead of a class raises badIndex here.
    std::unique_ptr<CObject> ob(ar.ReadClassAndCreate(cls));
    if (ob) {
        ar.MapObject(ob.get());
        ob->Serialize(ar);
    }
    return std::unique_ptr<T>(static_cast<T*>(ob.release()));
}

template <class T>
using OwnedObjects = std::vector<std::unique_ptr<T>>;

// A count (a negative one is damage), then that many such objects or null
// entries; what was read is deleted when reading fails.
template <class T>
OwnedObjects<T> ReadOwnedObjects(CArchive& ar, const CRuntimeClass* cls) {
    int count;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(ULONGLONG(count), 2);  // every entry takes a tag at least
    OwnedObjects<T> list;
    list.reserve(size_t(count));
    for (int i = 0; i < count; ++i) list.push_back(ReadOwnedObject<T>(ar, cls));
    return list;
}

// Hands the entries over to a list that deletes its entries itself, after
// the entries it holds.
template <class T>
void MoveOwnedObjects(OwnedObjects<T>& from, SPArray<T>& to) {
    const INT_PTR first = to.GetSize();
    to.SetSize(first + INT_PTR(from.size()));  // the only step that may fail
    for (size_t i = 0; i < from.size(); ++i) to[first + INT_PTR(i)] = from[i].release();
    from.clear();
}
