/*
 * Writes JSON by walking the value recursively. Objects go through writeObject, arrays element by
 * element, and every scalar and key through writeScalar, which reuses QJsonDocument's compact
 * output. The same keyOrder applies at every nesting level.
 */
#include "platform/core/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

void write(QByteArray &out, const QJsonValue &value, const QStringList &keyOrder);

// A scalar (or a key) exactly as QJsonDocument writes it: inside a list of
// one, brackets taken off.
void writeScalar(QByteArray &out, const QJsonValue &value)
{
    // QJsonDocument only writes arrays and objects, so the scalar is wrapped in a one-element
    // array and the brackets are cut: 1.5 becomes "[1.5]", then "1.5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out.append(wrapped.constData() + 1, wrapped.size() - 2);
}

void writeObject(QByteArray &out, const QJsonObject &object, const QStringList &keyOrder)
{
    QStringList keys;
    for (const QString &key : keyOrder) {
        // keyOrder names missing from the object are skipped, and a name repeated in keyOrder is
        // written once.
        if (object.contains(key) && !keys.contains(key))
            keys.append(key);
    }
    // QJsonObject::keys() is sorted.
    for (const QString &key : object.keys()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    out.append('{');
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            out.append(',');
        writeScalar(out, keys.at(i));
        out.append(':');
        write(out, object.value(keys.at(i)), keyOrder);
    }
    out.append('}');
}

void write(QByteArray &out, const QJsonValue &value, const QStringList &keyOrder)
{
    if (value.isObject()) {
        writeObject(out, value.toObject(), keyOrder);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        out.append('[');
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out.append(',');
            write(out, array.at(i), keyOrder);
        }
        out.append(']');
    } else {
        writeScalar(out, value);
    }
}

} // namespace

QByteArray jsonText(const QJsonValue &value, const QStringList &keyOrder)
{
    QByteArray out;
    write(out, value, keyOrder);
    return out;
}

} // namespace platform
