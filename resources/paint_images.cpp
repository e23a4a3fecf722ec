// Paints the application's pictures (tab and menu icons, headers, the
// certificate and introduction pictures, the first-launch guide) into a folder
// at build time, so that the repository holds no binary artwork.
// Usage: paint_images <folder>
#include "platform/core/picture_encode.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kPrimary(66, 118, 186);
const QColor kTabTint(82, 148, 232);
const QColor kIdle(153, 153, 153);

using Painter = std::function<void(QPainter &, const QRectF &)>;

// Paints `draw` into a picture of `size`. A drawing made for another width
// (`drawnWidth`) is scaled to the picture, so that one drawing serves
// pictures stored at each size they are shown; an `opaque` one is stored
// without transparency (read back as RGB32, which Qt draws as it is).
bool paint(const QString &folder, const QString &file, QSize size, const Painter &draw, const char *format = "PNG",
           qreal drawnWidth = 0, bool opaque = false)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sets the scale from the stored width over the drawn width. For example, a guide page drawn
    // for 750 and stored at 414 gets 414 / 750 = 0.552. A zero drawnWidth keeps 1:1, so the
    // drawing works in the picture's own pixels.
    const qreal scale = drawnWidth > 0 ? size.width() / drawnWidth : 1.0;
    painter.scale(scale, scale);
    // The rect given to the drawing is in drawing units, the picture size divided by the scale. A
    // 414x736 guide page at scale 0.552 therefore sees about 750x1333, and fixed offsets such as
    // the disc at top + 300 land in proportion at every stored size.
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size) / scale));
    // The painter must release the image before it is converted or encoded, because it still holds
    // the image as its paint device.
    painter.end();
    // Conversion to RGB32 drops alpha, and a transparent premultiplied pixel has zero colour, so
    // anything left unpainted turns black. That is why each opaque or JPG drawing here fills its
    // whole rect first.
    if (opaque || qstrcmp(format, "JPG") == 0)
        image = image.convertToFormat(QImage::Format_RGB32);
    // A single flag carries either branch's success, so one error report covers both kinds of
    // writer.
    bool saved = false;
    // Only the exact format string "PNG" goes to the unfiltered encoder. Every other string, such
    // as "JPG", goes to QImage::save, which picks its writer by the format name.
    if (qstrcmp(format, "PNG") == 0) {
        // Unfiltered rows: read back in about half the time of Qt's own
        // writer's (a guide page is on the first launch's first frame).
        const QByteArray png = platform::unfilteredPng(image, 9);
        QFile out(folder + u'/' + file);
        // A write that stores fewer bytes than the encoded buffer, or a flush that fails, counts
        // as a failure, the same as a failed open.
        saved = out.open(QIODevice::WriteOnly) && out.write(png) == png.size() && out.flush();
    } else {
        saved = image.save(folder + u'/' + file, format);
    }
    if (!saved) {
        // The file name is reported and false returned. Callers AND the result into their flag and
        // carry on, so one bad picture does not stop the rest.
        std::fprintf(stderr, "paint_images: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// The family is fixed by name and the size is set in pixels, not points, so a glyph's height is
// measured in image pixels whatever the build machine's screen density. If the family is missing,
// Qt substitutes another font.
QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Centres s in r both ways and wraps at word boundaries when it is too wide. Callers whose rect
// varies pass a pixel size derived from r, for example 45% of the height for a logo.
void text(QPainter &p, const QRectF &r, const QString &s, const QColor &colour, int pixels, bool bold = false)
{
    p.setPen(colour);
    p.setFont(font(pixels, bold));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, s);
}

// The four tab icons, drawn as outlines in one colour.
void tabIcon(QPainter &p, const QRectF &r, const QString &kind, const QColor &c)
{
    // The stroke width follows the icon size: a 50-pixel icon gets a pen of about 3.6 pixels, with
    // round caps and joins, so line ends look soft.
    p.setPen(QPen(c, r.width() / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Each side is inset by 15%. For a 50-pixel icon the drawing area is 35x35 starting at 7.5,
    // which also keeps the thick pen off the edges.
    const QRectF in = r.adjusted(r.width() * 0.15, r.height() * 0.15, -r.width() * 0.15, -r.height() * 0.15);
    // Only "main", "inrich" and "mine" have their own shapes. Any other kind, including "more"
    // from main, falls to the three-dot branch.
    if (kind == u"main") {
        QPainterPath house;
        house.moveTo(in.left(), in.center().y());
        house.lineTo(in.center().x(), in.top());
        house.lineTo(in.right(), in.center().y());
        // A second subpath draws the walls without a floor line between them. The roof's slope at
        // 15% across is 0.15 of the inset height above the centre line, so the walls start 0.05
        // below it and do not touch the roof.
        house.moveTo(in.left() + in.width() * 0.15, in.center().y() - in.height() * 0.1);
        house.lineTo(in.left() + in.width() * 0.15, in.bottom());
        house.lineTo(in.right() - in.width() * 0.15, in.bottom());
        house.lineTo(in.right() - in.width() * 0.15, in.center().y() - in.height() * 0.1);
        p.drawPath(house);
    } else if (kind == u"inrich") {
        for (int i = 0; i < 3; ++i) {
            // Three bars at 15%, 50% and 85% of the inset's height.
            const qreal y = in.top() + in.height() * (0.15 + 0.35 * i);
            p.drawLine(QPointF(in.left(), y), QPointF(in.right(), y));
        }
    } else if (kind == u"mine") {
        // The head is a circle 44% of the inset across, centred horizontally at the inset's top.
        p.drawEllipse(QRectF(in.center().x() - in.width() * 0.22, in.top(), in.width() * 0.44, in.height() * 0.44));
        // Arc angles are in sixteenths of a degree. The arc runs from 0 to 180 degrees, the upper
        // half, so only the shoulders' curve shows, and the ellipse's lower part, which would
        // reach past the inset's bottom, is never drawn.
        p.drawArc(QRectF(in.left(), in.top() + in.height() * 0.55, in.width(), in.height() * 0.9), 0, 180 * 16);
    } else {
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(in.left() + in.width() * (0.15 + 0.35 * i), in.center().y()), r.width() / 18, r.width() / 18);
    }
}

void banner(QPainter &p, const QRectF &r)
{
    // A diagonal gradient from top left to bottom right. The end colour is kTabTint lightened by
    // 25%, and banner is reused by the long pages' headers and the result advert.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kPrimary);
    g.setColorAt(1, kTabTint.lighter(125));
    p.fillRect(r, g);
}

void logo(QPainter &p, const QRectF &r, const QString &caption)
{
    p.setBrush(kPrimary);
    p.setPen(Qt::NoPen);
    // Corner radius is 20% of the width, and the caption is set at 45% of the height, so the logo
    // keeps its look at 120 pixels and inside moreLogin.
    p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    text(p, r, caption, Qt::white, int(r.height() * 0.45), true);
}

void menuIcon(QPainter &p, const QRectF &r, const QColor &c, const QString &glyph)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    // A filled disc over the whole rect, with a white glyph at 55% of the height. This is the
    // shared shape of every menu, account and browse icon.
    p.drawEllipse(r);
    text(p, r, glyph, Qt::white, int(r.height() * 0.55), true);
}

void longPage(QPainter &p, const QRectF &r, const QString &title)
{
    p.fillRect(r, QColor(245, 245, 245));
    // The header is a fixed 300 units high, whatever the page height, and the cards start at 340.
    banner(p, QRectF(r.left(), r.top(), r.width(), 300));
    text(p, QRectF(r.left(), r.top(), r.width(), 300), title, Qt::white, 48, true);
    // Cards repeat every 220 units (a 190 card plus a 30 gap), and integer truncation drops any
    // part card. A 4600-high page gives (4600 - 340) / 220 = 19 cards, a 4000-high page 16, and a
    // page under 560 gives none.
    for (int i = 0; i < int((r.height() - 340) / 220); ++i) {
        const QRectF card(r.left() + 30, r.top() + 340 + i * 220, r.width() - 60, 190);
        p.setBrush(Qt::white);
        p.setPen(QColor(225, 225, 225));
        p.drawRoundedRect(card, 12, 12);
        p.setBrush(kTabTint.lighter(150));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(card.left() + 24, card.top() + 45, 100, 100));
        // Two grey bars of different lengths stand in for a card's title and its second line, both
        // to the right of the round picture.
        p.fillRect(QRectF(card.left() + 150, card.top() + 60, card.width() - 190, 18), QColor(220, 220, 220));
        p.fillRect(QRectF(card.left() + 150, card.top() + 100, card.width() - 260, 18), QColor(232, 232, 232));
    }
}

