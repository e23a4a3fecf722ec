/*
 * Maps a QVariantMap onto a QObject's own Q_PROPERTYs by name. configurePropertyWithDictionary
 * drives the work. It gathers the property names and the delegate's renames, nested object types
 * and list element types, then sets each matching key. Nested models are built through
 * modelFromDictionary, which calls back into configurePropertyWithDictionary, so nesting recurses
 * to any depth. Keys that match no own property are ignored.
 */
#include "app/views/wk_model.h"

#include <QJsonDocument>
#include <QMetaProperty>

namespace WKModel {

QStringList properties(const QObject *model)
{
    QStringList names;
    if (!model)
        return names;
    const QMetaObject *meta = model->metaObject();
    // Starting at propertyOffset leaves out inherited properties such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names.append(QString::fromLatin1(meta->property(i).name()));
    return names;
}

QObject *modelFromDictionary(const QMetaObject &type, const QVariantMap &dictionary, QObject *parent)
{
    // newInstance returns null unless the type has a Q_INVOKABLE constructor taking no arguments;
    // in that case no model is made.
    QObject *model = type.newInstance();
    if (!model)
        return nullptr;
    model->setParent(parent);
    configurePropertyWithDictionary(model, dictionary);
    return model;
}

QHash<QString, const QMetaObject *> dictionaryOfobjectProperties(const QObject *model)
{
    // dynamic_cast is used because the delegate is a plain interface, not a QObject, so
    // qobject_cast cannot reach it.
    const auto *delegate = dynamic_cast<const WKModelDelegate *>(model);
    return delegate ? delegate->objectProperties() : QHash<QString, const QMetaObject *>();
}

QHash<QString, const QMetaObject *> dictionaryOfArrayProperties(const QObject *model)
{
    const auto *delegate = dynamic_cast<const WKModelDelegate *>(model);
    return delegate ? delegate->arrayProperties() : QHash<QString, const QMetaObject *>();
}

QHash<QString, QString> dictionaryOfRenamedProperties(const QObject *model)
{
    const auto *delegate = dynamic_cast<const WKModelDelegate *>(model);
    return delegate ? delegate->renamedProperties() : QHash<QString, QString>();
}

void configurePropertyWithDictionary(QObject *model, const QVariantMap &dictionary)
{
    if (!model)
        return;
    const QStringList names = properties(model);
    const auto renamed = dictionaryOfRenamedProperties(model);
    const auto objects = dictionaryOfobjectProperties(model);
    const auto arrays = dictionaryOfArrayProperties(model);

    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // An unmapped key is used as it stands; with renames {"id": "userId"}, the entry {"id": 5}
        // sets userId.
        const QString name = renamed.value(it.key(), it.key());
        if (!names.contains(name))
            continue;
        const QByteArray property = name.toLatin1();
        // A nested type wins over a list type for the same name. A value that is not a map gives
        // an empty map, so the nested model is still created with its defaults.
        if (const QMetaObject *type = objects.value(name, nullptr)) {
            QObject *nested = modelFromDictionary(*type, it.value().toMap(), model);
            model->setProperty(property.constData(), QVariant::fromValue(nested));
        } else if (const QMetaObject *element = arrays.value(name, nullptr)) {
            QList<QObject *> list;
            for (const QVariant &item : it.value().toList())
                list.append(modelFromDictionary(*element, item.toMap(), model));
            model->setProperty(property.constData(), QVariant::fromValue(list));
        } else {
            // Plain values rely on QVariant conversion, so a JSON number 5.0 can set an int
            // property.
            model->setProperty(property.constData(), it.value());
        }
    }
}

QVariant dictionaryFromJSONString(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // A parse error gives an invalid QVariant, whose toMap in wk_modelFromJSONString is empty, so
    // the model keeps its defaults.
    if (error.error != QJsonParseError::NoError)
        return {};
    return document.toVariant();
}

} // namespace WKModel
