#include "platform/dialogs/file_dialog.h"

#include "platform/files/file_system.h"
#include "platform/text/codepage.h"

#include "application_end.h"
#include "environment_variable.h"
#include "platform/file_list_rows.h"
#include "platform/readable_links.h"
#include "shift_jis_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Sjis(const std::string& utf8)
{
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

// A record as the save screen fills one: two filters, the second a catch-all.
platform::OpenFileName Record(const std::string& initialDir, uint32_t flags)
{
    platform::OpenFileName record;
    record.filter = Sjis("セーブデータ(*.sav)") + std::string("\0*.sav;\0", 8) + Sjis("すべて") +
                    std::string("\0*.a; *.b\0\0", 11);
    record.filterIndex = 1;
    record.initialDir = initialDir;
    record.title = Sjis("拡張セーブ");
    record.flags = flags;
    record.defaultExt = "sav";
    return record;
}

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder.Utf8("sub"));
        folder.WriteUtf8("there.sav", "x");
    }

    // Runs the dialog and, once it shows, hands it to look, which must close it.
    bool Show(bool saving, platform::OpenFileName& record, const std::function<void(QFileDialog&)>& look)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog shows";
                return;
            }
            look(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        return saving ? platform::GetSaveFileName(record) : platform::GetOpenFileName(record);
    }

    TempFolder folder;
};

TEST_F(FileDialog, SavingShowsTheTitleFiltersFolderAndProposedNameAndAsksBeforeReplacing)
{
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnOverwritePrompt | platform::kOfnHideReadOnly |
                                                                platform::kOfnNoChangeDir);
    record.file = Sjis("第一章.sav");
    bool chosen = Show(true, record, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("拡張セーブ"));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList({QStringLiteral("セーブデータ(*.sav)"), QStringLiteral("すべて (*.a *.b)")}));
        EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("セーブデータ(*.sav)"));
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(folder.Utf8()));
        ASSERT_EQ(dialog.selectedFiles().size(), 1);
        EXPECT_EQ(dialog.selectedFiles().first(), QString::fromStdString(folder.Utf8("第一章.sav")));
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("sav"));
        dialog.selectFile(QStringLiteral("書き出し"));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(record.file, folder.Engine(Sjis("書き出し.sav")));
}

TEST_F(FileDialog, SavingWithoutThePromptReplacesWithoutAsking)
{
    platform::OpenFileName record = Record(folder.Engine(), 0);
    Show(true, record, [](QFileDialog& dialog) { EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite)); });
}

TEST_F(FileDialog, ReadingOffersExistingFilesFromTheChosenFilter)
{
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnFileMustExist);
    record.filterIndex = 2;
    bool chosen = Show(false, record, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("すべて (*.a *.b)"));
        dialog.selectFile(QString::fromStdString(folder.Utf8("there.sav")));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(record.file, folder.Engine("there.sav"));
}

TEST_F(FileDialog, ACancelledDialogChoosesNothing)
{
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnFileMustExist);
    EXPECT_FALSE(Show(false, record, [](QFileDialog& dialog) { dialog.reject(); }));
}

TEST_F(FileDialog, QueuedAnswersAreCountedUntilTaken)
{
    platform::QueueFileDialogCancel();
    platform::QueueFileDialogAnswer(folder.Engine("new.sav"));
    EXPECT_EQ(platform::QueuedFileDialogAnswers(), 2u);
    platform::OpenFileName record = Record("", 0);
    EXPECT_FALSE(platform::GetSaveFileName(record));
    EXPECT_EQ(platform::QueuedFileDialogAnswers(), 1u);
    EXPECT_TRUE(platform::GetSaveFileName(record));
    EXPECT_EQ(platform::QueuedFileDialogAnswers(), 0u);
}

