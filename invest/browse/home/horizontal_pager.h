#pragma once
// A horizontal scroll view for the paged product cells: it clips a row of
// pages and shifts it by the horizontal offset, which stays within the
// content width; a drag moves it by one page and settles on a page border.

#include <QWidget>

namespace invest {

class HorizontalPager final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HorizontalPager)
public:
    explicit HorizontalPager(QWidget *parent = nullptr);

    // The pages' parent.
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] int contentWidth() const { return m_contentWidth; }
    void setContentWidth(int width);
    // The width of one page (the view's width unless set).
    void setPageWidth(int width) { m_pageWidth = width; }
    [[nodiscard]] int pageWidth() const { return m_pageWidth > 0 ? m_pageWidth : width(); }
    [[nodiscard]] int contentOffsetX() const { return m_offset; }
    void setContentOffsetX(int x);
    // Brings `rect` (in content coordinates) into view; transitions are
    // immediate, so `animated` is only recorded.
    void scrollRectToVisible(const QRect &rect, bool animated);
    [[nodiscard]] bool lastScrollAnimated() const { return m_lastAnimated; }
    [[nodiscard]] int currentPage() const;

Q_SIGNALS:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_content;
    int m_contentWidth = 0;
    int m_pageWidth = 0;
    int m_offset = 0;
    int m_pressX = 0;
    bool m_lastAnimated = false;
};

} // namespace invest
