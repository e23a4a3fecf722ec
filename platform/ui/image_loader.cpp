#include "platform/ui/image_loader.h"

#include "platform/core/log.h"
#include "platform/core/private_folder.h"
#include "platform/ui/image_view.h"

#include <QCache>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

const char kUrlProperty[] = "platformImageURL";
const char kTooLargeProperty[] = "platformImageTooLarge";
constexpr qint64 kDefaultMemoryLimitKb = 64 * 1024;
constexpr qint64 kDefaultDiskLimit = 50 * 1024 * 1024;
// A download that receives nothing for this long fails, as API requests do.
constexpr int kTransferTimeoutMs = 60 * 1000;

struct Waiter
{
    QPointer<QObject> receiver;
    bool hasReceiver = false;
    ImageLoader::Completion done;
};

// The callers of one URL's download, and the cached copy they get when a
// revalidation fails.
struct Pending
{
    QList<Waiter> waiters;
    QImage fallback;
};

int costOf(const QImage &image)
{
    return std::max<int>(1, int(image.sizeInBytes() / 1024));
}

// A picture's address as logs may show it: a query or user info can carry a
// token.
QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool isHttpSuccess(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return reply->error() == QNetworkReply::NoError && status.isValid() && status.toInt() >= 200
        && status.toInt() <= 299;
}

QString failureOf(const QNetworkReply *reply)
{
    if (reply->property(kTooLargeProperty).toBool())
        return QStringLiteral("larger than %1 bytes").arg(ImageLoader::kMaxDownloadBytes);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return QStringLiteral("HTTP %1").arg(status.toInt());
    // Qt's error text may quote the URL; its code says enough.
    return QStringLiteral("network error %1").arg(int(reply->error()));
}

} // namespace

struct ImageLoader::Private
{
    QCache<QString, QImage> memory{int(kDefaultMemoryLimitKb)};
    QString diskDir;
    qint64 diskLimit = kDefaultDiskLimit;
    // Made on first use and never released, like the API client's.
    QNetworkAccessManager *manager = nullptr;
    QNetworkDiskCache *disk = nullptr;
    QHash<QString, Pending> pending;

    QNetworkDiskCache &cache()
    {
        if (!manager) {
            manager = new QNetworkAccessManager;
            disk = new QNetworkDiskCache(manager);
            disk->setMaximumCacheSize(diskLimit);
            useFolder();
            manager->setCache(disk);
        }
        return *disk;
    }

    void useFolder()
    {
        // Qt makes the levels inside with the process's umask; no one else
        // gets past this one.
        if (!makePrivateFolder(diskDir)
            || !QFile::setPermissions(diskDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            VLK_DLOG(QStringLiteral("the picture cache folder cannot be made private"));
        disk->setCacheDirectory(diskDir);
    }

    void remember(const QString &url, const QImage &image)
    {
        memory.insert(url, new QImage(image), costOf(image));
    }

    [[nodiscard]] QImage inMemory(const QString &url) const
    {
        const QImage *hit = memory.object(url);
        return hit ? *hit : QImage();
    }

    // The disk copy of `url`; `fresh` is false when its server gave it an
    // expiry that has passed.
    QImage fromDisk(const QString &url, bool &fresh)
    {
        const QUrl key(url);
        const QNetworkCacheMetaData meta = cache().metaData(key);
        if (!meta.isValid())
            return {};
        const std::unique_ptr<QIODevice> data(cache().data(key));
        if (!data)
            return {};
        const QImage image = QImage::fromData(data->readAll());
        const QDateTime expiry = meta.expirationDate();
        fresh = !expiry.isValid() || expiry >= QDateTime::currentDateTimeUtc();
        if (!image.isNull() && fresh)
            remember(url, image);
        return image;
    }

    QImage fromFile(const QString &url, const QUrl &parsed)
    {
        QFile file(parsed.toLocalFile());
        const QImage image = file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll()) : QImage();
        if (!image.isNull())
            remember(url, image);
        return image;
    }

    void load(const QString &url, QObject *receiver, Completion done, Options options,
              const std::function<void(const QImage &)> &preview);

    void download(const QString &url, bool revalidate)
    {
        cache();
        QNetworkRequest request{QUrl(url)};
        // A plain load takes a copy Qt judges current; a revalidation asks
        // the server unless the copy is still fresh by its own headers.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             revalidate ? QNetworkRequest::PreferNetwork : QNetworkRequest::PreferCache);
        request.setTransferTimeout(kTransferTimeoutMs);
        QNetworkReply *reply = manager->get(request);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if ((received > kMaxDownloadBytes || total > kMaxDownloadBytes) && !reply->isFinished()) {
                reply->setProperty(kTooLargeProperty, true);
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, manager, [this, reply, url] {
            reply->deleteLater();
            received(url, reply);
        });
    }

    void received(const QString &url, QNetworkReply *reply)
    {
        QImage image;
        if (isHttpSuccess(reply)) {
            image = QImage::fromData(reply->readAll());
            if (image.isNull()) {
                VLK_DLOG(QStringLiteral("not an image: %1").arg(forLog(reply->url())));
                // Qt has cached the reply; it must not answer the next load.
                if (disk) {
                    disk->remove(QUrl(url));
                    disk->remove(reply->url());
                }
            } else {
                remember(url, image);
            }
        } else {
            VLK_DLOG(QStringLiteral("image not loaded: %1 (%2)").arg(forLog(reply->url()), failureOf(reply)));
        }
        finish(url, image);
    }

    void finish(const QString &url, const QImage &image)
    {
        const Pending entry = pending.take(url);
        const QImage answer = image.isNull() ? entry.fallback : image;
        for (const Waiter &waiter : entry.waiters) {
            if (waiter.hasReceiver && !waiter.receiver)
                continue;
            if (waiter.done)
                waiter.done(answer, url);
        }
    }

    // Shows the placeholder, then the picture, in `target` through `show`;
    // the completion runs only for the URL the target was given last.
    template <typename Target>
    void loadInto(Target *target, const QString &url, const QImage &placeholder, Options options,
                  Completion completion, void (Target::*show)(const QImage &))
    {
        if (!target)
            return;
        target->setProperty(kUrlProperty, url);
        (target->*show)(placeholder);
        QPointer<Target> guard(target);
        const auto current = [guard, url] { return guard && guard->property(kUrlProperty).toString() == url; };
        load(
            url, target,
            [guard, current, show, completion](const QImage &image, const QString &loaded) {
                if (!current())
                    return;
                if (!image.isNull())
                    (guard.data()->*show)(image);
                if (completion)
                    completion(image, loaded);
            },
            options,
            [guard, current, show](const QImage &copy) {
                if (current())
                    (guard.data()->*show)(copy);
            });
    }
};

void ImageLoader::Private::load(const QString &url, QObject *receiver, Completion done, Options options,
                                const std::function<void(const QImage &)> &preview)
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
    const bool revalidate = options.testFlag(RefreshCached);

