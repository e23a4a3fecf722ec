/*
 * Runs the withdrawal screen, which moves money from the usable balance to one of the user's bound
 * cards and is confirmed by an SMS code. loadView builds a four-row form plus the commit and
 * records buttons. viewDidLoad fills in the balance and loads the cards, which the picker wheel
 * then offers. The code button drives a scheduler countdown through the shared state m_timer,
 * m_countdown and m_ButtonClickIsOK; while it runs, amount edits leave the button alone. A commit
 * first shows a fee notice, and only that notice's confirm button calls submit, which checks the
 * form, sends the request and holds the commit button until the request ends. The
 * account-completion gate runs on each appearance and gets the first say on every alert answer
 * this screen receives.
 */
#include "funds/recharge/vlk_withdraw_view_controller.h"

#include "app/forms/account_step_gate.h"
#include "app/forms/field_row.h"
#include "app/forms/filled_button.h"
#include "app/forms/sms_code_countdown.h"
#include "app/shell/hud_toast.h"
#include "app/shell/screen_inputs.h"
#include "app/shell/shell_names.h"
#include "app/views/table_view_controller.h"
#include "funds/recharge/recharge_form_widgets.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/user_cards.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace funds;

namespace {

// The balance, amount, card and code rows; the panel height and the separator loop both derive
// from this count.
constexpr int kRows = 4;
constexpr int kTitleWidth = 82;
// What the "▾" of the card row takes from the right of its field.
constexpr int kArrowRoom = 18;

} // namespace

VLKWithdrawViewController::VLKWithdrawViewController(QObject *parent) : kit::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

// A countdown that is still ticking would otherwise keep calling back into a destroyed screen.
VLKWithdrawViewController::~VLKWithdrawViewController()
{
    if (m_timer)
        platform::Scheduler::instance().cancel(m_timer);
}

