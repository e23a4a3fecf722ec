#pragma once
// The chat package's small general views that no screen of the application
// makes: the search results controller, the search bar, the text view with
// a placeholder, the picture with a remark, a navigation controller and the
// list cell with a long press. Each does what its comment says and no more.

#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/ui/table_view.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ImageView;
class LongPressGestureRecognizer;
} // namespace platform

namespace chat {

// A list cell: a 1-point line of RGB(207, 210, 213) at alpha 0.7 along the
// bottom, the picture at (10, 8, 34, 34) and the text 10 points right of it;
// a long press, once it begins, tells the delegate the cell's index path
// (when both are set).
class BaseTableViewCellDelegate
{
public:
    virtual ~BaseTableViewCellDelegate() = default;
    virtual void cellImageViewLongPressAtIndexPath(const platform::IndexPath &indexPath) = 0;
};

class BaseTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit BaseTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                               QWidget *parent = nullptr);

    // Held weakly: forgotten once `owner` is gone.
    void setDelegate(BaseTableViewCellDelegate *delegate, QObject *owner);
    std::optional<platform::IndexPath> indexPath;
    [[nodiscard]] QWidget *bottomLineView() const { return m_bottomLine; }
    [[nodiscard]] platform::LongPressGestureRecognizer *longPress() const { return m_longPress; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void longPressed();

    QWidget *m_bottomLine;
    platform::LongPressGestureRecognizer *m_longPress;
    BaseTableViewCellDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateOwner;
};

// The results of a search as one section of rows: `resultsSource` the
// records; cells, heights, whether a row is editable and what a tap does
// from the handlers, else a "ContactListCell" BaseTableViewCell showing the
// record's text, 50 high, not editable.
class EMSearchDisplayController final : public QObject,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit EMSearchDisplayController(QWidget *resultsParent, QObject *parent = nullptr);
    ~EMSearchDisplayController() override;

    QVariantList resultsSource;
    int editingStyle = 1; // delete
    [[nodiscard]] QString searchResultsTitle() const { return m_title; }
    [[nodiscard]] platform::TableView *searchResultsTableView() const { return m_table; }

    std::function<platform::TableViewCell *(platform::TableView *, const platform::IndexPath &)>
        cellForRowAtIndexPathCompletion;
    std::function<bool(platform::TableView *, const platform::IndexPath &)> canEditRowAtIndexPath;
    std::function<double(platform::TableView *, const platform::IndexPath &)> heightForRowAtIndexPathCompletion;
    std::function<void(platform::TableView *, const platform::IndexPath &)> didSelectRowAtIndexPathCompletion;
    std::function<void(platform::TableView *, const platform::IndexPath &)> didDeselectRowAtIndexPathCompletion;

    [[nodiscard]] bool tableView_canEditRowAtIndexPath(platform::TableView *tableView,
                                                       const platform::IndexPath &indexPath);
    void tableView_didDeselectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath);

    int tableView_numberOfRowsInSection(platform::TableView *, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                             const platform::IndexPath &indexPath) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

private:
    QString m_title;
    platform::TableView *m_table;
};

// A search field with rounded corners (radius 6, white, inset 8 on every
// side) and a cancel button.
class EMSearchBar final : public QWidget
{
    Q_OBJECT
public:
    explicit EMSearchBar(QWidget *parent = nullptr);
    [[nodiscard]] QLineEdit *textField() const { return m_field; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    void setCancelButtonTitle(const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *m_field;
    QPushButton *m_cancel;
};

// A text view with a placeholder: while nothing is typed and the view is
// not being edited, the placeholder shows in the placeholder colour; editing
// clears it and types in the content colour. text() is "" while the
// placeholder shows; setText() with a non-empty text shows it (an empty one
// is ignored).
class EMTextView final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit EMTextView(QWidget *parent = nullptr);

    [[nodiscard]] QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);
    [[nodiscard]] QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color) { m_placeholderColor = color; }
    void setTextColor(const QColor &color);
    [[nodiscard]] QColor shownTextColor() const;
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    [[nodiscard]] bool isShowingPlaceholder() const { return m_showingPlaceholder; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void didBeginEditing();
    void didEndEditing();
    void showText(const QString &text, const QColor &color);

    QString m_placeholder;
    QColor m_placeholderColor = kit::theme::kPlaceholderText;
    QColor m_contentColor = Qt::black;
    bool m_editing = false;
    bool m_showingPlaceholder = false;
};

// A picture with a remark over its bottom third: for a frame w × h the
// picture at (h/12, h/6, w − h/6, h − h/6), rounded by 5.
class EMRemarkImageView final : public QWidget
{
    Q_OBJECT
public:
    explicit EMRemarkImageView(const QRect &frame, QWidget *parent = nullptr);

    void setImage(const QImage &image);
    void setRemark(const QString &remark);
    [[nodiscard]] QString remark() const;
    [[nodiscard]] platform::ImageView *imageView() const { return m_imageView; }
    [[nodiscard]] QLabel *remarkLabel() const { return m_remarkLabel; }
    int index = 0;
    bool editing = false;

private:
    platform::ImageView *m_imageView;
    QLabel *m_remarkLabel;
};

// A navigation controller with nothing of its own.
class EMNavigationController final : public kit::NavigationController
{
    Q_OBJECT
public:
    using kit::NavigationController::NavigationController;
};

} // namespace chat
