#pragma once
// The security centre: the user's verification state, bank cards, phone
// number and the password functions, each row leading to its screen. The
// rows are drawn from the session user at every appearance and after every
// tap; only the real name is the one read when the screen loaded. The bank
// cards of an incomplete account pass the completion gate first.

#include "account/security/security_form.h"
#include "platform/kit/alert.h"

#include <QPointer>
#include <QPushButton>

class VLKPersonalTableViewController final : public account::security::SecurityTableViewController,
                                             public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKPersonalTableViewController)
public:
    static inline constexpr char kTitle[] = "安全中心";

    explicit VLKPersonalTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // The real name read at load.
    [[nodiscard]] QString name() const { return m_name; }

    // The phone row's button.
    void phoneNumber();
    // A declared button and action that do nothing.
    QPointer<QPushButton> exitButton;
    void exit() {}

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 50;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 10; }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    // The gate alert's answer.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

private:
    QString m_name;
};
