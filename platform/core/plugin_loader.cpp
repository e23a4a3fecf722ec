#include "platform/core/plugin_loader.h"

#include "platform/core/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPluginLoader>

namespace platform {

QString pluginPath(const PluginDescription &plugin)
{
    const QString configured = qEnvironmentVariable(plugin.variable);
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(plugin.baseName);
}

QObject *loadPlugin(const PluginDescription &plugin, bool (*isOurs)(QObject *))
{
    QElapsedTimer clock;
    clock.start();
    // The loader is kept for the process: the plugin is never unloaded.
    const QString path = pluginPath(plugin);
    auto *loader = new QPluginLoader(path, qApp);
    QObject *instance = loader->instance();
    if (!instance || !isOurs(instance)) {
        // A file that is not there leaves the loader without a name: the
        // warning says where it was looked for.
        const QString file = loader->fileName().isEmpty() ? path : loader->fileName();
        qWarning("%s: the %s %s %s", plugin.withoutIt, plugin.name, qPrintable(file),
                 instance ? "is not ours" : qPrintable(QStringLiteral("did not load: ") + loader->errorString()));
        return nullptr;
    }
    VLK_DLOG(QStringLiteral("%1 loaded in %2 ms").arg(QLatin1StringView(plugin.name)).arg(clock.elapsed()));
    return instance;
}

} // namespace platform
