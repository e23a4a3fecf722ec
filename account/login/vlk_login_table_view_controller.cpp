/*
 * Runs the sign-in screen as a grouped table of one-row sections: name, password, and a code
 * section that counts only while m_codeRowShown is true. The three cells are made once in
 * buildRows and handed out by section number; showCodeRow changes the flag and reloads the table.
 * loginNow checks the form with checkLoginForm and sends the request. requestCallback then either
 * asks for the account summary and clears the stored count, or stores the server's failure count
 * and may reveal the code row. userInfoIsOK ends a successful sign-in by popping the screen.
 */
#include "account/login/vlk_login_table_view_controller.h"

#include "account/account_names.h"
#include "account/login/login_rules.h"
#include "app/forms/regular.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/alerts.h"
#include "app/forms/field_row.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "platform/core/values.h"
#include "platform/core/notification_center.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/reply_stores_sso.h"
#include "server/session_cookies.h"
#include "server/vlk_url_request.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using forms::FieldCell;
using forms::FieldRow;
using forms::FilledButton;

VLKLoginTableViewController::VLKLoginTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    // The tab bar stays hidden while the screen is on its stack.
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

void VLKLoginTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // The flag is reset on each load, so the code button follows the phone rule until a code reply
    // changes it.
    m_ButtonClickIsOK = true;
    buildRows();

    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(kLoginNotification),
                       [this](const platform::Notification &) { requestCallback(); });
    center.addObserver(this, QString::fromUtf8(kUserInfoNotification),
                       [this](const platform::Notification &) { userInfoIsOK(); });
    center.addObserver(this, QString::fromUtf8(kSendLoginSmsNotification),
                       [this](const platform::Notification &) { LoginSms(); });

    // This uses whatever m_faulse holds at load; viewWillAppear reads the stored count and applies
    // the rule again.
    showCodeRow(account::needsCodeRow(m_faulse));
    views::setBackTitle(this);
    // The bar item and the footer link both lead to the same registration segue.
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withTitle(QStringLiteral("注册"), [this] { registButton(); }));
}

void VLKLoginTableViewController::buildRows()
{
    platform::TableView *table = tableView();
    table->setBackgroundColor(kit::theme::kBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);

    // Static rows: each keeps its own identifier, so the table parks them
    // instead of dropping them while the code row is hidden.
    m_nameCell = new forms::FieldCell(QStringLiteral("userName"), QStringLiteral("账号"), QStringLiteral("请输入手机号"),
                               forms::FieldRow::Kind::Digits, table);
    m_passwordCell = new forms::FieldCell(QStringLiteral("password"), QStringLiteral("密码"), QStringLiteral("请输入密码"),
                                   forms::FieldRow::Kind::Password, table);
    m_codeCell = new forms::FieldCell(QStringLiteral("code"), QStringLiteral("验证码"), QStringLiteral("请输入验证码"),
                               forms::FieldRow::Kind::Digits, table);
    m_codeCell->setObjectName(QStringLiteral("identifyCodeCell"));
    for (forms::FieldCell *cell : {m_nameCell.data(), m_passwordCell.data(), m_codeCell.data()})
        cell->hide();
    userNameTextField()->setObjectName(QStringLiteral("userNameTextField"));
    userPasswordTextField()->setObjectName(QStringLiteral("userPasswordTextField"));
    identifyCodeTextField()->setObjectName(QStringLiteral("identifyCodeTextField"));

    // The code button sits inside the code cell's row, so it leaves the screen together with the
    // code section.
    forms::FilledButton *codeButton = m_codeCell->row()->addButton(QString::fromUtf8(forms::kGetCodeTitle));
    codeButton->setObjectName(QStringLiteral("identifyCodeButton"));
    connect(codeButton, &QPushButton::clicked, this, [this, codeButton] { identifyCodeButton(codeButton); });
    // Name edits drive the code-button rule; password and code edits only write back into their
    // own fields.
    connect(userNameTextField(), &QLineEdit::textChanged, this, [this](const QString &text) { userNumberTextView(text); });
    connect(userPasswordTextField(), &QLineEdit::textChanged, this,
            [this](const QString &text) { userPasswordTextView(text); });
    connect(identifyCodeTextField(), &QLineEdit::textChanged, this,
            [this](const QString &text) { identifyCodeTextField(text); });

    table->setTableFooterView(makeFooter());
    // The login button is registered as the table's default button after the footer that holds it
    // has been made.
    kit::setDefaultButton(table, m_loginButton);
}

