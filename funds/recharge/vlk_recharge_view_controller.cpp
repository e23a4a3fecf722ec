/*
 * The recharge screen. loadView builds a scrolled five-row form, a balance line, an agreement box
 * and the commit and link buttons, and viewDidLoad uses those widgets to fill the form from the
 * session and ask for the pay channels and the user's cards. The channel reply fills a drop-down
 * list and m_payMethdoID; the card reply fills m_pickArray for the picker. showCard keeps the full
 * card number in m_cardNumber while the field shows it masked. comitButton checks the form, sends
 * the order by channel and hands the reply to the bank-card client or the web cashier, whose ends
 * re-enable the button and show the result.
 */
#include "funds/recharge/vlk_recharge_view_controller.h"

#include "app/forms/account_step_gate.h"
#include "app/forms/field_row.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "app/shell/screen_inputs.h"
#include "app/shell/shell_names.h"
#include "app/views/table_view_controller.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "funds/recharge/recharge_form_widgets.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/user_cards.h"
#include "funds/recharge/recharge_rules.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "server/vlk_user.h"

#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

using namespace funds;

namespace {

// The platform's mobile web site, which serves the recharge agreement.
constexpr char kRechargeAgreement[] = "http://m.vlicai.example/vlk/statics/public/mobile1.html";
// There are five field rows. The white panel is kRows × kFormRowHeight plus four 1-pixel gaps, and
// rowY(r) = r × (kFormRowHeight + 1), so row 3 lies three rows and three gaps down.
constexpr int kRows = 5;

int screenWidth()
{
    return kit::Application::shared().screenSize().width();
}

int screenHeight()
{
    return kit::Application::shared().screenSize().height();
}

bool hasText(const QJsonValue &value)
{
    return platform::isNonEmptyText(value);
}

// This is the same tag the walk looks for. Apart from what AccountStepGate::answer takes,
// alertView_clickedButtonAtIndex acts only on kPaymentResultAlertTag, so these alerts only inform.
void showResultAlert(const QString &message, kit::AlertViewDelegate *delegate)
{
    kit::AlertView alert(QString::fromUtf8(kResultTitle), message, delegate, QString::fromUtf8(kAcknowledgeButton));
    alert.setTag(kResultAlertTag);
    alert.show();
}

// A field that shows a value but takes no touches.
void freeze(QLineEdit *field, bool frozen)
{
    // Read-only alone would still let the field take focus; NoFocus also keeps it out of the Tab
    // chain. Unfreezing restores StrongFocus.
    field->setReadOnly(frozen);
    field->setFocusPolicy(frozen ? Qt::NoFocus : Qt::StrongFocus);
}

// Up and Down move the keys between the rows of the channel list (as far as
// its first and last row); the form behind the list never gets them.
class ChannelRowArrows final : public QObject
{
public:
    // Parented to the list, so it goes with the list when creatPayMetodoView rebuilds it.
    explicit ChannelRowArrows(QWidget *list) : QObject(list) {}

    void addRow(QWidget *row)
    {
        m_rows.append(row);
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        const qsizetype at = m_rows.indexOf(static_cast<QWidget *>(watched));
        // With three rows, Down on row 2 clamps to 2 and nothing moves. The key is still
        // swallowed, so it never reaches the form.
        const qsizetype to = std::clamp<qsizetype>(at + (key == Qt::Key_Down ? 1 : -1), 0, m_rows.size() - 1);
        if (at >= 0 && to != at) {
            QWidget *row = m_rows.at(to);
            // A move by the keys shows the focus mark.
            row->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            row->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }

private:
    // Children of the list, as this filter is.
    QList<QWidget *> m_rows;
};

} // namespace

VLKRechargeViewController::VLKRechargeViewController(QObject *parent) : kit::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

VLKRechargeViewController::~VLKRechargeViewController() = default;

QUrl VLKRechargeViewController::rechargeAgreementUrl()
{
    return QUrl(QString::fromLatin1(kRechargeAgreement));
}

QWidget *VLKRechargeViewController::loadView()
{
    // greyPage() is called twice: once for the page returned and once for the content the scroll
    // area holds.
    QWidget *view = greyPage();
    m_scrollView = new QScrollArea(view);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // Not resizable, so the content keeps the size layOutContent gives it, 140 pixels taller than
    // the screen; those 140 pixels are what there is to scroll.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = greyPage();
    m_content->setParent(nullptr);
    m_scrollView->setWidget(m_content);
    // The channel list lives on the page, not in the content, so every scroll must move it along
    // with its field.
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placePayMethodView(); });
    layOutContent();
    return view;
}

