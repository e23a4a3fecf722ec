#pragma once
// Pictures by URL for image views and button backgrounds: the placeholder is
// shown at once, then the picture from the memory cache, the disk cache or a
// download. Caches are keyed by the URL text; disk files are named by a hash
// of it, so no URL can reach outside the cache folder. A view that is given
// another URL before a download ends (a reused cell) keeps the newer one.

#include <QFlags>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class ImageView;
class ImageButton;

class ImageLoader final
{
    Q_DISABLE_COPY_MOVE(ImageLoader)
public:
    enum Option {
        NoOption = 0,
        // Show a cached copy, and fetch the URL again to replace it.
        RefreshCached = 1,
    };
    Q_DECLARE_FLAGS(Options, Option)
    // `image` is null when nothing could be loaded.
    using Completion = std::function<void(const QImage &image, const QString &url)>;

    static ImageLoader &shared();

    void setImageWithURL(ImageView *view, const QString &url, const QImage &placeholder = {},
                         Options options = NoOption, Completion completion = {});
    void setBackgroundImageWithURL(ImageButton *button, const QString &url,
                                   const QImage &placeholder = {}, Options options = NoOption,
                                   Completion completion = {});
    // The picture for `url`; `done` runs on the main thread (at once on a
    // cache hit), unless `receiver` is destroyed first.
    void loadImage(const QString &url, QObject *receiver, Completion done,
                   Options options = NoOption);

    [[nodiscard]] QImage cachedImageInMemory(const QString &url) const;
    [[nodiscard]] bool isCachedOnDisk(const QString &url) const;
    void clearMemory();
    void clearDisk();
    // Defaults to "images" under the application's cache location.
    void setDiskCacheDirectory(const QString &path);
    [[nodiscard]] QString diskCacheDirectory() const;
    // Bytes held in memory before the least recently used pictures go.
    void setMemoryLimit(qint64 bytes);

private:
    ImageLoader();
    ~ImageLoader();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::ImageLoader::Options)
