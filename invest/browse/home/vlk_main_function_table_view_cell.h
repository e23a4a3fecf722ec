#pragma once
// The home page's row of three function buttons ("热门活动", "关于我们",
// "安全保障"); a tap reports the button's tag (0, 1, 2) to the delegate.

#include "platform/ui/table_view.h"

#include <QList>
#include <QPointer>

class QPushButton;
class VLKMainFunctionTableViewCell;

class VLKMainFunctionTableViewCellDelegate
{
public:
    virtual ~VLKMainFunctionTableViewCellDelegate() = default;
    virtual void vlkMainFunctionTableViewCell_didSelectItemIndex(VLKMainFunctionTableViewCell *cell, int index) = 0;
};

class VLKMainFunctionTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKMainFunctionTableViewCell)
public:
    // Built for the phone's screen width.
    explicit VLKMainFunctionTableViewCell(QWidget *parent = nullptr);

    // Held weakly when the delegate is a QObject.
    void setDelegate(VLKMainFunctionTableViewCellDelegate *delegate);
    [[nodiscard]] VLKMainFunctionTableViewCellDelegate *delegate() const;

    // The buttons by tag.
    [[nodiscard]] QPushButton *buttonWithTag(int tag) const { return m_buttons.value(tag); }
    void upInside(int tag);

private:
    VLKMainFunctionTableViewCellDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QList<QPushButton *> m_buttons;
};
