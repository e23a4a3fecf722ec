#pragma once
// The More tab: news, about, the customer-service chat and, once the version
// check has answered with status 1, the version row.

#include "app/views/table_view_controller.h"
#include "app/version/app_update_detail.h"
#include "platform/kit/alert.h"

class VLKMoreTableViewController final : public views::TableViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKMoreTableViewController)
public:
    static inline constexpr char kTitle[] = "更多";

    explicit VLKMoreTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The running application's version, read at each appearance (compared
    // with the reply's by version::isNewerVersion).
    [[nodiscard]] QString baseVersion() const { return m_baseVersion; }
    // The version number of a dotted version (version::getversion).
    [[nodiscard]] static qint64 getversion(const QString &version);
    // "status" of the last version reply, 0 before any.
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const AppUpdateDetail &model() const { return m_model; }

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 50;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 150; }
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    // The optional-update alert of the version row.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

private:
    void checkVersion();
    void openChat();
    [[nodiscard]] bool hasNewerVersion() const;

    QString m_baseVersion;
    int m_status = 0;
    AppUpdateDetail m_model;
};