TEST_F(FileDialog, QueuedAnswersAreTakenAsTypedIntoTheDialog)
{
    struct Case {
        const char* what;
        bool saving;
        uint32_t flags;
        std::string answer;  // "" cancels
        std::string chosen;  // "" when the dialog ends as cancelled
    };
    const Case cases[] = {
        {"a new file", true, platform::kOfnOverwritePrompt, folder.Engine("new.sav"), folder.Engine("new.sav")},
        {"the default extension", true, 0, folder.Engine("sub\\plain"), folder.Engine("sub\\plain.sav")},
        {"a replace, confirmed", true, platform::kOfnOverwritePrompt, folder.Engine("there.sav"),
         folder.Engine("there.sav")},
        {"a missing folder", true, 0, folder.Engine("gone\\x.sav"), ""},
        {"a folder for a file", true, 0, folder.Engine("sub.sav"), ""},
        {"an existing file", false, platform::kOfnFileMustExist, folder.Engine("there"), folder.Engine("there.sav")},
        {"a missing file", false, platform::kOfnFileMustExist, folder.Engine("missing.sav"), ""},
        {"a missing file, allowed", false, 0, folder.Engine("missing.sav"), folder.Engine("missing.sav")},
        {"a cancel", false, 0, "", ""},
    };
    fs::create_directories(folder.Utf8("sub.sav"));
    for (const Case& c : cases) {
        if (c.answer.empty()) {
            platform::QueueFileDialogCancel();
        } else {
            platform::QueueFileDialogAnswer(c.answer);
        }
        platform::OpenFileName record = Record("", c.flags);
        bool chosen = c.saving ? platform::GetSaveFileName(record) : platform::GetOpenFileName(record);
        EXPECT_EQ(chosen, !c.chosen.empty()) << c.what;
        if (chosen) {
            EXPECT_EQ(record.file, c.chosen) << c.what;
        }
    }
}

TEST_F(FileDialog, ARelativeAnswerIsFoundFromTheDialogsFolder)
{
    platform::QueueFileDialogAnswer("relative.sav");
    platform::OpenFileName record = Record(folder.Engine("sub"), 0);
    ASSERT_TRUE(platform::GetSaveFileName(record));
    EXPECT_EQ(record.file, folder.Engine("sub\\relative.sav"));

    platform::QueueFileDialogAnswer("relative.sav");
    record = Record("", 0);
    ASSERT_TRUE(platform::GetSaveFileName(record)) << "the current folder";
    std::string expected;
    ASSERT_TRUE(platform::ToEnginePath(fs::absolute("relative.sav").string(), expected));
    EXPECT_EQ(record.file, expected);
}

TEST_F(FileDialog, AnEmptyAnswerTakesTheProposedName)
{
    platform::QueueFileDialogAnswer("");
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnOverwritePrompt);
    record.file = Sjis("第一章");
    ASSERT_TRUE(platform::GetSaveFileName(record));
    EXPECT_EQ(record.file, folder.Engine(Sjis("第一章.sav")));

    platform::QueueFileDialogAnswer("");
    record.file.clear();
    EXPECT_FALSE(platform::GetSaveFileName(record)) << "nothing proposed";
}

// A folder named in Shift-JIS bytes, not UTF-8, as a game unpacked from an archive may be,
// whatever their trail bytes.
class ShiftJisFolder : public FileDialog, public testing::WithParamInterface<ShiftJisName> {
protected:
    void SetUp() override
    {
        FileDialog::SetUp();
        const std::string name = GetParam().bytes;
        fs::create_directories(folder.Utf8(name));
        folder.WriteUtf8(name + "/in.sav", "x");
        ASSERT_TRUE(platform::ToEnginePath(folder.Utf8(name), engine));
        ASSERT_TRUE(platform::Cp932ToUtf8(name, reading));
    }

    std::string engine;
    std::string reading;  // the name as it reads in Shift-JIS, UTF-8
};

TEST_P(ShiftJisFolder, QueuedAnswersReachItAsItIs)
{
    struct Case {
        const char* what;
        bool saving;
        std::string initialDir;
        std::string answer;
        std::string chosen;
    };
    const Case cases[] = {
        {"a name in it", true, engine, "new", engine + "\\new.sav"},
        {"a file in it", false, folder.Engine(), engine + "\\in", engine + "\\in.sav"},
        {"a missing file in it", false, folder.Engine(), engine + "\\missing.sav", ""},
        {"a name in a folder missing in it", true, engine, "gone\\x", ""},
    };
    for (const Case& c : cases) {
        platform::QueueFileDialogAnswer(c.answer);
        platform::OpenFileName record = Record(c.initialDir, platform::kOfnFileMustExist);
        bool chosen = c.saving ? platform::GetSaveFileName(record) : platform::GetOpenFileName(record);
        EXPECT_EQ(chosen, !c.chosen.empty()) << c.what;
        if (chosen) {
            EXPECT_EQ(record.file, c.chosen) << c.what;
        }
    }
}

