// Rows of the property list: captions, value texts, painting and reading the in-place editors.
#include "PropertyListTestUtil.h"

#include "ColorFeatureTable.h"
#include "ColorParameterItem.h"
#include "CannedDialogService.h"
#include "DialogService.h"
#include "DimensionSetting.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "GeneralFeatureSetting.h"
#include "IntegerParameterItem.h"
#include "LayerFeatureTable.h"
#include "LayerParameterItem.h"
#include "ListParameterItem.h"
#include "MainWindowCommands.h"
#include "MultiParameterItem.h"
#include "OwnerDrawItems.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "PropertyListPicker.h"
#include "SettingParameterItem.h"
#include "TextParameterItem.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using PropertyListItemTest = WidgetApplicationTest;

// Fresh row showing the item. Tests that change an item afterwards hand it over again with SetItem
// before they look at the row.
std::unique_ptr<PropertyListItem> MakeRow(const ParameterItemBase& item)
{
    auto row = std::make_unique<PropertyListItem>();
    row->SetItem(&item);
    return row;
}

// The temporary row lives until the end of the full expression, so the text is already converted
// to a std::string when the row goes. The UTF-8 result compares directly with the literals in this
// file.
std::string ValueText(const ParameterItemBase& item)
{
    return Utf8(MakeRow(item)->GetValueText());
}

CDWordArray Ids(std::initializer_list<DWORD> ids)
{
    CDWordArray array;
    for (DWORD id : ids)
        array.Add(id);
    return array;
}

