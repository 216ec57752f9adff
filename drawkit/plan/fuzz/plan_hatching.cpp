// Reads arbitrary bytes as a stored hatching, a line type and a tile layout,
// then builds the hatch lines, clips, takes apart and stores what was read.
// Nothing may crash, hang, leak or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drawkit/plan/hatching.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/tiledata.h"
#include "drawkit/plan/tilesettings.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace {

template <class T>
bool Read(T& object, const uint8_t* data, size_t size) {
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    try {
        object.Serialize(ar);
    } catch (CException&) {
        return false;
    }
    return true;
}

template <class T>
void Store(T& object) {
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    object.Serialize(ar);
    ar.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SPlanHatching hatching;
    if (Read(hatching, data, size) && hatching.GetFrame().GetSize() < 64) {
        hatching.Update();
        (void)hatching.GetHitPoints();
        SPArray<SPlanObject> pieces;
        hatching.Clipping(SRectangle(GPoint2d(-50, -50), GPoint2d(50, 50), GVector2d(1.0, 0.0)), pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) delete pieces[i];
        SPArray<SPlanObject> parts = hatching.TakeObjectApart();
        for (int i = 0; i < parts.GetSize(); ++i) delete parts[i];
        Store(hatching);
    }
    SPlanLineType lineType;
    if (Read(lineType, data, size)) {
        GPoints2d line;
        line.Add(GPoint2d(0, 0));
        line.Add(GPoint2d(1000, 0));
        line.Add(GPoint2d(1000, 700));
        (void)lineType.GetDrawLines(line);
        Store(lineType);
    }
    SPlanTileData tiles;
    if (Read(tiles, data, size)) {
        SPlanTileSettings settings;
        Read(settings, data + (size > 8 ? 8 : 0), size > 8 ? size - 8 : 0);
        settings.SetupTileSettings(tiles, 3000.0, 2000.0);
        Store(tiles);
    }
    return 0;
}
