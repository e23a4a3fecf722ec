/*
 * Looks up the invitation screens' pictures by name: the application's image first, else a
 * coloured circle with the name's glyph. The one-argument form returns the image at its own size,
 * or a 120-pixel circle painted anew on each call. The sized form works in device pixels and
 * caches by name and pixel size for the life of the process. It also stamps the screen's pixel
 * ratio on the pixmap so it draws at `side` points.
 */
#include "rewards/invite/invite_images.h"

#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

namespace rewards::invite {

namespace {

struct Icon
{
    const char *name;
    QColor colour;
    const char *glyph;
};

const Icon kIcons[] = {
    {"addFriend", kit::theme::kInviteFriendIcon, "邀"},
    {"QRcode", kit::theme::kAccent, "码"},
    {"inviteCode", kit::theme::kCashIcon, ""},
    {"rulesInfo", kit::theme::kTint, "i"},
    {"friend", kit::theme::kTint, "人"},
    {"voucher", kit::theme::kVoucherIcon, "券"},
    {"cash", kit::theme::kCashIcon, "¥"},
    {"wechat", kit::theme::kWeChatIcon, "微"},
    {"friendCircle", kit::theme::kMomentsIcon, "圈"},
    {"QQ", kit::theme::kQQIcon, "Q"},
};

// At 120 pixels the inset is 2, so the circle is 116 wide and the glyph 60 pixels high.
// "inviteCode" has an empty glyph and gets a bare circle.
QPixmap painted(const Icon &icon, int kSide = 120)
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(icon.colour);
    const double inset = kSide / 60.0;
    painter.drawEllipse(QRectF(inset, inset, kSide - 2 * inset, kSide - 2 * inset));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(kSide / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QString::fromUtf8(icon.glyph));
    return pixmap;
}

} // namespace

QPixmap inviteImage(const QString &name)
{
    const QPixmap named = kit::imageNamed(name);
    if (!named.isNull())
        return named;
    for (const Icon &icon : kIcons) {
        if (name == QLatin1String(icon.name))
            return painted(icon);
    }
    return {};
}

QPixmap inviteImage(const QString &name, int side)
{
    if (side <= 0)
        return {};
    // Without a QGuiApplication the ratio is 1. For example, a side of 40 at ratio 2.5 gives 100
    // pixels and the key "QQ@100".
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int pixels = qRound(side * ratio);
    // A handful of names at two or three sizes, kept for the process.
    static QHash<QString, QPixmap> made;
    const QString key = name + QLatin1Char('@') + QString::number(pixels);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QPixmap pixmap;
    const QPixmap named = kit::imageNamed(name);
    if (!named.isNull()) {
        // A named image is stretched to a square, ignoring its aspect ratio.
        pixmap = named.size() == QSize(pixels, pixels)
            ? named
            : named.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        for (const Icon &icon : kIcons) {
            if (name == QLatin1String(icon.name))
                pixmap = painted(icon, pixels);
        }
    }
    // An unknown name is not cached and yields a null pixmap on each call.
    if (pixmap.isNull())
        return {};
    pixmap.setDevicePixelRatio(ratio);
    made.insert(key, pixmap);
    return pixmap;
}

} // namespace rewards::invite
