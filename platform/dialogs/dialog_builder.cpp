/*
 * Builds dialog pages from templates and keeps a table of them keyed by a DialogId handed out in
 * rising order. BuildDialogPage sizes everything from the template's font in dialog units, makes a
 * Qt widget for each control it can make and connects its signals, so the player's actions reach
 * the page's procedure through SendToDialog as command, scroll or notify messages. FindDialogPage
 * and FindDialogControl read the same table for the helpers that change controls later, and
 * RemoveDialogPage drops a page from it. DialogLabel shrinks its text to fit, and DialogSurface
 * keeps a blue-green-red picture the size of the widget.
 */
#include "platform/dialogs/dialog_builder.h"

#include "platform/text/font_service.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {

namespace {

// Windows' logical resolution, which turns a template's points into pixels.
constexpr int32_t kDotsPerInch = 96;
constexpr int32_t kPointsPerInch = 72;
// A label's text is made no smaller than this to fit its rectangle.
constexpr int kSmallestTextPixels = 8;
// Around the text of a drop-down list's field: its frame and the room above and below the text.
constexpr int32_t kListFieldMargin = 8;

// Pages by id; next is the id the next page gets, starting at 1 and only counting up, so the ids
// of removed pages are not handed out again.
struct DialogTable {
    std::map<DialogId, DialogPageRecord> pages;
    DialogId next = 1;
};

DialogTable& GetTable()
{
    // Created on first use and never destroyed, so the table stays usable however late during exit
    // a page is looked up.
    static DialogTable* table = new DialogTable;
    return *table;
}

// a x b / c rounded to nearest, for the non-negative values of templates.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    // Adding c / 2 before dividing rounds half up: 10 points at 96/72 is 960 / 72 = 13.33, and
    // (960 + 36) / 72 gives 13. The 64-bit product keeps a large a x b from overflowing.
    return static_cast<int32_t>((int64_t{a} * b + c / 2) / c);
}

void SendCommand(DialogId dialog, int32_t id, uint16_t code)
{
    // The low 16 bits of wparam carry the control id and the high 16 bits the notification code,
    // so id 1001 with code 0 gives wparam 1001. lparam is 0 here, not a control handle.
    SendToDialog(dialog, kWmCommand, static_cast<uint16_t>(id) | WParam{code} << 16, 0);
}

// A check box of a list item changed: the item's state image follows, and the page hears of it.
void OnListItemChanged(DialogId dialog, int32_t id, QListWidget* list, QListWidgetItem* item)
{
    // itemChanged fires for any change to the item, its text or data included, so only a change of
    // the image the check box maps to (2 checked, 1 otherwise) is reported.
    const uint32_t oldImage = item->data(Qt::UserRole).toUInt();
    const uint32_t newImage = item->checkState() == Qt::Checked ? 2 : 1;
    if (oldImage == newImage) {
        return;
    }
    {
        // Storing the new image changes the item again; with the list's signals blocked, that
        // change does not come back here.
        QSignalBlocker quiet(list);
        item->setData(Qt::UserRole, newImage);
    }
    ListViewNotify notify;
    notify.header.from = dialog;
    notify.header.idFrom = static_cast<uintptr_t>(id);
    notify.header.code = kLvnItemChanged;
    notify.item = list->row(item);
    // Old and new images alike are shifted into the state bits, so the page can compare the two
    // fields directly.
    notify.newState = newImage << kStateImageShift;
    notify.oldState = oldImage << kStateImageShift;
    // The notify record lives on this stack frame and is valid only during the procedure's call.
    SendToDialog(dialog, kWmNotify, static_cast<WParam>(id), reinterpret_cast<LParam>(&notify));
}

