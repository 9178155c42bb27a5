#pragma once

// The save and load screen: one page of ten numbered slots, the three quick saves (loading
// only), page buttons, a switch between saving and loading, an exit button, and an extended slot
// that writes or reads a slot file anywhere on disk through a file dialog. Every slot shows its
// number and date in the digit pictures; pointing at a filled slot shows its thumbnail and
// chapter title.
//
// Game files: the layout "sys_if_save.mng" when saving, "sys_if_load.mng" when loading (IMAGE
// BASE, CURSOR, FRAME; RECT SAMPLE, CHAPTER, EX, Q0..Q2, F0..F9; buttons whose names begin with
// EXIT, SIDE or PAGE and a digit), the digits "sys_if_save_num.mng" (IMAGE "0".."9" and "-") and
// the badge "sys_if_save_new.png" beside the slot saved last.
//
// Built on first use of Instance; lives until exit and holds nothing between two runs. Main
// thread only.
class cSaveBox {
public:
    static constexpr int kLoad = 0;
    static constexpr int kSave = 1;

    virtual ~cSaveBox() = default;

    // Runs the screen until the player leaves it, a game is loaded or input is disabled; mode
    // kSave or kLoad, which the player may switch. True.
    virtual bool Run(int mode) = 0;

    static cSaveBox* Instance();

    class impl;
};
