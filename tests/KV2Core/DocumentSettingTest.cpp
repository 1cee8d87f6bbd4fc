/*
 * Exercises the document's feature settings and their named styles for six families: point marker,
 * text, leader, balloon, dimension and hatch. A family's operations are wrapped behind a common
 * set of functions, so one test can run the same sequence over all six; the remaining tests use
 * the text or hatch family for special cases. The document keeps one active setting per family
 * beside a collection of styles, and the current style name links the two. Most checks follow how
 * that link is made, broken and restored by undo, and which notices are sent in which order.
 */
#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "DocumentFeatureTestUtil.h"
#include "FeatureSettingOperationInfo.h"
#include "FeatureSettingStylesOperationInfo.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Setting = std::unique_ptr<FeatureSettingBase>;
using Pairs = std::vector<std::pair<int, int>>; // notice kind and code

// One family's operations, over settings of its class.
struct Family {
    std::string what;
    // The code in the notice for a changed setting; stylesCode is the one for the style
    // collection. The two notices also differ in kind, so equal numbers, such as 2 for the text
    // setting and for the point marker styles, do not clash.
    int settingCode;
    int stylesCode;
    std::function<int(Draw2dDocument&, const FeatureSettingBase&)> replace;
    // The setting is a pointer here because a test also passes null, which must be refused.
    std::function<int(Draw2dDocument&, const CString&, const FeatureSettingBase*)> addStyle;
    std::function<int(Draw2dDocument&, const CString&)> choose;
    std::function<void(Draw2dDocument&, const CString&)> remove;
    std::function<const FeatureSettingBase*(const Draw2dDocument&)> setting;
    std::function<const FeatureSettingStylesBase*(const Draw2dDocument&)> styles;
    // Builds a new setting that the caller owns; the document's own stays as it is.
    std::function<Setting(const Draw2dDocument&)> variant; // valid, unlike the document's
};

// Callers name S and Styles explicitly. That lets a plain lambda be passed for vary, since nothing
// has to be deduced from it.
template <class S, class Styles>
Family MakeFamily(const char* what, int settingCode, int stylesCode, int (Draw2dDocument::*replace)(const S&),
    int (Draw2dDocument::*addStyle)(const CString&, const S*), int (Draw2dDocument::*choose)(const CString&),
    void (Draw2dDocument::*remove)(const CString&), const S* (Draw2dDocument::*setting)() const,
    const Styles* (Draw2dDocument::*styles)() const, std::function<int(S&)> vary)
{
    Family family;
    family.what = what;
    family.settingCode = settingCode;
    family.stylesCode = stylesCode;
    // The closures capture by value because they are used after this function has returned. The
    // cast to a reference throws if the setting belongs to another family, so a mix-up in a test
    // fails at once.
    family.replace = [=](Draw2dDocument& d, const FeatureSettingBase& s) {
        return (d.*replace)(dynamic_cast<const S&>(s));
    };
    // The pointer form of the cast lets null through as null, which the test of a missing setting
    // needs.
    family.addStyle = [=](Draw2dDocument& d, const CString& name, const FeatureSettingBase* s) {
        return (d.*addStyle)(name, dynamic_cast<const S*>(s));
    };
    family.choose = [=](Draw2dDocument& d, const CString& name) { return (d.*choose)(name); };
    family.remove = [=](Draw2dDocument& d, const CString& name) { (d.*remove)(name); };
    family.setting = [=](const Draw2dDocument& d) -> const FeatureSettingBase* { return (d.*setting)(); };
    family.styles = [=](const Draw2dDocument& d) -> const FeatureSettingStylesBase* { return (d.*styles)(); };
    // Copies the document's setting at the time of the call and changes one value. The vary
    // function must return 1; a refused change would give a setting equal to the original.
    family.variant = [=](const Draw2dDocument& d) {
        auto copy = std::make_unique<S>(*(d.*setting)());
        EXPECT_EQ(vary(*copy), 1) << what;
        return Setting(std::move(copy));
    };
    return family;
}

