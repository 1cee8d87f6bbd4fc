// A deterministic text measurer for tests, installed for the lifetime of the object.
#pragma once

#include "TextMeasurer.h"

// In em units: half-width characters (below U+0080) advance 0.5, all others 1; every
// character is 1 high; lines are 1.5 apart; the cell ascent is 0.8 and the descent 0.2; the
// design em is 1000 units. The face "Unmeasurable" has no font.
class FixedTextMeasurer : public TextMeasurer {
public:
    static constexpr double kHalfAdvance = 0.5;
    static constexpr double kFullAdvance = 1.0;
    static constexpr double kCharHeight = 1.0;
    static constexpr double kLineHeight = 1.5;
    static constexpr double kAscent = 0.8;
    static constexpr double kDescent = 0.2;
    static constexpr const char* kUnmeasurableFace = "Unmeasurable";

    FixedTextMeasurer()
        : m_previous(TextMeasurer::SetCurrent(this)) { }
    ~FixedTextMeasurer() override { TextMeasurer::SetCurrent(m_previous == this ? nullptr : m_previous); }
    FixedTextMeasurer(const FixedTextMeasurer&) = delete;
    FixedTextMeasurer& operator=(const FixedTextMeasurer&) = delete;

    std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, double emHeight, int) override
    {
        ++m_fontsMade;
        if (face == CString(kUnmeasurableFace))
            return nullptr;
        return std::make_unique<Font>(emHeight);
    }

    int FontsMade() const { return m_fontsMade; }

private:
    class Font : public TextMeasureFont {
    public:
        explicit Font(double em)
            : m_em(em) { }
        int MeasureCharacter(char16_t c, double& width, double& height) const override
        {
            width = (c < 0x80 ? kHalfAdvance : kFullAdvance) * m_em;
            height = kCharHeight * m_em;
            return 1;
        }
        double GetLineHeight() const override { return kLineHeight * m_em; }
        double GetCellAscent() const override { return kAscent * m_em; }
        double GetCellDescent() const override { return kDescent * m_em; }
        int GetDesignEmHeight() const override { return 1000; }

    private:
        double m_em;
    };

    TextMeasurer* m_previous;
    int m_fontsMade = 0;
};
