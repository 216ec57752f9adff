// OpenGL rendering contexts for device contexts, in place of the window
// system's: a context of the compatibility profile (GL 1.1 calls, display
// lists) on an offscreen surface that renders into a framebuffer the size
// of the device context. Showing a frame copies the framebuffer into the
// device context, so that what was drawn lands where the DC paints (a
// window's painter, a memory bitmap).
//
// A context needs the process's GUI application (platform::gfx::
// EnsureGuiApplication) and a platform that offers OpenGL; otherwise none is
// made. Contexts belong to the thread that made them.
#pragma once

#include "platform/core/types.h"

// A context for drawing into `dc` (double-buffered RGBA, 8 bits a channel,
// a depth buffer); null when none can be made.
HGLRC PlanGLCreateContext(HDC dc);
// Makes the context current and binds a framebuffer the size of `dc` (made
// again when the size changed). A null context releases the current one
// (true). False for a stale context or when it cannot be made current.
bool PlanGLMakeCurrent(HDC dc, HGLRC context);
// True when the context is current on this thread.
bool PlanGLIsCurrent(HGLRC context);
// Finishes drawing and copies the framebuffer of the current context into
// `dc`; false when no context is current or `dc` is not a device context.
bool PlanGLSwapBuffers(HDC dc);
// Deletes the context (null and stale handles are ignored).
void PlanGLDeleteContext(HGLRC context);
// The size of the drawing surface of a device context.
void PlanGLSurfaceSize(HDC dc, int& width, int& height);
