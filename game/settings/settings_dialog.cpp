/*
 * Opens the settings property sheet and brackets it with the sound kernel's state. The channels
 * are serialized into a save object before the sheet runs and loaded back after it closes. Each of
 * the four pages gets a dialog procedure that builds a fresh page object for every message.
 * gOption is saved after the sheet returns, whatever its result.
 */
#include "game/settings/settings_dialog.h"

#include "foundation/save.h"
#include "game/kernel/kernel_sound.h"
#include "game/program/main_window.h"
#include "game/settings/option.h"
#include "game/settings/option_page_operate.h"
#include "game/settings/option_page_sound.h"
#include "game/settings/option_page_version.h"
#include "game/settings/option_page_view.h"
#include "platform/dialogs/property_sheet.h"

namespace {

// The sound kernel's channels are kept here while the sheet is open.
constexpr const char* kSoundState = "STATE";

// Each message of a page goes to a page object made for it alone.
template <class Page>
platform::LResult PageProc(platform::DialogId window, uint32_t message, platform::WParam wparam,
                           platform::LParam lparam)
{
    // The page object lives for this one message only, so any state a page needs across messages
    // must be held outside it.
    Page page(window);
    return page.DialogProc(message, wparam, lparam);
}

}  // namespace

bool OpenSettingsDialog(int startPage)
{
    cSave state;
    // In saving mode, the kernel's current channels are written under kSoundState.
    state.SetLoading(false);
    state.SerializeChild(kSoundState, *cKernelSound::Instance());

    const platform::SheetPage pages[] = {
        {&cOptionPageView::Template(), &PageProc<cOptionPageView>},
        {&cOptionPageSound::Template(), &PageProc<cOptionPageSound>},
        {&cOptionPageOperate::Template(), &PageProc<cOptionPageOperate>},
        {&cOptionPageVersion::Template(), &PageProc<cOptionPageVersion>},
    };
    platform::SheetHeader header;
    header.parent = cMainWindow::Instance()->GetHandle().Get();
    header.caption = "設定";
    header.pages = pages;
    header.pageCount = static_cast<int32_t>(std::size(pages));
    header.startPage = startPage;
    // A negative result from the sheet means it could not be shown. Zero or more counts as shown,
    // whether confirmed or cancelled.
    const bool shown = platform::PropertySheet(header) >= 0;

    gOption.Save();
    // Loading the snapshot back restores what played before the sheet opened, replacing any test
    // sounds the pages started.
    state.SetLoading(true);
    state.SerializeChild(kSoundState, *cKernelSound::Instance());
    return shown;
}
