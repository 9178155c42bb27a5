#pragma once
#include "platform/windows/window_host.h"

#include <QImage>
#include <QString>

#include <string>
#include <string_view>

// The engine's texts and pictures as Qt's and back.
namespace platform {

// An empty string for text that is no CP932.
QString QtFromCp932(std::string_view sjis);
// False for a character CP932 cannot hold.
bool Cp932FromQt(const QString& text, std::string& sjis);

// A picture as packed rows of blue, green, red.
void ImageToFrame(const QImage& source, Frame& frame);

}  // namespace platform
