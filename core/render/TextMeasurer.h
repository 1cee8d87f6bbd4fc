#pragma once

#include "Mfc.h"

#include <memory>

// The metrics of one face and weight at one em height. Every length is in the unit of that
// height (millimetres when the caller passes millimetres).
class TextMeasureFont {
public:
    virtual ~TextMeasureFont() { }

    // The advance of one UTF-16 unit measured alone and its height; 0 when it cannot be measured.
    virtual int MeasureCharacter(char16_t c, double& width, double& height) const = 0;
    // The distance from one line's base line to the next.
    virtual double GetLineHeight() const = 0;
    virtual double GetCellAscent() const = 0;
    virtual double GetCellDescent() const = 0;
    // The face's design units per em.
    virtual int GetDesignEmHeight() const = 0;
};

// Makes fonts for measuring text. The process has one current measurer: the program's own
// measures with Qt's font metrics; tests install a deterministic one.
class TextMeasurer {
public:
    virtual ~TextMeasurer() { }

    // The font of the face at the em height (> 0), bold when the flag is non-zero; a face that
    // is not installed falls back to the system face. Null when no font can be made.
    virtual std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, double emHeight, int bold) = 0;

    static TextMeasurer* GetCurrent();
    // Installs a measurer (not owned) and returns the one it replaces; null reinstates the
    // program's own.
    static TextMeasurer* SetCurrent(TextMeasurer* measurer);
};
