// The rows of hatches, images, embedded objects, drawing groups and placed components, edited
// through the property bar.
#include "ShapePropertyTestUtil.h"

#include "CannedDialogService.h"
#include "ComponentGroupFeatureProperties.h"
#include "DoubleParameterItem.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawGroup2dFeature.h"
#include "FeatureSettingConverter.h"
#include "Hatch2dFeature.h"
#include "Hatch2dFeatureProperty.h"
#include "HatchSetting.h"
#include "Image2dFeature.h"
#include "Image2dFeatureProperty.h"
#include "ImageSetting.h"
#include "IntegerParameterItem.h"
#include "LayerParameterItem.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "ListParameterItem.h"
#include "OleObject2dFeature.h"
#include "OleObject2dFeatureProperty.h"
#include "OleObjectSetting.h"
#include "PointParameterItem.h"
#include "Region2dFeature.h"
#include "SettingParameterItem.h"
#include "TextParameterItem.h"
#include "UserDefinedHatchFormat.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

using namespace shapepropertytest;

namespace {

using Rows = std::vector<int>;

// The Add helpers build a feature and return its document id, Show puts it in the property bar,
// Type and Edit write through a row, and FeatureOf reads back what the document now stores.
// Literal row numbers such as 46 or 75 are the same ids as the Row constants of the property
// classes.
class PlacedPropertyTest : public ShapePropertyTest {
protected:
    ~PlacedPropertyTest() override
    {
        // The document's own copies hold their images; the fixtures' pictures are freed here.
        for (Gdiplus::Image* picture : pictures)
            delete picture;
    }

