// Small integers of element records that the elements compute with: a base
// position outside its range is refused with the archive's exception in
// every family that stores one; a staircase's step count outside the
// flight's range is brought into it (older records may hold such counts).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "material/column/column.h"
#include "material/foundation/clothfoundation.h"
#include "material/foundation/detachedfoundation.h"
#include "material/girder/girder.h"
#include "material/girder/girderpc.h"
#include "material/kit/stored.h"
#include "material/stair/normalstaircase.h"
#include "material/underlay/underlay.h"
#include "material/wall/bearingwall.h"
#include "material/wall/handrailwall.h"
#include "material/wall/leaningwall.h"
#include "material/wall/normalwall.h"
#include "platform/core/afx.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

void Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

void Patch(Bytes& bytes, size_t at, int32_t v) {
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(bytes.data() + at, &v, 4);
}

// A family whose record holds a base position: where it stands (after the
// element part and the record's version) and its last valid value.
struct Family {
    const char* name;
    std::function<SMaterial*()> make;
    int32_t last;
    std::function<int(const SMaterial&)> basePosition;
    // The record as the element reads it (the underlay's body alone, which
    // the element keeps compressed in its record).
    bool bodyOnly = false;
};

template <class T>
Family Of(const char* name, int32_t last) {
    return {name, [] { return new T; }, last,
            [](const SMaterial& m) { return dynamic_cast<const T&>(m).GetBasePosition(); }};
}

std::vector<Family> Families() {
    std::vector<Family> all = {
        Of<SGirder>("girder", 2),
        Of<SGirderPC>("precast girder", 2),
        Of<SColumn>("column", 8),
        Of<SDetachedFoundation>("detached foundation", 8),
        Of<SClothFoundation>("strip foundation", 2),
        Of<SNormalWall>("wall", 2),
        Of<SBearingWall>("bearing wall", 2),
        Of<SLeaningWall>("leaning wall", 2),
        Of<SHandrailWall>("handrail wall", 2),
    };
    Family underlay = Of<SUnderlay>("underlay", 8);
    underlay.bodyOnly = true;
    all.push_back(underlay);
    return all;
}

void Serialize(const Family& f, SMaterial& m, CArchive& ar) {
    if (f.bodyOnly)
        static_cast<SUnderlay&>(m).SerializeBody(ar);
    else
        m.Serialize(ar);
}

// Where the base position stands in the family's record.
size_t BasePositionAt(const Family& f, SMaterial& m) {
    if (f.bodyOnly) return 4;
    return Store([&](CArchive& ar) { m.SMaterial::Serialize(ar); }).size() + 4;
}

TEST(StoredRange, BasePositionOutsideItsRangeIsRefused) {
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<SMaterial> stored(f.make());
        const Bytes record = Store([&](CArchive& ar) { Serialize(f, *stored, ar); });
        const size_t at = BasePositionAt(f, *stored);
        for (int32_t bad : {-1, f.last + 1, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(bad);
            Bytes b = record;
            Patch(b, at, bad);
            std::unique_ptr<SMaterial> read(f.make());
            try {
                Load(b, [&](CArchive& ar) { Serialize(f, *read, ar); });
                ADD_FAILURE() << "loaded with base position " << f.basePosition(*read);
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            }
        }
        for (int32_t good : {0, f.last}) {
            Bytes b = record;
            Patch(b, at, good);
            std::unique_ptr<SMaterial> read(f.make());
            Load(b, [&](CArchive& ar) { Serialize(f, *read, ar); });
            EXPECT_EQ(f.basePosition(*read), good);
        }
    }
}

TEST(StoredRange, StepCountIsBroughtIntoTheFlightsRange) {
    SNormalStaircase stored;
    const Bytes record = Store([&](CArchive& ar) { stored.Serialize(ar); });
    // After the element part: version, base parts code, width, hollow, nose length.
    const size_t at = Store([&](CArchive& ar) { stored.SMaterial::Serialize(ar); }).size() + 4 + 4 + 3 * 8;
    const struct {
        int32_t stored, read;
    } cases[] = {{37, 37},   {1, 1},     {100, 100},        {0, 1},
                 {-5, 1},    {101, 100}, {INT32_MIN, 1},    {INT32_MAX, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Bytes b = record;
        Patch(b, at, c.stored);
        SNormalStaircase read;
        Load(b, [&](CArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(read.GetSteps(), c.read);
        // What loads also stores and reads back as it is.
        SNormalStaircase again;
        Load(Store([&](CArchive& ar) { read.Serialize(ar); }), [&](CArchive& ar) { again.Serialize(ar); });
        EXPECT_EQ(again.GetSteps(), c.read);
    }
}

}  // namespace
