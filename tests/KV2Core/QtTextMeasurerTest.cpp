/*
 * Checks text measurement through GraphicManager and through the Qt measurer behind it. A face
 * name is first resolved to an installed family, then a font of the wanted height gives widths,
 * line heights and ascents. The fixture supplies the GUI application that the font database needs,
 * and the last test covers the case without one. Expected sizes are ranges or ratios where the
 * exact figure depends on the font.
 */
#include "GraphicManager.h"
#include "GuiTestUtil.h"
#include "QtTextMeasurer.h"

#include <gtest/gtest.h>

namespace {

class QtTextMeasurerTest : public GuiApplicationTest {
protected:
    // The one-line extent of a text; false when it cannot be measured.
    static bool Measure(const CString& text, const CString& face, double height, double& width, double& textHeight)
    {
        return GraphicManager::GetTextSize(text, gp_Pnt2d(0, 0), LocateBottomLeft, 0, 0, TextOrientHorizontal, 0, face,
                   height, 1.0, 0.0, 0.0, 0, 0.0, 0, width, textHeight, nullptr) == 1;
    }
};

const CString& Gothic()
{
    // Converted once, on the first call; the reference stays valid for the rest of the process.
    static const CString face = CStringFromUtf8("ＭＳ ゴシック");
    return face;
}

} // namespace

TEST_F(QtTextMeasurerTest, JapaneseFacesMeasureWithTheirSubstitutes)
{
    EXPECT_EQ(QtTextMeasurer::ResolveFamily(Gothic()), QString("IPAGothic"));
    EXPECT_EQ(QtTextMeasurer::ResolveFamily(CStringFromUtf8("ＭＳ 明朝")), QString("IPAMincho"));
    double width = 0, height = 0;
    ASSERT_TRUE(Measure(CStringFromUtf8("日本語の文字"), Gothic(), 5.0, width, height));
    // A full-width face: six characters of about one em each.
    EXPECT_NEAR(width, 30.0, 1.5);
    EXPECT_GT(height, 4.0);
    EXPECT_LT(height, 8.0);
}

TEST_F(QtTextMeasurerTest, FullWidthCharactersAreWiderThanHalfWidthOnes)
{
    auto font = TextMeasurer::GetCurrent()->CreateFont(Gothic(), 10.0, 0);
    ASSERT_TRUE(font);
    double full = 0, half = 0, h = 0;
    ASSERT_EQ(font->MeasureCharacter(u'Ａ', full, h), 1);
    ASSERT_EQ(font->MeasureCharacter(u'A', half, h), 1);
    // A half-width character takes about half the advance of a full-width one, so the ratio is
    // near 2. The factor 1.5 tells that apart from a proportional face without asking for an exact
    // figure.
    EXPECT_GT(full, half * 1.5);
    EXPECT_GT(font->GetLineHeight(), 0.0);
    EXPECT_GT(font->GetCellAscent(), font->GetCellDescent());
}

TEST_F(QtTextMeasurerTest, AnUnknownFaceMeasuresAsTheFallback)
{
    const CString text = CStringFromUtf8("Text 文字 123");
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(Measure(text, CString("No Such Face 7"), 5.0, w1, h1));
    ASSERT_TRUE(Measure(text, Gothic(), 5.0, w2, h2));
    // Both names resolve to the same family, so the results must agree to the last few bits and
    // not just closely.
    EXPECT_DOUBLE_EQ(w1, w2);
    EXPECT_DOUBLE_EQ(h1, h2);
    EXPECT_EQ(QtTextMeasurer::ResolveFamily(CString("No Such Face 7")), QString("IPAGothic"));
}

TEST_F(QtTextMeasurerTest, MeasuringIsRepeatableAndLinearInTheHeight)
{
    const CString text = CStringFromUtf8("ABC 日本");
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(Measure(text, Gothic(), 5.0, w1, h1));
    // Without this the second measurement could come from the cache and would not show that a
    // newly built font gives the same size.
    QtTextMeasurer::ClearCache();
    ASSERT_TRUE(Measure(text, Gothic(), 5.0, w2, h2));
    EXPECT_DOUBLE_EQ(w1, w2);
    EXPECT_DOUBLE_EQ(h1, h2);
    ASSERT_TRUE(Measure(text, Gothic(), 10.0, w3, h3));
    // Doubling the height doubles both extents; the small margin allows for rounding in the
    // scaling.
    EXPECT_NEAR(w3, 2 * w1, 1e-4);
    EXPECT_NEAR(h3, 2 * h1, 1e-4);
}

TEST_F(QtTextMeasurerTest, DesignMetricsAreInFontUnits)
{
    int em = 0, ascent = 0, descent = 0;
    ASSERT_EQ(GraphicManager::GetFontMetrics(Gothic(), 0, em, ascent, descent), 1);
    EXPECT_GE(em, 1000);
    EXPECT_GT(ascent, em / 2);
    EXPECT_GT(descent, 0);
    // The ascent in font units, divided by the em and multiplied by the height, gives the drawn
    // ascent. This ties the two functions to the same metrics.
    EXPECT_NEAR(GraphicManager::GetTextCellAscent(Gothic(), 10.0f, 0), 10.0 * ascent / em, 0.01);
    // An empty face name is answered with 0 here, not with the fallback family that an unknown
    // name gets.
    EXPECT_EQ(GraphicManager::GetFontMetrics(CString(), 0, em, ascent, descent), 0);
}

// Without a GUI application there is no font database: measuring fails.
TEST(QtTextMeasurerNoApplicationTest, MeasuringFailsWithoutAGuiApplication)
{
    // Qt allows one application object per process, and a fixture that ran earlier may have left
    // its own in place. The check only makes sense where none exists.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "a Qt application exists in this process";
    double width = 7, height = 7;
    EXPECT_EQ(GraphicManager::GetTextSize(CString("A"), gp_Pnt2d(0, 0), LocateBottomLeft, 0, 0, TextOrientHorizontal, 0,
                  Gothic(), 5.0, 1.0, 0.0, 0.0, 0, 0.0, 0, width, height, nullptr),
        0);
    // The measurer itself is still there without an application; it is CreateFont that yields no
    // font.
    EXPECT_FALSE(TextMeasurer::GetCurrent()->CreateFont(Gothic(), 5.0, 0));
    EXPECT_TRUE(QtTextMeasurer::ResolveFamily(Gothic()).isEmpty());
}