    // A square hatch of side 10 at the origin, of the hatch type.
    int AddHatch(HatchFeatureType type, const DrawingFeatureBase* drawing = nullptr)
    {
        Region2dFeature outer;
        const gp_Pnt2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) {
            Line2dFeature edge;
            // The index wraps, so the fourth edge runs from (0, 10) back to (0, 0) and closes the
            // outline.
            edge.SetPoint(corners[i], corners[(i + 1) % 4]);
            outer.AddFeature(&edge);
        }
        Hatch2dFeature hatch;
        EXPECT_EQ(hatch.SetOuterRegion(&outer), 1);
        EXPECT_EQ(hatch.SetHatchType(type), 1);
        // The format is asked for only after the type is set. A hatch without a user-defined
        // format skips this, so no pattern is added to the document for it.
        if (UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat())
            format->SetPatternID(PatternId());
        hatch.SetPoint(gp_Pnt2d(5, 5));
        return Add(hatch, drawing);
    }
    // A one-line pattern of the document's table, made once.
    long PatternId()
    {
        // A negative id means that the pattern has not been made yet. Later calls in the same test
        // return the stored id, so several hatches can share one table entry.
        if (patternId < 0) {
            LineHatchPattern pattern;
            pattern.SetPatternName("P");
            LineHatchPatternLineItem item;
            item.SetAngle(45);
            item.SetSpace(2);
            pattern.AddLineItem(item);
            patternId = doc.AddHatchPattern(&pattern);
            EXPECT_GE(patternId, 0);
        }
        return patternId;
    }
    // A 20 by 10 image at (1, 2) showing a 4 by 2 picture.
    int AddImage()
    {
        Image2dFeature image;
        image.SetPoint(gp_Pnt2d(1, 2));
        image.SetWidth(20);
        image.SetHeight(10);
        QImage pixels(4, 2, QImage::Format_ARGB32);
        pixels.fill(Qt::darkCyan);
        // The fixture keeps the pointer because it must free the bitmap itself; the feature is
        // only given the same pointer to read from.
        pictures.push_back(new Gdiplus::Bitmap(pixels));
        image.SetImage(pictures.back());
        return Add(image);
    }
    int AddObject()
    {
        OleObject2dFeature object;
        object.SetPoint(gp_Pnt2d(3, 4));
        object.SetWidth(20);
        object.SetHeight(10);
        return Add(object);
    }
    int AddGroup()
    {
        // Two parallel lines, at heights 0 and 5, give the group the member count of 2 that its
        // count row is checked against.
        DrawGroup2dFeature group;
        group.SetGroupName("G");
        for (double y : {0.0, 5.0}) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(0, y), gp_Pnt2d(10, y));
            line.SetLayerID(layer);
            group.AddFeature(&line, 1);
        }
        return Add(group);
    }
    int AddComponent()
    {
        // The definition goes into the document first because the placed component refers to it
        // only by id. The name given here is what the component's definition row shows.
        DrawComponent2dFeatureDefine define;
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        define.AddFeature(&line);
        define.SetComponentName(CStringFromUtf8("ボルト"));
        const long defineId = doc.AddDrawComponentDefine(&define);
        EXPECT_GE(defineId, 0);
        DrawComponent2dFeature component;
        component.SetDefineID(defineId);
        component.SetOrigin(gp_Pnt2d(7, 8));
        return Add(component);
    }

    // A missing row, a row of another item type and a row without a value all give "(empty)", so a
    // comparison fails with readable text instead of a crash.
    std::string Text(int row)
    {
        const auto* item = Row<TextParameterItem>(row);
        CString value;
        return item != nullptr && item->GetText(value) ? Utf8(value) : std::string("(empty)");
    }
    // On failure this records an error and returns -1, and the test goes on. An extra mismatch
    // against -1 is therefore a consequence of the first error.
    double Number(int row)
    {
        const auto* item = Row<DoubleParameterItem>(row);
        double value = -1;
        EXPECT_TRUE(item != nullptr && item->GetValue(value)) << "row " << row;
        return value;
    }
    // The row must be on show: the item is used without a null check.
    int Editable(int row) { return RowItem(row)->IsEditable(); }
    template <class Setting>
    const Setting* ShownSetting(int row)
    {
        // Null is returned when the row is missing, when it holds no value, and when the setting
        // is of another class, which the dynamic_cast detects. The test without a view depends on
        // the second of these.
        const auto* item = Row<SettingParameterItem>(row);
        const FeatureSettingBase* setting = nullptr;
        if (item == nullptr || !item->GetSetting(setting))
            return nullptr;
        return dynamic_cast<const Setting*>(setting);
    }

    std::vector<Gdiplus::Image*> pictures;
    long patternId = -1;
};

TEST_F(PlacedPropertyTest, EachTypeShowsItsKindAndItsOwnRows)
{
    // The features are made by functions so that each one is created inside the loop, just before
    // it is shown. Rows 1 to 4 are common to the five types, and the rest belong to one type each.
    struct Case {
        const char* className;
        std::function<int()> add;
        const char* kind;
        Rows rows;
    };
    const Case cases[] = {
        {"Hatch2dFeatureProperty", [&] { return AddHatch(HatchFeatureTypeUserDefined); }, "ハッチング", {1, 2, 3, 4, 46, 47, 48, 49}},
        {"Image2dFeatureProperty", [&] { return AddImage(); }, "イメージ", {1, 2, 3, 4, 73, 74, 75, 76, 77, 78}},
        {"OleObject2dFeatureProperty", [&] { return AddObject(); }, "オブジェクト", {1, 2, 3, 4, 79, 80, 81, 82}},
        {"DrawGroup2dFeatureProperty", [&] { return AddGroup(); }, "作図グループ", {1, 2, 3, 4, 84}},
        {"DrawComponent2dFeatureProperty", [&] { return AddComponent(); }, "作図部品", {1, 2, 3, 4, 85, 86, 87, 88}},
    };
    for (const Case& c : cases) {
        const int id = c.add();
        // The factory picks the property class from the feature behind the id, and the caller owns
        // the result. The runtime class name shows which class was picked.
        std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateFeatureProperty(&doc, id));
        ASSERT_NE(property, nullptr) << c.className;
        EXPECT_STREQ(property->GetRuntimeClass()->m_lpszClassName, c.className);
        ASSERT_EQ(Show({id}), 1) << c.className;
        // The lists are compared whole, so an extra row or a changed order fails as well as a
        // missing one.
        EXPECT_EQ(RowIds(), c.rows) << c.className;
        EXPECT_EQ(Text(ShapeRowKind), c.kind);
        for (int row : c.rows) {
            EXPECT_FALSE(RowItem(row)->GetName().IsEmpty()) << c.className << " row " << row;
            EXPECT_FALSE(RowItem(row)->IsEmpty()) << c.className << " row " << row;
        }
    }
}

