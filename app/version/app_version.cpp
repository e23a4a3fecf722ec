/*
 * Reports the running program's version: the application object's version when one is set, else
 * the compile-time VLK_APP_VERSION, which defaults to "1.0.0".
 */
#include "app/version/app_version.h"

#include <QCoreApplication>

#ifndef VLK_APP_VERSION
#define VLK_APP_VERSION "1.0.0"
#endif

namespace version {

QString builtInVersion()
{
    return QStringLiteral(VLK_APP_VERSION);
}

QString appShortVersion()
{
    const QString set = QCoreApplication::applicationVersion();
    return set.isEmpty() ? builtInVersion() : set;
}

} // namespace version
