/*
 * Gives the rest of the platform access to a built page's controls. Each call finds the control by
 * dialog and id through FindDialogControl, casts its widget to the Qt type it needs, and answers a
 * failure value when either step fails. Changes made by the program wrap the widget in a
 * QSignalBlocker, so the connections BuildDialogPage set up send the page nothing. The
 * player-action calls at the end change the widget with signals on, so they reach the page's
 * procedure. List views keep each item's state image in Qt::UserRole beside its check state.
 */
#include "platform/dialogs/dialog_controls.h"

#include "platform/dialogs/dialog_builder.h"
#include "platform/text/cp932_bytes.h"
#include "platform/text/qt_convert.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>

namespace platform {

namespace {

template <class Widget>
Widget* Find(DialogId dialog, int32_t id)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    // dynamic_cast rather than qobject_cast, so Widget may also be DialogLabel or DialogSurface,
    // which declare no Q_OBJECT; a control of another kind gives null.
    return control ? dynamic_cast<Widget*>(control->widget) : nullptr;
}

// A change the program makes, which the page does not hear of; false when there is no such
// control or the change refuses.
template <class Widget, class Change>
bool ChangeQuietly(DialogId dialog, int32_t id, Change change)
{
    auto* widget = Find<Widget>(dialog, id);
    if (!widget) {
        return false;
    }
    // Blocks the widget's own signals for the change, so none of the lambdas MakeControl connected
    // runs.
    QSignalBlocker quiet(widget);
    return change(*widget);
}

QListWidgetItem* FindItem(DialogId dialog, int32_t id, int32_t item)
{
    auto* list = Find<QListWidget>(dialog, id);
    // QListWidget::item gives null for a row outside the list, negative rows included.
    return list ? list->item(item) : nullptr;
}

// A state image as the item's box shows it.
void ShowStateImage(QListWidgetItem& item, uint32_t image)
{
    item.setData(Qt::UserRole, image);
    // Only image 2 shows a checked box; 0, 1 and every other image show it empty.
    item.setCheckState(image == 2 ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

bool HasDialogItem(DialogId dialog, int32_t id)
{
    // Any kind counts, surfaces and group boxes included.
    return FindDialogControl(dialog, id) != nullptr;
}

bool SetDialogItemText(DialogId dialog, int32_t id, const char* sjis)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    if (!control || !sjis) {
        return false;
    }
    const QString text = QtFromCp932(sjis);
    QWidget* widget = control->widget;
    // Tested before the other kinds because DialogLabel needs dynamic_cast; it refits its text to
    // the rectangle.
    if (auto* label = dynamic_cast<DialogLabel*>(widget)) {
        label->SetFittedText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // setText would emit textChanged and send kEnChange; with signals blocked it sends
        // nothing. Button and group captions have no signal that reaches the page.
        QSignalBlocker quiet(edit);
        edit->setText(text);
    } else {
        // Drop-down lists, list views, trackbars and surfaces have no settable text.
        return false;
    }
    return true;
}

bool GetDialogItemText(DialogId dialog, int32_t id, std::string& sjis)
{
    // Cleared first, so every failure leaves the string empty.
    sjis.clear();
    DialogControlRecord* control = FindDialogControl(dialog, id);
    if (!control) {
        return false;
    }
    QWidget* widget = control->widget;
    QString text;
    // qobject_cast to QLabel also matches DialogLabel, a QLabel subclass.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        text = group->title();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        text = edit->text();
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // The selected item's text, empty when nothing is selected.
        text = list->currentText();
    } else {
        return false;
    }
    // A text that does not convert to CP932 fails and leaves the string empty.
    if (!Cp932FromQt(text, sjis)) {
        sjis.clear();
        return false;
    }
    return true;
}

bool EnableDialogItem(DialogId dialog, int32_t id, bool enable)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    if (!control) {
        return false;
    }
    // Disabling also makes the player-action calls below refuse the control.
    control->widget->setEnabled(enable);
    return true;
}

bool IsDialogItemEnabled(DialogId dialog, int32_t id)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    return control && control->widget->isEnabled();
}

bool CheckDialogButton(DialogId dialog, int32_t id, bool checked)
{
    return ChangeQuietly<QAbstractButton>(dialog, id, [&](QAbstractButton& button) {
        // setChecked does nothing on a button that is not checkable, such as a push button, so
        // false there means nothing changed.
        button.setChecked(checked);
        return button.isCheckable();
    });
}

bool IsDialogButtonChecked(DialogId dialog, int32_t id)
{
    // A push button is not checkable, so it answers false.
    auto* button = Find<QAbstractButton>(dialog, id);
    return button && button->isChecked();
}

bool GetDialogItemRect(DialogId dialog, int32_t id, int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    if (!control) {
        return false;
    }
    // geometry() is relative to the page widget, and a drop-down list's height is its one-line
    // field, as BuildDialogPage set it.
    const QRect rect = control->widget->geometry();
    x = rect.x();
    y = rect.y();
    width = rect.width();
    height = rect.height();
    return true;
}

