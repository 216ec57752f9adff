// The drawing buffer of a view: figures recorded in world coordinates and
// replayed while the view plane has not moved along its normal. This is the
// common base; the buffer kinds derive from it.
#pragma once

#include "object/point.h"
#include "object/vector.h"

class SViewBuffer {
public:
    SViewBuffer() = default;
    virtual ~SViewBuffer() = default;
    SViewBuffer(const SViewBuffer&) = delete;
    SViewBuffer& operator=(const SViewBuffer&) = delete;

    // True while the buffer holds something to replay.
    virtual bool IsValid() const { return true; }
    // Drops the recorded figures.
    virtual void Clear() {}

    GPoint3d m_ptOrigin;  // the view's origin when the buffer was last initialised
    GVector3d m_vFront;   // the view's front vector then; (0, 0, 1) by default
};
