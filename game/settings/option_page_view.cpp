/*
 * Builds the display page. It holds speed and auto-wait trackbars, font, decoration, screen-mode
 * and effect lists, option check boxes, and a live sample that types two lines at the chosen
 * speeds. gOptionPreview holds the values the sample draws with, so trackbar and list changes
 * reach the sample without touching gOption before OnApply. Page objects last one message, so the
 * sample's font, strips, stopwatch and timers live in a static object. OnInit fills that object
 * and starts two timers that drive StepSample and RestartSample, and OnClose stops the timers.
 * OnApply copies every control into gOption.
 */
#include "game/settings/option_page_view.h"

#include "foundation/str_util.h"
#include "foundation/timer.h"
#include "game/settings/option_view_sample.h"
#include "graphics/font_rasterizer.h"
#include "platform/dialogs/dialog_controls.h"
#include "platform/text/font_service.h"
#include "platform/windows/thread_timer.h"

// The options the sample lines are built on. OnInit copies the needed fields from gOption, and
// OnUpdate and OnCommand change them as controls move.
cOption gOptionPreview;

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::kNoControlId;
using enum cOptionPageView::Control;

// The option check boxes must stay in OptionFlags' order, since code reaches them as kFirstOption
// plus an index.
const DialogControl kControls[] = {
    {ControlKind::GroupBox, kNoControlId, "表示速度", 5, 5, 145, 50},
    {ControlKind::Label, kNoControlId, "未読文章", 15, 20, 35, 10},
    {ControlKind::Label, kNoControlId, "既読文章", 15, 35, 35, 10},
    {ControlKind::Trackbar, kUnreadSpeed, nullptr, 50, 20, 75, 15},
    {ControlKind::Trackbar, kReadSpeed, nullptr, 50, 35, 75, 15},
    {ControlKind::Label, kUnreadSpeedLabel, nullptr, 125, 25, 23, 10},
    {ControlKind::Label, kReadSpeedLabel, nullptr, 125, 40, 23, 10},
    {ControlKind::GroupBox, kNoControlId, "オートモードの待ち時間", 5, 60, 145, 50},
    {ControlKind::Label, kNoControlId, "文字単位", 10, 75, 40, 10},
    {ControlKind::Label, kNoControlId, "ページ単位", 10, 90, 40, 10},
    {ControlKind::Trackbar, kCharWait, nullptr, 50, 75, 75, 15},
    {ControlKind::Trackbar, kPageWait, nullptr, 50, 90, 75, 15},
    {ControlKind::Label, kCharWaitLabel, "0.5", 125, 80, 23, 10},
    {ControlKind::Label, kPageWaitLabel, "0.5", 125, 95, 23, 10},
    {ControlKind::GroupBox, kNoControlId, "フォント", 5, 115, 145, 50},
    {ControlKind::Label, kNoControlId, "フォント", 10, 130, 40, 10},
    {ControlKind::Label, kNoControlId, "修飾", 10, 145, 30, 10},
    {ControlKind::DropDownList, kFontList, nullptr, 45, 130, 100, 135},
    {ControlKind::DropDownList, kDecoration, nullptr, 45, 145, 65, 60},
    {ControlKind::CheckBox, kBold, "太字", 115, 145, 32, 10},
    {ControlKind::GroupBox, kNoControlId, "オプション", 155, 5, 145, 160},
    {ControlKind::Label, kNoControlId, "画面モード", 165, 20, 50, 10},
    {ControlKind::Label, kNoControlId, "画面効果", 165, 40, 50, 10},
    {ControlKind::DropDownList, kScreenMode, nullptr, 215, 20, 65, 45},
    {ControlKind::DropDownList, kEffects, nullptr, 215, 40, 65, 50},
    {ControlKind::CheckBox, 1041, "ポップアップヘルプを表示しない", 165, 65, 130, 10},
    {ControlKind::CheckBox, 1042, "マウスカーソルを隠す", 165, 80, 130, 10},
    {ControlKind::CheckBox, 1043, "カーソルを自動で移動する", 165, 95, 130, 10},
    {ControlKind::CheckBox, 1044, "未読の文章でスキップを停止する", 165, 110, 130, 10},
    {ControlKind::CheckBox, 1045, "選択肢でスキップを解除しない", 165, 125, 130, 10},
    {ControlKind::CheckBox, 1046, "ムービーを再生しない", 165, 140, 130, 10},
    {ControlKind::GroupBox, kNoControlId, "表示サンプル", 5, 170, 295, 45},
    {ControlKind::Surface, kSample, nullptr, 15, 180, 275, 30},
};

