#pragma once
// Real-name verification, the first step of account completion: the name
// as on the identity card and the card's 18-character number. Once the
// server has verified them the session user records both (step 1) and the
// screen goes on to the bank-card step ("bank"). "先去逛逛" lets the user
// browse the products first.

#include "app/forms/filled_button.h"
#include "account/security/security_form.h"
#include "server/vlk_safe_center_request.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class TittleWithSingleButtonTableViewCell;
class TittleWithTextFieldAndButtonCell;

class VLKIDAuthenticationTableViewController final : public account::security::SecurityTableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKIDAuthenticationTableViewController)
public:
    static inline constexpr char kTitle[] = "实名认证";
    static inline constexpr char kSectionHeaderText[] = "   为了确保账户安全，我们将对您的身份进行验证";

    explicit VLKIDAuthenticationTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Outlets.
    [[nodiscard]] QWidget *vlktableHeaderView() const { return m_vlktableHeaderView.data(); }
    [[nodiscard]] forms::FilledButton *confirmButton() const { return m_confirmButton.data(); }
    [[nodiscard]] QAbstractButton *reviewOtherButton() const { return m_reviewOtherButton.data(); }
    [[nodiscard]] QLineEdit *nameTextField() const;
    [[nodiscard]] QLineEdit *cardNumTextField() const;

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString cardNum() const { return m_cardNum; }

    // Actions.
    void username(const QString &text);
    void idcardNumber(const QString &text);
    void chooseType(QAbstractButton *sender);
    void reviewOther(QAbstractButton *sender);
    // The confirm button's action (its outlet is confirmButton() const).
    void confirmButton(QAbstractButton *sender);

    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 55;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int section) override
    {
        return section == 0 ? 30 : 15;
    }
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;

private:

    QPointer<QWidget> m_vlktableHeaderView;
    QPointer<QLabel> m_sectionHeader;
    QPointer<TittleWithSingleButtonTableViewCell> m_typeCell;
    QPointer<TittleWithTextFieldAndButtonCell> m_nameCell;
    QPointer<TittleWithTextFieldAndButtonCell> m_numberCell;
    QPointer<forms::FilledButton> m_confirmButton;
    QPointer<QAbstractButton> m_reviewOtherButton;
    VLKSafeCenterRequest m_manager;
    QString m_name;
    QString m_cardNum;
};
