#pragma once

#include "TextMeasurer.h"

#include <QPainterPath>
#include <QRawFont>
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

    // The outlines of a font the measurer caches, at its reference pixel size, unhinted.
    class GlyphFont {
    public:
        virtual ~GlyphFont() { }
        virtual double GetPixelSize() const = 0;
        // From the top of the character cell down to the base line.
        virtual double GetAscent() const = 0;
        // One UTF-16 unit's outline with its origin on the base line (y downward), from a
        // fallback face when this one lacks it.
        virtual QPainterPath GetGlyphPath(char16_t c) const = 0;
        // The font itself, for painting its glyphs at other sizes.
        virtual const QRawFont& GetRawFont() const = 0;
        // The glyph of one UTF-16 unit in the raw font; 0 when the face lacks it.
        virtual quint32 GetGlyphIndex(char16_t c) const = 0;
    };
    // The font that measures the face and weight; null when CreateFont would make none.
    static std::shared_ptr<const GlyphFont> GetGlyphFont(const CString& face, int bold);
};
