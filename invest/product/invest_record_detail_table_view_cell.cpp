/*
 * Builds a grid row of up to four equal columns, each a centred label over a border picture, and
 * hides the columns past the count given at construction. label and border map a 1-based column to
 * its pair. fill writes texts, colour and picture into the columns in use, and resizeEvent splits
 * the content width among them.
 */
#include "invest/product/invest_record_detail_table_view_cell.h"

#include "invest/product/product_style.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

namespace invest {

// The column count is clamped to 1 to 4, so the loops over m_columns never reach past the four
// pairs.
InvestRecordDetailTableViewCell::InvestRecordDetailTableViewCell(int columns, QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent),
      m_columns(std::clamp(columns, 1, 4))
{
    QWidget *content = contentView();
    const char *borders[] = {"tittle1ImageView", "tittle2ImageView", "tittle3ImageView", "tittle4ImageView"};
    const char *labels[] = {"tittle1Label", "tittle2Label", "tittle3Label", "tittle4Label"};
    QPointer<platform::ImageView> *borderOutlets[] = {&tittle1ImageView, &tittle2ImageView, &tittle3ImageView,
                                                     &tittle4ImageView};
    QPointer<QLabel> *labelOutlets[] = {&tittle1Label, &tittle2Label, &tittle3Label, &tittle4Label};
    // All four pairs are always created, so label and border never return null for columns 1 to 4;
    // unused columns are only hidden.
    for (int i = 0; i < 4; ++i) {
        *borderOutlets[i] = new platform::ImageView(content);
        (*borderOutlets[i])->setObjectName(QString::fromLatin1(borders[i]));
        *labelOutlets[i] = kit::makeLabel({.parent = content, .name = labels[i], .size = 12, .bold = false,
                                           .color = kit::theme::kText});
        (*labelOutlets[i])->setAlignment(Qt::AlignCenter);
        const bool used = i < m_columns;
        (*borderOutlets[i])->setVisible(used);
        (*labelOutlets[i])->setVisible(used);
    }
    setSelectionStyle(SelectionStyle::None);
}

QLabel *InvestRecordDetailTableViewCell::label(int column) const
{
    const QPointer<QLabel> labels[] = {tittle1Label, tittle2Label, tittle3Label, tittle4Label};
    // Columns outside 1 to 4 give nullptr.
    return column >= 1 && column <= 4 ? labels[column - 1].data() : nullptr;
}

platform::ImageView *InvestRecordDetailTableViewCell::border(int column) const
{
    const QPointer<platform::ImageView> borders[] = {tittle1ImageView, tittle2ImageView, tittle3ImageView,
                                                     tittle4ImageView};
    return column >= 1 && column <= 4 ? borders[column - 1].data() : nullptr;
}

void InvestRecordDetailTableViewCell::fill(const QStringList &texts, const QColor &color, const QString &borderImage)
{
    // The picture is loaded once and shared by every column.
    const QImage picture = kit::imageNamed(borderImage).toImage();
    for (int column = 1; column <= m_columns; ++column) {
        // A list shorter than the column count leaves the remaining labels empty.
        kit::setPlainText(label(column), texts.value(column - 1));
        setTextColor(label(column), color);
        border(column)->setImage(picture);
    }
}

void InvestRecordDetailTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    for (int column = 1; column <= m_columns; ++column) {
        // Integer division makes each column end where the next begins. Example: width 320 with 3
        // columns gives x 0, 106 and 213, with widths 106, 107 and 107.
        const int x = w * (column - 1) / m_columns;
        const QRect cellRect(x, 0, w * column / m_columns - x, h);
        border(column)->setGeometry(cellRect);
        // The label sits 2 pixels inside its border on each side.
        label(column)->setGeometry(cellRect.adjusted(2, 0, -2, 0));
    }
}

} // namespace invest