bool SetTrackbarRange(DialogId dialog, int32_t id, int32_t minimum, int32_t maximum)
{
    return ChangeQuietly<QSlider>(dialog, id, [&](QSlider& slider) {
        // QSlider clamps its value into the new range; with signals blocked, that move is not
        // reported.
        slider.setRange(minimum, maximum);
        return true;
    });
}

bool SetTrackbarPos(DialogId dialog, int32_t id, int32_t position)
{
    return ChangeQuietly<QSlider>(dialog, id, [&](QSlider& slider) {
        // A position outside the range is clamped by QSlider.
        slider.setValue(position);
        return true;
    });
}

int32_t GetTrackbarPos(DialogId dialog, int32_t id)
{
    auto* slider = Find<QSlider>(dialog, id);
    return slider ? slider->value() : 0;
}

int32_t AddListString(DialogId dialog, int32_t id, const char* sjis)
{
    auto* list = Find<QComboBox>(dialog, id);
    if (!list || !sjis) {
        return -1;
    }
    // Blocked so that neither Qt's automatic selection nor its reversal sends kCbnSelChange.
    QSignalBlocker quiet(list);
    // On an empty list this is -1, and restoring it after addItem keeps the list with no
    // selection.
    const int32_t selected = list->currentIndex();
    // Data starts as 0 in Qt::UserRole, the role that SetListItemData and GetListItemData use.
    list->addItem(QtFromCp932(sjis), QVariant::fromValue<qlonglong>(0));
    // Qt selects the first item of an empty list by itself.
    list->setCurrentIndex(selected);
    // Items are appended, so the new one is last.
    return list->count() - 1;
}

int32_t GetListCount(DialogId dialog, int32_t id)
{
    auto* list = Find<QComboBox>(dialog, id);
    return list ? list->count() : -1;
}

bool SetListItemData(DialogId dialog, int32_t id, int32_t index, intptr_t data)
{
    auto* list = Find<QComboBox>(dialog, id);
    if (!list || index < 0 || index >= list->count()) {
        return false;
    }
    // Stored as a 64-bit qlonglong, which holds any intptr_t.
    list->setItemData(index, QVariant::fromValue<qlonglong>(data));
    return true;
}

intptr_t GetListItemData(DialogId dialog, int32_t id, int32_t index)
{
    auto* list = Find<QComboBox>(dialog, id);
    if (!list || index < 0 || index >= list->count()) {
        return -1;
    }
    return static_cast<intptr_t>(list->itemData(index).toLongLong());
}

