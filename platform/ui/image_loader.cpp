#include "platform/ui/image_loader.h"

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_view.h"

#include <QCache>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

const char kUrlProperty[] = "platformImageURL";
constexpr qint64 kDefaultMemoryLimitKb = 64 * 1024;

struct Waiter
{
    QPointer<QObject> receiver;
    bool hasReceiver = false;
    ImageLoader::Completion done;
};

int costOf(const QImage &image)
{
    return std::max<int>(1, int(image.sizeInBytes() / 1024));
}

} // namespace

struct ImageLoader::Private
{
    QCache<QString, QImage> memory{int(kDefaultMemoryLimitKb)};
    QString diskDir;
    QHash<QString, QList<Waiter>> pending;

    QString diskPath(const QString &url) const
    {
        const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
        return diskDir + QLatin1Char('/') + QString::fromLatin1(hash);
    }

    void remember(const QString &url, const QImage &image)
    {
        memory.insert(url, new QImage(image), costOf(image));
    }

    QImage fromDisk(const QString &url)
    {
        QFile file(diskPath(url));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QImage image = QImage::fromData(file.readAll());
        if (!image.isNull())
            remember(url, image);
        return image;
    }

    void toDisk(const QString &url, const QByteArray &bytes)
    {
        if (!QDir().mkpath(diskDir))
            return;
        QSaveFile file(diskPath(url));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            file.commit();
        }
    }

    void finish(const QString &url, const QImage &image)
    {
        const QList<Waiter> waiters = pending.take(url);
        for (const Waiter &waiter : waiters) {
            if (waiter.hasReceiver && !waiter.receiver)
                continue;
            if (waiter.done)
                waiter.done(image, url);
        }
    }

    void received(const QString &url, const QByteArray &bytes)
    {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            VLK_DLOG(QStringLiteral("not an image: %1").arg(url));
        } else {
            remember(url, image);
            toDisk(url, bytes);
        }
        finish(url, image);
    }
};

ImageLoader &ImageLoader::shared()
{
    static ImageLoader loader;
    return loader;
}

ImageLoader::ImageLoader()
    : d(std::make_unique<Private>())
{
    d->diskDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::loadImage(const QString &url, QObject *receiver, Completion done, Options options)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    const bool supported = parsed.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"));
    if (url.isEmpty() || !supported) {
        if (done)
            done({}, url);
        return;
    }

    QImage cached;
    if (const QImage *hit = d->memory.object(url))
        cached = *hit;
    else
        cached = d->fromDisk(url);
    if (!cached.isNull()) {
        if (done)
            done(cached, url);
        if (!(options & RefreshCached))
            return;
    }

    QList<Waiter> &waiters = d->pending[url];
    const bool started = !waiters.isEmpty();
    waiters.append({receiver, receiver != nullptr, std::move(done)});
    if (started)
        return;

    if (parsed.isLocalFile()) {
        QFile file(parsed.toLocalFile());
        d->received(url, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return;
    }
    HttpClient::shared().sendRaw(
        HttpMethod::Get, url, {},
        [this, url](const QByteArray &body) { d->received(url, body); },
        [this, url](const HttpError &error) {
            VLK_DLOG(QStringLiteral("image not loaded: %1").arg(error.message));
            d->finish(url, {});
        });
}

void ImageLoader::setImageWithURL(ImageView *view, const QString &url, const QImage &placeholder,
                                  Options options, Completion completion)
{
    if (!view)
        return;
    view->setProperty(kUrlProperty, url);
    view->setImage(placeholder);
    QPointer<ImageView> target(view);
    loadImage(url, view, [target, completion](const QImage &image, const QString &loaded) {
        if (!target || target->property(kUrlProperty).toString() != loaded)
            return;
        if (!image.isNull())
            target->setImage(image);
        if (completion)
            completion(image, loaded);
    }, options);
}

void ImageLoader::setBackgroundImageWithURL(ImageButton *button, const QString &url,
                                            const QImage &placeholder, Options options,
                                            Completion completion)
{
    if (!button)
        return;
    button->setProperty(kUrlProperty, url);
    button->setBackgroundImage(placeholder);
    QPointer<ImageButton> target(button);
    loadImage(url, button, [target, completion](const QImage &image, const QString &loaded) {
        if (!target || target->property(kUrlProperty).toString() != loaded)
            return;
        if (!image.isNull())
            target->setBackgroundImage(image);
        if (completion)
            completion(image, loaded);
    }, options);
}

QImage ImageLoader::cachedImageInMemory(const QString &url) const
{
    const QImage *hit = d->memory.object(url);
    return hit ? *hit : QImage();
}

bool ImageLoader::isCachedOnDisk(const QString &url) const
{
    return QFile::exists(d->diskPath(url));
}

void ImageLoader::clearMemory()
{
    d->memory.clear();
}

void ImageLoader::clearDisk()
{
    QDir dir(d->diskDir);
    if (dir.exists())
        dir.removeRecursively();
}

void ImageLoader::setDiskCacheDirectory(const QString &path)
{
    d->diskDir = path;
}

QString ImageLoader::diskCacheDirectory() const
{
    return d->diskDir;
}

void ImageLoader::setMemoryLimit(qint64 bytes)
{
    d->memory.setMaxCost(int(std::clamp<qint64>(bytes / 1024, 1, INT_MAX)));
}

} // namespace platform