// ---- hatches ----

TEST_F(PlacedPropertyTest, OnlyAUserDefinedHatchShowsAndTakesItsPatternRows)
{
    for (HatchFeatureType type : {HatchFeatureTypeSolid, HatchFeatureTypePattern}) {
        const int hatch = AddHatch(type);
        ASSERT_EQ(Show({hatch}), 1) << type;
        EXPECT_EQ(Number(Hatch2dFeatureProperty::RowScale), 1) << type;
        EXPECT_EQ(Number(Hatch2dFeatureProperty::RowAngle), 0) << type;
        // Adding the hatch leaves undo history of its own. Clearing it makes UndoSteps count only
        // the edits that follow.
        doc.ClearUndoRedoHistory();
        for (int row : {46, 47, 48}) {
            EXPECT_EQ(Editable(row), 0) << type << " row " << row;
            // Row 46 takes a point and the other two take a number, so each gets text of the right
            // form. The refusal then comes from the row and not from a failed parse.
            EXPECT_EQ(Type(row, row == 46 ? "1,1" : "2"), 0) << type << " row " << row;
        }
        EXPECT_EQ(UndoSteps(), 0) << type;
        EXPECT_EQ(Editable(Hatch2dFeatureProperty::RowSetting), 1) << type;
    }

    const int user = AddHatch(HatchFeatureTypeUserDefined);
    ASSERT_EQ(Show({user}), 1);
    for (int row : {46, 47, 48})
        EXPECT_EQ(Editable(row), 1) << row;
    doc.ClearUndoRedoHistory();
    // The format is fetched again on every use, so each check sees what the document stores at
    // that moment and no pointer is kept across an edit.
    auto format = [&]() { return FeatureOf<Hatch2dFeature>(user).GetUserDefinedHatchFormat(); };
    const double scale = format()->GetPatternScale();
    // Zero and 1e15 are refused and leave the scale and history alone, while the negative scale
    // -2.5 is accepted and stored with its sign.
    EXPECT_EQ(Type(Hatch2dFeatureProperty::RowScale, "0"), 0);
    EXPECT_EQ(Type(Hatch2dFeatureProperty::RowScale, "1e15"), 0);
    EXPECT_EQ(format()->GetPatternScale(), scale);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(Type(Hatch2dFeatureProperty::RowScale, "-2.5"), 1);
    EXPECT_EQ(format()->GetPatternScale(), -2.5);
    // The angle is brought back within one turn, so 370 is stored as 370 - 360 = 10. The
    // comparison has a tolerance because of that calculation.
    EXPECT_EQ(Type(Hatch2dFeatureProperty::RowAngle, "370"), 1);
    EXPECT_NEAR(format()->GetPatternAngle(), 10, 1e-9);
    EXPECT_EQ(UndoSteps(), 2);
    // The same angle again, as typed or as stored, changes nothing.
    EXPECT_EQ(Type(Hatch2dFeatureProperty::RowAngle, "370"), 1);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(Type(Hatch2dFeatureProperty::RowPoint, "2,3"), 1);
    EXPECT_TRUE(FeatureOf<Hatch2dFeature>(user).GetPoint().IsEqual(gp_Pnt2d(2, 3), 0));
    EXPECT_NEAR(Number(Hatch2dFeatureProperty::RowAngle), 10, 1e-9);
}

