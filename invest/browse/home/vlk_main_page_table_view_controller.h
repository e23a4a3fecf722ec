#pragma once
// The home tab: the banner carousel header, the row of three function
// buttons and, under the title "理财产品", the deck of product cards (one per
// product group of the home data). It starts the first-launch guide when it
// loads; after the guide's first close it lays the teaching overlay over the
// window, and once that has been passed it asks for the pop-up advert each
// time it appears.
//
// The home data is asked for once; the cards come only with the banner
// reply that follows it. "立即投资" (a card tap or the paged product cell)
// opens the product page at once, also while the page is off screen.

#include "app/guide/ks_guide_manager.h"
#include "app/views/table_view_controller.h"
#include "invest/browse/home/vlk_advertisement_table_view_cell.h"
#include "invest/browse/home/vlk_main_function_table_view_cell.h"
#include "invest/browse/home/vlk_main_page_product_table_view_cell.h"
#include "platform/kit/alert.h"
#include "platform/ui/card_stack_view.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class HomePageAdvView;
class QPushButton;

class VLKMainPageTableViewController final : public views::TableViewController,
                                             public VLKAdvertisementTableViewCellDelegate,
                                             public VLKMainFunctionTableViewCellDelegate,
                                             public VLKMainPageProductTableViewCellDelegate,
                                             public platform::CardStackDataSource,
                                             public platform::CardStackDelegate,
                                             public KSGuideManagerDelegate,
                                             public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKMainPageTableViewController)
public:
    static constexpr qint64 kDeckReloadMs = 300;
    static inline constexpr char kFunctionKey[] = "function";

    explicit VLKMainPageTableViewController(QObject *parent = nullptr);
    ~VLKMainPageTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void addLeadingPage();
    void setNavigationBarAlpha();
    // Asked by the platform whether the deck's swipe-down may act together
    // with another recogniser: always.
    [[nodiscard]] bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(QObject *gestureRecognizer,
                                                                                           QObject *other) const;
    void pushConsulting();
    void didGetIndexDataInfo();
    void loadData();
    void buttonDown();
    void productIsOk(const QVariantMap &product);
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Banner header and function row.
    void vlkAdvertisementTableViewCell_didSelectItem(VLKAdvertisementTableViewCell *cell,
                                                     const QJsonObject &item) override;
    void vlkMainFunctionTableViewCell_didSelectItemIndex(VLKMainFunctionTableViewCell *cell, int index) override;

    // The deck.
    int numberOfCardsInCardStack(platform::CardStackView *stack) override;
    QWidget *cardStack_viewForCardAtIndex(platform::CardStackView *stack, int index) override;
    void cardStack_didEndDragInDirection(platform::CardStackView *stack, int direction) override;
    void cardStackDidRunOutOfCards(platform::CardStackView *stack) override;
    void cardStack_didTapCardAtIndex(platform::CardStackView *stack, int index) override;

    // The table: one section with the function row, the deck in its footer.
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double tableView_heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *tableView_viewForFooterInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;

    // Teaching overlay and pop-up advert.
    void didKSGuideManager(KSGuideManager *manager) override;
    void clickBackgroundImage(QPushButton *picture);
    void cancelPages();
    void loadHomePageData();
    void creatHomePageAdv();
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;
    // Opens WeChat (0) or QQ (1).
    static void goToApp(int app);
    // Removes the sending view.
    static void startButtonHandler(QWidget *sender);

    [[nodiscard]] float scale() const { return m_scale; }
    [[nodiscard]] const QList<QJsonArray> &datas() const { return m_datas; }
    [[nodiscard]] QString weichatNumber() const { return m_weichatNumber; }
    [[nodiscard]] QJsonObject dateDic() const { return m_dateDic; }

    QPointer<VLKAdvertisementTableViewCell> advertisementTableViewCell;
    QPointer<platform::CardStackView> container;
    QPointer<HomePageAdvView> homePageAdvView;
    QPointer<QWidget> backgroundView;
    QPointer<QPushButton> teachImages;
    QPointer<QPushButton> cancelButton;

private:
    void askForAdvertAndServiceNumber();
    void reloadDeck();
    void advertAction();
    [[nodiscard]] QWidget *makeFooter();

    float m_scale = 1.0f;
    QHash<QString, QPointer<VLKMainFunctionTableViewCell>> m_dic;
    QList<QJsonArray> m_datas;
    QString m_weichatNumber;
    QJsonObject m_dateDic;
    QList<QImage> m_images;
    QPointer<QWidget> m_footer;
    QColor m_barShadow;
    bool m_barShadowKept = false;
};
