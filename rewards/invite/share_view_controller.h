#pragma once
// The invite-friends screen. Tab 2000 shows the invite panel: the user's
// invite code (InviteCode), the share panel and the QR code of the
// registration link, the rules from the server and, for a user who is not
// staff, the offer of the staff channel ("goToTie"). Tab 2001 shows three
// counters and the invited friends; a tap on a friend shows that friend's
// investments in a pop-up over the window.
//
// Only the reply of the latest friend-list request fills the list, so two
// requests in flight (the load's and a tab tap's) never list a friend twice;
// a rules reply builds the invite panel only while its tab is selected.
// Coming back to the friend list asks for it and the counters again (the
// counters are shown whenever their reply comes); a friend's investments
// are shown only for the friend tapped last while the list is on top.

#include "app/views/base_view_controller.h"
#include "platform/core/latest_request.h"
#include "platform/kit/alert.h"
#include "platform/services/share_client.h"
#include "platform/ui/table_view.h"
#include "rewards/invite/invite_records.h"
#include "rewards/invite/invite_views.h"
#include "rewards/invite/share_panel.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

class QLabel;

class ShareViewController final : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareViewController)
public:
    explicit ShareViewController(QObject *parent = nullptr);
    ~ShareViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void pressButton(QPushButton *button);
    void press();
    void pressInvite();
    void pressBarcode();
    void buttonPress();
    void wechatFriend();
    void weixinpengyouquan();
    void qqFriend();
    // Observer of "重置员工通道".
    void getInviteCountDataInformation();

    // Table data source and delegate (the friend list is tag 0, the
    // investments any other).
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    double tableView_heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

    // For tests and the walk.
    [[nodiscard]] QPushButton *tabButton(int tag) const;
    [[nodiscard]] QPushButton *currentButton() const { return m_currentButton; }
    [[nodiscard]] InviteView *inviteView() const { return m_inviteView; }
    [[nodiscard]] InviteListTitleView *inviteListTitleView() const { return m_inviteListTitleView; }
    [[nodiscard]] platform::TableView *inviteListTableView() const { return m_inviteListTableView; }
    [[nodiscard]] InviteFriendAlertView *inviteFriendAlertView() const { return m_inviteFriendAlertView; }
    [[nodiscard]] platform::TableView *borrowListTableView() const { return m_borrowListTableView; }
    [[nodiscard]] QLabel *testLabel() const { return m_testLabel; }
    [[nodiscard]] QLabel *emptyListLabel() const { return m_emptyLabel; }
    [[nodiscard]] ShareBaseView *shareView() const { return m_shareView; }
    [[nodiscard]] const InviteFriendList &inviteFriendListArray() const { return m_friends; }
    [[nodiscard]] const FriendInvestmentList &friendBorrowListArray() const { return m_borrows; }
    [[nodiscard]] const ShareContentInformation &qqShare() const { return m_qqShare; }
    [[nodiscard]] QString detailStr() const { return m_detailStr; }
    [[nodiscard]] int buttontag() const { return m_buttontag; }

private:
    void loadDataDetail();
    void addInviteDetailView();
    void addInviteListView();
    // The three counters of the friend-list panel, from the counter store.
    void showCounters();
    void headerRereshing();
    void getFriendBorrowDetail();
    void loadShareContent();
    void post(platform::ShareTarget target);
    [[nodiscard]] bool isFriendList(const platform::TableView *tableView) const;
    void selectTab(QPushButton *button);
    [[nodiscard]] bool onFriendListTab() const;

    QList<QPushButton *> m_tabButtons;
    QPointer<QPushButton> m_currentButton;
    QPointer<InviteView> m_inviteView;
    QPointer<InviteListTitleView> m_inviteListTitleView;
    QPointer<platform::TableView> m_inviteListTableView;
    QPointer<QLabel> m_emptyLabel;
    QPointer<InviteFriendAlertView> m_inviteFriendAlertView;
    QPointer<platform::TableView> m_borrowListTableView;
    QPointer<QLabel> m_testLabel;
    QPointer<ShareBaseView> m_shareView;
    InviteFriendList m_friends;
    GetInviteFriendInviteList m_model;
    FriendInvestmentList m_borrows;
    ShareContentInformation m_qqShare;
    QString m_detailStr;
    int m_buttontag = -1;
    // Only the latest friend-list request fills the list.
    platform::LatestRequest m_friendListRequest;
    // Counts the taps on friends, the tab changes and the leaving; only the
    // reply to the latest tap, with nothing in between, shows a pop-up.
    platform::LatestRequest m_borrowRequest;
};
