#include "chat/voice/voice_media.h"

#include "chat/voice/voice_media_plugin.h"
#include "platform/core/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPluginLoader>

#include <mutex>

namespace chat {

namespace {

constexpr char kPluginBaseName[] = "vlk_voicemedia";

} // namespace

QString voiceMediaPluginPath()
{
    const QString configured = qEnvironmentVariable(kVoiceMediaPluginVariable);
    if (!configured.isEmpty())
        return configured;
    // Without a suffix QPluginLoader tries the platform's own (".so").
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(kPluginBaseName);
}

VoiceMediaPlugin *voiceMediaPlugin()
{
    static VoiceMediaPlugin *plugin = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        QElapsedTimer clock;
        clock.start();
        // The loader is kept for the process: the plugin is never unloaded.
        auto *loader = new QPluginLoader(voiceMediaPluginPath(), qApp);
        QObject *instance = loader->instance();
        plugin = qobject_cast<VoiceMediaPlugin *>(instance);
        if (!plugin) {
            qWarning("Voice messages cannot be recorded or played: the voice media plugin %s %s",
                     qPrintable(loader->fileName()),
                     instance ? "is not ours" : qPrintable(QStringLiteral("did not load: ") + loader->errorString()));
            return;
        }
        VLK_DLOG(QStringLiteral("voice media plugin loaded in %1 ms").arg(clock.elapsed()));
    });
    return plugin;
}

} // namespace chat
