#pragma once
// The home page's banner header: an endless carousel of the banner pictures
// (5 s a page, dots at the right); a tap hands the delegate the whole banner
// dictionary of the picture on show.

#include "platform/ui/table_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace platform {
class BannerCarousel;
}
class VLKAdvertisementTableViewCell;

class VLKAdvertisementTableViewCellDelegate
{
public:
    virtual ~VLKAdvertisementTableViewCellDelegate() = default;
    virtual void vlkAdvertisementTableViewCell_didSelectItem(VLKAdvertisementTableViewCell *cell,
                                                             const QJsonObject &item) = 0;
};

class VLKAdvertisementTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKAdvertisementTableViewCell)
public:
    static constexpr double kAutoScrollSeconds = 5.0;

    // Sized for the phone's screen width.
    explicit VLKAdvertisementTableViewCell(QWidget *parent = nullptr);

    // Held weakly when the delegate is a QObject.
    void setDelegate(VLKAdvertisementTableViewCellDelegate *delegate);
    [[nodiscard]] VLKAdvertisementTableViewCellDelegate *delegate() const;

    // The banner list; an element that is not an object shows its picture
    // (none) and hands over an empty dictionary.
    void setPicture(const QJsonValue &banners);
    [[nodiscard]] QJsonArray items() const { return m_items; }

    // The carousel's tap on picture `index`.
    void didSelectItemAtIndex(int index);

    QPointer<platform::BannerCarousel> scrollView;

private:
    QJsonArray m_items;
    VLKAdvertisementTableViewCellDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
