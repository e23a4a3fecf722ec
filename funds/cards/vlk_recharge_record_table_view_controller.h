#pragma once
// One screen for three lists of money movements, chosen by `from`, which
// the opening screen sets (screens::FundRecordsInput): "充值记录" (recharge records, page by page),
// "提现记录" (withdrawal records, page by page) and "资金明细" (the fund
// details, in one list). Four column titles sit above the table; each
// later pull on the load-more footer asks for the page after the last one
// that arrived, so a refused or lost page is asked for again. A refused page
// shows the server's message in an error toast; a lost one ends the
// footer's spinner alone.

#include "app/shell/screen_inputs.h"
#include "app/views/table_view_controller.h"
#include "funds/cards/cards_rules.h"
#include "server/request_managers.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QLabel>
#include <array>
#include <memory>

class VLKRechargeRecordTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKRechargeRecordTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKRechargeRecordTableViewCell(QWidget *parent = nullptr);

    // The four columns, left to right.
    QLabel *paymentLabel;
    QLabel *rechargeAccountLabel;
    QLabel *timeLabel;
    QLabel *statusLabel;

    // The height the four texts need at `width`.
    [[nodiscard]] int fittingHeight(int width) const;
    // The height of a row whose columns need `textHeights` (each column's
    // label's height for its text at a quarter of the row's width), as
    // fittingHeight gives it.
    [[nodiscard]] static int rowHeight(const std::array<int, 4> &textHeights);
    // The height column `column`'s label needs for `text` in a row `width`
    // wide (the label then holds that text).
    [[nodiscard]] int textHeight(int column, const QString &text, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The four columns' labels, left to right.
    [[nodiscard]] std::array<QLabel *, 4> columns() const
    {
        return {paymentLabel, rechargeAccountLabel, timeLabel, statusLabel};
    }
};

class VLKRechargeRecordTableViewController final : public views::TableViewController, public screens::FundRecordsInput
{
    Q_OBJECT
    Q_INTERFACES(screens::FundRecordsInput)
    Q_DISABLE_COPY_MOVE(VLKRechargeRecordTableViewController)
    Q_PROPERTY(QString from READ from WRITE setFrom)
public:
    static constexpr int kRecordsPerScreen = 8;
    static constexpr int kTitlesHeight = 40;
    // The room left and right of the four columns, titles and rows alike.
    static constexpr int kSideMargin = 15;

    explicit VLKRechargeRecordTableViewController(QObject *parent = nullptr);
    ~VLKRechargeRecordTableViewController() override;

    [[nodiscard]] QString from() const { return m_from; }
    void setFrom(const QString &from) override { m_from = from; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setupRefreshView();
    void requestData();
    [[nodiscard]] static QString stringWithDateString(const QString &seconds);

    // The column titles, left to right.
    QPointer<QLabel> firstTittleLabel;
    QPointer<QLabel> secondTittleLabel;
    QPointer<QLabel> thirdTittleLabel;
    QPointer<QLabel> forthTittleLabel;

    [[nodiscard]] const VLKRecordList &dataArray() const { return m_dataArray; }
    [[nodiscard]] qint64 pageNum() const { return m_pageNum; }

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return int(m_dataArray.size()); }
    double tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                             const platform::IndexPath &indexPath) override;
    // The estimate before a row is laid out; the rows' own height rules.
    double tableView_estimatedHeightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) const
    {
        return 44;
    }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;

private:
    void fill(VLKRechargeRecordTableViewCell *cell, const VLKRecordMode &record) const;
    void appendPage(qint64 page, const VLKRecordList &records);

    QString m_from;
    VLKRecordList m_dataArray;
    VLKRecordManager m_manager;
    qint64 m_pageNum = 0;
    // A cell kept for measuring the fund details' rows, and the height each
    // column's text needs at the width last measured for: a text met again
    // (a type, a remark, an amount) is not laid out again.
    std::unique_ptr<VLKRechargeRecordTableViewCell> m_sizingCell;
    int m_measuredWidth = -1;
    std::array<QHash<QString, int>, 4> m_textHeights;
};
