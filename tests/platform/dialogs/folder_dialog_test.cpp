/*
 * Drives platform::BrowseForFolder through its real Qt file dialog and through queued answers,
 * with HoldsMarker as the filter that decides which folders may be chosen. Browse queues a
 * zero-delay timer before the blocking call, so the check runs inside the dialog's event loop,
 * finds the dialog as the active modal widget, acts on it and must close it, by OK or reject, or
 * the call never returns. The fixture's folder holds plain, which the filter refuses, and game,
 * which it takes. The Shift-JIS tests add byte-named folders and point TMPDIR at a second
 * temporary folder so the links the dialog leaves there can be counted.
 */
#include "platform/dialogs/folder_dialog.h"

#include "platform/files/file_system.h"

#include "application_end.h"
#include "environment_variable.h"
#include "platform/file_list_rows.h"
#include "platform/readable_links.h"
#include "platform/text/codepage.h"
#include "shift_jis_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QComboBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Folders that hold a file named "marker" may be chosen.
bool HoldsMarker(const std::string& engineFolder)
{
    // Engine paths use backslashes, so for C:\x\game this checks C:\x\game\marker; only a regular
    // file counts, so a folder named marker would not make its parent acceptable.
    return platform::GetPathKind(engineFolder + "\\marker") == platform::PathKind::File;
}

// Each test gets a fresh TempFolder, and SetUp gives it the two folders every test browses
// between.
class FolderDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder.Utf8("plain"));
        fs::create_directories(folder.Utf8("game"));
        // An empty file is enough, since the filter only checks that the marker exists as a file.
        folder.WriteUtf8("game/marker", "");
    }

    // Runs the dialog and, once it shows, hands it to look.
    bool Browse(const std::function<void(QFileDialog&, QPushButton&)>& look, std::string& chosen)
    {
        QTimer::singleShot(0, [&] {
            // If no QFileDialog is modal here, dialog, box and ok stay null down the chain and the
            // test fails below rather than dereferencing them.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QDialogButtonBox* box = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
            QPushButton* ok = box ? box->button(QDialogButtonBox::Open) : nullptr;
            if (!ok) {
                ADD_FAILURE() << "no folder dialog with an OK button";
                if (dialog) {
                    // Rejecting lets BrowseForFolder return, so a failed lookup ends the test
                    // instead of leaving it blocked in the dialog.
                    dialog->reject();
                }
                return;
            }
            look(*dialog, *ok);
        });
        // The dialog opens on plain, which HoldsMarker refuses, so each test starts with OK
        // disabled.
        return platform::BrowseForFolder(0, "Choose", folder.Engine("plain"), HoldsMarker, chosen);
    }

    TempFolder folder;
};

TEST_F(FolderDialog, OkIsEnabledOnlyOnFoldersTheFilterTakes)
{
    std::string chosen;
    bool taken = Browse(
        [&](QFileDialog& dialog, QPushButton& ok) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose"));
            // The starting folder is plain, which has no marker.
            EXPECT_FALSE(ok.isEnabled()) << "starting folder";
            dialog.setDirectory(QString::fromStdString(folder.Utf8("game")));
            // Events are pumped after each setDirectory so the dialog can re-run the filter before
            // the button's state is read.
            QApplication::processEvents();
            EXPECT_TRUE(ok.isEnabled()) << "folder with the marker";
            dialog.setDirectory(QString::fromStdString(folder.Utf8("plain")));
            QApplication::processEvents();
            EXPECT_FALSE(ok.isEnabled()) << "back without the marker";
            // Qt's own enabling is undone as well.
            ok.setEnabled(true);
            // Forcing the button on is undone at once while plain is shown, so the dialog keeps OK
            // in step with the filter even against outside enabling.
            EXPECT_FALSE(ok.isEnabled());
            dialog.setDirectory(QString::fromStdString(folder.Utf8("game")));
            QApplication::processEvents();
            ok.click();
            // If OK failed to close the dialog, rejecting it keeps the call from hanging; the
            // ASSERT below then catches the false return.
            if (dialog.isVisible()) {
                dialog.reject();
            }
        },
        chosen);
    ASSERT_TRUE(taken);
    EXPECT_EQ(chosen, folder.Engine("game"));
}

TEST_F(FolderDialog, AcceptingARefusedFolderKeepsTheDialogOpen)
{
    std::string chosen;
    bool taken = Browse(
        [&](QFileDialog& dialog, QPushButton&) {
            // As Return in the name field would.
            QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        },
        chosen);
    // The only way out was reject, so nothing is taken.
    EXPECT_FALSE(taken);
}

