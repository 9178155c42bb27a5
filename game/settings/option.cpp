/*
 * Holds the player's settings. The constructor sets the defaults, a settings file is read and
 * written key by key in four sections, and the font, screen mode and actors' voice switches live
 * in one shared impl. Load and Save walk the same keys in the same sections, so a key added to one
 * must be added to the other. Font and screen changes go through SetFont and SetScreenMode, which
 * also pass them on to the message box or the main window. Actors come from the configuration and
 * are matched to voice names by wildcard masks.
 */
#include "game/settings/option.h"

#include "foundation/api_ini_file.h"
#include "foundation/debug_log.h"
#include "foundation/path.h"
#include "foundation/str_util.h"
#include "foundation/system.h"
#include "game/kernel/kernel_sound.h"
#include "game/message/msg.h"
#include "game/message/msg_box.h"
#include "game/program/main_window.h"

#include <cstdio>
#include <cstring>

cOption gOption;

namespace {

std::string settingsPathOverride;

// Function keys are stored as CommandF01 to CommandF12 and pad buttons as CommandPad1 to
// CommandPad4. The keys count from one while the arrays count from zero.
constexpr const char* kFunctionKeyFormat = "CommandF%02d";
constexpr const char* kPadFormat = "CommandPad%d";

std::string NumberedKey(const char* format, int number)
{
    char key[32];
    std::snprintf(key, sizeof key, format, number);
    return key;
}

void ReadFlag(cAPI_IniFile& ini, const char* key, uint8_t& flag)
{
    // The current value is the default, so a missing key keeps it; any nonzero number stores 1.
    flag = ini.ReadInt(key, flag) != 0 ? 1 : 0;
}

void ReadUnsigned(cAPI_IniFile& ini, const char* key, uint32_t& value)
{
    value = static_cast<uint32_t>(ini.ReadInt(key, static_cast<int>(value)));
}

void ReadCommand(cAPI_IniFile& ini, const char* key, int8_t& command)
{
    // Only the low byte is kept, so 300 in the file becomes 44.
    command = static_cast<int8_t>(ini.ReadInt(key, command) & 0xFF);
}

}  // namespace

cOption::cOption()
{
    SpeedMax = 4;
    WaitByCharMax = 30;
    WaitByPageMax = 50;
    FontOutline = 1;
    FontShadow = 0;
    NoEffect = 0;
    EasyEffect = 0;
    NoPopupHelp = 0;
    HideCursor = 0;
    AutoCursor = 0;
    SafeSkip = 1;
    KeepSkip = 0;
    VolumeMax = 100;
    NoSystemSE = 0;
    NoVoiceStop = 0;
    AutoMute = 0;
    // Adjustable values start at half their maximum: speeds at 2 of 4, WaitByChar at 15,
    // WaitByPage at 25, and VolumeBGM and VolumeENV at 50.
    SpeedReaded = SpeedMax / 2;
    SpeedNoReaded = SpeedMax / 2;
    WaitByChar = WaitByCharMax / 2;
    WaitByPage = WaitByPageMax / 2;
    VolumeBGM = VolumeMax / 2;
    VolumeENV = VolumeMax / 2;
    VolumeVO = VolumeMax;
    VolumeSE = VolumeMax;
    CommandSP = 4;   // NEXT
    CommandRC = 12;  // MENU
    CommandCC = 11;  // CONFIG
    CommandWU = 14;  // LOG
    CommandWD = 4;   // NEXT
    std::memset(CommandF, 0, sizeof CommandF);
    CommandF[0] = 25;  // HELP
    CommandF[1] = 13;  // HIDE
    CommandF[2] = 14;  // LOG
    CommandF[3] = 19;  // QSAVE
    CommandF[4] = 15;  // AUTO
    std::memset(CommandPad, 0, sizeof CommandPad);
    CommandPad[0] = 2;   // OK
    CommandPad[1] = 3;   // CANCEL
    CommandPad[2] = 13;  // HIDE
    CommandPad[3] = 15;  // AUTO
}

std::string cOption::GetSettingsPath()
{
    // A path set with SetSettingsPath wins. Otherwise the file takes the program's name with an
    // ini extension. It moves into the product's writable folder when one is returned, and stays
    // beside the program when that folder comes back empty.
    if (!settingsPathOverride.empty()) {
        return settingsPathOverride;
    }
    std::string beside = ReplaceExtension(GetModulePath(), "ini");
    std::string folder = GetWritableDirectory(cSystem::Instance().GetProductID());
    return folder.empty() ? beside : JoinPath(folder, GetFileNamePart(beside));
}

void cOption::SetSettingsPath(const std::string& path)
{
    settingsPathOverride = path;
}

