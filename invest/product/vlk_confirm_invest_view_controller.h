#pragma once
// The invest confirmation: previews the investment that the product page
// hands over ("voucherdic"), offers the repayment schedule, checks the trade
// password and places the order; a placed order opens the result page.
//
// Every confirmation observes the preview, password and order notifications;
// this one acts only on replies to its own outstanding requests, so that two
// confirmations (or a tap while one is under way) never place two orders. An
// order whose waiting toast ends without a reply is told as unconfirmed, with
// the way to the investment records; its late reply still acts.

#include "invest/product/trade_steps.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

namespace kit {
class ProgressHud;
}

class DetailGetPayViewController;

class VLKConfirmInvestViewController final : public kit::ViewController,
                                            public platform::TableViewDataSource,
                                            public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKConfirmInvestViewController)
    Q_PROPERTY(QVariantMap voucherdic READ voucherdic WRITE setVoucherdic)
    Q_PROPERTY(QString voucherIDs READ voucherIDs WRITE setVoucherIDs)
public:
    explicit VLKConfirmInvestViewController(QObject *parent = nullptr);
    ~VLKConfirmInvestViewController() override;

    // The product page's confirm dictionary.
    [[nodiscard]] QVariantMap voucherdic() const { return m_voucherdic; }
    void setVoucherdic(const QVariantMap &dic) { m_voucherdic = dic; }
    [[nodiscard]] QString voucherIDs() const { return m_voucherIDs; }
    void setVoucherIDs(const QString &ids) { m_voucherIDs = ids; }
    [[nodiscard]] const invest::TradeSteps &steps() const { return m_steps; }

    QPointer<QLineEdit> investField;
    QPointer<QPushButton> determineButton;
    QPointer<platform::TableView> vlkTableView;
    QPointer<DetailGetPayViewController> detailVC;
    QPointer<QPushButton> alertBackgroundButton;

    void viewDidLoad() override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // The preview request and the three replies.
    void getSource();
    void confirmTradeInformationData();
    void investIsOk();
    void doTradeIsOK();
    // The confirm button, the schedule row and the overlay's button.
    void clickDetermein();
    void clickChack();
    void confirm();
    // Back to the root of this stack without animation, then to the product
    // list tab ("先去逛逛"). Nothing on the screen is wired to it.
    void backItemHit();

    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 45;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 10; }

protected:
    QWidget *loadView() override;

private:
    void hideToast();
    // The order's waiting toast ended without its reply.
    void orderUnconfirmed();

    QVariantMap m_voucherdic;
    QString m_voucherIDs;
    invest::TradeSteps m_steps;
    // The preview rows show values once this screen's own preview succeeded.
    bool m_previewShown = false;
    QPointer<kit::ProgressHud> m_toast;
    // The alert telling that an order's outcome is not known yet (0: none).
    int m_unconfirmedAlert = 0;
};
