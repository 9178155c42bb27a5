/*
 * Carries engine CP932 text to QString and back by way of UTF-8, and copies a QImage into a Frame
 * as packed blue, green, red rows.
 */
#include "platform/text/qt_convert.h"

#include "platform/text/codepage.h"

#include <cstring>

namespace platform {

QString QtFromCp932(std::string_view sjis)
{
    std::string utf8;
    if (!Cp932ToUtf8(sjis, utf8)) {
        return QString();
    }
    return QString::fromStdString(utf8);
}

bool Cp932FromQt(const QString& text, std::string& sjis)
{
    return Utf8ToCp932(text.toStdString(), sjis);
}

void ImageToFrame(const QImage& source, Frame& frame)
{
    QImage image = source.convertToFormat(QImage::Format_BGR888);
    frame.width = image.width();
    frame.height = image.height();
    size_t rowBytes = static_cast<size_t>(frame.width) * 3;
    frame.pixels.resize(rowBytes * static_cast<size_t>(frame.height));
    for (int32_t y = 0; y < frame.height; ++y) {
        // Qt pads scan lines to 4 bytes, so each row is copied alone: a width of 5 copies 15 of
        // its 16 bytes.
        std::memcpy(frame.pixels.data() + y * rowBytes, image.constScanLine(y), rowBytes);
    }
}

}  // namespace platform