// An optional item's name is wrapped in parentheses, but an empty name stays empty and does not
// become "()".
TEST_F(PropertyListItemTest, CaptionsShowOptionalItemsInParentheses)
{
    struct Case {
        const char* name;
        int optional;
        const char* caption;
    };
    const Case cases[] = {
        {"長さ", 1, "(長さ)"},
        {"長さ", 0, "長さ"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        DoubleParameterItem item;
        item.SetName(CStringFromUtf8(c.name));
        item.SetOptional(c.optional);
        EXPECT_EQ(Utf8(MakeRow(item)->GetCaption()), c.caption) << c.name << c.optional;
    }
    // A row without an item shows the caption set on it directly.
    PropertyListItem header;
    header.SetCaption(CStringFromUtf8("線"));
    EXPECT_EQ(Utf8(header.GetCaption()), "線");
}

// Each block covers one item type, mostly first without a value and then with one. Items without a
// value give an empty text, not a zero or a count of 0.
TEST_F(PropertyListItemTest, ValueTextsFollowTheItemType)
{
    DoubleParameterItem number;
    number.SetValue(12.0);
    EXPECT_EQ(ValueText(number), "12");

    PointParameterItem point;
    point.SetPoint(gp_Pnt2d(1, 2.5));
    EXPECT_EQ(ValueText(point), "1, 2.5");

    // A point array shows how many points it holds followed by " :", not the coordinates: three
    // points give "3 :".
    PointArrayParameterItem points;
    for (int i = 0; i < 3; ++i)
        points.AddPoint(gp_Pnt2d(i, 0));
    EXPECT_EQ(ValueText(points), "3 :");

    FeatureGroupParameterItem group;
    EXPECT_EQ(ValueText(group), "");
    group.AddIds(Ids({4, 5, 6}));
    EXPECT_EQ(ValueText(group), "(選択数 : 3)");

    FeatureListParameterItem list;
    EXPECT_EQ(ValueText(list), "");
    // Two different ids, so both toggles add a feature and the count is 2.
    list.ToggleFeature(7, gp_Pnt2d());
    list.ToggleFeature(8, gp_Pnt2d());
    EXPECT_EQ(ValueText(list), "(選択数 : 2)");

    FeatureSequenceListParameterItem sequences;
    EXPECT_EQ(ValueText(sequences), "");
    // One counter runs through both loops below, so every pick is a feature of its own.
    int id = 1;
    // Two rounds of two picks, each closed by FinishLastSequence. The text counts the closed
    // sequences, 2, and not the 4 picks in them.
    for (int closed = 0; closed < 2; ++closed) {
        sequences.AddPick(id++, gp_Pnt2d());
        sequences.AddPick(id++, gp_Pnt2d());
        sequences.FinishLastSequence();
    }
    EXPECT_EQ(ValueText(sequences), "(選択数 : 2)");
    // These four picks are left without FinishLastSequence, so they appear as a second number
    // after the closed sequences: "2 4".
    for (int open = 0; open < 4; ++open)
        sequences.AddPick(id++, gp_Pnt2d());
    EXPECT_EQ(ValueText(sequences), "(選択数 : 2 4)");

    ListParameterItem choice;
    choice.SetOptionsText(CStringFromUtf8("始点|終点"));
    EXPECT_EQ(ValueText(choice), "");
    // The selection counts from 0, so 1 is the second of the two options. Before it is set, the
    // row shows nothing rather than the first option.
    choice.SetSelection(1);
    EXPECT_EQ(ValueText(choice), "終点");

    MultiParameterItem multi;
    multi.SetAllowedInput(MultiParameterInputNumber | MultiParameterInputPoint);
    // The multi item takes the point from above and then shows the same text as a plain point
    // item.
    multi.SetValueFrom(&point);
    EXPECT_EQ(ValueText(multi), "1, 2.5");

    // The header flag wins over the item: this number shows "12" in an ordinary row, but nothing
    // here.
    PropertyListItem header;
    header.SetHeader(1);
    header.SetItem(&number);
    EXPECT_EQ(Utf8(header.GetValueText()), "");
}

// Layer id 0 reads as "none" even without a document. Id 5 needs a document to find its name, so
// without one the text is empty.
TEST_F(PropertyListItemTest, LayerRowsNameTheLayerOrNone)
{
    LayerParameterItem layer;
    layer.SetLayerId(0);
    EXPECT_EQ(ValueText(layer), "(なし)");
    layer.SetLayerId(5);
    EXPECT_EQ(ValueText(layer), "");

    Draw2dDocument document;
    const long id = document.AddLayer(LayerFeatureTable::GetRootLayerID(), CStringFromUtf8("寸法").GetString(), LayerFeatureStateEditable);
    // A negative id stops the test here, before it is handed to the layer item below.
    ASSERT_GE(id, 0);
    layer.SetDocument(&document);
    layer.SetLayerId(static_cast<int>(id));
    EXPECT_EQ(ValueText(layer), "寸法");
}

/// Paints the row's value into a white picture: 1 when any pixel changed.
int PaintsValue(PropertyListItem& row)
{
    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        row.DrawValue(painter, QRect(0, 0, 120, 20));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The picture starts as opaque white, and qRgb gives full alpha, so an untouched pixel
            // compares equal exactly.
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return 1;
        }
    }
    return 0;
}

// An item with a colour table but no colour number must leave the cell blank. With number 3 the
// same row paints something.
TEST_F(PropertyListItemTest, ColourRowWithoutNumberPaintsNothing)
{
    Draw2dDocument document;
    ColorParameterItem color;
    color.SetColorTable(document.GetColorFeatureTable());
    auto row = MakeRow(color);
    EXPECT_EQ(PaintsValue(*row), 0);
    color.SetColorNo(3);
    row->SetItem(&color);
    EXPECT_EQ(PaintsValue(*row), 1);
}