// ---- Product page, confirmation and invest result ----

// The agreement tick box: an empty or a ticked rounded square.
void tickBox(QPainter &p, const QRectF &r, bool ticked)
{
    // The box is inset 2 pixels so its pen, width / 12 or 2.5 at 30 pixels, is not cut off at the
    // picture's edge.
    const QRectF box = r.adjusted(2, 2, -2, -2);
    p.setPen(QPen(ticked ? kPrimary : kIdle, r.width() / 12));
    p.setBrush(ticked ? kPrimary : QColor(Qt::white));
    p.drawRoundedRect(box, r.width() / 6, r.width() / 6);
    // An unticked box stops here, white inside a grey border. Only a ticked one gets the white
    // check over its kPrimary fill.
    if (!ticked)
        return;
    p.setPen(QPen(Qt::white, r.width() / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Three points make the check: left middle, a low point at 43% across, and a high point near
    // the top right, all fractions of the inset box.
    p.drawPolyline(QPolygonF({QPointF(box.left() + box.width() * 0.22, box.center().y()),
                              QPointF(box.left() + box.width() * 0.43, box.bottom() - box.height() * 0.25),
                              QPointF(box.right() - box.width() * 0.2, box.top() + box.height() * 0.27)}));
}

// A grid cell's frame: the heading's is tinted, a record's plain.
void gridBorder(QPainter &p, const QRectF &r, bool heading)
{
    // Fills first, then draws the frame inset by 1. The 2-pixel pen is centred on that line, so it
    // covers pixels 0 to 2 and is not clipped at the edges.
    p.fillRect(r, heading ? QColor(236, 242, 250) : QColor(Qt::white));
    p.setPen(QPen(QColor(225, 225, 225), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -1, -1));
}

// The result page's trophy: a cup with a check on a disc.
void achieveBadge(QPainter &p, const QRectF &r)
{
    const QColor blue(75, 107, 222);
    p.setPen(Qt::NoPen);
    p.setBrush(blue.lighter(170));
    p.drawEllipse(r.adjusted(r.width() * 0.04, 0, -r.width() * 0.04, -r.height() * 0.02));
    p.setBrush(blue);
    p.drawEllipse(r.adjusted(r.width() * 0.14, r.height() * 0.1, -r.width() * 0.14, -r.height() * 0.12));
    p.setPen(QPen(Qt::white, r.width() / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.33, r.center().y()),
                              QPointF(r.left() + r.width() * 0.46, r.center().y() + r.height() * 0.14),
                              QPointF(r.left() + r.width() * 0.68, r.center().y() - r.height() * 0.13)}));
}

// A timeline step: a ring with its glyph, blue when done, grey ahead.
void timelineStep(QPainter &p, const QRectF &r, const QString &glyph, bool done)
{
    // One colour serves both the ring and the glyph, so a finished step (blue) and a later step
    // (grey) differ only in colour.
    const QColor colour = done ? QColor(75, 107, 222) : QColor(201, 201, 201);
    p.setPen(QPen(colour, r.width() / 14));
    p.setBrush(Qt::white);
    // The ring is inset 6% so its pen, width / 14, stays inside the picture.
    p.drawEllipse(r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06));
    text(p, r, glyph, colour, int(r.height() * 0.42), true);
}

// The result page's advert stand-in: the invitation banner.
void resultAdvert(QPainter &p, const QRectF &r, const QString &caption)
{
    banner(p, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 181, 20));
    // A yellow disc centred 0.6 of the height in from the right edge. At 1080x199 its radius is
    // about 64, and the caption's box stops at 75% of the width, clear of it.
    p.drawEllipse(QPointF(r.right() - r.height() * 0.6, r.center().y()), r.height() * 0.32, r.height() * 0.32);
    text(p, QRectF(r.left(), r.top(), r.width() * 0.75, r.height()), caption, Qt::white, int(r.height() * 0.2), true);
}

