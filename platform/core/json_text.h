#pragma once
// Compact JSON text with a chosen key order. QJsonObject keeps its keys
// sorted, so text written from it lists them alphabetically; where a
// receiver is given keys in a documented order, the writer puts the keys of
// `keyOrder` first, in that order, and every other key after them, sorted.
// Apart from the order the text is what QJsonDocument writes (the same
// escapes and number forms).

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>

namespace platform {

[[nodiscard]] QByteArray jsonText(const QJsonValue &value, const QStringList &keyOrder = {});

} // namespace platform
