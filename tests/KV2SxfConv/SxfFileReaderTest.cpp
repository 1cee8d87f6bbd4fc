// Reading SXF files into a document through the converter, in both flavours, over files the
// library writes.
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "Line2dFeature.h"
#include "FeatureCreator.h"
#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "DrawingFeatureBase.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "PartDrawing2dFeature.h"
#include "SXFSetting.h"
#include "SxfCodeTables.h"
#include "SxfFileConverter.h"
#include "SxfReadTestUtil.h"
#include "Text2dFeature.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>

using namespace sxftest;

namespace {

// The tests write small SXF files with the fixture's record helpers, read them back through
// SxfFileConverter and check the document that results. The suite is parameterised over the two
// SxfOps tables named at its instantiation, so one body covers both flavours and anything that
// differs between them goes through Ops(). Tests that read more than once use a fresh
// Draw2dDocument for each read, so that features of one pass are not counted in the next.
class SxfFileReaderTest : public SxfReadFixture { };

TEST_P(SxfFileReaderTest, WhiteReadsAsBlackOnlyWhenAsked)
{
    // The second argument of Write puts down what the sheet refers to, such as fonts and figures,
    // and the third the sheet's own content. A null second argument leaves just the sheet.
    const std::string path = Write("white", nullptr, [&] {
        const SxfLineRecord line = LineRecord(0, 0, 10, 0, 8);
        Feature("LINE", &line);
    });
    // The same file is read twice, so the flag alone can account for a difference. Going from 1 to
    // 0 on the shared setting also shows that the change can be switched off again.
    for (int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        Draw2dDocument fresh;
        setting.SetWhiteIsChagedKvBlack(flag);
        CString error;
        EXPECT_EQ(SxfFileConverter().ReadFile(path.c_str(), &fresh, setting, error), 1);
        // Passing -1 starts the walk at the first feature of the paper. The result is a document
        // ID, and the assertion below keeps an ID of 0 or less from being looked up.
        const int id = fresh.GetNextFeatureRecordID(fresh.GetDrawingFeatureByID(fresh.GetPaperFeatureID()), -1);
        ASSERT_GT(id, 0);
        // The line was written with colour 8: flag 1 turns that into 1, flag 0 leaves it at 8.
        EXPECT_EQ(fresh.GetFeature(id)->GetColorNo(), flag ? 1 : 8);
    }
}

TEST_P(SxfFileReaderTest, LayersComeInWithTheirStatesAndTheFirstShownIsCurrent)
{
    const std::string path = Write("layers", nullptr, [&] {
        SxfLineRecord line = LineRecord(0, 0, 10, 0);
        // Layer code 2 belongs to the file, not to the document. The checks therefore start from
        // the layer ID the line was given and compare the layer's name.
        line.attributes.layer = 2;
        Feature("LINE", &line);
    });
    ASSERT_EQ(Read(path), 1);
    const LayerFeatureTable* layers = document.GetLayerTable();
    const auto features = Features(Paper());
    ASSERT_EQ(features.size(), 1u);
    const long hiddenID = features[0]->GetLayerID();
    EXPECT_EQ(layers->GetLayerName(hiddenID).str(), "hidden");
    EXPECT_EQ(layers->GetLayerState(hiddenID), LayerFeatureStateNotDisplay);
    EXPECT_FALSE(layers->GetLayerFeature(hiddenID)->IsPrintable());
    // The current layer is the shown one, although the only line of the file lies on the hidden
    // one.
    EXPECT_EQ(layers->GetLayerName(document.GetCurrentLayerID()).str(), "visible");
}

TEST_P(SxfFileReaderTest, ResultsOfFeaturesThatCannotComeIn)
{
    // Every entry gives the sheet's content, the result ReadFile must return and the number of
    // features on the paper afterwards. The short line runs from (1, 1) to (1, 1 + 1e-8), so it is
    // not quite a point and still has to be refused with 4. The writers take the test as a
    // parameter because the table's lambdas capture nothing.
    struct Case {
        const char* what;
        std::function<void(SxfFileReaderTest&)> write;
        int result;
        size_t features;
    } cases[] = {
        {"short line", [](SxfFileReaderTest& t) { const auto l = LineRecord(1, 1, 1, 1 + 1e-8); t.Feature("LINE", &l); }, 4, 0},
        {"spline of 3", [](SxfFileReaderTest& t) { const auto s = SplineRecord(3); t.Feature("SPLINE", &s); }, 17, 0},
        {"layer 0", [](SxfFileReaderTest& t) { auto l = LineRecord(0, 0, 5, 5); l.attributes.layer = 0; t.Feature("LINE", &l); }, 9, 0},
        {"placement of nothing",
            [](SxfFileReaderTest& t) {
                // The layer is filled in so that the unknown name is what is wrong with this
                // placement.
                SxfFigureLocateRecord locate;
                locate.layer = 1;
                SxfCopyText(locate.name, "nothing");
                t.Feature("SFIG_LOCATE", &locate);
            },
            12, 0},
        {"bad then good", [](SxfFileReaderTest& t) {
             // The bad spline comes first on purpose: the line after it must still be read. The
             // file then gives 1 instead of the spline's 17, with one feature on the paper.
             const auto s = SplineRecord(3);
             t.Feature("SPLINE", &s);
             const auto l = LineRecord(0, 0, 5, 5);
             t.Feature("LINE", &l);
         }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AP202 files cannot name a figure they lack.
        if (std::string(c.what) == "placement of nothing" && Ops().mode == 2)
            continue;
        const std::string path = Write("case", nullptr, [&] { c.write(*this); });
        Draw2dDocument fresh;
        CString error;
        EXPECT_EQ(SxfFileConverter().ReadFile(path.c_str(), &fresh, setting, error), c.result) << error.str();
        size_t count = 0;
        const DrawingFeatureBase* paper = fresh.GetDrawingFeatureByID(fresh.GetPaperFeatureID());
        // Each step passes the ID found last, and the walk ends at the first value that is not
        // above 0. A file that gave nothing therefore leaves the count at 0.
        for (int id = fresh.GetNextFeatureRecordID(paper, -1); id > 0; id = fresh.GetNextFeatureRecordID(paper, id))
            ++count;
        EXPECT_EQ(count, c.features);
    }
}

TEST_P(SxfFileReaderTest, ArcOfEqualAnglesIsACircle)
{
    const std::string path = Write("arc", nullptr, [&] {
        SxfArcRecord arc;
        arc.attributes = Attributes(1);
        arc.radius = 5.0;
        // A sweep from 30 to 30 degrees could be taken as nothing or as a full turn. The reader
        // has to take it as a full turn and build a circle, not an arc of no length.
        arc.startAngle = arc.endAngle = 30.0;
        Feature("ARC", &arc);
    });
    ASSERT_EQ(Read(path), 1);
    const auto features = Features(Paper());
    ASSERT_EQ(features.size(), 1u);
    // The type is asserted first because the static_cast below does no check of its own.
    ASSERT_EQ(features[0]->GetFeatureType(), FeatureTypeCircle);
    EXPECT_DOUBLE_EQ(static_cast<const Circle2dFeature*>(features[0])->GetRadius(), 5.0);
}

TEST_P(SxfFileReaderTest, SplinesSplitIntoBezierSegments)
{
    // points, degree of the joined curve, its poles: the segments are raised to the highest
    // degree and share their end points.
    const struct {
        // With shared end points, n segments of degree d have n * d + 1 poles. The rows thus stand
        // for 1 * 6 + 1 = 7, 2 * 4 + 1 = 9, 2 * 6 + 1 = 13 and 3 * 6 + 1 = 19.
        int points;
        int degree;
        int poles;
    } cases[] = {{7, 6, 7}, {8, 4, 9}, {10, 6, 13}, {13, 6, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        const std::string path = Write("spline", nullptr, [&] {
            const auto spline = SplineRecord(c.points);
            Feature("SPLINE", &spline);
        });
        Draw2dDocument fresh;
        CString error;
        ASSERT_EQ(SxfFileConverter().ReadFile(path.c_str(), &fresh, setting, error), 1);
        const DrawingFeatureBase* paper = fresh.GetDrawingFeatureByID(fresh.GetPaperFeatureID());
        // The cast gives null for a feature of another type, so the assertion below also catches
        // points that came in as some other curve.
        const auto* spline = dynamic_cast<const BSplineCurve2dFeature*>(fresh.GetFeature(fresh.GetNextFeatureRecordID(paper, -1)));
        ASSERT_NE(spline, nullptr);
        EXPECT_EQ(spline->GetDegree(), c.degree);
        EXPECT_EQ(spline->GetPointSize(), c.poles);
    }
}

TEST_P(SxfFileReaderTest, FontNamesLoseTheirNumberedEnds)
{
    const std::string path = Write("fonts",
        [&] {
            // The order in the table decides the code: the first font is referred to as 1 and the
            // second as 2 by the texts below. One name has two numbered ends and the other has
            // one, so "Gothic-12-34" must lose both parts.
            for (const char* name : {"Gothic-12-34", "Mincho-5"}) {
                SxfTextFontRecord font;
                SxfCopyText(font.name, name);
                Ops().writeTable(SxfTableTextFont, &font);
            }
        },
        [&] {
            for (int font : {1, 2}) {
                SxfTextRecord text;
                text.layer = 1;
                text.colour = 1;
                text.text.font = font;
                SxfCopyText(text.text.string, "abc");
                text.text.height = 3.5;
                text.text.width = 7.0;
                Feature("TEXT", &text);
            }
        });
    ASSERT_EQ(Read(path), 1);
    const auto features = Features(Paper());
    ASSERT_EQ(features.size(), 2u);
    const char* expected[] = {"Gothic", "Mincho"};
    // Features come back in the order they were written, so text i uses font i + 1 of the file.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<const Text2dFeature*>(features[i])->GetFontName().str(), expected[i]);
}

TEST_P(SxfFileReaderTest, PartDrawingPlacedTwiceTakesTheSecondPlacement)
{
    const std::string path = Write("parts",
        [&] {
            for (const char* name : {"A", "B"}) {
                SxfFigureRecord figure;
                SxfCopyText(figure.name, name);
                // Kind 1 comes in as a part drawing. The next tests use 3 for groups and 4 for
                // component definitions.
                figure.kind = 1;
                // The features written after an assembly name belong to that assembly, so the line
                // has to follow it here. The figures go before the sheet, whose placements refer
                // to them by name.
                EXPECT_GT(Ops().writeAssemblyName(SxfAssemblyFigure, &figure), 0);
                const auto line = LineRecord(0, 0, 1, 1);
                Feature("LINE", &line);
            }
        },
        [&] {
            const struct {
                const char* name;
                // A is placed again after B. Its x of 3 and ratio of 0.01 show which placement
                // counted, and its display order shows that it also moved above B.
                double x, ratio;
            } placements[] = {{"A", 1, 1}, {"B", 2, 1}, {"A", 3, 0.01}};
            for (const auto& p : placements) {
                SxfFigureLocateRecord locate;
                locate.layer = 1;
                SxfCopyText(locate.name, p.name);
                locate.x = p.x;
                locate.xRatio = locate.yRatio = p.ratio;
                Feature("SFIG_LOCATE", &locate);
            }
        });
    ASSERT_EQ(Read(path), 1);
    const auto* a = dynamic_cast<const PartDrawing2dFeature*>(document.GetDrawingFeatureByName("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->GetOrigin().X(), 3.0);
    // 0.01 has no exact binary form, so the scale is compared with a tolerance, while the origin
    // 3.0 can be compared as it is.
    EXPECT_NEAR(a->GetScaleX(), 0.01, 1e-12);
    EXPECT_GT(document.GetDrawingDisplayOrder("A"), document.GetDrawingDisplayOrder("B"));
}

TEST_P(SxfFileReaderTest, PlacementsOfGroupsAndComponentDefinitions)
{
    const std::string path = Write("figures",
        [&] {
            const struct {
                const char* name;
                // Both figures get the same line and the same placement below, so what differs in
                // the result comes from the kind alone.
                int kind;
            } figures[] = {{"group", 3}, {"define", 4}};
            for (const auto& f : figures) {
                SxfFigureRecord figure;
                SxfCopyText(figure.name, f.name);
                figure.kind = f.kind;
                EXPECT_GT(Ops().writeAssemblyName(SxfAssemblyFigure, &figure), 0);
                const auto line = LineRecord(0, 0, 4, 0);
                Feature("LINE", &line);
            }
        },
        [&] {
            for (const char* name : {"group", "define"}) {
                SxfFigureLocateRecord locate;
                locate.layer = 1;
                SxfCopyText(locate.name, name);
                // The five values all differ, so a mix-up of x with y, or of the two ratios, would
                // show in the checks.
                locate.x = 7;
                locate.y = 8;
                locate.angle = 30;
                locate.xRatio = 2;
                locate.yRatio = 3;
                Feature("SFIG_LOCATE", &locate);
            }
        });
    ASSERT_EQ(Read(path), 1);
    const auto features = Features(Paper());
    ASSERT_EQ(features.size(), 2u);
    // The group comes in as read: the placement's point, angle and ratios are not applied.
    const auto* group = dynamic_cast<const DrawGroup2dFeature*>(features[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetGroupName().str(), "group");
    ASSERT_EQ(group->GetFeatureCount(), 1);
    const auto* member = dynamic_cast<const Line2dFeature*>(group->GetFeature(0));
    ASSERT_NE(member, nullptr);
    // The end stays at x = 4. With the placement applied it would lie at 7 + 4 * 2 * cos(30) =
    // 13.93.
    EXPECT_DOUBLE_EQ(member->GetEndPoint().X(), 4.0);
    const auto* component = dynamic_cast<const DrawComponent2dFeature*>(features[1]);
    ASSERT_NE(component, nullptr);
    // A component does not hold the line itself but refers to its definition by ID. Unlike the
    // group, it keeps the placement's point, angle and ratios, as the checks below show.
    EXPECT_EQ(component->GetDefineID(), document.GetComponentDefineTable()->GetComponentDefineID("define"));
    EXPECT_DOUBLE_EQ(component->GetOrigin().X(), 7.0);
    EXPECT_DOUBLE_EQ(component->GetOrigin().Y(), 8.0);
    EXPECT_DOUBLE_EQ(component->GetAngle(), 30.0);
    EXPECT_DOUBLE_EQ(component->GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(component->GetScaleY(), 3.0);
}

// A group named "$$RASTER$$<file>" framed by a closed 5-point polyline places the image file
// beside the SXF file; the name's folders are dropped.
TEST_P(SxfFileReaderTest, RasterFiguresPlaceTheImageBesideTheFile)
{
    // The bitmap is 8 by 4 pixels, while the image is expected to be 40 by 20: the size comes from
    // the frame, not from the pixels.
    Gdiplus::Bitmap bitmap(8, 4, Gdiplus::PixelFormat32bppARGB);
    std::vector<BYTE> tiff;
    ASSERT_EQ(bitmap.Save(tiff, "image/tiff"), Gdiplus::Ok);
    WriteFile(QDir(dir.path()).filePath("photo.tif").toStdString(), std::string(tiff.begin(), tiff.end()));
    // A CP932 name whose second byte is a backslash.
    WriteFile(QDir(dir.path()).filePath("表.tif").toStdString(), std::string(tiff.begin(), tiff.end()));
    // Result 15 covers a name with no file, a name that is a folder and a name that is nothing but
    // a step up. The names with folders must find the file beside the SXF file, whether they are
    // split by slashes or backslashes.
    const struct {
        const char* name;
        int result;
    } cases[] = {{"photo.tif", 1}, {"../elsewhere/photo.tif", 1}, {"C:\\maps\\photo.tif", 1}, {"missing.tif", 15},
        {"folder.tif", 15}, {"..", 15}, {"表.tif", 1}, {"C:\\maps\\表.tif", 1}};
    // This makes "folder.tif" exist without being a file, so a mere test for existence would not
    // be enough to refuse it.
    std::filesystem::create_directory(QDir(dir.path()).filePath("folder.tif").toStdString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The literals are UTF-8 and are converted before they go into the record. In CP932 the
        // second byte of 表 equals a backslash, so a search for the last separator byte by byte
        // would cut "C:\maps\表.tif" down to ".tif".
        const std::string figureName = CStringFromUtf8(std::string("$$RASTER$$") + c.name).GetString();
        const std::string path = Write("raster",
            [&] {
                SxfFigureRecord figure;
                SxfCopyText(figure.name, figureName.c_str());
                // The kind is the one of an ordinary group. What makes this figure an image is the
                // prefix of its name together with the frame.
                figure.kind = 3;
                EXPECT_GT(Ops().writeAssemblyName(SxfAssemblyFigure, &figure), 0);
                SxfPolylineRecord frame;
                frame.attributes = Attributes(1);
                frame.pointCount = 5;
                // The fifth point repeats the first and closes the frame. It spans x from 10 to 50
                // and y from 10 to 30, which gives the point (10, 10), the width 40, the height 20
                // and the angle 0 checked below.
                const double xs[] = {10, 10, 50, 50, 10};
                const double ys[] = {10, 30, 30, 10, 10};
                for (int i = 0; i < 5; ++i) {
                    frame.xValues.Add(xs[i]);
                    frame.yValues.Add(ys[i]);
                }
                Feature("POLYLINE", &frame);
            },
            [&] {
                SxfFigureLocateRecord locate;
                locate.layer = 1;
                SxfCopyText(locate.name, figureName.c_str());
                Feature("SFIG_LOCATE", &locate);
            });
        Draw2dDocument fresh;
        ASSERT_EQ(ReadInto(path, fresh), c.result);
        const auto features = PaperFeatures(fresh);
        ASSERT_EQ(features.size(), c.result == 1 ? 1u : 0u);
        // A refused image leaves the paper empty, so there is no feature to look at.
        if (c.result != 1)
            continue;
        const auto* image = dynamic_cast<const Image2dFeature*>(features[0]);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->GetPoint().X(), 10.0);
        EXPECT_DOUBLE_EQ(image->GetPoint().Y(), 10.0);
        EXPECT_NEAR(image->GetWidth(), 40.0, 1e-9);
        EXPECT_NEAR(image->GetHeight(), 20.0, 1e-9);
        EXPECT_NEAR(image->GetAngle(), 0.0, 1e-9);
        EXPECT_EQ(image->GetColorNo(), 4);
    }
}

TEST_P(SxfFileReaderTest, DamagedFileGivesTheLibraryMessageAndLeavesNoFolderBehind)
{
    const std::string good = Write("good", nullptr, [&] {
        const auto line = LineRecord(0, 0, 10, 0);
        Feature("LINE", &line);
    });
    const std::string bytes = ReadFile(good);
    const std::filesystem::path runtime = QDir(dir.path()).filePath("runtime").toStdString();
    std::filesystem::create_directory(runtime);
    // The runtime folder is pointed at an empty one of the test's own, so anything a failed read
    // leaves there can be seen.
    qputenv("XDG_RUNTIME_DIR", QByteArray(runtime.string().c_str()));
    // Kept to check at the end that the reads did not leave the process in another folder.
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The cuts go from an empty file to one that lacks just its last 5 bytes, so damage at the
    // very end has to be noticed too.
    for (size_t cut : {size_t(0), bytes.size() / 3, bytes.size() / 2, bytes.size() - 5}) {
        SCOPED_TRACE(cut);
        const std::string damaged = Path("damaged");
        WriteFile(damaged, bytes.substr(0, cut));
        Draw2dDocument fresh;
        CString error;
        // -1 stands for a file that cannot be read as a whole, in contrast to the positive results
        // for single features. Nothing read before the damage may stay in the document.
        EXPECT_EQ(SxfFileConverter().ReadFile(damaged.c_str(), &fresh, setting, error), -1);
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(fresh.GetFeatureCount(), 0);
        // Checked inside the loop so that the trace names the cut that left something behind.
        EXPECT_TRUE(std::filesystem::is_empty(runtime));
    }
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    // The variable holds for the whole process and would otherwise point later tests at this
    // test's folder. The loop uses EXPECT throughout, which does not leave the function on
    // failure; an ASSERT there would skip this line.
    qunsetenv("XDG_RUNTIME_DIR");
}

// The parameter is a pointer to a flavour's table, and its name becomes part of the test's name.
// GoogleTest wants such names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flavours, SxfFileReaderTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()),
    [](const ::testing::TestParamInfo<const SxfOps*>& info) { return std::string(info.param->name); });

TEST(SXFSettingTest, HeaderTextsAreCheckedForLengthAndCommas)
{
    const struct {
        // The limit lies between 256 and 257 characters. A comma is refused at any length tried
        // here, while an empty text is accepted and clears the old one.
        std::string text;
        int accepted;
    } cases[] = {{std::string(256, 'a'), 1}, {std::string(257, 'a'), 0}, {"a,b", 0}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        SXFSetting setting;
        // Starting from "old" tells a refusal that keeps the former text from one that empties it.
        ASSERT_EQ(setting.SetAuthor("old"), 1);
        ASSERT_EQ(setting.SetOrganization("old"), 1);
        EXPECT_EQ(setting.SetAuthor(c.text.c_str()), c.accepted);
        EXPECT_EQ(setting.SetOrganization(c.text.c_str()), c.accepted);
        EXPECT_EQ(setting.GetAuthor().str(), c.accepted ? c.text : "old");
        EXPECT_EQ(setting.GetOrganization().str(), c.accepted ? c.text : "old");
    }
}

TEST(SXFSettingTest, TifPathJudgesTheFileNameOnly)
{
    SXFSetting setting;
    // The folder part alone has 402 characters, far beyond what a file name may have, so accepting
    // it shows that folders are not counted.
    const std::string longFolder = "/" + std::string(400, 'd') + "/";
    EXPECT_EQ(setting.SetTifFilePathName((longFolder + "image.tif").c_str()), 1);
    EXPECT_EQ(setting.GetTifFilePathName().str(), longFolder + "image.tif");
    // 242 characters and ".tif" make 246, the longest name accepted; one more is refused. Together
    // with the 10 characters of "$$RASTER$$" that is 256.
    EXPECT_EQ(setting.SetTifFilePathName((longFolder + std::string(242, 'n') + ".tif").c_str()), 1);
    EXPECT_EQ(setting.SetTifFilePathName((longFolder + std::string(243, 'n') + ".tif").c_str()), 0);
    // The refused name leaves the last accepted one in place.
    EXPECT_EQ(setting.GetTifFilePathName().str(), longFolder + std::string(242, 'n') + ".tif");
    // A name of this system is counted in the CP932 bytes the figure names it with.
    std::string kanji;
    for (int i = 0; i < 121; ++i)
        kanji += "面";
    // 121 characters of 2 bytes and ".tif" make 246 bytes, just within the limit, and one
    // character more makes 248. Counted in UTF-8, at 3 bytes each, the first name would already
    // have 367.
    EXPECT_EQ(setting.SetTifFilePathName(("/図面/" + kanji + ".tif").c_str()), 1);
    EXPECT_EQ(setting.SetTifFilePathName(("/図面/" + kanji + "面.tif").c_str()), 0);
    EXPECT_EQ(setting.GetTifFilePathName().str(), "/図面/" + kanji + ".tif");
}

} // namespace

namespace {

TEST(SxfFileConverterTest, ImagesOfAnyDrawingAreSeen)
{
    // 0 no image, 1 on the paper, 2 in a part drawing.
    for (int where : {0, 1, 2}) {
        SCOPED_TRACE(where);
        Draw2dDocument document;
        // The part drawing is there in all three passes, so its mere presence must not count as an
        // image.
        const int partID = document.AddPartDrawingFeature("part");
        const DrawingFeatureBase* drawing = document.GetDrawingFeatureByID(
            where == 2 ? partID : document.GetPaperFeatureID());
        // A line goes into the drawing in every pass, so the 0 expected without an image is not
        // just the answer for an empty document.
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(5, 5));
        line.SetLayerID(document.GetCurrentLayerID());
        ASSERT_GT(document.AddFeature(&line, drawing, 0), 0);
        if (where != 0) {
            Gdiplus::Bitmap bitmap(8, 4, Gdiplus::PixelFormat32bppARGB);
            // The unique_ptr stays the owner when get() is handed to AddFeature. The feature is
            // gone at the end of this block, so the question below is answered from what the
            // document holds itself.
            std::unique_ptr<Image2dFeature> image(
                FeatureCreator::CreateImageFeature(&bitmap, gp_Pnt2d(0, 0), LocateBottomLeft, 16, 8, 0));
            ASSERT_TRUE(image);
            image->SetLayerID(document.GetCurrentLayerID());
            ASSERT_GT(document.AddFeature(image.get(), drawing, 0), 0);
            image->DeleteImage();
        }
        EXPECT_EQ(SxfFileConverter().IsConvertableImageFeatureInKV(&document), where != 0 ? 1 : 0);
    }
}

} // namespace
