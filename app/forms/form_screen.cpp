/*
 * Lays out a form screen as one vertical column on the grey page, starting 20 points from the top
 * with rows 1 point apart. Each add method calls view() first so that m_column exists, then
 * appends in call order. finishColumn is meant to come last.
 */
#include "app/forms/form_screen.h"

#include "app/forms/styled_label.h"
#include "platform/kit/key_navigation.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace forms {

namespace {
constexpr int kFieldRowHeight = 50;
} // namespace

FormScreen::FormScreen(QObject *parent) : kit::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

QWidget *FormScreen::loadView()
{
    QWidget *view = makeGreyPage();
    m_column = new QVBoxLayout(view);
    m_column->setContentsMargins(0, 20, 0, 0);
    m_column->setSpacing(1);
    return view;
}

FieldRow *FormScreen::addFieldRow(const QString &title, const QString &placeholder, FieldRow::Kind kind,
                                  const QString &fieldName)
{
    view();
    auto *row = new FieldRow(title, placeholder, kind, view());
    row->setFixedHeight(kFieldRowHeight);
    row->field()->setObjectName(fieldName);
    m_column->addWidget(row);
    return row;
}

void FormScreen::addButton(QWidget *button, int spacing)
{
    view();
    m_column->addSpacing(spacing);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(15, 0, 15, 0);
    row->addWidget(button);
    m_column->addLayout(row);
}

void FormScreen::addMainButton(QAbstractButton *button, int spacing)
{
    addButton(button, spacing);
    // Set after the button is placed in the view, so Enter in any field of the page presses it.
    kit::setDefaultButton(view(), button);
}

void FormScreen::finishColumn()
{
    view();
    // Stretch 1 takes up the leftover height and keeps the rows packed at the top; anything added
    // after it goes below the empty space.
    m_column->addStretch(1);
}

} // namespace forms
