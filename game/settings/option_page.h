#pragma once
#include "platform/dialogs/dialog_template.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Every page's template names this dialog font.
inline constexpr const char* kOptionPageFace = "ＭＳ ゴシック";
inline constexpr int32_t kOptionPagePoints = 10;

// A page's template in that font.
template <size_t N>
constexpr platform::DialogTemplate OptionPageTemplate(const char* caption, int16_t width, int16_t height,
                                                      const platform::DialogControl (&controls)[N])
{
    return {caption, width, height, kOptionPageFace, kOptionPagePoints, controls, N};
}

// The base of the settings dialog's pages. A page object lives for one message: the page's
// procedure builds it for the page's window, hands it the message and destroys it again, so
// what lasts lives in the controls or in the dialog's module-level objects.
class cOptionPage {
public:
    explicit cOptionPage(platform::DialogId window) : window(window) {}
    virtual ~cOptionPage() = default;
    cOptionPage(const cOptionPage&) = delete;
    cOptionPage& operator=(const cOptionPage&) = delete;

    // The one dispatcher of every page's messages.
    platform::LResult DialogProc(uint32_t message, platform::WParam wparam, platform::LParam lparam);

    // Before the page is first shown; the result is the procedure's.
    virtual bool OnInit() = 0;
    // The sheet was confirmed; the result is ignored.
    virtual bool OnApply() = 0;
    // A trackbar moved (OnInit calls it too); the result is ignored.
    virtual bool OnUpdate() = 0;
    // A control's action; true marks the page changed.
    virtual bool OnCommand(int32_t id, int32_t code) = 0;
    // A notification other than the sheet's own; true marks the page changed.
    virtual bool OnNotify(int32_t id, const platform::NotifyHeader& header) = 0;
    // After OnApply, and when the sheet is cancelled; the base does nothing.
    virtual bool OnClose();

protected:
    // The page's controls by id; a missing control makes each do nothing (or read 0, "").
    void SetTrackbarRange(int32_t id, int32_t maximum);
    void SetTrackbarPos(int32_t id, int32_t position);
    int32_t GetTrackbarPos(int32_t id);
    // value, when not negative, becomes the new item's data.
    void AddListString(int32_t id, const char* text, int32_t value = -1);
    // The first item that begins with text, else item 0.
    void SelectListString(int32_t id, const char* text);
    void SelectListIndex(int32_t id, int32_t index);
    int32_t GetListIndex(int32_t id);
    // The selected item's data; item 0's when nothing is selected.
    int32_t GetListValue(int32_t id);
    void SetCheck(int32_t id, bool checked);
    bool GetCheck(int32_t id);
    void SetText(int32_t id, const char* text);
    std::string GetText(int32_t id);
    void EnableControl(int32_t id, bool enable);
    bool HasControl(int32_t id);

    const platform::DialogId window;
};