QWidget *VLKLoginTableViewController::makeFooter()
{
    auto *footer = new QWidget;
    // The footer takes the screen's width and a fixed height of 150.
    footer->resize(kit::Application::shared().screenSize().width(), 150);
    m_loginButton = forms::makeMainButton(QString::fromUtf8(kTitle), footer);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    // The button passes itself in, so loginNow can recolour it.
    connect(m_loginButton, &QPushButton::clicked, this, [this] { loginNow(m_loginButton); });

    QPushButton *forgot = forms::makeLinkButton(QStringLiteral("忘记密码?"), footer);
    forgot->setObjectName(QStringLiteral("fogotPasswordButton"));
    connect(forgot, &QPushButton::clicked, this, [this] { fogotPasswordButton(); });
    QPushButton *regist = forms::makeLinkButton(QStringLiteral("没有账号？快速注册"), footer);
    regist->setObjectName(QStringLiteral("registNow"));
    connect(regist, &QPushButton::clicked, this, [this] { registNow(); });

    auto *links = new QHBoxLayout;
    links->addWidget(forgot);
    links->addStretch(1);
    links->addWidget(regist);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(15, 30, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(m_loginButton);
    layout->addLayout(links);
    layout->addStretch(1);
    return footer;
}

void VLKLoginTableViewController::viewWillAppear(bool)
{
    // The count is read again from settings each time the screen appears. For example, a stored
    // "6" gives 6, which is at least 5, so the table shows three sections.
    m_faulse = account::storedFaulse(platform::SettingsStore::standard());
    showCodeRow(account::needsCodeRow(m_faulse));
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kHideNavigationBarNotification),
                                                       QStringLiteral("3"));
    if (kit::NavigationController *stack = navigationController())
        stack->navigationBar()->setBackgroundAlpha(1.0);
}

void VLKLoginTableViewController::viewWillDisappear(bool)
{
    // Cookies are archived on every departure, whether the sign-in succeeded or not.
    SessionCookies::archiveSessionCookies();
}

void VLKLoginTableViewController::showCodeRow(bool shown)
{
    m_codeRowShown = shown;
    // A reload is needed so the table asks for the section count again and adds or drops the code
    // section.
    tableView()->reloadData();
}

QLineEdit *VLKLoginTableViewController::userNameTextField() const
{
    return m_nameCell ? m_nameCell->row()->field() : nullptr;
}

QLineEdit *VLKLoginTableViewController::userPasswordTextField() const
{
    return m_passwordCell ? m_passwordCell->row()->field() : nullptr;
}

platform::TableViewCell *VLKLoginTableViewController::identifyCodeCell() const
{
    return m_codeCell.data();
}

QLineEdit *VLKLoginTableViewController::identifyCodeTextField() const
{
    return m_codeCell ? m_codeCell->row()->field() : nullptr;
}

forms::FilledButton *VLKLoginTableViewController::identifyCodeButton() const
{
    return m_codeCell ? m_codeCell->row()->button() : nullptr;
}

forms::FilledButton *VLKLoginTableViewController::loginButton() const
{
    return m_loginButton.data();
}

int VLKLoginTableViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return m_codeRowShown ? 3 : 2;
}

platform::TableViewCell *VLKLoginTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    // Any section past 1 gets the code cell; with two sections, section 2 is never asked for.
    switch (indexPath.section) {
    case 0:
        return m_nameCell.data();
    case 1:
        return m_passwordCell.data();
    default:
        return m_codeCell.data();
    }
}

