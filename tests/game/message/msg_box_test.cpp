// The message window drawn into the display screen and read back. Each expected frame is the
// window without text with a canvas laid over it whose glyphs the test placed itself, so what is
// checked is where the window puts each glyph and in which colours.
#include "game/message/msg_box.h"

#include "foundation/sjis.h"
#include "foundation/test_game.h"
#include "game/kernel/kernel.h"
#include "game/program/command.h"
#include "game/program/spot_pointer.h"
#include "game/saved_options.h"
#include "game/settings/option.h"
#include "graphics/font_pool.h"
#include "graphics/screen.h"
#include "graphics/spot_map.h"
#include "tools/gamebuilder/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::Colour;
using fixtures::Picture;

// The font face the window loads in SetUp and both reference pools load too, so the test's glyphs
// come out pixel for pixel like the window's.
constexpr const char* kGothic = "ＭＳ ゴシック";

// The window's layout in the test's own files.
const cRect kBase{100, 420, 600, 170};
const cRect kName{120, 380, 200, 32};
const cRect kText{130, 440, 560, 130};
const cRect kWait{660, 550, 24, 28};
// Seven buttons at a 40-pixel stride from x 110 end at 369, inside this 290-wide row; the row is
// also one of the two update regions checked below.
const cRect kSpot{110, 596, 290, 4};  // the button row: 7 buttons of 20 x 20 from x 110 ...
// Buttons span rows 575 to 594, one row above the spot row at 596; their labels sit 30 rows
// higher, at 545.
constexpr int32_t kButtonY = 575;     // ... drawn just above it, inside the base
// The index of a name here is also its slot: the layout places kButtons[i] at ButtonX(i), and
// every expected vector of looks follows this order.
constexpr const char* kButtons[] = {"AUTO", "LOAD", "LOG", "QLOAD", "QSAVE", "SAVE", "SKIP"};
// Each part of the window gets its own colour so that a single sampled pixel tells which image was
// drawn there.
const Colour kBaseColour = Colour::Rgb(0x203040);
const Colour kEnableColour = Colour::Rgb(0x00C000);
const Colour kDisableColour = Colour::Rgb(0x808080);
const Colour kActiveColour = Colour::Rgb(0xC00000);
const Colour kLabelColour = Colour::Rgb(0xFFFF00);
const Colour kWaitColour = Colour::Rgb(0x00FFFF);
const Colour kSkipColour = Colour::Rgb(0xFF8000);
const Colour kAutoColour = Colour::Rgb(0xFF00FF);

int32_t ButtonX(int i)
{
    // Left edge of button i, for example i = 6 (SKIP) gives 110 + 240 = 350.
    return 110 + i * 40;
}

std::string Animation(Colour colour)
{
    // A single frame the size of the wait rectangle, filled with the given colour, returned as MNG
    // data so the window can load it as its indicator.
    gamebuilder::Animation animation;
    animation.Add(Picture(kWait.w, kWait.h, colour));
    return animation.Mng();
}

// Writes the layout and indicator files once, reached by their plain names through a path map
// rule, and loads that configuration.
void WriteWindowFiles()
{
    gamebuilder::Layout layout;
    // The base image covers kBase in kBaseColour; the four rectangles only name areas, so the
    // frame test expects the name area to stay black.
    layout.Image("BASE", kBase.x, kBase.y, Picture(kBase.w, kBase.h, kBaseColour))
        .Rect("NAME", kName.x, kName.y, kName.w, kName.h)
        .Rect("TEXT", kText.x, kText.y, kText.w, kText.h)
        .Rect("WAIT", kWait.x, kWait.y, kWait.w, kWait.h)
        .Rect("SPOT", kSpot.x, kSpot.y, kSpot.w, kSpot.h);
    for (int i = 0; i < 7; ++i) {
        // Every button gets the same five images at the same place, differing only in colour,
        // except the label, which is 30 by 10 and 30 rows above the button.
        layout.Spot(kButtons[i], "mask", ButtonX(i), kButtonY, Picture(20, 20, Colour::Rgb(0xFFFFFF)))
            .Spot(kButtons[i], "enable", ButtonX(i), kButtonY, Picture(20, 20, kEnableColour))
            .Spot(kButtons[i], "disable", ButtonX(i), kButtonY, Picture(20, 20, kDisableColour))
            .Spot(kButtons[i], "active", ButtonX(i), kButtonY, Picture(20, 20, kActiveColour))
            .Spot(kButtons[i], "label", ButtonX(i), kButtonY - 30, Picture(30, 10, kLabelColour));
    }
    const TestGame& game = TestGame::Get();
    // All files go under "window/" with a sys_ prefix, which is what the path map rule in
    // MapWindowFilesTo matches.
    game.Write("window/sys_if_main.mng", layout.Mng());
    game.Write("window/sys_anime_wait.mng", Animation(kWaitColour));
    game.Write("window/sys_anime_skip.mng", Animation(kSkipColour));
    game.Write("window/sys_anime_auto.mng", Animation(kAutoColour));
}

