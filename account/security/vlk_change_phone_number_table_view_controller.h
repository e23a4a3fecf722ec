#pragma once
// The change of the bound phone number, which is also the login name: the
// current number masked, the new number and an SMS code sent to it. Once
// the server agrees, the session user (and its mirror in the settings
// store, so that a restart names the new number) takes the new number, the
// account tab is told to refresh, and the screen pops.

#include "app/forms/filled_button.h"
#include "account/security/security_form.h"

#include <QPointer>

class QLineEdit;
class TittleWithTextFieldAndButtonCell;
class VLKSmsNumberTableViewCell;

class VLKChangePhoneNumberTableViewController final : public account::security::SecurityTableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKChangePhoneNumberTableViewController)
public:
    static inline constexpr char kTitle[] = "修改绑定手机号";

    explicit VLKChangePhoneNumberTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Outlets.
    [[nodiscard]] forms::FilledButton *confirmButton() const { return m_confirmButton.data(); }
    // The code row's button, taken when the row is made.
    [[nodiscard]] forms::FilledButton *identifyCodeButton() const { return m_identifyCodeButton.data(); }
    // The rows' fields: current (masked), new number, code.
    [[nodiscard]] QLineEdit *fieldAt(int section) const;

    [[nodiscard]] QString phoneNumber() const { return m_phoneNumber; }
    [[nodiscard]] QString identifyCode() const { return m_identifyCode; }
    [[nodiscard]] QString oldNumber() const { return m_oldNumber; }
    [[nodiscard]] bool ButtonClickIsOK() const { return m_ButtonClickIsOK; }

    // Actions.
    void oldNumber(const QString &text);
    void newNumber(const QString &text);
    void getIdentifyCode(const QString &text);
    void identityCode(forms::FilledButton *sender);
    void confirm();

    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 55;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 20; }

private:
    QPointer<TittleWithTextFieldAndButtonCell> m_currentCell;
    QPointer<TittleWithTextFieldAndButtonCell> m_newCell;
    QPointer<VLKSmsNumberTableViewCell> m_codeCell;
    QPointer<forms::FilledButton> m_confirmButton;
    QPointer<forms::FilledButton> m_identifyCodeButton;
    QString m_phoneNumber;
    QString m_identifyCode;
    QString m_oldNumber;
    bool m_ButtonClickIsOK = true;
};
