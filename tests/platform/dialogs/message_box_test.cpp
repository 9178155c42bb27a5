#include "platform/dialogs/message_box.h"

#include "platform/text/codepage.h"

#include "application_end.h"
#include "environment_variable.h"
#include "fresh_process_test.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"
#include "wayland_display.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string Sjis(const std::string& utf8)
{
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

struct Buttons {
    uint32_t type;
    QStringList texts;  // in the order the box lays them out from the left
    int pressed;        // the index of the button the test presses
    int32_t answer;
};

class MessageBoxButtons : public testing::TestWithParam<Buttons> {};

// The box shows the program's text and caption and names its buttons in Japanese, whatever the
// locale the program runs in; the button pressed is the answer.
TEST_P(MessageBoxButtons, AreJapaneseAndAnswerAsPressed)
{
    const Buttons& c = GetParam();
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box shows";
            return;
        }
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Vesk! Vosk!"));
        EXPECT_EQ(box->text(), QStringLiteral("終了しますか？"));
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        QStringList texts;
        for (QAbstractButton* button : buttons) {
            texts << button->text();
        }
        EXPECT_EQ(texts, c.texts);
        if (c.pressed < buttons.size()) {
            buttons[c.pressed]->click();
        }
    });
    EXPECT_EQ(platform::MessageBox(0, Sjis("終了しますか？").c_str(), "Vesk! Vosk!", c.type), c.answer);
}

// Whoever queues answers ahead (a fuzzer answering every box, a long input script) can tell how
// many are left.
TEST(MessageBox, QueuedAnswersAreCountedUntilTaken)
{
    platform::QueueMessageBoxAnswer(platform::kIdNo);
    platform::QueueMessageBoxAnswer(platform::kIdYes);
    EXPECT_EQ(platform::QueuedMessageBoxAnswers(), 2u);
    EXPECT_EQ(platform::MessageBox(0, "", "", platform::kMbYesNo), platform::kIdNo);
    EXPECT_EQ(platform::QueuedMessageBoxAnswers(), 1u);
    EXPECT_EQ(platform::MessageBox(0, "", "", platform::kMbYesNo), platform::kIdYes);
    EXPECT_EQ(platform::QueuedMessageBoxAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    MessageBox, MessageBoxButtons,
    testing::Values(Buttons{platform::kMbYesNo, {QStringLiteral("はい"), QStringLiteral("いいえ")}, 0, platform::kIdYes},
                    Buttons{platform::kMbYesNo, {QStringLiteral("はい"), QStringLiteral("いいえ")}, 1, platform::kIdNo},
                    Buttons{platform::kMbOkCancel, {QStringLiteral("OK"), QStringLiteral("キャンセル")}, 1,
                            platform::kIdCancel},
                    Buttons{platform::kMbOk, {QStringLiteral("OK")}, 0, platform::kIdOk}));

platform::LResult PlainProc(platform::WindowId window, uint32_t message, platform::WParam wparam,
                            platform::LParam lparam)
{
    return platform::DefWindowProc(window, message, wparam, lparam);
}

// A question as the program asks it: its caption and text (UTF-8), its buttons, and the answer
// that closing the box gives; and the size of the desktop's title-bar font, by which the box
// measures its caption as it sizes itself (0: the text's).
struct Question {
    const char* name;
    const char* caption;
    const char* text;
    uint32_t type;
    int32_t closed;
    int titleBarPoints;
};

void PrintTo(const Question& question, std::ostream* out)
{
    *out << question.name;
}

// What a question is on a Wayland compositor, looked at from inside a process of its own that
// runs on one (the application starts once per process): a dialog of the game's window, not
// framed by Qt, whose frame there offers minimise and maximise on every window and cuts the
// caption; the caption shows whole instead, and the one button beside the answers closes the box
// as Escape does. Says on standard error what is wrong, and ends with 1 then.
int AskOnWayland(const Question& question)
{
    WaylandDisplay compositor;
    if (!compositor.Problem().empty()) {
        std::fprintf(stderr, "%s\n", compositor.Problem().c_str());
        return 2;
    }
    std::vector<std::unique_ptr<EnvironmentVariable>> settings;
    for (const std::string& setting : compositor.ProgramSettings()) {
        const size_t equals = setting.find('=');
        const std::string name = setting.substr(0, equals);
        settings.push_back(std::make_unique<EnvironmentVariable>(
            name.c_str(), equals == std::string::npos ? nullptr : setting.c_str() + equals + 1));
    }
    platform::EnsureApplication();
    if (question.titleBarPoints > 0) {
        QFont titleBar = QApplication::font();
        titleBar.setPointSize(question.titleBarPoints);
        QApplication::setFont(titleBar, "QMdiSubWindowTitleBar");
    }
    platform::WindowClass windowClass;
    windowClass.name = "BoxOwner";
    windowClass.proc = PlainProc;
    platform::RegisterWindowClass(windowClass);
    platform::CreateParams params;
    params.className = "BoxOwner";
    params.style = platform::kWsVisible | platform::kWsCaption | platform::kWsSysMenu;
    params.width = 400;
    params.height = 300;
    const platform::WindowId owner = platform::CreateWindow(params);
    std::vector<std::string> faults;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle()) {
            return;
        }
        look.stop();
        if (box->windowHandle()->transientParent() != platform::GetWindowWidget(owner)->windowHandle()) {
            faults.push_back("not a dialog of its window");
        }
        if (!box->windowHandle()->frameMargins().isNull()) {
            faults.push_back("framed by Qt");
        }
        bool captionWhole = false;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            captionWhole |= label->text() == box->windowTitle() && label->isVisible() &&
                            label->width() >= label->sizeHint().width();
        }
        if (!captionWhole) {
            faults.push_back("no whole caption");
        }
        std::vector<QAbstractButton*> others;
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (!box->buttons().contains(button)) {
                others.push_back(button);
            }
        }
        if (others.size() != 1) {
            faults.push_back(std::to_string(others.size()) + " buttons beside the answers");
            box->buttons().front()->click();
        } else {
            others.front()->click();
        }
    });
    look.start(10);
    if (platform::MessageBox(owner, Sjis(question.text).c_str(), Sjis(question.caption).c_str(), question.type) !=
        question.closed) {
        faults.push_back("not closed as Escape closes it");
    }
    platform::DestroyWindow(owner);
    platform::ShutdownApplication();
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    return faults.empty() ? 0 : 1;
}

class MessageBoxOnWayland : public FreshProcessTest, public testing::WithParamInterface<Question> {};

TEST_P(MessageBoxOnWayland, IsAnUnframedDialogOfItsWindowWithItsWholeCaptionAndAClose)
{
    if (XvfbDisplay::FindProgram("weston").empty()) {
        GTEST_SKIP() << "weston is not installed";
    }
    EXPECT_EXIT(std::exit(AskOnWayland(GetParam())), ::testing::ExitedWithCode(0), "");
}

// The quit question; and a caption far wider than the text and the button below it on a desktop
// whose title bars have a smaller font than its text: the box, sized by the title-bar font, is
// widened to the caption's row.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, MessageBoxOnWayland,
    testing::Values(Question{"Quit", "Vesk! Vosk!", "終了しますか？", platform::kMbYesNo, platform::kIdNo, 0},
                    Question{"LongCaptionSmallTitleBarFont", "Vesk! Vosk!のインストール先に更新を行っています",
                             "完了", platform::kMbOk, platform::kIdOk, 5}),
    [](const testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

}  // namespace
