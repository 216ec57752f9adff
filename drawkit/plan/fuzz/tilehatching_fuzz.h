// The work of the tile hatching fuzz target on one input, shared with the
// tests that replay what it found: reads the bytes as a stored tile
// hatching, then lays out, draws, takes apart, snaps, drags its sealing
// joints and stores what was read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drawkit/plan/tilehatching.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace tilefuzz {

inline void Run(const uint8_t* data, size_t size) {
    SPlanTileHatching tiles;
    {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        try {
            tiles.Serialize(ar);
        } catch (CException&) {
            return;
        }
    }
    if (tiles.GetFrame().GetSize() >= 64) return;
    // Keep one run short: the walks clip every tile against the outline.
    SArray<SPlanTileHatching::Span> columns, rows;
    const bool small = tiles.GetLayout(tiles.GetHatchingWidth(), tiles.GetHatchingHeight(), columns, rows) &&
                       columns.GetSize() * rows.GetSize() <= 1000;
    if (small) {
        tiles.Update();
        (void)tiles.GetHitPoints();
        SPArray<SPlanObject> parts = tiles.TakeObjectApart();
        for (int i = 0; i < parts.GetSize(); ++i) delete parts[i];
    }
    (void)tiles.GetTileHSize();
    (void)tiles.GetTileVSize();
    (void)tiles.GetTileTotalWidth();
    (void)tiles.GetTileTotalHeight();
    const int k = tiles.GetTileData().GetSealingSize();
    for (int i = -1; i <= k + 1 && i < 8; ++i) (void)tiles.GetTileHSize(i);
    for (int j = 0; j < k && j < 8; ++j) {
        (void)tiles.GetPoint(kTileSealingHandle + j);
        tiles.SetPoint(kTileSealingHandle + j, GPoint2d(500.0 * j, 100.0));
    }
    SPlanTileData copy = tiles.GetTileData();
    tiles.SetTileData(copy);
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    tiles.Serialize(ar);
    ar.Close();
}

}  // namespace tilefuzz