    // A local file is read where it is; the disk cache is for downloads.
    if (parsed.isLocalFile()) {
        QImage image = revalidate ? QImage() : inMemory(url);
        if (image.isNull())
            image = fromFile(url, parsed);
        if (done)
            done(image, url);
        return;
    }

    bool fresh = true;
    QImage copy = inMemory(url);
    if (copy.isNull())
        copy = fromDisk(url, fresh);
    if (!copy.isNull() && fresh && !revalidate) {
        if (done)
            done(copy, url);
        return;
    }
    // The copy stands in while the server is asked.
    if (!copy.isNull() && preview)
        preview(copy);

    Pending &entry = pending[url];
    const bool started = !entry.waiters.isEmpty();
    if (entry.fallback.isNull())
        entry.fallback = copy;
    entry.waiters.append({receiver, receiver != nullptr, std::move(done)});
    if (!started)
        download(url, revalidate);
}

ImageLoader &ImageLoader::shared()
{
    // Never released: its network manager must not be torn down after the
    // application object is gone. The pointer keeps it reachable for leak
    // checkers.
    static ImageLoader *const loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader()
    : d(std::make_unique<Private>())
{
    d->diskDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::loadImage(const QString &url, QObject *receiver, Completion done, Options options)
{
    d->load(url, receiver, std::move(done), options, {});
}

void ImageLoader::setImageWithURL(ImageView *view, const QString &url, const QImage &placeholder,
                                  Options options, Completion completion)
{
    d->loadInto(view, url, placeholder, options, std::move(completion), &ImageView::setImage);
}

void ImageLoader::setBackgroundImageWithURL(ImageButton *button, const QString &url,
                                            const QImage &placeholder, Options options,
                                            Completion completion)
{
    d->loadInto(button, url, placeholder, options, std::move(completion), &ImageButton::setBackgroundImage);
}

int ImageLoader::loadsInFlight() const
{
    return int(d->pending.size());
}

QImage ImageLoader::cachedImageInMemory(const QString &url) const
{
    return d->inMemory(url);
}

bool ImageLoader::isCachedOnDisk(const QString &url) const
{
    return d->cache().metaData(QUrl(url)).isValid();
}

void ImageLoader::clearMemory()
{
    d->memory.clear();
}

void ImageLoader::clearDisk()
{
    d->cache().clear();
}

void ImageLoader::setDiskCacheDirectory(const QString &path)
{
    d->diskDir = path;
    if (d->manager)
        d->useFolder();
}

QString ImageLoader::diskCacheDirectory() const
{
    return d->diskDir;
}

void ImageLoader::setMemoryLimit(qint64 bytes)
{
    d->memory.setMaxCost(int(std::clamp<qint64>(bytes / 1024, 1, INT_MAX)));
}

void ImageLoader::setDiskLimit(qint64 bytes)
{
    d->diskLimit = bytes;
    if (d->manager)
        d->disk->setMaximumCacheSize(bytes);
}

qint64 ImageLoader::diskCacheSize() const
{
    return d->cache().cacheSize();
}

} // namespace platform