// Paints colour 5 once editable and once fixed, works out the same cell layout on its own, and
// then looks for ink where that layout puts the texts and the swatch.
TEST_F(PropertyListItemTest, ColourRowPaintsNumberSwatchAndNameGreyedWhenFixed)
{
    Draw2dDocument document;
    const ColorFeatureTable* table = document.GetColorFeatureTable();
    ColorParameterItem color;
    color.SetColorTable(table);
    color.SetColorNo(5);
    const QRect cell(0, 0, 200, 20);
    for (int editable : {1, 0}) {
        color.SetEditable(editable);
        auto row = MakeRow(color);
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QFont font;
        {
            QPainter painter(&image);
            // The layout depends on text widths, so the painter's own font is kept for computing
            // it after the painter is gone.
            font = painter.font();
            row->DrawValue(painter, cell);
        }
        // Where the rows put "5: ", the swatch and the name.
        OwnerDrawFlags flags;
        flags.fillBackground = false;
        const OwnerDrawItemLayout layout = LayoutColorItem(QtOwnerDrawTextMetrics(font), cell, 5, table->GetColor(5), flags);
        // The two texts are read by index below, so a different count must stop the test here.
        ASSERT_EQ(layout.texts.size(), 2u);
        EXPECT_EQ(layout.texts[0].text, QStringLiteral("5: "));
        EXPECT_EQ(layout.texts[1].text, ToQString(table->GetColorName(5)));
        // Searches the full cell height across the width of each text and stops at the first pixel
        // that is not white.
        for (const OwnerDrawText& text : layout.texts) {
            bool inked = false;
            for (int x = text.rect.left(); x <= text.rect.right() && !inked; ++x)
                for (int y = 0; y < cell.height() && !inked; ++y)
                    inked = image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_TRUE(inked) << text.text.toStdString();
        }
        ASSERT_TRUE(layout.hasSwatch);
        // The centre of the swatch is clear of its frame, so this pixel is the fill colour alone.
        const QRgb swatch = image.pixel(ColorSwatchFrame(layout.swatchBand).center());
        const COLORREF yellow = table->GetColorRef(5);
        if (editable) {
            EXPECT_EQ(swatch, qRgb(GetRValue(yellow), GetGValue(yellow), GetBValue(yellow)));
        } else {
            // At alpha 100 over the white cell.
            EXPECT_NEAR(qBlue(swatch), GetBValue(yellow) + (255 - GetBValue(yellow)) * 155 / 255, 2);
        }
    }
}

/// A row in a list with its editor made, as the list makes it when the row is selected.
struct EditedRow {
    // The item and the list are set before CreateEditor, which chooses the editor from the item.
    // Rows that get no editor also pass through FillEditor, so it has to accept a row without one.
    explicit EditedRow(const ParameterItemBase& item)
    {
        row.SetItem(&item);
        row.SetList(&list);
        editor = row.CreateEditor();
        row.FillEditor();
    }
    // The destructor body runs before the members are destroyed, so the editor goes while its row
    // and list still exist.
    ~EditedRow() { row.DestroyEditor(); }

    // Null when the row has no editor or its editor is a drop-down, so Apply below works only for
    // rows with an edit box.
    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(editor); }
    // Puts the text in the box and has the row read it, as a commit would: 1 when the text was
    // taken, 0 when it was refused.
    int Apply(const char* text)
    {
        Edit()->setText(QString::fromUtf8(text));
        return row.ApplyEditorValue();
    }

    // Declared before the row, so it is destroyed after the row that points to it.
    CPropertyListWnd list;
    PropertyListItem row;
    QWidget* editor = nullptr;
};