void VLKLoginTableViewController::loginNow(QAbstractButton *sender)
{
    // Only a FilledButton sender is recoloured; any other button still goes on to the form check.
    if (auto *button = qobject_cast<forms::FilledButton *>(sender))
        button->setBackgroundColor(kit::theme::kAccent);
    const QString name = userNameTextField()->text();
    const QString password = userPasswordTextField()->text();
    const QString code = identifyCodeTextField()->text();
    switch (account::checkLoginForm(name, password, m_codeRowShown, code)) {
    case account::LoginCheck::AskForAccount:
        forms::showOneButtonAlert(account::kKindTitle, QString::fromUtf8(kMissingAccountText));
        return;
    case account::LoginCheck::AskForCode:
        HudToast::showError(QString::fromUtf8(kMissingCodeText));
        return;
    case account::LoginCheck::Send:
        break;
    }
    // A hidden code row sends no "code", whatever its field holds.
    VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(
        name, password, m_codeRowShown ? OptionalText(code) : std::nullopt, 0);
    // The toast stays up until requestCallback or userInfoIsOK hides it.
    HudToast::showMessage(QString::fromUtf8(kLoggingInText));
}

void VLKLoginTableViewController::requestCallback()
{
    const loginInformation *store = loginInformation::sharedManager();
    platform::SettingsStore &settings = platform::SettingsStore::standard();
    if (store->status() != 0) {
        // The waiting toast stays until the account summary has arrived.
        VLKUrlRequest::sharedManager()->GetUserAccountIndex();
        // With the key removed, the next appearance reads 0 and hides the code row.
        account::forgetFaulse(settings);
        return;
    }
    HudToast::hideHUD();
    // The server's count replaces the local one. For example, num() 5 is stored as "5" and reveals
    // the code row with the warning toast; num() 3 only brings the alert.
    m_faulse = store->num();
    account::storeFaulse(settings, m_faulse);
    if (account::needsCodeRow(m_faulse)) {
        showCodeRow(true);
        HudToast::showSuccess(QString::fromUtf8(kTooManyFailuresText));
    }
    // The server's message is shown on every failure, after the warning toast if there was one.
    forms::showOneButtonAlert(account::kKindTitle, platform::alertMessage(store->content()));
}

void VLKLoginTableViewController::userInfoIsOK()
{
    HudToast::hideHUD();
    const getUserAccountInformation *store = getUserAccountInformation::sharedManager();
    // A failed summary leaves the user on this screen with the server's message.
    if (store->status() == 0) {
        forms::showOneButtonAlert(account::kKindTitle, platform::alertMessage(store->content()));
        return;
    }
    // Only the screen itself leaves: a summary that arrives while another
    // screen lies above this one (registration opened from here) must not
    // pop that screen.
    kit::NavigationController *stack = navigationController();
    if (stack && stack->topViewController() == this)
        stack->popViewControllerAnimated(true);
}

void VLKLoginTableViewController::userNumberTextView(const QString &text)
{
    // This is the same rule the recovery screen uses: the code button depends on the countdown
    // flag and on whether the number passes the phone check.
    forms::sms_code::followRule(identifyCodeButton(), m_ButtonClickIsOK, Regular().isValidatePhone(text));
}

namespace {

// A field takes the text only when it holds another, so that the write-back
// of its own edit leaves the cursor where the typing left it.
void writeBack(QLineEdit *field, const QString &text)
{
    if (field && field->text() != text)
        field->setText(text);
}

} // namespace

void VLKLoginTableViewController::userPasswordTextView(const QString &text)
{
    writeBack(userPasswordTextField(), text);
}

void VLKLoginTableViewController::identifyCodeTextField(const QString &text)
{
    writeBack(identifyCodeTextField(), text);
}

void VLKLoginTableViewController::identifyCodeButton(forms::FilledButton *sender)
{
    // The name field's text is sent for the code without a local check, and the button goes to
    // waiting at once.
    VLKUrlRequest::sharedManager()->sendLoginSms(userNameTextField()->text());
    forms::sms_code::setWaiting(sender);
}

void VLKLoginTableViewController::LoginSms()
{
    const sendLoginSmsInformation *store = sendLoginSmsInformation::sharedManager();
    // This screen's ready colour differs from the one used on the recovery screen.
    forms::sms_code::answerCodeRequest(store->status() != 0, platform::textValue(store->content()),
                                         identifyCodeButton(), kit::theme::kSignInCodeButtonReady, this,
                                         [this](bool ready) { m_ButtonClickIsOK = ready; });
}

void VLKLoginTableViewController::registNow()
{
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kRegistSegue));
}

void VLKLoginTableViewController::registButton()
{
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kRegistSegue));
}

void VLKLoginTableViewController::fogotPasswordButton()
{
    // The recovery flow starts empty; nothing typed here is passed to it.
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kFindBackSegue));
}
