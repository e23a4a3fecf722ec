#pragma once
// A row of the security settings list: icon, title, detail text and a button
// that mostly serves as a right-aligned label.

#include "platform/ui/table_view.h"

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

class TittleWithButtonTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit TittleWithButtonTableViewCell(const QString &reuseIdentifier = QStringLiteral("myCell"),
                                           QWidget *parent = nullptr);

    platform::ImageView *VLKTittleImageView;
    QLabel *VLKTittleLabel;
    QLabel *VLKDetailLabel;
    QPushButton *VLKButton;

    void awakeFromNib() {}
    void setSelected_animated(bool selected, bool animated) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Title and button as wide as their texts, the detail text between them.
    void layoutRow();
};