void MapWindowFilesTo(const std::string& folder)
{
    // A backslash in the replacement starts an escape: the rule names the folder with '/'.
    std::string path = TestGame::Get().Name(folder);
    std::replace(path.begin(), path.end(), '\\', '/');
    // Maps any sys_ name to the same name inside the given folder; with a folder that holds no
    // files, such as "nowhere", the window finds no layout.
    TestGame::Get().LoadConfig("[PathMap]\r\nsys_*=" + path + "/sys_\\1\r\n");
}

// The screen's pixel at (x, y): blue, green, red.
Colour PixelAt(cImage& screen, int32_t x, int32_t y)
{
    const uint8_t* p = screen.GetPixelAt(x, y);
    // Reorders the screen's blue, green, red bytes into the fixture's red, green, blue colour.
    return Colour{p[2], p[1], p[0]};
}

void ExpectSameScreen(cImage& got, cImage& expected, const std::string& what)
{
    // ASSERT_* only leaves this helper, so the first size mismatch or differing pixel ends the
    // comparison but not the calling test.
    ASSERT_EQ(got.GetByteSize(), expected.GetByteSize());
    for (int32_t y = 0; y < got.GetHeight(); ++y) {
        for (int32_t x = 0; x < got.GetWidth(); ++x) {
            Colour a = PixelAt(got, x, y);
            Colour b = PixelAt(expected, x, y);
            ASSERT_TRUE(a == b) << what << ": pixel (" << x << ", " << y << ") is " << int(a.r) << "," << int(a.g)
                                << "," << int(a.b) << ", expected " << int(b.r) << "," << int(b.g) << ","
                                << int(b.b);
        }
    }
}

// A transparent canvas of a rectangle's size at its place, for the glyphs the test draws.
class Overlay : public cCanvas {
public:
    explicit Overlay(const cRect& rect)
    {
        // Placed at the rectangle's origin, so overlay coordinates are relative to the name or
        // text area, the way the window's pen is.
        Create(4, rect.w, rect.h);
        SetPosition(rect.x, rect.y);
    }

    // The glyph as the window draws it with neither outline nor shadow, in white.
    void Glyph(cFontImage& glyph, int32_t x, int32_t y) { DrawMask(glyph, RgbColor{255, 255, 255}, x, y); }

    bool HasInk() const
    {
        // Reads the first of every four bytes; any nonzero one counts as ink.
        for (int32_t i = 0; i < GetByteSize(); i += 4) {
            if (GetPixels()[i] != 0) {
                return true;
            }
        }
        return false;
    }
};

// Every call refuses or reports nothing, except HasQuickSave, which returns the field so a test
// can switch quick-load availability between calls.
class QuickSaveKernel final : public cKernel {
public:
    bool quickSave = false;
    bool Command(const char*, const char*) override { return false; }
    bool Message(const char*, const char*, const char*, bool) override { return false; }
    int Select(const std::vector<std::string>&, const char*) override { return -1; }
    bool SetValue(const char*, int) override { return false; }
    int Evaluate(const char*) override { return 0; }
    void MarkSeen(const char*) override {}
    bool Save(int) override { return false; }
    bool Load(int) override { return false; }
    bool SaveToFile(const char*) override { return false; }
    bool LoadFromFile(const char*) override { return false; }
    bool GetSaveInfo(cSaveInfo&, int) override { return false; }
    bool HasQuickSave() override { return quickSave; }
    int GetLatestSlot() override { return -1; }
};

// Starts at (-1, -1) and never reports a pressed button; tests move it by writing x and y
// directly.
class FakePointer final : public cSpotMap::cPointer {
public:
    int x = -1;
    int y = -1;
    int GetX() override { return x; }
    int GetY() override { return y; }
    bool IsButtonDown() override { return false; }
    void SetPos(int px, int py) override { x = px, y = py; }
};

