#pragma once
// After registration: the new user may name a referrer; once the server has
// taken it (an empty one too) the new user is signed in automatically with
// the name and password the registration handed over (`userDic`), the
// session cookies are archived, and "next" opens the first completion step.
// A staff member can open the staff channel instead ("staffOnly").

#include "app/forms/form_screen.h"

#include <QPointer>
#include <QVariantMap>

class QLineEdit;

class VLKReferrerViewController final : public forms::FormScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKReferrerViewController)
    Q_PROPERTY(QVariantMap userDic READ userDic WRITE setUserDic)
public:
    static inline constexpr char kTitle[] = "填写推荐人";

    explicit VLKReferrerViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // "userName", "userPassword" (and "userId") of the new user.
    [[nodiscard]] QVariantMap userDic() const { return m_userDic; }
    void setUserDic(const QVariantMap &dic) { m_userDic = dic; }

    [[nodiscard]] QLineEdit *referrerTextField() const;

    // Actions.
    void registFinished();
    void staffOnlyButton();

    // Observers of "设置推荐人" and "注册后自动登录".
    void RegisterIsOk();
    void loginIsOk();

private:
    // This screen is the top of its navigation stack.
    [[nodiscard]] bool isOnTop() const;

    QPointer<forms::FieldRow> m_referrerRow;
    QVariantMap m_userDic;
};