QWidget *VLKWithdrawViewController::loadView()
{
    QWidget *view = greyPage();
    const int width = kit::Application::shared().screenSize().width();

    auto *panel = new QWidget(view);
    kit::setBackgroundColor(panel, Qt::white);
    // Rows are separated by 1-pixel gaps, so the panel holds four row heights plus three pixels,
    // and row n starts at n·(kFormRowHeight+1). For example, row 3 starts at 3·kFormRowHeight+3.
    panel->setGeometry(0, 12, width, kRows * kFormRowHeight + kRows - 1);
    const auto rowY = [](int row) { return row * (kFormRowHeight + 1); };

    QLabel *balanceTitle = kit::makeLabel({.parent = panel, .text = QStringLiteral("可用余额"), .size = 15,
                                           .color = kit::theme::kText});
    balanceTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    balanceTitle->setGeometry(15, rowY(0), kTitleWidth - 15, kFormRowHeight);
    m_usedMoneyLabel = kit::makeLabel({.parent = panel, .name = "usedMoneyLabel", .size = 15,
                                       .color = kit::theme::kAmount});
    m_usedMoneyLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The balance text stops 50 pixels short of the right edge, which leaves room for the "元" unit
    // at width−45.
    m_usedMoneyLabel->setGeometry(kTitleWidth, rowY(0), width - kTitleWidth - 50, kFormRowHeight);
    QLabel *unit = kit::makeLabel({.parent = panel, .text = QStringLiteral("元"), .size = 15,
                                   .color = kit::theme::kSecondaryText});
    unit->setGeometry(width - 45, rowY(0), 30, kFormRowHeight);

    m_withdrawCashTextField = addFieldRow(panel, rowY(1), width, kTitleWidth, QStringLiteral("提现金额"),
                                          QStringLiteral("请输入提现金额(元)"), "withdrawCashTextField");
    connect(m_withdrawCashTextField, &QLineEdit::textChanged, this,
            [this] { withdrawEditingChanged(m_withdrawCashTextField.data()); });

    // The card text ends before the row's "▾".
    m_cardNumberTextField = addFieldRow(panel, rowY(2), width - kArrowRoom, kTitleWidth, QStringLiteral("银行卡"),
                                        QStringLiteral("请选择银行卡"), "cardNumberTextField");
    // The card field only displays the picked card; taps reach the flat, transparent button laid
    // over it.
    m_cardNumberTextField->setReadOnly(true);
    m_cardNumberTextField->setFocusPolicy(Qt::NoFocus);
    m_chooseCardButton = new QPushButton(panel);
    m_chooseCardButton->setObjectName(QStringLiteral("chooseCardButton"));
    m_chooseCardButton->setFlat(true);
    m_chooseCardButton->setGeometry(kTitleWidth, rowY(2), width - kTitleWidth, kFormRowHeight);
    m_chooseCardButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    connect(m_chooseCardButton, &QPushButton::clicked, this, [this] { chooseCard(m_chooseCardButton.data()); });
    QLabel *arrow = kit::makeLabel({.parent = panel, .text = QStringLiteral("▾"), .size = 14,
                                    .color = kit::theme::kHintText});
    arrow->setGeometry(width - 30, rowY(2), 20, kFormRowHeight);
    // Taps on the arrow pass through to the card button beneath it.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    constexpr int kCodeWidth = forms::FieldRow::kButtonWidth;
    // The code field is shortened by the button's width plus a 12-pixel margin, so its text ends
    // where the code button begins.
    m_identifyCodeTextField = addFieldRow(panel, rowY(3), width - kCodeWidth - 12, kTitleWidth,
                                          QStringLiteral("验证码"), QStringLiteral("请输入验证码"),
                                          "identifyCodeTextField");
    m_identifyCodeButton = new forms::FilledButton(QStringLiteral("获取验证码"), panel);
    m_identifyCodeButton->setObjectName(QStringLiteral("identifyCodeButton"));
    m_identifyCodeButton->setGeometry(width - kCodeWidth - 12, rowY(3) + 9, kCodeWidth, 32);
    QFont small = m_identifyCodeButton->font();
    small.setPixelSize(13);
    m_identifyCodeButton->setFont(small);
    connect(m_identifyCodeButton, &QPushButton::clicked, this,
            [this] { getIdentifyCode(m_identifyCodeButton.data()); });
    forms::sms_code::clickHandsKeysToCodeField(m_identifyCodeButton);
    // Each separator sits in the 1-pixel gap just above rows 1 to 3.
    for (int row = 1; row < kRows; ++row)
        addSeparator(panel, rowY(row) - 1, width);

    // Part of the layout, never filled.
    m_cardTableView = new QWidget(view);
    m_cardTableView->setObjectName(QStringLiteral("cardTableView"));
    m_cardTableView->hide();

    // The commit button sits 30 pixels under the panel, and the records link 60 pixels below the
    // commit button's top.
    int y = panel->geometry().bottom() + 30;
    m_comitButton = forms::makeMainButton(QStringLiteral("确认提现"), view);
    m_comitButton->setObjectName(QStringLiteral("comitButton"));
    m_comitButton->setGeometry(15, y, width - 30, 44);
    connect(m_comitButton, &QPushButton::clicked, this, [this] { confirm(m_comitButton.data()); });
    kit::setDefaultButton(view, m_comitButton);

    y += 60;
    QPushButton *records = forms::makeLinkButton(QStringLiteral("提现记录"), view);
    records->setObjectName(QStringLiteral("recordButton"));
    records->setGeometry(15, y, 90, 30);
    connect(records, &QPushButton::clicked, this, [this, records] { record(records); });
    return view;
}

void VLKWithdrawViewController::viewDidLoad()
{
    m_comitButton->setBackgroundColor(kit::theme::kTint);
    m_identifyCodeButton->setCornerRadius(5);
    m_identifyCodeButton->setBackgroundColor(kit::theme::kAmount);
    // The code button stays off until an amount is typed; withdrawEditingChanged turns it on.
    m_identifyCodeButton->setEnabled(false);

    setTitle(QString::fromUtf8(kTitle));
    m_withdrawCashTextField->clear();
    m_identifyCodeTextField->clear();

    VLKUser *session = VLKUser::shareUser();
    // Without a user id the screen keeps its empty form: no balance, no card load and no back
    // title.
    if (session->user_id().isUndefined() || session->user_id().isNull())
        return;
    m_chooseCardButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    kit::setPlainText(m_usedMoneyLabel, platform::textValue(session->ableCount()));

    loadUserCards(m_manager, this, [this](const QList<VLKRechargeCardMode> &cards) { cardListArrived(cards); });
    views::setBackTitle(this);
}

