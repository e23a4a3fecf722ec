/*
 * Keeps one lazily made MessageReadManager that acts as the photo browser's data source and tracks
 * the playing voice model. showBrowserWithImages turns a variant list into PhotoItems.
 * photoNavigationController wraps the shared browser in a navigation controller and reloads it,
 * and the browser then pulls the count and each item back through the data-source methods. The
 * voice methods flip isPlaying flags on message models and report the previous and new model
 * through the completion; starting playback is left to the caller.
 */
#include "chat/side/message_read_manager.h"

#include "chat/model/chat_message_ext_keys.h"
#include "chat/voice/device_manager.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/services/im/im_client.h"

#include <QImage>
#include <QPixmap>
#include <QUrl>

namespace chat {

namespace {
MessageReadManager *g_manager = nullptr;
} // namespace

MessageReadManager *MessageReadManager::defaultManager()
{
    // Made on the main thread on first use, like every chat object.
    if (!g_manager)
        g_manager = new MessageReadManager;
    return g_manager;
}

void MessageReadManager::resetForTests()
{
    // Tests then get a fresh instance with no photos, no browser and no playing model.
    delete g_manager;
    g_manager = nullptr;
}

MessageReadManager::~MessageReadManager()
{
    // A navigation controller not presented is still ours.
    if (m_navigation && m_navigation->parent() == this)
        delete m_navigation.data();
}

PhotoBrowser *MessageReadManager::photoBrowser()
{
    if (!m_browser) {
        // The manager is both data source and parent, so the browser stays with the manager until
        // something reparents it.
        auto *browser = new PhotoBrowser(this, this);
        browser->displayActionButton = true;
        browser->displayNavArrows = true;
        browser->displaySelectionButtons = false;
        browser->alwaysShowControls = false;
        browser->zoomPhotosToFill = true;
        browser->enableGrid = false;
        browser->startOnGrid = false;
        browser->setCurrentPhotoIndex(0);
        m_browser = browser;
    }
    return m_browser;
}

kit::NavigationController *MessageReadManager::photoNavigationController()
{
    // Once presented the controller belongs to the screen that presents it;
    // a dismissal releases it (deleted later) and a new one is made.
    if (m_navigation && m_navigation->parent() != this && !m_navigation->presentingViewController())
        m_navigation = nullptr;
    if (!m_navigation) {
        // The browser went with the controller that held it.
        if (m_browser && m_browser->parent() != this)
            m_browser = nullptr;
        auto *navigation = new kit::NavigationController(photoBrowser(), this);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
        navigation->navigationBar()->setBarTintColor(kit::theme::kPhotoBar);
        m_navigation = navigation;
    }
    // Runs on every call, so the browser picks up any photos set by showBrowserWithImages since it
    // was last shown.
    photoBrowser()->reloadData();
    return m_navigation;
}

kit::Window *MessageReadManager::keyWindow()
{
    // Cached in a QPointer: once that window is deleted, the next call asks the application again.
    if (!m_keyWindow)
        m_keyWindow = kit::Application::shared().keyWindow();
    return m_keyWindow;
}

void MessageReadManager::showBrowserWithImages(const QVariantList &imageArray)
{
    // Only a non-empty list replaces the photos; an empty one leaves the previous pictures in
    // place.
    if (imageArray.isEmpty())
        return;
    m_photos.clear();
    for (const QVariant &entry : imageArray) {
        // A QPixmap is converted to a QImage; any other type, such as a string holding an address,
        // is dropped, so the list can end up shorter than the input.
        switch (entry.metaType().id()) {
        case QMetaType::QImage:
            m_photos.append({entry.value<QImage>(), {}});
            break;
        case QMetaType::QPixmap:
            m_photos.append({entry.value<QPixmap>().toImage(), {}});
            break;
        case QMetaType::QUrl:
            m_photos.append({{}, entry.toUrl()});
            break;
        default:
            break;
        }
    }
}

int MessageReadManager::numberOfPhotosInPhotoBrowser(PhotoBrowser *)
{
    return int(m_photos.size());
}

std::optional<PhotoItem> MessageReadManager::photoBrowser_photoAtIndex(PhotoBrowser *, int index)
{
    // An index out of range returns nothing, which the browser shows as no picture.
    if (index < 0 || index >= m_photos.size())
        return std::nullopt;
    return m_photos.at(index);
}

bool MessageReadManager::prepareMessageAudioModel_updateViewCompletion(const MessageModelPtr &messageModel,
                                                                       const UpdateViewCompletion &updateCompletion,
                                                                       platform::ImClient *client)
{
    // A null or non-voice model leaves every flag untouched, skips the completion and returns
    // false.
    if (!messageModel || messageModel->type != platform::kImBodyVoice)
        return false;
    const MessageModelPtr previous = audioMessageModel;
    audioMessageModel = messageModel;
    MessageModelPtr current;
    bool play = false;
    // Tapping the model that is playing stops it: the model is no longer remembered, the device
    // stops playing and the completion gets a null current.
    if (messageModel->isPlaying) {
        messageModel->isPlaying = false;
        audioMessageModel = nullptr;
        EMCDDeviceManager::sharedInstance().stopPlaying();
    } else {
        messageModel->isPlaying = true;
        // Example: with A playing, tapping B unmarks A, passes (A, B) to the completion and
        // returns true.
        if (previous && previous != messageModel)
            previous->isPlaying = false;
        if (!messageModel->isPlayed) {
            messageModel->isPlayed = true;
            const platform::ImMessagePtr &message = messageModel->message;
            // The flag is written only when the message has an ext that lacks it; a message
            // without an ext is marked played in memory but is not stored.
            if (message && message->ext && !ChatMessageExtKeys::isPlayed(message->ext)) {
                // The ext is copied, changed and assigned back as a whole rather than edited in
                // place.
                QJsonObject ext = *message->ext;
                ext.insert(QLatin1StringView(ChatMessageExtKeys::kIsPlayed), true);
                message->ext = ext;
                (client ? *client : platform::ImClient::shared()).updateMessageExtToDB(message);
            }
        }
        current = messageModel;
        play = true;
    }
    if (updateCompletion)
        updateCompletion(previous, current);
    return play;
}

MessageModelPtr MessageReadManager::stopMessageAudioModel()
{
    if (!audioMessageModel || audioMessageModel->type != platform::kImBodyVoice)
        return nullptr;
    // The remembered model is cleared even when it was not flagged as playing, but it is returned
    // only if it was.
    MessageModelPtr answer = audioMessageModel->isPlaying ? audioMessageModel : nullptr;
    audioMessageModel->isPlaying = false;
    audioMessageModel = nullptr;
    return answer;
}

} // namespace chat
