// Records of the five older formwork lists, written field by field.
#pragma once

#include "material/lists/tests/lists_testenv.h"

namespace liststest {

// The first, second and fourth lists with one row each (their content is read
// and ignored); the third with the given formwork entries (ID, older kind).
inline void OldLeadLists(Golden& g, const std::vector<std::pair<DWORD, DWORD>>& entries) {
    g.u32(10).u32(1).u32(1).u32(10).u32(0).text("a").u32(1).f64(2.5).u32(3);
    g.u32(10).u32(1).u32(1).u32(10).u32(0).text("b").u32(1).f64(1.0).f64(2.0).u32(3);
    g.u32(11).u32(static_cast<DWORD>(entries.size())).u32(static_cast<DWORD>(entries.size()));
    for (const auto& [id, kind] : entries) {
        // Row version 11 keeps its number as f32, version 10 as f64.
        if (id % 2 == 0) {
            g.u32(11).u32(id).text("e").u32(kind);
            const float f = 1.5f;
            g.bytes(Bytes(reinterpret_cast<const BYTE*>(&f), reinterpret_cast<const BYTE*>(&f) + 4));
        } else {
            g.u32(10).u32(id).text("e").u32(kind).f64(1.5);
        }
        g.u32(2).u32(7).u32(8);
    }
    g.u32(10).u32(0).u32(2);
    g.u32(10).u32(0).text("c").u32(0);
    g.u32(10).u32(1).text("d").u32(1).u32(9);
}

struct OldFinishType {
    DWORD id;
    std::string name;
    DWORD levels;
    DWORD ceiling;
    double heights[4];
    // Category values: every index holds 0x7fffffff except these.
    std::vector<std::pair<DWORD, DWORD>> values;
    DWORD count = 95;
};

inline void OldFinishTypes(Golden& g, DWORD nextID, const std::vector<OldFinishType>& types) {
    g.u32(10).u32(nextID).u32(static_cast<DWORD>(types.size()));
    for (const OldFinishType& t : types) {
        g.u32(10).u32(t.id).text(t.name).u32(t.levels).u32(t.ceiling);
        for (double h : t.heights) g.f64(h);
        g.u32(t.count);
        for (DWORD c = 0; c < t.count; ++c) {
            DWORD v = 0x7fffffff;
            for (const auto& [at, value] : t.values)
                if (at == c) v = value;
            g.u32(v);
        }
    }
}

}  // namespace liststest