TEST_F(PlacedPropertyTest, TheHatchSettingRowGoesThroughPaperUnitsAsTheOtherSettingRows)
{
    // One part has different X and Y scales and the other has equal ones. The setting shown must
    // carry that difference as its equal-scale flag, 0 for the first and 1 for the second.
    const int onUneven = AddHatch(HatchFeatureTypeSolid, AddPart("Q", 2, 4));
    const int onHalf = AddHatch(HatchFeatureTypeSolid, AddPart("P", 2, 2));
    // The order matters: the hatch shown last, onHalf, stays in the bar and is the one the edits
    // below change.
    for (auto [id, uniform] : {std::pair{onUneven, 0}, std::pair{onHalf, 1}}) {
        ASSERT_EQ(Show({id}), 1);
        const HatchSetting* shown = ShownSetting<HatchSetting>(Hatch2dFeatureProperty::RowSetting);
        ASSERT_NE(shown, nullptr) << id;
        EXPECT_EQ(shown->IsForEqualXYScaleSetting(), uniform) << id;
        EXPECT_EQ(Row<SettingParameterItem>(Hatch2dFeatureProperty::RowSetting)->GetDocument(), &doc);
    }

    doc.ClearUndoRedoHistory();
    // The lambda copies the setting held by the row and changes one field, so the region colour is
    // the only difference written back. An ASSERT failing in the inner lambda leaves only that
    // lambda, not the test.
    auto writeRegionColor = [&](short colorNo) {
        return Edit<SettingParameterItem>(Hatch2dFeatureProperty::RowSetting, [&](SettingParameterItem& item) {
            const FeatureSettingBase* held = nullptr;
            ASSERT_EQ(item.GetSetting(held), 1);
            HatchSetting setting(*static_cast<const HatchSetting*>(held));
            setting.SetRegionColorNo(colorNo);
            item.SetSetting(&setting);
        });
    };
    EXPECT_EQ(writeRegionColor(5), 1);
    EXPECT_EQ(FeatureOf<Hatch2dFeature>(onHalf).GetRegionColorNo(), 5);
    EXPECT_EQ(UndoSteps(), 1);
    // Writing the colour already stored is accepted but adds no undo step.
    EXPECT_EQ(writeRegionColor(5), 1);
    EXPECT_EQ(UndoSteps(), 1);

    // Without a view there is no paper conversion to go through: no value, no edit.
    tab.drawView = nullptr;
    // The rows must be rebuilt after the view is removed, or the bar would still show the value
    // read while there was one.
    bar.UpdateRows();
    EXPECT_EQ(ShownSetting<HatchSetting>(Hatch2dFeatureProperty::RowSetting), nullptr);
    // The row in the bar has no value left to edit, so the property is called directly with an
    // item filled by hand. The setting comes from the feature itself and differs only in its
    // colour, 6; the refusal leaves the stored 5.
    Hatch2dFeatureProperty property(&doc, onHalf);
    property.SetCommandManager(manager.get());
    SettingParameterItem item;
    HatchSetting setting;
    FeatureSettingConverter::GetHatchSettingFromFeature(&FeatureOf<Hatch2dFeature>(onHalf), &setting);
    setting.SetRegionColorNo(6);
    item.SetSetting(&setting);
    EXPECT_EQ(property.ApplyRowValue(Hatch2dFeatureProperty::RowSetting, &item), 0);
    EXPECT_EQ(FeatureOf<Hatch2dFeature>(onHalf).GetRegionColorNo(), 5);
}

// ---- images and objects ----

