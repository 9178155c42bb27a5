#include "platform/dialogs/message_box.h"

#include "platform/text/codepage.h"

#include "application_end.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>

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

}  // namespace
