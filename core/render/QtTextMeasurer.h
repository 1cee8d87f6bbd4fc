#pragma once

#include "TextMeasurer.h"

#include <QString>

// Measures with Qt's font metrics. Fonts are measured at one reference size and scaled
// linearly to the em height, so the results do not depend on a screen. Fails without a Qt
// GUI application (there is no font database then).
class QtTextMeasurer : public TextMeasurer {
public:
    // The face used when the asked face is not installed.
    static const char* FallbackFace(); // UTF-8

    std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, double emHeight, int bold) override;

    // The installed family that measures the face: the face itself, its Linux substitute, or
    // the fallback face's substitute; empty when none is installed or there is no GUI
    // application.
    static QString ResolveFamily(const CString& face);
    // Drops the cached fonts.
    static void ClearCache();
};
