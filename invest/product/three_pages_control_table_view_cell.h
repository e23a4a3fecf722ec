#pragma once
// The product page's tab cell: three tabs (description, safety, investment
// records), the description or safety text, and the records in a small table
// of which the cell is the data source. The records are the ones of the
// product the page shows; none until the page has its product.

#include "invest/product/product_facts.h"
#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace invest {

class ThreePagesControlTableViewCell final : public platform::TableViewCell,
                                             public platform::TableViewDataSource,
                                             public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreePagesControlTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "ThreePagesControlTableViewCell";

    explicit ThreePagesControlTableViewCell(QWidget *parent = nullptr);
    ~ThreePagesControlTableViewCell() override;

    QPointer<QPushButton> productDetailButton;
    QPointer<QPushButton> safeProtecterButton;
    QPointer<QPushButton> investRecordButton;
    QPointer<QLabel> detailLabel;
    QPointer<platform::TableView> investRecordTableview;

    // The records the table shows (nullopt: no product yet, no rows at all).
    void setProduct(const std::optional<ProductFacts> &product);

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 30;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 10; }
    double tableView_heightForFooterInSection(platform::TableView *, int) override { return 0; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::optional<ProductFacts> m_product;
};

} // namespace invest
