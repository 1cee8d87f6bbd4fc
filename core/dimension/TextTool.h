#pragma once

#include "CharacterRange.h"

#include <vector>

// Static helpers that cut a text into lines. No instance is ever made.
class TextTool {
public:
    TextTool(const TextTool&) { }
    TextTool& operator=(const TextTool&) { return *this; }

    // Fills ranges with one (first character, length) per line of a null-terminated UTF-16
    // text, split at CR LF and at LF alone; the breaks belong to no line. An empty line between
    // two breaks is a range of length 0; a break at the very end adds no line. 0 for an empty
    // text (ranges emptied), else 1.
    static int SplitMultiLineText(const char16_t* text, std::vector<Gdiplus::CharacterRange>& ranges);

    // The wide-character control class: C0 controls, DEL and the C1 controls.
    static bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

protected:
    TextTool() { }
    virtual ~TextTool() { }
};
