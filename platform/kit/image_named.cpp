#include "platform/kit/image_named.h"

#include <QFileInfo>
#include <QPixmapCache>

namespace kit {

namespace {

// Qt's default of 10 MiB holds neither long picture of the about pages
// (11.4 and 13.2 MiB decoded), so each opening would decode them again; the
// named pictures together take about 42 MiB.
constexpr int kPixmapCacheLimitKb = 64 * 1024;

} // namespace

QPixmap imageNamed(const QString &name)
{
    static const bool limited = [] {
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), kPixmapCacheLimitKb));
        return true;
    }();
    Q_UNUSED(limited);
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
