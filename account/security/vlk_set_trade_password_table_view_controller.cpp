#include "account/security/vlk_set_trade_password_table_view_controller.h"

#include "account/account_names.h"
#include "account/rules/regular.h"
#include "account/security/completion_step.h"
#include "account/security/security_cells.h"
#include "account/security/security_names.h"
#include "account/security/security_rules.h"
#include "account/views/field_row.h"
#include "account/views/filled_button.h"
#include "app/shell/hud_toast.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "server/vlk_user.h"

#include <QVBoxLayout>

using namespace account::security;

namespace {

constexpr int kStayIndex = 0; // "暂时不充"

void showNotice(const QString &message)
{
    kit::AlertView(QString::fromUtf8(account::kNoticeTitle), message, nullptr,
                   QString::fromUtf8(kAcknowledgeButton))
        .show();
}

} // namespace

VLKSetTradePasswordTableViewController::VLKSetTradePasswordTableViewController(QObject *parent)
    : content::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

void VLKSetTradePasswordTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    m_password.clear();
    m_passwordAgain.clear();
    platform::TableView *table = tableView();
    table->setBackgroundColor(kit::theme::kHomeBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    auto *header = new StepHeaderView(CompletionStep::TradePassword);
    m_vlktableHeaderView = header;
    table->setTableHeaderView(header);
    table->setTableFooterView(makeFooter());
    table->reloadData();
    content::setBackTitle(this);
}

QWidget *VLKSetTradePasswordTableViewController::makeFooter()
{
    auto *footer = new QWidget;
    footer->resize(kit::Application::shared().screenSize().width(), 140);
    m_confirmButton = account::makeMainButton(QString::fromUtf8(account::kConfirmButton), footer);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmButton(m_confirmButton.data()); });
    QPushButton *review = account::makeLinkButton(QStringLiteral("先去逛逛"), footer);
    review->setObjectName(QStringLiteral("reviewOtherButton"));
    connect(review, &QPushButton::clicked, this, [this, review] { reviewOther(review); });
    m_reviewOtherButton = review;
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(15, 30, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(m_confirmButton);
    layout->addWidget(review, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return footer;
}

platform::TableViewCell *VLKSetTradePasswordTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    const bool first = indexPath.section == 0;
    bool isNew = false;
    TittleWithTextFieldAndButtonCell *cell = rowCell(first ? m_passwordCell : m_againCell, &isNew);
    if (isNew) {
        kit::setPlainText(cell->vlkTittleLabel, first ? QStringLiteral("交易密码") : QStringLiteral("确认密码"));
        QLineEdit *field = cell->vlkTittleTextField;
        field->setPlaceholderText(first ? QString::fromUtf8(Regular::kTradePasswordRuleText)
                                        : QStringLiteral("请再次输入交易密码"));
        field->setEchoMode(QLineEdit::Password);
        if (first)
            connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { newPassword(text); });
        else
            connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { reconfirmPSW(text); });
    }
    return cell;
}

QLineEdit *VLKSetTradePasswordTableViewController::passwordTextField() const
{
    return m_passwordCell ? m_passwordCell->vlkTittleTextField : nullptr;
}

QLineEdit *VLKSetTradePasswordTableViewController::passwordAgainTextField() const
{
    return m_againCell ? m_againCell->vlkTittleTextField : nullptr;
}

void VLKSetTradePasswordTableViewController::newPassword(const QString &text)
{
    m_password = text;
}

void VLKSetTradePasswordTableViewController::reconfirmPSW(const QString &text)
{
    m_passwordAgain = text;
}

bool VLKSetTradePasswordTableViewController::checkPassWord(const QString &password)
{
    return Regular::checkPassWord(password);
}

void VLKSetTradePasswordTableViewController::reviewOther(QAbstractButton *)
{
    account::security::reviewOther(this);
}

void VLKSetTradePasswordTableViewController::confirmButton(QAbstractButton *)
{
    switch (checkTradePasswordSetting(m_password, m_passwordAgain)) {
    case TradePasswordSettingCheck::Empty:
        showNotice(QString::fromUtf8(kEmptyInputText));
        return;
    case TradePasswordSettingCheck::Differ:
        showNotice(QString::fromUtf8(kTradePasswordsDifferText));
        return;
    case TradePasswordSettingCheck::RuleBroken: {
        kit::AlertController alert = kit::AlertController::alertControllerWithTitle_message_preferredStyle(
            QString(), QString::fromUtf8(Regular::kTradePasswordRuleText));
        alert.addAction(kit::AlertAction::actionWithTitle_style_handler(QString::fromUtf8(kAcknowledgeButton),
                                                                        kit::AlertActionStyle::Cancel));
        alert.present();
        return;
    }
    case TradePasswordSettingCheck::Send:
        break;
    }
    HudToast::showMessage(QString::fromUtf8(kSubmittingText));
    // The password is the one sent: a late answer records it even when the
    // screen has gone.
    const QString password = m_password;
    QPointer<VLKSetTradePasswordTableViewController> screen(this);
    m_manager.setPayPassword_complete(password, [screen, password](bool ok) {
        if (ok)
            VLKUser::shareUser()->initUserByDic_sender(QJsonObject{{QStringLiteral("pay_password"), password}}, true);
        if (!screen)
            return;
        HudToast::hideHUD();
        if (!ok) {
            HudToast::showError(QString::fromUtf8(kRefusedText));
            return;
        }
        kit::AlertView(QString::fromUtf8(account::kNoticeTitle), QString::fromUtf8(kRechargeOfferText), screen.data(),
                       QStringLiteral("暂时不充"), {QString::fromUtf8(account::kConfirmButton)})
            .show();
    });
}

void VLKSetTradePasswordTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &, int buttonIndex)
{
    if (buttonIndex == kStayIndex) {
        if (kit::NavigationController *stack = navigationController())
            stack->popToRootViewControllerAnimated(true);
        return;
    }
    performSegueWithIdentifier_sender(QString::fromLatin1(kRechargeNowSegue));
}