void VLKRechargeViewController::layOutContent()
{
    const int width = screenWidth();
    QWidget *content = m_content;
    // viewDidAppear repeats this with the screen size current at that time.
    content->resize(width, screenHeight() + 140);

    m_labelsBackView = new QWidget(content);
    m_labelsBackView->setObjectName(QStringLiteral("labelsBackView"));
    kit::setBackgroundColor(m_labelsBackView, Qt::white);
    m_labelsBackView->setGeometry(0, 12, width, kRows * kFormRowHeight + kRows - 1);

    QWidget *panel = m_labelsBackView;
    const auto rowY = [](int row) { return row * (kFormRowHeight + 1); };
    m_nameLabel = addFieldRow(panel, rowY(0), width, kFieldTitleWidth, QStringLiteral("真实姓名"),
                              QStringLiteral("请输入真实姓名"), "nameLabel");
    m_idNumberLabel = addFieldRow(panel, rowY(1), width, kFieldTitleWidth, QStringLiteral("身份证号"),
                                  QStringLiteral("请输入身份证号"), "idNumberLabel");
    m_cardNumberLabel = addFieldRow(panel, rowY(2), width, kFieldTitleWidth, QStringLiteral("银行卡"),
                                    QStringLiteral("请选择银行卡"), "cardNumberLabel");
    m_rechargeMoneyLabel = addFieldRow(panel, rowY(3), width, kFieldTitleWidth, QStringLiteral("充值金额"),
                                       QStringLiteral("请输入充值金额(元)"), "rechargeMoneyLabel");
    m_payMethodLabel = addFieldRow(panel, rowY(4), width, kFieldTitleWidth, QStringLiteral("支付方式"),
                                   QStringLiteral("请选择支付方式"), "payMethodLabel");
    // Row r's separator fills the gap at rowY(r) - 1; for row 1 that is y = kFormRowHeight, just
    // under row 0.
    for (int row = 1; row < kRows; ++row)
        addSeparator(panel, rowY(row) - 1, width);
    // The channel field only shows the choice; a transparent button over its whole rect opens the
    // list.
    freeze(m_payMethodLabel, true);
    auto *payMethodButton = new QPushButton(m_payMethodLabel);
    payMethodButton->setObjectName(QStringLiteral("payMethodButton"));
    payMethodButton->setFlat(true);
    payMethodButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    payMethodButton->setGeometry(m_payMethodLabel->rect());
    connect(payMethodButton, &QPushButton::clicked, this, [this, payMethodButton] { choosePayMethodAction(payMethodButton); });
    QLabel *arrow = kit::makeLabel({.parent = panel, .text = QStringLiteral("▾"), .size = 14,
                                    .color = kit::theme::kHintText});
    arrow->setGeometry(width - 30, rowY(4), 20, kFormRowHeight);
    // Clicks on the arrow fall through to what lies under it.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    // geometry().bottom() is the panel's last pixel row, so the balance line starts 16 pixels
    // below it.
    int y = m_labelsBackView->geometry().bottom() + 16;
    QLabel *restTitle = kit::makeLabel({.parent = content, .text = QStringLiteral("可用余额："), .size = 14,
                                        .color = kit::theme::kSecondaryText});
    restTitle->setGeometry(15, y, 75, 20);
    m_restMoneyLabel = kit::makeLabel({.parent = content, .name = "restMoneyLabel", .size = 14,
                                       .color = kit::theme::kAmount});
    m_restMoneyLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_restMoneyLabel->setGeometry(90, y, width - 150, 20);
    QLabel *unit = kit::makeLabel({.parent = content, .text = QStringLiteral("元"), .size = 14,
                                   .color = kit::theme::kSecondaryText});
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unit->setGeometry(width - 60, y, 45, 20);

    y += 34;
    m_agreeButton = new QPushButton(content);
    m_agreeButton->setObjectName(QStringLiteral("agreeButton"));
    m_agreeButton->setCheckable(true);
    m_agreeButton->setGeometry(15, y + 1, 18, 18);
    m_agreeButton->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid %1;border-radius:3px;background:transparent;color:white;"
                       "font-size:12px}QPushButton:checked{background:%1}")
            .arg(kit::css(kit::theme::kAccent)));
    // The checkable button toggles itself, so correctButton adds nothing. toggled draws or clears
    // the tick, including for the setChecked(true) in viewDidLoad.
    connect(m_agreeButton, &QPushButton::clicked, this, [this] { correctButton(m_agreeButton.data()); });
    connect(m_agreeButton, &QPushButton::toggled, this,
            [this](bool on) { kit::setButtonTitle(m_agreeButton, on ? QStringLiteral("✓") : QString()); });
    QLabel *agreeText = kit::makeLabel({.parent = content, .text = QStringLiteral("我已阅读并同意"), .size = 13,
                                        .color = kit::theme::kSecondaryText});
    agreeText->setGeometry(40, y, 100, 20);
    QPushButton *agreement = forms::makeLinkButton(QStringLiteral("《充值协议》"), content);
    agreement->setObjectName(QStringLiteral("payPortocol"));
    agreement->setGeometry(136, y - 4, 100, 28);
    connect(agreement, &QPushButton::clicked, this, [this, agreement] { payPortocol(agreement); });

    y += 40;
    // The colour and title are set in viewDidLoad.
    m_comitButton = forms::makeMainButton(QString(), content);
    m_comitButton->setObjectName(QStringLiteral("comitButton"));
    m_comitButton->setGeometry(15, y, width - 30, 44);
    connect(m_comitButton, &QPushButton::clicked, this, [this] { comitButton(m_comitButton.data()); });
    // Enter anywhere in the content commits the form.
    kit::setDefaultButton(content, m_comitButton);

    y += 60;
    QPushButton *records = forms::makeLinkButton(QStringLiteral("充值记录"), content);
    records->setObjectName(QStringLiteral("rechargeRecordButton"));
    records->setGeometry(15, y, 90, 30);
    connect(records, &QPushButton::clicked, this, [this, records] { rechargeRecordButton(records); });
    QPushButton *limits = forms::makeLinkButton(QStringLiteral("支持银行及限额"), content);
    limits->setObjectName(QStringLiteral("bankListButton"));
    limits->setGeometry(width - 135, y, 120, 30);
    connect(limits, &QPushButton::clicked, this, [this, limits] { bankListButtonClick(limits); });
}

