#pragma once
// One row of a small bordered grid: the product page's investment records and
// the repayment schedule. Four label columns over four border pictures; the
// records use the first three.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>

namespace platform {
class ImageView;
}

namespace invest {

class InvestRecordDetailTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestRecordDetailTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "inCell";

    // `columns`: how many columns share the row's width (3 or 4).
    explicit InvestRecordDetailTableViewCell(int columns = 3, QWidget *parent = nullptr);

    QPointer<QLabel> tittle1Label;
    QPointer<QLabel> tittle2Label;
    QPointer<QLabel> tittle3Label;
    QPointer<QLabel> tittle4Label;
    QPointer<platform::ImageView> tittle1ImageView;
    QPointer<platform::ImageView> tittle2ImageView;
    QPointer<platform::ImageView> tittle3ImageView;
    QPointer<platform::ImageView> tittle4ImageView;

    // Label and border picture of column n (1 to 4).
    [[nodiscard]] QLabel *label(int column) const;
    [[nodiscard]] platform::ImageView *border(int column) const;
    // Fills the used columns: texts, their colour and the border picture.
    void fill(const QStringList &texts, const QColor &color, const QString &borderImage);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_columns;
};

// The repayment schedule's row: the same grid with all four columns.
class VLKGetPayDetailTableViewCell final : public InvestRecordDetailTableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKGetPayDetailTableViewCell)
public:
    explicit VLKGetPayDetailTableViewCell(QWidget *parent = nullptr) : InvestRecordDetailTableViewCell(4, parent) {}
};

} // namespace invest
