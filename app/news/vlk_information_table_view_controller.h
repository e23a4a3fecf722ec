/*
 * Declares the news list controller. It supplies one section of rows through its tableView_
 * overrides, with 150-point rows sized to the cell's layout and a 150-point header holding the
 * banner and logo.
 */
#pragma once
// The platform's latest ten news articles; a tap opens the article.

#include "app/views/table_view_controller.h"

class VLKInformationTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInformationTableViewController)
public:
    // kTitle serves both as the screen title and as the fixed heading of every cell.
    static inline constexpr char kTitle[] = "岚舟汇资讯";
    static inline constexpr char kLoadingText[] = "正在加载";

    // The list hides the tab bar whoever pushes it.
    explicit VLKInformationTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Observer of "资讯列表".
    void InformationIsOk();

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        // The cell's picture and introduction end at y 138, so 150 leaves 12 points below them.
        return 150;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 150; }
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;
};
