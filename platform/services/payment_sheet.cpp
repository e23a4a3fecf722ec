/*
 * Builds the payment page as one vertical column: a title bar, an optional note, a form of order
 * rows, a status line, the pay and cancel buttons and, below a divider, two outcome buttons. After
 * construction the setters change these widgets in place. setPayable and setCancellable only
 * toggle whether buttons are enabled, so a flow drives the page by calling them as its state
 * changes. Esc, and the focus the sheet takes when shown, lead to the cancel button.
 */
#include "platform/services/payment_sheet.h"

#include "platform/core/values.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

const QColor kBar{38, 50, 56};
const QColor kPayBlue{25, 118, 210};

// Plain text, so an order value containing markup is shown as it is; word wrap keeps long values
// within the sheet's width. Without a name the label keeps Qt's empty object name.
QLabel *plain(const QString &text, int pixels, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Each button gets the object name it is passed, by which tests find it, and a minimum height of
// 40 pixels.
QPushButton *button(const QString &title, const char *name, const QString &style, QWidget *parent)
{
    auto *b = new QPushButton(title, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(40);
    b->setStyleSheet(style);
    return b;
}

} // namespace

PaymentSheet::PaymentSheet(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentSheet"));
    kit::setBackgroundColor(this, Qt::white);
    // Dark texts for its labels; its buttons and fields keep their own.
    QPalette texts = palette();
    texts.setColor(QPalette::WindowText, QColor(40, 40, 40));
    setPalette(texts);

    auto *bar = plain(title, 17, this, "paymentTitle");
    bar->setAlignment(Qt::AlignCenter);
    bar->setFixedHeight(56);
    // The bar paints its own dark background with white text, overriding the sheet's dark label
    // text.
    kit::setBackgroundColor(bar, kBar);
    kit::setTextColor(bar, Qt::white);

    m_note = plain({}, 13, this, "paymentNote");
    m_note->setAlignment(Qt::AlignCenter);
    // Hidden until setNote gives it text.
    m_note->hide();

    m_rows = new QWidget(this);
    // The form belongs to m_rows, so setRows parents its labels to m_rows.
    m_form = new QFormLayout(m_rows);
    m_form->setContentsMargins(20, 16, 20, 8);
    m_form->setVerticalSpacing(12);

    m_status = plain({}, 14, this, "paymentStatus");
    m_status->setAlignment(Qt::AlignCenter);

    // The pay style is built from kPayBlue; its disabled state turns grey, so an order that cannot
    // be paid yet shows a grey pay button.
    const QString blue = QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:5px;"
                                        "font-size:17px}QPushButton:disabled{background:#aaaaaa}")
                             .arg(kPayBlue.name());
    const QString grey = QStringLiteral("QPushButton{background:#eeeeee;color:#333333;border:none;border-radius:5px;"
                                        "font-size:15px}QPushButton:disabled{color:#aaaaaa}");
    m_pay = button(QStringLiteral("确认支付"), "payButton", blue, this);
    m_cancel = button(QStringLiteral("取消"), "cancelButton", grey, this);
    m_processing = button(QStringLiteral("处理中"), "processingButton", grey, this);
    m_failure = button(QStringLiteral("支付失败"), "failureButton", grey, this);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#dddddd"));
    auto *testTitle = plain(QStringLiteral("测试结果"), 12, this);
    testTitle->setStyleSheet(QStringLiteral("color:#888888"));
    auto *outcomes = new QHBoxLayout;
    outcomes->setSpacing(12);
    outcomes->addWidget(m_processing);
    outcomes->addWidget(m_failure);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(10);
    column->addWidget(bar);
    column->addWidget(m_note);
    column->addWidget(m_rows);
    column->addWidget(m_status);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(20, 0, 20, 0);
    buttons->setSpacing(12);
    buttons->addWidget(m_pay);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(16);
    buttons->addWidget(line);
    buttons->addWidget(testTitle);
    buttons->addLayout(outcomes);
    column->addLayout(buttons);
    column->addStretch(1);
    // The sheet starts with the pay and outcome buttons disabled; the flow enables them once the
    // order may be paid.
    setPayable(false);
    // Esc is the cancel button (click() does nothing on a disabled button);
    // the sheet takes the keyboard when shown, so that Esc reaches it.
    kit::closesOnEscape(this, [this] { m_cancel->click(); });
    // Needed for the sheet to accept the focus that showEvent asks for.
    setFocusPolicy(Qt::StrongFocus);
}

void PaymentSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void PaymentSheet::setCancellable(bool cancellable)
{
    m_cancel->setEnabled(cancellable);
}

QString PaymentSheet::amountText(const QJsonValue &amount)
{
    const std::optional<double> value = amountValue(amount);
    // With two decimals, 12.5 becomes "12.50 元". A value amountValue rejects falls back to
    // textValue(amount), and the unit is appended in both cases.
    return (value ? QString::number(*value, 'f', 2) : textValue(amount)) + QStringLiteral(" 元");
}

void PaymentSheet::setRows(const QList<QPair<QString, QString>> &rows)
{
    // Removing row 0 until none remain empties the form, and QFormLayout::removeRow deletes the
    // row's widgets, so repeated calls do not pile up labels.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    for (const auto &[label, value] : rows) {
        QLabel *left = plain(label, 15, m_rows);
        left->setStyleSheet(QStringLiteral("color:#888888"));
        m_form->addRow(left, plain(value, 15, m_rows));
    }
}

void PaymentSheet::setStatus(const QString &text)
{
    m_status->setText(text);
}

void PaymentSheet::setPayable(bool payable)
{
    m_pay->setEnabled(payable);
    m_processing->setEnabled(payable);
    // The outcome buttons follow the pay button, so a tester can ask for an outcome only while the
    // order is payable.
    m_failure->setEnabled(payable);
}

void PaymentSheet::setNote(const QString &text)
{
    m_note->setText(text);
    // An empty text hides the note again, so it takes no room in the column.
    m_note->setVisible(!text.isEmpty());
}

} // namespace platform
