/*
 * Draws the face panel's grid as a single widget. FacialView divides its size into 8 by 5 equal
 * cells, paints the delete key, the send key and up to 40 faces, and turns a press and release on
 * one key into a call on its FacialViewDelegate. DXFaceView insets that grid by 5 points on every
 * side and acts as its delegate, passing each call on to its own DXFaceDelegate as
 * selectedFacialView_isDelete or sendFace. Every paint and hit test recomputes the cell frames
 * from m_gridSize, so a resize only has to update that size.
 */
#include "chat/input/face_view.h"

#include "chat/core/chat_strings.h"
#include "chat/model/emoji.h"
#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"
#include "platform/ui/gesture_arena.h"

#include <QMouseEvent>
#include <QPainter>

namespace chat {

namespace {

// Pixel size of the face glyphs; it does not follow the cell's size.
constexpr int kFacePixelSize = 29;
// Means no key under a point and no key pressed. It differs from kSendTag (-1) and from every face
// index, which start at 0.
constexpr int kNoKey = -2;

void applyFrame(QWidget *widget, const QRectF &frame)
{
    // toRect rounds the fractional frame to whole pixels, while the cells keep fractional frames.
    widget->setGeometry(frame.toRect());
}

} // namespace

FacialView::FacialView(const QRectF &frame, QWidget *parent) : QWidget(parent), m_faces(Emoji::allEmoji())
{
    setObjectName(QStringLiteral("FacialView"));
    applyFrame(this, frame);
    // Taken from the requested frame rather than the rounded geometry; resizeEvent later replaces
    // it with the widget's size.
    m_gridSize = frame.size();
    // Its keys are buttons of its own.
    platform::gestures::setHandlesOwnClicks(this);
}

void FacialView::loadFacialView_size(int page, QSize size)
{
    Q_UNUSED(page);
    Q_UNUSED(size);
    m_gridSize = QSizeF(this->size());
    update();
}

QFont FacialView::faceFont()
{
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(kFacePixelSize);
    return font;
}

QSizeF FacialView::cellSize() const
{
    // A 310 by 190 grid gives cells of 38.75 by 38.
    return {m_gridSize.width() / kColumns, m_gridSize.height() / kRows};
}

QRectF FacialView::faceFrame(int index) const
{
    const QSizeF cell = cellSize();
    // Faces fill the rows left to right. Index 10 is column 2 of row 1, framed at (77.5, 38) with
    // 38.75 by 38 cells.
    const int column = index % kColumns;
    const int row = index / kColumns;
    return {cell.width() * column, cell.height() * row, cell.width(), cell.height()};
}

QRectF FacialView::deleteFrame() const
{
    const QSizeF cell = cellSize();
    // The last cell, column 7 of row 4, which lies at (271.25, 152) with 38.75 by 38 cells.
    return {cell.width() * 7, cell.height() * 4, cell.width(), cell.height()};
}

QRectF FacialView::sendFrame() const
{
    const QSizeF cell = cellSize();
    // Column 6 widened 10 points to the left and shrunk 5 points at top and bottom. With 38.75 by
    // 38 cells it is (222.5, 157, 48.75, 28).
    return {cell.width() * 6 - 10, cell.height() * 4 + 5, cell.width() + 10, cell.height() - 10};
}

int FacialView::keyAt(QPointF point) const
{
    // The keys made last lie on top: the faces, then the send key, then
    // the delete key.
    const int shown = int(qMin<qsizetype>(m_faces.size(), kColumns * kRows));
    // Only the first 40 faces have cells. The search runs from the last face down and stops at the
    // first hit, and where frames overlap a face wins over the send and delete keys.
    for (int i = shown - 1; i >= 0; --i) {
        if (faceFrame(i).contains(point))
            return i;
    }
    if (sendFrame().contains(point))
        return kSendTag;
    if (deleteFrame().contains(point))
        return kDeleteTag;
    return kNoKey;
}

void FacialView::selected(int tag)
{
    if (!m_delegate)
        return;
    // kSendTag matches neither branch because the send key goes through sendAction, so
    // selected(kSendTag) does nothing.
    if (tag == kDeleteTag)
        m_delegate->deleteSelected(QString());
    else if (tag >= 0 && tag < m_faces.size())
        m_delegate->selectedFacialView(m_faces.at(tag));
}

void FacialView::sendAction()
{
    if (m_delegate)
        m_delegate->sendFace();
}

void FacialView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const QRectF del = deleteFrame();
    if (m_pressed == kDeleteTag)
        p.fillRect(del, kit::theme::kPressedShade);
    // Scaled to fit the delete cell while keeping its aspect ratio; if the image is missing the
    // cell is left blank.
    const QImage deleteImage = kit::imageNamed(QStringLiteral("faceDelete"), del.size().toSize(), Qt::KeepAspectRatio);
    if (!deleteImage.isNull()) {
        // Divides by the device pixel ratio so a high-density image covers its logical size, then
        // centres it in the cell.
        QRectF target(QPointF(0, 0), QSizeF(deleteImage.size()) / deleteImage.devicePixelRatio());
        target.moveCenter(del.center());
        p.drawImage(target, deleteImage);
    }

