/*
 * Builds the pieces the security screens share. setUpForm styles a table and attaches a footer
 * holding the main button, plus a link button on completion steps, and makes the main button the
 * table's default. setUpCodeRow wires a code row's field and button to the caller's callbacks. The
 * two alert helpers each show a one-button message. None of these functions keeps state between
 * calls, and each returned FormFooter points into widgets the table now holds.
 */
#include "account/security/security_form.h"

#include "account/account_names.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/security_cells.h"
#include "account/security/security_names.h"
#include "app/forms/alerts.h"
#include "app/forms/field_row.h"
#include "app/forms/filled_button.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/table_view.h"

#include <QVBoxLayout>

namespace account::security {

SecurityTableViewController::SecurityTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

FormFooter setUpForm(platform::TableView *table, const QString &confirmTitle, FooterKind kind)
{
    table->setBackgroundColor(kit::theme::kBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    FormFooter footer;
    footer.view = new QWidget;
    // The footer spans the screen width. A completion step makes it 140 high instead of 100, which
    // leaves room for the link button under the main one.
    footer.view->resize(kit::Application::shared().screenSize().width(), kind == FooterKind::Plain ? 100 : 140);
    footer.confirmButton = forms::makeMainButton(confirmTitle, footer.view);
    footer.confirmButton->setObjectName(QStringLiteral("confirmButton"));
    auto *layout = new QVBoxLayout(footer.view);
    // The layout leaves 30 above the main button and 15 at each side. The 12 spacing separates the
    // main button from the link button when there is one.
    layout->setContentsMargins(15, 30, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(footer.confirmButton);
    if (kind == FooterKind::CompletionStep) {
        footer.reviewOtherButton = forms::makeLinkButton(QStringLiteral("先去逛逛"), footer.view);
        footer.reviewOtherButton->setObjectName(QStringLiteral("reviewOtherButton"));
        layout->addWidget(footer.reviewOtherButton, 0, Qt::AlignHCenter);
    }
    // The stretch keeps the buttons at the top of the fixed-height footer instead of spreading
    // them over it.
    layout->addStretch(1);
    table->setTableFooterView(footer.view);
    kit::setDefaultButton(table, footer.confirmButton);
    return footer;
}

void setUpCodeRow(VLKSmsNumberTableViewCell *cell, QObject *context,
                  const std::function<void(const QString &)> &codeEdited,
                  const std::function<void(forms::FilledButton *)> &tapped)
{
    kit::setPlainText(cell->tittleLabel, QString::fromUtf8(forms::kGetCodeTitle));
    cell->SmsNumTextField->setPlaceholderText(QStringLiteral("请输入验证码"));
    cell->SmsNumTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Each text change reaches codeEdited, including changes made in code. This holds only while
    // context lives, because the connection is tied to it.
    QObject::connect(cell->SmsNumTextField, &QLineEdit::textChanged, context, codeEdited);
    forms::FilledButton *button = cell->SmsNumBtn;
    // The button starts waiting, so the caller's own rule must enable it before the first tap can
    // happen.
    forms::sms_code::setWaiting(button);
    // The lambda passes the button itself, so the tap handler can restyle that same button, for
    // example setting it waiting again, without looking it up.
    QObject::connect(button, &QPushButton::clicked, context, [button, tapped] { tapped(button); });
}

void showNotice(const QString &message)
{
    forms::showOneButtonAlert(kNoticeTitle, message, 0, kAcknowledgeButton);
}

void showUntitledAlert(const QString &message)
{
    kit::AlertController alert =
        kit::AlertController::alertControllerWithTitle_message_preferredStyle(QString(), message);
    alert.addAction(kit::AlertAction::actionWithTitle_style_handler(QString::fromUtf8(kAcknowledgeButton),
                                                                    kit::AlertActionStyle::Cancel));
    alert.present();
}

} // namespace account::security
