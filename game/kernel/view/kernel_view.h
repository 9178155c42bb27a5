#pragma once
#include <string>
#include <vector>

class cImage;
class cSave;
class cSaveInfo;

// What the player sees of the scene: ten picture layers with their offsets, the message text
// size, a colour filter, the skip and auto modes, the script's view commands and effects, and
// the frame loops that wait for the player (message, choice box, map, image menu). It draws
// with the three shared screens: the display screen, the back screen (the composed scene,
// without message window) and the work screen (the previous scene during a transition). Built
// on first use of Instance; lives until exit. Main thread only.
//
// Every Cmd operation takes the argument text of its script line and returns false only when the
// command fails, which ends the game run.
class cKernelView {
public:
    virtual ~cKernelView() = default;

    // Shows the message set in cMsg and waits until the player leaves it. True.
    virtual bool RunMessage() = 0;
    // The choice loops over lines formatted "text\tnumber": the chosen number; 0 when the loop
    // ended without a choice; -1 when the box cannot be set up.
    virtual int RunSelect(const std::vector<std::string>& lines) = 0;
    virtual int RunMap(const std::vector<std::string>& lines) = 0;
    // The image menu read from the layout file fileName.
    virtual int RunMenu(const std::vector<std::string>& lines, const char* fileName) = 0;
    // Skip mode, or the skip key held (which ends a skip mode that was on).
    virtual bool IsSkip() = 0;
    virtual bool IsAuto() = 0;
    virtual void ClearSkipAuto() = 0;
    // "img" N: layer N (0 to 9) gets a picture, is moved ("pos" X Y) or is cleared.
    virtual bool CmdImage(int layer, const char* argument) = 0;
    // "img": every layer cleared; the argument is not looked at.
    virtual bool ClearLayers(const char* argument) = 0;
    virtual bool CmdWipe(const char* argument) = 0;
    virtual bool CmdFont(const char* argument) = 0;
    virtual bool CmdFilter(const char* argument) = 0;
    virtual bool CmdWait(const char* argument) = 0;
    virtual bool CmdFade(const char* argument) = 0;
    virtual bool CmdShake(const char* argument) = 0;
    virtual bool CmdMovie(const char* argument) = 0;
    virtual bool CmdAnime(const char* argument) = 0;
    virtual bool CmdSystem(const char* argument) = 0;
    virtual bool CmdMeter(const char* argument) = 0;
    // Draws the back screen, reduced, into the slot header's thumbnail.
    virtual bool MakeThumbnail(cSaveInfo& info) = 0;
    // Exchanges the view state with a slot's "View" node.
    virtual void Serialize(cSave& node, bool loading) = 0;

    static cKernelView* Instance();

    class impl;
};

// Reduces source into destination by area averaging in 1/256 units, both of 3 channels; a
// thumbnail of the scene. False when either has no pixels or another channel count.
bool AreaDownscale(cImage& destination, const cImage& source);