class MsgBoxTest : public ::testing::Test {
protected:
    // Runs once per suite, so every test reads the same files; each test only changes the path
    // map.
    static void SetUpTestSuite() { WriteWindowFiles(); }

    void SetUp() override
    {
        // Fresh options each test, so settings changed by one test, such as NoPopupHelp or the
        // font outline, do not reach the next.
        gOption = cOption();
        // With outline and shadow off, the window draws each glyph as a plain white mask, matching
        // Overlay::Glyph.
        gOption.FontOutline = 0;
        gOption.FontShadow = 0;
        // Must precede CreateForTest: the missing-layout test shows the window resolves its files
        // when it is made.
        MapWindowFilesTo("window");
        box = cMsgBox::CreateForTest();
        ASSERT_TRUE(box->SetFont(kGothic, false));
        // Sizes 26 and 12 are the window's default text and ruby sizes, as the tests' expected
        // glyph places assume.
        pool26.SetFont(kGothic, 26, false);
        pool12.SetFont(kGothic, 12, false);
        Background();
    }

    void TearDown() override
    {
        // Back to the game's own pointer, which the main window installs once when it is made.
        InstallSpotPointer();
        // ButtonsFollowTheGameState installs a kernel that lives on its stack; clearing it here
        // keeps later tests from reaching a destroyed object.
        cKernel::InstallForTest(nullptr);
    }

    // The window without text, into expected.
    void Background()
    {
        // Text cleared, frame drawn, copied into expected: every comparison starts from this empty
        // window.
        box->ClearText();
        Frame();
        ASSERT_TRUE(expected.Copy(display));
    }

    // The window drawn onto a black display.
    void Frame()
    {
        // Black fill so that any pixel the window does not draw reads as zero.
        display.Fill(RgbColor{0, 0, 0});
        ASSERT_TRUE(box->Draw(display));
    }

    void ExpectOverlay(Overlay& overlay, const std::string& what)
    {
        // Without this, an overlay the test failed to draw on would make expected equal to the
        // bare frame and a window that drew no text would still pass.
        ASSERT_TRUE(overlay.HasInk()) << what << ": the reference has glyphs";
        // The overlay is composited onto the saved empty frame; then the window is redrawn with
        // its text for the comparison.
        expected.Draw(overlay);
        Frame();
        ExpectSameScreen(display, expected, what);
    }

    // The buttons' looks at their places.
    std::vector<Colour> ButtonLooks()
    {
        display.Fill(RgbColor{0, 0, 0});
        EXPECT_TRUE(box->DrawButtons(display));
        std::vector<Colour> looks;
        for (int i = 0; i < 7; ++i) {
            // Samples the centre of each 20 by 20 button, well clear of its edges.
            looks.push_back(PixelAt(display, ButtonX(i) + 10, kButtonY + 10));
        }
        return looks;
    }

    // Every button enabled and the pointer on button i (kButtons order).
    void PointAtButton(int i)
    {
        // The fake pointer replaces the game's, which TearDown puts back.
        cSpotMap::SetPointer(&pointer);
        box->ResetButtons(true);
        // Five pixels into the button, inside its white mask.
        pointer.x = ButtonX(i) + 5;
        pointer.y = kButtonY + 5;
    }

    SavedOptions options;
    FakePointer pointer;
    std::unique_ptr<cMsgBox> box;
    cFontPool pool26;
    cFontPool pool12;
    // The shared display singleton is what the window draws into; expected is a private screen the
    // test builds and compares against.
    cScreen& display = cScreen::Instance();
    cScreen expected;
};

TEST_F(MsgBoxTest, FrameIsDrawnAtItsPlace)
{
    EXPECT_TRUE(PixelAt(display, kBase.x, kBase.y) == kBaseColour);
    EXPECT_TRUE(PixelAt(display, kBase.x + kBase.w - 1, kBase.y + kBase.h - 1) == kBaseColour);
    EXPECT_TRUE(PixelAt(display, kBase.x - 1, kBase.y) == Colour::Rgb(0));
    // The name rectangle has no image of its own, so nothing is drawn there when there is no name.
    EXPECT_TRUE(PixelAt(display, kName.x + 5, kName.y + 5) == Colour::Rgb(0)) << "the name canvas is clear";
}

