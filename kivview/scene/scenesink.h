// What the perspective's display lists are compiled into: the few
// fixed-function calls the scene needs, in the order it makes them. The
// OpenGL form compiles them into display lists; tests record them.
// Coordinates arrive in metres.
#pragma once

#include "platform/core/types.h"

class SSceneSink {
public:
    enum Primitive : int { kPolygon = 0, kLines = 1, kLineStrip = 2 };

    virtual ~SSceneSink() = default;
    // Opens display list n for compiling; EndList closes it.
    virtual void BeginList(int list) = 0;
    virtual void EndList() = 0;
    virtual void DepthMask(bool write) = 0;
    // Colour material on (colours set by Color) or off (by Material).
    virtual void ColorMaterial(bool on) = 0;
    virtual void Color(COLORREF color) = 0;
    // Front-and-back material: specular (1, 1, 1, 1), emission (0, 0, 0, 1)
    // and the ambient-and-diffuse colour (r, g, b, a).
    virtual void MaterialSetup(float r, float g, float b, float a) = 0;
    // Front-and-back ambient-and-diffuse colour with that alpha.
    virtual void MaterialColor(COLORREF color, float alpha) = 0;
    virtual void Begin(Primitive primitive) = 0;
    virtual void End() = 0;
    virtual void Normal(double x, double y, double z) = 0;
    virtual void Vertex(double x, double y, double z) = 0;
};
