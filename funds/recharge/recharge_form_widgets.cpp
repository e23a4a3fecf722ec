#include "funds/recharge/recharge_form_widgets.h"

#include "app/forms/field_row.h"
#include "platform/kit/theme.h"

#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>

namespace funds {

QLineEdit *addFieldRow(QWidget *panel, int y, int width, int titleWidth, const QString &title,
                       const QString &placeholder, const char *fieldName)
{
    // The title from the row's left margin to `titleWidth`, the field from
    // there on, as high as the row; no clear button.
    constexpr int kLeftMargin = 15;
    auto *row = new forms::FieldRow(title, placeholder, forms::FieldRow::Kind::Text,
                                      {.titleWidth = titleWidth - kLeftMargin,
                                       .spacing = 0,
                                       .clearButton = false,
                                       .fieldFillsRow = true},
                                      panel);
    row->setGeometry(0, y, width, kFormRowHeight);
    // Laid out now: the screens lay tap targets over a field's rectangle.
    row->layout()->activate();
    QLineEdit *field = row->field();
    field->setObjectName(QString::fromLatin1(fieldName));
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
    kit::setBackgroundColor(line, kit::theme::kSeparator);
}

QWidget *greyPage()
{
    auto *page = new QWidget;
    kit::setBackgroundColor(page, kit::theme::kBackground);
    return page;
}

} // namespace funds
