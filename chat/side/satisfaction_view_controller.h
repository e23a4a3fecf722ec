#pragma once
// SatisfactionViewController: the rating screen the chat opens from a
// satisfaction invitation. The customer-service head, two texts, five stars
// (all filled, untouched) and a comment; "commit" needs a touch on the stars
// first (else the alert "satisfaction.alert"), then hands the delegate the
// reply {"ctrlArgs": the invitation's "ctrlArgs" plus "detail" (the comment,
// "" when none was typed) and "summary" (the whole stars, "0" to "5"),
// "ctrlType": "enquiry"} with the invitation's model, and pops the screen.
// An invitation without "weichat" "ctrlArgs", or no delegate, makes no
// reply; the screen pops all the same. Return in the comment ends editing
// and inserts nothing.
//
// sendSatisfactionReply() is what the chat screen does with the reply: a
// text message with an empty text and the ext {"weichat": reply}, sent
// unstored, so it never becomes a row, neither while its send is out nor
// after. removeStoredSatisfactionReplies() clears the replies that earlier
// versions stored (and one cut off by a quit left in the store for good).

#include "chat/model/message_model.h"
#include "chat/side/weak_delegate.h"

#include "platform/kit/view_controller.h"

#include <QJsonObject>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ImClient;
class ImageView;
} // namespace platform

namespace chat {

class CWStarRateView;

class SatisfactionDelegate
{
public:
    virtual ~SatisfactionDelegate() = default;
    virtual void commitSatisfactionWithExt_messageModel(const QJsonObject &ext, const MessageModelPtr &messageModel) = 0;
};

class SatisfactionViewController final : public kit::ViewController
{
    Q_OBJECT
public:
    explicit SatisfactionViewController(QObject *parent = nullptr);
    ~SatisfactionViewController() override;

    MessageModelPtr messageModel;
    // Held weakly: forgotten once `owner` (the delegate's object) is gone.
    void setDelegate(SatisfactionDelegate *delegate, QObject *owner);
    [[nodiscard]] SatisfactionDelegate *delegate() const;

    // The controls, each made on first use in this order.
    QWidget *bgView();
    platform::ImageView *headImage();
    QLabel *nickLabel();
    QLabel *textLabel();
    CWStarRateView *starRateView();
    QPlainTextEdit *textView();
    QPushButton *commitBtn();

    void setupBarButtonItem();
    void back();
    void commit();
    // The keyboard's frames before and after a change, in the view's
    // coordinates: arriving lifts the controls by 190, leaving puts them
    // back. The desktop posts no such change.
    void keyboardWillChangeFrame(const QRect &begin, const QRect &end);
    // The comment's edit of `text` in place of what it replaces: exactly a
    // line break ends editing (the keyboard goes) and is refused; anything
    // else is taken. Return in the comment asks it.
    bool textView_shouldChangeTextInRange_replacementText(QPlainTextEdit *textView, const QString &text);

    // The reply the screen builds from its invitation, stars and comment;
    // empty when the invitation has no "weichat" "ctrlArgs".
    [[nodiscard]] std::optional<QJsonObject> replyExt();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WeakDelegate<SatisfactionDelegate> m_delegate;
    QWidget *m_bgView = nullptr;
    platform::ImageView *m_headImage = nullptr;
    QLabel *m_nickLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    CWStarRateView *m_starRateView = nullptr;
    QPlainTextEdit *m_textView = nullptr;
    QPushButton *m_commitBtn = nullptr;
};

// Sends the satisfaction reply to `chatter` (the shared client unless given),
// never stored; `completion` (optional) gets whether it was delivered.
// Returns the message queued.
platform::ImMessagePtr sendSatisfactionReply(const QJsonObject &reply, const QString &chatter,
                                             const std::function<void(bool delivered)> &completion = {},
                                             platform::ImClient *client = nullptr);

// Removes from `client`'s store the visitor's satisfaction replies (ext
// "weichat" "ctrlType" "enquiry") of the conversation with `chatter`,
// whatever their delivery state; once per client and chatter, the first time
// the chat reads that conversation, before anything shows it.
void removeStoredSatisfactionReplies(platform::ImClient &client, const QString &chatter);

} // namespace chat
