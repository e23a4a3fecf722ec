#pragma once
// Writing a picture as a PNG whose rows are stored unfiltered: 8-bit RGB for
// an opaque picture, RGBA otherwise. libpng's adaptive filters (mostly Paeth,
// what Qt's writer picks) are most of the cost of reading a picture back;
// unfiltered rows of drawn pictures are runs, which deflate takes as well.
// The bundled pictures are written this way at build time, and the fake
// server's own pictures.

#include <QByteArray>
#include <QImage>

namespace platform {

// The PNG file of `image`; `compression` is zlib's level (-1: its default).
[[nodiscard]] QByteArray unfilteredPng(const QImage &image, int compression = -1);

} // namespace platform
