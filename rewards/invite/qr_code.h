#pragma once
// QR codes of texts (libqrencode): 8-bit data, error correction level L, the
// smallest version that holds the text, case kept.

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace rewards::invite {

// The symbol: `size` modules a row, row-major, true for a dark module.
struct QrSymbol
{
    int size = 0;
    std::vector<bool> dark;
    [[nodiscard]] bool isDark(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

// Nothing for an empty text or one too long for any version.
[[nodiscard]] std::optional<QrSymbol> encodeQr(const QString &text);

// A transparent square image `side` pixels wide with the dark modules in
// black; a module is side / (modules + 6) wide and the symbol starts three
// modules in from the top and left (the quiet zone). Null for an empty text.
[[nodiscard]] QImage qrCodeImage(const QString &text, int side);

} // namespace rewards::invite
