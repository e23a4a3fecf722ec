#pragma once
// Images by name, as the resources provide them: ":/images/<name>" with or
// without ".png", then "<name>" in the folder named by VLK_IMAGE_DIR. A name
// with no image gives a null pixmap (the views then show no picture).
//
// A picture shown smaller than it is stored is asked for at the size it is
// shown (imageNamed(name, size)): it is decoded straight to that size, the
// decoder scaling while it reads where the format allows (JPEG), and only
// that copy is kept. Qt's pixmap cache keeps its own limit (10 MiB).

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kit {

[[nodiscard]] QPixmap imageNamed(const QString &name);

// The picture at `size` points (times the screen's pixel ratio), aspect
// ratio kept or not as asked; a null image when there is none. Never larger
// than the stored picture.
[[nodiscard]] QImage imageNamed(const QString &name, QSize size,
                                Qt::AspectRatioMode aspect = Qt::IgnoreAspectRatio);

} // namespace kit
