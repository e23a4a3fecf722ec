#pragma once
// The fund overview's rows: a block's title row with its picture, and a
// value row (title left, value right). No behaviour of their own.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>

namespace platform {
class ImageView;
}

class VLKAccountHeaderTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKAccountHeaderTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "headerCell";

    explicit VLKAccountHeaderTableViewCell(QWidget *parent = nullptr);

    QPointer<platform::ImageView> headerImageView;
    QPointer<QLabel> headerTittleLabel;
};

class VLKAccountDetailTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKAccountDetailTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKAccountDetailTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> vlkTittleLabel;
    QPointer<QLabel> vlkDetailTittleLabel;
};
