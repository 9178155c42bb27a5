#include "game/boxes/save_box.h"

#include "foundation/sjis.h"
#include "foundation/str_util.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_info.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/program/main_window.h"
#include "graphics/multi_image.h"
#include "graphics/raster/blt.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"
#include "graphics/sprite.h"
#include "platform/dialogs/file_dialog.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kSaveLayout = "sys_if_save.mng";
constexpr const char* kLoadLayout = "sys_if_load.mng";
constexpr const char* kDigitsFile = "sys_if_save_num.mng";
constexpr const char* kBadgeFile = "sys_if_save_new.png";

constexpr const char* kTextFace = "ＭＳ ゴシック";
constexpr int32_t kTextHeight = 20;
constexpr RgbColor kTextColour{92, 57, 29};

constexpr int kSoundButton = 14;

// Slots past this one are never opened on: the screen then starts on the first page.
constexpr int kLastOpeningSlot = 99;
constexpr int kSlotsPerPage = 10;
constexpr int kQuickSaves = 3;

constexpr const char* kEmptyDate = "--/--/--.--:--";
// Where a slot's digits begin inside its rectangle.
constexpr int32_t kDigitsX = 7;
constexpr int32_t kDigitsY = 6;
constexpr int32_t kDigitAdvance = 15;

// The extended slot's file dialog. The filter is its description and pattern, each closed by a
// NUL, and the list by one more: the literal's own terminator.
constexpr char kDialogFilter[] = "セーブデータ(*.sav)\0*.sav;\0";
constexpr const char* kDialogTitle = "拡張セーブ";
constexpr const char* kDialogFolder = ".";
constexpr const char* kDialogExtension = "sav";
// The proposed name fits the dialog's file buffer of 260 bytes with its terminator.
constexpr size_t kDialogNameBytes = 259;

// The gap a separator leaves between digits; 0 for a byte that is drawn.
int32_t SeparatorAdvance(char byte)
{
    switch (byte) {
    case ' ': return 15;
    case '.': return 21;
    case '/': return 14;
    case ':': return 9;
    default: return 0;
    }
}

// text cut to at most bytes, never inside a double-byte character.
std::string CutAtCharacter(const std::string& text, size_t bytes)
{
    size_t end = 0;
    while (end < text.size()) {
        size_t step = IsSjisLead(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + step > bytes) {
            break;
        }
        end += step;
    }
    return text.substr(0, end);
}

std::string NameOf(const char* spot)
{
    return spot ? spot : "";
}

void PlayButtonSound()
{
    cKernelSound::Instance()->PlaySystemSE(kSoundButton);
}

// The display left black, as the screen is when a game was loaded or the player cancelled.
void ClearDisplay()
{
    cScreen& display = cScreen::Instance();
    display.Fill(RgbColor{});
    display.Present(false);
}

}  // namespace

class cSaveBox::impl final : public cSaveBox, public cStateObserver {
public:
    bool Run(int runMode) override
    {
        Close();
        mode = runMode != kLoad;
        bool result = Input();
        Close();
        return result;
    }

    // Switching to saving is offered only when a game could be saved: not on the title screen.
    void OnStateChanged() override
    {
        if (!mode && cKernelSystem::Instance()->GetChapter().empty()) {
            buttons.Hide("SIDE");
        } else {
            buttons.Show("SIDE");
        }
    }

private:
    void Close()
    {
        badge.Clear();
        buttons.Clear();
        slots.Clear();
        layout.Clear();
        digits.Clear();
        cursor.Reset();
        frame.Reset();
    }

    void Open()
    {
        page = 0;
        const int latest = cKernel::Instance()->GetLatestSlot();
        if (latest > 0 && latest <= kLastOpeningSlot) {
            page = latest / kSlotsPerPage;
        }
        badge.Load(kBadgeFile);
        layout.Load(mode ? kSaveLayout : kLoadLayout);
        digits.Load(kDigitsFile);
        cursor = layout.GetImage("CURSOR");
        // An absent picture is one shared by every absent name, which stays as it is.
        if (IsImageReady(cursor)) {
            cursor.SetPosition(0, 0);
        }
        frame = layout.GetImage("FRAME");
        cCanvas::SetTextFont(kTextFace, kTextHeight, false);
        cCanvas::SetTextColor(kTextColour);
        buttons = layout.GetSpotMap();
        buttons.EnableAll();

        const cRect& sample = layout.GetRect("SAMPLE");
        const cRect& chapter = layout.GetRect("CHAPTER");
        infoPanel.x = std::min(sample.x, chapter.x);
        infoPanel.y = std::min(sample.y, chapter.y);
        infoPanel.w = std::max(sample.x + sample.w, chapter.x + chapter.w) - infoPanel.x;
        infoPanel.h = std::max(sample.y + sample.h, chapter.y + chapter.h) - infoPanel.y;
        thumbnailX = sample.x - infoPanel.x;
        thumbnailY = sample.y - infoPanel.y;
        titleX = chapter.x - infoPanel.x;
        titleY = chapter.y - infoPanel.y;
        Refresh();
    }

