/*
 * Sets the organisation and application names that Qt derives data paths from, along with the
 * version, and separately the display name, which needs a QGuiApplication.
 */
#include "app/launch/application_names.h"

#include "app/version/app_version.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace launch {

namespace {
constexpr char kDisplayName[] = "岚舟汇";
} // namespace

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vlicai"));
    QCoreApplication::setApplicationName(QStringLiteral("vlk"));
    QCoreApplication::setApplicationVersion(version::builtInVersion());
}

void nameWindows()
{
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kDisplayName));
}

} // namespace launch