// Qt's dialog cannot open it by its own name: it shows it through a link named as it reads, and
// the file chosen there is the file in it. Nothing of the link stays after the dialog.
TEST_P(ShiftJisFolder, ShowsThroughItsShiftJisReading)
{
    TempFolder temporary;
    const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
    platform::OpenFileName record = Record(engine, platform::kOfnFileMustExist);
    bool chosen = Show(false, record, [&](QFileDialog& dialog) {
        // Elsewhere the file is missing, and the dialog would say so in a box of its own.
        if (dialog.directory().dirName() == QString::fromStdString(reading)) {
            dialog.selectFile(QStringLiteral("in.sav"));
            QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        }
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(record.file, engine + "\\in.sav");
    EXPECT_EQ(LinkFolders(temporary), 0) << "links stay";
}

// What the dialog's address bar and side bar show.
struct Places {
    std::string address;               // the address bar's text
    std::vector<std::string> parents;  // the address bar's list, down to the root
    std::string highlighted;           // the side bar's highlighted place, as its tip reads
    std::vector<std::string> tips;     // the side bar's tips
};

Places PlacesOf(QFileDialog& dialog)
{
    Places places;
    auto* bar = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!bar || !side) {
        ADD_FAILURE() << "no address bar or side bar";
        return places;
    }
    places.address = bar->currentText().toStdString();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), bar->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::processEvents();
    for (int row = 0; row < bar->count(); ++row) {
        places.parents.push_back(bar->itemText(row).toStdString());
        if (bar->itemText(row) == QStringLiteral("/")) {
            break;
        }
    }
    bar->hidePopup();
    for (int row = 0; row < side->model()->rowCount(); ++row) {
        const QModelIndex entry = side->model()->index(row, 0);
        places.tips.push_back(entry.data(Qt::ToolTipRole).toString().toStdString());
        if (side->selectionModel()->isSelected(entry)) {
            places.highlighted = entry.data(Qt::ToolTipRole).toString().toStdString();
        }
    }
    return places;
}

// Presses the mouse on the address bar, which opens its list of parent folders, and chooses the
// entry at the row.
void ChooseInAddressBar(QFileDialog& dialog, int row)
{
    auto* bar = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), bar->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::processEvents();
    bar->hidePopup();
    bar->setCurrentIndex(row);
    emit bar->textActivated(bar->currentText());
}

void Type(QFileDialog& dialog, const QString& text)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(text);
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
}

// The folders the dialog showed that lie in the private folder of its links without being
// reached through one: the private folder and the folders that hold the links.
std::vector<std::string> PrivatePlaces(const QStringList& shown, const TempFolder& temporary)
{
    const QString base = QString::fromStdString(temporary.Utf8()) + u'/';
    std::vector<std::string> places;
    for (const QString& path : shown) {
        // .VeskVosk-folders-X/N/name and below are through a link.
        if (path.startsWith(base) && path.mid(base.size()).split(u'/').size() < 3) {
            places.push_back(path.toStdString());
        }
    }
    return places;
}

