#pragma once
// Decoding a picture only as large as it is shown: the one reader behind
// named pictures (kit::imageNamed), downloaded ones (platform::ImageLoader),
// the guide's pages and the chat's pictures (a photo's thumbnail, a picture
// file; turned as the camera says). The size to decode at is chosen from the
// stored size in the picture's header; the decoder scales while it reads
// where the format allows (JPEG), so the whole picture is never held, and no
// converted copy is made. A PNG (every bundled picture) goes straight to Qt's own
// PNG reader: Qt would otherwise load every image-format plugin to ask it.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <functional>

namespace platform {

// The size in pixels to decode a picture at, from the size it holds.
using DecodeSize = std::function<QSize(const QSize &stored)>;

class PictureDecoder final
{
    Q_DISABLE_COPY_MOVE(PictureDecoder)
public:
    // A file (or a resource) and a device; the device must outlive the
    // decoder.
    explicit PictureDecoder(const QString &path);
    explicit PictureDecoder(QIODevice *device);

    // Turns the picture as its stored orientation says (a camera's EXIF
    // orientation), like QImageReader::setAutoTransform; off by default. The
    // sizes below are then those of the picture turned. Set before anything
    // is read.
    void setAutoTransform(bool turn);

    // The size the picture holds, read from its header once (invalid when it
    // is no picture).
    [[nodiscard]] QSize storedSize();
    // The picture at `wanted` pixels: decoded whole when `wanted` is invalid,
    // empty, larger in either direction than the stored picture, or its own
    // size. One decoder reads one picture once.
    [[nodiscard]] QImage read(QSize wanted);
    [[nodiscard]] QImage read(const DecodeSize &decodeSize);

private:
    void useBuiltInReaderForPng(QIODevice *device);
    // Whether the picture is shown a quarter turn from how it is stored.
    [[nodiscard]] bool turnsSideways() const;

    QFile m_file;
    QImageReader m_reader;
    QSize m_stored;
    bool m_headerRead = false;
};

// Whether `wanted` asks for a smaller copy of a picture of `stored` pixels
// (and not for the picture whole).
[[nodiscard]] bool decodesSmaller(QSize stored, QSize wanted);

} // namespace platform
