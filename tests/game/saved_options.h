#pragma once
#include "game/settings/option.h"

#include <cstdint>
#include <string>
#include <vector>

// The player's settings as the test found them, put back when the guard goes: the live record,
// and what every record shares (the font, the screen mode and the actors' voice switches), which
// copying a record leaves behind.
class SavedOptions {
public:
    SavedOptions()
        : record(gOption), fontName(cOption::Impl().FontName), fontBold(cOption::Impl().FontBold),
          screenMode(cOption::Impl().ScreenMode), actors(cOption::Impl().actors)
    {
    }
    ~SavedOptions() { Restore(); }
    SavedOptions(const SavedOptions&) = delete;
    SavedOptions& operator=(const SavedOptions&) = delete;

    // Puts them back now, for what must follow them before the guard goes.
    void Restore() const
    {
        gOption = record;
        cOption::impl& shared = cOption::Impl();
        // As the settings change the font: the message window takes it too.
        if (shared.FontName != fontName || shared.FontBold != fontBold) {
            gOption.SetFont(fontName.c_str(), fontBold != 0);
        }
        shared.ScreenMode = screenMode;
        shared.actors = actors;
    }

private:
    const cOption record;
    const std::string fontName;
    const uint8_t fontBold;
    const uint8_t screenMode;
    const std::vector<cOption::impl::cActor> actors;
};
