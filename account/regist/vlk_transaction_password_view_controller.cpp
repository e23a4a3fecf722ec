/*
 * Asks for the trade password twice and stores it on the server, then opens the referrer screen.
 * The confirm tap checks both entries with account::checkTradePasswords: Nothing returns silently,
 * PasswordsDiffer shows an alert, and Send requests setPayPassword and shows a waiting toast. The
 * reply notification brings control to TransactionPasswordIsOk, which passes m_userDic through the
 * "referrer" segue on success. userDic has to be set before that segue, because
 * prepareForSegue_sender only hands on what it is given.
 */
#include "account/regist/vlk_transaction_password_view_controller.h"

#include "account/account_names.h"
#include "account/regist/regist_rules.h"
#include "account/regist/vlk_referrer_view_controller.h"
#include "app/forms/alerts.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/storyboard.h"
#include "server/notification_names.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_url_request.h"

VLKTransactionPasswordViewController::VLKTransactionPasswordViewController(QObject *parent)
    : forms::FormScreen(parent)
{
    // The bottom bar stays hidden while this screen is on a navigation stack.
    setHidesBottomBarWhenPushed(true);
}

void VLKTransactionPasswordViewController::viewDidLoad()
{
    m_passwordRow = addFieldRow(QStringLiteral("交易密码"), QStringLiteral("请输入交易密码"),
                                forms::FieldRow::Kind::Password, QStringLiteral("transactionPasswordTextField"));
    m_againRow = addFieldRow(QStringLiteral("确认密码"), QStringLiteral("请再次输入交易密码"),
                             forms::FieldRow::Kind::Password, QStringLiteral("reconfirmTransactionPSWTextField"));
    forms::FilledButton *confirm = forms::makeMainButton(QStringLiteral("确定"));
    confirm->setObjectName(QStringLiteral("registButton"));
    connect(confirm, &QPushButton::clicked, this, [this] { registButton(); });
    addMainButton(confirm, 30);
    finishColumn();

    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kSetPayPasswordNotification),
        [this](const platform::Notification &) { TransactionPasswordIsOk(); });
    views::setBackTitle(this);
}

void VLKTransactionPasswordViewController::viewWillAppear(bool)
{
    // The title is set on each appearance rather than once at load.
    setTitle(QString::fromUtf8(kTitle));
}

QLineEdit *VLKTransactionPasswordViewController::transactionPasswordTextField() const
{
    return m_passwordRow ? m_passwordRow->field() : nullptr;
}

QLineEdit *VLKTransactionPasswordViewController::reconfirmTransactionPSWTextField() const
{
    return m_againRow ? m_againRow->field() : nullptr;
}

void VLKTransactionPasswordViewController::registButton()
{
    // Only the first entry is sent; the second exists only for the comparison.
    const QString password = transactionPasswordTextField()->text();
    switch (account::checkTradePasswords(password, reconfirmTransactionPSWTextField()->text())) {
    case account::TradePasswordCheck::Nothing:
        return;
    case account::TradePasswordCheck::PasswordsDiffer:
        forms::showOneButtonAlert(account::kErrorTitle, QString::fromUtf8(kPasswordsDifferText));
        return;
    case account::TradePasswordCheck::Send:
        break;
    }
    VLKUrlRequest::sharedManager()->setPayPassword(password);
    HudToast::showMessage(QString::fromUtf8(kWaitingText));
}

void VLKTransactionPasswordViewController::TransactionPasswordIsOk()
{
    // Hidden first, since the toast from registButton has to go on success and on refusal alike.
    HudToast::hideHUD();
    const setPayPasswordInformation *store = setPayPasswordInformation::sharedManager();
    if (store->status() == 0) {
        forms::showOneButtonAlert(account::kErrorTitle, platform::textValue(store->content()));
        return;
    }
    // m_userDic goes as the sender; prepareForSegue_sender converts it back with toMap.
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kReferrerSegue), m_userDic);
}

void VLKTransactionPasswordViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    if (segue.identifier() != QLatin1String(account::kReferrerSegue))
        return;
    if (auto *referrer = qobject_cast<VLKReferrerViewController *>(segue.destinationViewController()))
        referrer->setUserDic(sender.toMap());
}