// Refused text must leave the item as it was, while accepted text shows up in the row's value
// text.
TEST_F(PropertyListItemTest, EditBoxesReadPointsAndNumbers)
{
    PointParameterItem point;
    EditedRow pointRow(point);
    ASSERT_NE(pointRow.Edit(), nullptr);
    EXPECT_EQ(GetPropertyListControlId(pointRow.editor), PROPERTY_LIST_EDIT_ID);
    // One coordinate is not a point. The item stays empty, and the text is left selected so that
    // typing replaces it.
    EXPECT_EQ(pointRow.Apply("3"), 0);
    EXPECT_EQ(pointRow.row.GetItem()->IsEmpty(), 1);
    EXPECT_EQ(pointRow.Edit()->selectedText(), "3");
    EXPECT_EQ(pointRow.Apply("3, 4"), 1);
    EXPECT_EQ(Utf8(pointRow.row.GetValueText()), "3, 4");
    // Full-width digits and the Japanese comma are read like their plain counterparts.
    EXPECT_EQ(pointRow.Apply("１０、２０"), 1);
    EXPECT_EQ(Utf8(pointRow.row.GetValueText()), "10, 20");

    DoubleParameterItem number;
    number.SetValue(2);
    EditedRow numberRow(number);
    EXPECT_EQ(numberRow.Edit()->text(), "2");
    EXPECT_EQ(numberRow.Apply("abc"), 0);
    EXPECT_EQ(Utf8(numberRow.row.GetValueText()), "2");
    // The box evaluates expressions with the usual precedence: 1 + 6 gives 7, not 9.
    EXPECT_EQ(numberRow.Apply("1+2*3"), 1);
    EXPECT_EQ(Utf8(numberRow.row.GetValueText()), "7");
    // Empty text is a valid entry that clears the value, unlike "abc" above, which is refused and
    // keeps 2.
    EXPECT_EQ(numberRow.Apply(""), 1);
    EXPECT_EQ(numberRow.row.GetItem()->IsEmpty(), 1);

    IntegerParameterItem integer;
    EditedRow integerRow(integer);
    // The fraction is cut off, since rounding would give 8.
    EXPECT_EQ(integerRow.Apply("7.9"), 1);
    EXPECT_EQ(Utf8(integerRow.row.GetValueText()), "7");
}

// The edit box of a point array takes the next point only, so it starts empty although two points
// are held.
TEST_F(PropertyListItemTest, PointArrayEditorsAppendPointsAndIgnoreEmptyText)
{
    PointArrayParameterItem points;
    points.AddPoint(gp_Pnt2d(0, 0));
    points.AddPoint(gp_Pnt2d(1, 1));
    EditedRow row(points);
    EXPECT_EQ(row.Edit()->text(), "");
    // Empty text is accepted but adds nothing and, unlike in a number row, clears nothing.
    EXPECT_EQ(row.Apply(""), 1);
    const auto* held = static_cast<const PointArrayParameterItem*>(row.row.GetItem());
    EXPECT_EQ(held->GetPointCount(), 2);
    // This repeats the last point held, (1, 1), and is refused, as is the single coordinate after
    // it. Only "5, 5" brings the count from 2 to 3.
    EXPECT_EQ(row.Apply("1, 1"), 0);
    EXPECT_EQ(row.Apply("5"), 0);
    EXPECT_EQ(row.Apply("5, 5"), 1);
    EXPECT_EQ(static_cast<const PointArrayParameterItem*>(row.row.GetItem())->GetPointCount(), 3);
}

// The text decides the kind: one number makes the item a number, a pair makes it a point, and the
// same row can switch between them.
TEST_F(PropertyListItemTest, MultiItemsTakeNumbersAndPoints)
{
    MultiParameterItem multi;
    multi.SetAllowedInput(MultiParameterInputNumber | MultiParameterInputPoint);
    EditedRow row(multi);
    EXPECT_EQ(row.Apply("12.5"), 1);
    const auto* held = static_cast<const MultiParameterItem*>(row.row.GetItem());
    EXPECT_EQ(held->GetCurrentKind(), ParameterItemTypeDouble);
    EXPECT_EQ(Utf8(row.row.GetValueText()), "12.5");
    EXPECT_EQ(row.Apply("10, 20"), 1);
    // The item is fetched again after Apply, so the test does not rely on the row keeping the same
    // object.
    held = static_cast<const MultiParameterItem*>(row.row.GetItem());
    EXPECT_EQ(held->GetCurrentKind(), ParameterItemTypePoint);
    EXPECT_EQ(Utf8(row.row.GetValueText()), "10, 20");
    EXPECT_EQ(row.Apply("1 +"), 0);

    MultiParameterItem pointsOnly;
    // Without the number flag, "12.5" is refused although the row above took it.
    pointsOnly.SetAllowedInput(MultiParameterInputPoint);
    EditedRow refusing(pointsOnly);
    EXPECT_EQ(refusing.Apply("12.5"), 0);
}

