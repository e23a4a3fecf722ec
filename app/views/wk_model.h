#pragma once
// A small dictionary-to-model mapper: a model is a QObject whose own
// Q_PROPERTYs (not its base classes') are filled from the dictionary's keys.
// A model may implement WKModelDelegate to map keys to other properties and
// to name the model types of nested objects and of list elements (those need
// a Q_INVOKABLE constructor taking no arguments).

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class WKModelDelegate
{
public:
    virtual ~WKModelDelegate() = default;
    // property name -> model type of the nested object
    [[nodiscard]] virtual QHash<QString, const QMetaObject *> objectProperties() const { return {}; }
    // property name -> model type of the list's elements
    [[nodiscard]] virtual QHash<QString, const QMetaObject *> arrayProperties() const { return {}; }
    // reply key -> property name
    [[nodiscard]] virtual QHash<QString, QString> renamedProperties() const { return {}; }
};

namespace WKModel {

// The properties declared by the model's own class.
[[nodiscard]] QStringList properties(const QObject *model);
// The steps of the filling, from the model's WKModelDelegate (empty for a
// model without one): nested object types, list element types, renamed keys.
[[nodiscard]] QHash<QString, const QMetaObject *> dictionaryOfobjectProperties(const QObject *model);
[[nodiscard]] QHash<QString, const QMetaObject *> dictionaryOfArrayProperties(const QObject *model);
[[nodiscard]] QHash<QString, QString> dictionaryOfRenamedProperties(const QObject *model);
void configurePropertyWithDictionary(QObject *model, const QVariantMap &dictionary);
// The parsed JSON text; an invalid QVariant for text that is not JSON.
[[nodiscard]] QVariant dictionaryFromJSONString(const QString &json);
// A new model of that type filled from the dictionary; nested models and
// list elements are children of the model they are in.
[[nodiscard]] QObject *modelFromDictionary(const QMetaObject &type, const QVariantMap &dictionary,
                                           QObject *parent = nullptr);

template <typename T>
[[nodiscard]] T *wk_modelFromDictionary(const QVariantMap &dictionary)
{
    auto *model = new T;
    configurePropertyWithDictionary(model, dictionary);
    return model;
}

template <typename T>
[[nodiscard]] T *wk_modelFromJSONString(const QString &json)
{
    return wk_modelFromDictionary<T>(dictionaryFromJSONString(json).toMap());
}

} // namespace WKModel
