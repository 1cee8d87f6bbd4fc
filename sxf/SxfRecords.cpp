#include "SxfRecords.h"

#include <cstring>

int SxfCopyText(char (&field)[kSxfTextSize], const char* text)
{
    int length = 0;
    if (text != nullptr) {
        // Whole characters only: a lead byte goes with its trail byte or not at all.
        for (int i = 0; text[i] != '\0';) {
            const int width = IsCp932LeadByte(static_cast<BYTE>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
            if (i + width > kSxfTextMaxLength)
                break;
            i += width;
            length = i;
        }
        std::memcpy(field, text, static_cast<size_t>(length));
    }
    std::memset(field + length, 0, static_cast<size_t>(kSxfTextSize - length));
    return length;
}
