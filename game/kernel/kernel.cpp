/*
 * Routes the script's requests to the system, view, sound, message and extra kernels. A command
 * word holding a digit can only be "img" with a layer number; any other word is looked up in a
 * table. Select first filters its lines through OfferedChoices, which calls back into Evaluate
 * through Instance, then picks a choice loop from the box's first token. Evaluate resolves names
 * through cKernelSystem::GetValue. Instance returns one static impl, or a kernel a test has
 * installed.
 */
#include "game/kernel/kernel_impl.h"

#include "foundation/debug_log.h"
#include "foundation/expression.h"
#include "foundation/path.h"
#include "foundation/str_util.h"
#include "foundation/string_list.h"
#include "game/extras/kernel_demo.h"
#include "game/extras/kernel_room.h"
#include "game/kernel/kernel_sound.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/view/kernel_view.h"
#include "game/message/msg.h"
#include "game/script/script.h"
#include "game/settings/option.h"

namespace {

using CommandFn = bool (*)(const char* argument);

struct cCommandWord {
    const char* word;
    CommandFn run;
};

// Every dot word the interpreter does not take itself, ASCII case ignored. "img" with a layer
// number is told apart before this table is asked.
constexpr cCommandWord kCommandWords[] = {
    {"chapter", [](const char* a) { return cKernelSystem::Instance()->SetChapter(a); }},
    {"mode", [](const char* a) { return cKernelSystem::Instance()->SetMode(a); }},
    {"reset", [](const char* a) { return cKernelSystem::Instance()->Reset(a); }},
    {"img", [](const char* a) { return cKernelView::Instance()->ClearLayers(a); }},
    {"font", [](const char* a) { return cKernelView::Instance()->CmdFont(a); }},
    {"filter", [](const char* a) { return cKernelView::Instance()->CmdFilter(a); }},
    {"wipe", [](const char* a) { return cKernelView::Instance()->CmdWipe(a); }},
    {"meter", [](const char* a) { return cKernelView::Instance()->CmdMeter(a); }},
    {"wait", [](const char* a) { return cKernelView::Instance()->CmdWait(a); }},
    {"fade", [](const char* a) { return cKernelView::Instance()->CmdFade(a); }},
    {"shake", [](const char* a) { return cKernelView::Instance()->CmdShake(a); }},
    {"movie", [](const char* a) { return cKernelView::Instance()->CmdMovie(a); }},
    {"anime", [](const char* a) { return cKernelView::Instance()->CmdAnime(a); }},
    {"system", [](const char* a) { return cKernelView::Instance()->CmdSystem(a); }},
    {"bgm", [](const char* a) { return cKernelSound::Instance()->CmdBGM(a); }},
    {"env", [](const char* a) { return cKernelSound::Instance()->CmdENV(a); }},
    {"se", [](const char* a) { return cKernelSound::Instance()->CmdSE(a); }},
    {"room", [](const char* a) { return cKernelRoom::Instance()->Run(a); }},
    {"demo", [](const char* a) { return cKernelDemo::Instance()->Run(a); }},
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at the start of digits, held below a bound no layer reaches.
int LayerNumber(const char* digits)
{
    // Each step runs only while number is below 1000000, so the largest value it can build is
    // 9999999 and the int cannot overflow, however long the digits run; "img12" gives 12.
    constexpr int kBeyondAnyLayer = 1000000;
    int number = 0;
    for (; IsDigit(*digits) && number < kBeyondAnyLayer; ++digits) {
        number = number * 10 + (*digits - '0');
    }
    return number;
}

}  // namespace

bool cKernel::impl::Command(const char* word, const char* argument)
{
    // A null word or argument counts as empty; an empty word leaves digits at the terminator,
    // matches no table entry and ends as an unknown command.
    word = word ? word : "";
    argument = argument ? argument : "";
    DebugTrace("コマンド：.%s %s", word, argument);
    const char* digits = word;
    while (*digits && !IsDigit(*digits)) {
        ++digits;
    }
    if (*digits) {
        // Only the letters before the first digit are compared, and letters after the number are
        // ignored, so "Img2x" is layer 2. Any other word with a digit, such as "se2", never
        // reaches the table and is unknown.
        if (StrEqualNoCase(std::string(word, digits), "img")) {
            return cKernelView::Instance()->CmdImage(LayerNumber(digits), argument);
        }
    } else {
        for (const cCommandWord& command : kCommandWords) {
            if (StrEqualNoCase(word, command.word)) {
                return command.run(argument);
            }
        }
    }
    NoteScriptFault("unknown command");
    return false;
}

bool cKernel::impl::Message(const char* name, const char* text, const char* voice, bool read)
{
    cKernelView* view = cKernelView::Instance();
    cKernelSound* sound = cKernelSound::Instance();
    // voice[0] is read without a null check, so voice must point to a string; an empty voice,
    // skipping, or a voice switched off for that name plays nothing.
    if (voice[0] && !view->IsSkip() && gOption.IsVoiceOn(voice)) {
        sound->PlayVoice(voice);
    }
    // Skipping stops at the first unread message; tested after the voice, so that message
    // comes without its voice.
    if (!read && gOption.SafeSkip && view->IsSkip()) {
        view->ClearSkipAuto();
    }
    cMsg::Instance()->SetMessage(name, text, voice, read);
    bool shown = view->RunMessage();
    // While skipping, the voice is always cut after the message; otherwise only when NoVoiceStop
    // is off, and with it on the voice plays on past the message.
    if (view->IsSkip() || !gOption.NoVoiceStop) {
        sound->StopVoice();
    }
    return shown;
}

int cKernel::impl::Select(const std::vector<std::string>& lines, const char* box)
{
    if (lines.empty()) {
        return 0;
    }
    // For lines "A", "B f==0" and "C" with f not 0, offered is "A\t1" and "C\t3".
    std::vector<std::string> offered = OfferedChoices(lines);
    // Only the first two tokens of box are read: the loop kind, and for MENU its layout file. A
    // null box is empty, and an unknown kind answers -1 without showing anything.
    cParams tokens(box ? box : "", " \t");
    const char* kind = tokens.Get(0);
    cKernelView* view = cKernelView::Instance();
    if (!kind[0]) {
        return view->RunSelect(offered);
    }
    if (StrEqualNoCase(kind, "MAP")) {
        return view->RunMap(offered);
    }
    if (StrEqualNoCase(kind, "MENU")) {
        return view->RunMenu(offered, tokens.Get(1));
    }
    return -1;
}

bool cKernel::impl::SetValue(const char* name, int value)
{
    return cKernelSystem::Instance()->SetValue(name, value);
}

int cKernel::impl::Evaluate(const char* expression)
{
    int value = 0;
    auto lookup = [](const char* name, int& found) { return cKernelSystem::Instance()->GetValue(name, found); };
    if (EvalExpression(value, expression ? expression : "", lookup)) {
        return value;
    }
    // A failed expression is logged and reads 0, so a choice whose condition cannot be computed is
    // not offered.
    DebugLog("エラー／スクリプト：計算失敗(%s)", expression ? expression : "");
    return 0;
}

// bgm/BGM012.ogg and BGM012 both mark BGM012.
void cKernel::impl::MarkSeen(const char* fileName)
{
    std::string name = ReplaceExtension(GetFileNamePart(fileName ? fileName : ""), "");
    // cKernelSystem::MarkSeen sets the matching global and local file flags, where such names are
    // declared.
    cKernelSystem::Instance()->MarkSeen(name.c_str());
}

std::vector<std::string> OfferedChoices(const std::vector<std::string>& lines)
{
    std::vector<std::string> offered;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string condition = lines[i];
        std::string text = StrSplit(condition, " \t");
        // Evaluate is reached through Instance, so an installed test kernel decides the
        // conditions; a line without a condition is always offered.
        if (condition.empty() || cKernel::Instance()->Evaluate(condition.c_str()) != 0) {
            offered.push_back(StrFormat("%s\t%zu", text.c_str(), i + 1));
        }
    }
    return offered;
}

namespace {

cKernel* installed = nullptr;

}  // namespace

cKernel* cKernel::Instance()
{
    static impl instance;
    return installed ? installed : &instance;
}

void cKernel::InstallForTest(cKernel* kernel)
{
    installed = kernel;
}
