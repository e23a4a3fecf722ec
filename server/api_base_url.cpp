/*
 * ApiBaseUrl prefers an installed override; the other two only return their build-time texts.
 */
#include "server/api_base_url.h"

#include "platform/net/base_url.h"

QString BuiltInApiBaseUrl()
{
    return QStringLiteral(VLK_API_BASE_URL);
}

QString TestServerBaseUrl()
{
    return QStringLiteral(VLK_TEST_SERVER_BASE_URL);
}

QString ApiBaseUrl()
{
    if (const auto url = platform::installedBaseUrlOverride())
        return *url;
    return BuiltInApiBaseUrl();
}