void VLKRechargeViewController::viewDidLoad()
{
    // Sent first, but its reply comes later. Until it fills the channel field, m_payMethdoID stays
    // null and a commit fails the Channel check.
    requestPayMethodList();

    m_comitButton->setBackgroundColor(kit::theme::kTint);
    m_comitButton->setText(QStringLiteral("确认"));

    // A transparent button over the card field opens the picker. It stays hidden and disabled
    // until the cards arrive.
    m_statusBtn = new QPushButton(m_cardNumberLabel);
    m_statusBtn->setObjectName(QStringLiteral("statusBtn"));
    m_statusBtn->setFlat(true);
    m_statusBtn->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
    m_statusBtn->setGeometry(m_cardNumberLabel->rect());
    m_statusBtn->hide();
    connect(m_statusBtn, &QPushButton::clicked, this, [this] { showPackView(m_statusBtn.data()); });

    m_cardNumberLabel->clear();
    m_rechargeMoneyLabel->clear();

    VLKUser *session = VLKUser::shareUser();
    // A name and number the session already holds are shown frozen, the number masked. The order
    // takes both from the session, not from these fields.
    if (hasText(session->realName())) {
        m_nameLabel->setText(platform::textValue(session->realName()));
        freeze(m_nameLabel, true);
    } else {
        m_nameLabel->clear();
    }
    if (hasText(session->identity())) {
        m_idNumberLabel->setText(maskedIdentity(platform::describe(session->identity())));
        freeze(m_idNumberLabel, true);
    } else {
        m_idNumberLabel->clear();
    }

    m_sdk = new platform::BankCardPaymentClient(this);
    m_sdk->setDelegate(this, this);

    m_user = session;
    kit::setPlainText(m_restMoneyLabel, platform::textValue(m_user->ableCount()));

    m_agreeButton->setChecked(true);

    setTitle(QString::fromUtf8(kTitle));
    freeze(m_cardNumberLabel, true);
    m_statusBtn->setEnabled(false);

    // Without a user id the cards are never requested, so the card button stays hidden and
    // disabled and the picker never opens.
    if (!session->user_id().isUndefined() && !session->user_id().isNull()) {
        loadUserCards(m_manager, this, [this](const QList<VLKRechargeCardMode> &cards) { cardListArrived(cards); });
        views::setBackTitle(this);
    }
}

