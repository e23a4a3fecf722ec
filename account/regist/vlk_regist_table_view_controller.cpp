/*
 * Runs the registration form and its three-step exchange with the server: the SMS code request,
 * the code check, then the registration itself. One cell holds four stacked field rows, and the
 * table returns that same cell for every index path; a footer carries the agreement checkbox and
 * the register button. Each field edit copies its text into a member string, and these strings,
 * not the fields, feed the code button's rule and the submitted form. Server answers arrive as
 * notifications whose handlers read shared reply stores. The code check's answer starts the
 * registration, and the registration's answer fills the session user, asks for two grants and
 * moves to the referrer screen with the new user's data.
 */
#include "account/regist/vlk_regist_table_view_controller.h"

#include "account/account_names.h"
#include "account/regist/regist_rules.h"
#include "account/regist/vlk_referrer_view_controller.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/alerts.h"
#include "app/forms/field_row.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using forms::FieldRow;
using forms::FilledButton;

namespace {
// Indexes into m_rows; the order must match the rows table in buildForm, since fieldAt and
// identifyingCodeButton look rows up by these values.
enum FormRow { kPhoneRow, kPasswordRow, kReconfirmRow, kCodeRow };
constexpr int kRowHeight = 56;
} // namespace

VLKRegistTableViewController::VLKRegistTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setExtendsUnderTopBar(false);
}

void VLKRegistTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    buildForm();
    // updateCodeButton hands this flag to forms::sms_code::followRule; after load only the code
    // request's answer callback changes it.
    m_ButtonClickIsOK = true;

    // The handlers ignore the notification itself and read the shared reply stores that the
    // requests fill.
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(kSendRegisterSmsNotification),
                       [this](const platform::Notification &) { sendidentifyingCodeIsOk(); });
    center.addObserver(this, QString::fromUtf8(kCheckRegisterSmsNotification),
                       [this](const platform::Notification &) { identifyingCodeIsOk(); });
    center.addObserver(this, QString::fromUtf8(kRegisterNotification),
                       [this](const platform::Notification &) { registIsOK(); });
    views::setBackTitle(this);
}

void VLKRegistTableViewController::buildForm()
{
    platform::TableView *table = tableView();
    table->setBackgroundColor(kit::theme::kBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);

    // Built once, then returned by tableView_cellForRowAtIndexPath for every index path, so all
    // four fields live in a single table row.
    m_formCell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("form"), table);
    m_formCell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    m_formCell->hide();
    auto *column = new QVBoxLayout(m_formCell->contentView());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each entry becomes one FieldRow; the object names are set on the line edits, not on the
    // rows.
    const struct
    {
        const char *title;
        const char *placeholder;
        forms::FieldRow::Kind kind;
        const char *name;
    } rows[] = {
        {"手机号", "请输入手机号", forms::FieldRow::Kind::Digits, "userNameTextField"},
        {"密码", "请输入密码", forms::FieldRow::Kind::Password, "userPasswordTextField"},
        {"确认密码", "请再次输入密码", forms::FieldRow::Kind::Password, "reconfirmPasswordTextField"},
        {"验证码", "请输入验证码", forms::FieldRow::Kind::Digits, "identifyingCodeTextField"},
    };
    for (const auto &row : rows) {
        // m_rows is empty only on the first pass, so a line goes above every row but the first:
        // three lines for four rows.
        if (!m_rows.isEmpty()) {
            auto *line = new QFrame(m_formCell->contentView());
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1;").arg(kit::css(kit::theme::kSeparator)));
            column->addWidget(line);
        }
        auto *fieldRow = new forms::FieldRow(QString::fromUtf8(row.title), QString::fromUtf8(row.placeholder), row.kind,
                                      m_formCell->contentView());
        // One less than kRowHeight, so a row plus the line above it makes 56.
        fieldRow->setFixedHeight(kRowHeight - 1);
        fieldRow->field()->setObjectName(QString::fromLatin1(row.name));
        column->addWidget(fieldRow);
        m_rows.append(fieldRow);
    }
    column->addStretch(1);

    // A phone edit passes false to updateCodeButton and a password edit passes true; a code edit
    // only stores its text.
    connect(fieldAt(kPhoneRow), &QLineEdit::textChanged, this, [this](const QString &t) { userName(t); });
    connect(fieldAt(kPasswordRow), &QLineEdit::textChanged, this, [this](const QString &t) { userPassword(t); });
    connect(fieldAt(kReconfirmRow), &QLineEdit::textChanged, this, [this](const QString &t) { reconfirm(t); });
    connect(fieldAt(kCodeRow), &QLineEdit::textChanged, this, [this](const QString &t) { identifierCode(t); });

    // The button lives inside the code row; identifyingCodeButton finds it again through that row.
    // The lambda passes this same button on as the sender.
    forms::FilledButton *codeButton = m_rows.at(kCodeRow)->addButton(QString::fromUtf8(forms::kGetCodeTitle));
    codeButton->setObjectName(QStringLiteral("identifyingCodeButton"));
    connect(codeButton, &QPushButton::clicked, this, [this, codeButton] { getIdentifierCode(codeButton); });

    // makeFooter creates m_registButton, so it has to run before setDefaultButton receives that
    // button.
    table->setTableFooterView(makeFooter());
    kit::setDefaultButton(table, m_registButton);
    table->reloadData();
}

