#pragma once
// The menu row of the More tab and the about page: an icon, a title and a
// value at the right.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>

namespace platform {
class ImageView;
}

class VLKMenuTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKMenuTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKMenuTableViewCell(QWidget *parent = nullptr);

    // The row's icon by image name (none for an empty name).
    void setIconName(const QString &name);
    [[nodiscard]] QString iconName() const { return m_iconName; }

    QPointer<platform::ImageView> tittleImage;
    QPointer<QLabel> tittle;
    QPointer<QLabel> containLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_iconName;
};
