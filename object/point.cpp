#include "object/point.h"

#include "platform/core/archive.h"

#include <cstring>

void GPoint2d::Serialize(CArchive& ar, int /*version*/) {
  if (ar.IsStoring())
    ar << x << y;
  else
    ar >> x >> y;
}

void GPoint2d::SerializeOld(CArchive& ar) { Serialize(ar, 0); }

void GPoint3d::Serialize(CArchive& ar, int /*version*/) {
  if (ar.IsStoring())
    ar << x << y << z;
  else
    ar >> x >> y >> z;
}

// The same 24 bytes as Serialize, moved as one block.
void GPoint3d::SerializeOld(CArchive& ar) {
  BYTE block[24];
  if (ar.IsStoring()) {
    std::memcpy(block, &x, 8);
    std::memcpy(block + 8, &y, 8);
    std::memcpy(block + 16, &z, 8);
    ar.Write(block, sizeof block);
  } else {
    ar.EnsureRead(block, sizeof block);
    std::memcpy(&x, block, 8);
    std::memcpy(&y, block + 8, 8);
    std::memcpy(&z, block + 16, 8);
  }
}
