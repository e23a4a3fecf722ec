#include "platform/kit/image_named.h"

#include <QFileInfo>
#include <QPixmapCache>

namespace kit {

QPixmap imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString key = QStringLiteral("kit-image:") + name;
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QStringList candidates{QStringLiteral(":/images/") + name, QStringLiteral(":/images/") + name + QStringLiteral(".png")};
    const QString dir = qEnvironmentVariable("VLK_IMAGE_DIR");
    if (!dir.isEmpty()) {
        candidates << dir + QLatin1Char('/') + name << dir + QLatin1Char('/') + name + QStringLiteral(".png");
    }
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        QPixmap pixmap(path);
        if (!pixmap.isNull()) {
            QPixmapCache::insert(key, pixmap);
            return pixmap;
        }
    }
    return {};
}

} // namespace kit
