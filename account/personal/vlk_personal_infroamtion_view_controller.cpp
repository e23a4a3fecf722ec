/*
 * Builds the cover shown over the account tab's balances while nobody is signed in. loadView makes
 * an accent-coloured column with an avatar, a line of hint text and a sign-in button, and keeps a
 * pointer to the button. loginButton forces the view to load first, so callers get the button even
 * before the view is shown.
 */
#include "account/personal/vlk_personal_infroamtion_view_controller.h"

#include "app/forms/filled_button.h"
#include "app/forms/styled_label.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>
#include <QVBoxLayout>

VLKPersonalInfroamtionViewController::VLKPersonalInfroamtionViewController(QObject *parent)
    : kit::ViewController(parent)
{
}

QWidget *VLKPersonalInfroamtionViewController::loadView()
{
    auto *view = new QWidget;
    kit::setBackgroundColor(view, kit::theme::kAccent);

    // The named image is converted to a QImage for the image view, which scales it to fit 64 by
    // 64.
    auto *avatar = new platform::ImageView(kit::imageNamed(QStringLiteral("userHead")).toImage(), view);
    avatar->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    avatar->setFixedSize(64, 64);
    QLabel *hint = kit::makeLabel({.parent = view, .text = QStringLiteral("登录后可查看账户资产"), .size = 14, .color = Qt::white,
                                   .alignment = Qt::AlignCenter});

    m_loginButton = new forms::FilledButton(QStringLiteral("登录 / 注册"), view);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setBackgroundColor(Qt::white);
    m_loginButton->setTitleColor(kit::theme::kAccent);
    // A radius of 17, half the 34 px height, gives the button fully rounded ends.
    m_loginButton->setCornerRadius(17);
    m_loginButton->setFixedSize(140, 34);

    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 18, 0, 24);
    column->setSpacing(10);
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    column->addWidget(hint);
    column->addWidget(m_loginButton, 0, Qt::AlignHCenter);
    // The stretch keeps the avatar, hint and button at the top, however tall the cover is.
    column->addStretch(1);
    return view;
}

forms::FilledButton *VLKPersonalInfroamtionViewController::loginButton()
{
    // Called for its side effect: it makes sure loadView has run and set m_loginButton.
    view();
    return m_loginButton.data();
}