// The home page, the product list, the investment detail and the voucher
// row: function icons, teaching pictures, card backgrounds and row icons.
bool paintInvestBrowse(const QString &folder)
{
    // The flag collects every result. Because `ok &= f()` always calls f, unlike `ok && f()`,
    // every picture is still painted after a failure.
    bool ok = true;
    const QColor red(237, 40, 57);
    const QColor green(46, 184, 120);
    // Each row gives a file base name, a fill colour and a single glyph, and becomes an 80x80
    // round badge through menuIcon.
    const struct { const char *name; QColor colour; const char *glyph; } icons[] = {
        {"icon_borrow", QColor(255, 120, 60), "活"}, {"icon_about", kTabTint, "关"}, {"ico-xinsuo", green, "安"},
        {"daikuanDetail", kPrimary, "项"}, {"borrowDetail", QColor(255, 159, 0), "投"}, {"zhaiquan", green, "配"},
        {"zhaiquanDetail", kPrimary, "名"}, {"limit", QColor(255, 159, 0), "额"}, {"friend", kTabTint, "人"},
        {"icon_lingdang", red, "铃"},
    };
    for (const auto &icon : icons) {
        // The lambda captures the loop's row by reference, which works because paint calls the
        // drawing before it returns.
        ok &= paint(folder, QString::fromLatin1(icon.name) + QStringLiteral(".png"), {80, 80},
                    [&](QPainter &p, const QRectF &r) { menuIcon(p, r, icon.colour, QString::fromUtf8(icon.glyph)); });
    }
    // White outline only; a fresh painter's brush is NoBrush, so the bubble stays hollow on a
    // transparent background.
    ok &= paint(folder, QStringLiteral("icon_message.png"), {44, 44}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF bubble = r.adjusted(6, 9, -6, -13);
        p.drawRoundedRect(bubble, 6, 6);
        p.drawLine(QPointF(bubble.left() + 9, bubble.bottom()), QPointF(bubble.left() + 6, r.bottom() - 6));
        // The three dots are single points. They show because the 3-pixel round-capped pen turns
        // each point into a small disc, placed at 30%, 50% and 70% across.
        for (int i = 0; i < 3; ++i)
            p.drawPoint(QPointF(bubble.left() + bubble.width() * (0.3 + 0.2 * i), bubble.center().y()));
    });
    ok &= paint(folder, QStringLiteral("placeholder.png"), {750, 360}, [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(225, 228, 235));
        // Pale text on a pale grey fill, so the placeholder reads as empty, not as content.
        text(p, r, QStringLiteral("岚舟汇"), QColor(190, 195, 205), 60, true);
    });
    ok &= paint(folder, QStringLiteral("noNetWorkDefaultImage.png"), {840, 1080}, [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(236, 238, 242));
        text(p, r, QStringLiteral("图片加载中"), QColor(170, 175, 185), 60);
    });
    const char *const teach[][2] = {{"teach3", "点击卡片 · 查看项目详情"}, {"teach2", "向下滑动卡片 · 浏览更多产品"}};
    for (const auto &page : teach) {
        ok &= paint(folder, QString::fromLatin1(page[0]) + QStringLiteral(".png"), {750, 1334},
                    [&](QPainter &p, const QRectF &r) {
                        // A translucent black veil. PNG output keeps its alpha, since the picture
                        // is not marked opaque.
                        p.fillRect(r, QColor(0, 0, 0, 170));
                        p.setBrush(Qt::NoBrush);
                        p.setPen(QPen(Qt::white, 6, Qt::DashLine));
                        // A dashed rounded frame, 40 units in from each side, marks where the card
                        // sits under the overlay. The hint text above it sits at top + 420.
                        p.drawRoundedRect(QRectF(r.left() + 40, r.top() + 640, r.width() - 80, 480), 20, 20);
                        text(p, QRectF(r.left(), r.top() + 420, r.width(), 160), QString::fromUtf8(page[1]), Qt::white, 44, true);
                    });
    }
    // Each background carries its own format. The JPG one is flattened to RGB32 by paint, so its
    // gradient must cover every pixel.
    const struct { const char *file; QColor from; QColor to; const char *format; } backgrounds[] = {
        {"greenBcg.png", QColor(88, 196, 150), QColor(46, 160, 120), "PNG"},
        {"new_project_bg.jpg", QColor(255, 170, 90), QColor(240, 110, 70), "JPG"},
        {"blueBcg.png", kTabTint, kPrimary, "PNG"},
    };
    for (const auto &background : backgrounds) {
        ok &= paint(folder, QString::fromLatin1(background.file), {512, 268}, [&](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, background.from);
            g.setColorAt(1, background.to);
            p.fillRect(r, g);
        }, background.format);
    }
    const struct { const char *name; QColor colour; const char *word; } states[] = {
        {"Available", QColor(245, 66, 88), "可用"}, {"Disable", kIdle, "失效"},
    };
    for (const auto &state : states) {
        ok &= paint(folder, QString::fromLatin1(state.name) + QStringLiteral(".png"), {112, 112},
                    [&](QPainter &p, const QRectF &r) {
                        p.setBrush(Qt::NoBrush);
                        // A coloured ring, inset 6 so its 5-pixel pen is not clipped, with the
                        // two-character word in the same colour.
                        p.setPen(QPen(state.colour, 5));
                        p.drawEllipse(r.adjusted(6, 6, -6, -6));
                        text(p, r, QString::fromUtf8(state.word), state.colour, 30, true);
                    });
    }
    return ok;
}


// --- The chat's rows: speech bubbles, voice frames, the video, place and
// failed-picture stand-ins, head images and the retry mark.

// A speech bubble with its arrow at the sender's side, at 1x: the caps of
// both uses (background 5/35 and 35/35, masks 10/30) fall on plain fill.
void speechBubble(QPainter &p, const QRectF &r, bool own)
{
    // The sender's fill has the same RGB values as kTabTint.
    const QColor fill = own ? QColor(82, 148, 232) : QColor(Qt::white);
    QPainterPath path;
    if (own) {
        // The body ends 6 units short of the right edge. The arrow starts at width − 6.5,
        // overlapping the body by half a unit so the two shapes join, with its point at y 20
        // between 14 and 26.
        path.addRoundedRect(QRectF(0, 0, r.width() - 6, r.height()), 4, 4);
        QPolygonF arrow({QPointF(r.width() - 6.5, 14), QPointF(r.width(), 20), QPointF(r.width() - 6.5, 26)});
        path.addPolygon(arrow);
    } else {
        // The half-unit offsets put the 1-pixel grey border on pixel centres so it renders sharp.
        // The body spans 6.5 to width − 0.5, and the arrow overlaps it from 7 back to 0.5.
        path.addRoundedRect(QRectF(6.5, 0.5, r.width() - 7, r.height() - 1), 4, 4);
        QPolygonF arrow({QPointF(7, 14), QPointF(0.5, 20), QPointF(7, 26)});
        path.addPolygon(arrow);
    }
    // QPainterPath's default fill rule is odd-even, so the overlap of body and arrow would be left
    // unfilled, and the border would outline the seam. simplified() merges them into one outline.
    path = path.simplified();
    p.setPen(own ? Qt::NoPen : QPen(QColor(214, 214, 214), 1));
    p.setBrush(fill);
    p.drawPath(path);
}

// A loudspeaker with `arcs` sound waves, facing right or left.
void loudspeaker(QPainter &p, const QRectF &r, int arcs, bool facingLeft, const QColor &c)
{
    // save and restore keep the mirror transform, brush and pen changes from leaking into the
    // caller's painter.
    p.save();
    if (facingLeft) {
        // The picture's rect starts at the origin, so translating by the width and then scaling x
        // by −1 flips the drawing inside the same rect.
        p.translate(r.width(), 0);
        p.scale(-1, 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal cy = r.height() / 2;
    // The speaker is a dot at 20% across, with a radius of 8% of the width.
    p.drawEllipse(QPointF(r.width() * 0.2, cy), r.width() * 0.08, r.width() * 0.08);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, r.width() * 0.08, Qt::SolidLine, Qt::RoundCap));
    // Arc i has a radius of 22% × i of the width: 11, 22 and 33 at 50 pixels. With arcs = 0 only
    // the dot is drawn, which becomes frame 000.
    for (int i = 1; i <= arcs; ++i) {
        const qreal radius = r.width() * 0.22 * i;
        // Only the 90 degrees around the facing side are drawn (−45 to 45), so the largest arc's
        // rect can pass the picture's left edge while its drawn part, about x 33 to 43, stays
        // inside.
        p.drawArc(QRectF(r.width() * 0.2 - radius, cy - radius, 2 * radius, 2 * radius), -45 * 16, 90 * 16);
    }
    p.restore();
}