void VLKRechargeViewController::cardListArrived(const QList<VLKRechargeCardMode> &cards)
{
    // The button over the card field takes the clicks; the field itself
    // stays read-only and out of the focus chain, as the withdrawal's does,
    // so nobody types over the card the order will charge.
    m_statusBtn->setEnabled(true);
    // With an empty list the button is enabled but stays hidden, and m_pickArray is cleared so
    // showPackView does nothing.
    if (cards.isEmpty()) {
        m_pickArray.reset();
        return;
    }
    m_statusBtn->show();
    m_statusBtn->raise();
    // Holds either the single quick-pay card or every card. The first is shown at once unless its
    // number is empty.
    m_pickArray = offeredRechargeCards(cards);
    if (!m_pickArray->first().bankcard().isEmpty())
        showCard(m_pickArray->first());
}

void VLKRechargeViewController::showCard(const VLKRechargeCardMode &card)
{
    // m_cardNumber keeps the full number that the order sends and the picker looks up. The field
    // gets the first four digits, nine stars, the last three, two blanks and the bank, so a
    // 19-digit number shows seven of its digits.
    m_cardNumber = card.bankcard();
    setFittedText(m_cardNumberLabel, maskedCardText(card.bankcard(), card.bankname()));
}

void VLKRechargeViewController::requestPayMethodList()
{
    QPointer<VLKRechargeViewController> self(this);
    NetWorkAFNRequest::Post_parameters_success_failure(
        ApiBaseUrl() + QStringLiteral("Recharge/onlinePayList"), {},
        [self](const QJsonValue &reply) {
            const QJsonValue content = reply.toObject().value(QStringLiteral("content"));
            // Anything but an array under "content" is ignored, as is a reply that comes after the
            // screen has gone.
            if (!self || !content.isArray())
                return;
            self->m_payMethodLists = content.toArray();
            // An empty list leaves no channel list and no chosen id.
            if (self->m_payMethodLists.isEmpty())
                return;
            self->creatPayMetodoView();
            self->m_payMethodView->hide();
            const QJsonObject first = self->m_payMethodLists.first().toObject();
            self->m_payMethodLabel->setText(platform::textValue(first.value(QStringLiteral("name"))));
            // The first channel is chosen by default. Its id is kept as text, the form in which
            // comitButton compares it to kBankCardChannel.
            self->m_payMethdoID = platform::describe(first.value(QStringLiteral("id")));
        },
        nullptr);
}

