#pragma once

// The save and load screen: pages of ten numbered slots, the quick saves, slot files exported
// and imported anywhere. Built on first use of Instance; lives until exit.
class cSaveBox {
public:
    static constexpr int kLoad = 0;
    static constexpr int kSave = 1;

    virtual ~cSaveBox() = default;

    // Runs the screen until the player leaves it; mode kSave or kLoad.
    virtual bool Run(int mode) = 0;

    static cSaveBox* Instance();

    class impl;
};
