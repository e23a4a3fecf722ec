/*
 * Declares the news cell. Its child widgets are public so that the list controller fills them
 * directly, while the cell creates and positions them.
 */
#pragma once
// One article of the news list: picture, fixed heading, date, title and
// introduction.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>

namespace platform {
class ImageView;
}

class VLKInformationTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInformationTableViewCell)
public:
    // The list dequeues cells by this identifier and casts the result to this class.
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKInformationTableViewCell(QWidget *parent = nullptr);

    // Each QPointer reads null once its child widget is destroyed.
    QPointer<platform::ImageView> tittleImageView;
    QPointer<QLabel> tittle;
    QPointer<QLabel> dateLabel;
    QPointer<QLabel> articleTittleLabel;
    QPointer<QLabel> articleLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
