#pragma once
#include "platform/dialogs/dialog_template.h"
#include "platform/windows/window_host.h"

#include <cstdint>
#include <string>

// The controls of a built page, found by id (the first control with it). Every call on a page or
// control that does not exist, or on a control of another kind, does nothing and answers false,
// 0, -1 or "". A change made through these calls sends the page nothing. Texts are CP932. Main
// thread only.
namespace platform {

bool HasDialogItem(DialogId dialog, int32_t id);
// Labels, buttons, group boxes, edits; a drop-down list answers the text of its selection.
bool SetDialogItemText(DialogId dialog, int32_t id, const char* sjis);
bool GetDialogItemText(DialogId dialog, int32_t id, std::string& sjis);
bool EnableDialogItem(DialogId dialog, int32_t id, bool enable);
bool IsDialogItemEnabled(DialogId dialog, int32_t id);
// Check boxes and radio buttons.
bool CheckDialogButton(DialogId dialog, int32_t id, bool checked);
bool IsDialogButtonChecked(DialogId dialog, int32_t id);
// Where the control stands on its page, in pixels.
bool GetDialogItemRect(DialogId dialog, int32_t id, int32_t& x, int32_t& y, int32_t& width, int32_t& height);

// Trackbars. A new range moves the position inside it.
bool SetTrackbarRange(DialogId dialog, int32_t id, int32_t minimum, int32_t maximum);
bool SetTrackbarPos(DialogId dialog, int32_t id, int32_t position);
int32_t GetTrackbarPos(DialogId dialog, int32_t id);

// Drop-down lists. Adding an item selects nothing; an item's data starts at 0.
int32_t AddListString(DialogId dialog, int32_t id, const char* sjis);  // the new item's index
int32_t GetListCount(DialogId dialog, int32_t id);
bool SetListItemData(DialogId dialog, int32_t id, int32_t index, intptr_t data);
intptr_t GetListItemData(DialogId dialog, int32_t id, int32_t index);  // -1 outside the list
// Selects the first item whose text begins with the given text, ASCII letters compared without
// case; its index, or -1 with the selection unchanged.
int32_t SelectListString(DialogId dialog, int32_t id, const char* sjis);
// -1 selects nothing.
bool SetListSelection(DialogId dialog, int32_t id, int32_t index);
int32_t GetListSelection(DialogId dialog, int32_t id);  // -1 for none

// List views. Items are appended; with check boxes on, each item's state image is 1 (box off)
// or 2 (box on), and any other image shows an empty box.
bool EnableListViewCheckBoxes(DialogId dialog, int32_t id);
int32_t InsertListViewItem(DialogId dialog, int32_t id, const char* sjis);  // the new item's index
int32_t GetListViewCount(DialogId dialog, int32_t id);
bool SetListViewStateImage(DialogId dialog, int32_t id, int32_t item, uint32_t image);  // 0 to 15
uint32_t GetListViewStateImage(DialogId dialog, int32_t id, int32_t item);

// Surfaces: the size of what they show, and pixels put into it (24-bit rows, blue, green, red,
// top first, stride bytes apart) at (x, y), clipped to the surface, shown at once.
bool GetDialogItemSize(DialogId dialog, int32_t id, int32_t& width, int32_t& height);
bool PaintDialogItem(DialogId dialog, int32_t id, int32_t x, int32_t y, const uint8_t* pixels, int32_t width,
                     int32_t height, int32_t stride);
// What a surface shows now.
bool GetDialogItemPicture(DialogId dialog, int32_t id, Frame& frame);

// A player's actions, for tests and tools: each changes the control as the player would and
// sends the page what the player's action sends.
bool ClickDialogItem(DialogId dialog, int32_t id);                  // buttons, check and radio boxes
bool ChooseListItem(DialogId dialog, int32_t id, int32_t index);    // a drop-down list's item
bool MoveTrackbar(DialogId dialog, int32_t id, int32_t position);
bool ToggleListViewItem(DialogId dialog, int32_t id, int32_t item);  // an item's check box
bool TypeDialogItemText(DialogId dialog, int32_t id, const char* sjis);  // an edit's whole text

}  // namespace platform
