#pragma once
// The errors of the chat's voice recording and playing: a message text as the
// domain and a code, as the completions of EMCDDeviceManager and its two
// wrappers hand them over (nothing when all went well).

#include <QString>
#include <optional>

namespace chat {

struct VoiceError
{
    QString domain;
    int code = 0;

    friend bool operator==(const VoiceError &, const VoiceError &) = default;
};

// Nothing, or what went wrong.
using VoiceResult = std::optional<VoiceError>;

namespace voice_errors {

inline VoiceError recordingNotOver() { return {QStringLiteral("Record voice is not over yet"), -102}; }
inline VoiceError fileNameMissing() { return {QStringLiteral("File name not exist"), 1010}; }
inline VoiceError recorderFailed() { return {QStringLiteral("Failed to initialize AVAudioRecorder"), 1038}; }
inline VoiceError recordingNotBegun() { return {QStringLiteral("Recording has not yet begun"), -103}; }
inline VoiceError recordingTooShort() { return {QStringLiteral("Recording time is too short"), -100}; }
inline VoiceError conversionFailed() { return {QStringLiteral("File format conversion failed"), -101}; }
inline VoiceError filePathMissing() { return {QStringLiteral("File path not exist"), 1010}; }
inline VoiceError playerFailed() { return {QStringLiteral("Failed to initialize AVAudioPlayer"), 1038}; }
inline VoiceError playFailed() { return {QStringLiteral("Play failure"), 1040}; }

} // namespace voice_errors

// `path` with its file extension (if any) replaced by `extension`.
[[nodiscard]] QString voicePathWithExtension(const QString &path, const QString &extension);

} // namespace chat