// Every way up from the folder, shown through its link, leads to its real parent, where a name
// typed is saved; the dialog never shows a folder of its own links' private folder, and its
// address bar, its list of parents and its side bar read as the real paths read.
TEST_P(ShiftJisFolder, EveryWayUpLeadsToTheRealParentAndThePathsReadAsTheRealOnes)
{
    TempFolder temporary;
    const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
    const std::string parent = folder.Utf8();
    const std::string readable = folder.Utf8(reading);
    std::vector<std::string> parentsOfParent;
    for (fs::path path = parent; !path.empty(); path = path == "/" ? fs::path() : path.parent_path()) {
        parentsOfParent.push_back(path.string());
    }
    std::vector<std::string> parentsOfFolder = {readable};
    parentsOfFolder.insert(parentsOfFolder.end(), parentsOfParent.begin(), parentsOfParent.end());
    const std::pair<const char*, std::function<void(QFileDialog&)>> ways[] = {
        {"the up arrow, or its key Alt+Up", [](QFileDialog& d) {
             auto* up = d.findChild<QToolButton*>(QStringLiteral("toParentButton"));
             EXPECT_EQ(up->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
             up->click();
         }},
        {"Ctrl+Up", [](QFileDialog& d) { d.findChild<QAction*>(QStringLiteral("qt_goto_parent_action"))->trigger(); }},
        {"Backspace in the list", [](QFileDialog& d) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
             QApplication::sendEvent(d.findChild<QWidget*>(QStringLiteral("listView")), &key);
         }},
        {"\"..\" typed", [](QFileDialog& d) { Type(d, QStringLiteral("..")); }},
        {"\"../\" typed", [](QFileDialog& d) { Type(d, QStringLiteral("../")); }},
        {"the address bar's parent", [](QFileDialog& d) { ChooseInAddressBar(d, 1); }},
    };
    for (const auto& [what, goUp] : ways) {
        SCOPED_TRACE(what);
        platform::OpenFileName record = Record(engine, 0);
        QStringList shown;
        Places there;
        Places up;
        bool chosen = Show(true, record, [&](QFileDialog& dialog) {
            QObject::connect(dialog.findChild<QFileSystemModel*>(), &QFileSystemModel::rootPathChanged,
                             [&](const QString& path) { shown << path; });
            there = PlacesOf(dialog);
            goUp(dialog);
            QApplication::processEvents();
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), parent);
            up = PlacesOf(dialog);
            Type(dialog, QStringLiteral("up"));
        });
        EXPECT_EQ(there.address, readable);
        EXPECT_EQ(there.parents, parentsOfFolder);
        EXPECT_EQ(there.highlighted, readable) << "the side bar's entry of the folder shown";
        EXPECT_EQ(up.address, parent);
        EXPECT_EQ(up.parents, parentsOfParent);
        EXPECT_NE(std::find(up.tips.begin(), up.tips.end(), readable), up.tips.end()) << "the side bar's tips";
        EXPECT_EQ(PrivatePlaces(shown, temporary), std::vector<std::string>());
        ASSERT_TRUE(chosen);
        EXPECT_EQ(record.file, folder.Engine("up.sav"));
    }
}

// A path typed that leads into the private folder of the links is refused: nothing is chosen
// there, and the dialog stays where it was.
TEST_P(ShiftJisFolder, APathTypedIntoThePrivateFolderIsRefused)
{
    TempFolder temporary;
    const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
    platform::OpenFileName record = Record(engine, 0);
    bool chosen = Show(true, record, [&](QFileDialog& dialog) {
        const QString link = dialog.directory().absolutePath();
        const QString holder = QFileInfo(link).path();
        for (const QString& typed : {holder + QStringLiteral("/x.sav"), QFileInfo(holder).path() + QStringLiteral("/x.sav"),
                                     holder + QStringLiteral("/")}) {
            Type(dialog, typed);
            EXPECT_TRUE(dialog.isVisible()) << typed.toStdString();
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), link.toStdString()) << typed.toStdString();
        }
        dialog.reject();
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(LinkFolders(temporary), 0) << "links stay";
}

// Entered from the side bar, the folder keeps its entry there, highlighted, its tip the real
// path's reading.
TEST_P(ShiftJisFolder, EnteredFromTheSideBarItStaysHighlighted)
{
    TempFolder temporary;
    const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
    platform::OpenFileName record = Record(folder.Engine(), 0);
    QUrl highlighted;
    QUrl shown;
    Places entered;
    Show(true, record, [&](QFileDialog& dialog) {
        auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
        QModelIndex entry;
        for (int row = 0; row < side->model()->rowCount(); ++row) {
            if (side->model()->index(row, 0).data().toString().toStdString() == reading) {
                entry = side->model()->index(row, 0);
            }
        }
        ASSERT_TRUE(entry.isValid()) << "not in the side bar";
        // As a click on it does.
        side->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        QApplication::processEvents();
        EXPECT_EQ(dialog.directory().dirName().toStdString(), reading);
        shown = QUrl::fromLocalFile(dialog.directory().absolutePath());
        const QModelIndexList selected = side->selectionModel()->selectedRows();
        highlighted = selected.size() == 1 ? selected.first().data(Qt::UserRole + 1).toUrl() : QUrl();
        entered = PlacesOf(dialog);
    });
    EXPECT_EQ(highlighted.toString().toStdString(), shown.toString().toStdString());
    EXPECT_EQ(entered.address, folder.Utf8(reading));
    EXPECT_EQ(entered.highlighted, folder.Utf8(reading));
}

