// vlk_chatmedia: the chat's camera and video player over Qt Multimedia and
// its widgets (chat/screen/chat_media_plugin.h).

#include "chat/screen/chat_media_plugin.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

// The camera's picture with a shutter below it; the first capture (or its
// failure) is reported once.
class CameraView final : public QWidget
{
public:
    // Builds the preview above a shutter button, ties the camera, the capture and the preview
    // together through one session, and starts the camera at once.
    explicit CameraView(std::function<void(const QImage &)> captured) : m_captured(std::move(captured))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *preview = new QVideoWidget(this);
        layout->addWidget(preview, 1);
        auto *shutter = new QPushButton(QStringLiteral("拍照"), this);
        shutter->setObjectName(QStringLiteral("shutter"));
        shutter->setMinimumHeight(44);
        layout->addWidget(shutter);
        // The system's default video input is used; its failures arrive through errorOccurred.
        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        m_capture = new QImageCapture(this);
        m_session.setCamera(m_camera);
        m_session.setImageCapture(m_capture);
        m_session.setVideoOutput(preview);
        // Every outcome, whether a captured image or either error, ends in report, so the callback
        // sees a null image on failure.
        connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage &image) { report(image); });
        connect(m_capture, &QImageCapture::errorOccurred, this, [this] { report(QImage()); });
        connect(m_camera, &QCamera::errorOccurred, this, [this] { report(QImage()); });
        connect(shutter, &QPushButton::clicked, this, [this] {
            // A press while capture is not ready counts as a failure rather than waiting.
            if (m_capture->isReadyForCapture())
                m_capture->capture();
            else
                report(QImage());
        });
        m_camera->start();
    }

private:
    // The callback is taken out before the camera stops and before it runs, so later captures or
    // errors find it empty and return: the caller hears at most once.
    void report(const QImage &image)
    {
        if (!m_captured)
            return;
        const auto captured = std::exchange(m_captured, {});
        m_camera->stop();
        captured(image);
    }

    std::function<void(const QImage &)> m_captured;
    QMediaCaptureSession m_session;
    QCamera *m_camera;
    QImageCapture *m_capture;
};

class VideoView final : public QVideoWidget
{
public:
    explicit VideoView(const QString &path)
    {
        // The player is a member, so it goes with the widget; the file starts playing as soon as
        // the view is built.
        m_player.setVideoOutput(this);
        m_player.setSource(QUrl::fromLocalFile(path));
        m_player.play();
    }

private:
    QMediaPlayer m_player;
};

class ChatMediaPluginImpl final : public QObject, public chat::ChatMediaPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLK_CHAT_MEDIA_PLUGIN_IID)
    Q_INTERFACES(chat::ChatMediaPlugin)
public:
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }
    QWidget *createCameraView(std::function<void(const QImage &)> captured) override
    {
        // With no video input there is no view, and the callback is never run.
        if (!hasCamera())
            return nullptr;
        return new CameraView(std::move(captured));
    }
    QWidget *createVideoView(const QString &path) override { return new VideoView(path); }
};

} // namespace

#include "chat_media_plugin.moc"
