#pragma once
// A plain screen of the account area laid out as a form: rows of fields on
// the grey background, then its buttons, from the top down below the bar.

#include "app/forms/field_row.h"
#include "platform/kit/view_controller.h"

class QAbstractButton;
class QVBoxLayout;

namespace forms {

class FormScreen : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormScreen)
public:
    explicit FormScreen(QObject *parent = nullptr);

protected:
    QWidget *loadView() override;
    // A field row, 50 points high, the next below the last.
    FieldRow *addFieldRow(const QString &title, const QString &placeholder, FieldRow::Kind kind,
                          const QString &fieldName);
    // A button across the width less the margins, `spacing` below the last.
    void addButton(QWidget *button, int spacing);
    // The form's main button, added as addButton does: Enter in the form
    // presses it.
    void addMainButton(QAbstractButton *button, int spacing);
    // Closes the column: what follows is empty space.
    void finishColumn();

private:
    QVBoxLayout *m_column = nullptr;
};

} // namespace forms