void VLKWithdrawViewController::cardListArrived(const QList<VLKRechargeCardMode> &cards)
{
    // With no bound card, the card button is turned off and any earlier list is left as it is.
    if (cards.isEmpty()) {
        m_chooseCardButton->setEnabled(false);
        return;
    }
    m_pickArray = cards;
    // A row chosen earlier is shown again when the list arrives, but only if it is in range and
    // has a card number.
    if (m_selectionRow >= 0 && m_selectionRow < m_pickArray.size()
        && !m_pickArray.at(m_selectionRow).bankcard().isEmpty())
        showCard(m_pickArray.at(m_selectionRow));
    // A wheel that is already open is refreshed so it shows the new list.
    if (m_pickView)
        m_pickView->reloadAllComponents();
}

void VLKWithdrawViewController::showCard(const VLKRechargeCardMode &card)
{
    m_cardNumber = card.bankcard();
    setFittedText(m_cardNumberTextField, maskedCardText(card.bankcard(), card.bankname()));
}

void VLKWithdrawViewController::viewWillAppear(bool)
{
    // Each appearance starts outside a countdown, so amount edits control the code button again.
    m_ButtonClickIsOK = true;
    m_cardTableView->hide();
    // The grey label is made once as a child covering the code button. While it is shown, the
    // button looks inactive; during a countdown it carries the seconds.
    if (!m_scendLabel) {
        m_scendLabel = kit::makeLabel(
            {.parent = m_identifyCodeButton, .name = "scendLabel", .size = 13, .alignment = Qt::AlignCenter});
        m_scendLabel->setGeometry(m_identifyCodeButton->rect());
        m_scendLabel->setStyleSheet(
            QStringLiteral("QLabel{color:white;background:%1;border-radius:4px}").arg(kit::css(kit::theme::kInactive)));
    }
    m_scendLabel->setText(QStringLiteral("获取验证码"));
    m_scendLabel->show();
    // The gate can raise alerts, and their answers come back through
    // alertView_clickedButtonAtIndex with this screen as the delegate.
    forms::AccountStepGate::check(forms::GateSite::Withdrawal, this, this);
}

void VLKWithdrawViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &)
{
    if (segue.identifier() != QLatin1StringView(kWithdrawRecordSegue))
        return;
    if (auto *records = qobject_cast<screens::FundRecordsInput *>(segue.destinationViewController()))
        records->setFrom(QString::fromUtf8(kWithdrawRecordsFrom));
}

void VLKWithdrawViewController::withdrawEditingChanged(QLineEdit *)
{
    // During a countdown the label shows the seconds and the button must stay off, so amount edits
    // are ignored.
    if (!m_ButtonClickIsOK || !m_scendLabel)
        return;
    // The label covers the button exactly when no amount is typed; when there is an amount, the
    // label hides and the button turns on.
    const bool empty = m_withdrawCashTextField->text().isEmpty();
    m_scendLabel->setVisible(empty);
    m_identifyCodeButton->setEnabled(!empty);
}

void VLKWithdrawViewController::getIdentifyCode(QAbstractButton *)
{
    // One countdown at a time: a second tap while a timer runs sends no second code request.
    if (m_timer)
        return;
    forms::sms_code::handKeysToCodeField(m_identifyCodeButton);
    m_identifyCodeButton->setEnabled(false);
    m_timer = platform::Scheduler::instance().every(kTickMs, this, [this] { didRequestPhoneCode(); });
    // The countdown's id is kept so that a late refusal only ends the countdown it belongs to, not
    // a newer one started after it.
    const platform::Scheduler::TimerId countdown = m_timer;
    // A refusal ends this countdown at once: no code is on its way.
    QPointer<VLKWithdrawViewController> self(this);
    m_manager.getPhoneCodecomplete([self, countdown](bool ok) {
        if (ok || !self)
            return;
        HudToast::showError(QString::fromUtf8(kCodeRefusedText));
        // After endCountdown, m_timer is 0 or a newer id, so a stale refusal leaves the current
        // countdown alone.
        if (self->m_timer == countdown)
            self->endCountdown();
    });
}

