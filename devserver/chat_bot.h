#pragma once
// The messaging service's bot: it answers as the service account
// (kServiceAccount), under the visitor's application key, so that a person
// can try every kind of message the chat shows. Off unless made (on in
// vlk_devserver; tests make one when they want it).
//
// - A visitor who logs in and has had nothing from the service account yet
//   gets the greeting: a robot menu ("msgtype" "choice") of the items below.
// - A menu item sent back brings its kind: a text, a picture (painted here),
//   a voice (seed/chat_bot_voice.amr, 2 s), a video (Motion-JPEG in AVI,
//   made here, with its first frame as the picture), a location, an order
//   card, a track card, a transfer hint ("weichat" "ctrlType"
//   "TransferToKfHint" with "label" in "ctrlArgs") or a rating invitation
//   ("inviteEnquiry"). "菜单" brings the menu again; any other text an echo
//   and the menu.
// - The command "TransferToKf" is answered with a text.
// - A rating reply ("ctrlType" "enquiry") marks its invitation answered
//   ("enable" in its "weichat") before the visitor's send is acknowledged,
//   so a reload after the acknowledgement shows it answered; a text thanks.
//
// Answers go out after the acknowledgement of what they answer (the next
// turn of the event loop).

#include "devserver/chat_service.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

namespace devserver {

class ChatBot final : public QObject
{
    Q_OBJECT
public:
    explicit ChatBot(ChatService &service, QObject *parent = nullptr);
    ~ChatBot() override;

    // The menu's title and items, in order.
    [[nodiscard]] static QString menuTitle();
    [[nodiscard]] static QStringList menuItems();
    // The voice file's bytes (empty when the seed file is missing).
    [[nodiscard]] static QByteArray voiceBytes();
    // A Motion-JPEG AVI of `frames` frames at `fps`, and its first frame.
    [[nodiscard]] static QByteArray makeVideo(QSize size, int frames, int fps, QByteArray *firstFrameJpeg = nullptr);

    // Sends the greeting menu to `visitor` of `appKey` now.
    void greet(const QString &appKey, const QString &visitor);

private:
    void onClientMessage(const QString &appKey, const QJsonObject &record);
    void onLoggedIn(const QString &appKey, const QString &account);
    void answer(const QString &appKey, const QString &visitor, const QString &text);
    void markInvitationAnswered(const QString &appKey, const QString &visitor, const QJsonObject &reply);

    ChatService &m_service;
    int m_serial = 0;
};

} // namespace devserver
