/*
 * Declares the experience-gold detail screen and the cell for one of its rows. The controller
 * holds the server's list in m_dataModels and answers the table through its data-source overrides.
 * Every row is a fixed 86 points tall, under a 5-point section header.
 */
#pragma once
// "体验金明细": the user's experience-gold movements (received and used) in
// the order the server sends them, loaded once when the screen loads.

#include "app/views/table_view_controller.h"
#include "rewards/coupons/taste/taste_rules.h"

#include <QLabel>
#include <QPointer>
#include <optional>

namespace platform {
class ImageView;
}

// The row's subviews are public QPointer fields. Code that fills them sees null once a subview is
// deleted, instead of a dangling pointer.
class ExperuenceDetailTableViewControllerCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExperuenceDetailTableViewControllerCell)
public:
    // The reuse identifier differs from the class name, so lookups must use this constant and not
    // the type name.
    static inline constexpr char kReuseIdentifier[] = "ExperienceTableViewCellID";
    explicit ExperuenceDetailTableViewControllerCell(QWidget *parent = nullptr);

    QPointer<QWidget> grayView;
    QPointer<QLabel> dayLabel;
    QPointer<QLabel> timeLabel;
    QPointer<platform::ImageView> RMBImageView;
    QPointer<QLabel> changeCashCount;
    QPointer<QLabel> useCashDescription;
    // The picture RMBImageView shows ("" while the row's own).
    QString rmbImageName;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class ExperienceDetailTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExperienceDetailTableViewController)
public:
    static inline constexpr char kTitle[] = "体验金明细";
    static inline constexpr char kEmptyText[] = "暂无记录";

    explicit ExperienceDetailTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // An empty optional means no reply has been stored yet. An engaged but empty list means the
    // server sent no movements.
    [[nodiscard]] const std::optional<ExperienceCashUsedList> &dataModels() const { return m_dataModels; }
    // "暂无记录" once a refused reply has come.
    [[nodiscard]] QLabel *emptyLabel() const { return m_emptyLabel.data(); }

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    // The height is the same for every row and does not depend on the text. The 5-point header
    // leaves a strip above the first row.
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 86; }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 5; }

private:
    std::optional<ExperienceCashUsedList> m_dataModels;
    QPointer<QLabel> m_emptyLabel;
};
