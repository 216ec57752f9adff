#include "kivview/scene/projection.h"

#include <cmath>

#include "material/view/view.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double& At(SGLMatrix& m, int row, int column) { return m[size_t(column * 4 + row)]; }

}  // namespace

SGLMatrix GLIdentity() {
    SGLMatrix m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

SGLMatrix GLMultiply(const SGLMatrix& a, const SGLMatrix& b) {
    SGLMatrix m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[size_t(k * 4 + r)] * b[size_t(c * 4 + k)];
            At(m, r, c) = s;
        }
    return m;
}

SGLMatrix GLRotation(double degrees, double x, double y, double z) {
    SGLMatrix m = GLIdentity();
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0.0) return m;
    x /= len;
    y /= len;
    z /= len;
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    At(m, 0, 0) = x * x * t + c;
    At(m, 0, 1) = x * y * t - z * s;
    At(m, 0, 2) = x * z * t + y * s;
    At(m, 1, 0) = y * x * t + z * s;
    At(m, 1, 1) = y * y * t + c;
    At(m, 1, 2) = y * z * t - x * s;
    At(m, 2, 0) = x * z * t - y * s;
    At(m, 2, 1) = y * z * t + x * s;
    At(m, 2, 2) = z * z * t + c;
    return m;
}

SGLMatrix GLTranslation(double x, double y, double z) {
    SGLMatrix m = GLIdentity();
    At(m, 0, 3) = x;
    At(m, 1, 3) = y;
    At(m, 2, 3) = z;
    return m;
}

SGLMatrix GLScaling(double x, double y, double z) {
    SGLMatrix m = GLIdentity();
    At(m, 0, 0) = x;
    At(m, 1, 1) = y;
    At(m, 2, 2) = z;
    return m;
}

SGLMatrix GLPerspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    // As the utility library does: a degenerate input leaves the identity.
    const double half = fovyDegrees / 2.0 * kPi / 180.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return GLIdentity();
    const double cot = std::cos(half) / sine;
    SGLMatrix m{};
    At(m, 0, 0) = cot / aspect;
    At(m, 1, 1) = cot;
    At(m, 2, 2) = -(zFar + zNear) / depth;
    At(m, 3, 2) = -1.0;
    At(m, 2, 3) = -2.0 * zNear * zFar / depth;
    return m;
}

SGLMatrix GLOrtho(double left, double right, double bottom, double top, double zNear, double zFar) {
    SGLMatrix m = GLIdentity();
    if (left == right || bottom == top || zNear == zFar) return m;
    At(m, 0, 0) = 2.0 / (right - left);
    At(m, 1, 1) = 2.0 / (top - bottom);
    At(m, 2, 2) = -2.0 / (zFar - zNear);
    At(m, 0, 3) = -(right + left) / (right - left);
    At(m, 1, 3) = -(top + bottom) / (top - bottom);
    At(m, 2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

std::array<double, 4> GLTransform(const SGLMatrix& m, double x, double y, double z) {
    std::array<double, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[size_t(r)] = m[size_t(r)] * x + m[size_t(4 + r)] * y + m[size_t(8 + r)] * z + m[size_t(12 + r)];
    return out;
}

SPerspectiveParams ScenePerspectiveParams(double width, double height, double heightHiMetric, double viewDistance,
                                          bool walking) {
    SPerspectiveParams p;
    p.fovy = 2.0 * std::atan(heightHiMetric / (200.0 * viewDistance)) * 180.0 / kPi;
    p.aspect = height != 0.0 ? -(width / height) : 0.0;
    p.zFar = walking ? viewDistance : viewDistance * 10.0;
    p.zNear = p.zFar / 1000.0;
    return p;
}

SGLMatrix SceneModelView(const SView& camera, const GPoint3d& eye) {
    SGLMatrix m = GLRotation(camera.GetZ().GetAngle(), 0.0, 0.0, 1.0);
    m = GLMultiply(m, GLRotation(camera.GetY().GetAngle() + 90.0, -1.0, 0.0, 0.0));
    m = GLMultiply(m, GLRotation(camera.GetX().GetAngle() + 180.0, 0.0, 0.0, -1.0));
    return GLMultiply(m, GLTranslation(-eye.x, -eye.y, -eye.z));
}

SGLMatrix SceneProjection(const SView& camera, bool perspective, double width, double height, double heightHiMetric,
                          double viewDistance, bool walking) {
    if (perspective) {
        const SPerspectiveParams p = ScenePerspectiveParams(width, height, heightHiMetric, viewDistance, walking);
        return GLPerspective(p.fovy, p.aspect, p.zNear, p.zFar);
    }
    const double s = camera.GetSize();
    const SGLMatrix box = GLOrtho(width * 0.0005, -width * 0.0005, -height * 0.0005, height * 0.0005, -1.0, 1.0);
    return GLMultiply(box, GLScaling(s, s, s / 100.0));
}

GPoint3d SceneEyePoint(const SView& camera, bool perspective, bool walking, double viewDistance,
                       double screenMillimetresPerPixel) {
    const GPoint3d& origin = camera.GetPointO();
    if (!perspective || walking || screenMillimetresPerPixel <= 0.0 || camera.GetSize() <= 0.0) return origin;
    const double k = viewDistance / screenMillimetresPerPixel / camera.GetSize();
    const GVector3d& front = camera.GetFront();
    return GPoint3d(origin.x - front.x * k, origin.y - front.y * k, origin.z - front.z * k);
}