std::vector<Family> Families()
{
    using D = Draw2dDocument;
    // In each row the styles code is one above the setting code, as with 2 and 3 for text. The
    // last argument changes a single value that the family accepts.
    return {
        MakeFamily<PointMarkerSetting, PointMarkerSettingStyles>("point marker", 1, 2, &D::SetPointMarkerSetting,
            &D::SetPointMarkerSettingStyle, &D::SetCurrentPointMarkerSettingStyleName,
            &D::DeletePointMarkerSettingStyle, &D::GetPointMarkerSetting, &D::GetPointMarkerSettingStyles,
            [](PointMarkerSetting& s) { return s.SetColorNo(3); }),
        MakeFamily<TextSetting, TextSettingStyles>("text", 2, 3, &D::SetTextSetting, &D::SetTextSettingStyle,
            &D::SetCurrentTextSettingStyleName, &D::DeleteTextSettingStyle, &D::GetTextSetting,
            &D::GetTextSettingStyles, [](TextSetting& s) { return s.SetTextHeight(7.5); }),
        MakeFamily<LeadSetting, LeadSettingStyles>("leader", 4, 5, &D::SetLeadSetting, &D::SetLeadSettingStyle,
            &D::SetCurrentLeadSettingStyleName, &D::DeleteLeadSettingStyle, &D::GetLeadSetting,
            &D::GetLeadSettingStyles, [](LeadSetting& s) { return s.SetColorNo(3); }),
        MakeFamily<BalloonSetting, BalloonSettingStyles>("balloon", 3, 4, &D::SetBalloonSetting,
            &D::SetBalloonSettingStyle, &D::SetCurrentBalloonSettingStyleName, &D::DeleteBalloonSettingStyle,
            &D::GetBalloonSetting, &D::GetBalloonSettingStyles, [](BalloonSetting& s) { return s.SetColorNo(3); }),
        MakeFamily<DimensionSetting, DimensionSettingStyles>("dimension", 5, 6, &D::SetDimensionSetting,
            &D::SetDimensionSettingStyle, &D::SetCurrentDimensionSettingStyleName, &D::DeleteDimensionSettingStyle,
            &D::GetDimensionSetting, &D::GetDimensionSettingStyles,
            [](DimensionSetting& s) { return s.SetDistance(12.5); }),
        MakeFamily<HatchSetting, HatchSettingStyles>("hatch", 6, 7, &D::SetHatchSetting, &D::SetHatchSettingStyle,
            &D::SetCurrentHatchSettingStyleName, &D::DeleteHatchSettingStyle, &D::GetHatchSetting,
            &D::GetHatchSettingStyles, [](HatchSetting& s) { return s.SetSolidColorNo(3); }),
    };
}

// Takes over everything else from the document's present text setting, so two results differ only
// in height as long as that setting is not changed between the calls otherwise.
TextSetting TextOfHeight(const Draw2dDocument& doc, double height)
{
    TextSetting setting = *doc.GetTextSetting();
    EXPECT_EQ(setting.SetTextHeight(height), 1);
    return setting;
}

} // namespace

class DocumentSettings : public docfeaturetest::DocumentFeatureFixture {
protected:
    // Kind and code of each notice so far.
    Pairs Notices() const
    {
        // Keeps the order of sending over all kinds of notice, so a comparison also finds a notice
        // that was not expected.
        Pairs notices;
        for (const doctest::Notice& n : recorder.notices)
            notices.emplace_back(n.kind, n.code);
        return notices;
    }
    static std::pair<int, int> SettingNotice(int code) { return {NotifyInfoKindFeatureSetting, code}; }
    static std::pair<int, int> StylesNotice(int code) { return {NotifyInfoKindFeatureSettingStyles, code}; }
    // Reads the name from the document at each call, since the steps between the checks change it.
    CString CurrentName(const Family& family) const { return family.styles(doc)->GetCurrentSettingStyleName(); }
};

