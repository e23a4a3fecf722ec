#pragma once
// Splits a fuzz input into parts for entry functions that take several
// values: the bytes up to each '\n' are one part; parts past the last are
// empty. Texts are read as UTF-8 (invalid sequences as Qt reads them).
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_bytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)))
    {
        m_parts = QByteArray(m_bytes).split('\n');
    }
    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }
    [[nodiscard]] QByteArray part(int index) const { return m_parts.value(index); }
    [[nodiscard]] QString text(int index) const { return QString::fromUtf8(part(index)); }
    [[nodiscard]] int count() const { return int(m_parts.size()); }
    // The first byte, for choosing among variants.
    [[nodiscard]] int selector() const { return m_bytes.isEmpty() ? 0 : uchar(m_bytes.at(0)); }

private:
    QByteArray m_bytes;
    QList<QByteArray> m_parts;
};

} // namespace fuzz
