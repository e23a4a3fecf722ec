#pragma once
// One screen for three functions, chosen by `from` (the security list's row
// title): change the login password, change the trade password, reset a
// forgotten trade password with the identity number. Each asks for an SMS
// code sent to the account's phone and, once the server agrees, returns to
// the root of the stack; the session and the settings stay as they are.

#include "account/security/password_change_rules.h"
#include "app/forms/filled_button.h"
#include "account/security/security_form.h"

#include <QPointer>
#include <array>

class QLineEdit;
class TittleWithTextFieldAndButtonCell;
class VLKSmsNumberTableViewCell;

class VLKChangePasswordTableViewController final : public account::security::SecurityTableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKChangePasswordTableViewController)
    Q_PROPERTY(QString from READ from WRITE setFrom)
public:
    explicit VLKChangePasswordTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // The function (and the title); set before the screen loads.
    [[nodiscard]] QString from() const { return m_from; }
    void setFrom(const QString &from) { m_from = from; }

    // Outlets.
    [[nodiscard]] forms::FilledButton *confirmButton() const { return m_confirmButton.data(); }
    // The code row's button, kept when the row is made.
    [[nodiscard]] forms::FilledButton *SmsNumButton() const { return m_SmsNumButton.data(); }
    // The field of a row (nullptr before the table is drawn).
    [[nodiscard]] QLineEdit *fieldFor(account::security::PasswordRow row) const;

    [[nodiscard]] const account::security::PasswordForm &form() const { return m_form; }
    [[nodiscard]] bool ButtonClickIsOK() const { return m_ButtonClickIsOK; }

    // Field actions.
    void oldPassword(const QString &text);
    void newPassword(const QString &text);
    void confirmNewPassword(const QString &text);
    void personalID(const QString &text);
    void getIdentifyCode(const QString &text);
    // The SMS button's rule, after each password edit.
    void isOK();
    // The SMS button, by its tag.
    void identityCode(forms::FilledButton *sender);
    // The confirm button's action (its outlet is confirmButton() const).
    void confirmButton(QAbstractButton *sender);

    int numberOfSectionsInTableView(platform::TableView *) override { return 4; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 55;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 15; }

private:
    platform::TableViewCell *fieldCell(int section, account::security::PasswordRow row);
    platform::TableViewCell *codeCell();
    void send();

    QString m_from;
    account::security::PasswordFunction m_function = account::security::PasswordFunction::Unknown;
    account::security::PasswordForm m_form;
    std::array<QPointer<TittleWithTextFieldAndButtonCell>, 4> m_fieldCells;
    QPointer<VLKSmsNumberTableViewCell> m_codeCell;
    QPointer<forms::FilledButton> m_confirmButton;
    QPointer<forms::FilledButton> m_SmsNumButton;
    bool m_ButtonClickIsOK = true;
};
