/*
 * Implements small chat views. These are a list cell with a bottom rule and a long press, a
 * one-section search results table driven by optional handlers, a search field with an optional
 * cancel button, a plain-text editor that shows a placeholder when it is empty and loses focus,
 * and a picture with a remark band. Each view sets its layout in its constructor or resize handler
 * and passes user actions to callbacks or a delegate set by the caller. The search results
 * controller is its table's data source and delegate and detaches itself when destroyed. The text
 * view tracks its placeholder state through focus events.
 */
#include "chat/side/em_support_views.h"

#include "chat/core/chat_strings.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "platform/ui/long_press_gesture.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace chat {

// --- BaseTableViewCell ------------------------------------------------------

BaseTableViewCell::BaseTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent), m_bottomLine(new QWidget(contentView()))
{
    m_bottomLine->setObjectName(QStringLiteral("bottomLineView"));
    kit::setBackgroundColor(m_bottomLine, kit::theme::kChatRowRule);
    // The text label is not filled, so the cell background shows behind it.
    textLabel()->setAutoFillBackground(false);
    // Only the Began state reports, so one press tells the delegate once rather than on every
    // state change.
    m_longPress = new platform::LongPressGestureRecognizer(this, [this](platform::LongPressGestureRecognizer *g) {
        if (g->state() == platform::LongPressGestureRecognizer::State::Began)
            longPressed();
    });
}

void BaseTableViewCell::setDelegate(BaseTableViewCellDelegate *delegate, QObject *owner)
{
    m_delegate = delegate;
    m_delegateOwner = owner;
}

void BaseTableViewCell::longPressed()
{
    // All three must be present: a delegate whose owner was destroyed, or a cell with no index
    // path, reports nothing.
    if (m_delegate && m_delegateOwner && indexPath)
        m_delegate->cellImageViewLongPressAtIndexPath(*indexPath);
}

void BaseTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    QWidget *content = contentView();
    // The rule is the content view's bottom 1-pixel row, raised above the other subviews so they
    // cannot cover it.
    m_bottomLine->setGeometry(0, content->height() - 1, content->width(), 1);
    m_bottomLine->raise();
    imageView()->setGeometry(10, 8, 34, 34);
    QLabel *text = textLabel();
    // right() is the picture's last pixel, 10 + 34 - 1 = 43, so the text starts at 54; in a
    // 320-wide content view it is 256 wide, and its width never drops below 0.
    const int x = imageView()->geometry().right() + 1 + 10;
    text->setGeometry(x, text->y(), std::max(0, content->width() - x - 10), text->height());
}

// --- EMSearchDisplayController ------------------------------------------------

EMSearchDisplayController::EMSearchDisplayController(QWidget *resultsParent, QObject *parent)
    : QObject(parent)
    , m_title(localizedString("searchResults"))
    , m_table(new platform::TableView(platform::TableView::Style::Plain, resultsParent))
{
    m_table->setObjectName(QStringLiteral("searchResultsTable"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

EMSearchDisplayController::~EMSearchDisplayController()
{
    m_table->setDataSource(nullptr);
    m_table->setDelegate(nullptr);
}

bool EMSearchDisplayController::tableView_canEditRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    // A row is editable only when the handler exists and returns true.
    return canEditRowAtIndexPath && canEditRowAtIndexPath(tableView, indexPath);
}

void EMSearchDisplayController::tableView_didDeselectRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    if (didDeselectRowAtIndexPathCompletion)
        didDeselectRowAtIndexPathCompletion(tableView, indexPath);
}

int EMSearchDisplayController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // The table is treated as one section holding every result.
    return int(resultsSource.size());
}

platform::TableViewCell *EMSearchDisplayController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (cellForRowAtIndexPathCompletion) {
        if (platform::TableViewCell *cell = cellForRowAtIndexPathCompletion(tableView, indexPath))
            return cell;
    }
    const QString identifier = QStringLiteral("ContactListCell");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new BaseTableViewCell(platform::TableViewCell::Style::Default, identifier);
    // value() gives an empty variant for a row past the results, so such a row shows empty text.
    kit::setPlainText(cell->textLabel(), resultsSource.value(indexPath.row).toString());
    return cell;
}

double EMSearchDisplayController::tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    // Without a handler every row is 50 high.
    return heightForRowAtIndexPathCompletion ? heightForRowAtIndexPathCompletion(tableView, indexPath) : 50;
}

bool EMSearchDisplayController::tableView_tapActsOnRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // A tap acts on a row only when a handler is there to receive it.
    return bool(didSelectRowAtIndexPathCompletion);
}

void EMSearchDisplayController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    if (didSelectRowAtIndexPathCompletion)
        didSelectRowAtIndexPathCompletion(tableView, indexPath);
}

// --- EMSearchBar --------------------------------------------------------------

