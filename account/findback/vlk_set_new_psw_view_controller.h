#pragma once
// Password recovery, second screen: the new password typed twice, stored by
// the server for `userName` (the number whose code was checked); success
// returns to the root of the stack.

#include "app/forms/filled_button.h"
#include "app/forms/form_screen.h"

#include <QPointer>

class QLineEdit;

namespace forms {
class FilledButton;
}

class VLKSetNewPSWViewController final : public forms::FormScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKSetNewPSWViewController)
    Q_PROPERTY(QString userName READ userName WRITE setUserName)
public:
    static inline constexpr char kTitle[] = "设置新密码";
    static inline constexpr char kMissingText[] = "请输入新密码并再次确认";
    static inline constexpr char kPasswordsDifferText[] = "您两次输入的密码不一致";

    explicit VLKSetNewPSWViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    [[nodiscard]] QString userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }

    [[nodiscard]] QLineEdit *passwordTextField() const;
    [[nodiscard]] QLineEdit *confirmPasswordTextField() const;
    [[nodiscard]] forms::FilledButton *confirmButton() const { return m_confirmButton.data(); }

    void confirm();
    // Observer of "修改密码".
    void isOk();

private:
    QPointer<forms::FieldRow> m_passwordRow;
    QPointer<forms::FieldRow> m_confirmRow;
    QPointer<forms::FilledButton> m_confirmButton;
    QString m_userName;
};