TEST_F(MsgBoxTest, NameIsCentredByItsByteCount)
{
    const struct {
        const char* name;
        // For example, a three-character full-width name is 6 bytes: (200 - 6 x 13) / 2 = 61; "AB"
        // is 2 bytes: (200 - 26) / 2 = 87; ten full-width characters give (200 - 260) / 2 = -30,
        // so the name starts left of the canvas.
        int32_t x;  // (200 - bytes x 26 / 2) / 2, truncated toward zero
    } cases[] = {{"ユキナ", 61}, {"AB", 87}, {"アイウエオカキクケコ", -30}, {"", 100}};
    for (const auto& c : cases) {
        Background();
        box->SetName(c.name);
        Overlay overlay(kName);
        int32_t x = c.x;
        for (char16_t code : SjisToCodes(c.name)) {
            cFontImage glyph;
            pool26.GetGlyph(glyph, code);
            overlay.Glyph(glyph, x, 0);
            x += glyph.GetAdvanceX();
        }
        // An empty name leaves the overlay without ink, which ExpectOverlay rejects, so the plain
        // frame is compared instead.
        if (c.name[0] == 0) {
            Frame();
            ExpectSameScreen(display, expected, "no name");
            continue;
        }
        ExpectOverlay(overlay, c.name);
    }
}

TEST_F(MsgBoxTest, GlyphsFollowThePenLineByLineBelowTheRubyBand)
{
    box->SetName("");
    for (char16_t code : SjisToCodes("あ漢")) {
        ASSERT_TRUE(box->DrawChar(code));
    }
    // Code 0 is accepted but moves nothing; code 10 below starts a new line.
    ASSERT_TRUE(box->DrawChar(0)) << "draws nothing";
    ASSERT_TRUE(box->DrawChar(10));
    ASSERT_TRUE(box->DrawChar(SjisToCodes("う")[0]));

    Overlay overlay(kText);
    cFontImage a, kan, u;
    pool26.GetGlyph(a, SjisToCodes("あ")[0]);
    pool26.GetGlyph(kan, SjisToCodes("漢")[0]);
    pool26.GetGlyph(u, SjisToCodes("う")[0]);
    // Text rows start 12 pixels down, below a band as tall as the 12-pixel ruby; each line is 40
    // high, so the second line's glyphs start at 52.
    overlay.Glyph(a, 0, 12);
    overlay.Glyph(kan, a.GetAdvanceX(), 12);
    overlay.Glyph(u, 0, 40 + 12);
    ExpectOverlay(overlay, "two lines");
}

TEST_F(MsgBoxTest, SetNameClearsTheTextAndPutsThePenAtTheOrigin)
{
    box->SetName("");
    for (char16_t code : SjisToCodes("あいう\nえ")) {
        box->DrawChar(code);
    }
    // A second SetName throws away both lines, so the next glyph lands back at (0, 12).
    box->SetName("");
    box->DrawChar(SjisToCodes("お")[0]);
    Overlay overlay(kText);
    cFontImage o;
    pool26.GetGlyph(o, SjisToCodes("お")[0]);
    overlay.Glyph(o, 0, 12);
    ExpectOverlay(overlay, "after a new name");
}

// Draws base, then the reading, the way the typing does: the base start recorded before the
// base's first character.
void TypeWithRuby(cMsgBox& box, const char* before, const char* base, const char* reading)
{
    box.SetName("");
    for (char16_t code : SjisToCodes(before)) {
        // Restarting the base before each leading character keeps the recorded start up with the
        // pen, so only the last call, right before the base, counts.
        box.BeginRubyBase();
        box.DrawChar(code);
    }
    box.BeginRubyBase();
    for (char16_t code : SjisToCodes(base)) {
        box.DrawChar(code);
    }
    CodeString ruby = SjisToCodes(reading);
    // The reading is handed over as a zero-terminated run of 16-bit codes.
    ASSERT_TRUE(box.DrawRuby(reinterpret_cast<const uint16_t*>(ruby.c_str())));
}

