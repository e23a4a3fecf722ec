#pragma once
// Our own plugins: a heavy library (Qt WebEngine, Qt Multimedia, Qt SQL)
// lives behind an interface of Qt types in a plugin that is loaded the first
// time it is needed, by whichever thread asks first, and kept for the
// process (never unloaded). The file is the one the plugin's environment
// variable names, or else its base name next to the executable (without a
// suffix QPluginLoader tries the platform's own, ".so"). A plugin that does
// not load, or is not of the interface, is said once as a warning
// ("<what is lost>: the <name> <file> did not load: <why>" / "is not ours")
// and its users get nullptr; a load is logged with its time.

#include <QObject>
#include <QString>

#include <mutex>

namespace platform {

struct PluginDescription
{
    const char *variable; // the environment variable naming the file
    const char *baseName; // the file next to the executable, without suffix
    const char *name;     // as the log names it: "web engine plugin"
    const char *withoutIt; // what is lost when it is missing: "Web pages cannot be shown"
};

[[nodiscard]] QString pluginPath(const PluginDescription &plugin);
// Loads the plugin's file and answers its instance when `isOurs` accepts it,
// nullptr otherwise (said as a warning). Each call loads again: callers hold
// the answer (LazyPlugin).
[[nodiscard]] QObject *loadPlugin(const PluginDescription &plugin, bool (*isOurs)(QObject *));

template <class Interface>
class LazyPlugin final
{
    Q_DISABLE_COPY_MOVE(LazyPlugin)
public:
    constexpr explicit LazyPlugin(const PluginDescription &description) : m_description(description) {}

    [[nodiscard]] QString path() const { return pluginPath(m_description); }
    // The plugin, loaded on the first call; nullptr when it is missing.
    [[nodiscard]] Interface *instance()
    {
        std::call_once(m_once, [this] {
            m_instance = qobject_cast<Interface *>(loadPlugin(
                m_description, [](QObject *object) { return qobject_cast<Interface *>(object) != nullptr; }));
        });
        return m_instance;
    }

private:
    const PluginDescription m_description;
    std::once_flag m_once;
    Interface *m_instance = nullptr;
};

} // namespace platform