bool cOption::Load()
{
    impl& settings = Impl();
    cAPI_IniFile ini(GetSettingsPath().c_str());
    ini.SetSection("VIEW");
    ReadUnsigned(ini, "SpeedReaded", SpeedReaded);
    ReadUnsigned(ini, "SpeedNoReaded", SpeedNoReaded);
    ReadUnsigned(ini, "WaitByChar", WaitByChar);
    ReadUnsigned(ini, "WaitByPage", WaitByPage);
    // Font and screen mode go through their setters rather than straight into the fields, so the
    // message box and main window follow at once.
    std::string face = ini.ReadString("FontName", settings.FontName.c_str());
    bool bold = ini.ReadInt("FontBold", settings.FontBold) != 0;
    SetFont(face.c_str(), bold);
    ReadFlag(ini, "FontOutline", FontOutline);
    ReadFlag(ini, "FontShadow", FontShadow);
    SetScreenMode(ini.ReadInt("ScreenMode", settings.ScreenMode) != 0);
    ReadFlag(ini, "NoEffect", NoEffect);
    ReadFlag(ini, "EasyEffect", EasyEffect);
    ReadFlag(ini, "NoPopupHelp", NoPopupHelp);
    ReadFlag(ini, "HideCursor", HideCursor);
    ReadFlag(ini, "AutoCursor", AutoCursor);
    ReadFlag(ini, "SafeSkip", SafeSkip);
    ReadFlag(ini, "KeepSkip", KeepSkip);
    ReadFlag(ini, "SkipMovie", SkipMovie);

    ini.SetSection("SOUND");
    ReadUnsigned(ini, "VolumeBGM", VolumeBGM);
    ReadUnsigned(ini, "VolumeENV", VolumeENV);
    ReadUnsigned(ini, "VolumeVO", VolumeVO);
    ReadUnsigned(ini, "VolumeSE", VolumeSE);
    // Applied once all four volumes are read, so the sound kernel gets them together.
    cKernelSound::Instance()->ApplyVolumes();
    ReadFlag(ini, "NoSystemSE", NoSystemSE);
    ReadFlag(ini, "NoVoiceStop", NoVoiceStop);
    ReadFlag(ini, "AutoMute", AutoMute);

    // The section name must match the one Save writes, or the stored commands are not found.
    ini.SetSection("OPRRATE");
    ReadCommand(ini, "CommandSP", CommandSP);
    ReadCommand(ini, "CommandRC", CommandRC);
    ReadCommand(ini, "CommandCC", CommandCC);
    ReadCommand(ini, "CommandWU", CommandWU);
    ReadCommand(ini, "CommandWD", CommandWD);
    for (int i = 0; i < 12; ++i) {
        ReadCommand(ini, NumberedKey(kFunctionKeyFormat, i + 1).c_str(), CommandF[i]);
    }
    for (int i = 0; i < 4; ++i) {
        ReadCommand(ini, NumberedKey(kPadFormat, i + 1).c_str(), CommandPad[i]);
    }

    ini.SetSection("VOICE");
    // Keys are the actor names from the configuration, so a listed actor missing from the file
    // keeps its voice, and file keys for unlisted names are never read.
    for (impl::cActor& actor : settings.actors) {
        actor.voice = ini.ReadInt(actor.name.c_str(), actor.voice) != 0 ? 1 : 0;
    }
    return true;
}

bool cOption::Save()
{
    impl& settings = Impl();
    const std::string path = GetSettingsPath();
    cAPI_IniFile ini(path.c_str());
    // One replacement of the file for all the keys: a save lands whole or not at all.
    ini.Hold();
    ini.SetSection("VIEW");
    ini.WriteInt("SpeedReaded", static_cast<int>(SpeedReaded));
    ini.WriteInt("SpeedNoReaded", static_cast<int>(SpeedNoReaded));
    ini.WriteInt("WaitByChar", static_cast<int>(WaitByChar));
    ini.WriteInt("WaitByPage", static_cast<int>(WaitByPage));
    ini.WriteString("FontName", settings.FontName.c_str());
    ini.WriteInt("FontBold", settings.FontBold ? 1 : 0);
    ini.WriteInt("FontOutline", FontOutline ? 1 : 0);
    ini.WriteInt("FontShadow", FontShadow ? 1 : 0);
    ini.WriteInt("ScreenMode", settings.ScreenMode ? 1 : 0);
    ini.WriteInt("NoEffect", NoEffect ? 1 : 0);
    ini.WriteInt("EasyEffect", EasyEffect ? 1 : 0);
    ini.WriteInt("NoPopupHelp", NoPopupHelp ? 1 : 0);
    ini.WriteInt("HideCursor", HideCursor ? 1 : 0);
    ini.WriteInt("AutoCursor", AutoCursor ? 1 : 0);
    ini.WriteInt("SafeSkip", SafeSkip ? 1 : 0);
    ini.WriteInt("KeepSkip", KeepSkip ? 1 : 0);
    ini.WriteInt("SkipMovie", SkipMovie ? 1 : 0);

    ini.SetSection("SOUND");
    ini.WriteInt("VolumeBGM", static_cast<int>(VolumeBGM));
    ini.WriteInt("VolumeENV", static_cast<int>(VolumeENV));
    ini.WriteInt("VolumeVO", static_cast<int>(VolumeVO));
    ini.WriteInt("VolumeSE", static_cast<int>(VolumeSE));
    ini.WriteInt("NoSystemSE", NoSystemSE ? 1 : 0);
    ini.WriteInt("NoVoiceStop", NoVoiceStop ? 1 : 0);
    ini.WriteInt("AutoMute", AutoMute ? 1 : 0);

    ini.SetSection("OPRRATE");
    ini.WriteInt("CommandSP", CommandSP);
    ini.WriteInt("CommandRC", CommandRC);
    ini.WriteInt("CommandCC", CommandCC);
    ini.WriteInt("CommandWU", CommandWU);
    ini.WriteInt("CommandWD", CommandWD);
    for (int i = 0; i < 12; ++i) {
        ini.WriteInt(NumberedKey(kFunctionKeyFormat, i + 1).c_str(), CommandF[i]);
    }
    for (int i = 0; i < 4; ++i) {
        ini.WriteInt(NumberedKey(kPadFormat, i + 1).c_str(), CommandPad[i]);
    }

    ini.SetSection("VOICE");
    for (const impl::cActor& actor : settings.actors) {
        ini.WriteInt(actor.name.c_str(), actor.voice ? 1 : 0);
    }
    if (!ini.Commit()) {
        TellUnwritten("the settings", path);
        return false;
    }
    return true;
}

