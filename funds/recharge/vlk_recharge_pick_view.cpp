/*
 * A bottom panel with two flat buttons over a QListWidget that plays the wheel. Its rows come from
 * the DataPickerDelegate at each reloadAllComponents. Moves the user makes are reported through
 * pickerView_didSelectRow_inComponent; reloads and selectRow raise m_reloading so their own row
 * changes stay unreported. showPickView makes the panel once per screen and moves it up into view,
 * and hidePickView moves it back below and resets it to row 0.
 */
#include "funds/recharge/vlk_recharge_pick_view.h"

#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace {

// The grouped-table background of the platform.
constexpr int kButtonSide = 40;

// Cancel and confirm share this look: flat, borderless, 15-pixel text in the system tint.
QPushButton *systemButton(const QString &title, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    kit::setButtonTitle(button, title);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:none;font-size:15px}").arg(kit::css(kit::theme::kSystemTint)));
    return button;
}

} // namespace

VLKRechargePickView::VLKRechargePickView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_picker(new QListWidget(this))
    , m_cancel(systemButton(QStringLiteral("取消"), "pickCancelButton", this))
    , m_confirm(systemButton(QStringLiteral("完成"), "pickConfirmButton", this))
{
    setObjectName(QStringLiteral("pickView"));
    setGeometry(frame);
    kit::setBackgroundColor(this, kit::theme::kGroupedBackground);

    m_cancel->setGeometry(0, 0, kButtonSide, kButtonSide);
    // Both buttons sit in a top strip kButtonSide pixels high, cancel at the left edge and confirm
    // at the right. The list fills the rest, so a 300-pixel frame leaves it 260.
    m_confirm->setGeometry(frame.width() - kButtonSide, 0, kButtonSide, kButtonSide);
    m_picker->setObjectName(QStringLiteral("picker"));
    m_picker->setGeometry(0, kButtonSide, frame.width(), frame.height() - kButtonSide);
    m_picker->setFrameShape(QFrame::NoFrame);
    kit::marksKeyboardFocusOnly(m_picker);
    m_picker->setStyleSheet(QStringLiteral("QListWidget{background:transparent}"
                                           "QListWidget::item:selected{background:%1;color:black}")
                                .arg(kit::css(kit::theme::kChosenRowShade)));

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->didCancel(this);
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->didConfirm(this);
    });
    // Enter on the wheel is "完成", Esc "取消"; below the screen the panel
    // is closed.
    kit::setDefaultButton(this, m_confirm);
    kit::closesOnEscape(this, [this] { m_cancel->click(); });
    // Only changes the user makes reach the delegate: reloads and selectRow set m_reloading, and
    // the -1 row of a cleared list is dropped.
    connect(m_picker, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_delegate && !m_reloading && row >= 0)
            m_delegate->pickerView_didSelectRow_inComponent(m_picker, row, 0);
    });
}

void VLKRechargePickView::setDelegate(DataPickerDelegate *delegate)
{
    // Setting the delegate reloads at once, so the rows match the new source.
    m_delegate = delegate;
    reloadAllComponents();
}

void VLKRechargePickView::reloadAllComponents()
{
    // Clearing and refilling move the current row; the flag keeps those moves from reaching the
    // delegate.
    m_reloading = true;
    m_picker->clear();
    if (m_delegate) {
        const int rows = m_delegate->pickerView_numberOfRowsInComponent(m_picker, 0);
        // The delegate is asked once per reload for the row count and the row height (50 by
        // default), and that height becomes each item's height.
        const int height = int(m_delegate->pickerView_rowHeightForComponent(m_picker, 0));
        QFont font = m_picker->font();
        font.setPixelSize(20);
        for (int row = 0; row < rows; ++row) {
            auto *item = new QListWidgetItem(m_delegate->pickerView_titleForRow_forComponent(m_picker, row, 0));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(font);
            item->setSizeHint(QSize(m_picker->width(), height));
            m_picker->addItem(item);
        }
    }
    m_reloading = false;
}

void VLKRechargePickView::selectRow(int row)
{
    // Rows outside the list are ignored, so row 0 on an empty list does nothing.
    if (row < 0 || row >= m_picker->count())
        return;
    m_reloading = true;
    m_picker->setCurrentRow(row);
    m_picker->scrollToItem(m_picker->item(row));
    m_reloading = false;
}

namespace funds {

void showPickView(QPointer<VLKRechargePickView> &pickView, QWidget *screenView, DataPickerDelegate *delegate, int row)
{
    // The panel is half the application screen's height, not half the screen view's height.
    const int half = kit::Application::shared().screenSize().height() / 2;
    // Made on first use, or again after the QPointer has gone null. It starts just below the
    // visible area of screenView.
    if (!pickView) {
        pickView = new VLKRechargePickView(QRect(0, screenView->height(), screenView->width(), half), screenView);
        pickView->setDelegate(delegate);
    }
    // Editing ends; a button the keyboard reached keeps the keys, to have
    // them again once the panel goes.
    if (QWidget *focus = QApplication::focusWidget();
        focus && screenView->isAncestorOf(focus) && !qobject_cast<QAbstractButton *>(focus))
        focus->clearFocus();
    // Rows are reloaded at every show, so cards that arrived after the panel was made appear.
    pickView->reloadAllComponents();
    pickView->move(0, screenView->height() - half);
    pickView->show();
    pickView->raise();
    // Selected after the move without telling the delegate, so the caller must already hold `row`
    // as its chosen row.
    pickView->selectRow(row);
}

void hidePickView(VLKRechargePickView *pickView, QWidget *screenView)
{
    if (!pickView)
        return;
    // With its top at screenView's height the panel lies just below the visible area; it is moved,
    // not hidden.
    pickView->move(0, screenView->height());
    pickView->selectRow(0);
}

} // namespace funds