    // The page as it stands on disk, into the work screen and the slot spots.
    void Refresh()
    {
        cKernel* kernel = cKernel::Instance();
        const int latest = kernel->GetLatestSlot();
        canvas.Fill(RgbColor{});
        canvas.Draw(layout.GetImage("BASE"));
        slots.Clear();
        AddSlot("EX", "", true);
        for (int i = 0; i < kQuickSaves; ++i) {
            const std::string spot = StrFormat("Q%d", i);
            AddNumberedSlot(spot, "  .", -1 - i, !mode, false);
        }
        for (int j = 0; j < kSlotsPerPage; ++j) {
            const std::string spot = StrFormat("F%d", j);
            const int slot = page * kSlotsPerPage + j;
            AddNumberedSlot(spot, StrFormat("%02d.", slot), slot, true, mode);
            if (slot == latest) {
                const cRect& rect = layout.GetRect(spot.c_str());
                canvas.DrawAnchored(badge, rect.x, rect.y, 1);  // its top right at the slot's top left
            }
        }
        slots.EnableAll();
    }

    // A slot with its number and date; a filled one can be chosen when filledEnabled, an empty
    // one when emptyEnabled.
    void AddNumberedSlot(const std::string& spot, std::string text, int slot, bool filledEnabled, bool emptyEnabled)
    {
        cSaveInfo header;
        if (cKernel::Instance()->GetSaveInfo(header, slot)) {
            AddSlot(spot, text + header.date, filledEnabled);
            SetSlotLabel(spot, header);
        } else {
            AddSlot(spot, text + kEmptyDate, emptyEnabled);
        }
    }

    // A slot that can be chosen is an invisible spot over its rectangle that shows the cursor
    // when pointed at.
    void AddSlot(const std::string& spot, const std::string& text, bool enabled)
    {
        const cRect& rect = layout.GetRect(spot.c_str());
        DrawDigits(rect.x + kDigitsX, rect.y + kDigitsY, text);
        if (!enabled) {
            return;
        }
        cCanvas mask;
        mask.Create(1, rect.w, rect.h);
        mask.SetPosition(rect.x, rect.y);
        cCanvas look;
        look.Create(4, rect.w, rect.h);
        look.SetPosition(rect.x, rect.y);
        cImage focus;
        focus.DeepCopy(cursor);
        focus.SetPosition(rect.x, rect.y);
        slots.Add(spot.c_str(), "mask", mask);
        slots.Add(spot.c_str(), "enable", look);
        slots.Add(spot.c_str(), "focus", focus);
    }

    // Separators are gaps the page's background shows; any other byte is the digit picture of
    // that name, or "-" where there is none.
    void DrawDigits(int32_t x, int32_t y, const std::string& text)
    {
        for (char byte : text) {
            if (int32_t gap = SeparatorAdvance(byte)) {
                x += gap;
                continue;
            }
            cImage* digit = &digits.GetImage(std::string(1, byte).c_str());
            if (!IsImageReady(*digit)) {
                digit = &digits.GetImage("-");
            }
            canvas.DrawOffset(*digit, x, y);
            x += kDigitAdvance;
        }
    }

    // The thumbnail and chapter title in the info panel, shown while the slot is pointed at.
    void SetSlotLabel(const std::string& spot, cSaveInfo& header)
    {
        cCanvas label;
        label.Create(4, infoPanel.w, infoPanel.h);
        label.SetPosition(infoPanel.x, infoPanel.y);
        label.DrawOffset(header.thumbnail, thumbnailX, thumbnailY);
        label.DrawText(header.title.c_str(), titleX, titleY);
        slots.Add(spot.c_str(), "label", label);
    }