TEST_F(FolderDialog, QueuedAnswersAreTakenInOrderThroughTheFilter)
{
    // No timer is set, so each BrowseForFolder call takes one queued answer in order instead of a
    // shown dialog; the trailing backslash here must not survive into chosen.
    platform::QueueFolderDialogAnswer(folder.Engine("game\\"));
    platform::QueueFolderDialogAnswer(folder.Engine("plain"));
    platform::QueueFolderDialogAnswer(folder.Engine("missing"));
    platform::QueueFolderDialogCancel();
    std::string chosen;
    ASSERT_TRUE(platform::BrowseForFolder(0, "", "", HoldsMarker, chosen));
    EXPECT_EQ(chosen, folder.Engine("game"));
    // plain is refused by the filter, and that call returns false rather than going on to the next
    // answer.
    EXPECT_FALSE(platform::BrowseForFolder(0, "", "", HoldsMarker, chosen));
    // With no filter, the missing folder still gives false, and the cancel after it gives false
    // too.
    EXPECT_FALSE(platform::BrowseForFolder(0, "", "", nullptr, chosen));
    EXPECT_FALSE(platform::BrowseForFolder(0, "", "", nullptr, chosen));
}

// A folder named in Shift-JIS bytes, which Qt's own list cannot show, is offered in the side bar
// under its Shift-JIS reading, and chosen there it is the folder itself, whatever its trail bytes.
// Nothing of the links that show it stays after the dialog.
TEST_F(FolderDialog, FolderNamedInShiftJisBytesIsOfferedAndChosenAsItself)
{
    for (const ShiftJisName& name : kShiftJisNames) {
        // kShiftJisNames is walked one name at a time; SCOPED_TRACE tags any failure with that
        // name's label.
        SCOPED_TRACE(name.label);
        const std::string sjis = name.bytes;
        std::string reading;
        // reading is the UTF-8 form of the raw bytes; it is what the side bar entry is matched
        // against below.
        ASSERT_TRUE(platform::Cp932ToUtf8(sjis, reading));
        fs::create_directories(folder.Utf8(sjis));
        folder.WriteUtf8(sjis + "/marker", "");
        TempFolder temporary;
        // TMPDIR is pointed at a fresh folder for this iteration, so any links the dialog makes
        // land there and LinkFolders can count what is left once it closes.
        const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
        std::string chosen;
        bool taken = Browse(
            [&](QFileDialog& dialog, QPushButton& ok) {
                dialog.setDirectory(QString::fromStdString(folder.Utf8()));
                QApplication::processEvents();
                QUrl offered;
                for (const QUrl& place : dialog.sidebarUrls()) {
                    // The last side bar URL whose file name equals the UTF-8 reading is kept; an
                    // empty URL means none matched.
                    if (place.fileName() == QString::fromStdString(reading)) {
                        offered = place;
                    }
                }
                EXPECT_FALSE(offered.isEmpty()) << "not in the side bar";
                dialog.setDirectory(offered.toLocalFile());
                QApplication::processEvents();
                EXPECT_TRUE(ok.isEnabled());
                ok.click();
                if (dialog.isVisible()) {
                    dialog.reject();
                }
            },
            chosen);
        ASSERT_TRUE(taken);
        std::string expected;
        // The expected result is the engine path of the real byte-named folder, not of the side
        // bar link it was reached through.
        ASSERT_TRUE(platform::ToEnginePath(folder.Utf8(sjis), expected));
        EXPECT_EQ(chosen, expected);
        EXPECT_EQ(LinkFolders(temporary), 0) << "links stay";
    }
}

