/*
 * Builds a PNG file by hand. Each row gets a zero filter byte and is packed as RGB or RGBA bytes,
 * the rows are deflated with qCompress, and the result is framed as IHDR, IDAT and IEND chunks,
 * each with its length and CRC.
 */
#include "platform/core/picture_encode.h"

#include <array>

namespace platform {

namespace {

// Most significant byte first, as PNG stores lengths, sizes and CRCs; 300 appends 00 00 01 2C.
void appendBigEndian(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

quint32 crc32(const QByteArray &bytes)
{
    // A function-local static: the table is built on the first call and shared by every later one.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so the two are joined
    // before hashing.
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBigEndian(png, crc32(typed));
}

} // namespace

QByteArray unfilteredPng(const QImage &picture, int compression)
{
    const bool opaque = !picture.hasAlphaChannel();
    // PNG keeps colours not multiplied by their alpha.
    const QImage image = picture.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // An opaque picture drops the alpha byte of each pixel, matching colour type 2 below.
    const qsizetype channels = opaque ? 3 : 4;
    QByteArray rows;
    // One filter byte plus the pixel bytes per row: a 10-pixel-wide RGBA row takes 41 bytes.
    rows.reserve(qsizetype(image.height()) * (1 + channels * image.width()));
    for (int y = 0; y < image.height(); ++y) {
        rows.append('\0'); // filter type: none
        // Both formats hold one QRgb per pixel, so the line reads as an array of them.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            rows.append(char(qRed(line[x]))).append(char(qGreen(line[x]))).append(char(qBlue(line[x])));
            if (!opaque)
                rows.append(char(qAlpha(line[x])));
        }
    }
    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(image.height()));
    header.append(char(8));              // bits per sample
    header.append(char(opaque ? 2 : 6)); // colour type: RGB or RGBA
    header.append(3, '\0');              // deflate, adaptive filtering, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress puts a four-byte length of its own before the zlib stream.
    appendChunk(png, "IDAT", qCompress(rows, compression).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace platform
