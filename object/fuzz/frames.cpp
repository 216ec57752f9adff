// Reads arbitrary bytes as stored frames (plan and space, current and older
// layouts), then measures, tessellates and hit-tests what was read. Nothing
// may crash, hang or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace {

template <class F>
void Exercise(const F& f) {
  (void)f.Transform();
  (void)f.GetLineLength();
  SRect2d r;
  f.GetRect(r);
  SRectangle along;
  f.GetRect(along);
  (void)f.IsHit(GPoint2d(1, 1));
  (void)f.IsHitLine(GPoint2d(1, 1), 0.5);
  (void)f.IsHitPoint(GPoint2d(1, 1), 0.5);
  for (int i = 0; i < f.GetLineSize() && i < 8; ++i) {
    (void)f.Transform(i);
    (void)f.GetLineLength(i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  const int layout = (pick / 2) % 3;  // 0 current, 1 and 2 the older versions 0 and 1
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  CArchive ar(&file, CArchive::load);
  try {
    if (pick % 2 == 0) {
      GFrame2d f;
      if (layout == 0) f.Serialize(ar, 0);
      else f.SerializeOld(ar, layout - 1);
      Exercise(f);
      (void)f.GetSpace();
      (void)f.GetPosition(12.5);
      (void)f.HitLineWithThickness(GPoint2d(1, 1), 0.5, 0);
      GFrame3d g(f);
      Exercise(g);
    } else {
      GFrame3d f;
      if (layout == 0) f.Serialize(ar, 0);
      else f.SerializeOld(ar, layout - 1);
      Exercise(f);
      const GFrame2d plan(f);
      Exercise(plan);
    }
  } catch (CException&) {
  }
  return 0;
}
