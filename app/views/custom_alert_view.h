#pragma once
// An alert card over a dimmed screen: a picture, a title and a content line
// (or one centre line) and two buttons the caller wires. The frame given is
// the screen the card is laid out on.

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

class CustomAlertView final : public QWidget
{
    Q_OBJECT
public:
    explicit CustomAlertView(const QRect &frame, QWidget *parent = nullptr);

    static CustomAlertView *configureAlertViewWithFrame_titleImageView_titleLabel_contentLabel_centerLabel_leftBtn_rightBtn(
        const QRect &frame, const QImage &titleImage, const QString &title, const QString &content,
        const QString &center, const QString &leftTitle, const QString &rightTitle, QWidget *parent = nullptr);

    QWidget *backgroundView;
    QWidget *card;
    platform::ImageView *titleImageView;
    QLabel *titleLabel;
    QLabel *contentLabel;
    QLabel *centerLabel;
    QPushButton *leftButton;
    QPushButton *rightButton;
    QWidget *lineView;
    QWidget *lineView1;
};
