/*
 * Fills an update record's six text fields from a JSON dictionary, by key.
 */
#include "app/version/app_update_detail.h"

#include "platform/core/values.h"

namespace {

void take(const QJsonObject &dictionary, const char *key, QString &field)
{
    const QJsonValue value = dictionary.value(QLatin1String(key));
    // Only strings and numbers are taken, with numbers turned into text by platform::describe; a
    // missing key or any other type leaves the field as it was.
    if (value.isString() || value.isDouble())
        field = platform::describe(value);
}

} // namespace

void AppUpdateDetail::setValuesForKeysWithDictionary(const QJsonObject &dictionary)
{
    take(dictionary, "version", version);
    take(dictionary, "old_version", old_version);
    take(dictionary, "force", force);
    take(dictionary, "address", address);
    take(dictionary, "title", title);
    take(dictionary, "content", content);
}

AppUpdateDetail AppUpdateDetail::newsWithDictionary(const QJsonObject &dictionary)
{
    AppUpdateDetail detail;
    detail.initWithDictionary(dictionary);
    return detail;
}