TEST_F(DocumentSettings, EveryFamilyReplacesItsSettingAndChoosesItsStyles)
{
    // All families run on the same document, so a family's steps must not disturb the settings and
    // styles of the next.
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.what);
        // An owned copy, because the document's setting is replaced further down and this one has
        // to stay for comparison.
        const Setting base(family.setting(doc)->CopyObject());
        const Setting other = family.variant(doc);
        // If the two were equal, the later checks could not tell which of them the document holds.
        ASSERT_FALSE(other->IsEqual(base.get()));

        // Adding a style leaves the setting alone.
        ResetCounts();
        EXPECT_TRUE(Recorded([&] { EXPECT_EQ(family.addStyle(doc, "S", other.get()), 1); }));
        EXPECT_EQ(Notices(), Pairs{StylesNotice(family.stylesCode)});
        EXPECT_TRUE(family.setting(doc)->IsEqual(base.get()));
        // Refused are a name of 257 bytes, one over the longest accepted, an empty name and a
        // missing setting.
        EXPECT_EQ(family.addStyle(doc, CString('n', 257), other.get()), 0);
        EXPECT_EQ(family.addStyle(doc, "", other.get()), 0);
        EXPECT_EQ(family.addStyle(doc, "S", nullptr), 0);

        // Choosing a style that differs gives the setting its values.
        ResetCounts();
        EXPECT_FALSE(Recorded([&] { EXPECT_EQ(family.choose(doc, "missing"), 0); }));
        // The style was stored as "S" and is found by "s", so the lookup ignores letter case.
        EXPECT_TRUE(Recorded([&] { EXPECT_EQ(family.choose(doc, "s"), 1); }));
        // The setting's notice comes first and the styles' notice second, so a listener hears of
        // the new values before the new name.
        EXPECT_EQ(Notices(),
            (Pairs{SettingNotice(family.settingCode), StylesNotice(family.stylesCode)}));
        EXPECT_TRUE(family.setting(doc)->IsEqual(other.get()));
        ResetCounts();
        // The setting already has the style's values, so choosing it again sends only the styles
        // notice.
        EXPECT_EQ(family.choose(doc, "S"), 1);
        EXPECT_EQ(Notices(), Pairs{StylesNotice(family.stylesCode)});

        // Replacing the setting ends the style; undo brings back both.
        ResetCounts();
        // Replacing the setting also clears the current style name, since the values no longer
        // come from that style. Still only the setting's notice is sent, and the owner hears of
        // one modification.
        EXPECT_TRUE(Recorded([&] { EXPECT_EQ(family.replace(doc, *base), 1); }));
        EXPECT_EQ(Notices(), Pairs{SettingNotice(family.settingCode)});
        EXPECT_EQ(owner.modifiedCalls, 1);
        EXPECT_TRUE(CurrentName(family).IsEmpty());
        EXPECT_TRUE(family.setting(doc)->IsEqual(base.get()));
        // One undo restores the name and the values together, and one redo takes both away again.
        // If they went separately, a style could be current while the setting holds other values.
        EXPECT_EQ(doc.Undo(1), 1);
        EXPECT_EQ(CurrentName(family), CString("S"));
        EXPECT_TRUE(family.setting(doc)->IsEqual(other.get()));
        EXPECT_EQ(doc.Redo(1), 1);
        EXPECT_TRUE(CurrentName(family).IsEmpty());
        EXPECT_TRUE(family.setting(doc)->IsEqual(base.get()));

        // Deleting a style, undone and redone.
        EXPECT_TRUE(Recorded([&] { family.remove(doc, "S"); }));
        EXPECT_EQ(family.styles(doc)->GetSettingStyleCount(), 0);
        EXPECT_EQ(doc.Undo(1), 1);
        ASSERT_NE(family.styles(doc)->GetSettingStyle("S"), nullptr);
        EXPECT_TRUE(family.styles(doc)->GetSettingStyle("S")->IsEqual(other.get()));
        EXPECT_EQ(doc.Redo(1), 1);
        EXPECT_EQ(family.styles(doc)->GetSettingStyleCount(), 0);
    }
}

