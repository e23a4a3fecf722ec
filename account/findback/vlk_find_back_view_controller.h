#pragma once
// Password recovery, first screen: the phone number (the login name) and an
// SMS code, which the server checks; "next" then hands the checked number to
// the new-password screen.

#include "app/forms/filled_button.h"
#include "app/forms/form_screen.h"

#include <QPointer>

class QLineEdit;

namespace forms {
class FilledButton;
}

class VLKFindBackViewController final : public forms::FormScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKFindBackViewController)
public:
    static inline constexpr char kTitle[] = "登录密码找回";
    static inline constexpr char kMissingText[] = "请输入手机号或验证码";
    static inline constexpr char kCheckingText[] = "正在验证,请稍后";

    explicit VLKFindBackViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Outlets.
    [[nodiscard]] QLineEdit *phoneNumberTextField() const;
    [[nodiscard]] QLineEdit *identifyCodeTextField() const;
    [[nodiscard]] forms::FilledButton *identifyButton() const;
    [[nodiscard]] forms::FilledButton *confirmButton() const { return m_confirmButton.data(); }
    [[nodiscard]] bool ButtonClickIsOK() const { return m_ButtonClickIsOK; }
    // The number the last code check was sent with.
    [[nodiscard]] QString checkedPhone() const { return m_checkedPhone; }

    // Actions.
    void phoneNumberTextField(const QString &text);
    void identifyCode(forms::FilledButton *sender);
    void confirm();

    // Observers of "忘记密码验证码" and "验证忘记密码验证码".
    void registIsOk();
    void isOk();

private:
    QPointer<forms::FieldRow> m_phoneRow;
    QPointer<forms::FieldRow> m_codeRow;
    QPointer<forms::FilledButton> m_confirmButton;
    QString m_checkedPhone;
    bool m_ButtonClickIsOK = true;
};
