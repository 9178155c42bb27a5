#pragma once
// The view kernel's state and the operations its sources share; included only by those sources
// and their tests. The sources: kernel_view.cpp (instance, skip and auto), _commands (layers,
// text size, filter, system, meter), _effects (wipe, wait, fade, shake, animation), _movie,
// _scene (composition), _thumbnail, _save, _loops (the frame loops).
#include "foundation/string_list.h"
#include "game/kernel/view/kernel_view.h"
#include "game/kernel/view/kernel_view_scene.h"
#include "game/message/msg_box.h"
#include "graphics/sprite.h"

#include <cstdint>
#include <string>

class cScreen;

// A command's argument split into tokens at blanks and tabs.
inline cParams ViewTokens(const char* argument)
{
    return cParams(argument ? argument : "", " \t");
}

// A number of a view command is a token whose first byte is a decimal digit, so "-5" is none.
inline bool IsViewNumber(const char* token)
{
    return *token >= '0' && *token <= '9';
}

// The message window's metrics for a text size code: 0 normal, 1 small, 2 big, 3 big2, 4 big3;
// any other code is normal.
MsgBoxMetrics FontSizeMetrics(uint8_t code);

class cKernelView::impl : public cKernelView {
public:
    impl();
    ~impl() override;

    bool RunMessage() override;
    int RunSelect(const std::vector<std::string>& lines) override;
    int RunMap(const std::vector<std::string>& lines) override;
    int RunMenu(const std::vector<std::string>& lines, const char* fileName) override;
    bool IsSkip() override;
    bool IsAuto() override;
    void ClearSkipAuto() override;
    bool CmdImage(int layer, const char* argument) override;
    bool ClearLayers(const char* argument) override;
    bool CmdWipe(const char* argument) override;
    bool CmdFont(const char* argument) override;
    bool CmdFilter(const char* argument) override;
    bool CmdWait(const char* argument) override;
    bool CmdFade(const char* argument) override;
    bool CmdShake(const char* argument) override;
    bool CmdMovie(const char* argument) override;
    bool CmdAnime(const char* argument) override;
    bool CmdSystem(const char* argument) override;
    bool CmdMeter(const char* argument) override;
    bool MakeThumbnail(cSaveInfo& info) override;
    void Serialize(cSave& node, bool loading) override;

    // The layers and filter into target; the scene is then current.
    void ComposeScene(cScreen& target);
    // The metrics of the text size code to the message window.
    void ApplyFontSize();
    // Shakes the composed scene on the display: offsets sin(t * f / duration) * amplitude. True.
    bool Shake(int32_t ax, int32_t ay, int32_t fx, int32_t fy, int32_t duration);
    // Plays a movie of the data folder; false when it cannot be opened or started.
    bool PlayMovie(const char* file, bool skipAllowed, bool clickAllowed, int32_t volume);
    // The frame's in-game command carried out; true when it was one.
    bool HandleSystemKeys();
    // The backlog screen; false when it cannot be opened.
    bool RunLog();

    // One pass of an effect's loop: input polled in the modal mode; false when the effect ends
    // (input disabled, skipping, the advance key or a click).
    bool PollEffect();

    int32_t meterVisible = 0;  // 0 or 1
    uint8_t fontSize = 0;      // text size code
    uint8_t filter = kFilterNone;
    std::string imageNames[kSceneLayerCount];  // "img/" + the script's name; "" for an empty layer
    cSpritePlain layers[kSceneLayerCount];
    int32_t xOffsets[kSceneLayerCount] = {};
    int32_t yOffsets[kSceneLayerCount] = {};
    bool dirty = false;  // layers or filter changed since the last composition
    bool skip = false;
    bool autoMode = false;
};
