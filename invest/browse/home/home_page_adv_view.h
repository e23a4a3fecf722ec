#pragma once
// The home page's pop-up advert: a dimmed full-screen view on the key window
// with the advert picture (a third of the picture's own size, rounded), a tap
// area over it and a close button. A tap on the picture runs `block`; the
// close button, and the end of every tap's action, closes the advert: its
// flag is stored for the current sign-in state and the view goes away.

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;

namespace platform {
class ImageView;
}

namespace kit {
class ViewController;
}

class HomePageAdvView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageAdvView)
public:
    explicit HomePageAdvView(QWidget *parent = nullptr);

    QString flag;
    QJsonObject dateDic;
    std::function<void()> block;
    QPointer<platform::ImageView> advImageView;
    QPointer<QPushButton> advButton;
    QPointer<QPushButton> advCancelButton;
    // The picture's size: a third of the loaded picture's (0 until loaded,
    // and when nothing could be loaded), or of the bundled "no network"
    // picture for an advert without a picture address.
    double advImageWidth = 0;
    double advImageHeight = 0;

    void advButtonAction();
    void advCancelButtonActon();
    // The first screen of the first tab of a fresh root tab bar (owned by
    // this view).
    [[nodiscard]] kit::ViewController *getViewController();
    // Whether the advert has been closed.
    [[nodiscard]] bool isClosed() const { return m_closed; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadPicture();
    void placeViews();

    bool m_loadStarted = false;
    bool m_closed = false;
};
