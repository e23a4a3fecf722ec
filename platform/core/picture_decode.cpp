/*
 * Wraps QImageReader so a picture can be decoded at a reduced size. storedSize reads the header
 * once and reports the size after any automatic rotation. read asks for scaling only when the
 * wanted size fits inside that size. Data carrying the PNG signature is pinned to the "png"
 * format.
 */
#include "platform/core/picture_decode.h"

namespace platform {

bool decodesSmaller(QSize stored, QSize wanted)
{
    // Scaling only shrinks: wanted 100x100 from stored 400x300 scales, while 500x300 or an equal
    // size decodes at full size.
    return stored.isValid() && wanted.isValid() && !wanted.isEmpty() && wanted.width() <= stored.width()
        && wanted.height() <= stored.height() && wanted != stored;
}

PictureDecoder::PictureDecoder(const QString &path)
    : m_file(path)
{
    if (m_file.open(QIODevice::ReadOnly))
        useBuiltInReaderForPng(&m_file);
    m_reader.setDevice(&m_file);
}

PictureDecoder::PictureDecoder(QIODevice *device)
    : m_reader(device)
{
    if (device)
        useBuiltInReaderForPng(device);
}

void PictureDecoder::useBuiltInReaderForPng(QIODevice *device)
{
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // peek leaves the bytes unread, so the reader still starts at the signature.
    if (device->isOpen() && device->peek(8) == png) {
        m_reader.setFormat("png");
        m_reader.setAutoDetectImageFormat(false);
    }
}

void PictureDecoder::setAutoTransform(bool turn)
{
    m_reader.setAutoTransform(turn);
}

bool PictureDecoder::turnsSideways() const
{
    return m_reader.autoTransform() && m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

QSize PictureDecoder::storedSize()
{
    if (!m_headerRead) {
        m_headerRead = true;
        m_stored = m_reader.size();
        // A 90-degree turn swaps width and height, so the size matches the picture as shown.
        if (turnsSideways())
            m_stored.transpose();
    }
    return m_stored;
}

QImage PictureDecoder::read(QSize wanted)
{
    // The reader scales the picture as stored, and turns it after.
    if (decodesSmaller(storedSize(), wanted))
        m_reader.setScaledSize(turnsSideways() ? wanted.transposed() : wanted);
    return m_reader.read();
}

QImage PictureDecoder::read(const DecodeSize &decodeSize)
{
    const QSize stored = storedSize();
    return read(decodeSize && stored.isValid() ? decodeSize(stored) : QSize());
}

} // namespace platform
