#pragma once
// The staff channel. VLKStaffOnlyViewController: during registration the
// user types a staff number; once the server takes it, "next" leads on to
// the next registration step. VLKTieUserViewController: from the
// invite-friends screen a user types a real name and an identity-card
// number; the server finds the staff number, binds it, and the invite code
// is fetched again. Every answer to the bind screen's result alerts closes it.

#include "app/views/base_view_controller.h"
#include "app/views/table_view_controller.h"
#include "platform/kit/alert.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class TittleWithTextFieldAndButtonCell;

class VLKStaffOnlyViewController final : public BaseViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKStaffOnlyViewController)
public:
    explicit VLKStaffOnlyViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void comintButton();
    // Observer of "员工通道".
    void staffIsOk();

    QLineEdit *userNumberTextField = nullptr;
    QPushButton *comintButtonView = nullptr;
};

class VLKTieUserViewController final : public views::TableViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKTieUserViewController)
public:
    explicit VLKTieUserViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    void tieButton();
    void researchButton() {}
    // Observers of "查询员工通道" and "更改员工编号".
    void isOk(const QVariant &object);
    void isStaffOk();

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int) override;
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString identity() const { return m_identity; }
    [[nodiscard]] QLineEdit *rowField(int row) const;
    QPushButton *confirmButton = nullptr;

private:
    void textEdit(QLineEdit *field);
    void showResult(const QString &message);

    QPointer<TittleWithTextFieldAndButtonCell> m_rows[2];
    QString m_name;
    QString m_identity;
};