QWidget *VLKRegistTableViewController::makeFooter()
{
    auto *footer = new QWidget;
    // As wide as the screen and 160 high; the layout inside uses 15-pixel side margins.
    footer->resize(kit::Application::shared().screenSize().width(), 160);

    auto *check = new QCheckBox(footer);
    check->setObjectName(QStringLiteral("readProtocolButton"));
    check->setFocusPolicy(Qt::TabFocus);
    // The agreement starts ticked.
    check->setChecked(true);
    // Kept as a QPointer: regist treats a destroyed checkbox as not agreed.
    m_readProtocolButton = check;
    QLabel *agree = kit::makeLabel({.parent = footer, .text = QStringLiteral("我已阅读并同意")});
    QPushButton *agreement = forms::makeLinkButton(QStringLiteral("《注册协议》"), footer);
    agreement->setObjectName(QStringLiteral("userProtocol"));
    connect(agreement, &QPushButton::clicked, this, [this] { userProtocol(); });
    QFont small = agree->font();
    small.setPixelSize(14);
    agree->setFont(small);

    // The button's caption is the screen title.
    m_registButton = forms::makeMainButton(QString::fromUtf8(kTitle), footer);
    m_registButton->setObjectName(QStringLiteral("registButton"));
    connect(m_registButton, &QPushButton::clicked, this, [this] { regist(); });

    auto *agreementRow = new QHBoxLayout;
    agreementRow->setSpacing(4);
    agreementRow->addWidget(check);
    agreementRow->addWidget(agree);
    agreementRow->addWidget(agreement);
    agreementRow->addStretch(1);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(15, 12, 15, 0);
    layout->setSpacing(18);
    layout->addLayout(agreementRow);
    layout->addWidget(m_registButton);
    layout->addStretch(1);
    return footer;
}

// QList::value returns a null QPointer for an index out of range, so a bad index or a destroyed
// row both give nullptr.
QLineEdit *VLKRegistTableViewController::fieldAt(int index) const
{
    const forms::FieldRow *row = m_rows.value(index).data();
    return row ? row->field() : nullptr;
}

forms::FilledButton *VLKRegistTableViewController::identifyingCodeButton() const
{
    const forms::FieldRow *row = m_rows.value(kCodeRow).data();
    return row ? row->button() : nullptr;
}

QAbstractButton *VLKRegistTableViewController::readProtocolButton() const
{
    return m_readProtocolButton.data();
}

forms::FilledButton *VLKRegistTableViewController::registButton() const
{
    return m_registButton.data();
}

