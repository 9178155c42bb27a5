/*
 * Builds the dialog pages that the property-sheet tests run. A single control list holding every
 * control kind, all with CP932 text, is shared by three page templates that differ only in caption
 * and size. RecordingProc appends each message a page receives to a shared log, unpacking
 * notification codes and list-view state changes. ScriptedSheet installs itself as the sheet hook,
 * clears that log, builds the pages and runs the sheet, calling its script once the sheet is
 * shown. Tests then read Log() to see what each page received.
 */
#pragma once
#include "application_end.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/property_sheet.h"
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Pages of every control kind and a procedure that writes down what each page receives.
namespace dialog_fixture {

using namespace platform;

// The CP932 bytes of a UTF-8 text; the platform's tests are compiled without the Shift-JIS
// literal charset.
inline const char* Sjis(const char* utf8)
{
    // A deque keeps earlier strings in place as new ones are pushed, so every returned pointer
    // stays valid for the rest of the program. The result is stored even when the conversion
    // fails, and that failure is reported through EXPECT_TRUE.
    static std::deque<std::string> kept;  // stable addresses for templates
    std::string out;
    EXPECT_TRUE(Utf8ToCp932(utf8, out)) << utf8;
    kept.push_back(out);
    return kept.back().c_str();
}

inline const char* Gothic()
{
    // Converted once on first use and reused by all three page templates.
    static const char* face = Sjis("ＭＳ ゴシック");
    return face;
}

enum : int32_t {
    kLeftLabel = 10,
    kRightLabel = 11,
    kGreyLabel = 12,
    kButton = 20,
    kCheck = 21,
    kRadioA = 22,
    kRadioB = 23,
    kSlider = 30,
    kList = 40,
    kListView = 50,
    kEdit = 60,
    kSurface = 70,
};

inline const DialogControl* Controls(size_t& count)
{
    // Static so that the templates can point into it. The group box takes no id. The grey label's
    // text is plain ASCII and is not converted.
    static const DialogControl controls[] = {
        {ControlKind::GroupBox, kNoControlId, Sjis("枠"), 5, 5, 150, 120},
        {ControlKind::Label, kLeftLabel, Sjis("左寄せ"), 10, 20, 40, 8},
        {ControlKind::Label, kRightLabel, Sjis("右寄せ:"), 10, 30, 40, 8, kControlRightAligned},
        {ControlKind::Label, kGreyLabel, "SSE2", 60, 30, 20, 8, kControlDisabled},
        {ControlKind::Button, kButton, Sjis("テスト"), 10, 45, 30, 10},
        {ControlKind::CheckBox, kCheck, Sjis("太字"), 50, 45, 32, 10},
        {ControlKind::RadioButton, kRadioA, "A", 90, 45, 20, 10},
        {ControlKind::RadioButton, kRadioB, "B", 115, 45, 20, 10},
        {ControlKind::Trackbar, kSlider, nullptr, 10, 60, 75, 15},
        {ControlKind::DropDownList, kList, nullptr, 90, 60, 60, 60},
        {ControlKind::ListView, kListView, nullptr, 160, 5, 90, 80},
        {ControlKind::Edit, kEdit, "typed", 10, 80, 60, 12},
        {ControlKind::Surface, kSurface, nullptr, 10, 100, 100, 20},
    };
    count = sizeof controls / sizeof controls[0];
    return controls;
}

inline const DialogTemplate& PageTemplate(int32_t index)
{
    // Built once on first use. All pages share one control list and differ in caption, width and
    // height.
    static const std::vector<DialogTemplate> pages = [] {
        size_t count = 0;
        const DialogControl* controls = Controls(count);
        return std::vector<DialogTemplate>{
            {Sjis("表示"), 260, 130, Gothic(), 10, controls, count},
            {Sjis("サウンド"), 200, 100, Gothic(), 10, controls, count},
            {Sjis("操作"), 150, 70, Gothic(), 10, controls, count},
        };
    }();
    // Not bounds-checked, so index must be 0, 1 or 2.
    return pages[index];
}

struct Received {
    DialogId dialog;
    uint32_t message;
    WParam wparam;
    int32_t code;  // of a notification
    int32_t item;  // of a list view notification
    uint32_t newState;
    uint32_t oldState;
};

inline std::vector<Received>& Log()
{
    static std::vector<Received> log;
    return log;
}

inline LResult RecordingProc(DialogId dialog, uint32_t message, WParam wparam, LParam lparam)
{
    // item starts at -1 so that entries which are not list-view changes are not mistaken for item
    // 0.
    Received r{dialog, message, wparam, 0, -1, 0, 0};
    if (message == kWmNotify) {
        const auto* header = reinterpret_cast<const NotifyHeader*>(lparam);
        r.code = header->code;
        // Only an item-changed notification is read as the larger ListViewNotify. For any other
        // code, only the header's fields are read.
        if (header->code == kLvnItemChanged) {
            const auto* change = reinterpret_cast<const ListViewNotify*>(lparam);
            r.item = change->item;
            r.newState = change->newState;
            r.oldState = change->oldState;
        }
    }
    Log().push_back(r);
    return 1;
}

// Runs a sheet of the three pages with a test standing in for the player.
class ScriptedSheet final : public SheetHook {
public:
    // The constructor installs the hook and the destructor clears it. Destroying one ScriptedSheet
    // therefore clears the hook even if another was installed after it.
    explicit ScriptedSheet(std::function<void(SheetId)> script) : script(std::move(script)) { SetSheetHook(this); }
    ~ScriptedSheet() { SetSheetHook(nullptr); }
    void OnSheetShown(SheetId sheet) override { script(sheet); }

    int32_t Run(int32_t startPage, int32_t pageCount = 3)
    {
        // Cleared first so the log holds only this run's messages.
        Log().clear();
        std::vector<SheetPage> pages;
        for (int32_t i = 0; i < pageCount; ++i) {
            pages.push_back(SheetPage{&PageTemplate(i), &RecordingProc});
        }
        SheetHeader header;
        header.caption = Sjis("設定");
        // The header points into pages, which lives until PropertySheet returns.
        header.pages = pages.data();
        header.pageCount = pageCount;
        header.startPage = startPage;
        // pageCount must be at most 3, the number of templates PageTemplate has.
        return PropertySheet(header);
    }

private:
    std::function<void(SheetId)> script;
};

}  // namespace dialog_fixture
