/*
 * Declares the records controller. It serves as data source and delegate for both tables and as
 * the strip's delegate, so one set of callbacks serves both tables and tells them apart by
 * kDoingTag and kDidTag. The two lists hold the parsed records, and selectionMode holds the last
 * tapped one for the detail segue. The widgets are QPointers so that callbacks and the destructor
 * can check whether they still exist.
 */
#pragma once
// The investment records "投资记录": the signed-in user's investments under
// the tabs "进行中" and "已完成" (by "trade_status" "0" or not), asked for
// once when the screen loads; a tap opens the investment's detail. Without a
// session user id the screen stays empty and asks for nothing.

#include "app/views/slip_nav_bar.h"
#include "invest/browse/records/invest_detail_mode.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"
#include "server/request_managers.h"

#include <QList>
#include <QPointer>
#include <memory>

class QLabel;

class VLKInvestmentViewController final : public kit::ViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public SlipNavBarDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInvestmentViewController)
public:
    static inline constexpr char kTitle[] = "投资记录";
    static inline constexpr char kLoadingText[] = "正在加载,请稍后";
    static inline constexpr char kNoFinishedText[] = "您暂无已完成项目投资记录！";
    static inline constexpr char kNoDoingText[] = "您暂无\t进行中项目投资记录！";
    // Stored as each table's "tag" property. Any value other than kDoingTag reads as the finished
    // table.
    static constexpr int kDoingTag = 101;
    static constexpr int kDidTag = 102;
    // The strip's height, which is also the tables' top margin, so the tables begin right below
    // the strip.
    static constexpr int kStripHeight = 50;

    explicit VLKInvestmentViewController(QObject *parent = nullptr);
    ~VLKInvestmentViewController() override;

    void viewDidLoad() override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;
    void itemDidSelectedWithIndex(int index) override;
    void requestData();

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    // The same row height serves both cell kinds.
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 120;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 5; }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    // Both lists keep the reply's order and are filled only by requestData's reply.
    [[nodiscard]] const QList<InvestDetailMode *> &doingArray() const { return m_doingArray; }
    [[nodiscard]] const QList<InvestDetailMode *> &didArray() const { return m_didArray; }
    // Null until a row is tapped, and again once the record is destroyed.
    [[nodiscard]] InvestDetailMode *selectionMode() const { return m_selectionMode.data(); }

    // These three are null before viewDidLoad builds them, and they stay null when there is no
    // session user id.
    QPointer<SlipNavBar> slip;
    QPointer<platform::TableView> doingTabview;
    QPointer<platform::TableView> didTabview;

private:
    void initTabView();
    void initSlipNavBar();
    void showEmptyText(platform::TableView *table, const QString &text);
    [[nodiscard]] const QList<InvestDetailMode *> &arrayOf(const platform::TableView *table) const;

    std::unique_ptr<VLKInvestmentModeManager> m_manager;
    QList<InvestDetailMode *> m_doingArray;
    QList<InvestDetailMode *> m_didArray;
    QPointer<InvestDetailMode> m_selectionMode;
};