bool paintChatRows(const QString &folder)
{
    bool ok = true;
    ok &= paint(folder, QStringLiteral("duihua.png"), {22, 40}, [](QPainter &p, const QRectF &r) { speechBubble(p, r, true); });
    ok &= paint(folder, QStringLiteral("chat_receiver_bg.png"), {42, 40},
                [](QPainter &p, const QRectF &r) { speechBubble(p, r, false); });
    // Frames 0 to 3 hold 0 to 3 arcs. The sender's frames are white and facing left; the
    // receiver's frames are dark grey and facing right.
    for (int i = 0; i < 4; ++i) {
        ok &= paint(folder, QStringLiteral("chat_sender_audio_playing_00%1.png").arg(i), {50, 50},
                    [i](QPainter &p, const QRectF &r) { loudspeaker(p, r, i, true, Qt::white); });
        ok &= paint(folder, QStringLiteral("chat_receiver_audio_playing00%1.png").arg(i), {50, 50},
                    [i](QPainter &p, const QRectF &r) { loudspeaker(p, r, i, false, QColor(90, 90, 90)); });
    }
    // Draws the same arcs as receiver frame 003 under the name that marks the full, non-animated
    // state.
    ok &= paint(folder, QStringLiteral("chat_receiver_audio_playing_full.png"), {50, 50},
                [](QPainter &p, const QRectF &r) { loudspeaker(p, r, 3, false, QColor(90, 90, 90)); });
    ok &= paint(folder, QStringLiteral("chat_video_play.png"), {100, 100}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(255, 255, 255, 230), 4));
        // A translucent dark disc under a near-white ring. The triangle's points are absolute
        // units that fit the 100x100 picture.
        p.setBrush(QColor(0, 0, 0, 120));
        p.drawEllipse(r.adjusted(3, 3, -3, -3));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(40, 30), QPointF(72, 50), QPointF(40, 70)}));
    });
    ok &= paint(folder, QStringLiteral("chat_location_preview.png"), {190, 190}, [](QPainter &p, const QRectF &r) {
        // Every coordinate in this map is absolute and fits only the 190x190 picture: two white
        // roads, one yellow road and a green block.
        p.fillRect(r, QColor(236, 231, 218));
        p.setPen(QPen(QColor(255, 255, 255), 10));
        p.drawLine(QPointF(0, 70), QPointF(190, 110));
        p.drawLine(QPointF(60, 0), QPointF(120, 190));
        p.setPen(QPen(QColor(250, 215, 120), 6));
        p.drawLine(QPointF(0, 150), QPointF(190, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 210, 160));
        p.drawRoundedRect(QRectF(125, 120, 50, 40), 6, 6);
        p.setBrush(QColor(230, 60, 50));
        QPainterPath pin;
        pin.addEllipse(QRectF(80, 58, 30, 30));
        pin.moveTo(84, 80);
        pin.lineTo(95, 105);
        pin.lineTo(106, 80);
        // The pin joins a circle and a triangle tail. simplified() unions them so the odd-even
        // rule does not hollow out their overlap.
        p.drawPath(pin.simplified());
        p.setBrush(Qt::white);
        // The white dot's centre (95, 73) is the pin circle's centre, 80 + 15 and 58 + 15.
        p.drawEllipse(QPointF(95, 73), 6, 6);
    });
    ok &= paint(folder, QStringLiteral("imageDownloadFail.png"), {120, 120}, [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(226, 226, 226));
        p.setPen(QPen(QColor(170, 170, 170), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // A picture frame with a mountain line inside, struck through diagonally from bottom left
        // to top right, all on the grey square.
        p.drawRoundedRect(QRectF(28, 34, 64, 52), 6, 6);
        p.drawPolyline(QPolygonF({QPointF(34, 78), QPointF(52, 58), QPointF(64, 70), QPointF(74, 62), QPointF(86, 78)}));
        p.drawLine(QPointF(30, 92), QPointF(90, 28));
    });
    const struct { const char *file; QColor colour; const char *glyph; } heads[] = {
        {"usrPhoto.png", QColor(82, 148, 232), "我"}, {"kefu.png", QColor(255, 159, 0), "客"}};
    for (const auto &head : heads) {
        ok &= paint(folder, QString::fromLatin1(head.file), {80, 80}, [&](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(head.colour);
            p.drawEllipse(r);
            // At 36 pixels on an 80-pixel disc, each head's single glyph fills a little under half
            // the height.
            text(p, r, QString::fromUtf8(head.glyph), Qt::white, 36, true);
        });
    }
    ok &= paint(folder, QStringLiteral("messageSendFail.png"), {40, 40}, [](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 70, 60));
        // Inset by 1 so the disc's antialiased edge is not cut off at 40 pixels.
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        text(p, r, QStringLiteral("!"), Qt::white, 28, true);
    });
    return ok;
}

} // namespace

// The bank-card list: each bank's card picture (a gradient card in the
// bank's colour) and logo (a round badge with one character), and the rules
// button of the list's bar.
// The chat's rating and location screens: the customer-service head, the
// back arrow and the two stars.
QPainterPath starPath(const QRectF &r)
{
    QPainterPath path;
    // Builds ten points that alternate between the outer and inner radius, 36 degrees apart,
    // starting at the top, and joins them into one closed star.
    const QPointF c = r.center();
    // The outer radius is half the shorter side minus 2, so a 3-pixel pen stays inside. At 60
    // pixels this gives 28 outer and 12.6 inner.
    const double outer = std::min(r.width(), r.height()) / 2.0 - 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        // Screen y grows downward, so the start angle of −π/2 puts the first outer point straight
        // above the centre.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

bool paintChatSide(const QString &folder)
{
    bool ok = true;
    // Both stars share one path: the plain one is pale grey with a darker outline, the selected
    // one orange-yellow.
    ok &= paint(folder, QStringLiteral("icon_star.png"), {60, 60}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(200, 200, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(238, 238, 238));
        p.drawPath(starPath(r));
    });
    ok &= paint(folder, QStringLiteral("icon_star_select.png"), {60, 60}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(QColor(240, 160, 20), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 190, 40));
        p.drawPath(starPath(r));
    });
    ok &= paint(folder, QStringLiteral("customer.png"), {100, 100}, [](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(kTabTint);
        p.drawEllipse(r);
        text(p, r, QStringLiteral("服"), Qt::white, 52, true);
    });
    ok &= paint(folder, QStringLiteral("back.png"), {44, 44}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = r.center();
        // A white chevron 11 units up and down from the centre, pointing left, for a dark bar.
        p.drawPolyline(QPolygonF({QPointF(c.x() + 5, c.y() - 11), QPointF(c.x() - 6, c.y()),
                                  QPointF(c.x() + 5, c.y() + 11)}));
    });
    // The chat screen's clear-messages button: a waste bin drawn in white
    // lines, as the bars' other buttons.
    ok &= paint(folder, QStringLiteral("delete.png"), {44, 44}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF c = r.center();
        // at turns offsets from the centre into points, so the bin's shape stays centred whatever
        // the icon size.
        const auto at = [&c](qreal x, qreal y) { return QPointF(c.x() + x, c.y() + y); };
        p.drawLine(at(-14, -10), at(14, -10));
        // The lid's handle sits on the lid line, 10 wide and 5 high. The body below tapers from 20
        // to 16 across.
        p.drawPolyline(QPolygonF({at(-5, -10), at(-5, -15), at(5, -15), at(5, -10)}));
        p.drawPolyline(QPolygonF({at(-10, -5), at(-8, 15), at(8, 15), at(10, -5)}));
        // Three vertical ribs at −4, 0 and +4 from the centre, from just below the lid to near the
        // bottom.
        for (const qreal x : {-4.0, 0.0, 4.0})
            p.drawLine(at(x, -1), at(x, 10));
    });
    return ok;
}

