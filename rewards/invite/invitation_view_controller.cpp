/*
 * Lets a signed-in user bind a referrer's invite code once. viewDidLoad builds the field, the
 * submit button and a hidden panel, starts the check request and observes the introducer
 * notification. The check reply fills m_inviteInfo, and loadBaseView then either shows the bound
 * code or leaves the entry controls. send checks the typed code and sends it, and the request's
 * completion records the sent code. RegisterIsOk, run on the notification, acts only while such a
 * code is recorded and consumes it.
 */
#include "rewards/invite/invitation_view_controller.h"

#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "rewards/invite/invite_names.h"
#include "rewards/invite/invite_rules.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QVBoxLayout>
#include <utility>

using namespace rewards::invite;

namespace {

// A one-button notice; its tag tells the empty-code case from the own-code case.
void tipAlert(const QString &message, int tag)
{
    kit::AlertView alert(QStringLiteral("温馨提示"), message, nullptr, QStringLiteral("确定"));
    alert.setTag(tag);
    alert.show();
}

} // namespace

InvitationViewController::InvitationViewController(QObject *parent) : BaseViewController(parent) {}

void InvitationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    view()->setObjectName(QStringLiteral("invitationScreen"));
    view()->setAttribute(Qt::WA_StyledBackground);
    view()->setStyleSheet(QStringLiteral("#invitationScreen{background:%1;}").arg(kit::css(kit::theme::kBackground)));
    auto *column = new QVBoxLayout(view());
    column->setContentsMargins(15, 20, 15, 20);
    column->setSpacing(15);

    // The widgets are made without a parent; adding them to the column, which is installed on
    // view(), reparents them.
    InvitationTextField = new QLineEdit;
    InvitationTextField->setObjectName(QStringLiteral("InvitationTextField"));
    InvitationTextField->setPlaceholderText(QStringLiteral("请输入好友的邀请码"));
    InvitationTextField->setMinimumHeight(44);
    InvitationTextField->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:none;padding:0 10px;"
                                                      "font-size:15px;}"));
    column->addWidget(InvitationTextField);
    submitButton = new QPushButton(QStringLiteral("提交"));
    submitButton->setObjectName(QStringLiteral("submitButton"));
    submitButton->setMinimumHeight(44);
    submitButton->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                               "border-radius:5px;font-size:17px;}")
                                    .arg(kit::css(kit::theme::kAccent)));
    connect(submitButton, &QPushButton::clicked, this, [this] { send(); });
    column->addWidget(submitButton);

    InvitationView = new QWidget;
    InvitationView->setObjectName(QStringLiteral("InvitationView"));
    auto *panel = new QVBoxLayout(InvitationView);
    panel->setContentsMargins(0, 0, 0, 0);
    InvitationTitle = kit::makeLabel({});
    InvitationTitle->setObjectName(QStringLiteral("InvitationTitle"));
    panel->addWidget(InvitationTitle);
    InvitationLabel = kit::makeLabel({});
    InvitationLabel->setObjectName(QStringLiteral("InvitationLabel"));
    InvitationLabel->setMinimumHeight(44);
    InvitationLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(InvitationView);
    panel->addWidget(InvitationLabel);
    column->addStretch(1);
    // The panel stays hidden until the check reply shows a referrer, so the field and button are
    // what the user first sees.
    InvitationView->hide();

    requestInviteCheckData();
    InvitationLabel->setStyleSheet(QStringLiteral("QLabel{border:1px solid %1;background:white;"
                                                  "font-size:17px;}")
                                       .arg(kit::css(kit::theme::kFieldBorder)));
    // Every introducer post reaches this observer, the registration screen's included;
    // RegisterIsOk filters out replies that are not this screen's.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kIntroducerNotification), [this](const platform::Notification &) { RegisterIsOk(); });
    views::setBackTitle(this);
}

void InvitationViewController::requestInviteCheckData()
{
    HudToast::showMessage(QStringLiteral("正在加载,请稍后"));
    // emplace destroys any earlier manager and builds a fresh one for each check.
    m_manager.emplace();
    m_inviteInfo = InviteCheckInformation();
    QPointer<InvitationViewController> self(this);
    m_manager->getInvestChecksuccess([self](const QJsonValue &content) {
        if (!self)
            return;
        const QJsonObject check = content.toObject();
        // The raw JSON values are kept; hasReferrer judges the uid, and the code is used only as
        // an own code in send.
        self->m_inviteInfo.invite_uid = check.value(QLatin1String("invite_uid"));
        self->m_inviteInfo.invite_code = check.value(QLatin1String("invite_code"));
        HudToast::hideHUD();
        self->loadBaseView();
    });
}

void InvitationViewController::loadBaseView()
{
    // With a referrer, showReferrer shows the uid's text and hides the entry controls; without
    // one, only the panel is hidden.
    if (hasReferrer(m_inviteInfo.invite_uid))
        showReferrer(platform::textValue(m_inviteInfo.invite_uid));
    else
        InvitationView->hide();
}

void InvitationViewController::showReferrer(const QString &code)
{
    kit::setPlainText(InvitationTitle, QString::fromUtf8(kSetTitle));
    kit::setPlainText(InvitationLabel, code);
    InvitationView->show();
    // The code cannot change once set.
    InvitationTextField->hide();
    submitButton->hide();
}

void InvitationViewController::send()
{
    InvitationTextField->clearFocus();
    const QString typed = InvitationTextField->text();
    // The check reply's invite code and the user's id both go in as own codes, so typing either of
    // them is refused before any request.
    const QStringList ownCodes{platform::textValue(m_inviteInfo.invite_code),
                               platform::textValue(VLKUser::shareUser()->user_id())};
    switch (checkReferrer(typed, ownCodes)) {
    case ReferrerCheck::Empty:
        tipAlert(QStringLiteral("您还未输入邀请码"), kEmptyInviteCodeAlertTag);
        return;
    case ReferrerCheck::OwnCode:
        tipAlert(QStringLiteral("您不能填写自己的邀请码"), kOwnInviteCodeAlertTag);
        return;
    case ReferrerCheck::Send:
        break;
    }
    // The reply is told apart by its own request: the registration's
    // referrer screen posts the same notification, and the field may have
    // been retyped by the time the reply comes.
    QPointer<InvitationViewController> self(this);
    // The typed code is captured by value, so the recorded code is the one sent, even if the field
    // is retyped before the reply.
    VLKUrlRequest::sharedManager()->introducer(typed, [self, typed] {
        if (self)
            self->m_answeredCode = typed;
    });
}

void InvitationViewController::RegisterIsOk()
{
    // Only a reply to this screen's own request, with the code it sent.
    const std::optional<QString> code = std::exchange(m_answeredCode, std::nullopt);
    if (!code)
        return;
    const introducerInformation *store = introducerInformation::sharedManager();
    // A nonzero status shows the store's message as a success and locks the screen to the sent
    // code; zero shows it as an error and leaves the field for another try.
    if (store->status() != 0) {
        HudToast::showSuccess(platform::textValue(store->content()));
        showReferrer(*code);
    } else {
        HudToast::showError(platform::textValue(store->content()));
    }
}