TEST_F(MsgBoxTest, RubyIsSpreadOverItsBase)
{
    const struct {
        const char* before;
        const char* base;
        const char* reading;
    } cases[] = {
        {"あ", "漢字", "か"},           // one slot across the two-character base
        {"", "漢字", "かんじ"},          // three slots across it
        {"あい", "あ", "かんじょ"},      // wider than its base: slots of the ruby size from its start
        {"あ\n", "漢", "かん"},          // on the second line, in that line's ruby band
    };
    for (const auto& c : cases) {
        Background();
        TypeWithRuby(*box, c.before, c.base, c.reading);

        Overlay overlay(kText);
        int32_t x = 0;
        int32_t y = 0;
        // Mirrors the window's pen: code 10 moves to the next 40-pixel line, every glyph sits 12
        // below its line's top, in the ruby band's shadow.
        auto place = [&](char16_t code) {
            if (code == 10) {
                x = 0;
                y += 40;
                return;
            }
            cFontImage glyph;
            pool26.GetGlyph(glyph, code);
            overlay.Glyph(glyph, x, y + 12);
            x += glyph.GetAdvanceX();
        };
        for (char16_t code : SjisToCodes(c.before)) {
            place(code);
        }
        const int32_t baseX = x;
        for (char16_t code : SjisToCodes(c.base)) {
            place(code);
        }
        CodeString reading = SjisToCodes(c.reading);
        const int32_t n = static_cast<int32_t>(reading.size());
        // The reading covers its base, or n ruby-sized slots if that is wider; with 26-pixel
        // advances, "漢字" with one reading character gives span 52 and one slot centred at 26,
        // while "あ" with four gives span 48 in slots of 12.
        const int32_t span = std::max(x - baseX, n * 12);
        for (int32_t i = 0; i < n; ++i) {
            cFontImage glyph;
            pool12.GetGlyph(glyph, reading[i]);
            // Each reading glyph is centred in its slot, i x span / n being computed before the
            // division; ruby glyphs sit at the line's top, y, not at y + 12.
            overlay.Glyph(glyph, baseX + i * span / n + span / n / 2 - glyph.GetAdvanceX() / 2, y);
        }
        ExpectOverlay(overlay, std::string(c.base) + "(" + c.reading + ")");
    }
}

TEST_F(MsgBoxTest, ReadingWhoseBaseStartsRightOfThePenFallsOffTheCanvas)
{
    box->SetName("");
    box->DrawChar(SjisToCodes("あ")[0]);
    // The base start is recorded after "あ", then the newline returns the pen to x 0 on the next
    // line, leaving the pen left of the base start.
    box->BeginRubyBase();
    box->DrawChar(10);
    CodeString reading = SjisToCodes("かな");
    // DrawRuby still reports success, but the reading lands outside the canvas, so the expected
    // frame holds only "あ".
    EXPECT_TRUE(box->DrawRuby(reinterpret_cast<const uint16_t*>(reading.c_str())));

    Overlay overlay(kText);
    cFontImage a;
    pool26.GetGlyph(a, SjisToCodes("あ")[0]);
    overlay.Glyph(a, 0, 12);
    ExpectOverlay(overlay, "the span counts unsigned");
}

TEST_F(MsgBoxTest, EmptyRubyIsRefused)
{
    const uint16_t empty[] = {0};
    // A reading with no characters is refused outright.
    EXPECT_FALSE(box->DrawRuby(empty));
}

TEST_F(MsgBoxTest, OutlineAndShadowAreDrawnInTheShadowColourBeforeTheGlyph)
{
    MsgBoxMetrics metrics;
    metrics.shadowColor = RgbColor{255, 0, 0};
    metrics.textColor = RgbColor{0, 0, 255};
    // Red shadow and blue text make any shadow pixel distinguishable from the glyph in the
    // comparison.
    ASSERT_TRUE(box->SetMetrics(metrics));
    struct Offset {
        int32_t dx, dy;
    };
    const struct {
        uint8_t outline, shadow;
        std::vector<Offset> shadows;
    } cases[] = {
        {1, 0, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},
        {1, 1, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},  // the outline wins
        {0, 1, {{1, 1}}},
        {0, 0, {}},
    };
    const char16_t code = SjisToCodes("永")[0];
    for (const auto& c : cases) {
        gOption.FontOutline = c.outline;
        gOption.FontShadow = c.shadow;
        Background();
        box->SetName("");
        box->DrawChar(code);

        Overlay overlay(kText);
        cFontImage glyph;
        pool26.GetGlyph(glyph, code);
        for (const Offset& o : c.shadows) {
            // The shadow copies are drawn first, so the glyph in the text colour covers them
            // wherever they overlap.
            overlay.DrawMask(glyph, metrics.shadowColor, o.dx, 12 + o.dy);
        }
        overlay.DrawMask(glyph, metrics.textColor, 0, 12);
        ExpectOverlay(overlay, "outline " + std::to_string(c.outline) + ", shadow " + std::to_string(c.shadow));
    }
}

