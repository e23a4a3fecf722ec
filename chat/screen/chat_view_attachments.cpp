// ChatViewController's attachments: what a row shows fetched when it is not
// here yet (a picture's or video's thumbnail, a voice), and an attachment
// opened by a tap on its bubble: a voice played, a picture in the viewer, a
// video in the player, a place on the map.
#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/screen/chat_media_screens.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/message_read_manager.h"
#include "chat/voice/device_manager.h"
#include "platform/core/scheduler.h"
#include "platform/kit/navigation_controller.h"

namespace {

// Null when the model or its message is missing; otherwise whatever the message's firstBody()
// returns. Every handler here reads only this first body.
platform::ImMessageBody *firstBody(const MessageModelPtr &model)
{
    return model && model->message ? model->message->firstBody() : nullptr;
}

} // namespace

// --- fetching what a row shows --------------------------------------------------

void ChatViewController::downloadMessageAttachments(const MessageModelPtr &model)
{
    const platform::ImMessageBody *body = firstBody(model);
    // Without a first body or a client, nothing is fetched; the handlers below open with the same
    // guard.
    if (!body || !m_client)
        return;
    const platform::ImMessagePtr message = model->message;
    // Pictures and videos only need their thumbnail here, while a voice is fetched whole unless it
    // is already downloaded. Other body types fetch nothing.
    if (body->type == platform::kImBodyImage || body->type == platform::kImBodyVideo) {
        fetchMissingThumbnail(*body, message);
    } else if (body->type == platform::kImBodyVoice && body->downloadState != platform::kImDownloaded) {
        m_client->asyncFetchMessage(message);
    }
}

void ChatViewController::fetchMissingThumbnail(const platform::ImMessageBody &body,
                                               const platform::ImMessagePtr &message)
{
    // An already downloaded thumbnail means no fetch and no callback.
    if (body.thumbnailDownloadState == platform::kImDownloaded)
        return;
    // The reply can arrive after the screen is gone; the captured message lets the reload target
    // that row.
    QPointer<ChatViewController> self(this);
    m_client->asyncFetchMessageThumbnail(message, [self, message](const platform::ImMessagePtr &,
                                                                  const platform::ImResult &error) {
        if (!self)
            return;
        if (error)
            self->showHint(chat::localizedString("message.thumImageFail"));
        else
            self->reloadTableViewDataWithMessage(message);
    });
}

// --- opening an attachment ------------------------------------------------------

void ChatViewController::chatAudioCellBubblePressed(const MessageModelPtr &model)
{
    const platform::ImMessageBody *body = firstBody(model);
    if (!body || !m_client)
        return;
    // A voice not here yet is asked for: after a failure, and when no fetch
    // was ever started for it (the client joins a fetch under way instead of
    // starting a second one).
    if (body->downloadState == platform::kImDownloadFailed || body->downloadState == platform::kImDownloading) {
        showHint(chat::localizedString("message.downloadingAudio"));
        m_client->asyncFetchMessage(model->message);
        return;
    }
    // The type is checked only after the download state, so any body that is failed or downloading
    // gets fetched, and only voices go on to play.
    if (body->type != platform::kImBodyVoice)
        return;
    QPointer<ChatViewController> self(this);
    chat::MessageReadManager *reader = chat::MessageReadManager::defaultManager();
    // The read manager decides whether to play. Its callback reloads the table whenever either the
    // previous or the current model is set.
    const bool play = reader->prepareMessageAudioModel_updateViewCompletion(
        model,
        [self](const MessageModelPtr &previous, const MessageModelPtr &current) {
            if (self && (previous || current))
                self->reloadTable();
        },
        m_client);
    if (!play) {
        m_isPlayingAudio = false;
        return;
    }
    // The proximity sensor is on only while a voice plays; the completion turns it off.
    m_isPlayingAudio = true;
    chat::EMCDDeviceManager &devices = chat::EMCDDeviceManager::sharedInstance();
    (void)devices.enableProximitySensor();
    // The completion stops the reader on whatever thread it runs. It then posts the table reload,
    // the flag and the sensor to the main thread, where they are skipped if the screen has gone.
    devices.asyncPlayingWithPath_completion(body->localPath, [self](const chat::VoiceResult &) {
        chat::MessageReadManager::defaultManager()->stopMessageAudioModel();
        platform::Scheduler::instance().runOnMain([self] {
            if (!self)
                return;
            self->reloadTable();
            self->m_isPlayingAudio = false;
            (void)chat::EMCDDeviceManager::sharedInstance().disableProximitySensor();
        });
    });
}

