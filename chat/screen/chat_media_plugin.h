#pragma once
// The interface of the chat's media plugin (vlk_chatmedia), in Qt and
// standard types only: the camera and the video player come from Qt
// Multimedia and its widgets, which the plugin brings, so that neither is
// mapped at start-up; it is loaded the first time the chat takes a picture
// or plays a video. Tests put fakes of the same interface in its place.
// Main thread only.

#include <QImage>
#include <QString>
#include <QWidget>
#include <QtPlugin>
#include <functional>

namespace chat {

class ChatMediaPlugin
{
public:
    virtual ~ChatMediaPlugin() = default;
    // Whether the system lists a camera.
    [[nodiscard]] virtual bool hasCamera() = 0;
    // A view of the default camera with a shutter button, owned by the
    // caller; `captured` is called once with the picture taken, or with a
    // null image when taking it failed. nullptr when no camera opens.
    [[nodiscard]] virtual QWidget *createCameraView(std::function<void(const QImage &)> captured) = 0;
    // A view that plays the video file at `path` from its start, owned by
    // the caller.
    [[nodiscard]] virtual QWidget *createVideoView(const QString &path) = 0;
};

// The environment variable that names the plugin file; otherwise it is
// looked for next to the program.
inline constexpr char kChatMediaPluginVariable[] = "VLK_CHATMEDIA_PLUGIN";

// The plugin, loaded on the first call (the reason is logged once when it
// cannot be), or the one put in its place; nullptr without either.
[[nodiscard]] ChatMediaPlugin *chatMediaPlugin();
// Puts `plugin` (not owned) in place of the loaded one; nullptr goes back
// to loading (tests).
void setChatMediaPlugin(ChatMediaPlugin *plugin);

} // namespace chat

#define VLK_CHAT_MEDIA_PLUGIN_IID "vlicai.vlk.ChatMediaPlugin/1.0"
Q_DECLARE_INTERFACE(chat::ChatMediaPlugin, VLK_CHAT_MEDIA_PLUGIN_IID)
