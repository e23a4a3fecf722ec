/*
 * Lists the bank cards bound to the signed-in user, one card per section with one row each, and
 * handles adding, changing and deleting cards and showing the card rules. Data flows through the
 * server layer: requestBankCardList and the delete confirmation fire requests, and the replies
 * come back as notifications that run getBankCardList or deleteBankCard, which read shared reply
 * stores. getBankCardList copies the reply into m_cards, and the table callbacks read only that
 * copy. Cell buttons route back to change and deleteCard through the section saved in each cell's
 * tag. The rules overlay is a separate widget tree that the controller tracks through m_backView.
 */
#include "funds/cards/vlk_bank_card_table_view_controller.h"

#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "funds/cards/cards_rules.h"
#include "funds/cards/vlk_add_bank_card_view_controller.h"
#include "platform/core/values.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "server/notification_names.h"
#include "server/reply_stores_bank.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

namespace {

constexpr char kLoadingText[] = "加载中...";
constexpr char kErrorTitle[] = "错误提示";
constexpr char kOkButton[] = "确定";
constexpr char kRulesImage[] = "bankright";

constexpr const char *kRules[] = {
    "可以绑定多张银行卡;",
    "您首次完成充值的银行卡，将自动设置为快捷支付卡，今后只能由该卡进行充值;",
    "为了您的资金安全，平台实行同卡进出原则，即充值的本金只能提现至原卡，投资收益和活动奖励等可提现至任意银行卡;",
    "快捷支付卡，无法自行修改，如需更换请与客服联系。除此之外绑定的多张银行卡可自行修改或删除。",
};


// Builds the outlined white-text buttons the cell puts on the card face, each parented to the
// cell's content view.
QPushButton *cardButton(QWidget *parent, const char *title)
{
    auto *button = new QPushButton(parent);
    kit::setButtonTitle(button, QString::fromUtf8(title));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid %1;"
                                         " border-radius: 4px; font-size: 13px; }")
                              .arg(kit::css(kit::theme::kOnCardBorder)));
    return button;
}

void showError(const QString &message)
{
    kit::AlertView(QString::fromUtf8(kErrorTitle), message, nullptr, QString::fromUtf8(kOkButton)).show();
}

// Numbers the rules from 1 in array order, puts a tab after each number and leaves a blank line
// between paragraphs; for example, the second entry becomes "2.\t" followed by its text.
QString rulesText()
{
    QStringList paragraphs;
    int number = 1;
    for (const char *rule : kRules)
        paragraphs.append(QStringLiteral("%1.\t%2").arg(number++).arg(QString::fromUtf8(rule)));
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString text(const ReplyColumn &column, qsizetype row)
{
    return platform::textValue(column.at(row));
}

} // namespace

// ---- Cell ----

