#pragma once
// The company's seven certificates: thumbnails on the page, and a paged
// full-screen viewer over a dark backdrop. A drag or a wheel pages through the
// certificates (settling on one); a tap anywhere, without a drag, closes it.

#include "platform/kit/view_controller.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

class CeViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CeViewController)
public:
    static constexpr int kCertificateCount = 7;

    explicit CeViewController(QObject *parent = nullptr);
    ~CeViewController() override;

    void viewDidLoad() override;
    // A thumbnail: opens the viewer on certificate `tag` (0 to 6).
    void clickedCer(int tag);
    // Closes the viewer (it is kept for the next opening).
    void closeViewer();
    [[nodiscard]] bool isViewerOpen() const;
    // The certificate the viewer shows.
    [[nodiscard]] int currentPage() const;
    void scrollToPage(int page);

    QList<QImage> pictures;
    QPointer<QPushButton> backgroundButton;
    QPointer<QScrollArea> picScroller;

private:
    void buildViewer();
};
