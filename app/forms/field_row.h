#pragma once
// The form rows of the account and funds screens: a title, a text field and,
// for code rows, a trailing button; as a plain widget and as a table cell.
// Password rows echo as passwords.

#include "platform/ui/table_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class QLabel;

namespace forms {

class FilledButton;

class FieldRow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleWidth = 72;
    static constexpr int kButtonWidth = 96;

    enum class Kind { Text, Password, Digits };

    // How the row lays itself out; the defaults are the account forms'.
    struct Layout
    {
        // The title's width.
        int titleWidth = kTitleWidth;
        // Between the title, the field and the trailing button.
        int spacing = 8;
        // Text and digit fields show a clear button while they hold text.
        bool clearButton = true;
        // The field takes the row's whole height, so that a tap target laid
        // over it covers the row (a field that opens a choice).
        bool fieldFillsRow = false;
    };

    FieldRow(const QString &title, const QString &placeholder, Kind kind = Kind::Text, QWidget *parent = nullptr);
    FieldRow(const QString &title, const QString &placeholder, Kind kind, const Layout &layout,
             QWidget *parent = nullptr);

    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    // A trailing button (a code button: light grey and disabled until a
    // rule enables it), made once.
    FilledButton *addButton(const QString &title);
    [[nodiscard]] FilledButton *button() const { return m_button; }


private:
    QLabel *m_title;
    QLineEdit *m_field;
    FilledButton *m_button = nullptr;
};

// A table cell holding one FieldRow (static rows: each screen keeps its own).
class FieldCell final : public platform::TableViewCell
{
    Q_OBJECT
public:
    FieldCell(const QString &reuseIdentifier, const QString &title, const QString &placeholder,
              FieldRow::Kind kind = FieldRow::Kind::Text, QWidget *parent = nullptr);

    [[nodiscard]] FieldRow *row() const { return m_row; }

private:
    FieldRow *m_row;
};

// A full-width main button: primary blue, white title, corner radius 5.
[[nodiscard]] FilledButton *makeMainButton(const QString &title, QWidget *parent = nullptr);
// A borderless text button in the primary colour.
[[nodiscard]] QPushButton *makeLinkButton(const QString &title, QWidget *parent = nullptr);

} // namespace forms