TEST_F(MsgBoxTest, MetricsSetTheSizesAndTheLineHeight)
{
    MsgBoxMetrics metrics;
    metrics.textSize = 39;
    metrics.rubySize = 12;
    metrics.lineHeight = 51;
    metrics.charsPerLine = 18;
    ASSERT_TRUE(box->SetMetrics(metrics));
    EXPECT_EQ(box->GetCharsPerLine(), 18);
    box->SetName("");
    box->DrawChar(10);
    box->DrawChar(SjisToCodes("あ")[0]);

    cFontPool pool39;
    pool39.SetFont(kGothic, 39, false);
    cFontImage glyph;
    pool39.GetGlyph(glyph, SjisToCodes("あ")[0]);
    Overlay overlay(kText);
    // After one newline the glyph sits at 51 + 12 = 63, drawn from a 39-pixel pool like the
    // window's new size.
    overlay.Glyph(glyph, 0, 51 + 12);
    ExpectOverlay(overlay, "big text");
}

TEST_F(MsgBoxTest, IndicatorsAreDrawnAtTheWaitRectangle)
{
    const struct {
        // Pointer to member so the three indicators share one set of checks.
        void (cMsgBox::*draw)(cScreen&);
        Colour colour;
    } cases[] = {{&cMsgBox::DrawWaitIcon, kWaitColour},
                 {&cMsgBox::DrawSkipIcon, kSkipColour},
                 {&cMsgBox::DrawAutoIcon, kAutoColour}};
    for (const auto& c : cases) {
        display.Fill(RgbColor{0, 0, 0});
        ((*box).*c.draw)(display);
        // Each indicator fills the wait rectangle exactly: both corners in its colour, the pixels
        // just left of and just below it still black.
        EXPECT_TRUE(PixelAt(display, kWait.x, kWait.y) == c.colour);
        EXPECT_TRUE(PixelAt(display, kWait.x + kWait.w - 1, kWait.y + kWait.h - 1) == c.colour);
        EXPECT_TRUE(PixelAt(display, kWait.x - 1, kWait.y) == Colour::Rgb(0));
        EXPECT_TRUE(PixelAt(display, kWait.x, kWait.y + kWait.h) == Colour::Rgb(0));
    }
}

TEST_F(MsgBoxTest, UpdateRegionsAreTheWaitAndButtonRectangles)
{
    box->SetUpdateRegions(display);
    cScreen& work = cScreen::WorkInstance();
    work.Fill(RgbColor{255, 255, 255});
    display.Fill(RgbColor{0, 0, 0});
    // Copying through the region touches only the registered rectangles, so white shows where the
    // window registered an update and black elsewhere.
    ASSERT_TRUE(display.region.CopyFrom(work));
    const Colour white = Colour::Rgb(0xFFFFFF);
    for (const cRect& r : {kWait, kSpot}) {
        EXPECT_TRUE(PixelAt(display, r.x, r.y) == white);
        EXPECT_TRUE(PixelAt(display, r.x + r.w - 1, r.y + r.h - 1) == white);
        EXPECT_TRUE(PixelAt(display, r.x - 1, r.y) == Colour::Rgb(0));
    }
    EXPECT_TRUE(PixelAt(display, kText.x, kText.y) == Colour::Rgb(0));
    // The display is shared across tests, so its regions are cleared here.
    display.region.Clear();
}

