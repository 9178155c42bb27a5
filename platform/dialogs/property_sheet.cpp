/*
 * Runs a modal tabbed sheet on a Qt dialog and keeps each open sheet in a process-wide table keyed
 * by id, so page procedures, tab and button signals and the test functions reach a sheet only
 * through its id. PropertySheet fills the table entry, builds the start page, then builds other
 * pages as their tabs are first selected. Confirming sends kPsnApply to every built page before
 * accepting; any other close sends kPsnReset to them after exec returns. Built pages are removed
 * and the entry erased before PropertySheet returns, so the lookup functions then find nothing.
 */
#include "platform/dialogs/property_sheet.h"

#include "platform/dialogs/button_texts.h"
#include "platform/dialogs/dialog_builder.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace platform {

namespace {

struct Sheet {
    QDialog* dialog = nullptr;  // lives on PropertySheet's stack
    QTabWidget* tabs = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    std::vector<SheetPage> pages;
    std::vector<DialogId> built;  // 0 until the page is first shown
};

struct Sheets {
    std::map<SheetId, Sheet> open;
    // Starts at 1 so that 0 can mean no sheet; each sheet takes the next value.
    SheetId next = 1;
    SheetHook* hook = nullptr;
};

Sheets& GetSheets()
{
    // Allocated once and never deleted, so no destructor of the table runs at exit.
    static Sheets* sheets = new Sheets;
    return *sheets;
}

Sheet* Find(SheetId sheet)
{
    auto& open = GetSheets().open;
    auto it = open.find(sheet);
    // The pointer stays valid until that entry is erased, as map entries do not move when others
    // are inserted or erased.
    return it == open.end() ? nullptr : &it->second;
}

void Notify(DialogId page, int32_t code)
{
    NotifyHeader header;
    header.from = page;
    header.code = code;
    // The header is passed by address and lives only for the duration of this call.
    SendToDialog(page, kWmNotify, 0, reinterpret_cast<LParam>(&header));
}

// The page is built and initialised the first time it is shown.
void BuildPage(SheetId id, int32_t index)
{
    Sheet* sheet = Find(id);
    // Calls for a closed sheet, an index out of range or a page already built do nothing, so the
    // tab signal may call this freely.
    if (!sheet || index < 0 || index >= static_cast<int32_t>(sheet->pages.size()) || sheet->built[index]) {
        return;
    }
    const SheetPage& page = sheet->pages[index];
    const DialogId dialog = BuildDialogPage(*page.dialog, page.proc, id, sheet->tabs->widget(index));
    // Recorded before kWmInitDialog, so GetSheetPage already returns this page while its procedure
    // initialises it.
    sheet->built[index] = dialog;
    SendToDialog(dialog, kWmInitDialog, 0, 0);
}

// Copied first: a page's procedure may do anything, the sheet's table included.
std::vector<DialogId> BuiltPages(SheetId id)
{
    std::vector<DialogId> pages;
    if (Sheet* sheet = Find(id)) {
        for (DialogId page : sheet->built) {
            if (page) {
                pages.push_back(page);
            }
        }
    }
    return pages;
}

void Confirm(SheetId id)
{
    for (DialogId page : BuiltPages(id)) {
        Notify(page, kPsnApply);
    }
    // Looked up again, as the notifications above ran page procedures.
    if (Sheet* sheet = Find(id)) {
        sheet->dialog->accept();
    }
}

}  // namespace