VLKNormalBankCardTableViewCell::VLKNormalBankCardTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent),
      backGroundImageView(new platform::ImageView(contentView())),
      tittleImageView(new platform::ImageView(contentView())),
      tittleNameLabel(kit::makeLabel({.parent = contentView(), .size = 16, .bold = true, .color = Qt::white})),
      tailNumberLabel(kit::makeLabel({.parent = contentView(), .size = 20, .bold = true, .color = Qt::white})),
      cardTypeLabel(kit::makeLabel({.parent = contentView(), .size = 12, .bold = false,
                                    .color = kit::theme::kOnCardCaption})),
      changeButton(cardButton(contentView(), "修改")),
      deleteButton(cardButton(contentView(), "删除")),
      quickWayLabel(kit::makeLabel({.parent = contentView(), .size = 12, .bold = false, .color = Qt::white}))
{
    // Every widget was made in the initializer list, so only looks and fixed texts are set here;
    // geometry waits for resizeEvent.
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    backGroundImageView->setObjectName(QStringLiteral("backGroundImageView"));
    backGroundImageView->setCornerRadius(8);
    tittleImageView->setObjectName(QStringLiteral("tittleImageView"));
    tittleImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    tittleNameLabel->setObjectName(QStringLiteral("tittleNameLabel"));
    tailNumberLabel->setObjectName(QStringLiteral("tailNumberLabel"));
    cardTypeLabel->setObjectName(QStringLiteral("cardTypeLabel"));
    changeButton->setObjectName(QStringLiteral("changeButton"));
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    quickWayLabel->setObjectName(QStringLiteral("quickWayLabel"));
    kit::setPlainText(quickWayLabel, QString::fromUtf8(kQuickWayText));
    quickWayLabel->setAlignment(Qt::AlignCenter);
    quickWayLabel->setStyleSheet(QStringLiteral("QLabel { border: 1px solid white; border-radius: 4px; }"));
    kit::setPlainText(cardTypeLabel, QStringLiteral("储蓄卡"));
    tailNumberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void VLKNormalBankCardTableViewCell::setBackGroundImageViewStr(const QString &imageName)
{
    m_backGroundImageViewStr = imageName;
    backGroundImageView->setImage(imageName.isEmpty() ? QImage() : kit::imageNamed(imageName).toImage());
}

void VLKNormalBankCardTableViewCell::setTittleImageViewStr(const QString &imageName)
{
    m_tittleImageViewStr = imageName;
    tittleImageView->setImage(imageName.isEmpty() ? QImage() : kit::imageNamed(imageName).toImage());
}

void VLKNormalBankCardTableViewCell::setTittleNameLabelStr(const QString &text)
{
    kit::setPlainText(tittleNameLabel, text);
}

void VLKNormalBankCardTableViewCell::setTailNumberLabelStr(const QString &text)
{
    kit::setPlainText(tailNumberLabel, text);
}

void VLKNormalBankCardTableViewCell::setCardTypeLabelStr(const QString &text)
{
    kit::setPlainText(cardTypeLabel, text);
}

void VLKNormalBankCardTableViewCell::paintEvent(QPaintEvent *event)
{
    // A plain card under the bank's picture, for banks without one.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The 12-pixel side inset and the 8-pixel radius match the geometry and corner radius of
    // backGroundImageView, so the plain face lies exactly under the picture.
    card.addRoundedRect(QRectF(contentView()->geometry()).adjusted(12, 0, -12, 0), 8, 8);
    p.fillPath(card, kit::theme::kBankCardFace);
    // The base class paints last, so the cell's own painting cannot cover the plain face.
    platform::TableViewCell::paintEvent(event);
}

void VLKNormalBankCardTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Every child is placed relative to a card inset 12 pixels on each side. With a content width
    // of 375, cardWidth is 351. The change button sits at x 243, the delete button at x 299 and
    // the quick-pay label at x 263 with width 86, so each of the last two ends at x 349. The name
    // label (x 70, width 163) stops before the change button.
    const int left = 12;
    const int cardWidth = w - 2 * left;
    backGroundImageView->setGeometry(left, 0, cardWidth, h);
    tittleImageView->setGeometry(left + 14, 14, 36, 36);
    tittleNameLabel->setGeometry(left + 58, 14, cardWidth - 58 - 130, 22);
    cardTypeLabel->setGeometry(left + 58, 36, 100, 16);
    tailNumberLabel->setGeometry(left + 14, h - 40, cardWidth - 28, 28);
    changeButton->setGeometry(left + cardWidth - 120, 14, 50, 24);
    deleteButton->setGeometry(left + cardWidth - 64, 14, 50, 24);
    // The quick-pay label overlaps the two buttons, which is why cellForRow shows either the label
    // or the buttons, never both.
    quickWayLabel->setGeometry(left + cardWidth - 100, 14, 86, 24);
}

// ---- Screen ----

VLKBankCardTableViewController::VLKBankCardTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
}

VLKBankCardTableViewController::~VLKBankCardTableViewController()
{
    // The observer callbacks added in viewDidLoad capture this, so they are removed before the
    // object goes away.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The overlay is parented to the window or a kit overlay, not to this controller, so it must
    // be deleted here.
    if (m_backView)
        m_backView->deleteLater();
}

void VLKBankCardTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    setExtendsUnderTopBar(false);
    setHidesBottomBarWhenPushed(true);
    tableView()->setSeparatorColor(Qt::transparent);
    tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);

    // The add button below the cards.
    auto *footer = new QWidget;
    // The 80-pixel footer holds the 50-pixel add button with 15 pixels above and below it.
    footer->resize(tableView()->width(), 80);
    m_addButton = new QPushButton(footer);
    m_addButton->setObjectName(QStringLiteral("addBankCardButton"));
    kit::setButtonTitle(m_addButton, QStringLiteral("+  添加银行卡"));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1;"
                                              " border: 1px dashed %1; border-radius: 8px;"
                                              " font-size: 15px; }")
                                   .arg(kit::css(kit::theme::kAccent)));
    // The width comes from the screen, not the table, because the table may not be laid out yet
    // when the view loads.
    m_addButton->setGeometry(12, 15, kit::Application::shared().screenSize().width() - 24, 50);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addBankCard(); });
    tableView()->setTableFooterView(footer);

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Each server reply arrives as a notification: the list reply runs getBankCardList, the delete
    // reply runs deleteBankCard, and a card added on the add screen triggers a fresh list request.
    center.addObserver(this, QString::fromUtf8(kBankCardListNotification), [this](const platform::Notification &) {
        getBankCardList();
    });
    center.addObserver(this, QString::fromUtf8(kDeleteBankCardNotification), [this](const platform::Notification &) {
        deleteBankCard();
    });
    center.addObserver(this, QString::fromUtf8(VLKAddBankCardViewController::kAddedNotification),
                       [this](const platform::Notification &) { requestBankCardList(); });
    // A list request is sent only when a user is loaded; otherwise the table stays empty until a
    // later notification.
    if (VLKUser::shareUser()->isLoad())
        requestBankCardList();
    views::setBackTitle(this);
    setRulesButton();
}

void VLKBankCardTableViewController::viewWillAppear(bool)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kHideNavigationBarNotification),
                                                       QStringLiteral("3"));
}

void VLKBankCardTableViewController::setRulesButton()
{
    QPointer<VLKBankCardTableViewController> screen(this);
    // The closure holds a QPointer, so a tap after the controller is destroyed does nothing.
    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withImage(QString::fromLatin1(kRulesImage), [screen] {
        if (screen)
            screen->hitRightButton();
    }));
}

void VLKBankCardTableViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    auto *addCard = qobject_cast<VLKAddBankCardViewController *>(segue.destinationViewController());
    if (!addCard)
        return;
    // change passes the card number as the sender, so the add screen gets that number. addBankCard
    // passes no sender, so the add screen gets an empty string.
    addCard->setFrom(sender.isValid() ? sender.toString() : QString());
    addCard->setFromPush(QStringLiteral("1"));
}

void VLKBankCardTableViewController::addBankCard()
{
    performSegueWithIdentifier_sender(QString::fromLatin1(kAddSegue));
}

void VLKBankCardTableViewController::change(int section)
{
    // Sections outside m_cards are ignored, which protects against a cell tag left over from an
    // older, longer list.
    if (section < 0 || section >= m_cards.size())
        return;
    performSegueWithIdentifier_sender(QString::fromLatin1(kAddSegue), m_cards.at(section).bankcard);
}

void VLKBankCardTableViewController::deleteCard(int section)
{
    if (section < 0 || section >= m_cards.size())
        return;
    // Takes a copy of the card now, so a list reload before the user confirms cannot change which
    // card is deleted.
    m_index = section;
    m_deleting = m_cards.at(section);
    kit::AlertView alert(QStringLiteral("提示"), QString::fromUtf8(kDeleteMessage), this, QStringLiteral("取消"),
                         {QString::fromUtf8(kOkButton)});
    alert.setTag(kDeleteAlertTag);
    alert.show();
}

void VLKBankCardTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Only button index 1 on the delete alert goes ahead; any other tap leaves m_deleting set
    // until the next deleteCard overwrites it.
    if (alertView.tag() != kDeleteAlertTag || buttonIndex != 1)
        return;
    // The exchange clears the pending card, so a second confirmation for the same alert sends no
    // second request.
    const std::optional<Card> card = std::exchange(m_deleting, std::nullopt);
    if (!card)
        return;
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    // The card that was tapped, whatever the list holds by now.
    VLKUrlRequest::sharedManager()->DeleteBankCardId(card->bankid);
}

void VLKBankCardTableViewController::requestBankCardList()
{
    // The HUD stays up until getBankCardList runs on the reply notification.
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    VLKUrlRequest::sharedManager()->BankListUserID(platform::textValue(VLKUser::shareUser()->user_id()));
}

void VLKBankCardTableViewController::getBankCardList()
{
    HudToast::hideHUD();
    const bankListInformation *store = bankListInformation::sharedManager();
    // Only status 1 counts as success; any other status shows the store's message and leaves
    // m_cards and the table unchanged.
    if (store->status() != 1) {
        showError(platform::alertMessage(store->content()));
        return;
    }
    // The list keeps its own copy: a later refused reply empties the store,
    // and the table keeps showing what it showed.
    QList<Card> cards;
    // Row i is read from every column, so the other columns must be at least as long as bankid.
    for (qsizetype i = 0; i < store->bankid().size(); ++i) {
        cards.append({text(store->bankid(), i), text(store->bankcard(), i), text(store->statsus(), i),
                      text(store->bankname(), i)});
    }
    // An empty list clears the user's bank flag; a non-empty list leaves that flag as it was.
    if (cards.isEmpty())
        VLKUser::shareUser()->setIsBank(false);
    m_cards = cards;
    tableView()->reloadData();
}

void VLKBankCardTableViewController::deleteBankCard()
{
    HudToast::hideHUD();
    const deleteBankCardInformation *store = deleteBankCardInformation::sharedManager();
    // Any status other than 0 re-requests the list, which refreshes the table; status 0 shows the
    // store's message instead.
    if (store->status() != 0)
        requestBankCardList();
    else
        showError(platform::alertMessage(store->content()));
}

platform::TableViewCell *VLKBankCardTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VLKNormalBankCardTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKNormalBankCardTableViewCell::kReuseIdentifier)));
    // Button connections are made only when a cell is created. A reused cell keeps its first
    // connections, so a tap never fires the action twice.
    if (!cell) {
        cell = new VLKNormalBankCardTableViewCell;
        // The buttons act on the section the cell shows at the tap.
        connect(cell->changeButton, &QPushButton::clicked, this, [this, cell] { change(cell->tag); });
        connect(cell->deleteButton, &QPushButton::clicked, this, [this, cell] { deleteCard(cell->tag); });
    }
    // Each section has exactly one row, so the section number indexes m_cards directly.
    const Card &card = m_cards.at(indexPath.section);
    cell->setTittleNameLabelStr(card.bankname);
    cell->setTailNumberLabelStr(funds::cards::tailNumber(card.bankcard));
    // A quick-pay card hides the change and delete buttons and shows the quick-pay label instead,
    // so the user cannot change or delete that card here.
    const bool quickPay = card.statsus == QLatin1String(funds::cards::kQuickPayStatus);
    cell->changeButton->setVisible(!quickPay);
    cell->deleteButton->setVisible(!quickPay);
    cell->quickWayLabel->setVisible(quickPay);
    // A bank name with no known images gets empty names, which clear both image views and leave
    // the plain face from paintEvent showing.
    const std::optional<funds::cards::BankCardImages> images = funds::cards::bankCardImages(card.bankname);
    cell->setBackGroundImageViewStr(images ? images->cardPicture : QString());
    cell->setTittleImageViewStr(images ? images->logo : QString());
    cell->tag = indexPath.section;
    return cell;
}

// ---- Rules overlay ----