void ChatViewController::chatImageCellBubblePressed(const MessageModelPtr &model)
{
    const platform::ImMessageBody *body = firstBody(model);
    if (!body || !m_client)
        return;
    const platform::ImMessagePtr message = model->message;
    QPointer<ChatViewController> self(this);
    // The full picture is fetched only once its thumbnail is here. Otherwise only the missing
    // thumbnail is asked for, and the viewer does not open.
    if (body->type == platform::kImBodyImage && body->thumbnailDownloadState == platform::kImDownloaded) {
        showHudInView(chat::localizedString("message.downloadingImage"));
        m_client->asyncFetchMessage(message, [self, model](const platform::ImMessagePtr &fetched,
                                                          const platform::ImResult &error) {
            if (!self)
                return;
            self->hideHud();
            QString path;
            if (!error) {
                const platform::ImMessageBody *fetchedBody = fetched ? fetched->firstBody() : nullptr;
                // With a fetched message, the path is its first body's local file; without one, it
                // is the model's own path. An error leaves it empty, which shows the failure hint.
                path = fetched ? (fetchedBody ? fetchedBody->localPath : QString()) : model->localPath;
            }
            if (path.isEmpty()) {
                self->showHint(chat::localizedString("message.imageFail"));
                return;
            }
            // Cleared so that the next viewWillAppear, on return from the viewer, does not scroll
            // to the bottom; that call sets it back.
            self->m_isScrollToBottom = false;
            chat::MessageReadManager *reader = chat::MessageReadManager::defaultManager();
            reader->showBrowserWithImages({QVariant::fromValue(QUrl::fromLocalFile(path))});
            self->presentViewController_animated_completion(reader->photoNavigationController(), true);
        });
        return;
    }
    if (body->type == platform::kImBodyImage || body->type == platform::kImBodyVideo)
        fetchMissingThumbnail(*body, message);
}

void ChatViewController::chatVideoCellPressed(const MessageModelPtr &model)
{
    if (!model || !model->message || !m_client)
        return;
    // The hud stays up until the reply. An error shows a hint, while an empty path closes the hud
    // silently.
    showHudInView(chat::localizedString("message.downloadingVideo"));
    QPointer<ChatViewController> self(this);
    m_client->asyncFetchMessage(model->message, [self, model](const platform::ImMessagePtr &fetched,
                                                              const platform::ImResult &error) {
        if (!self)
            return;
        self->hideHud();
        if (error) {
            self->showHint(chat::localizedString("message.videoFail"));
            return;
        }
        const platform::ImMessageBody *body = fetched ? fetched->firstBody() : nullptr;
        // The path is chosen as for pictures: from the fetched message's first body, or else from
        // the model.
        const QString path = fetched ? (body ? body->localPath : QString()) : model->localPath;
        if (!path.isEmpty())
            self->playVideoWithVideoPath(path);
    });
}

void ChatViewController::playVideoWithVideoPath(const QString &videoPath)
{
    // As with the viewer, returning from the player keeps the scroll position once.
    m_isScrollToBottom = false;
    presentViewController_animated_completion(new chat::MoviePlayerViewController(videoPath), true);
}

void ChatViewController::chatLocationCellBubblePressed(const MessageModelPtr &model)
{
    if (!model)
        return;
    // A coordinate that is no place on the earth opens no map.
    const chat::LocationCoordinate place{model->latitude, model->longitude};
    if (!place.isValid()) {
        showHint(chat::localizedString("location.fail"));
        return;
    }
    m_isScrollToBottom = false;
    auto *location = chat::LocationViewController::initWithLocation(place);
    // Without a navigation controller, the map screen is deleted unshown.
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(location, true);
    else
        delete location;
}
