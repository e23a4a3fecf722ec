#pragma once
// The sign-in screen: name, password and, from the fifth failed attempt on
// (the server's count, kept in "faulse"), an SMS-code row. A successful
// sign-in asks for the account summary and the screen pops once it has
// arrived; every time the screen leaves, the session cookies are archived.
// Leads to registration ("regist") and password recovery ("findback").

#include "app/forms/filled_button.h"
#include "app/views/table_view_controller.h"

#include <QPointer>

class QAbstractButton;
class QLineEdit;

namespace forms {
class FieldCell;
class FilledButton;
} // namespace forms

class VLKLoginTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKLoginTableViewController)
public:
    static inline constexpr char kTitle[] = "登录";
    static inline constexpr char kLoggingInText[] = "正在登录,请稍后";
    static inline constexpr char kMissingAccountText[] = "请输入账号或密码";
    static inline constexpr char kMissingCodeText[] = "请填写验证码";
    static inline constexpr char kTooManyFailuresText[] = "错误次数过多，请输入验证码";

    explicit VLKLoginTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Outlets.
    [[nodiscard]] QLineEdit *userNameTextField() const;
    [[nodiscard]] QLineEdit *userPasswordTextField() const;
    [[nodiscard]] platform::TableViewCell *identifyCodeCell() const;
    [[nodiscard]] QLineEdit *identifyCodeTextField() const;
    [[nodiscard]] forms::FilledButton *identifyCodeButton() const;
    [[nodiscard]] forms::FilledButton *loginButton() const;

    // The failure count last reported by the server (from "faulse").
    [[nodiscard]] int faulse() const { return m_faulse; }
    // No countdown runs on the code button.
    [[nodiscard]] bool ButtonClickIsOK() const { return m_ButtonClickIsOK; }
    // The code row is on screen (3 sections).
    [[nodiscard]] bool isCodeRowShown() const { return m_codeRowShown; }

    // Actions.
    void loginNow(QAbstractButton *sender);
    void identifyCodeButton(forms::FilledButton *sender);
    void userNumberTextView(const QString &text);
    // The password and code fields at every edit: the text goes back into
    // its own field, which then holds what was typed; nothing else.
    void userPasswordTextView(const QString &text);
    void identifyCodeTextField(const QString &text);
    void registNow();
    void registButton();
    void fogotPasswordButton();

    // Observers of "登录", "用户信息" and "登录验证码".
    void requestCallback();
    void userInfoIsOK();
    void LoginSms();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 50;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 10; }

private:
    void buildRows();
    QWidget *makeFooter();
    void showCodeRow(bool shown);

    QPointer<forms::FieldCell> m_nameCell;
    QPointer<forms::FieldCell> m_passwordCell;
    QPointer<forms::FieldCell> m_codeCell;
    QPointer<forms::FilledButton> m_loginButton;
    int m_faulse = 0;
    bool m_ButtonClickIsOK = true;
    bool m_codeRowShown = false;
};
