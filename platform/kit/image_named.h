#pragma once
// Images by name, as the resources provide them: ":/images/<name>" with or
// without ".png", then "<name>" in the folder named by VLK_IMAGE_DIR. A name
// with no image gives a null pixmap (the views then show no picture).

#include <QPixmap>
#include <QString>

namespace kit {

[[nodiscard]] QPixmap imageNamed(const QString &name);

} // namespace kit