void VLKRechargeViewController::creatPayMetodoView()
{
    // Each reply rebuilds the list, so the old one and its key filter go first; on the first build
    // the pointer is null and the delete does nothing.
    delete m_payMethodView.data();
    // As wide as the field column, which is the screen width less the title column.
    const int width = screenWidth() - kFieldTitleWidth;
    const int count = int(m_payMethodLists.size());
    // The list lies on the page, over the form and over the card drop-down
    // when it opens after it; it keeps to its field as the form scrolls.
    m_payMethodView = new QWidget(view());
    m_payMethodView->setObjectName(QStringLiteral("payMethodView"));
    m_payMethodView->setAutoFillBackground(true);
    m_payMethodView->setStyleSheet(QStringLiteral("#payMethodView{background:white;border:1px solid %1}")
                                       .arg(kit::css(kit::theme::kSeparator)));
    m_payMethodView->setAttribute(Qt::WA_StyledBackground);
    m_payMethodView->resize(width, kChannelRowHeight * count);
    placePayMethodView();
    auto *line = new QWidget(m_payMethodView);
    line->setGeometry(0, kChannelRowHeight, width, 1);
    line->setStyleSheet(QStringLiteral("background:%1").arg(kit::css(kit::theme::kSeparator)));
    auto *arrows = new ChannelRowArrows(m_payMethodView);
    for (int i = 0; i < count; ++i) {
        const QString name = platform::textValue(m_payMethodLists.at(i).toObject().value(QStringLiteral("name")));
        QLabel *label = kit::makeLabel({.parent = m_payMethodView, .text = name, .size = 14,
                                        .color = kit::theme::kText});
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(10, kChannelRowHeight * i, width, kChannelRowHeight);
        auto *row = new QPushButton(m_payMethodView);
        // Row i carries tag kChannelButtonTagBase + i as a property and in its name.
        // choosePayMethodNameAction and choosePayMethodAction subtract the base to get back to i.
        row->setObjectName(QStringLiteral("payMethod%1").arg(kChannelButtonTagBase + i));
        row->setProperty("tag", kChannelButtonTagBase + i);
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent}"));
        row->setGeometry(0, kChannelRowHeight * i, width, kChannelRowHeight);
        connect(row, &QPushButton::clicked, this, [this, tag = kChannelButtonTagBase + i] { choosePayMethodNameAction(tag); });
        arrows->addRow(row);
    }
    // Esc closes the list without changing the choice.
    kit::closesOnEscape(m_payMethodView, [this] { m_payMethodView->hide(); });
}

void VLKRechargeViewController::placePayMethodView()
{
    if (!m_payMethodView || !m_content || !m_labelsBackView)
        return;
    // The point is mapped from content to page coordinates, so the scroll offset counts. With the
    // panel at y 12 and height H, the top lands at 12 + H - 12 = H, which is 12 pixels above the
    // panel's lower edge, less however far the content is scrolled.
    const QRect back = m_labelsBackView->geometry();
    m_payMethodView->move(
        m_content->mapTo(view(), QPoint(back.left() + kFieldTitleWidth, back.top() + back.height() - 12)));
}

void VLKRechargeViewController::choosePayMethodAction(QAbstractButton *)
{
    if (!m_payMethodView)
        return;
    // A second call closes the open list, so the action toggles.
    if (!m_payMethodView->isHidden()) {
        m_payMethodView->hide();
        return;
    }
    placePayMethodView();
    m_payMethodView->show();
    m_payMethodView->raise();
    // The keys move to the row of the channel the field shows: the arrows
    // move between the rows, Enter chooses.
    const QList<QPushButton *> rows = m_payMethodView->findChildren<QPushButton *>();
    if (rows.isEmpty())
        return;
    // The first row is the fallback when no row's channel id matches m_payMethdoID.
    QPushButton *chosen = rows.first();
    for (QPushButton *row : rows) {
        const qsizetype index = row->property("tag").toInt() - kChannelButtonTagBase;
        if (index >= 0 && index < m_payMethodLists.size()
            && platform::describe(m_payMethodLists.at(index).toObject().value(QStringLiteral("id"))) == m_payMethdoID)
            chosen = row;
    }
    chosen->setFocus(Qt::OtherFocusReason);
}

void VLKRechargeViewController::choosePayMethodNameAction(int tag)
{
    // `tag` must be kChannelButtonTagBase plus an index below the list's size. The rows' own tags
    // and commitRecharge keep to that.
    const QJsonObject channel = m_payMethodLists.at(tag - kChannelButtonTagBase).toObject();
    m_payMethodLabel->setText(platform::textValue(channel.value(QStringLiteral("name"))));
    m_payMethdoID = platform::describe(channel.value(QStringLiteral("id")));
    if (m_payMethodView)
        m_payMethodView->hide();
}

