#include "material/kit/mirroraxis.h"

#include <cmath>

#include "material/element/material.h"

namespace kit {

void MirrorAxisElement(SMaterial& m, LFrame3d& axis, int& basePosition, const GPoint3d& p1, const GPoint3d& p2,
                       const GVector3d& v) {
    const GVector3d nm(GVector3d(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z), v);
    const GBase base = m.GetBase();
    SRadian turned;
    turned.SetRadian(2.0 * std::atan2(nm.y, nm.x) - m.GetAngle().GetRadian());
    m.m_Angle = turned - base.angle;
    axis.ChangeAngle(m.m_Angle);
    axis.MirrorBy(nm, p1, base);
    if (basePosition == 0)
        basePosition = 2;
    else if (basePosition == 2)
        basePosition = 0;
}

}  // namespace kit