void VLKWithdrawViewController::didRequestPhoneCode()
{
    // While tick reports time left, the label shows the remaining seconds and the button's own
    // text is cleared beneath it.
    if (m_countdown.tick()) {
        m_scendLabel->show();
        m_scendLabel->setText(m_countdown.labelText());
        // This keeps withdrawEditingChanged from re-enabling the button or hiding the label
        // mid-countdown.
        m_ButtonClickIsOK = false;
        m_identifyCodeButton->setText(QString());
        return;
    }
    endCountdown();
}

void VLKWithdrawViewController::endCountdown()
{
    // This undoes every countdown step: the label hides, the button text is restored, the timer is
    // cancelled and zeroed so getIdentifyCode accepts taps again, and the button turns on.
    m_countdown.reset();
    m_scendLabel->hide();
    m_identifyCodeButton->setText(QStringLiteral("获取验证码"));
    platform::Scheduler::instance().cancel(m_timer);
    m_timer = 0;
    m_identifyCodeButton->setEnabled(true);
    m_ButtonClickIsOK = true;
}

void VLKWithdrawViewController::chooseCard(QAbstractButton *)
{
    if (m_pickArray.isEmpty())
        return;
    // The wheel opens at the card the field shows; "完成" takes the row the
    // wheel shows.
    m_selectionRow = std::max<qsizetype>(0, cardRowOf(m_pickArray, m_cardNumber));
    // A negative row from cardRowOf, meaning the shown card is not in the list or none is shown,
    // opens the wheel at row 0.
    showPickView(m_pickView, view(), this, int(m_selectionRow));
}

int VLKWithdrawViewController::pickerView_numberOfRowsInComponent(QListWidget *, int)
{
    return int(m_pickArray.size());
}

QString VLKWithdrawViewController::pickerView_titleForRow_forComponent(QListWidget *, int row, int)
{
    // Rows past the end of the list get an empty title.
    return row < m_pickArray.size() ? pickerRowText(m_pickArray.at(row)) : QString();
}

void VLKWithdrawViewController::pickerView_didSelectRow_inComponent(QListWidget *, int row, int)
{
    // The row is only remembered here; the field changes when "完成" reaches didConfirm.
    m_selectionRow = row;
}

void VLKWithdrawViewController::didConfirm(VLKRechargePickView *pickView)
{
    // An out-of-range row leaves the shown card unchanged but still closes the wheel.
    if (m_selectionRow >= 0 && m_selectionRow < m_pickArray.size())
        showCard(m_pickArray.at(m_selectionRow));
    hidePickView(pickView, view());
}

void VLKWithdrawViewController::didCancel(VLKRechargePickView *pickView)
{
    hidePickView(pickView, view());
}

void VLKWithdrawViewController::confirm(QAbstractButton *)
{
    // Nothing is sent from here. Only this notice's button 1, handled in
    // alertView_clickedButtonAtIndex, calls submit.
    kit::AlertView notice(QString::fromUtf8(kKindTitle), QString::fromUtf8(kWithdrawFeeNotice), this,
                          QString::fromUtf8(kCancelButton), {QString::fromUtf8(kConfirmButton)});
    notice.setTag(kResultAlertTag);
    notice.show();
}

void VLKWithdrawViewController::record(QAbstractButton *)
{
    performSegueWithIdentifier_sender(QString::fromLatin1(kWithdrawRecordSegue));
}

