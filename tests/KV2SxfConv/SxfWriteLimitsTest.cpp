// The public limits and the record rules are refused at write time with a negative result and
// a message; what was written before stays usable.
#include "SxfTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace sxftest;

namespace {

// Pushes the SXF write calls up to their limits and one step past them. The small writers fill a
// record and return the result of their last call, a positive code or a negative refusal. kCases
// pairs a call to be refused with an optional set-up; the parameterised test opens a file, runs
// the set-up, empties the message queue and then expects a refusal that leaves a message. The
// later tests check how codes are numbered and what closing does without a sheet. The write calls
// take no file handle, so OpenForWriting must come before them in a test.
int WriteLayers(int count)
{
    int last = 0;
    for (int i = 0; i < count; ++i) {
        SxfLayerRecord layer;
        std::snprintf(layer.name, sizeof(layer.name), "layer %d", i);
        last = SXFwrite_table(SxfTableLayer, &layer);
    }
    return last;
}

// Returns the code of the last colour. User colours start at 17, so 240 of them end at 256 and one
// more finds no code left.
int WriteUserColours(int count)
{
    int last = 0;
    for (int i = 0; i < count; ++i) {
        SxfUserColourRecord colour;
        // Stays within 0 to 255, as a component outside that range is refused for itself and would
        // hide the limit on the count.
        colour.red = i % 256;
        last = SXFwrite_table(SxfTableUserColour, &colour);
    }
    return last;
}

int WriteUserLineTypes(int count)
{
    int last = 0;
    for (int i = 0; i < count; ++i) {
        SxfUserLineTypeRecord type;
        std::snprintf(type.name, sizeof(type.name), "type %d", i);
        type.segmentCount = 2;
        type.pitches[0] = 1;
        type.pitches[1] = 1;
        last = SXFwrite_table(SxfTableUserLineType, &type);
    }
    return last;
}

// Returns the code for the width: the existing one for a standard width, otherwise the next user
// code from 11 on.
int WriteWidth(double value)
{
    SxfLineWidthRecord width;
    width.width = value;
    return SXFwrite_table(SxfTableLineWidth, &width);
}

int WriteFonts(int count)
{
    int last = 0;
    for (int i = 0; i < count; ++i) {
        SxfTextFontRecord font;
        std::snprintf(font.name, sizeof(font.name), "font %d", i);
        last = SXFwrite_table(SxfTableTextFont, &font);
    }
    return last;
}

// Fills the whole pitch array with 1 whatever the count, so the count is the one thing that can be
// refused. The cases show 2 and 8 passing, each as the first user type with code 17.
int WritePitches(int count)
{
    SxfUserLineTypeRecord type;
    SxfCopyText(type.name, "pitches");
    type.segmentCount = count;
    for (double& pitch : type.pitches)
        pitch = 1;
    return SXFwrite_table(SxfTableUserLineType, &type);
}

// Returns the figure's id, 1 for the first in a file. Figures and curves are numbered apart: a
// curve opened before it also gets 1.
int OpenFigure()
{
    SxfFigureRecord figure;
    SxfCopyText(figure.name, "figure");
    figure.kind = 3;
    return SXFwrite_assembly_name(SxfAssemblyFigure, &figure);
}

int OpenCurve()
{
    SxfCurveRecord curve;
    return SXFwrite_assembly_name(SxfAssemblyCurve, &curve);
}

// Needs an open assembly. Layer and colour are codes; one that no table entry has been given yet,
// such as layer 2 after a single layer, is refused.
int WriteLine(double startX, int layer = 0, int colour = 0)
{
    SxfLineRecord line;
    line.attributes.layer = layer;
    line.attributes.colour = colour;
    line.startX = startX;
    line.endX = 10;
    return SXFwrite_next_feature("LINE", &line);
}

struct LimitCase {
    const char* name;
    // Writes what the case needs and returns the result of the call that must be refused.
    std::function<int()> refused;
    // The last accepted result before it, when the case has one to check.
    std::function<int()> accepted;
    // Compared only when accepted is set; rows with a null set-up leave it 0.
    int acceptedResult;
};

// Each row runs with a file of its own, so codes start afresh. The name becomes part of the test's
// name and must be unique, in letters, digits or underscores.
const LimitCase kCases[] = {
    {"Layer257", [] { return WriteLayers(1); }, [] { return WriteLayers(256); }, 256},
    {"UserColour241", [] { return WriteUserColours(1); }, [] { return WriteUserColours(240); }, 256},
    {"UserLineType17", [] { return WriteUserLineTypes(1); }, [] { return WriteUserLineTypes(16); }, 32},
    {"UserWidthPastCode16", [] { return WriteWidth(0.91); },
        [] {
            // Writes 0.3, 0.311, 0.322, 0.333, 0.344 and 0.355, none of them a standard width, so
            // they take codes 11 to 16. Hitting 0.35 itself would give code 4 and leave a user
            // code free.
            int last = 0;
            for (int i = 0; i < 6; ++i)
                last = WriteWidth(0.3 + 0.011 * i);
            return last;
        },
        16},
    {"Font1025", [] { return WriteFonts(1); }, [] { return WriteFonts(1024); }, 1024},
    {"PitchCountOdd", [] { return WritePitches(3); }, [] { return WritePitches(8); }, 17},
    {"PitchCountAbove8", [] { return WritePitches(10); }, [] { return WritePitches(2); }, 17},
    {"PitchCountBelow2", [] { return WritePitches(0); }, nullptr, 0},
    {"NegativePitchCount", [] { return WritePitches(-2); }, nullptr, 0},
    {"NonFiniteCoordinate", [] { return WriteLine(std::numeric_limits<double>::quiet_NaN()); }, [] { return OpenFigure(); }, 1},
    {"InfiniteWidth", [] { return WriteWidth(std::numeric_limits<double>::infinity()); }, nullptr, 0},
    {"NonFinitePoint",
        [] {
            SxfPolylineRecord polyline;
            SetPoints(polyline.pointCount, polyline.xValues, polyline.yValues, {{0, 0}, {std::numeric_limits<double>::infinity(), 1}});
            return SXFwrite_next_feature("POLYLINE", &polyline);
        },
        [] { return OpenFigure(); }, 1},
    {"PointListShorterThanItsCount",
        [] {
            SxfPolylineRecord polyline;
            SetPoints(polyline.pointCount, polyline.xValues, polyline.yValues, {{0, 0}, {1, 1}});
            // The lists hold two points, so the count now promises one more than there is.
            polyline.pointCount = 3;
            return SXFwrite_next_feature("POLYLINE", &polyline);
        },
        [] { return OpenFigure(); }, 1},
    {"HatchNamingACurveNotYetWritten",
        [] {
            SxfFillColourRecord fill;
            fill.outerCurveId = 1;
            fill.innerCurveCount = 1;
            fill.innerCurveIds.Add(2);
            return SXFwrite_next_feature("FILL_AREA_STYLE_COLOUR", &fill);
        },
        [] {
            const int curve = OpenCurve();
            // -1 differs from the expected 1, so a curve with the wrong id stops the test before
            // the refusal is tried.
            return curve == 1 ? OpenFigure() : -1;
        },
        1},
    {"HatchOuterCurveNotYetWritten",
        [] {
            SxfExternalHatchRecord hatch;
            hatch.outerCurveId = 1;
            return SXFwrite_next_feature("EXTERNALLY_DEFINED_HATCH", &hatch);
        },
        [] { return OpenFigure(); }, 1},
    {"LayerCodeNotDeclared", [] { return WriteLine(0, 2); },
        [] { return WriteLayers(1) == 1 ? OpenFigure() : -1; }, 1},
    {"ColourCodeNotDeclared", [] { return WriteLine(0, 0, 3); }, [] { return OpenFigure(); }, 1},
    {"UnknownPredefinedColour",
        [] {
            SxfPredefinedColourRecord colour;
            SxfCopyText(colour.name, "purple");
            return SXFwrite_table(SxfTablePredefinedColour, &colour);
        },
        nullptr, 0},
    {"ColourComponentAbove255",
        [] {
            SxfUserColourRecord colour;
            colour.blue = 256;
            return SXFwrite_table(SxfTableUserColour, &colour);
        },
        nullptr, 0},
    {"HatchingWithFiveFamilies",
        [] {
            SxfHatchingRecord hatching;
            hatching.familyCount = 5;
            return SXFwrite_next_feature("FILL_AREA_STYLE_HATCHING", &hatching);
        },
        [] { return OpenFigure(); }, 1},
    {"FeatureWithNoAssemblyOpen", [] { return WriteLine(0); }, nullptr, 0},
    {"AssemblyAfterTheSheet", [] { return OpenFigure(); },
        [] {
            SxfSheetRecord sheet;
            return SXFwrite_assembly_name(SxfAssemblySheet, &sheet);
        },
        1},
    {"FeatureNameOfNoRecord",
        [] {
            SxfLineRecord line;
            return SXFwrite_next_feature("EXTERNALLY_DEFINED_SYMBOL", &line);
        },
        [] { return OpenFigure(); }, 1},
};

class SxfWriteLimits : public ::testing::TestWithParam<LimitCase> { };

} // namespace