QWidget* MakeControl(const DialogControl& control, DialogId dialog, QWidget* page)
{
    // A null text gives an empty caption.
    const QString text = control.text ? QtFromCp932(control.text) : QString();
    const int32_t id = control.id;
    switch (control.kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(text, page);
    case ControlKind::Label: {
        auto* label = new DialogLabel(page);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop |
                            ((control.flags & kControlRightAligned) ? Qt::AlignRight : Qt::AlignLeft));
        label->SetFittedText(text);
        return label;
    }
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        QAbstractButton* button = nullptr;
        if (control.kind == ControlKind::Button) {
            button = new QPushButton(text, page);
        } else if (control.kind == ControlKind::CheckBox) {
            button = new QCheckBox(text, page);
        } else {
            button = new QRadioButton(text, page);
        }
        // clicked fires for the user's click and for click(), but not for setChecked, so a check
        // box changed by the program sends nothing.
        QObject::connect(button, &QAbstractButton::clicked, [dialog, id] { SendCommand(dialog, id, kBnClicked); });
        return button;
    }
    case ControlKind::Trackbar: {
        auto* slider = new QSlider(Qt::Horizontal, page);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setRange(0, 100);
        QObject::connect(slider, &QSlider::valueChanged, [dialog, id](int position) {
            // wparam holds kTbThumbPosition in the low word and the position's low 16 bits in the
            // high word, so -1 arrives as 0xFFFF; lparam is the control id. valueChanged also
            // fires on changes the program makes, which dialog_controls blocks.
            SendToDialog(dialog, kWmHScroll, kTbThumbPosition | static_cast<WParam>(position & 0xFFFF) << 16, id);
        });
        return slider;
    }
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(page);
        list->setEditable(false);
        // currentIndexChanged also fires when the program sets the index or adds a first item, so
        // such changes must block signals to stay unheard.
        QObject::connect(list, &QComboBox::currentIndexChanged,
                         [dialog, id] { SendCommand(dialog, id, kCbnSelChange); });
        return list;
    }
    case ControlKind::ListView: {
        auto* list = new QListWidget(page);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        QObject::connect(list, &QListWidget::itemChanged, [dialog, id, list](QListWidgetItem* item) {
            OnListItemChanged(dialog, id, list, item);
        });
        return list;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, page);
        // textChanged fires on setText as well as on typing.
        QObject::connect(edit, &QLineEdit::textChanged, [dialog, id] { SendCommand(dialog, id, kEnChange); });
        return edit;
    }
    case ControlKind::Surface:
        // A surface sends nothing; its pixels come in through DialogSurface::Paint.
        return new DialogSurface(page);
    }
    // Reached only for a kind the switch does not name; the caller skips such controls, so they
    // get no record and no id lookup finds them.
    return nullptr;
}

}  // namespace

DialogPageRecord* FindDialogPage(DialogId dialog)
{
    auto& pages = GetTable().pages;
    auto it = pages.find(dialog);
    // The pointer is into the map's node, which stays put while other pages come and go, and it
    // dies when this page is removed.
    return it == pages.end() ? nullptr : &it->second;
}

DialogControlRecord* FindDialogControl(DialogId dialog, int32_t id)
{
    DialogPageRecord* page = FindDialogPage(dialog);
    if (!page) {
        return nullptr;
    }
    // A linear scan in template order, so the first control with a repeated id wins.
    for (DialogControlRecord& control : page->controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

void RemoveDialogPage(DialogId dialog)
{
    // Erasing an id that is not in the table does nothing.
    GetTable().pages.erase(dialog);
}

LResult SendToDialog(DialogId dialog, uint32_t message, WParam wparam, LParam lparam)
{
    DialogPageRecord* page = FindDialogPage(dialog);
    if (!page || !page->proc) {
        return 0;
    }
    // The procedure is copied out first: it may remove its own page, and nothing of the record is
    // read after the call.
    DialogProc proc = page->proc;
    return proc(dialog, message, wparam, lparam);
}

QFont DialogFont(const char* face, int32_t pointSize)
{
    EnsureApplication();
    QFont font(QString::fromStdString(FindFontFamily(face)));
    // The template's point size becomes pixels at 96 dots per inch, so 9 points give 12 pixels.
    // The result is at least 1, so a zero or tiny size still makes a valid font.
    font.setPixelSize(std::max(1, MulDiv(pointSize, kDotsPerInch, kPointsPerInch)));
    return font;
}

DialogBaseUnits MeasureBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int32_t letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // All 52 letters are measured at once. Dividing by 26 gives the width of an average letter
    // pair, and (pair + 1) / 2 rounds it to one letter: 364 pixels gives 14, then 7. cy is the
    // full line height.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A horizontal unit is a quarter of cx and a vertical unit an eighth of cy, each rounded: with
    // cx 7 and cy 16, x 20 is 35 pixels and height 10 is 20.
    return QRect(MulDiv(x, units.cx, 4), MulDiv(y, units.cy, 8), MulDiv(width, units.cx, 4),
                 MulDiv(height, units.cy, 8));
}

QSize DialogPixelSize(const DialogTemplate& dialogTemplate)
{
    // Measures with the same font BuildDialogPage uses, so the page's size agrees with its
    // controls' positions.
    const DialogBaseUnits units = MeasureBaseUnits(DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize));
    return DialogUnitsToPixels(units, 0, 0, dialogTemplate.width, dialogTemplate.height).size();
}

