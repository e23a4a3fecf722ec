#pragma once
// The referrer binding: a signed-in user who gave no referrer at registration
// may enter the invite code of the friend who invited them, once. The screen
// first asks whether a referrer is set (then it shows that code, which cannot
// change); otherwise it checks the typed code and sends it.
//
// The user's own user id counts as an own code beside the check reply's
// invite code: a friend's code is a user id, so the user's own would bind the
// user as their own referrer.

#include "app/views/base_view_controller.h"
#include "rewards/invite/invite_records.h"
#include "server/request_managers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>

class InvitationViewController final : public BaseViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvitationViewController)
public:
    static inline constexpr char kTitle[] = "我的推荐人";
    static inline constexpr char kSetTitle[] = "您已填写邀请码（邀请码不可更改）:";

    explicit InvitationViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Action of the submit button.
    void send();
    // Observer of "设置推荐人": acts on a reply to this screen's own request
    // only, and shows the code that request sent.
    void RegisterIsOk();

    QWidget *InvitationView = nullptr;
    QLabel *InvitationTitle = nullptr;
    QLabel *InvitationLabel = nullptr;
    QLineEdit *InvitationTextField = nullptr;
    QPushButton *submitButton = nullptr;

    [[nodiscard]] const InviteCheckInformation &inviteInfo() const { return m_inviteInfo; }

private:
    void requestInviteCheckData();
    void loadBaseView();
    void showReferrer(const QString &code);

    std::optional<InviteCheckManager> m_manager;
    InviteCheckInformation m_inviteInfo;
    // The code sent by the request whose reply is being handled now.
    std::optional<QString> m_answeredCode;
};
