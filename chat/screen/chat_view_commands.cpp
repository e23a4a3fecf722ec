// ChatViewController's answers to the agents' commands: the transfer to a
// human agent (a command message; the hint is marked "hasTransfer" once it
// is acknowledged) and the satisfaction rating (its screen, and the reply
// it commits).
#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/side/satisfaction_view_controller.h"
#include "platform/core/log.h"
#include "platform/kit/navigation_controller.h"

using namespace Qt::StringLiterals;
namespace Keys = ChatMessageExtKeys;

namespace {

constexpr char kTransferAction[] = "TransferToKf";

} // namespace

// --- the agents' commands -------------------------------------------------------

void ChatViewController::transferTapped(const MessageModelPtr &model)
{
    VLK_DLOG(u"--- 转人工 ---"_s);
    if (m_isSendingTransferCMD || !model || !model->message)
        return;
    const std::optional<QJsonObject> args = Keys::ctrlArgs(model->message->ext);
    if (!args)
        return;
    QJsonObject sent = *args;
    sent.remove(QLatin1StringView(Keys::kLabel));
    sendTransferCmdMessage_messageModel(
        QJsonObject{{QLatin1StringView(Keys::kWeichat), QJsonObject{{QLatin1StringView(Keys::kCtrlArgs), sent}}}},
        model);
}

void ChatViewController::sendTransferCmdMessage_messageModel(const QJsonObject &ext, const MessageModelPtr &model)
{
    if (!m_client || !model || !model->message)
        return;
    m_isSendingTransferCMD = true;
    auto command = std::make_shared<platform::ImMessage>();
    command->to = m_conversation.chatter();
    command->conversationChatter = m_conversation.chatter();
    platform::ImMessageBody body;
    body.type = platform::kImBodyCommand;
    body.action = QString::fromLatin1(kTransferAction);
    command->bodies = {body};
    command->ext = ext;
    // The hint's "hasTransfer" is written on the main thread when the command
    // is acknowledged, also when the screen has gone by then: the client
    // finds the hint again by its id. Only the reload needs the screen.
    QPointer<ChatViewController> self(this);
    QPointer<platform::ImClient> client(m_client);
    const QString hintId = model->message->messageId;
    m_client->asyncSendMessage(command, [self, client, hintId](const platform::ImMessagePtr &,
                                                               const platform::ImResult &error) {
        if (self)
            self->m_isSendingTransferCMD = false;
        if (error) {
            if (self)
                self->showHint(chat::localizedString("transferToKf.fail"));
            return;
        }
        if (!client)
            return;
        const platform::ImMessagePtr hint = client->messageWithId(hintId);
        if (hint && updateTransferMessageExt(*client, hint) && self)
            self->reloadTable();
    });
}

bool ChatViewController::updateTransferMessageExt(platform::ImClient &client, const platform::ImMessagePtr &message)
{
    if (!message)
        return false;
    QJsonObject ext = message->ext.value_or(QJsonObject());
    ext.insert(QLatin1StringView(Keys::kHasTransfer), true);
    message->ext = ext;
    return client.updateMessageExtToDB(message);
}

void ChatViewController::satisfactionTapped(const MessageModelPtr &model)
{
    if (!model)
        return;
    auto *rating = new chat::SatisfactionViewController;
    rating->messageModel = model;
    rating->setDelegate(this, this);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(rating, true);
    else
        delete rating;
}

void ChatViewController::commitSatisfactionWithExt_messageModel(const QJsonObject &ext, const MessageModelPtr &)
{
    if (!m_client)
        return;
    // The reply never shows as a row: it is sent unstored.
    QPointer<ChatViewController> self(this);
    chat::sendSatisfactionReply(
        ext, m_conversation.chatter(),
        [self](bool delivered) {
            if (delivered && self)
                self->reloadTable();
        },
        m_client);
}
