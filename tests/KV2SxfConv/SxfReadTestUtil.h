// The fixture of the tests that read SXF files into a document.
#pragma once

#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "SXFSetting.h"
#include "SxfCodeTables.h"
#include "SxfFileConverter.h"
#include "SxfTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace sxftest {

// Line type and width are fixed at code 1, which Write enters in its tables. For the other two,
// Write supplies layers 1 (shown) and 2 (hidden) and colours 1 and 8; other codes have no table
// entry in its files.
inline SxfAttributes Attributes(int layer, int colour = 1)
{
    return SxfAttributes{layer, colour, 1, 1};
}

// The line lies on layer 1, the shown one in files made by Write.
inline SxfLineRecord LineRecord(double x1, double y1, double x2, double y2, int colour = 1)
{
    SxfLineRecord line;
    line.attributes = Attributes(1, colour);
    line.startX = x1;
    line.startY = y1;
    line.endX = x2;
    line.endY = y2;
    return line;
}

// Makes a zigzag: three points give (0, 0), (10, 5), (20, 0). The count is stored apart from the
// arrays, so it has to equal the number of values added.
inline SxfSplineRecord SplineRecord(int points)
{
    SxfSplineRecord spline;
    spline.attributes = Attributes(1);
    spline.pointCount = points;
    for (int i = 0; i < points; ++i) {
        spline.xValues.Add(i * 10.0);
        spline.yValues.Add((i % 2) * 5.0);
    }
    return spline;
}

/// Writes SXF files through the library, in the flavour of the parameter, and reads them into
/// a document through the converter.
class SxfReadFixture : public ::testing::TestWithParam<const SxfOps*> {
public:
    const SxfOps& Ops() const { return *GetParam(); }
    // The extension comes from the flavour under test, so one stem yields an .sfc or a .p21 file.
    std::string Path(const char* stem) const
    {
        return QDir(dir.path()).filePath(QString(stem) + "." + Ops().extension).toStdString();
    }

    /// Writes a file: two layers ("visible" shown, "hidden" not), then whatever the body
    /// writes, then a sheet holding the sheet features.
    std::string Write(const char* stem, const std::function<void()>& figures,
        const std::function<void()>& sheetFeatures)
    {
        const std::string path = Path(stem);
        // EXPECT is used throughout because gtest's ASSERT macros need a function returning void.
        // After a failure the remaining calls still run.
        EXPECT_EQ(OpenForWriting(path, nullptr, Ops()), 0) << PopAllMessages(Ops());
        SxfLayerRecord hidden;
        SxfCopyText(hidden.name, "hidden");
        hidden.displayFlag = 0;
        SxfLayerRecord visible;
        SxfCopyText(visible.name, "visible");
        // The order of the two writes decides the codes: visible becomes 1 and hidden 2, whatever
        // order the records were filled in.
        EXPECT_EQ(Ops().writeTable(SxfTableLayer, &visible), 1);
        EXPECT_EQ(Ops().writeTable(SxfTableLayer, &hidden), 2);
        // A predefined colour gets its own number as code, not a running one: the second entry
        // returns 8, not 2.
        for (int colourNo : {1, 8}) {
            SxfPredefinedColourRecord colour;
            SxfCopyText(colour.name, SxfCodeTables::GetPredefinedColourName(colourNo));
            EXPECT_EQ(Ops().writeTable(SxfTablePredefinedColour, &colour), colourNo);
        }
        SxfPredefinedLineTypeRecord lineType;
        SxfCopyText(lineType.name, SxfCodeTables::GetPredefinedLineTypeName(1));
        EXPECT_EQ(Ops().writeTable(SxfTablePredefinedLineType, &lineType), 1);
        SxfLineWidthRecord width;
        width.width = SxfCodeTables::GetStandardLineWidth(1);
        EXPECT_EQ(Ops().writeTable(SxfTableLineWidth, &width), 1);
        // Figures are written before the sheet because composite figures precede sheets in the
        // calling order. The callback must name an assembly itself before it adds features; an
        // empty function is skipped.
        if (figures)
            figures();
        SxfSheetRecord sheet;
        SxfCopyText(sheet.name, "sheet");
        sheet.sizeCode = 2;
        sheet.orientation = 1;
        EXPECT_GT(Ops().writeAssemblyName(SxfAssemblySheet, &sheet), 0) << PopAllMessages(Ops());
        // These features go into the sheet just named, so the callback needs no assembly of its
        // own.
        if (sheetFeatures)
            sheetFeatures();
        EXPECT_EQ(Ops().close(), 0) << PopAllMessages(Ops());
        // Must follow the close, since the file is put on the disk there and an earlier copy would
        // find nothing.
        KeepAsSeed(path);
        return path;
    }

    static void KeepAsSeed(const std::string& path) { KeepAsReadSeed(path); }

    // Adds to the assembly named last. The record travels as a void pointer, so the compiler can't
    // check that its type fits the name.
    void Feature(const char* name, const void* record)
    {
        EXPECT_EQ(Ops().writeNextFeature(name, record), 0) << name << "\n" << PopAllMessages(Ops());
    }

    // Fills the fixture's own document and returns the converter's status; the error text is
    // dropped.
    int Read(const std::string& path)
    {
        CString error;
        return SxfFileConverter().ReadFile(path.c_str(), &document, setting, error);
    }

    // Reads into a document of the caller, with the same setting as Read, and leaves the fixture's
    // document alone.
    int ReadInto(const std::string& path, Draw2dDocument& into) const
    {
        CString error;
        return SxfFileConverter().ReadFile(path.c_str(), &into, setting, error);
    }

    /// The features standing on the paper of a document.
    static std::vector<const Feature2dBase*> PaperFeatures(const Draw2dDocument& of)
    {
        std::vector<const Feature2dBase*> features;
        const DrawingFeatureBase* paper = of.GetDrawingFeatureByID(of.GetPaperFeatureID());
        // The walk starts from -1 and takes the last id to find the next; an id of 0 or less ends
        // it.
        for (int id = of.GetNextFeatureRecordID(paper, -1); id > 0; id = of.GetNextFeatureRecordID(paper, id))
            features.push_back(of.GetFeature(id));
        return features;
    }

    const DrawingFeatureBase* Paper() const { return document.GetDrawingFeatureByID(document.GetPaperFeatureID()); }

    // Same walk as PaperFeatures, but over any drawing of the fixture's document, such as a figure
    // that isn't the paper.
    std::vector<const Feature2dBase*> Features(const DrawingFeatureBase* drawing) const
    {
        std::vector<const Feature2dBase*> features;
        for (int id = document.GetNextFeatureRecordID(drawing, -1); id > 0;
             id = document.GetNextFeatureRecordID(drawing, id))
            features.push_back(document.GetFeature(id));
        return features;
    }

    QTemporaryDir dir;
    Draw2dDocument document;
    // Used by both reads, so a test that needs other options changes it before calling them.
    SXFSetting setting;
};

} // namespace sxftest
