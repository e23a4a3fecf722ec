#pragma once
// The rewards screens' rules overlay: a black veil at alpha 0.5 over the
// whole window holding a white panel (10 points from the sides, 50 from top
// and bottom, corner radius 5) with a centred title, a 1-point line, the
// content and a full-width button "我知道了" that removes the overlay.

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

class RulesOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RulesOverlay)
public:
    // Lays a new overlay over `window` (the key window when null).
    static RulesOverlay *show(const QString &title, QWidget *window = nullptr);

    [[nodiscard]] QWidget *panel() const { return m_panel; }
    // The content's frame in the panel: (20, 60, width - 40, height - 115).
    [[nodiscard]] QRect contentRect() const;
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QPushButton *iknowButton() const { return m_button; }
    // The content (a text view or scroll view), placed in contentRect().
    void setContent(QWidget *content);
    [[nodiscard]] QWidget *content() const { return m_content; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit RulesOverlay(const QString &title, QWidget *parent);
    void layoutPanel();

    QString m_title;
    QWidget *m_panel;
    QWidget *m_line;
    QWidget *m_titleLabel;
    QPushButton *m_button;
    QPointer<QWidget> m_content;
};

// The voucher rules: an overlay titled "代金券使用说明" over `window`, filled
// with the server's rules text once it arrives.
RulesOverlay *showVoucherRules(QWidget *window);

// A read-only text view of the overlays (system font 14, RGB(100,100,100)).
[[nodiscard]] QWidget *rulesTextView(const QString &text, QWidget *parent = nullptr);
// The text a rules text view shows.
[[nodiscard]] QString rulesTextOf(const QWidget *view);