void VLKRechargeViewController::viewWillAppear(bool)
{
    // Runs at every appearance, not only the first, with this screen as the delegate of the gate's
    // alerts.
    forms::AccountStepGate::check(forms::GateSite::Recharge, this, this);
}

void VLKRechargeViewController::viewDidAppear(bool)
{
    // The scroll area is sized only here, with the screen size current at appearance, and the
    // content is resized to match.
    m_scrollView->setGeometry(0, 0, screenWidth(), screenHeight());
    m_content->resize(screenWidth(), screenHeight() + 140);
}

void VLKRechargeViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &)
{
    if (segue.identifier() != QLatin1StringView(kRechargeRecordSegue))
        return;
    // Tells the records screen it was opened for recharge records; other segues pass untouched.
    if (auto *records = qobject_cast<screens::FundRecordsInput *>(segue.destinationViewController()))
        records->setFrom(QString::fromUtf8(kRechargeRecordsFrom));
}

void VLKRechargeViewController::correctButton(QAbstractButton *)
{
    // The box is a checkable button: a tap has already toggled it.
}

void VLKRechargeViewController::payPortocol(QAbstractButton *)
{
    auto *page = new VLKUserAgreementViewController;
    page->loadWebView(rechargeAgreementUrl());
    // Without a navigation stack nothing would own the page, so it is deleted.
    if (kit::NavigationController *stack = navigationController())
        stack->pushViewController_animated(page, true);
    else
        delete page;
}

void VLKRechargeViewController::rechargeRecordButton(QAbstractButton *)
{
    performSegueWithIdentifier_sender(QString::fromLatin1(kRechargeRecordSegue));
}

void VLKRechargeViewController::bankListButtonClick(QAbstractButton *)
{
    kit::ViewController *limits =
        kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(kBankListScene));
    kit::NavigationController *stack = navigationController();
    // The scene may fail to instantiate. Whatever was made is deleted if there is no stack to push
    // it onto.
    if (limits && stack)
        stack->pushViewController_animated(limits, true);
    else
        delete limits;
}

void VLKRechargeViewController::showPackView(QAbstractButton *)
{
    if (!m_pickArray)
        return;
    // The wheel opens at the card the field shows; "完成" takes the row the
    // wheel shows.
    m_selectionRow = std::max<qsizetype>(0, cardRowOf(*m_pickArray, m_cardNumber));
    showPickView(m_pickView, view(), this, int(m_selectionRow));
}

int VLKRechargeViewController::pickerView_numberOfRowsInComponent(QListWidget *, int)
{
    // With no cards the wheel has no rows.
    return m_pickArray ? int(m_pickArray->size()) : 0;
}

QString VLKRechargeViewController::pickerView_titleForRow_forComponent(QListWidget *, int row, int)
{
    // A row past the list gets an empty title.
    return m_pickArray && row < m_pickArray->size() ? pickerRowText(m_pickArray->at(row)) : QString();
}

void VLKRechargeViewController::pickerView_didSelectRow_inComponent(QListWidget *, int row, int)
{
    // Each move of the user replaces the stored row; the card field changes only on "完成".
    m_selectionRow = row;
}

void VLKRechargeViewController::didConfirm(VLKRechargePickView *pickView)
{
    // The stored row is checked against the current list before it is shown.
    if (m_pickArray && m_selectionRow >= 0 && m_selectionRow < m_pickArray->size())
        showCard(m_pickArray->at(m_selectionRow));
    hidePickView(pickView, view());
}

void VLKRechargeViewController::didCancel(VLKRechargePickView *pickView)
{
    hidePickView(pickView, view());
}