void VLKBankCardTableViewController::hitRightButton()
{
    QWidget *window = view()->window();
    if (!window)
        return;
    // A rules overlay that is already open is replaced, not stacked.
    if (m_backView)
        m_backView->deleteLater();
    const QSize screen = kit::Application::shared().screenSize();
    const int sw = screen.width();
    const int sh = screen.height();

    auto *back = new QWidget;
    back->setObjectName(QStringLiteral("bankCardRulesOverlay"));
    back->setAttribute(Qt::WA_StyledBackground);
    back->setStyleSheet(
        QStringLiteral("#bankCardRulesOverlay { background: %1; }").arg(kit::css(kit::theme::kRulesBackdrop)));

    auto *panel = new QWidget(back);
    panel->setObjectName(QStringLiteral("rulesPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#rulesPanel { background: white; border-radius: 5px; }"));
    const int pw = sw - 20;
    // The panel starts a quarter of the screen width from the top and ends the same distance from
    // the bottom. For a 375 by 667 screen, the panel is 355 wide, 480 tall and placed at y 93.
    const int ph = sh - int(sw * 0.5);
    panel->setGeometry(10, int(sw * 0.25), pw, ph);

    QLabel *title = kit::makeLabel({.parent = panel, .size = 15, .bold = false, .color = kit::theme::kText});
    kit::setPlainText(title, QString::fromUtf8(kRulesTitle));
    title->setAlignment(Qt::AlignCenter);
    // The title takes the middle half of the panel width; for a panel width of 355, that is x 88
    // and width 177.
    title->setGeometry(int(pw * 0.25), 20, int(pw * 0.5), 20);
    auto *line = new QWidget(panel);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(kit::css(kit::theme::kPanelRule)));
    line->setGeometry(20, 50, pw - 40, 1);
    auto *rules = new QPlainTextEdit(panel);
    rules->setObjectName(QStringLiteral("rulesText"));
    rules->setReadOnly(true);
    rules->setFrameShape(QFrame::NoFrame);
    rules->setPlainText(rulesText());
    QFont font = rules->font();
    font.setPixelSize(14);
    rules->setFont(font);
    // The tab stop equals the width of a digit, a dot and two spaces, so the text after each
    // one-digit number from rulesText starts at the same x.
    rules->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QStringLiteral("0.  ")));
    kit::setTextColor(rules, kit::theme::kSecondaryText);
    // The text area leaves 115 pixels below it: the button sits 55 pixels from the panel bottom
    // and is 50 tall, so a 480-pixel panel puts the button at y 425.
    rules->setGeometry(20, 60, pw - 40, ph - 115);
    auto *iknow = new QPushButton(panel);
    iknow->setObjectName(QStringLiteral("iknowButton"));
    kit::setButtonTitle(iknow, QStringLiteral("我知道了"));
    iknow->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                        " border-radius: 5px; font-size: 16px; }")
                             .arg(kit::css(kit::theme::kTint)));
    iknow->setGeometry(10, ph - 55, pw - 20, 50);
    connect(iknow, &QPushButton::clicked, this, [this] { iknowButtonHit(); });
    // Esc dismisses the overlay the same way as the button.
    kit::closesOnEscape(back, [this] { iknowButtonHit(); });

    m_backView = back;
    // The overlay goes into the kit window's overlay layer if there is one; otherwise it becomes a
    // child of the top-level window so that it covers the whole screen.
    if (kit::Window *kitWindow = kit::Window::of(view()))
        kitWindow->addOverlay(back, false);
    else
        back->setParent(window);
    back->setGeometry(0, 0, sw, sh);
    back->show();
    back->raise();
}

void VLKBankCardTableViewController::iknowButtonHit()
{
    // Installs the rules button again after the overlay closes.
    setRulesButton();
    if (m_backView) {
        // The overlay is hidden right away, because deleteLater removes it only when control
        // returns to the event loop.
        m_backView->hide();
        m_backView->deleteLater();
        m_backView = nullptr;
    }
}
