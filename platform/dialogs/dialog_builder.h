#pragma once
#include "platform/dialogs/dialog_template.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

// The platform's side of dialog pages: the table of built pages, the controls placed from a
// template, and the delivery of the player's actions to the page's procedure. For the property
// sheet and the control helpers; nothing outside platform/ sees it.
namespace platform {

struct DialogControlRecord {
    int32_t id = kNoControlId;
    ControlKind kind = ControlKind::Label;
    QWidget* widget = nullptr;  // a child of the page's widget
    bool checkBoxes = false;    // list views: items carry a check box
};

struct DialogPageRecord {
    DialogProc proc = nullptr;
    uint32_t sheet = 0;
    QWidget* widget = nullptr;  // belongs to the sheet's dialog
    std::vector<DialogControlRecord> controls;
    bool changed = false;
};

// Valid until the page is removed: look it up again after calling its procedure.
DialogPageRecord* FindDialogPage(DialogId dialog);
// The first control of the page with that id; null when there is none.
DialogControlRecord* FindDialogControl(DialogId dialog, int32_t id);
// Removes the page from the table; its widgets stay with their owner.
void RemoveDialogPage(DialogId dialog);

// Calls the page's procedure; 0 for a page that is gone.
LResult SendToDialog(DialogId dialog, uint32_t message, WParam wparam, LParam lparam);

// The font a template names, at the size Windows gives its points on a 96-dots-per-inch screen.
QFont DialogFont(const char* face, int32_t pointSize);

// Pixels per four horizontal and per eight vertical dialog units: the font's average width of
// the Latin letters, rounded, and its line height.
struct DialogBaseUnits {
    int32_t cx = 0;
    int32_t cy = 0;
};
DialogBaseUnits MeasureBaseUnits(const QFont& font);
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int32_t x, int32_t y, int32_t width, int32_t height);

// The size of a template's page in pixels.
QSize DialogPixelSize(const DialogTemplate& dialogTemplate);

// Places the template's controls on widget, enters the page in the
// table and connects the controls to proc; the new page's id. Nothing is sent yet.
DialogId BuildDialogPage(const DialogTemplate& dialogTemplate, DialogProc proc, uint32_t sheet, QWidget* widget);

// Static text. A text longer than its rectangle holds, as the system's own texts here may be,
// is shown in a smaller size of the page's font rather than cut.
class DialogLabel final : public QLabel {
public:
    explicit DialogLabel(QWidget* parent) : QLabel(parent) {}
    void SetFittedText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();
};

// The plain child window of a page: shows the pixels painted into it, black until then.
class DialogSurface final : public QWidget {
public:
    explicit DialogSurface(QWidget* parent);
    // 24-bit rows, blue, green, red, top first, stride bytes apart, at (x, y); clipped.
    void Paint(int32_t x, int32_t y, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride);
    const QImage& Picture()
    {
        FitPicture();
        return picture;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Follows the widget's size, keeping what was painted.
    void FitPicture();
    QImage picture;
};

}  // namespace platform