EMSearchBar::EMSearchBar(QWidget *parent) : QWidget(parent), m_field(new QLineEdit(this)), m_cancel(new QPushButton(this))
{
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 6px; "
                                          "padding: 0 6px; }"));
    m_cancel->setObjectName(QStringLiteral("searchCancel"));
    m_cancel->setFlat(true);
    m_cancel->hide();
}

void EMSearchBar::setCancelButtonTitle(const QString &title)
{
    kit::setButtonTitle(m_cancel, title);
    // An empty title hides the button and gives its width back to the field.
    m_cancel->setVisible(!title.isEmpty());
    // Lays out at once, because showing or hiding the button does not resize the bar; the event
    // argument is never read.
    resizeEvent(nullptr);
}

void EMSearchBar::resizeEvent(QResizeEvent *)
{
    // For a 300 × 44 bar with the button shown, the field is 224 × 28 at (8, 8), and the button
    // spans x 240 to 300 at full height.
    const int cancel = m_cancel->isVisible() ? 60 : 0;
    m_field->setGeometry(rect().adjusted(8, 8, -8 - cancel, -8));
    m_cancel->setGeometry(width() - cancel, 0, cancel, height());
}

// --- EMTextView -----------------------------------------------------------------

EMTextView::EMTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("emTextView"));
}

void EMTextView::showText(const QString &text, const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
    setPlainText(text);
}

QColor EMTextView::shownTextColor() const
{
    return palette().color(QPalette::Text);
}

void EMTextView::setTextColor(const QColor &color)
{
    m_contentColor = color;
    // While the placeholder shows, the colour is only stored; it is applied when editing begins or
    // setText runs.
    if (!m_showingPlaceholder) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, color);
        setPalette(palette);
    }
}

QString EMTextView::text() const
{
    // Keeps the placeholder from being read as content.
    return m_showingPlaceholder ? QStringLiteral("") : toPlainText();
}

void EMTextView::setText(const QString &text)
{
    // An empty text changes nothing, so it can neither clear the view nor remove the placeholder.
    if (text.isEmpty())
        return;
    m_showingPlaceholder = false;
    showText(text, m_contentColor);
}

void EMTextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    // Runs the end-of-editing check at once, so the new placeholder shows right away when the view
    // is empty or already shows a placeholder.
    didEndEditing();
}

void EMTextView::didBeginEditing()
{
    m_editing = true;
    if (m_showingPlaceholder) {
        m_showingPlaceholder = false;
        // Clears the placeholder and switches to the content colour, so typing starts in an empty
        // view.
        showText(QString(), m_contentColor);
    }
}

void EMTextView::didEndEditing()
{
    m_editing = false;
    // An empty view, or one still showing the old placeholder, gets the current placeholder. With
    // an empty placeholder the view stays blank and is not marked as showing one.
    if (toPlainText().isEmpty() || m_showingPlaceholder) {
        m_showingPlaceholder = !m_placeholder.isEmpty();
        showText(m_placeholder, m_placeholderColor);
    }
}

void EMTextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // Gaining focus counts as the start of editing.
    didBeginEditing();
}

void EMTextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Losing focus counts as the end of editing and may bring the placeholder back.
    didEndEditing();
}

// --- EMRemarkImageView ------------------------------------------------------------

EMRemarkImageView::EMRemarkImageView(const QRect &frame, QWidget *parent)
    : QWidget(parent), m_imageView(new platform::ImageView(this)), m_remarkLabel(kit::makeLabel({.parent = m_imageView}))
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    // For a 60 × 72 frame, h/12 = 6 and h/6 = 12, so the picture is 48 × 60 at (6, 12).
    m_imageView->setGeometry(h / 12, h / 6, w - h / 6, h - h / 6);
    m_imageView->setCornerRadius(5);
    m_imageView->setClipsToBounds(true);
    const int third = m_imageView->height() / 3;
    // The remark covers the picture's bottom third: 20 high from y 40 in that example.
    m_remarkLabel->setGeometry(0, m_imageView->height() - third, m_imageView->width(), third);
    m_remarkLabel->setAlignment(Qt::AlignCenter);
    m_remarkLabel->setWordWrap(true);
    QFont font = m_remarkLabel->font();
    font.setPixelSize(10);
    m_remarkLabel->setFont(font);
    kit::setBackgroundColor(m_remarkLabel, kit::theme::kRemarkBackground);
    kit::setTextColor(m_remarkLabel, Qt::white);
}

void EMRemarkImageView::setImage(const QImage &image)
{
    m_imageView->setImage(image);
}

void EMRemarkImageView::setRemark(const QString &remark)
{
    kit::setPlainText(m_remarkLabel, remark);
}

QString EMRemarkImageView::remark() const
{
    return m_remarkLabel->text();
}

} // namespace chat