int32_t cOption::MessageWait(uint32_t elapsed, bool read) const
{
    uint32_t speed = read ? SpeedReaded : SpeedNoReaded;
    // A speed at or past SpeedMax shows everything at once. Otherwise progress grows by speed + 1
    // per 20 ms: speed 2 after 1000 ms gives 1000 * 3 / 20 = 150, and speed 0 gives 50.
    if (speed >= SpeedMax) {
        return -1;
    }
    return static_cast<int32_t>(elapsed * (speed + 1) / 20);
}

std::string cOption::GetFontName()
{
    return Impl().FontName;
}

bool cOption::GetFontBold()
{
    return Impl().FontBold != 0;
}

bool cOption::GetScreenMode()
{
    return Impl().ScreenMode != 0;
}

void cOption::SetFont(const char* face, bool bold)
{
    impl& settings = Impl();
    // A null face stores an empty name. The message box then takes the new font, and the message
    // is restarted.
    settings.FontName = face ? face : "";
    settings.FontBold = bold ? 1 : 0;
    cMsgBox::Instance()->SetFont(settings.FontName.c_str(), bold);
    cMsg::Instance()->Restart();
}

void cOption::SetScreenMode(bool fullScreen)
{
    if (cMainWindow::Instance()->SetFullScreen(fullScreen)) {
        Impl().ScreenMode = fullScreen ? 1 : 0;
    }
}

uint32_t cOption::GetActorCount()
{
    return static_cast<uint32_t>(Impl().actors.size());
}

std::string cOption::GetActorName(uint32_t index)
{
    impl& settings = Impl();
    // An index past the list gives an empty name here; GetActorVoice then gives false and
    // SetActorVoice does nothing.
    return index < settings.actors.size() ? settings.actors[index].name : std::string();
}

bool cOption::GetActorVoice(uint32_t index)
{
    impl& settings = Impl();
    return index < settings.actors.size() && settings.actors[index].voice != 0;
}

void cOption::SetActorVoice(uint32_t index, bool voice)
{
    impl& settings = Impl();
    if (index < settings.actors.size()) {
        settings.actors[index].voice = voice ? 1 : 0;
    }
}

bool cOption::IsVoiceOn(const char* voiceName)
{
    // Actors are tried in configuration order and their masks in written order, so the first match
    // decides even when a later actor would match too.
    const char* name = voiceName ? voiceName : "";
    for (const impl::cActor& actor : Impl().actors) {
        for (const std::string& mask : actor.masks) {
            if (WildcardMatch(mask.c_str(), name, true, nullptr)) {
                return actor.voice != 0;
            }
        }
    }
    return true;
}

cOption::impl& cOption::Impl()
{
    // Built on first use and shared by every cOption, including the dialog's sample, so font,
    // screen mode and voices are never per object.
    static impl instance;
    return instance;
}

cOption::impl::impl() : FontName("ＭＳ ゴシック")
{
    // Builds the actor list at construction as well as on each configuration load.
    OnConfigLoaded();
}

cOption::impl::~impl() = default;

void cOption::impl::OnConfigLoaded()
{
    // Each rebuild drops the old list, so voice switches read by Load return to on until Load runs
    // again.
    actors.clear();
    cConfigData section;
    cConfigLoader::Instance().GetSection("Actors", section);
    for (int i = 0; i < section.GetCount(); ++i) {
        cActor actor;
        actor.name = section.GetKey(i);
        // The masks are the value split on spaces and tabs.
        StrTokenize(actor.masks, section.GetValue(i), " \t");
        actors.push_back(std::move(actor));
    }
}