    const QRectF send = sendFrame();
    // The send key is drawn 130 percent lighter while it is held.
    p.fillRect(send, m_pressed == kSendTag ? kit::theme::kFaceSendButton.lighter(130) : kit::theme::kFaceSendButton);
    QFont titleFont = font();
    titleFont.setPixelSize(15);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(send, Qt::AlignCenter, localizedString("send"));

    p.setFont(faceFont());
    const int shown = int(qMin<qsizetype>(m_faces.size(), kColumns * kRows));
    for (int i = 0; i < shown; ++i) {
        const QRectF cell = faceFrame(i);
        if (m_pressed == i)
            p.fillRect(cell, kit::theme::kPressedShade);
        p.setPen(Qt::black);
        p.drawText(cell, Qt::AlignCenter, m_faces.at(i));
    }
}

void FacialView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the cell frames following the widget's size.
    m_gridSize = QSizeF(size());
}

void FacialView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Records the key under the press, or kNoKey if there is none, and repaints to show its shade.
    m_pressed = keyAt(event->position());
    update();
}

void FacialView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press is cleared before any delegate call, so the shade goes even if the call changes
    // the view.
    const int pressed = std::exchange(m_pressed, kNoKey);
    update();
    // A release off the pressed key, or a press that hit no key, is not a tap.
    if (pressed == kNoKey || keyAt(event->position()) != pressed)
        return;
    if (pressed == kSendTag)
        sendAction();
    else
        selected(pressed);
}

DXFaceView::DXFaceView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DXFaceView"));
    applyFrame(this, frame);
    kit::setBackgroundColor(this, kit::theme::kInputPanel);
    // The grid sits 5 points inside the panel, so a 320 by 200 panel gives a 310 by 190 grid.
    m_facialView = new FacialView(QRectF(5, 5, frame.width() - 10, frame.height() - 10), this);
    // The arguments are ignored; this only picks up the grid's current size.
    m_facialView->loadFacialView_size(1, QSize(30, 30));
    m_facialView->setDelegate(this);
}

bool DXFaceView::stringIsFace(const QString &string) const
{
    return m_facialView->faces().contains(string);
}

void DXFaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the 5-point inset after a resize.
    m_facialView->setGeometry(5, 5, width() - 10, height() - 10);
}

void DXFaceView::selectedFacialView(const QString &str)
{
    if (m_delegate)
        m_delegate->selectedFacialView_isDelete(str, false);
}

void DXFaceView::deleteSelected(const QString &str)
{
    Q_UNUSED(str);
    // The delete key reaches the input bar as an empty text with isDelete true.
    if (m_delegate)
        m_delegate->selectedFacialView_isDelete(QString(), true);
}

void DXFaceView::sendFace()
{
    if (m_delegate)
        m_delegate->sendFace();
}

} // namespace chat