DialogId BuildDialogPage(const DialogTemplate& dialogTemplate, DialogProc proc, uint32_t sheet, QWidget* widget)
{
    DialogTable& table = GetTable();
    // The id is taken before any control is made, since MakeControl's connections capture it.
    const DialogId dialog = table.next++;
    DialogPageRecord& page = table.pages[dialog];
    page.proc = proc;
    page.sheet = sheet;
    page.widget = widget;

    const QFont font = DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize);
    const QFontMetrics metrics(font);
    const DialogBaseUnits units = MeasureBaseUnits(font);
    // Controls take this font from the page widget, and DialogLabel::Fit starts its search from
    // it.
    widget->setFont(font);
    for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
        const DialogControl& control = dialogTemplate.controls[i];
        QWidget* made = MakeControl(control, dialog, widget);
        if (!made) {
            continue;
        }
        QRect rect = DialogUnitsToPixels(units, control.x, control.y, control.width, control.height);
        // A drop-down list's rectangle holds its open list; the closed field is one line high.
        if (auto* list = qobject_cast<QComboBox*>(made)) {
            const int32_t field = metrics.height() + kListFieldMargin;
            // The room below the field, in whole lines, becomes the open list's length, at least
            // 1. A 100-pixel rectangle with 16-pixel lines has a 24-pixel field and (100 - 24) /
            // 16 = 4 items.
            list->setMaxVisibleItems(std::max(1, (rect.height() - field) / std::max(metrics.height(), 1)));
            rect.setHeight(field);
        }
        made->setGeometry(rect);
        // kControlDisabled in the template starts the control disabled, which also makes
        // ClickDialogItem and the other player actions refuse it.
        made->setEnabled(!(control.flags & kControlDisabled));
        // Pages built after the sheet is shown would otherwise keep their controls hidden.
        made->show();
        // checkBoxes starts false; EnableListViewCheckBoxes turns it on later.
        page.controls.push_back(DialogControlRecord{control.id, control.kind, made, false});
    }
    return dialog;
}

void DialogLabel::SetFittedText(const QString& text)
{
    setText(text);
    // Fit runs after setText because it measures text().
    Fit();
}

void DialogLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // A new size can let the text grow back or make it shrink further.
    Fit();
}

void DialogLabel::Fit()
{
    // Without a parent there is no page font to start from, so the label keeps its own font.
    if (!parentWidget()) {
        return;
    }
    QFont font = parentWidget()->font();
    const int flags = static_cast<int>(alignment()) | Qt::TextWordWrap;
    // Tries the page's pixel size first, then one pixel smaller at a time, and stops at the first
    // size whose wrapped text fits. When no size fits, it ends at kSmallestTextPixels. A font with
    // no pixel size (-1), or one already below that floor, skips the loop and is kept as is.
    for (int size = font.pixelSize(); size >= kSmallestTextPixels; --size) {
        font.setPixelSize(size);
        // INT16_MAX leaves the height open, so the rectangle reports how tall the wrapped text
        // would be.
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width(), INT16_MAX), flags, text());
        if (needed.width() <= width() && needed.height() <= height()) {
            break;
        }
    }
    setFont(font);
}

DialogSurface::DialogSurface(QWidget* parent) : QWidget(parent)
{
    // paintEvent draws the whole picture over the widget, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DialogSurface::FitPicture()
{
    if (picture.size() == size()) {
        return;
    }
    // Three bytes per pixel in blue, green, red order, the layout Paint copies rows straight into;
    // black wherever nothing was painted.
    QImage fitted(size(), QImage::Format_BGR888);
    fitted.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter painter(&fitted);
        // The old picture stays at the top left: a smaller widget crops its right and bottom
        // edges, and a larger one adds black.
        painter.drawImage(0, 0, picture);
    }
    picture = fitted;
}

void DialogSurface::Paint(int32_t x, int32_t y, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    FitPicture();
    // Clips the rectangle to the picture: a 30x20 block painted at (-10, 40) on a 100x50 surface
    // keeps columns 0 to 19 of rows 40 to 49.
    const QRect target = QRect(x, y, width, height).intersected(picture.rect());
    if (!pixels || target.isEmpty()) {
        return;
    }
    for (int32_t row = target.top(); row <= target.bottom(); ++row) {
        // Each source row starts stride bytes after the previous one, offset by the rows and
        // columns cut off at the top and left. In the example, row 40 begins 30 bytes into the
        // first source row.
        const uint8_t* from = pixels + int64_t{row - y} * stride + int64_t{target.left() - x} * 3;
        std::memcpy(picture.scanLine(row) + target.left() * 3, from, static_cast<size_t>(target.width()) * 3);
    }
    // Only the changed rectangle is repainted.
    update(target);
}

void DialogSurface::paintEvent(QPaintEvent*)
{
    // The widget may have been resized since the last Paint.
    FitPicture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

}  // namespace platform
