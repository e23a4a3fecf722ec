// Part of every test program. CTest names the plugins a program loads in the
// environment ($VLK_NETWORK_PLUGIN, ...); a program started by hand loads the
// same files the build made, those CMake passes as VLK_BUILT_PLUGINS
// ("VARIABLE=path|..."): each variable that is not set is set to its file as
// the application object is made, before anything loads a plugin.

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

namespace {

void useBuiltPlugins()
{
    for (const QByteArray &entry : QByteArray(VLK_BUILT_PLUGINS).split('|')) {
        const qsizetype equals = entry.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray variable = entry.left(equals);
        if (qEnvironmentVariableIsEmpty(variable.constData()))
            qputenv(variable.constData(), entry.mid(equals + 1));
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useBuiltPlugins)