int32_t PropertySheet(const SheetHeader& header)
{
    if (!header.pages || header.pageCount <= 0) {
        return -1;
    }
    for (int32_t i = 0; i < header.pageCount; ++i) {
        if (!header.pages[i].dialog || !header.pages[i].proc) {
            return -1;
        }
    }
    EnsureApplication();
    Sheets& sheets = GetSheets();
    // Post-increment: the first sheet gets id 1, the next 2.
    const SheetId id = sheets.next++;

    QDialog dialog(GetWindowWidget(header.parent));
    dialog.setWindowTitle(QtFromCp932(header.caption ? header.caption : ""));
    dialog.setWindowModality(Qt::ApplicationModal);
    const DialogTemplate& first = *header.pages[0].dialog;
    dialog.setFont(DialogFont(first.fontFace, first.pointSize));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* tabs = new QTabWidget(&dialog);
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(&dialog);
    layout->addWidget(buttons);

    // Entered before any page is built, since BuildPage finds the sheet by its id.
    Sheet& sheet = sheets.open[id];
    sheet.dialog = &dialog;
    sheet.tabs = tabs;
    sheet.ok = buttons->addButton(QString::fromUtf8(kButtonOk), QDialogButtonBox::AcceptRole);
    sheet.cancel = buttons->addButton(QString::fromUtf8(kButtonCancel), QDialogButtonBox::RejectRole);
    sheet.pages.assign(header.pages, header.pages + header.pageCount);
    sheet.built.assign(sheet.pages.size(), 0);
    // Every page takes the size of the largest, as its controls may reach past its own.
    QSize size;
    for (const SheetPage& page : sheet.pages) {
        size = size.expandedTo(DialogPixelSize(*page.dialog));
    }
    for (const SheetPage& page : sheet.pages) {
        auto* holder = new QWidget;
        holder->setFixedSize(size);
        tabs->addTab(holder, QtFromCp932(page.dialog->caption ? page.dialog->caption : ""));
    }
    // The handlers capture only the id, so they do nothing once the sheet's entry is gone.
    QObject::connect(buttons, &QDialogButtonBox::accepted, [id] { Confirm(id); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // With three pages, a startPage of 5 or -1 opens page 0.
    const int32_t start = header.startPage >= 0 && header.startPage < header.pageCount ? header.startPage : 0;
    BuildPage(id, start);
    tabs->setCurrentIndex(start);
    // Connected after the start page is current, so selecting it does not call BuildPage a second
    // time.
    QObject::connect(tabs, &QTabWidget::currentChanged, [id](int index) { BuildPage(id, index); });

    if (SheetHook* hook = sheets.hook) {
        QPointer<QDialog> shown(&dialog);
        // Fires from exec's event loop, with the dialog as context. The hook may itself close the
        // sheet, so the QPointer and the visibility check keep reject from running on a dialog
        // already closed.
        QTimer::singleShot(0, &dialog, [hook, id, shown] {
            hook->OnSheetShown(id);
            if (shown && shown->isVisible()) {
                shown->reject();
            }
        });
    }
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (!confirmed) {
        for (DialogId page : BuiltPages(id)) {
            Notify(page, kPsnReset);
        }
    }
    // Runs after the kPsnReset notices, so each page hears of the cancel before it is removed.
    for (DialogId page : BuiltPages(id)) {
        RemoveDialogPage(page);
    }
    sheets.open.erase(id);
    return confirmed ? 1 : 0;
}

void PropSheetChanged(DialogId page)
{
    if (DialogPageRecord* record = FindDialogPage(page)) {
        record->changed = true;
    }
}

bool IsPageChanged(DialogId page)
{
    DialogPageRecord* record = FindDialogPage(page);
    return record && record->changed;
}

void SetSheetHook(SheetHook* hook)
{
    GetSheets().hook = hook;
}

SheetId GetNewestSheet()
{
    const auto& open = GetSheets().open;
    // Ids only grow, and the map is ordered by id, so its last key is the sheet opened most
    // recently.
    return open.empty() ? 0 : open.rbegin()->first;
}

DialogId GetSheetPage(SheetId id, int32_t index)
{
    Sheet* sheet = Find(id);
    if (!sheet || index < 0 || index >= static_cast<int32_t>(sheet->built.size())) {
        return 0;
    }
    // Holds 0 for a page whose tab has not been shown yet.
    return sheet->built[index];
}

int32_t GetSheetCurrentPage(SheetId id)
{
    Sheet* sheet = Find(id);
    return sheet ? sheet->tabs->currentIndex() : -1;
}

bool SelectSheetPage(SheetId id, int32_t index)
{
    Sheet* sheet = Find(id);
    if (!sheet || index < 0 || index >= sheet->tabs->count()) {
        return false;
    }
    sheet->tabs->setCurrentIndex(index);
    return true;
}

bool PressSheetButton(SheetId id, int32_t button)
{
    Sheet* sheet = Find(id);
    if (!sheet || (button != kIdOk && button != kIdCancel)) {
        return false;
    }
    (button == kIdOk ? sheet->ok : sheet->cancel)->click();
    return true;
}

bool GrabSheet(SheetId id, Frame& frame)
{
    Sheet* sheet = Find(id);
    if (!sheet) {
        return false;
    }
    ImageToFrame(sheet->dialog->grab().toImage(), frame);
    return true;
}

}  // namespace platform
