#pragma once
// The row cells of the security screens (and of the staff channel), each
// under the reuse identifier "myCell" with the outlets the screens fill:
//   TittleWithTextFieldAndButtonCell     a title and a text field
//   TittleWithSingleButtonTableViewCell  a title and a button
//   VLKSmsNumberTableViewCell            a title, a code field and the code
//                                        button (corners of radius 5, the
//                                        shape clipped to them)
// and two cells that carry outlets only and that no screen fills:
// VLKPersonalInfoTableViewCell and VLKRealIDTableViewCell.
//
// A form screen keeps one cell per row for its life (rowCell()), so what
// was typed stays with its row however often the table is drawn: a cell
// handed out again for another row would carry the other row's text and
// actions.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace platform {
class ImageView;
}

namespace forms {
class FilledButton;
}

class TittleWithTextFieldAndButtonCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TittleWithTextFieldAndButtonCell)
public:
    explicit TittleWithTextFieldAndButtonCell(QWidget *parent = nullptr);

    QLabel *vlkTittleLabel;
    QLineEdit *vlkTittleTextField;
};

class TittleWithSingleButtonTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TittleWithSingleButtonTableViewCell)
public:
    explicit TittleWithSingleButtonTableViewCell(QWidget *parent = nullptr);

    QLabel *vlkTittleLabel;
    QPushButton *tittleButton;
};

class VLKSmsNumberTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKSmsNumberTableViewCell)
public:
    static constexpr int kButtonCornerRadius = 5;

    explicit VLKSmsNumberTableViewCell(QWidget *parent = nullptr);

    QLabel *tittleLabel;
    QLineEdit *SmsNumTextField;
    forms::FilledButton *SmsNumBtn;
};

class VLKPersonalInfoTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKPersonalInfoTableViewCell)
public:
    explicit VLKPersonalInfoTableViewCell(QWidget *parent = nullptr);

    platform::ImageView *vlktittleImageView;
    QLabel *vlkTittleLabel;
    QLabel *vlkdetailLabel;
    QPushButton *tiePhoneButton;
};

class VLKRealIDTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKRealIDTableViewCell)
public:
    explicit VLKRealIDTableViewCell(QWidget *parent = nullptr);

    QLabel *vlktittle;
    QLineEdit *vlkdetailTittle;
};

namespace forms::security {

// The cell of a form row: `kept` while it lives, else a new Cell (kept from
// then on); `isNew` tells the caller to set it up.
template <typename Cell>
Cell *rowCell(QPointer<Cell> &kept, bool *isNew)
{
    *isNew = !kept;
    if (!kept)
        kept = new Cell;
    return kept.data();
}

} // namespace forms::security