// Buttons in kButtons order: AUTO, LOAD, LOG, QLOAD, QSAVE, SAVE, SKIP.
TEST_F(MsgBoxTest, ButtonsFollowTheGameState)
{
    const Colour on = kEnableColour;
    const Colour off = kDisableColour;
    QuickSaveKernel kernel;
    // Left installed until TearDown clears it, which must happen before this kernel goes out of
    // scope.
    cKernel::InstallForTest(&kernel);

    // Without a chapter title there is no saving; loading is offered outside modal loops, the
    // quick load while a quick save exists.
    SetGameMode(GAMEMODE_MESSAGE);
    kernel.quickSave = true;
    BroadcastState(true);
    box->ResetButtons(true);
    // SAVE and QSAVE stay off without a chapter title; AUTO and SKIP follow the true passed to
    // ResetButtons.
    EXPECT_EQ(ButtonLooks(), (std::vector<Colour>{on, on, on, on, off, off, on}));

    box->ResetButtons(false);
    // False turns off only AUTO and SKIP; the rest keep the state from the broadcast.
    EXPECT_EQ(ButtonLooks(), (std::vector<Colour>{off, on, on, on, off, off, off}));

    SetGameMode(GAMEMODE_MODAL);
    // In a modal loop only LOG stays available.
    EXPECT_EQ(ButtonLooks(), (std::vector<Colour>{off, off, on, off, off, off, off}))
        << "the broadcast reaches the window; skip and auto stay as they were";

    SetGameMode(GAMEMODE_SELECT);
    kernel.quickSave = false;
    BroadcastState(true);
    // Outside modal loops LOAD is back; QLOAD stays off because the kernel now reports no quick
    // save.
    EXPECT_EQ(ButtonLooks(), (std::vector<Colour>{off, on, on, off, off, off, off}));

    kernel.quickSave = true;
    box->UpdateQuickLoadButton();
    // UpdateQuickLoadButton re-reads HasQuickSave, with no broadcast in between.
    EXPECT_EQ(ButtonLooks()[3], on) << "asks the kernel itself";
    kernel.quickSave = false;
    box->UpdateQuickLoadButton();
    EXPECT_EQ(ButtonLooks()[3], off);
    // Back to idle so the game mode does not carry into other tests.
    SetGameMode(GAMEMODE_IDLE);
}

TEST_F(MsgBoxTest, HoveredButtonIsNamedAndShowsItsHelpUnlessSwitchedOff)
{
    PointAtButton(2);  // LOG
    const char* hovered = box->HitSpot(nullptr);
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered, "LOG");

    ButtonLooks();
    // The hovered button's help label is drawn 30 rows above it.
    EXPECT_TRUE(PixelAt(display, ButtonX(2), kButtonY - 30) == kLabelColour);
    // Reset by SetUp, so switching help off does not leak into other tests.
    gOption.NoPopupHelp = 1;
    ButtonLooks();
    EXPECT_TRUE(PixelAt(display, ButtonX(2), kButtonY - 30) == Colour::Rgb(0));

    pointer.x = 0;
    // x 0 is left of every button, so nothing is hovered.
    EXPECT_EQ(box->HitSpot(nullptr), nullptr);
}

TEST_F(MsgBoxTest, PinnedButtonShowsPressedAndTheOthersDisabled)
{
    PointAtButton(6);  // SKIP
    // Passing the name of the button under the pointer pins it and returns that name.
    const char* pinned = box->HitSpot("SKIP");
    EXPECT_STREQ(pinned, "SKIP");
    std::vector<Colour> looks = ButtonLooks();
    const Colour off = kDisableColour;
    // While pinned, the others draw disabled even though ResetButtons(true) enabled them all.
    EXPECT_EQ(looks, (std::vector<Colour>{off, off, off, off, off, off, kActiveColour}));
    EXPECT_TRUE(PixelAt(display, ButtonX(6), kButtonY - 30) == Colour::Rgb(0)) << "no help while pinned";

    pointer.x = ButtonX(0) + 5;
    // A pinned name is returned only while the pointer stays on that button.
    EXPECT_EQ(box->HitSpot("SKIP"), nullptr) << "the pointer is off that button";
}

TEST_F(MsgBoxTest, MissingLayoutLeavesAWindowThatTakesTextAndDrawsNothing)
{
    // The layout files cannot be found, so the window is made without images.
    MapWindowFilesTo("nowhere");
    std::unique_ptr<cMsgBox> bare = cMsgBox::CreateForTest();
    ASSERT_TRUE(bare->SetFont(kGothic, false));
    display.Fill(RgbColor{0, 0, 0});
    // Expected stays all black: nothing should reach the display.
    ASSERT_TRUE(expected.Copy(display));
    bare->SetName("名前");
    EXPECT_TRUE(bare->DrawChar(SjisToCodes("あ")[0]));
    EXPECT_TRUE(bare->Draw(display));
    EXPECT_TRUE(bare->DrawButtons(display));
    bare->DrawWaitIcon(display);
    ExpectSameScreen(display, expected, "nothing drawn");
    // With no buttons loaded, nothing can be hit.
    EXPECT_EQ(bare->HitSpot(nullptr), nullptr);
}

}  // namespace
