/*
 * Builds an overlay widget that fills its host and paints a dark rounded box around an icon label
 * and a word-wrapped text label. An event filter on the host keeps the overlay the host's size.
 * The mode decides what the icon label shows, and every setter that changes the box's content ends
 * in layoutBox, which sizes and places the box and repaints. Showing fits and raises the overlay.
 * Hiding, whether direct or through a scheduler timer, emits hudWasHidden and can detach and
 * delete the HUD.
 */
#include "platform/kit/progress_hud.h"

#include "platform/kit/plain_text.h"
#include "platform/kit/window.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kit {

namespace {
// The spinner stands still: transitions are immediate and a still frame keeps
// screenshots stable.
QPixmap spinnerImage()
{
    // The pixmap is 37 by 37 pixels with its origin moved to the centre. Twelve strokes run from
    // radius 10 to 16, each turned 30 degrees from the last, and fade from alpha 0.25 on the first
    // to 1.0 on the twelfth.
    QPixmap pixmap(37, 37);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(18.5, 18.5);
    for (int i = 0; i < 12; ++i) {
        QColor color = Qt::white;
        color.setAlphaF(0.25 + 0.75 * i / 11.0);
        painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -10), QPointF(0, -16));
        painter.rotate(30);
    }
    return pixmap;
}
} // namespace

ProgressHud *ProgressHud::showHUDAddedTo_animated(QWidget *host, bool animated)
{
    if (!host)
        return nullptr;
    auto *hud = new ProgressHud(host);
    hud->show_animated(animated);
    return hud;
}

QList<ProgressHud *> ProgressHud::allHUDsForView(QWidget *host)
{
    QList<ProgressHud *> huds;
    if (!host)
        return huds;
    // Only direct children are scanned, in the order of host->children(), so a HUD on a nested
    // widget is not found.
    for (QObject *child : host->children()) {
        if (auto *hud = qobject_cast<ProgressHud *>(child))
            huds.append(hud);
    }
    return huds;
}

ProgressHud *ProgressHud::HUDForView(QWidget *host)
{
    const auto huds = allHUDsForView(host);
    return huds.isEmpty() ? nullptr : huds.last();
}

