#pragma once
// The voice media plugin (vlk_voicemedia: Qt Multimedia, opencore-amrnb and
// the chat's converter), loaded the first time the chat needs it. It is
// looked for at $VLK_VOICEMEDIA_PLUGIN (a file path) or else next to the
// executable; when it cannot be loaded the reason is logged once and the
// chat's recordings and plays fail while the rest of the application goes on.

#include <QString>

namespace chat {

class VoiceMediaPlugin;

inline constexpr char kVoiceMediaPluginVariable[] = "VLK_VOICEMEDIA_PLUGIN";

// The plugin, loaded on the first call; nullptr when it cannot be.
[[nodiscard]] VoiceMediaPlugin *voiceMediaPlugin();
// Where the plugin is looked for.
[[nodiscard]] QString voiceMediaPluginPath();

} // namespace chat
