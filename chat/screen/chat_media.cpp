#include "chat/screen/chat_media_plugin.h"

#include "platform/core/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPluginLoader>

namespace chat {

namespace {

constexpr char kPluginBaseName[] = "vlk_chatmedia";

ChatMediaPlugin *&replacement()
{
    static ChatMediaPlugin *plugin = nullptr;
    return plugin;
}

ChatMediaPlugin *loaded()
{
    static bool tried = false;
    static ChatMediaPlugin *plugin = nullptr;
    if (tried)
        return plugin;
    tried = true;
    QString path = qEnvironmentVariable(kChatMediaPluginVariable);
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(kPluginBaseName);
    QElapsedTimer clock;
    clock.start();
    // The loader is kept for the process: the plugin is never unloaded.
    auto *loader = new QPluginLoader(path, qApp);
    QObject *instance = loader->instance();
    plugin = qobject_cast<ChatMediaPlugin *>(instance);
    if (!plugin) {
        qWarning("The chat cannot use a camera or play videos: the chat media plugin %s %s",
                 qPrintable(loader->fileName()),
                 instance ? "is not ours" : qPrintable(QStringLiteral("did not load: ") + loader->errorString()));
        return nullptr;
    }
    VLK_DLOG(QStringLiteral("chat media plugin loaded in %1 ms").arg(clock.elapsed()));
    return plugin;
}

} // namespace

ChatMediaPlugin *chatMediaPlugin()
{
    return replacement() ? replacement() : loaded();
}

void setChatMediaPlugin(ChatMediaPlugin *plugin)
{
    replacement() = plugin;
}

} // namespace chat
