#pragma once
// The face panel of the chat's input bar: `DXFaceView` holds the grid
// `FacialView` of the 35 faces (8 columns by 5 rows) with a delete key in
// the last cell and a send key beside it, and passes its taps on to the
// input bar as `DXFaceDelegate`.
//
// The grid is one widget that paints its keys and finds the key under a
// tap itself, so that its cells keep the exact fractional frames of the
// grid (38.75 x 38 on a 320-point-wide screen). A tap is a press and a
// release on the same key. Faces are drawn in "Noto Color Emoji".

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace chat {

// All optional.
class FacialViewDelegate
{
public:
    virtual ~FacialViewDelegate() = default;
    virtual void selectedFacialView(const QString &str) { Q_UNUSED(str); }
    // `str` is always empty: the delete key.
    virtual void deleteSelected(const QString &str) { Q_UNUSED(str); }
    virtual void sendFace() {}
};

// The input bar's side of the face panel.
class DXFaceDelegate : public FacialViewDelegate
{
public:
    // A face (`isDelete` false) or the delete key (an empty text, true).
    virtual void selectedFacialView_isDelete(const QString &str, bool isDelete) = 0;
    void sendFace() override = 0;
};

class FacialView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr int kDeleteTag = 10000;
    static constexpr int kSendTag = -1;

    explicit FacialView(const QRectF &frame, QWidget *parent = nullptr);

    // Builds the grid for the view's size; the arguments are not used.
    void loadFacialView_size(int page, QSize size);
    [[nodiscard]] const QStringList &faces() const { return m_faces; }

    void setDelegate(FacialViewDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] FacialViewDelegate *delegate() const { return m_delegate; }

    // The keys' frames in the view: face i (from 0), the delete key and the
    // send key.
    [[nodiscard]] QRectF faceFrame(int index) const;
    [[nodiscard]] QRectF deleteFrame() const;
    [[nodiscard]] QRectF sendFrame() const;
    [[nodiscard]] QSizeF cellSize() const;
    // The key under `point`: a face's index, kDeleteTag, kSendTag, or -2.
    [[nodiscard]] int keyAt(QPointF point) const;

    // The keys' actions, as a tap on them sends.
    void selected(int tag);
    void sendAction();

    // The font the faces are drawn in.
    [[nodiscard]] static QFont faceFont();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_faces;
    QSizeF m_gridSize;
    FacialViewDelegate *m_delegate = nullptr;
    int m_pressed = -2;
};

class DXFaceView final : public QWidget, private FacialViewDelegate
{
    Q_OBJECT
public:
    explicit DXFaceView(const QRectF &frame, QWidget *parent = nullptr);

    // Whether `string` is one of the grid's faces.
    [[nodiscard]] bool stringIsFace(const QString &string) const;

    // Not owned; the input bar clears it when it goes.
    void setDelegate(DXFaceDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] DXFaceDelegate *delegate() const { return m_delegate; }

    [[nodiscard]] FacialView *facialView() const { return m_facialView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectedFacialView(const QString &str) override;
    void deleteSelected(const QString &str) override;
    void sendFace() override;

    FacialView *m_facialView = nullptr;
    DXFaceDelegate *m_delegate = nullptr;
};

} // namespace chat
