#pragma once
// What the security screens share: a grouped table screen that hides the
// tab bar and keeps below the navigation bar, the grey form table without
// separators, the footer with the main button (and, on the completion
// steps, "先去逛逛" below it), the code row and their two kinds of message.

#include "app/views/table_view_controller.h"

#include <QString>
#include <functional>

class QObject;
class QPushButton;
class QWidget;
class VLKSmsNumberTableViewCell;

namespace platform {
class TableView;
}

namespace forms {
class FilledButton;
}

namespace account::security {

class SecurityTableViewController : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecurityTableViewController)
public:
    explicit SecurityTableViewController(QObject *parent = nullptr);
};

struct FormFooter
{
    QWidget *view = nullptr;                      // the table's footer (owned by the table once set)
    forms::FilledButton *confirmButton = nullptr; // object name "confirmButton"
    QPushButton *reviewOtherButton = nullptr;     // object name "reviewOtherButton"; completion steps only
};

enum class FooterKind { Plain, CompletionStep };

// Greys the table, drops its separators and gives it the footer.
FormFooter setUpForm(platform::TableView *table, const QString &confirmTitle, FooterKind kind);

// The code row of the phone and password screens: "获取验证码" as its
// title, the code field (each edit to `codeEdited`), and the button light
// grey and off until a rule enables it (each tap to `tapped`); both run
// while `context` lives.
void setUpCodeRow(VLKSmsNumberTableViewCell *cell, QObject *context,
                  const std::function<void(const QString &)> &codeEdited,
                  const std::function<void(forms::FilledButton *)> &tapped);

// The alert "提示" with the message and the one button "确认", answered by
// nobody.
void showNotice(const QString &message);
// An alert controller without title, with the message and one cancel-style
// action "确认" that only closes it.
void showUntitledAlert(const QString &message);

} // namespace account::security
