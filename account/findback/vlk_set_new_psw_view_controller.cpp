/*
 * Runs the second recovery screen: two password fields and a confirm button. confirm checks both
 * fields locally and sends the new password for the user name set before the screen was shown. The
 * server's answer arrives as a notification, and isOk reads it from the shared reply store. On
 * success isOk shows the server's message and pops the navigation stack back to its root.
 */
#include "account/findback/vlk_set_new_psw_view_controller.h"

#include "account/account_names.h"
#include "app/forms/alerts.h"
#include "app/forms/filled_button.h"
#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "server/notification_names.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_url_request.h"

#include <QLineEdit>

VLKSetNewPSWViewController::VLKSetNewPSWViewController(QObject *parent) : forms::FormScreen(parent) {}

void VLKSetNewPSWViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    m_passwordRow = addFieldRow(QStringLiteral("新密码"), QStringLiteral("请输入新密码"),
                                forms::FieldRow::Kind::Password, QStringLiteral("passwordTextField"));
    m_confirmRow = addFieldRow(QStringLiteral("确认密码"), QStringLiteral("请再次输入新密码"),
                               forms::FieldRow::Kind::Password, QStringLiteral("confirmPasswordTextField"));
    m_confirmButton = forms::makeMainButton(QStringLiteral("确定"));
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    addMainButton(m_confirmButton, 30);
    finishColumn();

    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kUpdatePasswordNotification), [this](const platform::Notification &) { isOk(); });
    views::setBackTitle(this);
}

QLineEdit *VLKSetNewPSWViewController::passwordTextField() const
{
    return m_passwordRow ? m_passwordRow->field() : nullptr;
}

QLineEdit *VLKSetNewPSWViewController::confirmPasswordTextField() const
{
    return m_confirmRow ? m_confirmRow->field() : nullptr;
}

void VLKSetNewPSWViewController::confirm()
{
    const QString password = passwordTextField()->text();
    const QString again = confirmPasswordTextField()->text();
    // Emptiness is checked before equality, so "abc" with an empty second field gets the
    // missing-text alert, not the mismatch one.
    if (password.isEmpty() || again.isEmpty()) {
        forms::showOneButtonAlert(account::kErrorTitle, QString::fromUtf8(kMissingText));
        return;
    }
    if (password != again) {
        forms::showOneButtonAlert(account::kErrorTitle, QString::fromUtf8(kPasswordsDifferText));
        return;
    }
    // m_userName is whatever setUserName last received, so it stays empty if no segue set it. The
    // second field is sent because it equals the first by this point.
    VLKUrlRequest::sharedManager()->updatePassword_password(m_userName, again);
}

void VLKSetNewPSWViewController::isOk()
{
    const updatePasswordInformation *store = updatePasswordInformation::sharedManager();
    const QString message = platform::textValue(store->content());
    // On status 0 the server's text is shown under the error title and the screen stays, so the
    // user can try again.
    if (store->status() == 0) {
        forms::showOneButtonAlert(account::kErrorTitle, message);
        return;
    }
    forms::showOneButtonAlert(account::kKindTitle, message);
    // Without a navigation controller, the alert is shown but the screen stays where it is.
    if (kit::NavigationController *stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}
