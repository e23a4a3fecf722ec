/*
 * Finds pictures by name: first the resource paths, then the VLK_IMAGE_DIR folder, each tried
 * without and then with ".png"; the first path that exists is used. The whole-size imageNamed
 * decodes the file and caches the pixmap under "kit-image:" plus the name. The sized overload
 * never adds to the cache. When the whole picture is already cached, it scales that copy;
 * otherwise it has PictureDecoder read the file straight at the asked size.
 */
#include "platform/kit/image_named.h"

#include "platform/core/picture_decode.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmapCache>

namespace kit {

namespace {

// The file that holds `name`, or "" when none does.
QString pathOf(const QString &name)
{
    QStringList candidates{QStringLiteral(":/images/") + name, QStringLiteral(":/images/") + name + QStringLiteral(".png")};
    const QString dir = qEnvironmentVariable("VLK_IMAGE_DIR");
    // The folder is searched only when the variable is set, and only after both resource paths, so
    // a resource of the same name wins.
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
    // Without a QGuiApplication, the ratio falls back to 1.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Decodes `name` at the size `pixels` gives for its stored size (whole when
// that is no smaller).
QImage decode(const QString &name, const platform::DecodeSize &pixels)
{
    if (name.isEmpty())
        return {};
    const QString key = QStringLiteral("kit-image:") + name;
    QPixmap whole;
    if (QPixmapCache::find(key, &whole)) {
        // The whole picture is in memory already: a scaled copy of it.
        const QSize wanted = pixels(whole.size());
        // When the wanted size is no smaller, the cached picture is returned unscaled.
        if (!platform::decodesSmaller(whole.size(), wanted))
            return whole.toImage();
        return whole.toImage().scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QString path = pathOf(name);
    if (path.isEmpty())
        return {};
    return platform::PictureDecoder(path).read(pixels);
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
    QPixmap pixmap = QPixmap::fromImage(platform::PictureDecoder(path).read(QSize()));
    // Only a non-null pixmap is cached, so a failed lookup or decode is tried again on the next
    // call.
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QImage imageNamed(const QString &name, QSize size, Qt::AspectRatioMode aspect)
{
    // A zero or negative width or height gives a null image before any lookup.
    if (size.isEmpty())
        return {};
    const qreal ratio = pixelRatio();
    QImage image = decode(name, [&](const QSize &stored) {
        // For example, 40×30 points at ratio 2 gives bounds of 80×60 pixels.
        const QSize bounds = (QSizeF(size) * ratio).toSize();
        if (!stored.isValid() || aspect == Qt::IgnoreAspectRatio)
            return bounds;
        // With KeepAspectRatio, a stored 400×200 picture fitted into 80×60 comes out at 80×40.
        return stored.scaled(bounds, aspect);
    });
    // The ratio is set so that painting the image takes `size` points, not its pixel size.
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace kit
