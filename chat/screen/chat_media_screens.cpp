/*
 * Implements the chat's picture sources and its video screen. The picker is reached through
 * instance(), which returns an installed replacement or a static desktop picker. The desktop
 * picker answers the photo library with a file dialog and the camera with a CameraViewController.
 * Camera and video views come from the chat media plugin, and each screen falls back to an empty
 * stretch when the plugin or its view is missing.
 */
#include "chat/screen/chat_media_screens.h"

#include "chat/screen/chat_media_plugin.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace chat {

using namespace Qt::StringLiterals;

namespace {

ImagePickerController *&currentPicker()
{
    static ImagePickerController *picker = nullptr;
    return picker;
}

QPushButton *barButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setMinimumHeight(44);
    button->setStyleSheet(u"QPushButton { color: white; background: %1; border: none; font-size: 16px; }"_s.arg(
        kit::css(kit::theme::kMediaButton)));
    return button;
}

} // namespace

ImagePickerController &ImagePickerController::instance()
{
    // The installed picker is not owned and must outlive its use; setInstance(nullptr) brings this
    // one back.
    static DesktopImagePickerController desktop;
    return currentPicker() ? *currentPicker() : desktop;
}

void ImagePickerController::setInstance(ImagePickerController *picker)
{
    currentPicker() = picker;
}

bool DesktopImagePickerController::isSourceTypeAvailable(SourceType source)
{
    if (source == SourceType::PhotoLibrary)
        return true;
    ChatMediaPlugin *media = chatMediaPlugin();
    return media && media->hasCamera();
}

void DesktopImagePickerController::present(kit::ViewController *from, SourceType source, Picked picked,
                                           std::function<void()> cancelled)
{
    if (source == SourceType::PhotoLibrary) {
        // The dialog gets the presenter's view as its parent only when that view is already
        // loaded; otherwise it has no parent.
        const QString path = QFileDialog::getOpenFileName(from && from->isViewLoaded() ? from->view() : nullptr,
                                                          u"选择图片"_s, QString(),
                                                          u"图片 (*.jpg *.jpeg *.png *.gif *.bmp *.webp)"_s);
        if (path.isEmpty())
            cancelled();
        else
            picked(path, QImage());
        return;
    }
    // A taken picture reaches `picked` with an empty path, so callers tell it apart from a chosen
    // file by the path.
    auto *camera = new CameraViewController(
        [picked](const QImage &image) { picked(QString(), image); }, std::move(cancelled));
    camera->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
    // Without a presenter, the camera screen is deleted unshown.
    if (from)
        from->presentViewController_animated_completion(camera, true);
    else
        delete camera;
}

CameraViewController::CameraViewController(std::function<void(const QImage &)> captured,
                                           std::function<void()> cancelled)
    : m_captured(std::move(captured)), m_cancelled(std::move(cancelled))
{
}

QWidget *CameraViewController::loadView()
{
    auto *view = new QWidget;
    view->setStyleSheet(u"background: black;"_s);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    // The plugin's view may report after this screen is gone, hence the guarded pointer.
    QPointer<CameraViewController> self(this);
    ChatMediaPlugin *media = chatMediaPlugin();
    QWidget *camera = media ? media->createCameraView([self](const QImage &image) {
        if (!self || !self->m_captured)
            return;
        // Taking and clearing both callbacks means only the first report counts. The screen
        // dismisses itself before the caller hears of the picture.
        const auto captured = std::exchange(self->m_captured, {});
        self->m_cancelled = {};
        self->dismissViewControllerAnimated_completion(true);
        captured(image);
    })
                            : nullptr;
    if (camera)
        layout->addWidget(camera, 1);
    else
        layout->addStretch(1);
    QPushButton *cancel = barButton(u"取消"_s, view);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Clearing the capture first means a picture arriving after cancel is dropped.
        m_captured = {};
        const auto cancelled = std::exchange(m_cancelled, {});
        dismissViewControllerAnimated_completion(true);
        if (cancelled)
            cancelled();
    });
    return view;
}

MoviePlayerViewController::MoviePlayerViewController(QString path) : m_path(std::move(path))
{
    setModalPresentationStyle(kit::ModalPresentationStyle::FullScreen);
}

QWidget *MoviePlayerViewController::loadView()
{
    auto *view = new QWidget;
    view->setStyleSheet(u"background: black;"_s);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    // The button is added before the video, so it sits above it.
    QPushButton *doneButton = barButton(u"完成"_s, view);
    layout->addWidget(doneButton);
    ChatMediaPlugin *media = chatMediaPlugin();
    // A null view from the plugin leaves a black stretch below the button.
    if (QWidget *video = media ? media->createVideoView(m_path) : nullptr)
        layout->addWidget(video, 1);
    else
        layout->addStretch(1);
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    // The back keys close it as "完成" does.
    kit::closesOnEscape(view, [this] { done(); }, kit::PanelKeys::Leave);
    return view;
}

void MoviePlayerViewController::done()
{
    dismissViewControllerAnimated_completion(true);
}

} // namespace chat
