#pragma once
// The progress HUD: an overlay that covers its host view, takes every touch
// inside it (unless made to let them pass through, for a hint that must not
// block the screen), and shows a box with a spinner, an icon or only a text,
// centred or moved down by a vertical offset. Hiding
// can be delayed through platform::Scheduler (so tests use virtual time).
// Transitions are immediate; "animated" is accepted for the callers' sake.

#include "platform/core/scheduler.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kit {

class ProgressHud final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressHud)
public:
    enum class Mode { Indeterminate, CustomView, Text };

    // A new HUD on `host`, covering it, shown (nullptr without a host).
    static ProgressHud *showHUDAddedTo_animated(QWidget *host, bool animated);
    // The HUD added to `host` last among its direct children, or nullptr.
    [[nodiscard]] static ProgressHud *HUDForView(QWidget *host);
    [[nodiscard]] static QList<ProgressHud *> allHUDsForView(QWidget *host);

    explicit ProgressHud(QWidget *host);
    ~ProgressHud() override;

    [[nodiscard]] QString labelText() const;
    void setLabelText(const QString &text);
    [[nodiscard]] Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // The picture shown in custom-view mode.
    void setCustomImage(const QPixmap &image);
    [[nodiscard]] QPixmap customImage() const { return m_image; }
    [[nodiscard]] bool dimBackground() const { return m_dim; }
    void setDimBackground(bool dim);
    // Lets every touch reach what lies under the HUD (off by default).
    [[nodiscard]] bool passesTouchesThrough() const { return m_passThrough; }
    void setPassesTouchesThrough(bool passes);
    // Space between the box's edge and its content (20 by default).
    [[nodiscard]] int margin() const { return m_margin; }
    void setMargin(int margin);
    // The box's centre lies this far below the host's centre (0 by default).
    [[nodiscard]] double yOffset() const { return m_yOffset; }
    void setYOffset(double offset);
    [[nodiscard]] QRect boxGeometry() const;
    [[nodiscard]] bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void show_animated(bool animated);
    void hide_animated(bool animated);
    void hide_animated_afterDelay(bool animated, double seconds);
    [[nodiscard]] bool isShowing() const { return m_showing; }

Q_SIGNALS:
    void hudWasHidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutBox();

    QPointer<QWidget> m_host;
    QWidget *m_box;
    QLabel *m_icon;
    QLabel *m_label;
    QPixmap m_image;
    Mode m_mode = Mode::Indeterminate;
    bool m_dim = false;
    bool m_removeOnHide = false;
    bool m_passThrough = false;
    int m_margin = 20;
    double m_yOffset = 0;
    bool m_showing = false;
    platform::Scheduler::TimerId m_hideTimer = 0;
    platform::Scheduler *m_timerScheduler = nullptr;
};

} // namespace kit
