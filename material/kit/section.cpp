#include "material/kit/section.h"

#include "object/lframe2d.h"

namespace kit {

SRectangle SectionRectangle(const SRect2d& rect, const SRadian& angle) {
    SRectangle r(GPoint2d(rect.left, rect.top), GPoint2d(rect.right, rect.bottom), GVector2d(1.0, 0.0));
    r.SetAngle(angle, GPoint2d());
    return r;
}

GPoint2d SectionPoint(const SRect2d& rect, const SRadian& angle, int k) {
    return SectionRectangle(rect, angle).GetPointFromZero(k);
}

GPoint3d SectionReferencePoint(const GPoint3d& v0, const SRect2d& rect, const SRadian& angle, int basePosition,
                               int k) {
    const SRectangle r = SectionRectangle(rect, angle);
    const GPoint2d d = r.GetPointFromZero(k) - r.GetPointFromZero(basePosition);
    return GPoint3d(v0.x + d.x, v0.y + d.y, v0.z);
}

GFrame2d PlaceSection(const GFrame2d& outline, const SRect2d& rect, int basePosition, const SRadian& angle,
                      const GPoint2d& at) {
    GFrame2d f(outline);
    const SRectangle r(GPoint2d(rect.left, rect.top), GPoint2d(rect.right, rect.bottom), GVector2d(1.0, 0.0));
    f -= r.GetPointFromZero(basePosition);
    // Turn by the angle itself whatever angle the outline carries.
    const SRadian carried = f.GetAngle();
    f.SetAngle(carried + angle, GPoint2d());
    f += at;
    return f;
}

GFrame2d MirrorSection(const GFrame2d& outline, const GBase& base) {
    if (outline.GetSize() == 0) return outline;
    LFrame2d local;
    local.GlobalTo(outline, base);
    const DWORD id = local.GetPoint(0).id;
    const GPoint2d p = LPoint2d(0.0, 0.0, static_cast<int>(id)).ToGlobal(base);
    const GPoint2d q = LPoint2d(0.0, 1.0, static_cast<int>(id)).ToGlobal(base);
    local.MirrorBy(p, q, base);
    return local.ToGlobal(base);
}

SRect2d OutlineRect(const GFrame2d& outline) {
    SRect2d r;
    if (outline.GetSize() > 0) outline.GetRect(r);
    return r;
}

}  // namespace kit
