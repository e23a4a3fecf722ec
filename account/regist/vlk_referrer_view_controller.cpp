#include "account/regist/vlk_referrer_view_controller.h"

#include "account/account_names.h"
#include "app/forms/alerts.h"
#include "app/forms/filled_button.h"
#include "app/views/table_view_controller.h"
#include "platform/core/values.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/reply_stores_sso.h"
#include "server/session_cookies.h"
#include "server/vlk_url_request.h"

VLKReferrerViewController::VLKReferrerViewController(QObject *parent) : forms::FormScreen(parent) {}

void VLKReferrerViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    m_referrerRow = addFieldRow(QStringLiteral("推荐人"), QStringLiteral("请输入推荐人手机号（选填）"),
                                forms::FieldRow::Kind::Digits, QStringLiteral("referrerTextField"));
    forms::FilledButton *finish = forms::makeMainButton(QStringLiteral("完成"));
    finish->setObjectName(QStringLiteral("registFinished"));
    connect(finish, &QPushButton::clicked, this, [this] { registFinished(); });
    addMainButton(finish, 30);
    QPushButton *staff = forms::makeLinkButton(QStringLiteral("我是员工，进入员工通道"));
    staff->setObjectName(QStringLiteral("staffOnlyButton"));
    connect(staff, &QPushButton::clicked, this, [this] { staffOnlyButton(); });
    addButton(staff, 12);
    finishColumn();

    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(kIntroducerNotification),
                       [this](const platform::Notification &) { RegisterIsOk(); });
    center.addObserver(this, QString::fromUtf8(kAutoLoginAfterRegisterNotification),
                       [this](const platform::Notification &) { loginIsOk(); });
    views::setBackTitle(this);
}

QLineEdit *VLKReferrerViewController::referrerTextField() const
{
    return m_referrerRow ? m_referrerRow->field() : nullptr;
}

void VLKReferrerViewController::registFinished()
{
    // An empty field is sent as the empty text: the server then binds no one.
    const QString referrer = referrerTextField() ? referrerTextField()->text() : QString();
    VLKUrlRequest::sharedManager()->introducer(referrer.isNull() ? QStringLiteral("") : referrer);
}

void VLKReferrerViewController::staffOnlyButton()
{
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kStaffOnlySegue));
}

bool VLKReferrerViewController::isOnTop() const
{
    const kit::NavigationController *stack = navigationController();
    return stack && stack->topViewController() == this;
}

void VLKReferrerViewController::RegisterIsOk()
{
    // Replies meant for this screen find it on top: the referrer binding
    // posts the same notification, and a second tap's replies come after
    // the screen has moved on.
    if (!isOnTop())
        return;
    const introducerInformation *store = introducerInformation::sharedManager();
    if (store->status() == 0) {
        forms::showOneButtonAlert(account::kErrorTitle, platform::alertMessage(store->content()));
        return;
    }
    // Sender 1: the reply posts "注册后自动登录", which a sign-in screen
    // further down the stack ignores.
    VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(
        m_userDic.value(QStringLiteral("userName")).toString(),
        m_userDic.value(QStringLiteral("userPassword")).toString(), std::nullopt, 1);
}

void VLKReferrerViewController::loginIsOk()
{
    if (!isOnTop() || loginInformation::sharedManager()->status() == 0)
        return;
    // Registration from a web page never passes the sign-in screen, which
    // otherwise archives the session cookies; without them a restart would
    // restore a signed-in user the server no longer knows.
    SessionCookies::archiveSessionCookies();
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kNextSegue));
}
