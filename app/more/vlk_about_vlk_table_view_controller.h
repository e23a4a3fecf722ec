/*
 * Declares the about page controller, which is the table's data source and delegate and also the
 * delegate of its own alerts. The fetched contact values are kept as strings and exposed
 * read-only. Section count and row, header and footer heights are fixed inline; rows, cells, the
 * footer and taps are defined in the source.
 */
#pragma once
// The about page: platform introduction, certificates, the WeChat official
// account (copied for a search in WeChat) and three customer-service numbers
// (each dialled after a confirmation).

#include "app/views/table_view_controller.h"
#include "platform/kit/alert.h"

#include <QString>

class VLKAboutVLKTableViewController final : public views::TableViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKAboutVLKTableViewController)
public:
    static inline constexpr char kTitle[] = "关于岚舟汇";

    explicit VLKAboutVLKTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    [[nodiscard]] QString telphoneNumber() const { return m_telphoneNumber; }
    [[nodiscard]] QString weichatNumber() const { return m_weichatNumber; }
    [[nodiscard]] QString qqNumber() const { return m_qqNumber; }

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 50;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    double tableView_heightForFooterInSection(platform::TableView *, int section) override
    {
        // The 50-high contact footer holds the opening hours; the other section gets a 20-pixel
        // gap.
        return section == 1 ? 50 : 20;
    }
    QWidget *tableView_viewForFooterInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

private:
    void copyWeChatName();
    void showCallAlert(const QString &number);

    // Filled by the phone request; stays empty until the request answers with text or a number.
    QString m_telphoneNumber;
    // Filled from the reply's "weixin" field; it is both the first contact row's value and what
    // that row copies.
    QString m_weichatNumber;
    // Filled from the "qq" field, but not shown in any row of this page.
    QString m_qqNumber;
};
