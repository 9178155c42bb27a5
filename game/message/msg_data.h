#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

// The text of the message on screen: its markup scanned, its lines broken for the message window,
// a plain copy for the backlog and the automatic advance, and the characters handed out one step
// at a time with their typing weights and readings. Main thread only.
//
// Markup (single-byte ASCII; the full-width forms are ordinary text), none of it shown or kept in
// the plain text:
//   "/"        a line break, like the break between two script lines
//   "(" ... ")" the reading (ruby) of the base run before it; handed out at ")"
//   "|"        the next character starts an explicit ruby base
//   "<" ">"    typing slower / faster (speed shift 0..4, 2 at the start of each message)
//   "@"        the next character's weight times one more than the "@" marks before it
//   "{" "}"    the characters between them have weight 0 (shown at once)
//   "[" "]"    no effect
class cMsgData {
public:
    // Speed shifts run from 0 to this; a character weighs (kBaseWeight >> shift).
    static constexpr int kMaxSpeedShift = 4;
    static constexpr int kBaseWeight = 1 << kMaxSpeedShift;
    static constexpr int kStartSpeedShift = kMaxSpeedShift / 2;

    cMsgData();
    ~cMsgData();
    cMsgData(const cMsgData&) = delete;
    cMsgData& operator=(const cMsgData&) = delete;

    // Starts a message. Lines are broken by character at 2 x charsPerLine half-width units: a
    // double-byte character takes 2, a single byte 1, markup and readings 0; one line-start
    // prohibited character may hang past the margin. Below 1 character per line: false and the
    // message stays empty. A null text is an empty one.
    bool SetText(const char* text, int charsPerLine);

    // One step: every mark up to and including the next shown character, line break or ")".
    // False only when already at the end; else code is the character, 10 for a line break, or 0
    // when the step showed nothing (it ended at ")" or at the end of the text).
    bool NextChar(int& code);
    // The reading handed out by the last step, zero-terminated; empty unless that step ended at
    // ")". Valid until the next step.
    const uint16_t* GetRuby() const;
    // Of the last step: 0 inside "{" "}", else (16 >> shift) x (the step's "@" marks + 1),
    // capped at INT32_MAX.
    int GetCharWeight() const;
    // Whether the last shown character or line break continues the ruby base run before it: an
    // explicit base opened by "|" and not yet closed by a reading, or a character of the same
    // class (pooled glyph or not) as the one before. Never at a line break or the first character
    // after one; a step that ends at ")" leaves it as it was.
    bool IsJoined() const;
    // The shown characters with their line breaks (byte 10, automatic ones included), as
    // Shift-JIS. Valid until the next SetText or Clear.
    const char* GetPlainText() const;

    // Back to the first character; the speed shift, the instant, ruby base and class states stay
    // as the last step left them.
    void Rewind();
    void Clear();

    // One of the 35 characters that never start a line: long vowel and repeat marks, closing
    // punctuation and brackets, small kana.
    static bool IsLineStartProhibited(char16_t code);

    class impl;

private:
    simple_ptr<impl> m_impl;
};
