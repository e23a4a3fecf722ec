// ChatViewController's sending: texts and faces from the input bar, the
// more panel's pictures (the photo library, the camera) and place, the
// commodity card, and a failed message sent again. Every message but the
// place goes out with the visitor's ext of the screen's queue type.
#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/core/em_im_helper.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/chat_send_helper.h"
#include "chat/screen/chat_media_screens.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/view_controller_hud.h"
#include "platform/kit/navigation_controller.h"

using namespace Qt::StringLiterals;
namespace Keys = ChatMessageExtKeys;

namespace {

// What the camera entry says when the system lists no camera.
constexpr char kNoCameraHint[] = "没有可用的相机";

} // namespace

// --- sending --------------------------------------------------------------------

std::optional<QJsonObject> ChatViewController::getWeiChat() const
{
    // Asks the free function of the same name for the visitor ext, from the screen's queue type
    // and the helper's nickname; the result may be empty, and each sender below passes it on as it
    // is.
    return ::getWeiChat(m_saleType, EMIMHelper::defaultHelper()->nickname());
}

void ChatViewController::sendTextMessage(const QString &text)
{
    // Each sender hands the content, the conversation's chatter, the group flag, encryption off,
    // the ext and the client to ChatSendHelper, and gives what comes back to addMessage.
    addMessage(ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
        text, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendImageMessage(const QImage &image)
{
    addMessage(ChatSendHelper::sendImageMessageWithImage_toUsername_isChatGroup_requireEncryption_ext(
        image, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendVideoMessage(const platform::ImMessageBody &video)
{
    addMessage(ChatSendHelper::sendVideo_toUsername_isChatGroup_requireEncryption_ext(
        video, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendAudioMessage(const platform::ImMessageBody &voice)
{
    addMessage(ChatSendHelper::sendVoice_toUsername_isChatGroup_requireEncryption_ext(
        voice, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendLocationLatitude_longitude_andAddress(double latitude, double longitude,
                                                                   const QString &address)
{
    // The place alone passes std::nullopt, so it carries no visitor ext.
    addMessage(ChatSendHelper::sendLocationLatitude_longitude_address_toUsername_isChatGroup_requireEncryption_ext(
        latitude, longitude, address, m_conversation.chatter(), m_isChatGroup, false, std::nullopt, m_client));
}

void ChatViewController::sendCommodityMessageWithInfo(const QJsonObject &info)
{
    // An order card when the info names an order, else a browsing track.
    const bool order = info.contains(QLatin1StringView(Keys::kOrderTitle));
    // The card takes whichever of title, order title, description and price the info has; for
    // example {title, price, image name} has no order title, so ext's msgtype becomes {track:
    // {title, price}}.
    QJsonObject card;
    for (const char *key : {Keys::kTitle, Keys::kOrderTitle, Keys::kDesc, Keys::kPrice}) {
        if (info.contains(QLatin1StringView(key)) && (order || qstrcmp(key, Keys::kOrderTitle) != 0))
            card.insert(QLatin1StringView(key), info.value(QLatin1StringView(key)));
    }
    // With no visitor ext, the card's ext starts as an empty object instead.
    QJsonObject ext = getWeiChat().value_or(QJsonObject());
    ext.insert(QLatin1StringView(Keys::kMsgtype),
               QJsonObject{{QLatin1StringView(order ? Keys::kOrder : Keys::kTrack), card}});
    // The image name is inserted even when the info lacks it, and then it is an empty string.
    ext.insert(QLatin1StringView(Keys::kImageName), info.value(QLatin1StringView(Keys::kImageName)).toString());
    // The fixed body goes out as a text message; the card itself travels in ext.
    addMessage(ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
        u"客服图文混排消息"_s, m_conversation.chatter(), m_isChatGroup, false, ext, m_client));
}

void ChatViewController::didSendText(const QString &text)
{
    // Empty text is dropped; text of only spaces still goes out.
    if (!text.isEmpty())
        sendTextMessage(text);
}

// --- the more panel -------------------------------------------------------------

void ChatViewController::moreViewPhotoAction(chat::DXChatBarMoreView *)
{
    // The keyboard is put away before the picker comes up.
    keyBoardHidden();
    pickImage(int(chat::ImagePickerController::SourceType::PhotoLibrary));
}

void ChatViewController::moreViewTakePicAction(chat::DXChatBarMoreView *)
{
    keyBoardHidden();
    // Without a camera, the hint is shown in place of the picker.
    if (!chat::ImagePickerController::instance().isSourceTypeAvailable(
            chat::ImagePickerController::SourceType::Camera)) {
        showHint(QString::fromUtf8(kNoCameraHint));
        return;
    }
    pickImage(int(chat::ImagePickerController::SourceType::Camera));
}

void ChatViewController::moreViewLocationAction(chat::DXChatBarMoreView *)
{
    keyBoardHidden();
    // The location screen reports back to this screen; with no navigation controller to push it
    // on, it is deleted at once rather than left without an owner.
    auto *location = new chat::LocationViewController;
    location->setDelegate(this, this);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(location, true);
    else
        delete location;
}

void ChatViewController::pickImage(int source)
{
    // The picker's callbacks may come after this screen is gone; the QPointer turns them into
    // no-ops then.
    QPointer<ChatViewController> self(this);
    chat::ImagePickerController::instance().present(
        this, chat::ImagePickerController::SourceType(source),
        [self](const QString &path, const QImage &image) {
            if (self)
                self->imagePickerController_didFinishPickingMediaWithInfo(path, image);
        },
        [self] {
            if (self)
                self->imagePickerControllerDidCancel();
        });
}

void ChatViewController::imagePickerController_didFinishPickingMediaWithInfo(const QString &path, const QImage &image)
{
    // The picker's image is used when it has one, else the file at path is read; a picture that
    // still fails to load shows the image-failure hint and nothing is sent.
    const QImage picture = image.isNull() ? readPictureFile(path) : image;
    if (picture.isNull())
        showHint(chat::localizedString("message.imageFail"));
    else
        sendImageMessage(picture);
}

// Cancelling sends nothing and needs no cleanup.
void ChatViewController::imagePickerControllerDidCancel()
{
}

// --- sending again --------------------------------------------------------------

void ChatViewController::resendMessage(const MessageModelPtr &model)
{
    // A null model, a model without a message, or no client leaves everything as it is.
    if (!model || !model->message || !m_client)
        return;
    reloadTable();
    // A message that failed in an earlier run goes out again with the
    // visitor description in its order, as a first send would.
    m_client->setKeyOrder(extKeyOrder());
    m_client->asyncResendMessage(model->message);
}