TEST_F(PropertyListItemTest, DropDownsAndPickersReadTheirSelection)
{
    ListParameterItem choice;
    choice.SetOptionsText(CStringFromUtf8("始点|中点|終点"));
    EditedRow listRow(choice);
    auto* combo = qobject_cast<QComboBox*>(listRow.editor);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetPropertyListControlId(combo), PROPERTY_LIST_DROPDOWN_ID);
    EXPECT_EQ(combo->count(), 3);
    // Without a choice the drop-down shows no entry instead of preselecting the first.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(listRow.row.IsEditorEmpty(), 1);
    combo->setCurrentIndex(2);
    EXPECT_EQ(listRow.row.ApplyEditorValue(), 1);
    EXPECT_EQ(Utf8(listRow.row.GetValueText()), "終点");

    // Declared before the item and the row that use its colour table, so it is destroyed after
    // them.
    Draw2dDocument document;
    ColorParameterItem color;
    color.SetColorTable(document.GetColorFeatureTable());
    color.SetColorNo(2);
    EditedRow colorRow(color);
    auto* picker = dynamic_cast<PropertyListPicker*>(colorRow.editor);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetNumber(), 2);
    picker->SetNumber(5);
    EXPECT_EQ(colorRow.row.ApplyEditorValue(), 1);
    short number = 0;
    ASSERT_EQ(static_cast<const ColorParameterItem*>(colorRow.row.GetItem())->GetColorNo(number), 1);
    EXPECT_EQ(number, 5);
    // Clearing the picker is a valid entry: applying it returns 1 and empties the item.
    picker->SetNumber(PropertyListPicker::kNoNumber);
    EXPECT_EQ(colorRow.row.IsEditorEmpty(), 1);
    EXPECT_EQ(colorRow.row.ApplyEditorValue(), 1);
    EXPECT_EQ(colorRow.row.GetItem()->IsEmpty(), 1);
}

// A feature group has no in-place editor, and a number loses its edit box once it is not editable.
// Such rows refuse to apply or begin an edit and count as empty.
TEST_F(PropertyListItemTest, RowsWithoutEditorsRefuseToApply)
{
    FeatureGroupParameterItem group;
    EditedRow row(group);
    EXPECT_EQ(row.editor, nullptr);
    EXPECT_EQ(row.row.ApplyEditorValue(), 0);
    EXPECT_EQ(row.row.IsEditorEmpty(), 1);

    DoubleParameterItem locked;
    locked.SetEditable(0);
    EditedRow lockedRow(locked);
    EXPECT_EQ(lockedRow.editor, nullptr);
    EXPECT_EQ(lockedRow.row.BeginEdit(QRect(0, 0, 50, 18)), 0);
}

// A clone must keep the derived class, the modifier flag, both levels and the value, yet own a
// separate item.
TEST_F(PropertyListItemTest, ClonesKeepTheirClassAndCommandPlace)
{
    CommandPropertyListItem row(1);
    EXPECT_EQ(row.GetModifierLevel(), -1);
    row.SetModifierLevel(2);
    // A negative level is refused, so the clone below reports 3 from the next call.
    EXPECT_EQ(row.SetLevel(-1), 0);
    EXPECT_EQ(row.SetLevel(3), 1);
    PointParameterItem point;
    point.SetPoint(gp_Pnt2d(4, 5));
    row.SetItem(&point);
    std::unique_ptr<PropertyListItem> clone(row.Clone());
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CommandPropertyListItem)));
    const auto* command = static_cast<const CommandPropertyListItem*>(clone.get());
    EXPECT_EQ(command->IsModifier(), 1);
    EXPECT_EQ(command->GetModifierLevel(), 2);
    EXPECT_EQ(clone->GetLevel(), 3);
    EXPECT_NE(clone->GetItem(), row.GetItem());
    EXPECT_EQ(Utf8(clone->GetValueText()), "4, 5");

    // CreateObject uses the default constructor, which makes a row that is no modifier. The caller
    // owns the object.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CommandPropertyListItem)->CreateObject());
    EXPECT_EQ(static_cast<CommandPropertyListItem*>(created.get())->IsModifier(), 0);
}

