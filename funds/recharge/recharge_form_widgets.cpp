#include "funds/recharge/recharge_form_widgets.h"

#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace funds {

namespace {

void setPixelSize(QWidget *widget, int pixels)
{
    QFont f = widget->font();
    f.setPixelSize(pixels);
    widget->setFont(f);
}

} // namespace

QLineEdit *addFieldRow(QWidget *panel, int y, int width, int titleWidth, const QString &title,
                       const QString &placeholder, const char *fieldName)
{
    QLabel *label = kit::makeLabel({.parent = panel, .text = title, .size = 15, .color = kit::theme::kDarkText});
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(15, y, titleWidth - 15, kFormRowHeight);
    auto *field = new QLineEdit(panel);
    field->setObjectName(QString::fromLatin1(fieldName));
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    setPixelSize(field, 15);
    field->setGeometry(titleWidth, y, width - titleWidth - 12, kFormRowHeight);
    field->setStyleSheet(QStringLiteral("QLineEdit{background:white}"));
    return field;
}

void setFittedText(QLineEdit *field, const QString &text)
{
    constexpr int kFieldPixels = 15;
    constexpr int kSmallestPixels = 13;
    // The line edit's own inner margins.
    const int room = field->contentsRect().width() - 2 * 3;
    QFont font = field->font();
    int pixels = kFieldPixels;
    font.setPixelSize(pixels);
    while (pixels > kSmallestPixels && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(--pixels);
    field->setFont(font);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
    field->setText(shown);
    field->setToolTip(shown == text ? QString() : text);
    field->setCursorPosition(0);
}

void addSeparator(QWidget *panel, int y, int width)
{
    auto *line = new QWidget(panel);
    line->setGeometry(15, y, width - 15, 1);
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, kit::theme::kSeparator);
    line->setPalette(grey);
}

QPushButton *linkButton(const QString &title, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    kit::setButtonTitle(button, title);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;color:%1;font-size:14px}")
                              .arg(kit::theme::kPrimary.name()));
    return button;
}

QWidget *greyPage()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette grey = page->palette();
    grey.setColor(QPalette::Window, kit::theme::kHomeBackground);
    page->setPalette(grey);
    return page;
}

} // namespace funds