void VLKWithdrawViewController::submit()
{
    // A withdrawal is out: a second fee notice answered meanwhile sends none.
    if (!m_comitButton->isEnabled())
        return;
    WithdrawForm form;
    form.amount = m_withdrawCashTextField->text();
    form.balance = m_usedMoneyLabel->text();
    form.code = m_identifyCodeTextField->text();
    form.card = m_cardNumberTextField->text();
    form.cardNumber = m_cardNumber;
    // checkWithdraw decides whether the form can be sent; any other outcome shows its message and
    // sends nothing.
    const WithdrawCheck check = checkWithdraw(form);
    if (check != WithdrawCheck::Send) {
        kit::AlertView(QString::fromUtf8(kResultTitle), withdrawCheckMessage(check), nullptr,
                       QString::fromUtf8(kAcknowledgeButton))
            .show();
        return;
    }
    // The bank parameter is the full number kept by showCard, not the masked text shown in the
    // field.
    const request_managers::Parameters parameters{{QStringLiteral("cash_money"), form.amount},
                                                  {QStringLiteral("phonecode"), form.code},
                                                  {QStringLiteral("bank"), m_cardNumber}};
    HudToast::showMessage(QString::fromUtf8(kSubmittingText));
    // One withdrawal per tap: the button waits for the reply or a transport
    // failure, however long the waiting toast has been gone.
    m_comitButton->setEnabled(false);
    QPointer<VLKWithdrawViewController> self(this);
    m_manager.authenticationPhoneCodeWithDic_success(
        parameters,
        [self](const QJsonValue &reply) {
            // The toast is hidden even if the screen is gone, because it is shown apart from this
            // screen.
            HudToast::hideHUD();
            if (!self)
                return;
            // The button is enabled again before the reply is handled, so a refusal shown by
            // withdrawReply leaves the form ready for another try.
            self->m_comitButton->setEnabled(true);
            self->withdrawReply(reply);
        },
        [self] {
            HudToast::hideHUD();
            if (self)
                self->m_comitButton->setEnabled(true);
        });
}

void VLKWithdrawViewController::withdrawReply(const QJsonValue &value)
{
    const QJsonObject reply = value.toObject();
    if (platform::intValue(reply.value(QStringLiteral("status"))) == 1) {
        // Asks for the account index again after a successful withdrawal, so the account figures
        // are fetched anew.
        VLKUrlRequest::sharedManager()->GetUserAccountIndex();
        kit::AlertView done(QString::fromUtf8(kNoticeTitle), QString::fromUtf8(kWithdrawSubmittedText), this,
                            QString::fromUtf8(kWithdrawRecordsFrom), {QString::fromUtf8(kConfirmButton)});
        done.setTag(kWithdrawSubmittedAlertTag);
        // Its cancel button opens the withdrawal records: Esc leaves it alone.
        done.setCancelButtonActs(true);
        done.show();
        return;
    }
    // Any other status shows the server's content text as it was sent.
    kit::AlertView(QString::fromUtf8(kNoticeTitle), platform::textValue(reply.value(QStringLiteral("content"))), nullptr,
                   QString::fromUtf8(kAcknowledgeButton))
        .show();
}

void VLKWithdrawViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Gate alerts are answered by the gate and never reach the branches below.
    if (forms::AccountStepGate::answer(forms::GateSite::Withdrawal, alertView, buttonIndex, this))
        return;
    if (alertView.tag() == kResultAlertTag) {
        // Button 1 is the fee notice's confirm; cancel closes it without sending anything.
        if (buttonIndex == 1)
            submit();
        return;
    }
    if (alertView.tag() != kWithdrawSubmittedAlertTag)
        return;
    // Button 0 is the cancel button titled with the records text, so it opens the withdrawal
    // records.
    if (buttonIndex == 0) {
        performSegueWithIdentifier_sender(QString::fromLatin1(kWithdrawRecordSegue));
        return;
    }
    // The confirm button leaves the whole navigation stack, then asks the shell to show the
    // product list.
    if (kit::NavigationController *stack = navigationController())
        stack->popToRootViewControllerAnimated(false);
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kGoProductListNotification));
}