// May return null once the cell has been destroyed, since only the QPointer holds it.
platform::TableViewCell *VLKRegistTableViewController::tableView_cellForRowAtIndexPath(platform::TableView *,
                                                                                      const platform::IndexPath &)
{
    return m_formCell.data();
}

void VLKRegistTableViewController::userName(const QString &text)
{
    m_userName = text;
    updateCodeButton(false);
}

void VLKRegistTableViewController::userPassword(const QString &text)
{
    m_userPassword = text;
    updateCodeButton(true);
}

void VLKRegistTableViewController::reconfirm(const QString &text)
{
    m_reconfirmPassword = text;
    updateCodeButton(true);
}

void VLKRegistTableViewController::identifierCode(const QString &text)
{
    m_identifyingCode = text;
}

// Combines the code button, the ready flag and the validity that account::registCodeButtonValid
// computes from the mirrored texts; passwordEdited tells the rule whether a password field
// triggered the call.
void VLKRegistTableViewController::updateCodeButton(bool passwordEdited)
{
    forms::sms_code::followRule(
        identifyingCodeButton(), m_ButtonClickIsOK,
        account::registCodeButtonValid(m_userName, m_userPassword, m_reconfirmPassword, passwordEdited));
}

// The button goes into its waiting state at once, before any answer; sendidentifyingCodeIsOk
// settles it when the reply notification arrives.
void VLKRegistTableViewController::getIdentifierCode(forms::FilledButton *sender)
{
    VLKUrlRequest::sharedManager()->sendRegisterSmsPhone(m_userName);
    forms::sms_code::setWaiting(sender);
}

// Flips the checkbox; does nothing once the checkbox is gone.
void VLKRegistTableViewController::selectionButton()
{
    if (m_readProtocolButton)
        m_readProtocolButton->setChecked(!m_readProtocolButton->isChecked());
}

// Without a navigation stack nothing would own the page, so it is deleted.
void VLKRegistTableViewController::userProtocol()
{
    auto *page = new VLKUserAgreementViewController;
    page->loadWebView(VLKUserAgreementViewController::registerAgreementUrl());
    if (kit::NavigationController *stack = navigationController())
        stack->pushViewController_animated(page, true);
    else
        delete page;
}

void VLKRegistTableViewController::regist()
{
    account::RegistForm form;
    form.agreed = m_readProtocolButton && m_readProtocolButton->isChecked();
    // The status of the last send-code reply, so the check can consider whether a code was ever
    // sent successfully.
    form.codeReplyStatus = sendRegisterSmsInformation::sharedManager()->status();
    form.userName = m_userName;
    form.userPassword = m_userPassword;
    form.identifyingCode = m_identifyingCode;
    form.reconfirmPassword = m_reconfirmPassword;
    const account::RegistCheck check = account::checkRegistForm(form);
    // Any result other than Send shows its message, and nothing is sent.
    if (check != account::RegistCheck::Send) {
        forms::showOneButtonAlert(account::kKindTitle, account::registCheckMessage(check));
        return;
    }
    // A form sent anew (back from the referrer screen) is a new registration.
    m_registered = false;
    // Snapshots of what is being sent; edits made while waiting do not change what gets registered
    // or handed on.
    m_sentUserName = m_userName;
    m_sentPassword = m_userPassword;
    // Only the code is checked here; registration waits for this check's answer in
    // identifyingCodeIsOk.
    VLKUrlRequest::sharedManager()->checkRegisterSmsUserName_code(m_userName, m_identifyingCode);
    // The toast stays up until the code check fails or the registration answers.
    HudToast::showMessage(QString::fromUtf8(kWaitingText));
}

void VLKRegistTableViewController::sendidentifyingCodeIsOk()
{
    const sendRegisterSmsInformation *store = sendRegisterSmsInformation::sharedManager();
    // A nonzero status counts as the code being sent; the callback stores whether the button may
    // be tapped again.
    forms::sms_code::answerCodeRequest(store->status() != 0, platform::textValue(store->content()),
                                         identifyingCodeButton(), kit::theme::kCodeButtonReady, this,
                                         [this](bool ready) { m_ButtonClickIsOK = ready; });
}