TEST_F(DocumentSettings, ReplacingTheTextSettingWhileAStyleIsCurrent)
{
    // Both are made before the document changes. High is 9.0, low is 2.5, and the rest is equal.
    const TextSetting high = TextOfHeight(doc, 9.0);
    const TextSetting low = TextOfHeight(doc, 2.5);
    ASSERT_EQ(doc.SetTextSettingStyle("High", &high), 1);
    ASSERT_EQ(doc.SetCurrentTextSettingStyleName("High"), 1);

    // Starts with the style High current and the setting at 9.0. The replacement leaves no current
    // name and 2.5; undo brings back High and 9.0.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetTextSetting(low), 1); }));
    EXPECT_TRUE(doc.GetTextSettingStyles()->GetCurrentSettingStyleName().IsEmpty());
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&low));
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetTextSettingStyles()->GetCurrentSettingStyleName(), CString("High"));
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&high));

    // A style edited after it was chosen: undo gives back the setting as it was, not the
    // style's values of now.
    const TextSetting higher = TextOfHeight(doc, 12.0);
    // Editing the style does not reach the setting: High now holds 12.0 while the document still
    // has 9.0. The undo below must therefore restore stored values; choosing the style by name
    // again would give 12.0.
    ASSERT_EQ(doc.SetTextSettingStyle("High", &higher), 1);
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetTextSetting(low), 1); }));
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetTextSettingStyles()->GetCurrentSettingStyleName(), CString("High"));
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&high));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&low));
    // Returns to High being current with 9.0, the state that the next step starts from.
    EXPECT_EQ(doc.Undo(1), 1);

    // An equal setting is taken too, and still ends the style.
    ResetCounts();
    // The values do not change here, since the setting is at 9.0 already, but the link to the
    // style is still cut and one notice is sent.
    EXPECT_EQ(doc.SetTextSetting(high), 1);
    EXPECT_TRUE(doc.GetTextSettingStyles()->GetCurrentSettingStyleName().IsEmpty());
    EXPECT_EQ(recorder.notices.size(), 1u);

    // Refused: an invalid setting, and a style of one.
    TextSetting noFont = high;
    // The setting itself accepts an empty font name and returns 1. The refusal comes from the
    // document, both for the setting and for a style made from it.
    ASSERT_EQ(noFont.SetFontName(""), 1);
    ResetCounts();
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.SetTextSetting(noFont), 0);
        EXPECT_EQ(doc.SetTextSettingStyle("NoFont", &noFont), 0);
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    // 256 bytes is the longest style name accepted; the test over all families tries 257 and is
    // refused.
    EXPECT_EQ(doc.SetTextSettingStyle(CString('n', 256), &high), 1);
}

TEST_F(DocumentSettings, TheHatchSettingNeedsItsUserPattern)
{
    HatchSetting user = *doc.GetHatchSetting();
    ASSERT_EQ(user.SetHatchType(HatchFeatureTypeUserDefined), 1);
    ASSERT_EQ(user.SetPatternID(7), 1);
    // A user-defined hatch refers to a pattern in the document's table. Nothing has been added
    // under id 7, so the setting is refused and the old hatch type stays.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetHatchSetting(user), 0); }));
    EXPECT_NE(doc.GetHatchSetting()->GetHatchType(), HatchFeatureTypeUserDefined);

    const LineHatchPattern pattern = docfeaturetest::LinePattern("Lines");
    const LONG id = doc.AddHatchPattern(&pattern);
    ASSERT_NE(id, -1);
    // With the id of a pattern that was really added, the otherwise unchanged setting is accepted.
    ASSERT_EQ(user.SetPatternID(id), 1);
    EXPECT_EQ(doc.SetHatchSetting(user), 1);
    EXPECT_EQ(doc.GetHatchSetting()->GetPatternID(), id);
    // The pattern is in use now.
    EXPECT_EQ(doc.DeleteHatchPattern(id), 0);
}

