// Image export and printing of the perspective, apart from the window: the
// side of the square off-screen image, the rectangles the scene is projected
// into, and writing the image in the format its file name asks for.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class QImage;

// The off-screen buffer class of the options (0 small, 1 medium, 2 large).
extern int g_nBufferSize;

// The side of the square image: class 1 4096, 2 8192, any other 2048.
int ImageBufferSide(int bufferSize);

// The projection rectangle of an export: the client rectangle made square
// with its larger side (the image keeps the window's aspect undistorted).
CRect ExportProjectionRect(const CRect& client);

// The projection rectangle of a printed page: the client rectangle widened
// or heightened to the aspect of the page's drawing rectangle, normalised.
CRect PrintProjectionRect(const CRect& client, const CRect& page);

// The image format of a file name by its extension (case ignored): "BMP"
// (.bmp, .dib, .rle), "JPEG" (.jpg, .jpeg, .jpe, .jfif), "PNG" (.png),
// "GIF" (.gif), "TIFF" (.tif, .tiff); null for any other extension or none.
const char* ImageFormatForPath(const CStringW& path);

// Writes the image in the format of the path's extension: GIF with the
// suite's own GIF writer (a picture of more than 256 colours keeps its 256
// most frequent ones, the others drawn in the nearest of them), the others
// through Qt's image writers. False, and no file written, for an extension
// of no known format or when writing fails.
bool SaveImageByExtension(const QImage& image, const CStringW& path);

// What the user is told for a file name of no known image format.
extern const char16_t* const kUnknownImageFormat;

// The save dialog's filter of the export.
extern const char16_t* const kImageExportFilter;
