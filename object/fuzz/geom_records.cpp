// Reads arbitrary bytes as the stored geometry values: point lists in both
// layouts, local points, vectors and a base point map. The first byte picks
// the record. Nothing may crash, hang or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "object/base.h"
#include "object/points.h"
#include "object/vector.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  CArchive ar(&file, CArchive::load);
  try {
    switch (pick % 9) {
      case 0: { GPoints2d p; p.Serialize(ar, 0); break; }
      case 1: { GPoints2d p; p.SerializeOld(ar); break; }
      case 2: { GPoints3d p; p.Serialize(ar, 0); break; }
      case 3: { GPoints3d p; p.SerializeOld(ar); break; }
      case 4: { LPoints2d p; p.Serialize(ar, 0); break; }
      case 5: { LPoints3d p; p.SerializeOld(ar); break; }
      case 6: { GVector2d v; v.SerializeOld(ar); GVector3d w; w.Serialize(ar); break; }
      case 7: { GBase b; b.Serialize(ar); (void)b.GetNearestID(GPoint3d()); break; }
      default: { LHeight h; h.Serialize(ar, 0); LPoint3d q; q.Serialize(ar, 0); break; }
    }
  } catch (CException&) {
  }
  return 0;
}