TEST_F(DocumentSettings, ASettingRecordKeepsWhatTheDocumentRefuses)
{
    HatchSetting user = *doc.GetHatchSetting();
    ASSERT_EQ(user.SetHatchType(HatchFeatureTypeUserDefined), 1);
    ASSERT_EQ(user.SetPatternID(7), 1);
    FeatureSettingOperationInfo record;
    // The record is filled by hand with a hatch whose pattern 7 the document lacks, so its undo
    // has to fail.
    record.SetSettingOperation(FeatureSettingOperationInfo::KindHatch, &user, "H");
    EXPECT_EQ(record.Undo(&doc), 0);
    ASSERT_NE(record.GetSetting(), nullptr);
    // Undo exchanges the record's setting with the document's. When the document refuses, the
    // exchange must not happen halfway: the record still has its setting and its style name.
    EXPECT_TRUE(record.GetSetting()->IsEqual(&user));
    EXPECT_EQ(record.GetStyleName(), CString("H"));

    // A deep copy, and kinds outside the families.
    std::unique_ptr<OperationInfoBase> copy(record.CopyObject());
    const auto* copied = dynamic_cast<const FeatureSettingOperationInfo*>(copy.get());
    ASSERT_NE(copied, nullptr);
    // A different address with equal content: the copy has a setting of its own and does not
    // depend on the life of the first record.
    EXPECT_NE(copied->GetSetting(), record.GetSetting());
    EXPECT_TRUE(copied->GetSetting()->IsEqual(&user));
    EXPECT_EQ(copied->GetKind(), FeatureSettingOperationInfo::KindHatch);
    FeatureSettingOperationInfo outside;
    // With six families, 6 is a kind that belongs to none of them, and undo answers 0.
    outside.SetSettingOperation(6, &user, "");
    EXPECT_EQ(outside.Undo(&doc), 0);
}

TEST_F(DocumentSettings, UpdatingACollectionChangesAddsChoosesAndDeletesInThatOrder)
{
    // Heights tell the settings apart: 3, 4 and 5 for the stored styles A, B and C, 6 for the
    // edited A and 8 for the new D.
    const TextSetting a = TextOfHeight(doc, 3.0);
    const TextSetting b = TextOfHeight(doc, 4.0);
    const TextSetting c = TextOfHeight(doc, 5.0);
    const TextSetting edited = TextOfHeight(doc, 6.0);
    const TextSetting added = TextOfHeight(doc, 8.0);
    ASSERT_EQ(doc.SetTextSettingStyle("A", &a), 1);
    ASSERT_EQ(doc.SetTextSettingStyle("B", &b), 1);
    ASSERT_EQ(doc.SetTextSettingStyle("C", &c), 1);
    ASSERT_EQ(doc.SetCurrentTextSettingStyleName("A"), 1);

    // The dialog's copy: A edited, B removed, C spelled "c", D added, A still current.
    TextSettingStyles given;
    ASSERT_EQ(given.SetSettingStyle("A", &edited, 0), 1);
    // The values equal those of the stored C and only the spelling differs. That alone counts as a
    // change, so the style is stored again under its new spelling.
    ASSERT_EQ(given.SetSettingStyle("c", &c, 0), 1);
    ASSERT_EQ(given.SetSettingStyle("D", &added, 0), 1);
    ASSERT_EQ(given.SetCurrentSettingStyleName("A"), 1);

    ResetCounts();
    // The update makes several changes, each of them recorded. The bracket joins them into one
    // step, which is what lets a single undo take them all back.
    ASSERT_EQ(doc.BeginUndoOperation("styles"), 1);
    doc.UpdateFeatureSettingStyles(&given);
    ASSERT_EQ(doc.EndUndoOperation(), 1);
    // A and c changed, D added, A chosen again (its values differ), B deleted last.
    EXPECT_EQ(Notices(), (Pairs{StylesNotice(3), StylesNotice(3), StylesNotice(3), SettingNotice(2), StylesNotice(3), StylesNotice(3)}));
    // The reference is kept across the undo further down, so the later checks read the document's
    // collection as it then is, not a copy.
    const TextSettingStyles& styles = *doc.GetTextSettingStyles();
    CStringArray names;
    styles.GetSettingStyleNameArray(names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], CString("A"));
    EXPECT_EQ(names[1], CString("c"));
    EXPECT_EQ(names[2], CString("D"));
    EXPECT_TRUE(styles.GetSettingStyle("A")->IsEqual(&edited));
    // The text setting follows the edited style, 3.0 becoming 6.0, because A is chosen again.
    // Storing the style by itself would leave the setting as it was.
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&edited));
    EXPECT_EQ(styles.GetCurrentSettingStyleName(), CString("A"));

    // One undo takes it all back (a replaced style moves to the end, so the order differs).
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(styles.GetSettingStyleCount(), 3);
    // Everything is back: A with 3.0, B present again, D gone, and the text setting at 3.0 with A
    // still current.
    EXPECT_TRUE(styles.GetSettingStyle("A")->IsEqual(&a));
    EXPECT_TRUE(styles.GetSettingStyle("B")->IsEqual(&b));
    EXPECT_EQ(styles.GetSettingStyle("D"), nullptr);
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&a));
    EXPECT_EQ(styles.GetCurrentSettingStyleName(), CString("A"));

    // Unchanged styles and names do nothing; a collection of no family's class neither.
    TextSettingStyles same;
    // Works on a copy of the collection, so the update compares equal content held in two objects.
    same = styles;
    ResetCounts();
    doc.UpdateFeatureSettingStyles(&same);
    // An object of the plain base class fits none of the six families, and the update passes over
    // it as it does over null.
    FeatureSettingStylesBase plain;
    doc.UpdateFeatureSettingStyles(&plain);
    doc.UpdateFeatureSettingStyles(nullptr);
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(DocumentSettings, AChangedCurrentNameAloneIsChosen)
{
    HatchSetting solid = *doc.GetHatchSetting();
    HatchSetting red = solid;
    ASSERT_EQ(red.SetSolidColorNo(2), 1);
    ASSERT_EQ(doc.SetHatchSettingStyle("Solid", &solid), 1);
    ASSERT_EQ(doc.SetHatchSettingStyle("Red", &red), 1);

    HatchSettingStyles given;
    // The given collection has the same styles as the document and differs only in which one is
    // current.
    given = *doc.GetHatchSettingStyles();
    ASSERT_EQ(given.SetCurrentSettingStyleName("Red"), 1);
    ResetCounts();
    doc.UpdateFeatureSettingStyles(&given);
    // Just the two notices of a choice, the setting first. A styles notice more would mean that an
    // unchanged style had been stored again.
    EXPECT_EQ(Notices(), (Pairs{SettingNotice(6), StylesNotice(7)}));
    EXPECT_TRUE(doc.GetHatchSetting()->IsEqual(&red));
    EXPECT_EQ(doc.GetHatchSettingStyles()->GetCurrentSettingStyleName(), CString("Red"));
}

