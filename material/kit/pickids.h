// Pick-handle lists shared by the structural elements: the vertex and
// pass-point handles of an axis or outline, edge lines, runs of derived
// handles, and the editing program's command numbers for a handle.
#pragma once

#include "morv/containers.h"
#include "platform/core/types.h"

namespace kit {

constexpr DWORD kNoHandle = 0x7fffffffu;
constexpr DWORD kElementHandle = 0x3000000u;
constexpr DWORD kLineHandle = 0x1000000u;
constexpr DWORD kTextHandle = 0x2000000u;
constexpr DWORD kDerivedPoint = 0x800000u;  // first handle an element derives
constexpr DWORD kSidePoint = 0xC00000u;     // first side or haunch handle

// Command numbers of the editing program.
enum MenuCommand : DWORD {
    kMenuCancel = 32782,    // always last
    kMenuLine = 32800,      // on a line
    kMenuVertex = 32801,    // on a vertex
    kMenuAddPoint = 32802,  // on a line
    kMenuArc = 32803,       // on an arc edge
    kMenuArcRatio = 32804,  // on an arc edge
};

// Vertex i gives handle offset + 2i, followed by offset + 2i + 1 when the
// edge starting there is an arc of the outline (edge index below the
// frame's line count).
template <class Frame>
void AddVertexIDs(SArray<DWORD>& ids, const Frame& frame, DWORD offset = 0) {
    const int edges = frame.GetLineSize();
    for (int i = 0; i < frame.GetSize(); ++i) {
        ids.Add(offset + 2u * static_cast<DWORD>(i));
        if (i < edges && frame.IsCircle(i)) ids.Add(offset + 2u * static_cast<DWORD>(i) + 1u);
    }
}

// The pass-point handles alone come after the vertex handles in this order:
// every vertex, then every arc's pass point.
template <class Frame>
void AddVertexThenPassIDs(SArray<DWORD>& ids, const Frame& frame, DWORD offset = 0) {
    for (int i = 0; i < frame.GetSize(); ++i) ids.Add(offset + 2u * static_cast<DWORD>(i));
    for (int i = 0; i < frame.GetLineSize(); ++i)
        if (frame.IsCircle(i)) ids.Add(offset + 2u * static_cast<DWORD>(i) + 1u);
}

// first, first + 1, ..., first + count - 1.
void AddRangeIDs(SArray<DWORD>& ids, DWORD first, int count);
// Line handles base + i for every edge i below edges.
inline void AddLineIDs(SArray<DWORD>& ids, int edges, DWORD base = kLineHandle) { AddRangeIDs(ids, base, edges); }

// The common command list of a handle: 32800 on a line, 32801 on a vertex
// (an even point index below the derived handles), 32802 on a line and then
// 32803 when that line is an arc edge, 32782 last.
SArray<DWORD> MenuIDs(DWORD id, bool arcEdge);

}  // namespace kit
