/*
 * Turns a text into a QR symbol with libqrencode and draws that symbol into a square image.
 * encodeQr copies each module's dark bit into a row-major bool grid, and qrCodeImage scales that
 * grid so the symbol plus a quiet zone fills the whole image.
 */
#include "rewards/invite/qr_code.h"

#include <QPainter>
#include <memory>

#include <qrencode.h>

namespace rewards::invite {

namespace {

// The quiet zone is this many modules on each side. For example, a 21-module symbol drawn at side
// 200 gives modules 200 / 27 ≈ 7.41 px wide, and the first module starts at about 22.2 px.
constexpr int kQuietModules = 3;

struct QrFree
{
    // Used as the unique_ptr deleter, so the QRcode is freed on every return path, including the
    // early nullopt.
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

std::optional<QrSymbol> encodeQr(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    // Version 0: the smallest that holds the data; case-sensitive 8-bit mode.
    const std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L));
    // A null code means the text fits no version or encoding failed; both give nothing.
    if (!code || code->width <= 0)
        return std::nullopt;
    QrSymbol symbol;
    symbol.size = code->width;
    symbol.dark.resize(size_t(code->width) * size_t(code->width));
    // libqrencode stores one byte per module. Only bit 0, set for dark, is kept; the other bits
    // are ignored.
    for (size_t i = 0; i < symbol.dark.size(); ++i)
        symbol.dark[i] = (code->data[i] & 1) != 0;
    return symbol;
}

QImage qrCodeImage(const QString &text, int side)
{
    const std::optional<QrSymbol> symbol = encodeQr(text);
    // A side of zero or less also gives a null image.
    if (!symbol || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The module width is fractional so the symbol and its quiet zone fill exactly `side` pixels;
    // the rectangles are drawn at fractional positions.
    const double module = double(side) / double(symbol->size + 2 * kQuietModules);
    for (int y = 0; y < symbol->size; ++y) {
        for (int x = 0; x < symbol->size; ++x) {
            if (symbol->isDark(x, y))
                painter.drawRect(QRectF((x + kQuietModules) * module, (y + kQuietModules) * module, module, module));
        }
    }
    return image;
}

} // namespace rewards::invite