void VLKRechargeViewController::comitButton(QAbstractButton *)
{
    // One order per tap: a second tap, or a key press on the button, while
    // an order is out or its payment flow is open sends nothing.
    if (m_ordering)
        return;
    VLKUser *session = VLKUser::shareUser();
    // The form gathers what the fields show. checkRecharge reports the first failed check in its
    // fixed order.
    RechargeForm form;
    form.signedIn = session->isLoad();
    form.agreed = m_agreeButton->isChecked();
    form.card = m_cardNumberLabel->text();
    form.amount = m_rechargeMoneyLabel->text();
    form.identity = m_idNumberLabel->text();
    form.name = m_nameLabel->text();
    form.channelId = m_payMethdoID;
    const RechargeCheck check = checkRecharge(form);
    if (check != RechargeCheck::Send) {
        showResultAlert(rechargeCheckMessage(check), this);
        return;
    }
    // The order carries the session's own name and number, never the
    // masked texts the fields show.
    if (!hasText(session->realName()) || !hasText(session->identity()) || m_cardNumber.isNull()) {
        showResultAlert(rechargeCheckMessage(RechargeCheck::Incomplete), this);
        return;
    }
    const RechargeOrderParameters parameters =
        rechargeOrderParameters(m_payMethdoID, form.amount, platform::describe(session->realName()),
                                platform::describe(session->identity()), m_cardNumber);
    // Every answer hides this toast, even an answer for an older order.
    HudToast::showMessage(QString::fromUtf8(kSubmittingText));
    // The button waits for the reply or a transport failure, however long
    // the waiting toast has been gone; an order handed to a payment flow
    // keeps it until the flow has ended.
    setOrdering(true);
    // 0 in m_orderOut means no order is out. For example, order 3's reply clears m_orderOut, so a
    // failure callback for order 3 that comes afterwards finds 0 and does nothing.
    const quint64 order = ++m_orderSerial;
    m_orderOut = order;
    QPointer<VLKRechargeViewController> self(this);
    // Only the order out now is answered, and once.
    const auto answered = [self, order] {
        HudToast::hideHUD();
        if (!self || self->m_orderOut != order)
            return false;
        self->m_orderOut = 0;
        return true;
    };
    const auto failed = [self, answered] {
        if (answered())
            self->setOrdering(false);
    };
    // The channel is fixed at sending, so the reply goes to the matching reader even if the choice
    // changes before the reply comes.
    const bool bankCard = m_payMethdoID == QLatin1StringView(kBankCardChannel);
    const auto replied = [self, answered, bankCard](const QJsonValue &reply) {
        if (!answered())
            return;
        const bool handedOver = bankCard ? self->bankCardOrderReply(reply) : self->webCashierOrderReply(reply);
        // Only a reply that opened a payment flow keeps the button off; paymentEnd_withResult or
        // webCashierResult turns it back on.
        if (!handedOver)
            self->setOrdering(false);
    };
    if (bankCard)
        m_manager.onlinePayWithDic_success(parameters.toMap(), replied, failed);
    else
        m_manager.onlinePayBaofooWithDic_success(parameters.toMap(), replied, failed);
}

void VLKRechargeViewController::setOrdering(bool ordering)
{
    // The flag blocks key presses and the disabled button blocks clicks.
    m_ordering = ordering;
    if (m_comitButton)
        m_comitButton->setEnabled(!ordering);
}

QMap<QString, QString> VLKRechargeViewController::partnerSignDicWithParam(const QJsonObject &param) const
{
    // The key is read from m_llpay_config, so bankCardOrderReply must store the reply before it
    // signs.
    return partnerSignDic(param, readBankCardOrder(m_llpay_config).key);
}

QString VLKRechargeViewController::signString(const QString &text)
{
    return funds::signString(text);
}

bool VLKRechargeViewController::bankCardOrderReply(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject reply = value.toObject();
    // The status is compared as the text "1"; any other status shows the reply's "content" as the
    // message.
    if (platform::describe(reply.value(QStringLiteral("status"))) != QLatin1StringView("1")) {
        showResultAlert(platform::textValue(reply.value(QStringLiteral("content"))), this);
        return false;
    }
    // Stored before the order is read and signed, because partnerSignDicWithParam takes the key
    // from it.
    m_llpay_config = reply;
    const BankCardOrderReply order = readBankCardOrder(reply);
    if (!order.valid) {
        // An order without its fields or its key cannot be signed.
        showResultAlert(QString::fromUtf8(kPaymentAnomalyText), this);
        return false;
    }
    // The flow reports its end to paymentEnd_withResult.
    m_sdk->presentVerifyPaymentViewController_withPaymentInfo(this, partnerSignDicWithParam(order.parameter));
    return true;
}

