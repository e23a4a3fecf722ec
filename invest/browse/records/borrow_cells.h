#pragma once
// The cells of the investment detail's allocation section and of the
// borrower panel: the allocation row with its inner table of loans, one
// loan row whose button asks for the borrower's panel ("点击查看"), and a
// row of the panel (icon, title, text).

#include "invest/browse/records/invest_detail_mode.h"
#include "platform/ui/table_view.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;

namespace platform {
class ImageView;
}

class VLKBorrowDetailCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKBorrowDetailCell)
public:
    static inline constexpr char kReuseIdentifier[] = "VLKBorrowDetailCell";
    static inline constexpr char kButtonTitle[] = "查看详情";
    static inline constexpr char kHeaderButtonTitle[] = "产品详情";

    explicit VLKBorrowDetailCell(QWidget *parent = nullptr);
    // Not owned: the allocation cell's entry.
    void setMode(VLKBorrowMode *mode);
    [[nodiscard]] VLKBorrowMode *mode() const { return m_mode.data(); }
    // The column-header look: grouped background, a dead "产品详情".
    void setHeaderRow(bool header);
    // Posts "点击查看" with the loan's id.
    void ClickView();

    QPointer<QLabel> firstLabel;
    QPointer<QLabel> scendLabel;
    QPointer<QPushButton> threeBtn;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<VLKBorrowMode> m_mode;
};

class VLKInverstmentBorrowCell final : public platform::TableViewCell,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInverstmentBorrowCell)
public:
    static inline constexpr char kReuseIdentifier[] = "VLKInverstmentBorrowCell";

    explicit VLKInverstmentBorrowCell(QWidget *parent = nullptr);
    ~VLKInverstmentBorrowCell() override;

    // The allocations; a column-header entry goes first.
    void setDatas(const QList<VLKBorrowMode *> &allocations);
    [[nodiscard]] const QList<VLKBorrowMode *> &datas() const { return m_datas; }

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 60;
    }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;

    QPointer<platform::TableView> tabView;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<VLKBorrowMode *> m_datas;
    VLKBorrowMode *m_header;
};

class VLKInverstmentAlertCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInverstmentAlertCell)
public:
    static inline constexpr char kReuseIdentifier[] = "VLKInverstmentAlertCell";
    static constexpr int kTextLeft = 110;

    explicit VLKInverstmentAlertCell(QWidget *parent = nullptr);
    // The row's height for `text` at the given row width.
    [[nodiscard]] static int heightForText(const QString &text, int width);

    QPointer<platform::ImageView> tittleImageView;
    QPointer<QPushButton> titel;
    QPointer<QLabel> text;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