// Up from a folder named in Shift-JIS bytes inside another such folder (ア within ア): the dialog
// goes to that outer folder, itself through a link of its own, its address bar reading as the
// real path reads, and it is chosen as itself; then up again to the real folder that holds it.
// No folder the dialog shows lies in the private folder of its links but through a link.
TEST_F(FolderDialog, UpFromAFolderNamedInShiftJisLeadsToItsRealParent)
{
    for (const ShiftJisName& name : kShiftJisNames) {
        SCOPED_TRACE(name.label);
        const std::string sjis = name.bytes;
        std::string reading;
        ASSERT_TRUE(platform::Cp932ToUtf8(sjis, reading));
        // The inner folder has the same byte name as the outer one, and only the outer one holds a
        // marker, so only it can be chosen.
        fs::create_directories(folder.Utf8(sjis + "/" + sjis));
        folder.WriteUtf8(sjis + "/marker", "");
        TempFolder temporary;
        const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
        std::string inner;
        ASSERT_TRUE(platform::ToEnginePath(folder.Utf8(sjis + "/" + sjis), inner));
        QStringList shown;
        std::string outerAddress;
        std::string topAddress;
        std::string chosen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            // Every root path the dialog's model moves to is recorded, so the check after the
            // dialog can look at each folder that was shown.
            QObject::connect(dialog->findChild<QFileSystemModel*>(), &QFileSystemModel::rootPathChanged,
                             [&](const QString& path) { shown << path; });
            auto* up = dialog->findChild<QToolButton*>(QStringLiteral("toParentButton"));
            auto* bar = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
            up->click();
            QApplication::processEvents();
            // The address bar is read after each Up; it must read as the real path with the UTF-8
            // reading in place of the raw bytes.
            outerAddress = bar->currentText().toStdString();
            EXPECT_EQ(dialog->directory().dirName().toStdString(), reading);
            up->click();
            QApplication::processEvents();
            topAddress = bar->currentText().toStdString();
            EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder.Utf8());
            // Back down through the side bar's entry, and chosen there.
            for (const QUrl& place : dialog->sidebarUrls()) {
                if (place.fileName().toStdString() == reading) {
                    dialog->setDirectory(place.toLocalFile());
                }
            }
            QApplication::processEvents();
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        // The dialog opens in the inner folder, so the first Up must lead to the outer byte-named
        // folder.
        ASSERT_TRUE(platform::BrowseForFolder(0, "Choose", inner, HoldsMarker, chosen));
        EXPECT_EQ(outerAddress, folder.Utf8(reading));
        EXPECT_EQ(topAddress, folder.Utf8());
        std::string expected;
        ASSERT_TRUE(platform::ToEnginePath(folder.Utf8(sjis), expected));
        EXPECT_EQ(chosen, expected);
        const QString base = QString::fromStdString(temporary.Utf8()) + u'/';
        for (const QString& path : shown) {
            // A shown path inside the private link folder passes only if it has at least three
            // parts after the base; with base /t/ a path /t/a/b splits into 2 and fails, while
            // /t/a/b/c gives 3 and passes.
            EXPECT_FALSE(path.startsWith(base) && path.mid(base.size()).split(u'/').size() < 3)
                << "the private folder: " << path.toStdString();
        }
        EXPECT_EQ(LinkFolders(temporary), 0) << "links stay";
    }
}

}  // namespace

// The folder list is Japanese whatever the locale, as the file dialog's is.
TEST_F(FolderDialog, FolderListSpeaksJapaneseWhateverTheLocale)
{
    // Seconds since the epoch times 1000000000, so SetModifiedTime is given nanoseconds; the
    // QDateTime is read in local time, matching the local time the list shows.
    const int64_t when = QDateTime(QDate(2024, 3, 5), QTime(7, 8)).toSecsSinceEpoch() * 1000000000;
    ASSERT_TRUE(platform::SetModifiedTime(folder.Engine("game"), when));
    std::map<std::string, std::vector<std::string>> rows;
    std::string chosen;
    Browse(
        [&](QFileDialog& dialog, QPushButton&) {
            dialog.setDirectory(QString::fromStdString(folder.Utf8()));
            // rows maps each named entry to its list cells; the dialog is rejected right after,
            // since only the list is checked.
            rows = ReadFileList(dialog, {"game"});
            dialog.reject();
        },
        chosen);
    ASSERT_EQ(rows.count("game"), 1u);
    // The size cell is empty for a folder, and a single-digit hour shows with no leading zero, as
    // 7:08.
    EXPECT_EQ(rows["game"], std::vector<std::string>({"", "フォルダ", "2024/03/05 7:08"}));
}

// The folder list's columns fit their Japanese dates and types, as the file dialog's do.
TEST_F(FolderDialog, FolderListColumnsFitWhatTheyShow)
{
    // An hour of 18 gives a two-digit time, the widest form the date column has to fit.
    const int64_t when = QDateTime(QDate(2024, 12, 25), QTime(18, 38)).toSecsSinceEpoch() * 1000000000;
    ASSERT_TRUE(platform::SetModifiedTime(folder.Engine("game"), when));
    std::map<std::string, std::vector<std::string>> rows;
    std::string shortfalls;
    std::string chosen;
    Browse(
        [&](QFileDialog& dialog, QPushButton&) {
            dialog.setDirectory(QString::fromStdString(folder.Utf8()));
            rows = ReadFileList(dialog, {"game", "plain"});
            shortfalls = FileListShortfalls(dialog);
            dialog.reject();
        },
        chosen);
    ASSERT_EQ(rows.count("game"), 1u);
    EXPECT_EQ(rows["game"][2], "2024/12/25 18:38");
    // An empty report from FileListShortfalls is the passing case, meaning no column is too narrow
    // for what it shows.
    EXPECT_EQ(shortfalls, "");
}