// The decoration list's items: none, shadow, outline.
constexpr int32_t kShadowItem = 1;
constexpr int32_t kOutlineItem = 2;
// The screen-mode list has the window item at 0 and full screen at 1.
constexpr int32_t kFullScreenItem = 1;
// The effect list's items: none, the script's own only, all.
constexpr int32_t kNoEffectItem = 0;
constexpr int32_t kEasyEffectItem = 1;
// NoEffect selects item 0, else EasyEffect item 1; with both clear the list shows item 2.
constexpr int32_t kAllEffectsItem = 2;

constexpr const char* kUnreadSampleText = "未読文章 漢字 ひらがな カタカナ １２３";
constexpr const char* kReadSampleText = "既読文章 漢字 ひらがな カタカナ １２３";

// The option check boxes in order, with the flags they set.
uint8_t* OptionFlags(cOption& option, int32_t index)
{
    // Pointers into the option passed in, rebuilt on each call, so one index reaches the same flag
    // in OnInit and OnApply; index must be 0 to 5.
    uint8_t* flags[] = {&option.NoPopupHelp, &option.HideCursor, &option.AutoCursor,
                        &option.SafeSkip,    &option.KeepSkip,   &option.SkipMovie};
    return flags[index];
}
constexpr int32_t kOptionCount = 6;

// What lives between the page's messages: the two sample lines, their font and stopwatch, the
// sheet's timers and the page the sample is shown on.
struct cSampleState {
    // Shared by both lines, so one font change reaches both at once.
    cFontRasterizer font;
    cOptionViewSample unread{gOptionPreview, font};
    cOptionViewSample read{gOptionPreview, font};
    // Time since the last restart; StepSample works out from it how far the typing has gone.
    cTimer sinceRestart;
    // 0 means no timer; OnClose sets both back to it.
    platform::TimerId stepTimer = 0;
    platform::TimerId restartTimer = 0;
    // The page's window at the last OnInit, kept because the timer callbacks have no page object
    // to ask.
    platform::DialogId window = 0;
    // Half the sample surface's height; the unread line is painted at 0 and the read line directly
    // below it.
    int32_t stripHeight = 0;
};

cSampleState& Sample()
{
    // Built on the first call and kept for the rest of the program, across pages and sheets.
    static cSampleState state;
    return state;
}

void PaintStrip(const cOptionViewSample& sample, int32_t y)
{
    const cCanvas& strip = sample.GetCanvas();
    // A strip with no pixels is not painted.
    if (const uint8_t* pixels = strip.GetPixels()) {
        // The row stride is three bytes per pixel times the strip width.
        platform::PaintDialogItem(Sample().window, kSample, 0, y, pixels, strip.GetWidth(), strip.GetHeight(),
                                  strip.GetWidth() * 3);
    }
}

}  // namespace

const platform::DialogTemplate& cOptionPageView::Template()
{
    static const platform::DialogTemplate dialog = OptionPageTemplate("表示", 304, 240, kControls);
    return dialog;
}

