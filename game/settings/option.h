#pragma once
#include "foundation/config.h"

#include <cstdint>
#include <string>
#include <vector>

// The player's settings. gOption is the live record; the dialog's text sample makes its own.
// Flags hold 0 or 1. Command fields hold CommandId values; 30 or more acts as none.
class cOption {
public:
    cOption();

    // Reads the settings file; a missing key keeps the current value. Always true.
    bool Load();
    // Writes every setting to the settings file in one replacement of it. False when the file
    // could not be written; it then stays as it was, and standard error says so.
    bool Save();

    // Typing progress after elapsed ms, in character weights; -1 shows everything now.
    int32_t MessageWait(uint32_t elapsed, bool read) const;

    std::string GetFontName();
    bool GetFontBold();
    bool GetScreenMode();
    void SetFont(const char* face, bool bold);
    // Asks the main window to switch; the mode is stored only when the switch succeeded.
    void SetScreenMode(bool fullScreen);

    uint32_t GetActorCount();
    std::string GetActorName(uint32_t index);
    bool GetActorVoice(uint32_t index);
    void SetActorVoice(uint32_t index, bool voice);
    // The first actor with a mask matching the voice name decides; no match plays the voice.
    bool IsVoiceOn(const char* voiceName);

    // The program's file name with ".ini" for its extension, in the folder beside the program
    // (or the user's data folder for the game when that one cannot be written).
    static std::string GetSettingsPath();
    // Another file for the settings (tests); "" returns to the program's own.
    static void SetSettingsPath(const std::string& path);

    class impl;
    static impl& Impl();

    uint32_t SpeedReaded;
    uint32_t SpeedNoReaded;
    uint32_t WaitByChar;     // 10 ms per two bytes of message text
    uint32_t WaitByPage;     // 100 ms per message
    uint32_t SpeedMax;
    uint32_t WaitByCharMax;
    uint32_t WaitByPageMax;
    uint8_t FontOutline;
    uint8_t FontShadow;
    uint8_t NoEffect;
    uint8_t EasyEffect;
    uint8_t NoPopupHelp;
    uint8_t HideCursor;
    uint8_t AutoCursor;
    uint8_t SafeSkip;
    uint8_t KeepSkip;
    uint8_t SkipMovie = 0;  // left out by the constructor; zero as in a fresh global
    uint32_t VolumeBGM;
    uint32_t VolumeENV;
    uint32_t VolumeVO;
    uint32_t VolumeSE;
    uint32_t VolumeMax;
    uint8_t NoSystemSE;
    uint8_t NoVoiceStop;
    uint8_t AutoMute;
    int8_t CommandSP;
    int8_t CommandRC;
    int8_t CommandCC;
    int8_t CommandWU;
    int8_t CommandWD;
    int8_t CommandF[12];
    int8_t CommandPad[4];
};

extern cOption gOption;

// The settings that need more than a number, and the actors' voice switches. The actor list
// follows the configuration's "Actors" section and is rebuilt, all voices on, at every load.
class cOption::impl : public cConfigObserver {
public:
    impl();
    ~impl() override;
    void OnConfigLoaded() override;

    struct cActor {
        std::string name;
        std::vector<std::string> masks;
        uint8_t voice = 1;
    };

    std::string FontName;
    uint8_t FontBold = 0;
    uint8_t ScreenMode = 0;
    std::vector<cActor> actors;
};
