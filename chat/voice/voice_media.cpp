/*
 * Holds a single LazyPlugin for the voice media plugin, set up with its environment variable,
 * library name and failure text. Both accessors forward to that one object.
 */
#include "chat/voice/voice_media.h"

#include "chat/voice/voice_media_plugin.h"
#include "platform/core/plugin_loader.h"

namespace chat {

namespace {

platform::LazyPlugin<VoiceMediaPlugin> media({kVoiceMediaPluginVariable, "vlk_voicemedia", "voice media plugin",
                                              "Voice messages cannot be recorded or played"});

} // namespace

QString voiceMediaPluginPath()
{
    return media.path();
}

VoiceMediaPlugin *voiceMediaPlugin()
{
    return media.instance();
}

} // namespace chat