bool paintBankCards(const QString &folder)
{
    // Each row names a card picture, a logo picture, the colour and the logo's glyph. The last row
    // has no logo or glyph, so only its card is painted.
    const struct { const char *card; const char *logo; QColor colour; const char *glyph; } banks[] = {
        {"nonghangbg", "nonghang", QColor(0, 140, 110), "农"},
        {"jiaohangbg", "jiaohang", QColor(30, 70, 150), "交"},
        {"gongshangbg", "gongshang", QColor(200, 30, 40), "工"},
        {"youzhengbg", "youzheng", QColor(0, 120, 70), "邮"},
        {"guangfabg", "guangfa", QColor(190, 30, 50), "广"},
        {"minshengbg", "minsheng", QColor(0, 100, 170), "民"},
        {"pinganbg", "pingan", QColor(240, 100, 20), "平"},
        {"zhaoshangbg", "zhaoshang", QColor(200, 20, 40), "招"},
        {"zhonghangbg", "zhonghang", QColor(170, 20, 30), "中"},
        {"jianhangbg", "jianhang", QColor(0, 70, 150), "建"},
        {"guangdabg", "guangda", QColor(100, 40, 130), "光"},
        {"xingyebg", "xingye", QColor(0, 60, 140), "兴"},
        {"zhongxinbg", "zhongxin", QColor(190, 20, 30), "信"},
        {"huaxiabg", "huaxia", QColor(210, 40, 40), "华"},
        {"beijingbg", "beijing", QColor(200, 40, 40), "京"},
        {"pufabg", "pufa", QColor(0, 60, 120), "浦"},
        {"hangzhoubg", "hangzhou", QColor(0, 90, 160), "杭"},
        {"zheshangbg", nullptr, QColor(170, 130, 40), nullptr},
    };
    bool ok = true;
    for (const auto &b : banks) {
        // Each card is 702x200. The gradient is filled through a rounded-rect path, so the corners
        // stay transparent.
        ok &= paint(folder, QString::fromLatin1(b.card) + QStringLiteral(".png"), {702, 200}, [&](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, b.colour.lighter(125));
            g.setColorAt(1, b.colour);
            QPainterPath card;
            card.addRoundedRect(r, 16, 16);
            p.fillPath(card, g);
            p.setPen(QPen(QColor(255, 255, 255, 40), 3));
            // A faint white ring, larger than the card and starting 62% across, so only a curve of
            // it crosses the card's right part.
            p.drawEllipse(QRectF(r.width() * 0.62, -r.height() * 0.4, r.width() * 0.6, r.height() * 1.2));
        });
        // The null check must come before the logo, since a null name or glyph would reach
        // QString::fromLatin1 and QString::fromUtf8.
        if (!b.logo)
            continue;
        ok &= paint(folder, QString::fromLatin1(b.logo) + QStringLiteral(".png"), {72, 72}, [&](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            // The glyph is drawn in the card's colour on a white disc, inset 2 to keep the
            // antialiased edge.
            text(p, r, QString::fromUtf8(b.glyph), b.colour, 36, true);
        });
    }
    ok &= paint(folder, QStringLiteral("bankright.png"), {44, 44}, [](QPainter &p, const QRectF &r) {
        // A white ring with a question mark, inset 6 on a 44-pixel icon.
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(6, 6, -6, -6));
        text(p, r, QStringLiteral("?"), Qt::white, 24, true);
    });
    return ok;
}

