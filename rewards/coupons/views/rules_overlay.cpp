/*
 * Builds the rules overlay and the helpers that fill it. show() finds a host window, creates the
 * overlay as its child, hands it to addOverlay and lays it out. resizeEvent re-runs the same
 * layout, so the panel and any content follow the window's size. The button emits closed, hides
 * the overlay and schedules its deletion, and Escape goes through that same click.
 * showVoucherRules opens an empty overlay at once and fills it when the server answers.
 */
#include "rewards/coupons/views/rules_overlay.h"

#include "app/shell/hud_toast.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "rewards/coupons/coupons_names.h"
#include "rewards/coupons/picker/coupon_rules.h"
#include "server/vlk_safe_center_request.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
} // namespace

RulesOverlay::RulesOverlay(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("backView"));
    // Lets the translucent backdrop painted in paintEvent show the window behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("rulesPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#rulesPanel { background: white; border-radius: 5px; }"));
    m_titleLabel = kit::makeLabel({.parent = m_panel, .name = "rulesTitle", .text = title, .size = 15,
                                   .color = kit::theme::kText, .alignment = Qt::AlignCenter});
    m_line = new QWidget(m_panel);
    kit::setBackgroundColor(m_line, kit::theme::kPanelRule);
    m_button = new QPushButton(m_panel);
    m_button->setObjectName(QStringLiteral("iknowButton"));
    kit::setButtonTitle(m_button, QStringLiteral("我知道了"));
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 5px; font-size: 15px; }")
                                .arg(kit::css(kit::theme::kTint)));
    connect(m_button, &QPushButton::clicked, this, [this] {
        Q_EMIT closed();
        hide();
        // Deletion waits for the event loop, so this click handler finishes before the overlay and
        // its button are destroyed.
        deleteLater();
    });
    // Escape clicks the button, so every way of closing emits closed and deletes the overlay.
    kit::closesOnEscape(this, [this] { m_button->click(); });
}

RulesOverlay *RulesOverlay::show(const QString &title, QWidget *window)
{
    // If the given widget has no kit::Window, the key window is used. With no key window at all,
    // the overlay is created without a parent and is added to no window.
    kit::Window *host = window ? kit::Window::of(window) : kit::Application::shared().keyWindow();
    if (!host)
        host = kit::Application::shared().keyWindow();
    auto *overlay = new RulesOverlay(title, host);
    if (host)
        host->addOverlay(overlay, true);
    // Lays the overlay out once now; later size changes arrive through resizeEvent.
    overlay->layoutPanel();
    return overlay;
}

QRect RulesOverlay::contentRect() const
{
    // Example: a 300×500 panel gives (20, 60, 260, 385). The top 60 clears the line at y 50, and
    // the bottom 55 leaves room for the button at ph - 55.
    return {20, 60, m_panel->width() - 40, m_panel->height() - 115};
}

void RulesOverlay::setContent(QWidget *content)
{
    // Old content is scheduled for deletion; m_content, being a QPointer, also clears if the
    // content is deleted elsewhere.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    // A null content only removes the old one.
    if (!content)
        return;
    content->setParent(m_panel);
    content->setGeometry(contentRect());
    content->show();
}

void RulesOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole overlay, not just the panel, is filled with the backdrop colour.
    p.fillRect(rect(), kit::theme::kRulesBackdrop);
}

void RulesOverlay::resizeEvent(QResizeEvent *)
{
    layoutPanel();
}

void RulesOverlay::layoutPanel()
{
    const int w = width();
    const int h = height();
    // Example: a 375×667 window gives a panel at (10, 50) sized 355×567.
    m_panel->setGeometry(10, 50, w - 20, h - 100);
    const int pw = m_panel->width();
    const int ph = m_panel->height();
    // The title takes the middle half of the panel's width.
    m_titleLabel->setGeometry(pw / 4, 20, pw / 2, 20);
    m_line->setGeometry(20, 50, pw - 40, 1);
    m_button->setGeometry(10, ph - 55, pw - 20, 50);
    if (m_content)
        m_content->setGeometry(contentRect());
}

QWidget *rulesTextView(const QString &text, QWidget *parent)
{
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(QStringLiteral("rulesTextView"));
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setPlainText(text);
    QFont f = view->font();
    f.setPixelSize(14);
    view->setFont(f);
    kit::setTextColor(view, kit::theme::kSecondaryText);
    return view;
}

QString rulesTextOf(const QWidget *view)
{
    const auto *edit = qobject_cast<const QPlainTextEdit *>(view);
    // Any widget that is not a QPlainTextEdit, including null, gives an empty string.
    return edit ? edit->toPlainText() : QString();
}

RulesOverlay *showVoucherRules(QWidget *window)
{
    RulesOverlay *overlay = RulesOverlay::show(QString::fromUtf8(rewards::kVoucherRulesTitle), window);
    HudToast::showMessage(QStringLiteral("正在加载..."));
    QPointer<RulesOverlay> target(overlay);
    // The success flag is ignored: the HUD is hidden and the content goes to rulesText either way.
    VLKSafeCenterRequest().getvoucherNote_complete({}, [target](bool, const QJsonValue &content) {
        HudToast::hideHUD();
        // If the overlay was closed and deleted before the reply, the QPointer is null and the
        // text is dropped.
        if (target)
            target->setContent(rulesTextView(rulesText(content, QStringLiteral("\n\n"))));
    });
    return overlay;
}
