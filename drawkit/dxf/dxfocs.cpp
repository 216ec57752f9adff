#include "drawkit/dxf/dxfocs.h"

#include <cmath>

#include "object/vector.h"

namespace {

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalise(double v[3]) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(l > 1e-12) || !std::isfinite(l)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= l;
    return true;
}

}  // namespace

bool DxfOcs::Read(unsigned code, double value) {
    if (code != 210 && code != 220 && code != 230) return false;
    m_n[(code - 210) / 10] = value;
    return true;
}

bool DxfOcs::IsWorld() const {
    double n[3] = {m_n[0], m_n[1], m_n[2]};
    if (!Normalise(n)) return true;
    return std::fabs(n[0]) <= 1e-12 && std::fabs(n[1]) <= 1e-12 && n[2] > 0.0;
}

bool DxfOcs::IsMirror() const {
    double n[3] = {m_n[0], m_n[1], m_n[2]};
    if (!Normalise(n)) return false;
    return std::fabs(n[0]) <= 1e-12 && std::fabs(n[1]) <= 1e-12 && n[2] < 0.0;
}

void DxfOcs::Axes(double ax[3], double ay[3], double n[3]) const {
    for (int k = 0; k < 3; ++k) n[k] = m_n[k];
    if (!Normalise(n) || IsWorld()) {
        ax[0] = 1.0, ax[1] = 0.0, ax[2] = 0.0;
        ay[0] = 0.0, ay[1] = 1.0, ay[2] = 0.0;
        n[0] = 0.0, n[1] = 0.0, n[2] = 1.0;
        return;
    }
    if (IsMirror()) {  // exact, as the rule gives it
        ax[0] = -1.0, ax[1] = 0.0, ax[2] = 0.0;
        ay[0] = 0.0, ay[1] = 1.0, ay[2] = 0.0;
        n[0] = 0.0, n[1] = 0.0, n[2] = -1.0;
        return;
    }
    // The arbitrary-axis rule: near the world z axis the x axis is world y
    // cross the normal, elsewhere world z cross the normal.
    static const double wy[3] = {0.0, 1.0, 0.0}, wz[3] = {0.0, 0.0, 1.0};
    if (std::fabs(n[0]) < 1.0 / 64.0 && std::fabs(n[1]) < 1.0 / 64.0)
        Cross(wy, n, ax);
    else
        Cross(wz, n, ax);
    Normalise(ax);
    Cross(n, ax, ay);
    Normalise(ay);
}

GPoint2d DxfOcs::ToWorld(double x, double y, double z) const {
    double ax[3], ay[3], n[3];
    Axes(ax, ay, n);
    return GPoint2d(x * ax[0] + y * ay[0] + z * n[0], x * ax[1] + y * ay[1] + z * n[1]);
}

GPoint2d DxfOcs::AxisX() const {
    double ax[3], ay[3], n[3];
    Axes(ax, ay, n);
    return GPoint2d(ax[0], ax[1]);
}

GPoint2d DxfOcs::AxisY() const {
    double ax[3], ay[3], n[3];
    Axes(ax, ay, n);
    return GPoint2d(ay[0], ay[1]);
}

void DxfOcs::Normal(double& x, double& y, double& z) const {
    double ax[3], ay[3], n[3];
    Axes(ax, ay, n);
    x = n[0], y = n[1], z = n[2];
}

void DxfOcs::XAxis(double& x, double& y, double& z) const {
    double ax[3], ay[3], n[3];
    Axes(ax, ay, n);
    x = ax[0], y = ax[1], z = ax[2];
}

void DxfOcs::Direction(const SRadian& a, double& x, double& y, double& z) const {
    double ax[3], ay[3], n[3];
    Axes(ax, ay, n);
    const GVector3d d(a, false);
    x = d.x * ax[0] + d.y * ay[0];
    y = d.x * ax[1] + d.y * ay[1];
    z = d.x * ax[2] + d.y * ay[2];
}