// Qt keeps a dialog's side bar, the folders it visited and its last folder in the user's settings,
// for every later dialog of any program: none of them is a link, which goes with the dialog, and
// a link an earlier run left there (a place in a private folder of links) is not shown.
TEST_P(ShiftJisFolder, LeavesNoLinkInTheSettingsOfLaterDialogs)
{
    TempFolder temporary;
    const EnvironmentVariable tmpdir("TMPDIR", temporary.Utf8().c_str());
    // Settings of the test's own, which no other test writes meanwhile.
    TempFolder own;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(own.Utf8()));
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.beginGroup(QStringLiteral("FileDialog"));
    const QStringList kept = {QStringLiteral("shortcuts"), QStringLiteral("history"), QStringLiteral("lastVisited")};
    const QString left = QStringLiteral("file:///tmp/.VeskVosk-folders-aBcDeF/1/x");
    settings.setValue(QStringLiteral("shortcuts"), QStringList{QStringLiteral("file:"), left});
    settings.sync();
    platform::OpenFileName record = Record(engine, 0);
    std::vector<std::string> shownPlaces;
    Show(true, record, [&](QFileDialog& dialog) {
        for (const QUrl& place : dialog.sidebarUrls()) {
            shownPlaces.push_back(place.toString().toStdString());
        }
        ChooseInAddressBar(dialog, 1);
        QApplication::processEvents();
        // Back into the folder through the side bar, and closed there.
        for (const QUrl& place : dialog.sidebarUrls()) {
            if (place.fileName().toStdString() == reading) {
                dialog.setDirectory(place.toLocalFile());
            }
        }
        QApplication::processEvents();
        EXPECT_EQ(dialog.directory().dirName().toStdString(), reading);
    });
    EXPECT_EQ(std::count(shownPlaces.begin(), shownPlaces.end(), left.toStdString()), 0) << "an earlier run's link";
    settings.sync();
    std::string saved;
    for (const QString& key : kept) {
        saved += settings.value(key).toStringList().join(u' ').toStdString() + " ";
    }
    EXPECT_EQ(saved.find("VeskVosk-folders-"), std::string::npos) << saved;
    EXPECT_NE(saved.find(folder.Utf8()), std::string::npos) << "the folder that holds it, last visited: " << saved;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

INSTANTIATE_TEST_SUITE_P(Names, ShiftJisFolder, testing::ValuesIn(kShiftJisNames), ShiftJisLabel());

}  // namespace

// Qt's own texts of the dialog are Japanese, as the game's are, whatever the locale.
TEST_F(FileDialog, SpeaksJapanese)
{
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnFileMustExist);
    Show(false, record, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QStringLiteral("アドレス:"));
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("ファイル名(&N):"));
        EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QStringLiteral("ファイルの種類:"));
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("開く(&O)"));
        EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("キャンセル"));
    });
}

// Under an English or C locale (the tests run under C) the file list is Japanese all the same:
// the kinds of a folder and of a text file (under a filter that takes any name, which names no
// kind of its own), and sizes and dates in Japanese form.
TEST_F(FileDialog, FileListSpeaksJapaneseWhateverTheLocale)
{
    folder.WriteUtf8("note.txt", "abc");
    const int64_t when = QDateTime(QDate(2024, 3, 5), QTime(7, 8)).toSecsSinceEpoch() * 1000000000;
    ASSERT_TRUE(platform::SetModifiedTime(folder.Engine("note.txt"), when));
    ASSERT_TRUE(platform::SetModifiedTime(folder.Engine("sub"), when));
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnFileMustExist);
    record.filter = std::string("All\0*\0\0", 7);
    std::map<std::string, std::vector<std::string>> rows;
    Show(false, record, [&](QFileDialog& dialog) { rows = ReadFileList(dialog, {"sub", "note.txt"}); });
    ASSERT_EQ(rows.size(), 3u) << "with there.sav";
    using Texts = std::vector<std::string>;
    EXPECT_EQ(rows["sub"], Texts({"", "フォルダ", "2024/03/05 7:08"}));
    EXPECT_EQ(rows["note.txt"], Texts({"3 バイト", "平文テキストドキュメント", "2024/03/05 7:08"}));
}

