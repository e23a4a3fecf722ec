#pragma once
// The "content" of the version reply. Keys it does not know are ignored.

#include <QJsonObject>
#include <QString>

class AppUpdateDetail final
{
public:
    QString version;     // newest published version, dotted
    QString old_version;
    QString force;       // "1" when the update is compulsory
    QString address;
    QString title;       // alert title
    QString content;     // alert message (release notes)

    // Sets the fields from `dictionary` by key: a text as it is, a number in
    // its text form; any other value leaves the field as it was.
    void setValuesForKeysWithDictionary(const QJsonObject &dictionary);

    // Fills the record from `dictionary` as setValuesForKeysWithDictionary
    // does: only the keys it declares are set.
    void initWithDictionary(const QJsonObject &dictionary) { setValuesForKeysWithDictionary(dictionary); }
    // A new record filled through initWithDictionary.
    [[nodiscard]] static AppUpdateDetail newsWithDictionary(const QJsonObject &dictionary);
};
