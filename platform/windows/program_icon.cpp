#include "platform/windows/program_icon.h"

#include "platform/windows/window_host.h"

#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace platform {

namespace {

const QColor kTop(0x5B, 0x3F, 0xA0);     // violet
const QColor kBottom(0xD9, 0x48, 0x7A);  // rose
const QColor kInk(0x4A, 0x2F, 0x8C);

// A rounded tile in a violet-to-rose gradient holding a white speech bubble with two V marks:
// the game speaks in messages. Coordinates are fractions of the side, so every size is drawn,
// not scaled.
QImage DrawIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side, side);

    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setColorAt(0, kTop);
    gradient.setColorAt(1, kBottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0.03, 0.03, 0.94, 0.94), 0.2, 0.2);

    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.14, 0.17, 0.72, 0.52), 0.2, 0.2);
    const QPointF tail[3] = {{0.28, 0.6}, {0.22, 0.84}, {0.47, 0.66}};
    painter.drawPolygon(tail, 3);

    QPen pen(kInk, 0.075, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (double left : {0.26, 0.54}) {
        const QPointF mark[3] = {{left, 0.34}, {left + 0.1, 0.54}, {left + 0.2, 0.34}};
        painter.drawPolyline(mark, 3);
    }
    painter.end();
    return image;
}

}  // namespace

QIcon LoadProgramIcon(const char* name)
{
    QIcon icon;
    if (!name || std::strcmp(name, kProgramIconName) != 0) {
        return icon;
    }
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(DrawIcon(side)));
    }
    return icon;
}

}  // namespace platform
