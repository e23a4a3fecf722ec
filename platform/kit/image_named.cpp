#include "platform/kit/image_named.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

#include <functional>

namespace kit {

namespace {

// The file that holds `name`, or "" when none does.
QString pathOf(const QString &name)
{
    QStringList candidates{QStringLiteral(":/images/") + name, QStringLiteral(":/images/") + name + QStringLiteral(".png")};
    const QString dir = qEnvironmentVariable("VLK_IMAGE_DIR");
    if (!dir.isEmpty())
        candidates << dir + QLatin1Char('/') + name << dir + QLatin1Char('/') + name + QStringLiteral(".png");
    for (const QString &path : candidates) {
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

qreal pixelRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Decodes `name` at `pixels` (or its own size when that is no smaller); the
// size the decoder was asked for is found from the picture's header alone.
QImage decode(const QString &name, const std::function<QSize(QSize stored)> &pixels)
{
    if (name.isEmpty())
        return {};
    const QString key = QStringLiteral("kit-image:") + name;
    QPixmap whole;
    const bool cached = QPixmapCache::find(key, &whole);
    if (cached) {
        // The whole picture is in memory already: a scaled copy of it.
        const QSize wanted = pixels(whole.size());
        if (!wanted.isValid() || wanted == whole.size()
            || wanted.width() > whole.width() || wanted.height() > whole.height())
            return whole.toImage();
        return whole.toImage().scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QString path = pathOf(name);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const QSize stored = reader.size();
    const QSize wanted = pixels(stored);
    if (stored.isValid() && wanted.isValid() && wanted.width() <= stored.width() && wanted.height() <= stored.height())
        reader.setScaledSize(wanted);
    return reader.read();
}

} // namespace

QPixmap imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString key = QStringLiteral("kit-image:") + name;
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QString path = pathOf(name);
    if (path.isEmpty())
        return {};
    QPixmap pixmap(path);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QImage imageNamed(const QString &name, QSize size, Qt::AspectRatioMode aspect)
{
    if (size.isEmpty())
        return {};
    const qreal ratio = pixelRatio();
    QImage image = decode(name, [&](QSize stored) {
        const QSize bounds = (QSizeF(size) * ratio).toSize();
        if (!stored.isValid() || aspect == Qt::IgnoreAspectRatio)
            return bounds;
        return stored.scaled(bounds, aspect);
    });
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace kit