// Qt sizes the columns for short English texts: the Japanese sizes and dates did not fit. Each
// column is as wide as its header and rows need, the dialog as wide as its columns, and it stays
// on its screen when they are wider than that.
TEST_F(FileDialog, ColumnsFitWhatTheyShowAndTheDialogFitsItsColumns)
{
    const int64_t when = QDateTime(QDate(2024, 12, 25), QTime(18, 38)).toSecsSinceEpoch() * 1000000000;
    folder.WriteUtf8("big.sav", std::string(153600, 'x'));
    for (const char* name : {"there.sav", "big.sav", "sub"}) {
        ASSERT_TRUE(platform::SetModifiedTime(folder.Engine(name), when)) << name;
    }
    const std::string wide = std::string(200, 'w') + ".sav";
    for (const std::string& extra : {std::string(), wide}) {
        std::vector<std::string> names = {"there.sav", "big.sav", "sub"};
        if (!extra.empty()) {
            folder.WriteUtf8(extra, "x");
            names.push_back(extra);
        }
        platform::OpenFileName record = Record(folder.Engine(), platform::kOfnFileMustExist);
        std::map<std::string, std::vector<std::string>> rows;
        std::string shortfalls;
        Show(false, record, [&](QFileDialog& dialog) {
            rows = ReadFileList(dialog, names);
            shortfalls = FileListShortfalls(dialog);
        });
        ASSERT_EQ(rows.size(), names.size()) << extra;
        EXPECT_EQ(rows["big.sav"][2], "2024/12/25 18:38");
        EXPECT_EQ(shortfalls, "") << (extra.empty() ? "short names" : "a name wider than the screen");
    }
}

// The type column names the files the chosen filter shows by the filter's name, as the game
// calls them, instead of the system's name for their extension; folders, and files shown by a
// filter that takes any name, keep the system's names.
TEST_F(FileDialog, TypeColumnNamesTheFilesOfTheFilterByItsName)
{
    folder.WriteUtf8("UPPER.SAV", "x");
    folder.WriteUtf8("note.txt", "abc");
    fs::create_directories(folder.Utf8("old.sav"));
    platform::OpenFileName record = Record(folder.Engine(), platform::kOfnFileMustExist);
    record.filter = Sjis("セーブデータ(*.sav)") + std::string("\0*.sav;\0", 8) + Sjis("すべてのファイル") +
                    std::string("\0*.*\0\0", 6);
    std::map<std::string, std::vector<std::string>> saves;
    std::map<std::string, std::vector<std::string>> all;
    std::map<std::string, std::string> system;
    Show(false, record, [&](QFileDialog& dialog) {
        saves = ReadFileList(dialog, {"there.sav", "UPPER.SAV", "old.sav", "sub"});
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        all = ReadFileList(dialog, {"there.sav", "UPPER.SAV", "note.txt", "old.sav"});
        EXPECT_EQ(FileListShortfalls(dialog), "") << "the system's wider names";
        if (auto* files = dialog.findChild<QFileSystemModel*>()) {
            for (const char* name : {"there.sav", "note.txt"}) {
                system[name] = files->type(files->index(QString::fromStdString(folder.Utf8(name)))).toStdString();
            }
        }
    });
    ASSERT_EQ(saves.size(), 4u);
    EXPECT_EQ(saves["there.sav"][1], "セーブデータ");
    EXPECT_EQ(saves["UPPER.SAV"][1], "セーブデータ") << "matched as Qt matches it, whatever the case";
    EXPECT_EQ(saves["old.sav"][1], "フォルダ");
    EXPECT_EQ(saves["sub"][1], "フォルダ");
    ASSERT_EQ(all.size(), 5u);
    ASSERT_EQ(system.size(), 2u);
    EXPECT_NE(system["there.sav"], "セーブデータ");
    EXPECT_EQ(all["there.sav"][1], system["there.sav"]);
    EXPECT_EQ(all["UPPER.SAV"][1], system["there.sav"]);
    EXPECT_EQ(all["note.txt"][1], system["note.txt"]);
    EXPECT_EQ(all["note.txt"][1], "平文テキストドキュメント");
    EXPECT_EQ(all["old.sav"][1], "フォルダ");
}
