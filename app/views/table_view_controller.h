#pragma once
// A screen whose view is a table, with the screen as the table's data source
// and delegate (the platform's table view controller). Each time it appears
// again no row is left selected.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QPointer>
#include <QString>

namespace views {

class TableViewController : public kit::ViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableViewController)
public:
    explicit TableViewController(platform::TableView::Style style = platform::TableView::Style::Plain,
                                 QObject *parent = nullptr);
    ~TableViewController() override;

    // Loads the view when needed.
    [[nodiscard]] platform::TableView *tableView();

protected:
    QWidget *loadView() override;
    void prepareToAppear() override;

private:
    platform::TableView::Style m_style;
    QPointer<platform::TableView> m_table;
};

// The back button that the next screen shows for `screen`: "返回".
void setBackTitle(kit::ViewController *screen);

} // namespace views
