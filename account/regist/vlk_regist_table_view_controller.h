#pragma once
// Registration: phone number, password twice and an SMS code. The server
// checks the code, registers, and the session user is filled from the reply;
// two experience-gold grants are asked for and the referrer screen ("next")
// follows at once with the new user's name and password.

#include "app/forms/filled_button.h"
#include "app/views/table_view_controller.h"

#include <QPointer>

class QAbstractButton;
class QLineEdit;

namespace forms {
class FieldRow;
class FilledButton;
} // namespace forms

class VLKRegistTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKRegistTableViewController)
public:
    static inline constexpr char kTitle[] = "注册";
    static inline constexpr char kWaitingText[] = "请稍后";
    static inline constexpr char kTriggerPositionKey[] = "trigger_position";
    static inline constexpr char kDeviceKey[] = "device";

    explicit VLKRegistTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // The typed texts (empty until the field is first edited).
    [[nodiscard]] QString userName() const { return m_userName; }
    [[nodiscard]] QString userPassword() const { return m_userPassword; }
    [[nodiscard]] QString reconfirmPassword() const { return m_reconfirmPassword; }
    [[nodiscard]] QString identifyingCode() const { return m_identifyingCode; }
    [[nodiscard]] bool ButtonClickIsOK() const { return m_ButtonClickIsOK; }

    // Outlets.
    [[nodiscard]] forms::FilledButton *identifyingCodeButton() const;
    [[nodiscard]] QAbstractButton *readProtocolButton() const;
    [[nodiscard]] forms::FilledButton *registButton() const;
    // The four form fields in order: phone, password, password again, code.
    [[nodiscard]] QLineEdit *fieldAt(int index) const;

    // Actions.
    void userName(const QString &text);
    void userPassword(const QString &text);
    void reconfirm(const QString &text);
    void identifierCode(const QString &text);
    void getIdentifierCode(forms::FilledButton *sender);
    void selectionButton();
    void userProtocol();
    void regist();

    // Observers of "注册验证码", "验证注册验证码" and "注册".
    void sendidentifyingCodeIsOk();
    void identifyingCodeIsOk();
    void registIsOK();

    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 224;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 20; }

private:
    void buildForm();
    QWidget *makeFooter();
    void updateCodeButton(bool passwordEdited);

    QPointer<platform::TableViewCell> m_formCell;
    QList<QPointer<forms::FieldRow>> m_rows;
    QPointer<QAbstractButton> m_readProtocolButton;
    QPointer<forms::FilledButton> m_registButton;
    QString m_userName;
    QString m_userPassword;
    QString m_reconfirmPassword;
    QString m_identifyingCode;
    bool m_ButtonClickIsOK = true;
    // The name and password the last registration sent: the code check's
    // answer registers them, and the session and the referrer screen take
    // them, whatever the fields hold by then.
    QString m_sentUserName;
    QString m_sentPassword;
    // The server has registered the form last sent: later answers to it
    // change nothing.
    bool m_registered = false;
};
