// A run of characters in a UTF-16 text, as the text layout reports lines.
#pragma once

#include "types.h"

namespace Gdiplus {

struct CharacterRange {
    INT First = 0;
    INT Length = 0;

    CharacterRange() = default;
    CharacterRange(INT first, INT length)
        : First(first), Length(length) { }

    bool operator==(const CharacterRange& other) const = default;
};

} // namespace Gdiplus
