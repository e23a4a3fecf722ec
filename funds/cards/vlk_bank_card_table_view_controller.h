#pragma once
// The bank cards bound to the signed-in account, one card per section: the
// bank's card picture and logo, its name and the last four digits. From
// here the user adds a card, changes or deletes one that is not the
// quick-pay card (the card first recharged with, status "2"), and reads
// the card rules in an overlay. Adding and changing happen on the add-card
// screen (segue "bankcard").

#include "app/views/table_view_controller.h"
#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace platform {
class ImageView;
}

class VLKNormalBankCardTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKNormalBankCardTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "VLKNormalBankCardTableViewCell";
    static inline constexpr char kQuickWayText[] = "快捷支付卡";

    explicit VLKNormalBankCardTableViewCell(QWidget *parent = nullptr);

    // Setters that push the value into their view (an image by name, or a
    // label's text).
    void setBackGroundImageViewStr(const QString &imageName);
    void setTittleImageViewStr(const QString &imageName);
    void setTittleNameLabelStr(const QString &text);
    void setTailNumberLabelStr(const QString &text);
    void setCardTypeLabelStr(const QString &text);
    [[nodiscard]] QString backGroundImageViewStr() const { return m_backGroundImageViewStr; }
    [[nodiscard]] QString tittleImageViewStr() const { return m_tittleImageViewStr; }

    platform::ImageView *backGroundImageView;
    platform::ImageView *tittleImageView;
    QLabel *tittleNameLabel;
    QLabel *tailNumberLabel;
    QLabel *cardTypeLabel;
    QPushButton *changeButton;
    QPushButton *deleteButton;
    QLabel *quickWayLabel;

    // The section the buttons act on.
    int tag = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_backGroundImageViewStr;
    QString m_tittleImageViewStr;
};

// A table cell class with no behaviour of its own that nothing creates.
class NewCardHomeTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewCardHomeTableViewCell)
public:
    explicit NewCardHomeTableViewCell(QWidget *parent = nullptr) : platform::TableViewCell(Style::Default, {}, parent) {}
};

class VLKBankCardTableViewController final : public views::TableViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKBankCardTableViewController)
public:
    static inline constexpr char kTitle[] = "银行卡";
    static inline constexpr char kAddSegue[] = "bankcard";
    static inline constexpr char kDeleteMessage[] = "您确定要删除绑定的银行卡吗？";
    static inline constexpr char kRulesTitle[] = "银行卡规则";
    static constexpr int kDeleteAlertTag = 20001;
    static constexpr int kRowHeight = 100;
    static constexpr int kSectionHeaderHeight = 15;

    // One card as the list shows it, taken from a successful list reply.
    struct Card
    {
        QString bankid;   // the card record's id
        QString bankcard; // the full card number
        QString statsus;  // "2": the quick-pay card
        QString bankname;
    };

    explicit VLKBankCardTableViewController(QObject *parent = nullptr);
    ~VLKBankCardTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Actions.
    void addBankCard();
    void change(int section);
    void deleteCard(int section); // the cell's delete button ("delete:")
    void hitRightButton();
    void iknowButtonHit();

    void requestBankCardList();
    void getBankCardList();
    void deleteBankCard();

    [[nodiscard]] const QList<Card> &cards() const { return m_cards; }
    [[nodiscard]] qint64 index() const { return m_index; }
    // The rules overlay while it is shown.
    [[nodiscard]] QWidget *backView() const { return m_backView.data(); }
    // The add button below the cards.
    [[nodiscard]] QPushButton *addButton() const { return m_addButton.data(); }

    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_cards.size()); }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return kRowHeight;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return kSectionHeaderHeight; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;

private:
    void setRulesButton();

    QList<Card> m_cards;
    qint64 m_index = 0;
    // The card whose deletion is being confirmed, fixed at the tap.
    std::optional<Card> m_deleting;
    QPointer<QWidget> m_backView;
    QPointer<QPushButton> m_addButton;
};