TEST_F(PropertyListItemTest, ArrowPicturesAreFifteenBySixteen)
{
    for (const char* path : {":/kv2/PropertyListArrowLeft.png", ":/kv2/PropertyListArrowRight.png"}) {
        const QImage image(QString::fromLatin1(path));
        ASSERT_FALSE(image.isNull()) << path;
        EXPECT_EQ(image.size(), QSize(15, 16)) << path;
        // The mask drops the alpha byte, so only the colour of the corner pixel, pure green, is
        // compared.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x00FF00u) << path;
    }
}

// Keeps the command ids in the order in which they arrive.
class RecordingTarget : public MainWindowCommandTarget {
public:
    void OnMainWindowCommand(UINT id) override { commands.push_back(id); }
    std::vector<UINT> commands;
};

// EditWithDialog returns a new row, owned by the caller, only when the dialog yields a usable
// text. The row it was called on keeps its value either way.
TEST_F(PropertyListItemTest, MultiLineTextIsEditedInItsDialog)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    TextParameterItem text;
    text.SetMultiLine(1);
    text.SetText("old");
    auto row = MakeRow(text);
    EXPECT_EQ(row->EditWithDialog(), nullptr);
    dialogs.result = IDOK;
    dialogs.text = "new";
    std::unique_ptr<PropertyListItem> edited(row->EditWithDialog());
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(Utf8(edited->GetValueText()), "new");
    EXPECT_EQ(Utf8(row->GetValueText()), "old");
    // Confirming an empty text gives no row, though the dialog result is still IDOK.
    dialogs.text = "";
    EXPECT_EQ(row->EditWithDialog(), nullptr);
    // All three calls reached the dialog, including the two that returned nothing.
    EXPECT_EQ(dialogs.dialogsAsked.size(), 3u);
}

TEST_F(PropertyListItemTest, SettingDialogRefusesUnequalScalesAndPostsTheHatchCommand)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    RecordingTarget target;
    SetMainWindowCommandTarget(&target);

    DimensionSetting dimension;
    dimension.SetForEqualXYScaleSettingFlg(0);
    SettingParameterItem dimensionItem;
    dimensionItem.SetSetting(&dimension);
    dialogs.result = IDOK;
    // Refused despite the IDOK result, with exactly one message to the user.
    EXPECT_EQ(MakeRow(dimensionItem)->EditWithDialog(), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Utf8(dialogs.messages[0]), "用紙を表示していているとき、配置スケール値 X と Y が異なるの部分図上の図形設定は変更できません。");

    GeneralFeatureSetting general;
    general.SetColorNo(1);
    SettingParameterItem generalItem;
    generalItem.SetSetting(&general);
    dialogs.result = 100;
    // Stands in for the user's change in the dialog, colour 1 to 4. The cast holds because this
    // item carries a GeneralFeatureSetting.
    dialogs.editSetting = [](FeatureSettingBase& setting) { static_cast<GeneralFeatureSetting&>(setting).SetColorNo(4); };
    std::unique_ptr<PropertyListItem> edited(MakeRow(generalItem)->EditWithDialog());
    ASSERT_NE(edited, nullptr);
    const FeatureSettingBase* taken = nullptr;
    ASSERT_EQ(static_cast<const SettingParameterItem*>(edited->GetItem())->GetSetting(taken), 1);
    EXPECT_EQ(static_cast<const GeneralFeatureSetting*>(taken)->GetColorNo(), 4);
    // The command is posted, not sent, so the target hears nothing until the event loop runs.
    EXPECT_TRUE(target.commands.empty());
    ProcessEvents();
    EXPECT_EQ(target.commands, std::vector<UINT>{34665});
    // The target is a local of this test, so the registered pointer is cleared before it goes.
    SetMainWindowCommandTarget(nullptr);
}

} // namespace
