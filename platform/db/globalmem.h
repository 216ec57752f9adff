// Movable global memory blocks, the holders of large column values. A
// handle is a number from a table, not an address, so a freed or foreign
// handle is recognised (the calls then fail instead of touching memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of `bytes` bytes (zeroed with GMEM_ZEROINIT); null when the
// memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// Resizes a block, keeping its content up to the smaller size; null on failure
// (the old block stays valid).
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
// The block's bytes (stable until the block is resized or freed); null for an
// unknown handle.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// The block's size; 0 for an unknown handle.
size_t GlobalSize(HGLOBAL block);
// Frees a block; returns null on success and the handle when it is unknown.
HGLOBAL GlobalFree(HGLOBAL block);

namespace platform::db {

// Buffers of large column values, kept for reuse like large global blocks:
// one with room for `bytes` when such a buffer was given back (its content
// is left as it was), else an empty one. Small buffers are not kept.
std::vector<uint8_t> TakeBuffer(size_t bytes);
void GiveBuffer(std::vector<uint8_t>&& buffer);

}  // namespace platform::db