// The chat's input bar: the strip's background, its round buttons (drawn at
// twice their 36-point size), the face panel's delete key and the more
// panel's entries.
namespace {
namespace chat_input {

// The grey used by each button that is not selected.
const QColor kStroke(125, 125, 125);
// The same RGB as kPrimary, used for the selected face and more buttons.
const QColor kHighlight(66, 118, 186);

void roundButton(QPainter &p, const QRectF &r, const QColor &c, const std::function<void(QPainter &, const QRectF &)> &glyph)
{
    // The pen is width / 24, 3 pixels on a 72 button. The ring is inset by two pen widths, so it
    // is not clipped and sits at 60 across.
    const qreal pen = r.width() / 24;
    p.setPen(QPen(c, pen));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(pen * 2, pen * 2, -pen * 2, -pen * 2);
    p.drawEllipse(ring);
    p.setPen(QPen(c, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each glyph is drawn in the ring's rect with a round-capped pen of the same colour and no
    // brush, so its fractions of w refer to the ring's 60 units, not to the picture's 72.
    glyph(p, ring);
}

void microphone(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    // The capsule is 22% wide and 36% tall, with a radius of half its width, so its ends are fully
    // round.
    p.drawRoundedRect(QRectF(r.center().x() - w * 0.11, r.top() + w * 0.2, w * 0.22, w * 0.36), w * 0.11, w * 0.11);
    // Starting at 180 degrees and sweeping 180 counter-clockwise draws the lower half: the
    // holder's U around the capsule.
    p.drawArc(QRectF(r.center().x() - w * 0.2, r.top() + w * 0.3, w * 0.4, w * 0.36), 180 * 16, 180 * 16);
    p.drawLine(QPointF(r.center().x(), r.top() + w * 0.66), QPointF(r.center().x(), r.top() + w * 0.8));
}

void keyboard(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const QRectF body(r.left() + w * 0.2, r.top() + w * 0.3, w * 0.6, w * 0.4);
    p.drawRoundedRect(body, w * 0.05, w * 0.05);
    p.save();
    // The brush takes the pen's colour only for the key dots. restore brings back the caller's
    // NoBrush before the space bar is drawn.
    p.setBrush(p.pen().color());
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawEllipse(QPointF(body.left() + body.width() * (0.2 + 0.2 * col), body.top() + body.height() * (0.3 + 0.25 * row)), w * 0.02, w * 0.02);
    }
    p.restore();
    p.drawLine(QPointF(body.left() + body.width() * 0.3, body.top() + body.height() * 0.8),
               QPointF(body.right() - body.width() * 0.3, body.top() + body.height() * 0.8));
}

void smiley(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    p.save();
    // The eyes are filled in the pen's colour. restore brings back NoBrush, so the mouth arc below
    // is drawn unfilled.
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(r.center().x() - w * 0.14, r.center().y() - w * 0.1), w * 0.045, w * 0.045);
    p.drawEllipse(QPointF(r.center().x() + w * 0.14, r.center().y() - w * 0.1), w * 0.045, w * 0.045);
    p.restore();
    // The mouth starts at 200 degrees and sweeps 140 counter-clockwise, through 270 at the bottom,
    // to 340: a lower arc that ends a little below the eyes' level.
    p.drawArc(QRectF(r.center().x() - w * 0.22, r.center().y() - w * 0.2, w * 0.44, w * 0.42), 200 * 16, 140 * 16);
}

void plus(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    // Both strokes reach 22% of the ring's width from its centre each way.
    p.drawLine(QPointF(r.center().x() - w * 0.22, r.center().y()), QPointF(r.center().x() + w * 0.22, r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.center().y() - w * 0.22), QPointF(r.center().x(), r.center().y() + w * 0.22));
}

// A more-panel entry: a rounded tile with its glyph.
void tile(QPainter &p, const QRectF &r, bool pressed, const std::function<void(QPainter &, const QRectF &)> &glyph)
{
    p.setPen(QPen(QColor(200, 200, 200), 2));
    // The pressed tile differs only in its darker fill. Its border and glyph are the same as the
    // plain one.
    p.setBrush(pressed ? QColor(226, 226, 226) : QColor(Qt::white));
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), r.width() * 0.16, r.width() * 0.16);
    // The glyph pen is width / 22, about 5.5 at 120, in dark grey.
    p.setPen(QPen(QColor(110, 110, 110), r.width() / 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p, r);
}

void camera(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const QRectF body(r.left() + w * 0.22, r.top() + w * 0.34, w * 0.56, w * 0.38);
    p.drawRoundedRect(body, w * 0.05, w * 0.05);
    // Three lines form the camera's top bump, from 40% to 60% across, rising to 27% of the height
    // above the body.
    p.drawLine(QPointF(r.left() + w * 0.4, body.top()), QPointF(r.left() + w * 0.44, r.top() + w * 0.27));
    p.drawLine(QPointF(r.left() + w * 0.44, r.top() + w * 0.27), QPointF(r.left() + w * 0.56, r.top() + w * 0.27));
    p.drawLine(QPointF(r.left() + w * 0.56, r.top() + w * 0.27), QPointF(r.left() + w * 0.6, body.top()));
    p.drawEllipse(body.center(), w * 0.11, w * 0.11);
}

void photo(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const QRectF frame(r.left() + w * 0.22, r.top() + w * 0.26, w * 0.56, w * 0.48);
    p.drawRoundedRect(frame, w * 0.04, w * 0.04);
    p.drawPolyline(QPolygonF({QPointF(frame.left() + w * 0.04, frame.bottom() - w * 0.06),
                              QPointF(frame.left() + w * 0.2, frame.top() + w * 0.22),
                              QPointF(frame.left() + w * 0.32, frame.bottom() - w * 0.14),
                              QPointF(frame.left() + w * 0.4, frame.top() + w * 0.3),
                              QPointF(frame.right() - w * 0.04, frame.bottom() - w * 0.06)}));
    p.drawEllipse(QPointF(frame.right() - w * 0.12, frame.top() + w * 0.12), w * 0.04, w * 0.04);
}

void pin(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    QPainterPath path;
    const QPointF tip(r.center().x(), r.top() + w * 0.76);
    path.moveTo(tip);
    // arcTo first draws a line from the tip to the circle at 225 degrees (lower left), then sweeps
    // 270 degrees clockwise over the top to 315 degrees. closeSubpath returns to the tip, making a
    // teardrop.
    path.arcTo(QRectF(r.center().x() - w * 0.18, r.top() + w * 0.22, w * 0.36, w * 0.36), 225, -270);
    path.closeSubpath();
    p.drawPath(path);
    // The centre dot is at 0.22 + 0.18 = 0.4 of the width, the head circle's own centre.
    p.drawEllipse(QPointF(r.center().x(), r.top() + w * 0.4), w * 0.06, w * 0.06);
}

bool paintAll(const QString &folder)
{
    bool ok = true;
    // A narrow 4-wide strip: a light fill with a one-pixel grey line along its top edge.
    ok &= paint(folder, QStringLiteral("messageToolbarBg.png"), {4, 46}, [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(247, 247, 247));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(198, 198, 198));
    });
    // Each row pairs a file name with a colour and a glyph function. The face and more buttons
    // appear twice, in grey and in the selected colour.
    const struct { const char *name; QColor colour; void (*glyph)(QPainter &, const QRectF &); } round[] = {
        {"voiceButton", kStroke, microphone}, {"jianpan", kStroke, keyboard},
        {"biaoqing", kStroke, smiley}, {"chatBar_faceSelected", kHighlight, smiley},
        {"gengduo", kStroke, plus}, {"chatBar_moreSelected", kHighlight, plus},
    };
    for (const auto &b : round) {
        ok &= paint(folder, QString::fromLatin1(b.name) + QStringLiteral(".png"), {72, 72},
                    [&](QPainter &p, const QRectF &r) { roundButton(p, r, b.colour, b.glyph); });
    }
    // The delete key is a pentagon pointing left, with an X offset to the right of centre, so the
    // X sits inside the key's body.
    ok &= paint(folder, QStringLiteral("faceDelete.png"), {64, 64}, [](QPainter &p, const QRectF &r) {
        const qreal w = r.width();
        QPainterPath key;
        key.moveTo(r.left() + w * 0.12, r.center().y());
        key.lineTo(r.left() + w * 0.32, r.top() + w * 0.26);
        key.lineTo(r.right() - w * 0.12, r.top() + w * 0.26);
        key.lineTo(r.right() - w * 0.12, r.bottom() - w * 0.26);
        key.lineTo(r.left() + w * 0.32, r.bottom() - w * 0.26);
        key.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 90), w / 20, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(key);
        const QPointF c(r.center().x() + w * 0.1, r.center().y());
        p.drawLine(c + QPointF(-w * 0.1, -w * 0.1), c + QPointF(w * 0.1, w * 0.1));
        p.drawLine(c + QPointF(-w * 0.1, w * 0.1), c + QPointF(w * 0.1, -w * 0.1));
    });
    const struct { const char *name; void (*glyph)(QPainter &, const QRectF &); } entries[] = {
        {"camera", camera}, {"photo", photo}, {"location", pin},
    };
    for (const auto &e : entries) {
        // Each entry gets two tiles that share a base name: the plain one and the one with
        // "Selected" before ".png".
        const QString base = QStringLiteral("chatBar_colorMore_") + QString::fromLatin1(e.name);
        ok &= paint(folder, base + QStringLiteral(".png"), {120, 120}, [&](QPainter &p, const QRectF &r) { tile(p, r, false, e.glyph); });
        ok &= paint(folder, base + QStringLiteral("Selected.png"), {120, 120}, [&](QPainter &p, const QRectF &r) { tile(p, r, true, e.glyph); });
    }
    return ok;
}

} // namespace chat_input
} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before QPainter can draw text, since fonts need the GUI
    // application's font database.
    QGuiApplication app(argc, argv);
    // Only argv[1] is used, and any further arguments are ignored.
    if (argc < 2) {
        std::fprintf(stderr, "usage: paint_images <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Every picture below ANDs its result into this flag, so the exit code is 1 if any single
    // write failed.
    bool ok = true;

    // Each tab kind is painted twice at 50x50: grey under its plain name and tinted under the name
    // with "-1".
    for (const QString &kind : {QStringLiteral("main"), QStringLiteral("inrich"), QStringLiteral("mine"), QStringLiteral("more")}) {
        ok &= paint(folder, kind + QStringLiteral(".png"), {50, 50}, [&](QPainter &p, const QRectF &r) { tabIcon(p, r, kind, kIdle); });
        ok &= paint(folder, kind + QStringLiteral("-1.png"), {50, 50}, [&](QPainter &p, const QRectF &r) { tabIcon(p, r, kind, kTabTint); });
    }
    ok &= paint(folder, QStringLiteral("backItem.png"), {24, 42}, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A white chevron 4 units in from each edge of the tall 24x42 rect, pointing left.
        p.drawPolyline(QPolygonF({QPointF(r.right() - 4, r.top() + 4), QPointF(r.left() + 4, r.center().y()),
                                  QPointF(r.right() - 4, r.bottom() - 4)}));
    });
    ok &= paint(folder, QStringLiteral("icon.png"), {120, 120}, [](QPainter &p, const QRectF &r) { logo(p, r, QStringLiteral("岚")); });
    ok &= paint(folder, QStringLiteral("moreHeader.png"), {750, 302}, [](QPainter &p, const QRectF &r) { banner(p, r); });
    ok &= paint(folder, QStringLiteral("moreLogin.png"), {150, 200}, [](QPainter &p, const QRectF &r) {
        // The 120-wide logo is centred in the 150-wide picture (15 + 120 + 15). The white name
        // goes in the 70 units below it.
        logo(p, QRectF(r.left() + 15, r.top(), 120, 120), QStringLiteral("岚"));
        text(p, QRectF(r.left(), r.top() + 130, r.width(), 70), QStringLiteral("岚舟汇"), Qt::white, 34, true);
    });
    ok &= paint(folder, QStringLiteral("informationTittle.png"), {40, 40}, [](QPainter &p, const QRectF &r) { menuIcon(p, r, kPrimary, QStringLiteral("讯")); });
    ok &= paint(folder, QStringLiteral("platformIntroductionPicture.png"), {750, 400}, [](QPainter &p, const QRectF &r) {
        banner(p, r);
        text(p, r, QStringLiteral("岚舟汇 · 平台介绍"), Qt::white, 56, true);
    });

    // These menu rows share menuIcon at 50x50. The names become file names as they stand, with
    // ".png" added.
    const struct { const char *name; QColor colour; const char *glyph; } menu[] = {
        {"information", kPrimary, "讯"}, {"aboutVLK", kTabTint, "关"}, {"contactUs", QColor(245, 66, 88), "馈"},
        {"platformIntroduction", kPrimary, "介"}, {"qualification", QColor(242, 113, 109), "证"},
        {"wechat1", QColor(26, 173, 25), "微"}, {"phoneNumberNew", QColor(255, 159, 0), "电"},
    };
    for (const auto &m : menu) {
        ok &= paint(folder, QString::fromLatin1(m.name) + QStringLiteral(".png"), {50, 50},
                    [&](QPainter &p, const QRectF &r) { menuIcon(p, r, m.colour, QString::fromUtf8(m.glyph)); });
    }

    // Landscape, in the proportions of the viewer's frame (the screen's width
    // by a third of its height), so that filling the frame cuts little.
    for (int i = 0; i <= 7; ++i) {
        // Eight certificates, ce0 to ce7, each showing its own number on the second text line.
        ok &= paint(folder, QStringLiteral("ce%1.png").arg(i), {960, 570}, [i](QPainter &p, const QRectF &r) {
            const QColor ink(120, 90, 40);
            p.fillRect(r, QColor(252, 249, 240));
            p.setPen(QPen(QColor(184, 146, 72), 14));
            p.drawRect(r.adjusted(20, 20, -20, -20));
            text(p, QRectF(r.left(), r.top() + 90, r.width(), 120), QStringLiteral("资质证书"), ink, 72, true);
            text(p, QRectF(r.left(), r.top() + 230, r.width(), 80), QStringLiteral("No. %1").arg(i), ink, 44);
            // Two beige bars stand in for text lines. The second is 80 shorter, so they read as a
            // paragraph's end.
            p.fillRect(QRectF(r.left() + 160, r.top() + 360, r.width() - 480, 14), QColor(226, 214, 188));
            p.fillRect(QRectF(r.left() + 160, r.top() + 400, r.width() - 560, 14), QColor(232, 222, 200));
            p.setBrush(QColor(220, 60, 50, 200));
            p.setPen(Qt::NoPen);
            // A translucent red seal at the lower right, 90 in radius, centred 180 in from the
            // right and 150 up from the bottom.
            p.drawEllipse(QPointF(r.right() - 180, r.bottom() - 150), 90, 90);
        });
    }

    // The first-launch guide: one headline on each page, and a skip button
    // that says so (a bare arrow reads as "back"). The pages are drawn for a
    // 750-pixel width and stored, opaque, at each screen's size ("guid_1.png"
    // at the largest, "guid_1-375x667.png" and "guid_1-320x568.png"): the
    // first page is on the first frame, and a larger picture would be
    // decoded whole and scaled down before it.
    const struct { const char *glyph; const char *headline; const char *line; } guide[] = {
        {"稳", "稳健理财", "精选项目，收益看得见"},
        {"明", "清楚明白", "项目详情、还款计划一目了然"},
        {"易", "轻松开始", "随时随地，几步完成投资"},
    };
    // An empty suffix goes with the largest size, 414x736. The other rows give the file its
    // width-by-height suffix.
    const struct { const char *suffix; QSize size; } guideSizes[] = {
        {"", {414, 736}}, {"-375x667", {375, 667}}, {"-320x568", {320, 568}}};
    for (int i = 0; i < 3; ++i) {
      for (const auto &stored : guideSizes) {
        // The first arg fills %1 with the page number and the second fills %2 with the suffix. For
        // example, page index 0 with "-375x667" becomes guid_1-375x667.png. Each page is drawn in
        // 750 units and stored opaque.
        ok &= paint(folder, QStringLiteral("guid_%1%2.png").arg(i + 1).arg(QLatin1StringView(stored.suffix)), stored.size,
                    [&, i](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, kPrimary);
            g.setColorAt(1, kTabTint.lighter(125));
            p.fillRect(r, g);
            // Every coordinate here is in 750-wide drawing units: a 360-unit disc centred across
            // at top + 300, with the texts below at 740 and 860.
            const QRectF disc(r.center().x() - 180, r.top() + 300, 360, 360);
            p.setBrush(QColor(255, 255, 255, 60));
            p.setPen(QPen(QColor(255, 255, 255, 220), 14));
            p.drawEllipse(disc);
            text(p, disc, QString::fromUtf8(guide[i].glyph), Qt::white, 170, true);
            text(p, QRectF(r.left(), r.top() + 740, r.width(), 110), QString::fromUtf8(guide[i].headline), Qt::white, 80, true);
            text(p, QRectF(r.left() + 60, r.top() + 860, r.width() - 120, 80), QString::fromUtf8(guide[i].line),
                 QColor(255, 255, 255, 230), 38);
            for (int dot = 0; dot < 3; ++dot) {
                p.setPen(Qt::NoPen);
                // The page's own dot is fully white and the other two are dimmed. The dots are 56
                // units apart around the centre.
                p.setBrush(dot == i ? QColor(Qt::white) : QColor(255, 255, 255, 110));
                p.drawEllipse(QPointF(r.center().x() + (dot - 1) * 56, r.top() + 1010), 13, 13);
            }
        }, "PNG", 750, true);
      }
    }
    ok &= paint(folder, QStringLiteral("tiaoguoButton.png"), {100, 50}, [](QPainter &p, const QRectF &r) {
        p.setBrush(QColor(0, 0, 0, 90));
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        // The corner radius of 24 on a 48-high box makes the ends fully round.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 24, 24);
        text(p, r, QStringLiteral("跳过"), Qt::white, 24, true);
    });
    // Stored as JPG, so it is flattened to RGB32. longPage's full fill keeps it free of black, and
    // 4600 high gives 19 cards.
    ok &= paint(folder, QStringLiteral("anquanbaozhang.jpg"), {750, 4600},
                [](QPainter &p, const QRectF &r) { longPage(p, r, QStringLiteral("安全保障")); }, "JPG");
    // Stored as PNG at 4000 high, which gives 16 cards under the header.
    ok &= paint(folder, QStringLiteral("aboutKRV.png"), {750, 4000},
                [](QPainter &p, const QRectF &r) { longPage(p, r, QStringLiteral("关于我们")); });

    // The account area: the avatar, the fund overview's block headers and the
    // account tab's grid.
    ok &= paint(folder, QStringLiteral("userHead.png"), {120, 120}, [](QPainter &p, const QRectF &r) {
        p.setBrush(QColor(225, 232, 242));
        p.setPen(Qt::NoPen);
        p.drawEllipse(r);
        // The head is a lighter kPrimary circle, 32% across, centred horizontally at 20% down.
        p.setBrush(kPrimary.lighter(130));
        p.drawEllipse(QRectF(r.width() * 0.34, r.height() * 0.2, r.width() * 0.32, r.height() * 0.32));
        QPainterPath body;
        body.addEllipse(QRectF(r.width() * 0.18, r.height() * 0.58, r.width() * 0.64, r.height() * 0.6));
        QPainterPath round;
        round.addEllipse(r);
        // The body's ellipse reaches past the picture's bottom (0.58 + 0.6 of the height).
        // Intersecting it with the avatar's circle clips the shoulders to the round outline.
        p.drawPath(body.intersected(round));
    });
    // Account and security rows share menuIcon at 72x72. Two rows use the same glyph with
    // different colours.
    const struct { const char *name; QColor colour; const char *glyph; } account[] = {
        {"house", kPrimary, "资"}, {"bigs", QColor(242, 113, 109), "益"},
        {"gridRecharge", QColor(245, 66, 88), "充"}, {"gridWithdraw", QColor(255, 159, 0), "提"},
        {"gridBankCard", kPrimary, "卡"}, {"gridFunds", kTabTint, "资"},
        {"gridInvestment", QColor(26, 173, 25), "投"}, {"gridSecurity", QColor(90, 110, 140), "安"},
        {"gridFriends", QColor(242, 113, 109), "邀"}, {"gridExperienceGold", QColor(230, 170, 40), "金"},
        {"gridReferrer", QColor(130, 100, 200), "荐"},
        // The security list's rows.
        {"realName", kPrimary, "名"}, {"idNumber", kTabTint, "证"}, {"myBankCardabc", QColor(255, 159, 0), "卡"},
        {"phoneNumber", QColor(26, 173, 25), "机"}, {"userPassword", QColor(90, 110, 140), "登"},
        {"transCode", QColor(245, 66, 88), "交"}, {"reset", QColor(242, 113, 109), "重"},
    };
    for (const auto &m : account) {
        ok &= paint(folder, QString::fromLatin1(m.name) + QStringLiteral(".png"), {72, 72},
                    [&](QPainter &p, const QRectF &r) { menuIcon(p, r, m.colour, QString::fromUtf8(m.glyph)); });
    }
    // Product page, confirmation and invest result.
    ok &= paint(folder, QStringLiteral("unselectedButton.png"), {30, 30}, [](QPainter &p, const QRectF &r) { tickBox(p, r, false); });
    ok &= paint(folder, QStringLiteral("selectedButton.png"), {30, 30}, [](QPainter &p, const QRectF &r) { tickBox(p, r, true); });
    // The same cell frame is made twice: tinted for the heading and plain white for a record.
    ok &= paint(folder, QStringLiteral("tittleBorder.png"), {120, 60}, [](QPainter &p, const QRectF &r) { gridBorder(p, r, true); });
    ok &= paint(folder, QStringLiteral("border.png"), {120, 60}, [](QPainter &p, const QRectF &r) { gridBorder(p, r, false); });
    ok &= paint(folder, QStringLiteral("photoPlaceholder.png"), {160, 120}, [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(238, 238, 238));
        text(p, r, QStringLiteral("岚"), QColor(205, 205, 205), 56, true);
    });
    ok &= paint(folder, QStringLiteral("achieve.png"), {158, 136}, [](QPainter &p, const QRectF &r) { achieveBadge(p, r); });
    // Only the first step is drawn as done; the next two are grey.
    ok &= paint(folder, QStringLiteral("achieve1.png"), {90, 90}, [](QPainter &p, const QRectF &r) { timelineStep(p, r, QStringLiteral("息"), true); });
    ok &= paint(folder, QStringLiteral("achieve2.png"), {90, 90}, [](QPainter &p, const QRectF &r) { timelineStep(p, r, QStringLiteral("月"), false); });
    ok &= paint(folder, QStringLiteral("achieve3.png"), {90, 90}, [](QPainter &p, const QRectF &r) { timelineStep(p, r, QStringLiteral("本"), false); });
    // A wide, short banner. Its caption's pixel size comes from the height, 20% of 199, about 39.
    ok &= paint(folder, QStringLiteral("advert.png"), {1080, 199}, [](QPainter &p, const QRectF &r) { resultAdvert(p, r, QStringLiteral("邀请好友 共享收益")); });
    // These grouped painters all run whatever the results above, because each &= evaluates its
    // call.
    ok &= paintInvestBrowse(folder);
    ok &= paintBankCards(folder);
    ok &= chat_input::paintAll(folder);
    ok &= paintChatRows(folder);
    ok &= paintChatSide(folder);
    // The exit code is 0 only if every picture, across all groups, was written.
    return ok ? 0 : 1;
}