ProgressHud::ProgressHud(QWidget *host)
    : QWidget(host), m_host(host), m_box(new QWidget(this)), m_icon(new QLabel(m_box)), m_label(plainLabel({}, m_box))
{
    setObjectName(QStringLiteral("progressHud"));
    m_box->setObjectName(QStringLiteral("progressHudBox"));
    m_label->setObjectName(QStringLiteral("progressHudLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    QFont font = m_label->font();
    font.setPixelSize(16);
    font.setBold(true);
    m_label->setFont(font);
    m_icon->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_label);
    // Presses on the box fall through to the overlay itself, whose mouse handlers swallow them.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Runs setMode so that a new HUD starts with the spinner installed and the box laid out.
    setMode(Mode::Indeterminate);
    if (host) {
        setGeometry(host->rect());
        // The filter keeps the overlay matched to the host on every later resize (see
        // eventFilter).
        host->installEventFilter(this);
    }
    // The HUD starts hidden, and m_showing stays false until show_animated.
    QWidget::hide();
}

ProgressHud::~ProgressHud()
{
    // The pending delayed hide is cancelled only when the current scheduler instance is the one
    // that issued its id.
    if (m_hideTimer && m_timerScheduler == &platform::Scheduler::instance())
        platform::Scheduler::instance().cancel(m_hideTimer);
}

QString ProgressHud::labelText() const
{
    return m_label->text();
}

void ProgressHud::setLabelText(const QString &text)
{
    setPlainText(m_label, text);
    // An empty text hides the label, so the box shrinks to the icon alone.
    m_label->setVisible(!text.isEmpty());
    layoutBox();
}

void ProgressHud::setMode(Mode mode)
{
    m_mode = mode;
    // Indeterminate redraws the spinner. Custom view shows m_image and hides the icon when the
    // image is null. Text mode hides the icon, so only the label remains.
    switch (mode) {
    case Mode::Indeterminate:
        m_icon->setPixmap(spinnerImage());
        m_icon->show();
        break;
    case Mode::CustomView:
        m_icon->setPixmap(m_image);
        m_icon->setVisible(!m_image.isNull());
        break;
    case Mode::Text:
        m_icon->hide();
        break;
    }
    layoutBox();
}

void ProgressHud::setCustomImage(const QPixmap &image)
{
    m_image = image;
    // The icon is refreshed only when already in custom-view mode; otherwise the image waits for
    // setMode(Mode::CustomView).
    if (m_mode == Mode::CustomView)
        setMode(Mode::CustomView);
}

void ProgressHud::setDimBackground(bool dim)
{
    m_dim = dim;
    update();
}

void ProgressHud::setPassesTouchesThrough(bool passes)
{
    m_passThrough = passes;
    // A widget transparent for mouse events is skipped when Qt looks for the
    // widget under the pointer, so the press reaches the one below.
    setAttribute(Qt::WA_TransparentForMouseEvents, passes);
}

void ProgressHud::setMargin(int margin)
{
    // Negative margins are clamped to 0; layoutBox uses the same value to work out the label's
    // room.
    m_margin = qMax(0, margin);
    m_box->layout()->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    layoutBox();
}

void ProgressHud::setYOffset(double offset)
{
    m_yOffset = offset;
    layoutBox();
}

QRect ProgressHud::boxGeometry() const
{
    return m_box->geometry();
}

void ProgressHud::show_animated(bool animated)
{
    Q_UNUSED(animated);
    m_showing = true;
    // The HUD is fitted to the host and raised above its siblings. After that, a Window host has
    // raiseAlerts called, so whatever that raises ends up above the HUD.
    if (m_host)
        setGeometry(m_host->rect());
    QWidget::show();
    raise();
    if (auto *window = qobject_cast<Window *>(m_host.data()))
        window->raiseAlerts();
    layoutBox();
}

void ProgressHud::hide_animated(bool animated)
{
    Q_UNUSED(animated);
    // Any delayed hide is cancelled first, even when the HUD is already hidden, so a direct hide
    // also disarms the timer.
    if (m_hideTimer && m_timerScheduler == &platform::Scheduler::instance())
        platform::Scheduler::instance().cancel(m_hideTimer);
    m_hideTimer = 0;
    // Because of this early return, hiding twice emits hudWasHidden only once.
    if (!m_showing)
        return;
    m_showing = false;
    QWidget::hide();
    Q_EMIT hudWasHidden();
    // With remove-on-hide set, the HUD stops watching the host and leaves it, so allHUDsForView no
    // longer lists it. It is then deleted on a later event-loop pass.
    if (m_removeOnHide) {
        if (m_host)
            m_host->removeEventFilter(this);
        setParent(nullptr);
        deleteLater();
    }
}

void ProgressHud::hide_animated_afterDelay(bool animated, double seconds)
{
    auto &scheduler = platform::Scheduler::instance();
    if (m_hideTimer && m_timerScheduler == &scheduler)
        scheduler.cancel(m_hideTimer);
    m_timerScheduler = &scheduler;
    // The delay is rounded to the nearest millisecond: 1.5 s gives 1500 ms and 0.0004 s gives 0. A
    // second call replaces the first timer. The callback clears m_hideTimer before hiding, so
    // hide_animated does not cancel the timer that is firing.
    m_hideTimer = scheduler.after(qint64(seconds * 1000.0 + 0.5), this, [this, animated] {
        m_hideTimer = 0;
        hide_animated(animated);
    });
}

bool ProgressHud::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the host are acted on, and every event is still passed on unfiltered.
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        layoutBox();
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressHud::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An optional dim veil covers the whole overlay first; the box's rounded rectangle at alpha
    // 205 is then painted beneath the box's children.
    if (m_dim)
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 205));
    painter.drawRoundedRect(m_box->geometry(), 10, 10);
}

void ProgressHud::mousePressEvent(QMouseEvent *event)
{
    // Accepting presses and releases keeps them from reaching widgets under the HUD. This stops
    // once pass-through makes the HUD transparent for mouse events.
    event->accept();
}

void ProgressHud::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ProgressHud::layoutBox()
{
    // Worked example: for a host 375 wide, maxWidth is 335 and, with margin 20, the label gets
    // 295. Hosts narrower than 140 still get maxWidth 100.
    const int maxWidth = qMax(100, width() - 40);
    // The label is as wide as its text needs, up to the room there is: a
    // word-wrapping label left to its own size hint tries narrower widths
    // and can push the last character onto a line of its own.
    const int room = maxWidth - 2 * m_margin;
    const QRect needed = QFontMetrics(m_label->font())
                             .boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignCenter | Qt::TextWordWrap,
                                           m_label->text());
    // The label is fixed to the measured wrapped width plus 2 pixels, capped at the room
    // available.
    m_label->setFixedWidth(qMin(room, needed.width() + 2));
    m_box->adjustSize();
    // The box's size is capped by maxWidth and the host's height, then widened to at least 110
    // pixels (or maxWidth if that is smaller).
    QSize size = m_box->sizeHint().boundedTo(QSize(maxWidth, height()));
    size = size.expandedTo(QSize(qMin(110, maxWidth), 0));
    // Moved down by the offset, but kept inside the host.
    const int top = qBound(0, (height() - size.height()) / 2 + int(std::lround(m_yOffset)),
                           qMax(0, height() - size.height()));
    // Example: host 667 high, box 100, offset 50 gives top 283 + 50 = 333, clamped to the range 0
    // to 567.
    m_box->setGeometry((width() - size.width()) / 2, top, size.width(), size.height());
    update();
}

} // namespace kit