TEST_F(PlacedPropertyTest, ImageAndObjectFramesCheckWhatIsTyped)
{
    const int image = AddImage();
    const int object = AddObject();
    using I = Image2dFeature;
    using O = OleObject2dFeature;
    // Result serves twice, as the expected return value and as the expected number of undo steps:
    // an accepted text makes one step and a refused one makes none.
    struct Case {
        const char* what;
        int id;
        int row;
        const char* text;
        int result;
        std::function<bool()> check;
    };
    // The cases run in order on the same two features, so each check sees what earlier cases left.
    // The refusals for a size come before its accepted edit and can expect the original 20 or 10.
    // The smallest size is inclusive: 1e-7 is stored, 1e-8 is refused.
    const Case cases[] = {
        {"image width 0", image, 75, "0", 0, [&] { return FeatureOf<I>(image).GetWidth() == 20; }},
        {"image height below 1e-7", image, 76, "1e-8", 0, [&] { return FeatureOf<I>(image).GetHeight() == 10; }},
        {"image width 30", image, 75, "30", 1, [&] { return FeatureOf<I>(image).GetWidth() == 30; }},
        {"image angle 370", image, 77, "370", 1, [&] { return std::fabs(FeatureOf<I>(image).GetAngle() - 10) < 1e-9; }},
        {"image point", image, 73, "5,6", 1, [&] { return FeatureOf<I>(image).GetPoint().IsEqual(gp_Pnt2d(5, 6), 0); }},
        {"object width below 1e-7", object, 80, "1e-8", 0, [&] { return FeatureOf<O>(object).GetWidth() == 20; }},
        {"object height 0", object, 81, "0", 0, [&] { return FeatureOf<O>(object).GetHeight() == 10; }},
        {"object width 1e-7", object, 80, "0.0000001", 1, [&] { return FeatureOf<O>(object).GetWidth() == 1e-7; }},
        {"object height 4", object, 81, "4", 1, [&] { return FeatureOf<O>(object).GetHeight() == 4; }},
        {"object point", object, 79, "7,8", 1, [&] { return FeatureOf<O>(object).GetPoint().IsEqual(gp_Pnt2d(7, 8), 0); }},
    };
    for (const Case& c : cases) {
        // Show is repeated for each case because the table moves from the image to the object.
        ASSERT_EQ(Show({c.id}), 1) << c.what;
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(Type(c.row, c.text), c.result) << c.what;
        EXPECT_EQ(UndoSteps(), c.result) << c.what;
        EXPECT_TRUE(c.check()) << c.what;
    }
}