bool cOptionPageView::OnInit()
{
    SetTrackbarRange(kUnreadSpeed, static_cast<int32_t>(gOption.SpeedMax));
    SetTrackbarPos(kUnreadSpeed, static_cast<int32_t>(gOption.SpeedNoReaded));
    SetTrackbarRange(kReadSpeed, static_cast<int32_t>(gOption.SpeedMax));
    SetTrackbarPos(kReadSpeed, static_cast<int32_t>(gOption.SpeedReaded));
    SetTrackbarRange(kCharWait, static_cast<int32_t>(gOption.WaitByCharMax));
    SetTrackbarPos(kCharWait, static_cast<int32_t>(gOption.WaitByChar));
    SetTrackbarRange(kPageWait, static_cast<int32_t>(gOption.WaitByPageMax));
    SetTrackbarPos(kPageWait, static_cast<int32_t>(gOption.WaitByPage));

    for (const std::string& family : platform::ListFontFamilies()) {
        AddListString(kFontList, family.c_str());
    }
    // Selected by prefix; a stored font that is not listed leaves item 0 selected.
    SelectListString(kFontList, gOption.GetFontName().c_str());

    for (const char* item : {"なし", "影", "縁取り"}) {
        AddListString(kDecoration, item);
    }
    // Outline wins when both flags are set; with neither, item 0 is chosen.
    SelectListIndex(kDecoration, gOption.FontOutline ? kOutlineItem : gOption.FontShadow ? kShadowItem : 0);
    SetCheck(kBold, gOption.GetFontBold());

    for (const char* item : {"ウィンドウ", "フルスクリーン"}) {
        AddListString(kScreenMode, item);
    }
    SelectListIndex(kScreenMode, gOption.GetScreenMode() ? kFullScreenItem : 0);

    for (const char* item : {"なし", "演出のみ", "全て使用"}) {
        AddListString(kEffects, item);
    }
    SelectListIndex(kEffects, gOption.NoEffect ? kNoEffectItem : gOption.EasyEffect ? kEasyEffectItem : kAllEffectsItem);

    for (int32_t i = 0; i < kOptionCount; ++i) {
        SetCheck(kFirstOption + i, *OptionFlags(gOption, i) != 0);
    }
    // Fills the speed and wait labels from the positions just set and copies the two speeds into
    // gOptionPreview.
    OnUpdate();

    cSampleState& sample = Sample();
    sample.window = window;
    int32_t width = 0;
    int32_t height = 0;
    platform::GetDialogItemSize(window, kSample, width, height);
    // The surface holds two strips stacked; a surface 60 high gives two strips 30 high.
    sample.stripHeight = height / 2;
    // Width is rounded down to a multiple of 4, so 550 becomes 548, and each row of three-byte
    // pixels is then a whole number of four-byte units.
    sample.unread.Create(width / 4 * 4, sample.stripHeight);
    sample.read.Create(width / 4 * 4, sample.stripHeight);
    // Loads both texts and restarts the stopwatch before the timers exist.
    RestartSample();

    // The preview takes only what the sample draws with: decoration, speeds and the font.
    gOptionPreview.FontOutline = gOption.FontOutline;
    gOptionPreview.FontShadow = gOption.FontShadow;
    gOptionPreview.SpeedNoReaded = gOption.SpeedNoReaded;
    gOptionPreview.SpeedReaded = gOption.SpeedReaded;
    // The font's height equals one strip's height.
    sample.font.SetFont(gOption.GetFontName().c_str(), sample.stripHeight, gOption.GetFontBold());

    // The callbacks capture nothing and reach the sample through Sample(), since the page object
    // is gone by the time they fire.
    sample.stepTimer = platform::SetTimer(kStepMs, [](platform::TimerId) { StepSample(); });
    // Every kRestartMs both lines get their texts again and the stopwatch starts over.
    sample.restartTimer = platform::SetTimer(kRestartMs, [](platform::TimerId) { RestartSample(); });
    return true;
}

bool cOptionPageView::OnUpdate()
{
    // 1 up to the top speed, which shows everything at once.
    auto speedLabel = [](int32_t position) {
        // Position p below SpeedMax shows p + 1, so 0 shows "1"; SpeedMax itself shows the instant
        // label.
        return static_cast<uint32_t>(position) < gOption.SpeedMax ? StrFormat("%d", position + 1)
                                                                   : std::string("瞬時");
    };
    const int32_t unread = GetTrackbarPos(kUnreadSpeed);
    SetText(kUnreadSpeedLabel, speedLabel(unread).c_str());
    gOptionPreview.SpeedNoReaded = static_cast<uint32_t>(unread);
    const int32_t read = GetTrackbarPos(kReadSpeed);
    SetText(kReadSpeedLabel, speedLabel(read).c_str());
    gOptionPreview.SpeedReaded = static_cast<uint32_t>(read);

    const int32_t charWait = GetTrackbarPos(kCharWait);
    // Character wait counts hundredths: 5 shows ".05秒", and 0 shows "無し".
    SetText(kCharWaitLabel, charWait != 0 ? StrFormat(".%02d秒", charWait).c_str() : "無し");
    const int32_t pageWait = GetTrackbarPos(kPageWait);
    // Page wait counts tenths: 15 shows "1.5秒".
    SetText(kPageWaitLabel, pageWait != 0 ? StrFormat("%.1f秒", pageWait * 0.1).c_str() : "無し");
    return true;
}

