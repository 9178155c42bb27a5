/*
 * Carries out the script's view commands for picture layers, text size, colour filter, system
 * words and the meter panel. Each one changes the view's state: layers, image names, offsets,
 * fontSize, filter and meterVisible. Commands that change what the scene shows set dirty so that
 * it is composed again. Words are matched against small tables with ASCII case ignored, and an
 * unknown word falls back to code 0.
 */
#include "game/kernel/view/kernel_view_impl.h"

#include "foundation/str_to_int.h"
#include "foundation/str_util.h"
#include "game/boxes/custom_box.h"
#include "game/kernel/kernel.h"
#include "game/kernel/kernel_sound.h"
#include "game/program/command.h"
#include "game/program/events.h"
#include "graphics/screen.h"

#include <string>

namespace {

// Automatic placement on the 800 x 600 scene, whatever the configured screen size: a picture of
// layer N stands with the middle of its bottom edge on (kCentreX[N], kBottomY). Layer 0, the
// background, is not placed.
constexpr int32_t kCentreX[kSceneLayerCount] = {0, 400, 200, 600, 400, 200, 600, 400, 400, 400};
constexpr int32_t kBottomY = 600;

// Index = text size code.
constexpr double kFontScales[] = {1.0, 0.5, 1.5, 2.0, 4.0};

struct cWordCode {
    const char* word;
    uint8_t code;
};

// Each code indexes kFontScales: "small" is 1 and gives 0.5, "big3" is 4 and gives 4.0.
constexpr cWordCode kFontWords[] = {{"big", 2}, {"big2", 3}, {"big3", 4}, {"small", 1}};
constexpr cWordCode kFilterWords[] = {
    {"evening", kFilterEvening}, {"night", kFilterNight}, {"nega", kFilterNega}, {"sepia", kFilterSepia}};

// The code of the word, ASCII case ignored; 0 for any other word.
template <size_t N>
uint8_t CodeOf(const cWordCode (&words)[N], const char* word)
{
    for (const cWordCode& entry : words) {
        if (StrEqualNoCase(word, entry.word)) {
            return entry.code;
        }
    }
    return 0;
}

constexpr int kMeterSound = 15;
constexpr char kMeterWait[] = "2000";

}  // namespace

// At scale 2.0 the text size doubles and the characters per line and the lines are halved,
// truncated. The line height is recomputed from the new text size. Code 0 or a code beyond the
// table gives the default metrics.
MsgBoxMetrics FontSizeMetrics(uint8_t code)
{
    MsgBoxMetrics metrics;
    if (code == 0 || code >= std::size(kFontScales)) {
        return metrics;
    }
    const double scale = kFontScales[code];
    metrics.textSize = static_cast<int32_t>(metrics.textSize * scale);
    metrics.charsPerLine = static_cast<int32_t>(metrics.charsPerLine / scale);
    metrics.lines = static_cast<int32_t>(metrics.lines / scale);
    metrics.lineHeight = metrics.textSize + metrics.rubySize;
    return metrics;
}

bool cKernelView::impl::CmdImage(int layer, const char* argument)
{
    // Casting to unsigned turns a negative layer into a huge value, so this one compare rejects
    // both ends.
    if (static_cast<unsigned>(layer) >= kSceneLayerCount) {
        return false;
    }
    // Set before anything can fail, so a failed load still recomposes the scene.
    dirty = true;
    const cParams tokens = ViewTokens(argument);
    const char* name = tokens.Get(0);
    // An empty first token clears the layer and its name.
    if (*name == '\0') {
        layers[layer].Clear();
        imageNames[layer].clear();
        return true;
    }
    if (StrEqualNoCase(name, "pos")) {
        // A coordinate that is not a number leaves that offset as it was, so "pos 10 x" moves only
        // X.
        if (IsViewNumber(tokens.Get(1))) {
            xOffsets[layer] = StrToInt(tokens.Get(1));
        }
        if (IsViewNumber(tokens.Get(2))) {
            yOffsets[layer] = StrToInt(tokens.Get(2));
        }
        return true;
    }
    // The name is marked seen before the load, so it is marked even when the load fails.
    cKernel::Instance()->MarkSeen(name);
    imageNames[layer] = std::string("img/") + name;
    if (!layers[layer].Load(imageNames[layer].c_str())) {
        return false;
    }
    // Layer 0 keeps its offsets. For example, a 300 x 400 picture on layer 2 lands at X = 200 -
    // 150 = 50 and Y = 600 - 400 = 200.
    if (layer != 0) {
        const cImage& picture = layers[layer].GetImage();
        xOffsets[layer] = kCentreX[layer] - picture.GetWidth() / 2;
        yOffsets[layer] = kBottomY - picture.GetHeight();
    }
    return true;
}

// Offsets are kept, so a later picture on a layer is placed anew by CmdImage anyway.
bool cKernelView::impl::ClearLayers(const char*)
{
    dirty = true;
    for (int i = 0; i < kSceneLayerCount; ++i) {
        layers[i].Clear();
        imageNames[i].clear();
    }
    return true;
}

bool cKernelView::impl::CmdFont(const char* argument)
{
    // Any other word, or none, gives code 0 and so the default metrics.
    fontSize = CodeOf(kFontWords, ViewTokens(argument).Get(0));
    ApplyFontSize();
    return true;
}

void cKernelView::impl::ApplyFontSize()
{
    cMsgBox::Instance()->SetMetrics(FontSizeMetrics(fontSize));
}

bool cKernelView::impl::CmdFilter(const char* argument)
{
    filter = CodeOf(kFilterWords, ViewTokens(argument).Get(0));
    dirty = true;
    return true;
}

bool cKernelView::impl::CmdSystem(const char* argument)
{
    // The command arrives with the next poll, which this one is, and is carried out at once.
    if (!PostCommandWord(argument ? argument : "")) {
        return false;
    }
    // When the poll returns false the posted word is not handled here, yet the command still
    // succeeds.
    if (cEvents::Instance()->Poll(GAMEMODE_MODAL)) {
        HandleSystemKeys();
    }
    return true;
}

bool cKernelView::impl::CmdMeter(const char* argument)
{
    cCustomBox* box = cCustomBox::Instance();
    // The box updates on every meter command; only "update" depends on its result.
    const bool ready = box->Update();
    const cParams tokens = ViewTokens(argument);
    const char* word = tokens.Get(0);
    if (StrEqualNoCase(word, "on") || StrEqualNoCase(word, "off")) {
        meterVisible = StrEqualNoCase(word, "on") ? 1 : 0;
        box->SetVisible(meterVisible != 0);
        return true;
    }
    if (StrEqualNoCase(word, "update") && ready) {
        // The whole panel over the scene until the wait ends or is skipped.
        cKernelSound::Instance()->PlaySystemSE(kMeterSound);
        cScreen& display = cScreen::Instance();
        display.Copy(cScreen::BackInstance());
        box->Draw(display, true);
        display.Present(false);
        // The wait's result becomes the command's result.
        return CmdWait(kMeterWait);
    }
    return true;
}
