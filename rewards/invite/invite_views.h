#pragma once
// The views of the invite-friends screen, laid out in points on the screen's
// width W and height H: the invite panel, the friend-list panel with its
// counters and header row, the friend row, the pop-up with a friend's
// investments and its row, and the investments table's header.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSize>
#include <QWidget>

// The invite panel: the share, QR-code and code buttons, then the rules.
class InviteView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteView)
public:
    InviteView(QSize screen, QWidget *parent = nullptr);

    QPushButton *inviteButton;
    QPushButton *barcodeButton;
    QPushButton *inviteNumberUIButton;
    QPlainTextEdit *deatilTextView;
};

// The friend-list panel: three counters and the header row of the list.
class InviteListTitleView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteListTitleView)
public:
    InviteListTitleView(QSize screen, QWidget *parent = nullptr);

    QLabel *friendNumberLabel;
    QLabel *registerAwardNumberLabel;
    QLabel *investAwardNumberLabel;
};

class InvitListTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvitListTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "invitListTabelViweCell";
    explicit InvitListTableViewCell(int screenWidth, QWidget *parent = nullptr);

    QLabel *userfriend_nameLabel;
    QLabel *addtimeLable;
    QLabel *register_awardLabel;
    QLabel *invest_awardLabel;
    QLabel *pressButton;
};

// The pop-up with one friend's investments, over the whole window.
class InviteFriendAlertView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteFriendAlertView)
public:
    static constexpr int kTitlePixels = 15;
    static constexpr int kSmallestTitlePixels = 12;

    InviteFriendAlertView(QSize screen, QWidget *parent = nullptr);

    // The title within its label: a smaller font for a long one, then "…".
    void setTitle(const QString &title);

    QWidget *backView;
    QLabel *titleLable;
    QWidget *titleView;
    QPushButton *enterButton;
};

class FriendBorrowDetialListTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FriendBorrowDetialListTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "friendborrowDetail";
    explicit FriendBorrowDetialListTableViewCell(int screenWidth, QWidget *parent = nullptr);

    QLabel *borrowTitleLabel;
    QLabel *borrowTimeLabel;
    QLabel *borrowMoneyLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_width;
};

namespace rewards::invite {
// The investments table's header: three framed titles.
[[nodiscard]] QWidget *investmentsHeader(int tableWidth);
} // namespace rewards::invite
