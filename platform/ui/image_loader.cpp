#include "platform/ui/image_loader.h"

#include "platform/core/log.h"
#include "platform/core/picture_decode.h"
#include "platform/core/private_folder.h"
#include "platform/net/network_plugin.h"
#include "platform/ui/image_view.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

const char kUrlProperty[] = "platformImageURL";
constexpr qint64 kDefaultMemoryLimitKb = 64 * 1024;
constexpr qint64 kDefaultDiskLimit = 50 * 1024 * 1024;
// A download that receives nothing for this long fails, as API requests do.
constexpr int kTransferTimeoutMs = 60 * 1000;

struct Waiter
{
    QPointer<QObject> receiver;
    bool hasReceiver = false;
    ImageLoader::Completion done;
    ImageLoader::DecodeSize decodeSize;
    // The cached copy the waiter gets when a revalidation fails.
    QImage fallback;
};

// The callers of one URL's download.
struct Pending
{
    QList<Waiter> waiters;
};

// A picture's bytes decoded at the size `decodeSize` asks for (whole when it
// asks for none, or for one no smaller). `stored` is the size the bytes hold.
QImage decoded(const QByteArray &bytes, const ImageLoader::DecodeSize &decodeSize, QSize *stored)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PictureDecoder decoder(&buffer);
    if (stored)
        *stored = decoder.storedSize();
    return decoder.read(decodeSize);
}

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

bool isHttpSuccess(const NetReply &reply)
{
    return reply.error == 0 && !reply.tooLarge && reply.httpStatus >= 200 && reply.httpStatus <= 299;
}

QString failureOf(const NetReply &reply)
{
    if (reply.tooLarge)
        return QStringLiteral("larger than %1 bytes").arg(ImageLoader::kMaxDownloadBytes);
    if (reply.httpStatus != 0)
        return QStringLiteral("HTTP %1").arg(reply.httpStatus);
    // Qt's error text may quote the URL; its code says enough.
    return QStringLiteral("network error %1").arg(reply.error);
}

} // namespace

struct ImageLoader::Private
{
    QCache<QString, QImage> memory{int(kDefaultMemoryLimitKb)};
    QString diskDir;
    qint64 diskLimit = kDefaultDiskLimit;
    // The network session of pictures, with the disk cache, made on first
    // use and never released, like the API client's; nullptr without the
    // network plugin. A change of folder or limit makes a new one for what
    // follows; the one before is kept, so the downloads it carries still end.
    NetSession *session = nullptr;
    QList<NetSession *> retired;
    QHash<QString, Pending> pending;