TEST_F(PlacedPropertyTest, TheImageAlignmentIsOneOfNine)
{
    const int image = AddImage();
    ASSERT_EQ(Show({image}), 1);
    const auto* alignment = Row<ListParameterItem>(Image2dFeatureProperty::RowAlignment);
    ASSERT_EQ(alignment->GetOptionCount(), 9);
    // The options run from left to right within a row and from the bottom row up, so index 0 is
    // bottom left and index 8, used below, is top right.
    const char* names[] = {"左下", "中下", "右下", "左中", "中中", "右中", "左上", "中上", "右上"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Utf8(alignment->GetOptionText(i)), names[i]);

    doc.ClearUndoRedoHistory();
    auto choose = [&](int index) {
        return Edit<ListParameterItem>(Image2dFeatureProperty::RowAlignment, [index](ListParameterItem& item) { item.SetSelection(index); });
    };
    EXPECT_EQ(choose(8), 1);
    EXPECT_EQ(FeatureOf<Image2dFeature>(image).GetAlignment(), LocateTopRight);
    // Both neighbours of the valid range 0 to 8 are refused. The alignment stays at top right, and
    // the single undo step is from the first choice.
    EXPECT_EQ(choose(9), 0);
    EXPECT_EQ(choose(-1), 0);
    EXPECT_EQ(FeatureOf<Image2dFeature>(image).GetAlignment(), LocateTopRight);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PlacedPropertyTest, TheImageSettingDialogGetsTheFeaturesOwnPicture)
{
    const int image = AddImage();
    ASSERT_EQ(Show({image}), 1);
    const auto* item = Row<ImageSettingParameterItem>(Image2dFeatureProperty::RowSetting);
    ASSERT_NE(item, nullptr);
    // The row carries the feature's id and the document, which together let the dialog find the
    // picture.
    EXPECT_EQ(item->GetDialogValue(), image);
    EXPECT_EQ(item->GetDocument(), &doc);

    CannedDialogService dialogs;
    // The canned service is declared before the scope that installs it, so it is still alive when
    // the scope ends and is destroyed after it.
    ScopedDialogService scope(&dialogs);
    dialogs.result = IDOK;
    // This callback stands in for the user's input: it changes the setting while the dialog is
    // answered with IDOK.
    dialogs.editSetting = [](FeatureSettingBase& setting) { static_cast<ImageSetting&>(setting).SetBrightness(0.8f); };
    doc.ClearUndoRedoHistory();
    const Gdiplus::Image* stored = FeatureOf<Image2dFeature>(image).GetImage();
    ASSERT_NE(stored, nullptr);
    // EditWithDialog works on the selected row, so the selection has to come first.
    List().SelectRow(RowIndex(Image2dFeatureProperty::RowSetting));
    List().EditWithDialog();
    ASSERT_EQ(dialogs.previewsAsked.size(), 1u);
    EXPECT_EQ(dialogs.previewsAsked[0], stored) << "the document's picture, not a copy";
    EXPECT_FLOAT_EQ(FeatureOf<Image2dFeature>(image).GetBrightness(), 0.8f);
    EXPECT_EQ(UndoSteps(), 1);

    // A setting left as it was changes nothing.
    dialogs.editSetting = nullptr;
    List().EditWithDialog();
    EXPECT_EQ(UndoSteps(), 1);

    // A record that is no image, or none at all, gives the dialog no picture.
    const int line = AddFeature(FeatureTypeLine);
    for (int record : {line, -1, 99999}) {
        // This item never enters the bar. It is given only what the lookup uses, a document and a
        // record id, so ids the bar would not supply can be tried.
        ImageSettingParameterItem loose;
        ImageSetting setting;
        loose.SetSetting(&setting);
        loose.SetDocument(&doc);
        loose.SetDialogValue(record);
        PropertyListItem row;
        row.SetItem(&loose);
        // The list is emptied on each pass so that its size shows that the dialog was asked
        // exactly once for this record, even though there is no picture to give it.
        dialogs.previewsAsked.clear();
        // The edited item belongs to the caller; the unique_ptr frees it.
        std::unique_ptr<PropertyListItem> edited(row.EditWithDialog());
        ASSERT_EQ(dialogs.previewsAsked.size(), 1u) << record;
        EXPECT_EQ(dialogs.previewsAsked[0], nullptr) << record;
    }
}

