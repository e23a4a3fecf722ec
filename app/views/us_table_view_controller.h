#pragma once
// An empty table carrying a full-screen pager of six pictures ("ce1" to
// "ce6"); a picture control's tag opens the pager on that picture. The
// table's size stands for the screen's.

#include "platform/ui/table_view.h"

#include <QImage>
#include <QList>
#include <QPointer>

class QPushButton;
class QScrollArea;

class USTableViewController final : public platform::TableView, private platform::TableViewDataSource
{
    Q_OBJECT
public:
    explicit USTableViewController(const QSize &screen, QWidget *parent = nullptr);
    ~USTableViewController() override;

    void viewDidLoad();
    void addPlayer();
    void picClicked(int tag);
    void closeAll();
    void closeView(QWidget *sender);

    QPointer<QPushButton> backgroundButton;
    QPointer<QScrollArea> picScroller;
    QList<QImage> pictures;

private:
    int numberOfSectionsInTableView(platform::TableView *) override { return 0; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 0; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *,
                                                            const platform::IndexPath &) override
    {
        return nullptr;
    }

    QSize m_screen;
};
