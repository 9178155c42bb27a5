/*
 * Builds the operation page from three parts: a table of controls with one label and drop-down
 * list per input, the set of commands each kind of input offers, and a binding of each list to the
 * gOption field it edits. Assignments rebuilds that binding on each call, so OnInit and OnApply
 * walk the same 21 lists in the same order. OnInit fills each list with its commands' names,
 * keeping the command number as item data, and selects the current command by name. OnApply writes
 * each selected item's data back through the binding.
 */
#include "game/settings/option_page_operate.h"

#include "game/program/command.h"
#include "game/settings/option.h"

#include <span>
#include <vector>

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::kControlRightAligned;
using platform::kNoControlId;

constexpr int16_t kLabelHeight = 10;
constexpr int16_t kDropHeight = 200;

// A right-aligned label and its list on one row of the left half.
#define OPERATE_ROW(text, y, list)                                                              \
    {ControlKind::Label, kNoControlId, text, 10, y, 60, kLabelHeight, kControlRightAligned}, \
        {ControlKind::DropDownList, list, nullptr, 75, y, 90, kDropHeight}
// A function key's label and list on one row of the right half.
#define FUNCTION_ROW(text, width, y, list)                                        \
    {ControlKind::Label, kNoControlId, text, 185, y, width, kLabelHeight}, \
        {ControlKind::DropDownList, list, nullptr, 205, y, 90, kDropHeight}

// Ids run 3001 for the space key, 3011 to 3014 for the mouse, 3021 to 3024 for the pad and 3031 to
// 3042 for F1 to F12. Assignments counts on the last two ranges having no gaps.
const DialogControl kControls[] = {
    {ControlKind::GroupBox, kNoControlId, "キーボード", 5, 5, 165, 35},
    OPERATE_ROW("スペース", 20, 3001),
    {ControlKind::GroupBox, kNoControlId, "マウス", 5, 45, 165, 85},
    OPERATE_ROW("右クリック", 60, 3011),
    OPERATE_ROW("ホイールボタン", 75, 3012),
    OPERATE_ROW("ホイール↑", 95, 3013),
    OPERATE_ROW("ホイール↓", 110, 3014),
    {ControlKind::GroupBox, kNoControlId, "ゲームパッド", 5, 135, 165, 80},
    OPERATE_ROW("ボタン１", 150, 3021),
    OPERATE_ROW("ボタン２", 165, 3022),
    OPERATE_ROW("ボタン３", 180, 3023),
    OPERATE_ROW("ボタン４", 195, 3024),
    {ControlKind::GroupBox, kNoControlId, "ファンクションキー", 175, 5, 125, 210},
    FUNCTION_ROW("F1", 10, 20, 3031),
    FUNCTION_ROW("F2", 10, 35, 3032),
    FUNCTION_ROW("F3", 10, 50, 3033),
    FUNCTION_ROW("F4", 10, 65, 3034),
    FUNCTION_ROW("F5", 10, 85, 3035),
    FUNCTION_ROW("F6", 10, 100, 3036),
    FUNCTION_ROW("F7", 10, 115, 3037),
    FUNCTION_ROW("F8", 10, 130, 3038),
    FUNCTION_ROW("F9", 10, 150, 3039),
    FUNCTION_ROW("F10", 15, 165, 3040),
    FUNCTION_ROW("F11", 15, 180, 3041),
    FUNCTION_ROW("F12", 15, 195, 3042),
};

#undef OPERATE_ROW
#undef FUNCTION_ROW

// The commands each list offers, in order.
constexpr int8_t kSpaceCommands[] = {NEXT, HIDE, LOG};
constexpr int8_t kButtonCommands[] = {MENU, CONFIG, HIDE, LOG, AUTO, SKIP, QSAVE, QLOAD, SAVE, LOAD};
constexpr int8_t kWheelCommands[] = {NEXT, HIDE, LOG, AUTO, SKIP, QSAVE, QLOAD, SAVE, LOAD};
// Only the pad and function-key sets begin with NONE; the space, mouse-button and wheel lists
// always hold a real command.
constexpr int8_t kPadCommands[] = {NONE, OK, CANCEL, HIDE, LOG, AUTO, SKIP, QSAVE, QLOAD, SAVE, LOAD};
constexpr int8_t kFunctionCommands[] = {NONE, HELP, HIDE, LOG, AUTO, SKIP, QSAVE, QLOAD, SAVE, LOAD};

// One list's binding: its id, a reference to the gOption setting it edits, and the commands it
// offers. The reference lets OnApply write through an element it only reads as const.
struct cAssignment {
    int32_t list;
    int8_t& command;
    std::span<const int8_t> offered;
};

constexpr int32_t kFirstPadList = 3021;
constexpr int32_t kFirstFunctionList = 3031;

std::vector<cAssignment> Assignments()
{
    std::vector<cAssignment> assignments = {
        {3001, gOption.CommandSP, kSpaceCommands}, {3011, gOption.CommandRC, kButtonCommands},
        {3012, gOption.CommandCC, kButtonCommands}, {3013, gOption.CommandWU, kWheelCommands},
        {3014, gOption.CommandWD, kWheelCommands},
    };
    // Pad button i maps to list 3021 + i, so button index 2 is list 3023.
    for (int i = 0; i < 4; ++i) {
        assignments.push_back({kFirstPadList + i, gOption.CommandPad[i], kPadCommands});
    }
    // F1 to F12 are CommandF[0] to CommandF[11] on lists 3031 to 3042, so F10 is i = 9 and list
    // 3040.
    for (int i = 0; i < 12; ++i) {
        assignments.push_back({kFirstFunctionList + i, gOption.CommandF[i], kFunctionCommands});
    }
    return assignments;
}

}  // namespace

const platform::DialogTemplate& cOptionPageOperate::Template()
{
    static const platform::DialogTemplate dialog = OptionPageTemplate("操作", 150, 70, kControls);
    return dialog;
}

bool cOptionPageOperate::OnInit()
{
    for (const cAssignment& assignment : Assignments()) {
        for (int8_t command : assignment.offered) {
            // Storing the command number as item data lets GetListValue return it directly,
            // whatever the item's position.
            AddListString(assignment.list, GetCommandName(command), command);
        }
        // Selection goes by name prefix. A stored command outside this list's set falls back to
        // item 0, and OnApply then writes that item's command.
        SelectListString(assignment.list, GetCommandName(assignment.command));
    }
    OnUpdate();
    return true;
}

bool cOptionPageOperate::OnApply()
{
    for (const cAssignment& assignment : Assignments()) {
        // The cast narrows the item data back to the int8_t it was stored from.
        assignment.command = static_cast<int8_t>(GetListValue(assignment.list));
    }
    return true;
}
