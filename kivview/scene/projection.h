// The camera of the perspective: where the viewer's eye stands and the
// model-view and projection matrices the scene is drawn with. The matrices
// are those the fixed-function calls of the drawing would build (rotations,
// translation, perspective or orthographic box), worked out here so that the
// drawing loads them as they are and tests can read them without OpenGL.
// Matrices are column-major like OpenGL's: element (row r, column c) is
// m[c * 4 + r]. Model coordinates are millimetres; the scene hands OpenGL
// metres (x 0.001).
#pragma once

#include <array>

#include "object/point.h"
#include "object/vector.h"

class SView;

using SGLMatrix = std::array<double, 16>;

// The identity and products of column-major 4x4 matrices (a * b applies b first).
SGLMatrix GLIdentity();
SGLMatrix GLMultiply(const SGLMatrix& a, const SGLMatrix& b);
// The matrices glRotated (degrees, about the axis), glTranslated, glScaled,
// gluPerspective and glOrtho make.
SGLMatrix GLRotation(double degrees, double x, double y, double z);
SGLMatrix GLTranslation(double x, double y, double z);
SGLMatrix GLScaling(double x, double y, double z);
SGLMatrix GLPerspective(double fovyDegrees, double aspect, double zNear, double zFar);
SGLMatrix GLOrtho(double left, double right, double bottom, double top, double zNear, double zFar);
// The clip-space image of a point (x, y, z, 1): x, y, z, w.
std::array<double, 4> GLTransform(const SGLMatrix& m, double x, double y, double z);

// The parameters of the perspective projection.
struct SPerspectiveParams {
    double fovy = 0.0;    // degrees
    double aspect = 0.0;  // negative: x is mirrored
    double zNear = 0.0;
    double zFar = 0.0;
};

// The perspective of a target rectangle of width x height device units whose
// height measures heightHiMetric hundredths of a millimetre, seen from
// viewDistance millimetres: fov = 2 atan(h / (200 d)), aspect = -(w / h),
// far = d in walk-through mode and 10 d otherwise, near = far / 1000.
SPerspectiveParams ScenePerspectiveParams(double width, double height, double heightHiMetric, double viewDistance,
                                          bool walking);

// The model-view matrix: rotations Z about (0, 0, 1), Y + 90 about (-1, 0, 0),
// X + 180 about (0, 0, -1), then the translation by -eye (eye in metres).
SGLMatrix SceneModelView(const SView& camera, const GPoint3d& eyeMetres);

// The projection matrix: the perspective above, or in parallel projection
// the 2-D box (w/2000, -w/2000, -h/2000, h/2000) scaled by (s, s, s / 100)
// with s the camera's scale.
SGLMatrix SceneProjection(const SView& camera, bool perspective, double width, double height, double heightHiMetric,
                          double viewDistance, bool walking);

// The viewer's eye in millimetres. In perspective outside walk-through mode
// it stands viewDistance millimetres of the screen behind the screen plane
// through the camera origin: origin - front * d / (mm per pixel) / scale.
// Otherwise it is the camera origin itself.
GPoint3d SceneEyePoint(const SView& camera, bool perspective, bool walking, double viewDistance,
                       double screenMillimetresPerPixel);
