// Helpers of the project store tests: byte images written by hand, archives
// over them, and small projects and buildings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/project/inputdata.h"
#include "jobbook/tests/bytes.h"
#include "jobbook/project/projectdata.h"
#include "material/others/type0others.h"
#include "morv/text.h"
#include "platform/core/afx.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace projecttest {

struct Bytes : jobbooktest::BasicBytes<Bytes> {
    using BasicBytes::BasicBytes;
    // A CP932 narrow string of fewer than 255 bytes.
    Bytes& str(const char16_t* text) {
        CStringA a;
        UnicodeToMBSC(a, text);
        u8(static_cast<uint8_t>(a.GetLength()));
        return raw(a.GetString(), static_cast<size_t>(a.GetLength()));
    }
    Bytes& date(int32_t status, double value) { return i32(status).f64(value); }
    Bytes& nulldate() { return date(2, 0.0); }
    // A new class record.
    Bytes& cls(const char* name, uint16_t schema) {
        u16(0xFFFF).u16(schema).u16(static_cast<uint16_t>(std::strlen(name)));
        return raw(name, std::strlen(name));
    }
    Bytes& writer() { return i32(4).i32(0).i32(6).i32(1); }
    Bytes& chunk(uint64_t kind, const Bytes& image) { return u64(kind).u64(image.size()).add(image); }
};

using jobbooktest::Load;

template <class F>
Bytes Stored(F&& write) {
    return Bytes(jobbooktest::Store(write));
}

inline Bytes StoreObject(CObject* ob) {
    return Stored([&](CArchive& ar) { ar.WriteObject(ob); });
}

template <class T>
std::unique_ptr<T> LoadObject(const std::vector<BYTE>& bytes, bool* all = nullptr) {
    std::unique_ptr<T> p;
    const bool used = Load(bytes, [&](CArchive& ar) {
        CObject* ob = ar.ReadObject(nullptr);
        p.reset(dynamic_cast<T*>(ob));
        if (ob && !p) delete ob;
    });
    if (all) *all = used;
    return p;
}

// The empty property block of a building (version 11).
inline Bytes BuildingProperty(const char16_t* name = u"", DWORD use = 0x7fffffff) {
    Bytes b;
    b.i32(11).str(name).u32(use).u8(0).u8(0).f64(0).f64(0).f64(0).f64(0);
    for (int i = 0; i < 5; ++i) b.i32(0);
    return b;
}

// The project property block of version 15 and above.
inline Bytes ProjectProperty(const char16_t* name = u"") {
    Bytes b;
    b.str(name).u32(0x7fffffff).u32(0x7fffffff).str(u"").u32(0x7fffffff).str(u"").nulldate();
    return b.i32(0).i32(0).f64(0).f64(0);
}

// A building record of version 102 without parts, after its class tag.
inline Bytes EmptyBuildingBody(DWORD id, DWORD project, int version = 102) {
    Bytes b;
    b.i32(version).u32(id).u32(project).nulldate().u32(0x7fffffff).nulldate().u32(0x7fffffff).nulldate();
    b.u32(0x7fffffff).add(BuildingProperty());
    for (int i = 0; i < 8; ++i) b.i32(0);
    return b;
}

inline SBuildingData* NewBuilding(DWORD id) {
    auto* b = new SBuildingData;
    b->BuildingID = id;
    return b;
}

// Adds an others element to the building's input part (made when missing).
inline SMaterial* AddOthers(SBuildingData& b) {
    if (!b.GetInputData()) b.CreateInputData();
    auto* m = new SType0Others;
    b.GetInputData()->GetMaterials().Add(m);
    return m;
}

inline std::vector<int> StatesOf(SMaterial* m) {
    return dynamic_cast<SHollowOutStates*>(m)->GetHollowOutPartsCheckStates();
}

// The offset of the chunk count of a stored body with the given count.
inline size_t TailOffset(const Bytes& body, int count) {
    Bytes tail;
    tail.i32(count).writer();
    for (size_t i = body.size() - tail.size() + 1; i-- > 0;)
        if (std::memcmp(body.data() + i, tail.data(), tail.size()) == 0) return i;
    return std::string::npos;
}

}  // namespace projecttest
