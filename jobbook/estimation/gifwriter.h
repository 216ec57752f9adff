// A GIF writer for the pictures of report notes: one image, a global
// colour table of up to 256 colours (pictures of more colours are reduced
// with dithering), LZW-compressed pixels.
#pragma once

#include <vector>

#include <QImage>

#include "platform/core/types.h"

namespace estimation {

// The picture as a complete GIF89a file; empty for a null picture.
std::vector<BYTE> WriteGif(const QImage& image);

}  // namespace estimation
