#pragma once
// A paged-flow product cell: one page per product group, each a coloured
// card with the group's first product; a tap on a page hands that product to
// the delegate. No screen uses it today; a layout that names it finds it.

#include "platform/ui/table_view.h"

#include <QJsonObject>
#include <QPointer>

class VLKMainPageProductTableViewCell;

namespace platform {
class PagingScrollView;
}

class VLKMainPageProductTableViewCellDelegate
{
public:
    virtual ~VLKMainPageProductTableViewCellDelegate() = default;
    virtual void vlkMainPageProductTableViewCell_didSelectItem(VLKMainPageProductTableViewCell *cell,
                                                               const QJsonObject &item)
    {
        Q_UNUSED(cell);
        Q_UNUSED(item);
    }
};

// The rounded horizontal bar of the raised fraction.
class ProductBarProgressView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductBarProgressView)
public:
    explicit ProductBarProgressView(QWidget *parent = nullptr) : QWidget(parent) {}
    // 0 to 1; other values are held within.
    void setProgress(double progress);
    [[nodiscard]] double progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
};

class VLKMainPageProductTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKMainPageProductTableViewCell)
public:
    explicit VLKMainPageProductTableViewCell(QWidget *parent = nullptr);

    void setData(const QJsonObject &groups);
    [[nodiscard]] QJsonObject itemDic() const { return m_itemDic; }
    [[nodiscard]] float scale() const { return m_scale; }
    [[nodiscard]] int numberOfPages() const;
    [[nodiscard]] QWidget *pageAt(int index) const;

    void setDelegate(VLKMainPageProductTableViewCellDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] VLKMainPageProductTableViewCellDelegate *delegate() const { return m_delegate; }

    // A tap on page `index`.
    void UesrClicked(int index);

private:
    void buildPages();

    QJsonObject m_itemDic;
    float m_scale = 1.0f;
    VLKMainPageProductTableViewCellDelegate *m_delegate = nullptr;
    platform::PagingScrollView *m_flow;
    QList<QWidget *> m_pages;
};
