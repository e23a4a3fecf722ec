#include "platform/services/device_info.h"

namespace platform {

namespace {
QString &installed()
{
    static QString version;
    return version;
}
} // namespace

QString systemVersion()
{
    return installed().isEmpty() ? QString::fromLatin1(kDefaultSystemVersion) : installed();
}

void setSystemVersion(const QString &version)
{
    installed() = version;
}

} // namespace platform
