/*
 * Hands out the chat media plugin: a replacement set by setChatMediaPlugin() wins, otherwise the
 * lazily loaded plugin is used. Setting nullptr goes back to the loaded one.
 */
#include "chat/screen/chat_media_plugin.h"

#include "platform/core/plugin_loader.h"

namespace chat {

namespace {

platform::LazyPlugin<ChatMediaPlugin> loaded({kChatMediaPluginVariable, "vlk_chatmedia", "chat media plugin",
                                              "The chat cannot use a camera or play videos"});

ChatMediaPlugin *&replacement()
{
    static ChatMediaPlugin *plugin = nullptr;
    return plugin;
}

} // namespace

ChatMediaPlugin *chatMediaPlugin()
{
    return replacement() ? replacement() : loaded.instance();
}

void setChatMediaPlugin(ChatMediaPlugin *plugin)
{
    replacement() = plugin;
}

} // namespace chat