TEST_P(SxfWriteLimits, TheCallIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    ASSERT_EQ(OpenForWriting(QDir(dir.path()).filePath("limits.sfc").toStdString()), 0);
    const LimitCase& c = GetParam();
    if (c.accepted) {
        ASSERT_EQ(c.accepted(), c.acceptedResult) << PopAllMessages();
    }
    // Drops what the set-up may have left, so the message popped below comes from the refused
    // call.
    PopAllMessages();
    EXPECT_LT(c.refused(), 0);
    char where[kSxfMessageSize];
    char message[kSxfMessageSize];
    int number = 0;
    ASSERT_EQ(SXFPopMsg(where, &number, message), 0);
    // Searching backwards from position 0 can match only at the start, so this checks for a
    // prefix.
    EXPECT_EQ(std::string(where).rfind("SXFwrite_", 0), 0u) << where;
    EXPECT_GT(std::strlen(message), 0u);
    EXPECT_GT(number, 0);
    // The result is ignored: rows that opened no sheet make the close itself fail.
    SXFclose_part21();
}

INSTANTIATE_TEST_SUITE_P(Cases, SxfWriteLimits, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(SxfWriteCodes, StandardWidthsKeepTheirCodesAndUserWidthsFollowFrom11)
{
    QTemporaryDir dir;
    ASSERT_EQ(OpenForWriting(QDir(dir.path()).filePath("widths.sfc").toStdString()), 0);
    const double standard[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    EXPECT_EQ(WriteWidth(0.3), 11);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(WriteWidth(standard[i]), i + 1) << standard[i];
    EXPECT_EQ(WriteWidth(0.45), 12);
    EXPECT_EQ(WriteWidth(0.35), 4); // again: the same code, no user code spent
    EXPECT_EQ(WriteWidth(0.0), 13); // a width the table lacks is written as 0
    SXFclose_part21();
}

TEST(SxfWriteCodes, ARefusedEntryLeavesTheNumberingAsItWas)
{
    QTemporaryDir dir;
    ASSERT_EQ(OpenForWriting(QDir(dir.path()).filePath("numbering.sfc").toStdString()), 0);
    EXPECT_EQ(WriteUserColours(1), 17);
    SxfUserColourRecord bad;
    bad.red = -1;
    EXPECT_LT(SXFwrite_table(SxfTableUserColour, &bad), 0);
    // 18 and not 19: the refused colour used no code. This colour has the same components as the
    // first one, so equal user colours get codes of their own.
    EXPECT_EQ(WriteUserColours(1), 18);
    SXFclose_part21();
}

TEST(SxfWriteCodes, CloseWithoutASheetIsRefusedAndWritesNothing)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("nosheet.sfc").toStdString();
    ASSERT_EQ(OpenForWriting(path), 0);
    ASSERT_EQ(OpenFigure(), 1);
    EXPECT_LT(SXFclose_part21(), 0);
    EXPECT_NE(PopAllMessages().find("SXFclose_part21"), std::string::npos);
    // The figure was accepted, yet nothing may stand at the path after a failed close.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}
