#pragma once
// What the chat screen presents for pictures and videos: the image picker
// (the photo library is a file dialog of pictures on the desktop, the
// camera a screen over the chat media plugin) behind an interface that
// tests replace, and the movie player screen.

#include "platform/kit/view_controller.h"

#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace chat {

class ImagePickerController
{
    Q_DISABLE_COPY_MOVE(ImagePickerController)
public:
    enum class SourceType { PhotoLibrary, Camera };
    // Either a file to read or a picture taken (`image` set).
    using Picked = std::function<void(const QString &path, const QImage &image)>;

    ImagePickerController() = default;
    virtual ~ImagePickerController() = default;

    static ImagePickerController &instance();
    static void setInstance(ImagePickerController *picker); // not owned; nullptr restores the desktop one

    [[nodiscard]] virtual bool isSourceTypeAvailable(SourceType source) = 0;
    // Offers pictures of `source` over `from`; exactly one of `picked` and
    // `cancelled` is called, on the main thread.
    virtual void present(kit::ViewController *from, SourceType source, Picked picked,
                         std::function<void()> cancelled) = 0;
};

// The desktop's picker: a file dialog of pictures, and the camera screen.
class DesktopImagePickerController final : public ImagePickerController
{
public:
    bool isSourceTypeAvailable(SourceType source) override;
    void present(kit::ViewController *from, SourceType source, Picked picked,
                 std::function<void()> cancelled) override;
};

// The camera of the chat media plugin with a shutter and "取消": dismisses
// itself, then reports one picture (a null one when taking it failed) or the
// cancel.
class CameraViewController final : public kit::ViewController
{
    Q_OBJECT
public:
    CameraViewController(std::function<void(const QImage &)> captured, std::function<void()> cancelled);

protected:
    QWidget *loadView() override;

private:
    std::function<void(const QImage &)> m_captured;
    std::function<void()> m_cancelled;
};

// A video file played full screen, with "完成" to close it (as Esc, Alt+Left
// and the Back key do); a black screen when the chat media plugin is missing.
class MoviePlayerViewController final : public kit::ViewController
{
    Q_OBJECT
public:
    explicit MoviePlayerViewController(QString path);
    [[nodiscard]] QString contentPath() const { return m_path; }
    void done();

protected:
    QWidget *loadView() override;

private:
    QString m_path;
};

} // namespace chat
