#pragma once
// The borrower panel: a dimmed screen over the investment detail with a
// rounded table of the loan's name, total and description, and "确认",
// which dismisses it.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class QPushButton;

class VLKBorrowDetailController final : public kit::ViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKBorrowDetailController)
public:
    static constexpr int kRows = 3;

    explicit VLKBorrowDetailController(QObject *parent = nullptr);
    ~VLKBorrowDetailController() override;

    // The borrower reply's content; builds the panel on first use.
    void setDataDic(const QJsonObject &content);
    [[nodiscard]] QJsonObject dataDic() const { return m_dataDic; }
    [[nodiscard]] platform::TableView *tabView();

    void viewDidLoad() override;
    void confirm();

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                             const platform::IndexPath &indexPath) override;

    QPointer<QPushButton> confirmButton;

protected:
    QWidget *loadView() override;

private:
    QJsonObject m_dataDic;
    QStringList m_keys;
    QStringList m_titels;
    QPointer<platform::TableView> m_tabView;
};