void VLKRegistTableViewController::identifyingCodeIsOk()
{
    // Answers to a form sent again once the waiting toast had ended: the
    // user is registered already.
    if (m_registered)
        return;
    // A nonzero status means the code was accepted. The registration then uses the snapshots, with
    // no invite given.
    const checkRegisterSmsInformation *store = checkRegisterSmsInformation::sharedManager();
    if (store->status() != 0) {
        // The waiting toast stays up through the registration.
        VLKUrlRequest::sharedManager()->doRegister_password_invite_uid(m_sentUserName, m_sentPassword, std::nullopt);
        return;
    }
    // A refused code ends the exchange: the toast goes and the server's text is shown.
    HudToast::hideHUD();
    HudToast::showError(platform::textValue(store->content()));
}

void VLKRegistTableViewController::registIsOK()
{
    if (m_registered)
        return;
    // Hidden on both outcomes, since the toast from regist has covered the whole exchange.
    HudToast::hideHUD();
    const doRegisterInformation *store = doRegisterInformation::sharedManager();
    // A refusal leaves m_registered false, so the form can be sent again.
    if (store->status() == 0) {
        forms::showOneButtonAlert(account::kErrorTitle, platform::textValue(store->content()));
        return;
    }
    // Set before the grants and the segue, so a repeated registration answer returns early instead
    // of registering the session user and pushing the referrer screen twice.
    m_registered = true;
    // Built from the snapshots and the uid in the reply; the same dictionary fills the session
    // user and travels to the referrer screen.
    const QJsonObject dic = account::registUserDic(m_sentUserName, m_sentPassword, store->uid());
    VLKUser::shareUser()->initUserByDic_sender(dic, true);

    const QString position = QString::fromLatin1(kTriggerPositionKey);
    const QString device = QString::fromLatin1(kDeviceKey);
    const QString ios = QString::fromLatin1(account::kDeviceIos);
    // The first grant's answer shows over the referrer screen, pushed
    // meanwhile; the grant is kept for the experience-gold screens. Only a
    // refused grant may say that the request failed.
    VLKSafeCenterRequest().setTasteCash_complete({{position, QStringLiteral("1")}, {device, ios}},
                                                 [](bool ok, const QJsonValue &content) {
                                                     HudToast::hideHUD();
                                                     forms::showOneButtonAlert(account::kNoticeTitle,
                                                                                 account::grantDescription(ok, content),
                                                                                 account::kTasteCashAlertTag);
                                                     // Any other answer still shows the alert above, but
                                                     // leaves the stored grant unchanged.
                                                     if (!content.isObject())
                                                         return;
                                                     const QJsonObject grant = content.toObject();
                                                     // The money and description are kept in
                                                     // registedTasteCashInfo for later screens.
                                                     registedTasteCashInfo *info = registedTasteCashInfo::shareManager();
                                                     info->setMoney(grant.value(QLatin1StringView("money")));
                                                     info->setDescriptions(grant.value(QLatin1StringView("description")));
                                                 });
    // Each grant request shows its own waiting toast; the second's answer
    // hides it as the first's does, so that no spinner holds off the user's
    // taps once both have answered.
    VLKSafeCenterRequest().setTasteCash_complete({{position, QStringLiteral("2")}, {device, ios}},
                                                 [](bool, const QJsonValue &) { HudToast::hideHUD(); });
    // The dictionary goes as the segue's sender; prepareForSegue_sender turns it back into a map
    // for the referrer screen.
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kNextSegue), dic.toVariantMap());
}

// Acts only on the "next" segue and only when the destination is a VLKReferrerViewController;
// anything else is left untouched.
void VLKRegistTableViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    if (segue.identifier() != QLatin1String(account::kNextSegue))
        return;
    if (auto *referrer = qobject_cast<VLKReferrerViewController *>(segue.destinationViewController()))
        referrer->setUserDic(sender.toMap());
}
