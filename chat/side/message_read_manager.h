#pragma once
// MessageReadManager: the one object that shows pictures full screen and
// remembers which voice message is playing.
//
// Pictures: showBrowserWithImages() fills `photos` (an image or a URL each;
// other entries skipped; an empty list changes nothing); the caller then
// presents photoNavigationController(), which is made laid over the screen
// (kit::ModalPresentationStyle::OverFullScreen) with the viewer
// (photo_browser.h) as its root, and remade once a dismissal has deleted it.
// Every read of it makes the viewer reload.
//
// Voice: prepareMessageAudioModel_updateViewCompletion() marks the tapped
// voice model playing (and the one before not playing), or stops it when it
// was playing; the first play of a message writes "isPlayed" YES into its
// ext and the client's store. stopMessageAudioModel() ends the play state.
// Main thread only.

#include "chat/model/message_model.h"
#include "chat/side/photo_browser.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace kit {
class NavigationController;
class Window;
} // namespace kit

namespace platform {
class ImClient;
}

namespace chat {

class MessageReadManager final : public QObject, public PhotoBrowserDataSource
{
    Q_OBJECT
public:
    using UpdateViewCompletion = std::function<void(const MessageModelPtr &previous, const MessageModelPtr &current)>;

    static MessageReadManager *defaultManager();
    // Tests: forgets the shared instance (the next call makes a new one).
    static void resetForTests();

    [[nodiscard]] QList<PhotoItem> &photos() { return m_photos; }
    PhotoBrowser *photoBrowser();
    kit::NavigationController *photoNavigationController();
    [[nodiscard]] kit::Window *keyWindow();

    MessageModelPtr audioMessageModel;

    // Entries: QImage, QPixmap or QUrl (a file or a remote address).
    void showBrowserWithImages(const QVariantList &imageArray);

    int numberOfPhotosInPhotoBrowser(PhotoBrowser *browser) override;
    std::optional<PhotoItem> photoBrowser_photoAtIndex(PhotoBrowser *browser, int index) override;

    // YES when the caller is to start playing `messageModel`. The client is
    // the shared one unless given.
    bool prepareMessageAudioModel_updateViewCompletion(const MessageModelPtr &messageModel,
                                                       const UpdateViewCompletion &updateCompletion,
                                                       platform::ImClient *client = nullptr);
    // The model that was playing, or null.
    MessageModelPtr stopMessageAudioModel();

private:
    MessageReadManager() = default;
    ~MessageReadManager() override;

    QList<PhotoItem> m_photos;
    QPointer<PhotoBrowser> m_browser;
    QPointer<kit::NavigationController> m_navigation;
    QPointer<kit::Window> m_keyWindow;
};

} // namespace chat