bool cOptionPageView::OnCommand(int32_t id, int32_t code)
{
    switch (id) {
    case kFontList:
    case kBold:
        // The shared case needs this check because each control reports a change with its own
        // code.
        if ((id == kFontList && code == platform::kCbnSelChange) || (id == kBold && code == platform::kBnClicked)) {
            // The sample font follows the list's text and the bold box at once, before anything is
            // applied.
            Sample().font.SetFont(GetText(kFontList).c_str(), Sample().stripHeight, GetCheck(kBold));
            return true;
        }
        return false;
    case kDecoration:
        if (code != platform::kCbnSelChange) {
            return false;
        }
        // Item 0 clears both flags, and no item sets both, so the preview never shows shadow and
        // outline together.
        gOptionPreview.FontShadow = GetListIndex(kDecoration) == kShadowItem;
        gOptionPreview.FontOutline = GetListIndex(kDecoration) == kOutlineItem;
        return true;
    case kScreenMode:
    case kEffects:
        // A change only marks the page; these lists have no preview.
        return code == platform::kCbnSelChange;
    default:
        // The six option boxes mark the page changed only when clicked; any other id returns
        // false.
        return id >= kFirstOption && id < kFirstOption + kOptionCount && code == platform::kBnClicked;
    }
}

bool cOptionPageView::OnApply()
{
    gOption.SpeedNoReaded = static_cast<uint32_t>(GetTrackbarPos(kUnreadSpeed));
    gOption.SpeedReaded = static_cast<uint32_t>(GetTrackbarPos(kReadSpeed));
    gOption.WaitByChar = static_cast<uint32_t>(GetTrackbarPos(kCharWait));
    gOption.WaitByPage = static_cast<uint32_t>(GetTrackbarPos(kPageWait));
    gOption.FontShadow = GetListIndex(kDecoration) == kShadowItem;
    gOption.FontOutline = GetListIndex(kDecoration) == kOutlineItem;
    gOption.SetFont(GetText(kFontList).c_str(), GetCheck(kBold));
    gOption.SetScreenMode(GetListIndex(kScreenMode) == kFullScreenItem);
    gOption.NoEffect = GetListIndex(kEffects) == kNoEffectItem;
    gOption.EasyEffect = GetListIndex(kEffects) == kEasyEffectItem;
    for (int32_t i = 0; i < kOptionCount; ++i) {
        *OptionFlags(gOption, i) = GetCheck(kFirstOption + i) ? 1 : 0;
    }
    return true;
}

bool cOptionPageView::OnClose()
{
    cSampleState& sample = Sample();
    // Both timers stop on apply and on cancel alike, so no callback paints after the sheet closes;
    // zeroing marks them stopped.
    platform::KillTimer(sample.stepTimer);
    platform::KillTimer(sample.restartTimer);
    sample.stepTimer = 0;
    sample.restartTimer = 0;
    return true;
}

void cOptionPageView::StepSample()
{
    cSampleState& sample = Sample();
    const uint32_t elapsed = sample.sinceRestart.GetElapsed();
    // For the first kTypingDelayMs after a restart the lines stay as set; afterwards both advance
    // by the time past the delay, so with a 500 ms delay, 700 ms elapsed advances 200 ms.
    if (elapsed > kTypingDelayMs) {
        // false for the unread line and true for the read line, which are the only differences
        // between the two calls.
        sample.unread.Advance(elapsed - kTypingDelayMs, false);
        sample.read.Advance(elapsed - kTypingDelayMs, true);
    }
    // Painting happens on every tick, during the delay too, so the strips show before the typing
    // begins.
    PaintStrip(sample.unread, 0);
    PaintStrip(sample.read, sample.stripHeight);
}

void cOptionPageView::RestartSample()
{
    cSampleState& sample = Sample();
    sample.unread.SetText(kUnreadSampleText);
    sample.read.SetText(kReadSampleText);
    // The stopwatch restarts last, so the next step counts from the freshly set texts.
    sample.sinceRestart.Restart();
}