TEST_F(PlacedPropertyTest, ImageAndObjectSettingsNeedNoViewAndWriteThroughTheConverter)
{
    // A part drawing at half scale: sizes would change if the rows went through paper units.
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    // The object is built here because AddObject has no way to name the drawing it goes into.
    OleObject2dFeature object;
    object.SetWidth(20);
    object.SetHeight(10);
    const int objectId = Add(object, half);
    const int image = AddImage();
    // The view is taken away before anything is shown, so the rows are filled and edited without
    // one.
    tab.drawView = nullptr;

    ASSERT_EQ(Show({objectId}), 1);
    const OleObjectSetting* shown = ShownSetting<OleObjectSetting>(OleObject2dFeatureProperty::RowSetting);
    ASSERT_NE(shown, nullptr);
    // The stored width of 20 is shown as it is; going through paper units at half scale would give
    // 10.
    EXPECT_EQ(shown->GetWidth(), 20);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(Edit<SettingParameterItem>(OleObject2dFeatureProperty::RowSetting, [](SettingParameterItem& item) {
        const FeatureSettingBase* held = nullptr;
        ASSERT_EQ(item.GetSetting(held), 1);
        // Starting from a copy of the held setting keeps the height of 10, so only the width and
        // background mode change.
        OleObjectSetting setting(*static_cast<const OleObjectSetting*>(held));
        setting.SetWidth(30);
        setting.SetBackgroundMode(1);
        item.SetSetting(&setting);
    }), 1);
    EXPECT_EQ(FeatureOf<OleObject2dFeature>(objectId).GetWidth(), 30);
    EXPECT_EQ(FeatureOf<OleObject2dFeature>(objectId).GetBackgroundMode(), 1);
    EXPECT_EQ(UndoSteps(), 1);
    // A width the converter refuses.
    EXPECT_EQ(Edit<SettingParameterItem>(OleObject2dFeatureProperty::RowSetting, [](SettingParameterItem& item) {
        // The height is given a usable value so that the width of 0 is the bad size. The whole
        // setting is refused, and the width of 30 written before remains.
        OleObjectSetting setting;
        setting.SetWidth(0);
        setting.SetHeight(10);
        item.SetSetting(&setting);
    }), 0);
    EXPECT_EQ(FeatureOf<OleObject2dFeature>(objectId).GetWidth(), 30);

    ASSERT_EQ(Show({image}), 1);
    const ImageSetting* imageSetting = ShownSetting<ImageSetting>(Image2dFeatureProperty::RowSetting);
    ASSERT_NE(imageSetting, nullptr);
    EXPECT_FLOAT_EQ(imageSetting->GetContrast(), FeatureOf<Image2dFeature>(image).GetContrast());
    EXPECT_EQ(Edit<ImageSettingParameterItem>(Image2dFeatureProperty::RowSetting, [](ImageSettingParameterItem& item) {
        ImageSetting setting;
        setting.SetContrast(0.25f);
        setting.SetBrightness(FLT_MAX);
        item.SetSetting(&setting);
    }), 1);
    EXPECT_FLOAT_EQ(FeatureOf<Image2dFeature>(image).GetContrast(), 0.25f);
    // The history was not cleared in between: one step is from the object and one from the image,
    // and the refused width added none.
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(PlacedPropertyTest, TheObjectSettingDialogGetsTheDocumentsTablesAndNoLayer)
{
    OleObject2dFeature object;
    object.SetWidth(20);
    object.SetHeight(10);
    const int objectId = Add(object);
    ASSERT_EQ(Show({objectId}), 1);
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    dialogs.result = IDOK;
    // This is preset to a value other than the expected -1, so the check below passes only if the
    // dialog call really set it.
    dialogs.objectLayerAsked = 0;
    dialogs.editSetting = [](FeatureSettingBase& setting) { static_cast<OleObjectSetting&>(setting).SetWidth(25); };
    doc.ClearUndoRedoHistory();
    List().SelectRow(RowIndex(OleObject2dFeatureProperty::RowSetting));
    List().EditWithDialog();
    // The tables are compared by pointer, which shows that the dialog works on the document's own
    // colours and layers.
    EXPECT_EQ(dialogs.objectColorsAsked, doc.GetColorFeatureTable());
    EXPECT_EQ(dialogs.objectLayersAsked, doc.GetLayerTable());
    EXPECT_EQ(dialogs.objectLayerAsked, -1);
    EXPECT_EQ(FeatureOf<OleObject2dFeature>(objectId).GetWidth(), 25);
    EXPECT_EQ(UndoSteps(), 1);
}

// ---- components and groups ----

TEST_F(PlacedPropertyTest, AComponentNamesItsDefinitionAndKeepsItsAngleAsTyped)
{
    const int component = AddComponent();
    ASSERT_EQ(Show({component}), 1);
    EXPECT_EQ(Text(DrawComponent2dFeatureProperty::RowDefineName), "ボルト");
    EXPECT_EQ(Editable(DrawComponent2dFeatureProperty::RowDefineName), 0);
    doc.ClearUndoRedoHistory();
    // The edit goes through the item directly and is still refused, so the definition name is
    // protected by more than the read-only display.
    EXPECT_EQ(Edit<TextParameterItem>(DrawComponent2dFeatureProperty::RowDefineName, [](TextParameterItem& item) { item.SetText("X"); }), 0);

    // Unlike the hatch and image angles, which are reduced to one turn, 400 is stored and shown
    // again as 400.
    EXPECT_EQ(Type(DrawComponent2dFeatureProperty::RowAngle, "400"), 1);
    EXPECT_EQ(FeatureOf<DrawComponent2dFeature>(component).GetAngle(), 400);
    // A zero in either position would flatten the part; here X is 0 and the pair is refused. The
    // pair "1,1" equals the stored scale, so it is accepted without a step, and "2,-3" shows that
    // negative factors are kept.
    EXPECT_EQ(Type(DrawComponent2dFeatureProperty::RowScale, "0,1"), 0);
    EXPECT_EQ(Type(DrawComponent2dFeatureProperty::RowScale, "1,1"), 1);
    EXPECT_EQ(UndoSteps(), 1) << "the stored scale changes nothing";
    EXPECT_EQ(Type(DrawComponent2dFeatureProperty::RowScale, "2,-3"), 1);
    EXPECT_EQ(FeatureOf<DrawComponent2dFeature>(component).GetScaleX(), 2);
    EXPECT_EQ(FeatureOf<DrawComponent2dFeature>(component).GetScaleY(), -3);
    EXPECT_EQ(Type(DrawComponent2dFeatureProperty::RowPoint, "1,2"), 1);
    EXPECT_TRUE(FeatureOf<DrawComponent2dFeature>(component).GetOrigin().IsEqual(gp_Pnt2d(1, 2), 0));
    // The three steps are the angle, the changed scale and the origin.
    EXPECT_EQ(UndoSteps(), 3);
    EXPECT_EQ(Number(DrawComponent2dFeatureProperty::RowAngle), 400);
}

TEST_F(PlacedPropertyTest, AGroupCountsItsMembersAndTakesOnlyTheSharedRows)
{
    const int group = AddGroup();
    ASSERT_EQ(Show({group}), 1);
    int count = 0;
    ASSERT_EQ(Row<IntegerParameterItem>(DrawGroup2dFeatureProperty::RowFeatureCount)->GetValue(count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Editable(DrawGroup2dFeatureProperty::RowFeatureCount), 0);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(Type(DrawGroup2dFeatureProperty::RowFeatureCount, "3"), 0);
    DrawGroup2dFeatureProperty property(&doc, group);
    IntegerParameterItem number;
    number.SetValue(1);
    // These calls bypass the bar and go straight to the property. Row 84 is the read-only member
    // count, and the other three are not among the group's rows; 85 belongs to components.
    for (WORD row : {WORD(9), WORD(84), WORD(85), WORD(100)})
        EXPECT_EQ(property.SetRowValue(row, &number), 0) << row;
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(PlacedPropertyTest, GroupsAndComponentsMayGoToLayerZero)
{
    struct Case {
        const char* what;
        std::function<int()> add;
        int result;
    };
    // Result also decides the layer expected afterwards: an accepted edit leaves the feature on
    // layer 0, and a refused one leaves it on the fixture's layer. The image is the case that must
    // be refused.
    const Case cases[] = {
        {"group", [&] { return AddGroup(); }, 1},
        {"component", [&] { return AddComponent(); }, 1},
        {"image", [&] { return AddImage(); }, 0},
    };
    for (const Case& c : cases) {
        const int id = c.add();
        ASSERT_EQ(Show({id}), 1) << c.what;
        EXPECT_EQ(Edit<LayerParameterItem>(ShapeRowLayer, [](LayerParameterItem& item) { item.SetLayerId(0); }), c.result) << c.what;
        EXPECT_EQ(doc.GetFeatureLayerID(id), c.result ? 0 : layer) << c.what;
    }
}

} // namespace
