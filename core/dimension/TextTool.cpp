#include "TextTool.h"

int TextTool::SplitMultiLineText(const char16_t* text, std::vector<Gdiplus::CharacterRange>& ranges)
{
    ranges.clear();
    if (!text || text[0] == u'\0')
        return 0;
    int start = 0;
    int count = 0;
    int i = 0;
    for (; text[i] != u'\0'; ++i) {
        const char16_t c = text[i];
        const bool crlf = c == u'\r' && text[i + 1] == u'\n';
        if (crlf || c == u'\n') {
            ranges.emplace_back(start, count);
            if (crlf)
                ++i;
            start = i + 1;
            count = 0;
        } else {
            // Every other character counts, control characters included.
            ++count;
        }
    }
    if (count > 0)
        ranges.emplace_back(start, count);
    return 1;
}
