#pragma once
// Pictures by URL for image views and button backgrounds: the placeholder is
// shown at once, then the picture from the memory cache, the disk cache or a
// download. Pictures have a network access manager of their own whose disk
// cache (Qt's, size-capped, in a folder only the user can read) keeps the
// server's validators: a copy the server said has expired, or a revalidation,
// goes out with If-None-Match / If-Modified-Since, and a 304 is served from
// disk. API requests never pass through this cache. Pictures from file URLs
// are read where they are and never copied to disk. A view that is given
// another URL before a download ends (a reused cell) keeps the newer one.

#include "platform/core/picture_decode.h"
#include "platform/net/http_client.h"

#include <QFlags>
#include <QImage>
#include <QObject>
#include <QSize>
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
        // Show a cached copy at once, and ask the server whether it is still
        // current (the completion runs once, with the answer).
        RefreshCached = 1,
    };
    Q_DECLARE_FLAGS(Options, Option)
    // `image` is null when nothing could be loaded.
    using Completion = std::function<void(const QImage &image, const QString &url)>;
    // The size in pixels to decode a picture at, from the size it holds. An
    // invalid size, or one not smaller, decodes it whole. The picture is
    // decoded straight to that size (platform/core/picture_decode.h) and
    // kept in memory at it.
    using DecodeSize = platform::DecodeSize;

    static ImageLoader &shared();

    void setImageWithURL(ImageView *view, const QString &url, const QImage &placeholder = {},
                         Options options = NoOption, Completion completion = {}, DecodeSize decodeSize = {});
    void setBackgroundImageWithURL(ImageButton *button, const QString &url,
                                   const QImage &placeholder = {}, Options options = NoOption,
                                   Completion completion = {});
    // The picture for `url`; `done` runs once on the main thread (at once on
    // a cache hit without RefreshCached), unless `receiver` is destroyed
    // first. A revalidation that fails answers with the cached copy.
    void loadImage(const QString &url, QObject *receiver, Completion done,
                   Options options = NoOption);

    // Pictures being fetched whose completions have not run yet.
    [[nodiscard]] int loadsInFlight() const;

    [[nodiscard]] QImage cachedImageInMemory(const QString &url) const;
    [[nodiscard]] bool isCachedOnDisk(const QString &url) const;
    void clearMemory();
    void clearDisk();
    // Defaults to "images" under the application's cache location.
    void setDiskCacheDirectory(const QString &path);
    [[nodiscard]] QString diskCacheDirectory() const;
    // Bytes held in memory before the least recently used pictures go.
    void setMemoryLimit(qint64 bytes);
    // Bytes held on disk before the oldest pictures go.
    void setDiskLimit(qint64 bytes);
    [[nodiscard]] qint64 diskCacheSize() const;

    // A download larger than this fails without being read to its end.
    static constexpr qint64 kMaxDownloadBytes = HttpClient::kMaxRawReplyBytes;

private:
    ImageLoader();
    ~ImageLoader();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::ImageLoader::Options)