    NetSession *cache()
    {
        if (!session) {
            if (NetworkPlugin *network = networkPlugin()) {
                // Qt makes the levels inside with the process's umask; no
                // one else gets past this one.
                if (!makePrivateFolder(diskDir)
                    || !QFile::setPermissions(diskDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                    VLK_DLOG(QStringLiteral("the picture cache folder cannot be made private"));
                NetSession::Options options;
                options.diskCacheFolder = diskDir;
                options.diskCacheBytes = diskLimit;
                session = network->createSession(options);
            }
        }
        return session;
    }

    // The next use makes a session with the folder and limit as they are now.
    void renewSession()
    {
        if (session)
            retired.append(std::exchange(session, nullptr));
    }

    // The stored size of each picture decoded smaller than it is, so that
    // its copy in memory is found without reading it again.
    QHash<QString, QSize> storedSizes;

    // The memory cache's key of `url` decoded for `decodeSize`.
    [[nodiscard]] QString keyOf(const QString &url, const DecodeSize &decodeSize, QSize stored) const
    {
        if (!decodeSize)
            return url;
        if (!stored.isValid())
            stored = storedSizes.value(url);
        const QSize wanted = stored.isValid() ? decodeSize(stored) : QSize();
        if (!decodesSmaller(stored, wanted))
            return url;
        return url + QStringLiteral("#decoded@%1x%2").arg(wanted.width()).arg(wanted.height());
    }

    QImage decode(const QString &url, const QByteArray &bytes, const DecodeSize &decodeSize)
    {
        QSize stored;
        const QImage image = decoded(bytes, decodeSize, &stored);
        if (!image.isNull() && decodeSize && stored.isValid())
            storedSizes.insert(url, stored);
        if (!image.isNull())
            memory.insert(keyOf(url, decodeSize, stored), new QImage(image), costOf(image));
        return image;
    }

    [[nodiscard]] QImage inMemory(const QString &url, const DecodeSize &decodeSize = {}) const
    {
        if (decodeSize && !storedSizes.contains(url))
            return {};
        const QImage *hit = memory.object(keyOf(url, decodeSize, {}));
        return hit ? *hit : QImage();
    }

    // The disk copy of `url`; `fresh` is false when its server gave it an
    // expiry that has passed.
    QImage fromDisk(const QString &url, bool &fresh, const DecodeSize &decodeSize)
    {
        NetSession *disk = cache();
        const std::optional<NetCachedCopy> copy = disk ? disk->cachedCopy(QUrl(url)) : std::nullopt;
        if (!copy)
            return {};
        const QDateTime &expiry = copy->expirationDate;
        fresh = !expiry.isValid() || expiry >= QDateTime::currentDateTimeUtc();
        if (!fresh)
            return decoded(copy->body, decodeSize, nullptr);
        return decode(url, copy->body, decodeSize);
    }

    QImage fromFile(const QString &url, const QUrl &parsed, const DecodeSize &decodeSize)
    {
        QFile file(parsed.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? decode(url, file.readAll(), decodeSize) : QImage();
    }

    void load(const QString &url, QObject *receiver, Completion done, Options options,
              const std::function<void(const QImage &)> &preview, const DecodeSize &decodeSize);

    void download(const QString &url, bool revalidate)
    {
        NetSession *network = cache();
        if (!network) {
            // Nothing goes out: the load fails from the event loop, as a
            // failed download does.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, url] {
                    NetReply none;
                    none.url = QUrl(url);
                    received(url, none, nullptr);
                },
                Qt::QueuedConnection);
            return;
        }
        NetRequest request;
        request.url = QUrl(url);
        // A plain load takes a copy Qt judges current; a revalidation asks
        // the server unless the copy is still fresh by its own headers.
        request.cache = revalidate ? NetRequest::Cache::PreferNetwork : NetRequest::Cache::PreferCache;
        request.transferTimeoutMs = kTransferTimeoutMs;
        request.maxBytes = kMaxDownloadBytes;
        network->start(request, [this, url, network](const NetReply &reply) { received(url, reply, network); });
    }

    // `from` is the session that carried the download.
    void received(const QString &url, const NetReply &reply, NetSession *from)
    {
        const Pending entry = pending.take(url);
        if (!isHttpSuccess(reply)) {
            VLK_DLOG(QStringLiteral("image not loaded: %1 (%2)").arg(forLog(QUrl(url)), failureOf(reply)));
            finish(url, entry, {});
            return;
        }
        const QByteArray &bytes = reply.body;
        // The whole picture is decoded once for all who want it whole; the
        // bytes are not kept.
        QImage whole;
        bool wholeMade = false;
        QList<QImage> images;
        bool bad = false;
        for (const Waiter &waiter : entry.waiters) {
            QImage image;
            if (waiter.decodeSize) {
                image = decode(url, bytes, waiter.decodeSize);
            } else {
                if (!wholeMade)
                    whole = decode(url, bytes, {});
                wholeMade = true;
                image = whole;
            }
            bad = bad || image.isNull();
            images.append(image);
        }
        if (bad) {
            VLK_DLOG(QStringLiteral("not an image: %1").arg(forLog(QUrl(url))));
            // The session has cached the reply, under the address asked for
            // and the one it was redirected to; it must not answer the next
            // load.
            if (from) {
                from->removeCachedCopy(QUrl(url));
                if (reply.finalUrl.isValid() && reply.finalUrl != QUrl(url))
                    from->removeCachedCopy(reply.finalUrl);
            }
        }
        finish(url, entry, images);
    }

    // Hands each waiter its picture (or its cached copy when none came).
    void finish(const QString &url, const Pending &entry, const QList<QImage> &images)
    {
        for (qsizetype i = 0; i < entry.waiters.size(); ++i) {
            const Waiter &waiter = entry.waiters.at(i);
            if (waiter.hasReceiver && !waiter.receiver)
                continue;
            const QImage image = images.value(i);
            if (waiter.done)
                waiter.done(image.isNull() ? waiter.fallback : image, url);
        }
    }

    // Shows the placeholder, then the picture, in `target` through `show`;
    // the completion runs only for the URL the target was given last.
    template <typename Target>
    void loadInto(Target *target, const QString &url, const QImage &placeholder, Options options,
                  Completion completion, void (Target::*show)(const QImage &), const DecodeSize &decodeSize = {})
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
            },
            decodeSize);
    }
};

void ImageLoader::Private::load(const QString &url, QObject *receiver, Completion done, Options options,
                                const std::function<void(const QImage &)> &preview, const DecodeSize &decodeSize)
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
        QImage image = revalidate ? QImage() : inMemory(url, decodeSize);
        if (image.isNull())
            image = fromFile(url, parsed, decodeSize);
        if (done)
            done(image, url);
        return;
    }

    bool fresh = true;
    QImage copy = inMemory(url, decodeSize);
    if (copy.isNull())
        copy = fromDisk(url, fresh, decodeSize);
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
    entry.waiters.append({receiver, receiver != nullptr, std::move(done), decodeSize, copy});
    if (!started)
        download(url, revalidate);
}

ImageLoader &ImageLoader::shared()
{
    // Never released: its network session must not be torn down after the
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
    d->load(url, receiver, std::move(done), options, {}, {});
}

void ImageLoader::setImageWithURL(ImageView *view, const QString &url, const QImage &placeholder,
                                  Options options, Completion completion, DecodeSize decodeSize)
{
    d->loadInto(view, url, placeholder, options, std::move(completion), &ImageView::setImage, decodeSize);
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
    NetSession *disk = d->cache();
    return disk && disk->cachedCopy(QUrl(url)).has_value();
}

void ImageLoader::clearMemory()
{
    d->memory.clear();
    d->storedSizes.clear();
}

void ImageLoader::clearDisk()
{
    if (NetSession *disk = d->cache())
        disk->clearCache();
}

void ImageLoader::setDiskCacheDirectory(const QString &path)
{
    d->diskDir = path;
    d->renewSession();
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
    d->renewSession();
}

qint64 ImageLoader::diskCacheSize() const
{
    NetSession *disk = d->cache();
    return disk ? disk->cacheBytes() : 0;
}

} // namespace platform