bool VLKRechargeViewController::webCashierOrderReply(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject reply = value.toObject();
    if (platform::describe(reply.value(QStringLiteral("status"))) != QLatin1StringView("1")) {
        showResultAlert(platform::textValue(reply.value(QStringLiteral("content"))), this);
        return false;
    }
    const QJsonValue content = reply.value(QStringLiteral("content"));
    // A missing "content" ends the order quietly, without an alert.
    if (content.isUndefined() || content.isNull())
        return false;
    const QJsonObject trade = content.toObject();
    // Only retCode "0000" opens the cashier; any other code shows its retMsg under the failure
    // title.
    if (platform::describe(trade.value(QStringLiteral("retCode"))) != QLatin1StringView("0000")) {
        kit::AlertView alert(QString::fromUtf8(kRechargeFailedTitle),
                             platform::textValue(trade.value(QStringLiteral("retMsg"))), this,
                             QString::fromUtf8(kAcknowledgeButton));
        alert.show();
        return false;
    }
    auto *cashier = new platform::WebCashierViewController;
    cashier->setTradeNo(platform::textValue(trade.value(QStringLiteral("tradeNo"))));
    cashier->setDelegate(this, this);
    cashier->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
    cashier->setProductionSwitch(ApiBaseUrl() == TestServerBaseUrl() ? QStringLiteral("fals") : QStringLiteral("true"));
    m_webCashier = cashier;
    // The cashier reports its end to webCashierResult.
    presentViewController_animated_completion(cashier, true);
    return true;
}

void VLKRechargeViewController::paymentEnd_withResult(int resultCode, const QVariantMap &result)
{
    // The button comes back first, whatever the outcome.
    setOrdering(false);
    // Only a success asks something: its alert alone is answered here (the
    // others have no delegate), whatever words another end's message uses.
    const bool succeeded = paymentOutcome(resultCode, result) == PaymentOutcome::Succeeded;
    // For a success, the cancel button at index 0 reads "充值记录" and the extra confirm button is
    // index 1. Every other outcome gets one acknowledge button and no delegate.
    kit::AlertView alert(QString::fromUtf8(kResultTitle), paymentResultMessage(resultCode, result),
                         succeeded ? this : nullptr,
                         succeeded ? QStringLiteral("充值记录") : QString::fromUtf8(kAcknowledgeButton),
                         succeeded ? QStringList{QString::fromUtf8(kConfirmButton)} : QStringList{});
    alert.setTag(kPaymentResultAlertTag);
    // A success's cancel button opens the recharge records: Esc leaves it
    // alone.
    alert.setCancelButtonActs(succeeded);
    alert.show();
}

void VLKRechargeViewController::webCashierResult(const QString &result)
{
    setOrdering(false);
    // The cashier's result text is logged, then shown as it came after "支付结果:".
    VLK_DLOG(QStringLiteral("返回的参数是：%1").arg(result));
    kit::AlertView alert(QString::fromUtf8(kNoticeTitle), QStringLiteral("支付结果:%1").arg(result), nullptr,
                         QString::fromUtf8(kConfirmButton));
    alert.setTag(kWebCashierResultAlertTag);
    alert.show();
}

void VLKRechargeViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // The gate handles its own alerts; of the rest, only the success alert of
    // paymentEnd_withResult goes on.
    if (forms::AccountStepGate::answer(forms::GateSite::Recharge, alertView, buttonIndex, this))
        return;
    if (alertView.tag() != kPaymentResultAlertTag)
        return;
    // Index 0 is the success alert's "充值记录" button.
    if (buttonIndex == 0) {
        performSegueWithIdentifier_sender(QString::fromLatin1(kRechargeRecordSegue));
        return;
    }
    // Any other button leaves for the product list: the stack is popped to its root without
    // animation, then the notification is posted.
    if (kit::NavigationController *stack = navigationController())
        stack->popToRootViewControllerAnimated(false);
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kGoProductListNotification));
}