    bool Input()
    {
        Open();
        OnStateChanged();
        cEvents* events = cEvents::Instance();
        for (;;) {
            if (!events->Poll(GAMEMODE_MODAL)) {
                ClearDisplay();
                return true;
            }
            const CommandId command = events->GetCommand();
            if (command == CANCEL) {
                PlayButtonSound();
                ClearDisplay();
                return true;
            }
            const bool click = command == CLICK;
            // Copied: pressing a button rebuilds the spots the names live in.
            const std::string slot = NameOf(slots.GetHovered());
            const std::string button = NameOf(buttons.GetHovered());
            if (click && PressButton(button)) {
                return true;
            }
            if (click && TakeSlot(slot)) {
                Refresh();
                continue;
            }
            MoveFocus(command, !button.empty());
            Draw();
        }
    }

    // True when the button leaves the screen.
    bool PressButton(const std::string& button)
    {
        if (button.size() < 4) {
            return false;
        }
        const std::string kind = button.substr(0, 4);
        if (kind == "EXIT") {
            PlayButtonSound();
            return true;
        }
        if (kind == "SIDE") {
            PlayButtonSound();
            mode = !mode;
            Open();
        } else if (kind == "PAGE") {
            PlayButtonSound();
            // The one byte after the word: "PAGE1" shows slots 0 to 9.
            const char digit = button.size() > 4 ? button[4] : '\0';
            page = (digit >= '0' && digit <= '9' ? digit - '0' : 0) - 1;
            Refresh();
        }
        return false;
    }

    // Saves or loads the slot named spot ("EX", "Q0".."Q2", "F0".."F9"); false for no slot.
    bool TakeSlot(const std::string& spot)
    {
        if (spot.size() != 2) {
            return false;
        }
        if (spot[0] == 'E') {
            Extended();
            return true;
        }
        const int n = spot[1] - '0';
        const int slot = spot[0] == 'Q' ? -1 - n : page * kSlotsPerPage + n;
        cKernel* kernel = cKernel::Instance();
        if (mode) {
            kernel->Save(slot);
        } else {
            kernel->Load(slot);
        }
        return true;
    }

    // The arrow keys move the focus between the slots and the buttons, and within each.
    void MoveFocus(CommandId command, bool onButton)
    {
        cSpotMap& within = onButton ? buttons : slots;
        cSpotMap& across = onButton ? slots : buttons;
        const char* leftSpot = onButton ? (mode ? "Q0" : "F0") : (mode ? "EXIT" : "PAGE1");
        const char* rightSpot = onButton ? (mode ? "F0" : "Q0") : (mode ? "PAGE1" : "EXIT");
        switch (command) {
        case LEFT: across.SetFocus(leftSpot); break;
        case RIGHT: across.SetFocus(rightSpot); break;
        case UP: within.FocusPrev(); break;
        case DOWN: within.FocusNext(); break;
        default: break;
        }
    }

    void Draw()
    {
        cScreen& display = cScreen::Instance();
        display.Copy(canvas);
        slots.Draw(display);
        slots.DrawHelp(display);
        buttons.Draw(display);
        display.Draw(frame);
        display.Present(true);
    }

    // A slot file anywhere on disk: written from the game, or read into it after the same checks
    // as a slot. False when the dialog was cancelled or the kernel failed.
    bool Extended()
    {
        platform::OpenFileName record;
        record.owner = cMainWindow::Instance()->GetHandle().Get();
        record.filter.assign(kDialogFilter, sizeof kDialogFilter);
        record.filterIndex = 1;
        record.initialDir = kDialogFolder;
        record.title = kDialogTitle;
        record.defaultExt = kDialogExtension;
        cKernel* kernel = cKernel::Instance();
        if (mode) {
            record.file = CutAtCharacter(cKernelSystem::Instance()->GetChapter() + ".sav", kDialogNameBytes);
            record.flags = platform::kOfnOverwritePrompt | platform::kOfnHideReadOnly | platform::kOfnNoChangeDir;
            return platform::GetSaveFileName(record) && kernel->SaveToFile(record.file.c_str());
        }
        record.flags = platform::kOfnHideReadOnly | platform::kOfnNoChangeDir | platform::kOfnFileMustExist;
        return platform::GetOpenFileName(record) && kernel->LoadFromFile(record.file.c_str());
    }

    cScreen& canvas = cScreen::WorkInstance();
    cSpritePlain badge;
    cMultiImage layout;
    cMultiImage digits;
    cImage cursor;
    cImage frame;
    cSpotMap buttons;
    cSpotMap slots;
    int32_t thumbnailX = 0;
    int32_t thumbnailY = 0;
    int32_t titleX = 0;
    int32_t titleY = 0;
    cRect infoPanel;
    bool mode = false;  // true saving, false loading
    int page = 0;
};

cSaveBox* cSaveBox::Instance()
{
    static impl instance;
    return &instance;
}
