#pragma once
// A camera's photo for the picture tests: a JPEG whose pixels are stored in
// the sensor's orientation, with an EXIF orientation saying how to turn them
// to be shown (6: a quarter turn clockwise, as a phone held upright writes).
// Qt writes no EXIF of its own, so the APP1 segment is put in here. The
// stored picture is red in its left half and blue in its right half, so the
// turn it was shown with can be told from its pixels.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSize>

namespace test_support {

[[nodiscard]] inline QByteArray cameraPhoto(QSize stored, quint16 orientation)
{
    QImage image(stored, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, stored.width() / 2, stored.height(), Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(image))
        return {};
    // APP1 "Exif": a big-endian TIFF header and one IFD holding the
    // orientation (tag 0x0112, SHORT, one value).
    QByteArray exif = QByteArray("Exif\0\0", 6) + QByteArray("MM\0\x2a\0\0\0\x08", 8)
        + QByteArray("\0\x01", 2) + QByteArray("\x01\x12\0\x03\0\0\0\x01", 8)
        + QByteArray(1, char(orientation >> 8)) + QByteArray(1, char(orientation & 0xff)) + QByteArray(2, '\0')
        + QByteArray(4, '\0');
    const int length = int(exif.size()) + 2;
    const QByteArray segment = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + exif;
    return jpeg.left(2) + segment + jpeg.mid(2); // after the start-of-image marker
}

} // namespace test_support
