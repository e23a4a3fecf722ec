#pragma once
// What covers the account tab's balances while nobody is signed in: a line
// of text and a sign-in button, which the account tab wires.

#include "app/forms/filled_button.h"
#include "platform/kit/view_controller.h"

#include <QPointer>

namespace forms {
class FilledButton;
}

class VLKPersonalInfroamtionViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKPersonalInfroamtionViewController)
public:
    explicit VLKPersonalInfroamtionViewController(QObject *parent = nullptr);

    // Loads the view when needed.
    [[nodiscard]] forms::FilledButton *loginButton();

protected:
    QWidget *loadView() override;

private:
    QPointer<forms::FilledButton> m_loginButton;
};