TEST_F(DocumentSettings, StyleRecordsOfTheOtherFamiliesRunTheirFamilysOperations)
{
    const TextSetting high = TextOfHeight(doc, 9.0);
    FeatureSettingStylesOperationInfo record;
    // A delete record keeps the name and setting of the removed style. Undo can therefore store
    // High although this document never had it, and redo deletes it again.
    record.SetDeleteOperation(FeatureSettingStylesOperationInfo::FamilyText, "High", &high);
    EXPECT_EQ(record.GetKind(), 10);
    EXPECT_EQ(record.Undo(&doc), 1);
    ASSERT_NE(doc.GetTextSettingStyles()->GetSettingStyle("High"), nullptr);
    EXPECT_EQ(record.Redo(&doc), 1);
    EXPECT_EQ(doc.GetTextSettingStyles()->GetSettingStyle("High"), nullptr);

    // A setting of another family's class is refused, and the record keeps it.
    const HatchSetting hatch;
    FeatureSettingStylesOperationInfo wrong;
    wrong.SetDeleteOperation(FeatureSettingStylesOperationInfo::FamilyText, "High", &hatch);
    EXPECT_EQ(wrong.Undo(&doc), 0);
    EXPECT_NE(wrong.GetSetting(), nullptr);

    // The current-name exchange of a family puts the old setting back when no style was
    // current.
    const TextSetting before = *doc.GetTextSetting();
    ASSERT_EQ(doc.SetTextSettingStyle("High", &high), 1);
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetCurrentTextSettingStyleName("High"), 1); }));
    // There is no earlier style name from which the values could come, so the old setting has to
    // be kept in the undo step. Undo gives it back with an empty name, and redo applies the 9.0 of
    // High again.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&before));
    EXPECT_TRUE(doc.GetTextSettingStyles()->GetCurrentSettingStyleName().IsEmpty());
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_TRUE(doc.GetTextSetting()->IsEqual(&high));
}
