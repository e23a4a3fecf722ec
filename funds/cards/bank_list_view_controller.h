#pragma once
// The banks that recharge supports, each with its limit for one day and
// for one month, as the server's rules give them. The recharge screen's
// limits link opens it; the list is asked for each time it is shown.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

// One bank of the list.
class BankQuotaListInformation final
{
public:
    // Filled from an element's "bankname", "once" and "max"; other keys
    // are ignored.
    [[nodiscard]] static BankQuotaListInformation fromJson(const QJsonObject &element);

    QString bankname;
    QString once; // "单日限额(元)"
    QString max;  // "单月限额(元)"
};

class BankQuotaListTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankQuotaListTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "BankQuotaListTableViewCell";

    explicit BankQuotaListTableViewCell(QWidget *parent = nullptr);

    // Under the three column titles, in this order.
    QLabel *bankName;
    QLabel *everyLimit;
    QLabel *dailyLimit;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class BankListViewController final : public kit::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankListViewController)
public:
    static inline constexpr char kTitle[] = "支持银行及限额";
    static constexpr int kHeaderHeight = 40;
    static constexpr int kRowHeight = 60;

    explicit BankListViewController(QObject *parent = nullptr);
    ~BankListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    [[nodiscard]] platform::TableView *tableView() const { return m_tableView.data(); }
    [[nodiscard]] const QList<BankQuotaListInformation> &infoArr() const { return m_infoArr; }
    [[nodiscard]] QStringList columnTitles() const;

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return int(m_infoArr.size()); }
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return kRowHeight;
    }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;

protected:
    QWidget *loadView() override;

private:
    QPointer<platform::TableView> m_tableView;
    QList<QPointer<QLabel>> m_columnTitles;
    QList<BankQuotaListInformation> m_infoArr;
};
