#pragma once
// "我的体验金": the experience-gold summary over the list of items, each
// with a button whose meaning follows its TasteStatus (use, collect the
// income, share, or only a state). Opened from the account tab by the segue
// "experiencegold"; opens the usage detail ("experiencegolddetail") and the
// share page of a shareable item ("shareExperience").

#include "app/views/table_view_controller.h"
#include "platform/core/latest_request.h"
#include "platform/kit/alert.h"
#include "rewards/coupons/taste/taste_rules.h"

#include <QLabel>
#include "rewards/coupons/views/rules_overlay.h"

#include <QPointer>
#include <QPushButton>


// One item row: a rounded panel with the title, term, principal, rate,
// expected income and the action button.
class ExperienceGoldListTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExperienceGoldListTableViewCell)
public:
    static inline constexpr char kNibName[] = "ExperienceGoldListTableViewCell";
    explicit ExperienceGoldListTableViewCell(QWidget *parent = nullptr);

    QPointer<QWidget> backgroudView;
    QPointer<QLabel> titlLabel;
    QPointer<QLabel> dateLabel;
    QPointer<QLabel> amountMoney;
    QPointer<QLabel> annualyield;
    QPointer<QLabel> profit;
    QPointer<QPushButton> comitButton;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QLabel *> m_captions;
};

class ExperienceGoldTableViewController final : public views::TableViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExperienceGoldTableViewController)
public:
    static inline constexpr char kTitle[] = "我的体验金";
    enum AlertTag : int { kUsedAlert = 12593, kCollectedAlert = 12594, kInvestFirstAlert = 12595, kLockedAlert = 1290 };

    explicit ExperienceGoldTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    [[nodiscard]] const std::optional<TasteHeaderInformation> &tasteHeaderInfo() const { return m_tasteHeaderInfo; }
    [[nodiscard]] const TasteCashList &dataSourceArray() const { return m_dataSourceArray; }
    [[nodiscard]] QLabel *experienceAllMoneyLabel() const { return m_experienceAllMoneyLabel.data(); }
    [[nodiscard]] QLabel *nouseExperienceLabel() const { return m_nouseExperienceLabel.data(); }
    [[nodiscard]] QLabel *haveUseExperienceLabel() const { return m_haveUseExperienceLabel.data(); }
    [[nodiscard]] QLabel *overridLabel() const { return m_overridLabel.data(); }
    [[nodiscard]] RulesOverlay *backView() const { return m_backView.data(); }
    // The list's current top inset (0 until the list scrolls).
    [[nodiscard]] int topContentInset() const { return m_topInset; }
    // The summary header: it stands over the top of the list, held at the
    // list's top plus the top inset, so that it leaves with the rows as the
    // list scrolls and is back when it returns.
    [[nodiscard]] QWidget *summaryHeader() const { return m_header.data(); }

    void loadData();

    // Actions; the item actions take the row of their button.
    void rightButtonItemHit();
    void userDetailBtnHit();
    void iknowButtonHit();
    void userButtonHit(int row);
    void userButtonHit2(int row);
    void getButtonHit(int row);
    void shareButtonHit(int row);
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;
    void scrollViewDidScroll(platform::TableView *tableView) override;

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 200; }
    QWidget *tableView_viewForHeaderInSection(platform::TableView *, int) override;

protected:
    // Keeps the header as wide as the list when the list's width changes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillHeader();
    void placeHeader();
    void showAlert(int tag);
    [[nodiscard]] std::optional<TasteCashListInformation> item(int row) const;

    std::optional<TasteHeaderInformation> m_tasteHeaderInfo;
    TasteCashList m_dataSourceArray;
    QPointer<QWidget> m_header;
    // Keeps the header's 200 points at the top of the section; the header
    // itself stands over it.
    QPointer<QWidget> m_headerSlot;
    QPointer<QLabel> m_experienceAllMoneyLabel;
    QPointer<QLabel> m_nouseExperienceLabel;
    QPointer<QLabel> m_haveUseExperienceLabel;
    QPointer<QLabel> m_overridLabel;
    QPointer<RulesOverlay> m_backView;
    int m_topInset = 0;
    // Counts the loads; only the latest one's replies are shown.
    platform::LatestRequest m_load;
};