int32_t SelectListString(DialogId dialog, int32_t id, const char* sjis)
{
    auto* list = Find<QComboBox>(dialog, id);
    if (!list || !sjis) {
        return -1;
    }
    // The comparison works on CP932 bytes. Each item is converted back, items that do not convert
    // are passed over, and the prefix must fit inside the item's bytes.
    const std::string_view prefix(sjis);
    for (int32_t i = 0; i < list->count(); ++i) {
        std::string item;
        if (Cp932FromQt(list->itemText(i), item) && item.size() >= prefix.size() &&
            EqualCp932NoCase(std::string_view(item).substr(0, prefix.size()), prefix)) {
            // The blocker is made only on a match, so a failed search changes nothing and sends
            // nothing.
            QSignalBlocker quiet(list);
            list->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

bool SetListSelection(DialogId dialog, int32_t id, int32_t index)
{
    return ChangeQuietly<QComboBox>(dialog, id, [&](QComboBox& list) {
        // -1 clears the selection; anything below -1 or past the end is refused and leaves the
        // list unchanged.
        if (index < -1 || index >= list.count()) {
            return false;
        }
        list.setCurrentIndex(index);
        return true;
    });
}

int32_t GetListSelection(DialogId dialog, int32_t id)
{
    auto* list = Find<QComboBox>(dialog, id);
    return list ? list->currentIndex() : -1;
}

bool EnableListViewCheckBoxes(DialogId dialog, int32_t id)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    auto* list = control ? qobject_cast<QListWidget*>(control->widget) : nullptr;
    if (!list) {
        return false;
    }
    // Recorded so that items inserted later get check boxes too.
    control->checkBoxes = true;
    // Blocks itemChanged, so setting the items' check states sends no kLvnItemChanged.
    QSignalBlocker quiet(list);
    for (int32_t i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every existing item starts with its box off, image 1, whatever image it had before.
        ShowStateImage(*item, 1);
    }
    return true;
}

int32_t InsertListViewItem(DialogId dialog, int32_t id, const char* sjis)
{
    DialogControlRecord* control = FindDialogControl(dialog, id);
    auto* list = control ? qobject_cast<QListWidget*>(control->widget) : nullptr;
    if (!list || !sjis) {
        return -1;
    }
    // The new item and its flags must not reach OnListItemChanged.
    QSignalBlocker quiet(list);
    auto* item = new QListWidgetItem(QtFromCp932(sjis), list);
    if (control->checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        ShowStateImage(*item, 1);
    } else {
        // Qt's items take check marks unless told otherwise.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        // Without check boxes the state image is 0.
        item->setData(Qt::UserRole, 0u);
    }
    return list->count() - 1;
}

int32_t GetListViewCount(DialogId dialog, int32_t id)
{
    auto* list = Find<QListWidget>(dialog, id);
    return list ? list->count() : -1;
}

bool SetListViewStateImage(DialogId dialog, int32_t id, int32_t item, uint32_t image)
{
    QListWidgetItem* entry = FindItem(dialog, id, item);
    // entry is null for a missing list or row; an image too large for the state bits is refused.
    if (!entry || image > (kStateImageMask >> kStateImageShift)) {
        return false;
    }
    // An image set by the program sends no kLvnItemChanged.
    QSignalBlocker quiet(entry->listWidget());
    ShowStateImage(*entry, image);
    return true;
}

uint32_t GetListViewStateImage(DialogId dialog, int32_t id, int32_t item)
{
    QListWidgetItem* entry = FindItem(dialog, id, item);
    // 0 for a missing item, the same as for an item without check boxes.
    return entry ? entry->data(Qt::UserRole).toUInt() : 0;
}

bool GetDialogItemSize(DialogId dialog, int32_t id, int32_t& width, int32_t& height)
{
    auto* surface = Find<DialogSurface>(dialog, id);
    if (!surface) {
        return false;
    }
    // The widget's size, which FitPicture makes the picture's size whenever the surface paints.
    width = surface->width();
    height = surface->height();
    return true;
}

bool PaintDialogItem(DialogId dialog, int32_t id, int32_t x, int32_t y, const uint8_t* pixels, int32_t width,
                     int32_t height, int32_t stride)
{
    auto* surface = Find<DialogSurface>(dialog, id);
    // Each row must hold width pixels of three bytes, so a 10-pixel row needs a stride of at least
    // 30. A zero width or height passes and paints nothing.
    if (!surface || !pixels || width < 0 || height < 0 || stride < width * 3) {
        return false;
    }
    surface->Paint(x, y, pixels, width, height, stride);
    return true;
}

bool GetDialogItemPicture(DialogId dialog, int32_t id, Frame& frame)
{
    auto* surface = Find<DialogSurface>(dialog, id);
    if (!surface) {
        return false;
    }
    // Picture() fits the image to the widget first, so the frame has the surface's current size.
    ImageToFrame(surface->Picture(), frame);
    return true;
}

bool ClickDialogItem(DialogId dialog, int32_t id)
{
    auto* button = Find<QAbstractButton>(dialog, id);
    // A disabled control refuses, as it would refuse the player, and nothing is sent.
    if (!button || !button->isEnabled()) {
        return false;
    }
    // click() first toggles a check box or radio button, then emits clicked, which sends
    // kBnClicked to the page.
    button->click();
    return true;
}

bool ChooseListItem(DialogId dialog, int32_t id, int32_t index)
{
    auto* list = Find<QComboBox>(dialog, id);
    if (!list || !list->isEnabled() || index < 0 || index >= list->count()) {
        return false;
    }
    // Signals stay on, so a change of index sends kCbnSelChange. Choosing the item already
    // selected changes nothing and sends nothing, yet answers true.
    list->setCurrentIndex(index);
    return true;
}

bool MoveTrackbar(DialogId dialog, int32_t id, int32_t position)
{
    auto* slider = Find<QSlider>(dialog, id);
    if (!slider || !slider->isEnabled()) {
        return false;
    }
    // QSlider clamps the position; valueChanged, and so kWmHScroll, follows only when the value
    // actually changes.
    slider->setValue(position);
    return true;
}

bool ToggleListViewItem(DialogId dialog, int32_t id, int32_t item)
{
    QListWidgetItem* entry = FindItem(dialog, id, item);
    // Only checkable items can be toggled: those present when EnableListViewCheckBoxes ran, or
    // inserted after it.
    if (!entry || !(entry->flags() & Qt::ItemIsUserCheckable) || !entry->listWidget()->isEnabled()) {
        return false;
    }
    // The flip emits itemChanged, and OnListItemChanged then sends kLvnItemChanged with the item's
    // old and new state images.
    entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

bool TypeDialogItemText(DialogId dialog, int32_t id, const char* sjis)
{
    auto* edit = Find<QLineEdit>(dialog, id);
    if (!edit || !edit->isEnabled() || !sjis) {
        return false;
    }
    // Replaces the whole text at once with signals on, so textChanged sends kEnChange for one
    // change rather than one per character.
    edit->setText(QtFromCp932(sjis));
    return true;
}

}  // namespace platform
