#pragma once
// The registration road's trade password: typed twice; once the server has
// stored it, "referrer" opens the referrer screen with this screen's
// `userDic`. No segue leads here: whoever shows the screen hands it the
// dictionary as the property "userDic".

#include "app/forms/form_screen.h"

#include <QPointer>
#include <QVariantMap>

class QLineEdit;

class VLKTransactionPasswordViewController final : public forms::FormScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKTransactionPasswordViewController)
    Q_PROPERTY(QVariantMap userDic READ userDic WRITE setUserDic)
public:
    static inline constexpr char kTitle[] = "设置交易密码";
    static inline constexpr char kPasswordsDifferText[] = "您输入的两次交易密码不一致";
    static inline constexpr char kWaitingText[] = "请稍后";

    explicit VLKTransactionPasswordViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    [[nodiscard]] QVariantMap userDic() const { return m_userDic; }
    void setUserDic(const QVariantMap &dic) { m_userDic = dic; }

    [[nodiscard]] QLineEdit *transactionPasswordTextField() const;
    [[nodiscard]] QLineEdit *reconfirmTransactionPSWTextField() const;

    // The confirm button.
    void registButton();
    // Observer of "设置交易密码".
    void TransactionPasswordIsOk();

private:
    QPointer<forms::FieldRow> m_passwordRow;
    QPointer<forms::FieldRow> m_againRow;
    QVariantMap m_userDic;
};
