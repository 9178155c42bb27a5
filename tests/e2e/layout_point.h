#pragma once
// Where the input script points at a frame of a layout the test built the game with.
#include "tools/gamebuilder/layout.h"

#include <gtest/gtest.h>

#include <string>

// "x y" of the middle of a layout frame ("RECT:F0", "SPOT:SAVE:mask").
inline std::string MiddleOf(const gamebuilder::Layout& layout, const std::string& title)
{
    for (const gamebuilder::TitledPicture& frame : layout.Frames()) {
        if (frame.title == title) {
            return std::to_string(frame.x + frame.picture.Width() / 2) + " " +
                   std::to_string(frame.y + frame.picture.Height() / 2);
        }
    }
    ADD_FAILURE() << "no frame " << title;
    return "0 0";
}
