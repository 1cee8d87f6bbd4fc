/*
 * Exercises a drawing document's table of component definitions: adding, deleting and renaming
 * them, changing their attribute templates, and finding those that use a layer. The fixture builds
 * definitions from one shared line and places components that refer to them by id, while a
 * recorder collects the notices the document sends. Most changes run inside Recorded, which tells
 * whether an undo record was left, so a refusal is checked by its return value, by the absence of
 * a record and by silence towards listeners. Accepted changes are then taken through undo and
 * redo, with the notices cleared beforehand wherever they are counted.
 */
#include "DocumentFeatureTestUtil.h"
#include "DrawComponentOperationInfo.h"
#include "FeatureAttributeItem.h"
#include "GroupComponentTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Appends the items in list order without looking at the result, so it can also build templates
// with shared ids or names that the document has to refuse.
FeatureAttribute Items(std::initializer_list<FeatureAttributeItem> items)
{
    FeatureAttribute attribute;
    for (const FeatureAttributeItem& item : items)
        attribute.AddAttribute(item);
    return attribute;
}

// The ids of a component's values.
std::vector<LONG> ValueIds(const Feature2dBase* feature)
{
    // The list stays empty for a null feature and for one that is no component, since the cast
    // gives null in both cases. An empty result therefore does not by itself prove that a
    // component is there with no values.
    std::vector<LONG> ids;
    if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(feature)) {
        const FeatureAttribute& values = component->GetDrawComponentAttribute();
        for (int i = 0; i < values.GetAttributeCount(); ++i)
            ids.push_back(values.GetAttributeId(i));
    }
    return ids;
}

} // namespace

// The base fixture supplies the document, its owner, the recorder and the layers, and is
// constructed first, so layerA can be used to build the member line. That line is the content of
// the simple definitions; its address is passed on, so it lives as long as the fixture.
class DocumentComponents : public docfeaturetest::DocumentFeatureFixture {
protected:
    DocumentComponents()
        : member(docfeaturetest::MakeLine(0, 0, 5, 0, layerA))
    {
    }

    const DrawComponent2dFeatureDefineTable& Table() const { return *doc.GetComponentDefineTable(); }
    // A definition of the line, with the template given.
    long AddDefine(const char* name, const FeatureAttribute& templ = FeatureAttribute())
    {
        // The definition takes its template before it goes to the document, which does the
        // stricter check: SetAttribute gives 1 even for item names that differ only in letter
        // case. The caller gets the new id, or -1 on refusal.
        DrawComponent2dFeatureDefine define = grouptest::Define(name, {&member});
        EXPECT_EQ(define.SetAttribute(templ), 1);
        return doc.AddDrawComponentDefine(&define);
    }
    // A placed component with values of the ids.
    DrawComponent2dFeature Placed(long defineID, std::initializer_list<LONG> ids, int layer)
    {
        // Only the id ties a value to an item of the template; the name is left empty and the text
        // is a filler. Placed(id, {1, 3}, layerA) thus carries values for items 1 and 3.
        DrawComponent2dFeature component = grouptest::Component(defineID, 0, 0, 0, 1, 1, layer);
        FeatureAttribute values;
        for (LONG id : ids)
            values.AddAttribute(FeatureAttributeItem("", "v", id));
        EXPECT_EQ(component.SetDrawComponentAttribute(values), 1);
        return component;
    }
    std::vector<doctest::Notice> ComponentNotices() const
    {
        // A new list is built on each call, holding the component notices in the order they came.
        // Index 0 is the first of that kind, which need not be the first notice overall.
        std::vector<doctest::Notice> notices;
        for (const doctest::Notice& n : recorder.notices) {
            if (n.kind == NotifyInfoKindDrawComponent)
                notices.push_back(n);
        }
        return notices;
    }

    Line2dFeature member;
};

// The notice codes follow the effect on the table, not the command: 1 when a definition appears
// and 2 when it goes. Undoing an addition therefore reports 2, and redoing it reports 1 with the
// same id, so components that refer to the id find their definition again.
TEST_F(DocumentComponents, AddingADefinitionUndoesAndRedoesUnderItsId)
{
    long id = -1;
    ResetCounts();
    EXPECT_TRUE(Recorded([&] { id = AddDefine("Part"); }));
    ASSERT_NE(id, -1);
    ASSERT_EQ(ComponentNotices().size(), 1u);
    EXPECT_EQ(ComponentNotices()[0].code, 1);
    EXPECT_EQ(ComponentNotices()[0].defineID, id);
    EXPECT_EQ(owner.modifiedCalls, 1);

    ResetCounts();
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Table().GetComponentDefine(id), nullptr);
    ASSERT_EQ(ComponentNotices().size(), 1u);
    EXPECT_EQ(ComponentNotices()[0].code, 2);
    ResetCounts();
    EXPECT_EQ(doc.Redo(1), 1);
    ASSERT_NE(Table().GetComponentDefine(id), nullptr);
    EXPECT_EQ(Table().GetComponentDefineName(id), CString("Part"));
    EXPECT_EQ(ComponentNotices()[0].code, 1);
    EXPECT_EQ(ComponentNotices()[0].defineID, id);

    // Refused templates, a taken name and null give -1, with nothing recorded.
    ResetCounts();
    // The two items have different ids, and their names differ only in case. The definition
    // accepts them, so the -1 below comes from the document's own check.
    DrawComponent2dFeatureDefine twins = grouptest::Define("twins", {&member});
    ASSERT_EQ(twins.SetAttribute(Items({FeatureAttributeItem("Size", "", 1), FeatureAttributeItem("SIZE", "", 2)})),
        1);
    const DrawComponent2dFeatureDefine taken = grouptest::Define("Part", {&member});
    // The three refusals share one undo step. A record left by just one of them would make
    // Recorded return true.
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.AddDrawComponentDefine(&twins), -1);
        EXPECT_EQ(doc.AddDrawComponentDefine(&taken), -1);
        EXPECT_EQ(doc.AddDrawComponentDefine(nullptr), -1);
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
}

// A definition counts as used when a component refers to it at any depth reached here: two groups
// down in the drawing, or as a member of another definition that is itself not placed. Deleting it
// would leave those components without their definition, so the document answers 0 and records
// nothing.
TEST_F(DocumentComponents, ADefinitionInUseIsNotDeleted)
{
    const long used = AddDefine("used");
    const long nested = AddDefine("nested");
    const long free = AddDefine("free");
    const DrawComponent2dFeature placed = Placed(used, {}, layerA);
    const DrawGroup2dFeature inner = grouptest::Group("inner", {&placed}, layerA);
    const DrawGroup2dFeature outer = grouptest::Group("outer", {&inner}, layerA);
    ASSERT_GT(doc.AddFeature(&outer, paper, 0), 0);
    const DrawComponent2dFeature nesting = Placed(nested, {}, 0);
    const DrawComponent2dFeatureDefine holder = grouptest::Define("holder", {&nesting});
    ASSERT_NE(doc.AddDrawComponentDefine(&holder), -1);

    EXPECT_EQ(doc.IsDrawComponentIdUsed(used), 1);
    EXPECT_EQ(doc.IsDrawComponentIdUsed(nested), 1);
    EXPECT_EQ(doc.IsDrawComponentIdUsed(free), 0);
    // This form searches just the feature it is given. The outer group leads through the inner one
    // to the placed component, while a plain line refers to no definition.
    EXPECT_EQ(doc.IsDrawComponentIdUsed(&outer, used), 1);
    EXPECT_EQ(doc.IsDrawComponentIdUsed(&member, used), 0);

    ResetCounts();
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.DeleteDrawComponentDefine(used), 0);
        EXPECT_EQ(doc.DeleteDrawComponentDefine(nested), 0);
        EXPECT_EQ(doc.DeleteDrawComponentDefine(999), 0);
    }));
    EXPECT_TRUE(recorder.notices.empty());

    // Nothing refers to this definition, so it goes, with code 2. Undo has to put it back under
    // the old id and name, and the redo then deletes it once more.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.DeleteDrawComponentDefine(free), 1); }));
    EXPECT_EQ(ComponentNotices()[0].code, 2);
    EXPECT_EQ(Table().GetComponentDefine(free), nullptr);
    EXPECT_EQ(doc.Undo(1), 1);
    ASSERT_NE(Table().GetComponentDefine(free), nullptr);
    EXPECT_EQ(Table().GetComponentDefineName(free), CString("free"));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Table().GetComponentDefine(free), nullptr);
}

// A rename to the present name counts as no change and gives 0, just like a taken name, an unknown
// id or a name of 257 characters. None of them may leave a record, or the user would have an undo
// step that does nothing.
TEST_F(DocumentComponents, ARenameIsRecordedOnlyWhenTheTableTakesIt)
{
    const long id = AddDefine("A");
    ASSERT_NE(AddDefine("B"), -1);
    ResetCounts();
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.SetDrawComponentDefineName(id, "A"), 0); // its own name
        EXPECT_EQ(doc.SetDrawComponentDefineName(id, "b"), 0); // taken, letter case aside
        EXPECT_EQ(doc.SetDrawComponentDefineName(999, "C"), 0);
        EXPECT_EQ(doc.SetDrawComponentDefineName(id, CString('n', 257)), 0);
    }));
    EXPECT_TRUE(recorder.notices.empty());

    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetDrawComponentDefineName(id, "C"), 1); }));
    EXPECT_EQ(ComponentNotices()[0].code, 4);
    EXPECT_EQ(ComponentNotices()[0].defineID, id);
    // The record has to hold both names: undo goes back from C to A, and redo sets C again.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Table().GetComponentDefineName(id), CString("A"));
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(Table().GetComponentDefineName(id), CString("C"));
}

TEST_F(DocumentComponents, ATemplateThatDropsAnItemRemovesItsValuesEverywhere)
{
    // Item 3 is the one dropped later. The placed components hold 1 and 3, only 3, or 2 and 3, so
    // the test covers values that partly survive as well as lists that become empty.
    const FeatureAttribute templ = Items(
        {FeatureAttributeItem("No", "", 1), FeatureAttributeItem("Count", "", 2), FeatureAttributeItem("Colour", "", 3)});
    const long id = AddDefine("Part", templ);
    ASSERT_NE(id, -1);
    // Placed directly, inside nested groups, on a layer that is not editable, and nested in
    // another definition.
    const DrawComponent2dFeature direct = Placed(id, {1, 3}, layerA);
    const DrawComponent2dFeature grouped = Placed(id, {3}, layerA);
    const DrawGroup2dFeature inner = grouptest::Group("inner", {&member, &grouped}, layerA);
    const DrawGroup2dFeature outer = grouptest::Group("outer", {&inner}, layerA);
    const DrawComponent2dFeature locked = Placed(id, {2, 3}, layerB);
    const DrawComponent2dFeature nested = Placed(id, {3}, 0);
    const DrawComponent2dFeatureDefine holder = grouptest::Define("holder", {&nested});
    const int directID = doc.AddFeature(&direct, paper, 0);
    const int outerID = doc.AddFeature(&outer, paper, 0);
    const int lockedID = doc.AddFeature(&locked, paper, 0);
    const long holderID = doc.AddDrawComponentDefine(&holder);
    ASSERT_GT(directID, 0);
    ASSERT_GT(outerID, 0);
    ASSERT_GT(lockedID, 0);
    ASSERT_NE(holderID, -1);
    // The layer is locked only after its component was placed, so it is the template change alone
    // that meets a layer closed to editing. The values there must still go, or they would refer to
    // an item that no longer exists.
    ASSERT_EQ(doc.Layers().SetLayerState(layerB, LayerFeatureStateDisplayOnly), 1);

    // Walks from the stored outer group to its member 0, the inner group, and on to member 1, the
    // component, as member 0 there is the plain line. The group is looked up by id on each call,
    // so no pointer is held across undo and redo.
    const auto groupedValues = [&] {
        const auto* o = dynamic_cast<const DrawGroup2dFeature*>(doc.GetFeature(outerID));
        const auto* i = dynamic_cast<const DrawGroup2dFeature*>(o->GetFeature(0));
        return ValueIds(i->GetFeature(1));
    };
    const auto nestedValues = [&] { return ValueIds(Table().GetComponentDefine(holderID)->GetFeature(0)); };

    // Removing item 3 leaves the ids 1 and 2. The values {1, 3} shrink to {1}, {2, 3} to {2}, and
    // {3} to nothing, while the template's count falls from 3 to 2.
    FeatureAttribute dropped = templ;
    ASSERT_EQ(dropped.RemoveAttributeById(3), 1);
    ResetCounts();
    // The last argument is the prompt flag, which is 1 on a new definition. It changes together
    // with the template, so both have to come back in the same undo.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetDrawComponentDefineAttribute(id, dropped, FALSE), 1); }));
    EXPECT_EQ(ValueIds(doc.GetFeature(directID)), std::vector<LONG>{1});
    EXPECT_EQ(groupedValues(), std::vector<LONG>{});
    EXPECT_EQ(ValueIds(doc.GetFeature(lockedID)), std::vector<LONG>{2});
    EXPECT_EQ(nestedValues(), std::vector<LONG>{});
    EXPECT_EQ(Table().GetComponentDefine(id)->GetAttribute().GetAttributeCount(), 2);
    EXPECT_EQ(Table().GetComponentDefine(id)->IsAttributePrompt(), 0);
    // Three feature changes, then the template's notice.
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindFeature, NotifyInfoKindFeature, NotifyInfoKindFeature, NotifyInfoKindDrawComponent}));
    EXPECT_EQ(ComponentNotices()[0].code, 5);

    // One undo brings back the template, the flag and every value.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(ValueIds(doc.GetFeature(directID)), (std::vector<LONG>{1, 3}));
    EXPECT_EQ(groupedValues(), std::vector<LONG>{3});
    EXPECT_EQ(ValueIds(doc.GetFeature(lockedID)), (std::vector<LONG>{2, 3}));
    EXPECT_EQ(nestedValues(), std::vector<LONG>{3});
    EXPECT_EQ(Table().GetComponentDefine(id)->GetAttribute().GetAttributeCount(), 3);
    EXPECT_EQ(Table().GetComponentDefine(id)->IsAttributePrompt(), 1);
    // Redo has to drop the values again at every depth, not just set the template, so the grouped
    // and the nested component are looked at once more.
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(groupedValues(), std::vector<LONG>{});
    EXPECT_EQ(nestedValues(), std::vector<LONG>{});
    EXPECT_EQ(Table().GetComponentDefine(id)->IsAttributePrompt(), 0);
}

// Both refused templates lack item 2, which the placed component has a value for. A change that
// removed values first and found the template bad afterwards would lose that value, so the
// component must still hold {1, 2} and the prompt flag must still be 1.
TEST_F(DocumentComponents, ARefusedTemplateChangesNothing)
{
    const FeatureAttribute templ = Items({FeatureAttributeItem("No", "", 1), FeatureAttributeItem("Colour", "", 2)});
    const long id = AddDefine("Part", templ);
    const DrawComponent2dFeature direct = Placed(id, {1, 2}, layerA);
    const int directID = doc.AddFeature(&direct, paper, 0);
    ASSERT_GT(directID, 0);

    // Item 2 dropped, but the new item has the id -1 (which the table refuses), or a name
    // that another has but for letter case.
    FeatureAttribute noId = Items({FeatureAttributeItem("No", "", 1), FeatureAttributeItem("New", "", -1)});
    FeatureAttribute twins = Items({FeatureAttributeItem("No", "", 1), FeatureAttributeItem("NoX", "", 4),
        FeatureAttributeItem("Nox", "", 5)});
    ResetCounts();
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.SetDrawComponentDefineAttribute(id, noId, FALSE), 0);
        EXPECT_EQ(doc.SetDrawComponentDefineAttribute(id, twins, FALSE), 0);
        EXPECT_EQ(doc.SetDrawComponentDefineAttribute(999, templ, FALSE), 0);
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(ValueIds(doc.GetFeature(directID)), (std::vector<LONG>{1, 2}));
    EXPECT_EQ(Table().GetComponentDefine(id)->IsAttributePrompt(), 1);
}

TEST_F(DocumentComponents, TheTemplateCheck)
{
    // The text names the row in a failure message, since the loop reports one source line for all
    // cases. An empty template passes; an empty name, a repeated id and names equal but for case
    // each fail alone.
    struct Case {
        const char* what;
        FeatureAttribute attribute;
        int expected;
    };
    const Case cases[] = {
        {"empty", FeatureAttribute(), 1},
        {"distinct", Items({FeatureAttributeItem("a", "", 1), FeatureAttributeItem("b", "", 2)}), 1},
        {"an empty name", Items({FeatureAttributeItem("", "", 1)}), 0},
        {"a shared id", Items({FeatureAttributeItem("a", "", 1), FeatureAttributeItem("b", "", 1)}), 0},
        {"names equal but for case", Items({FeatureAttributeItem("a", "", 1), FeatureAttributeItem("A", "", 2)}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.CheckDrawComponentDefineAttribute(c.attribute), c.expected) << c.what;
}

TEST_F(DocumentComponents, DefinitionsUsingALayerOrItsGroup)
{
    const Line2dFeature onC = docfeaturetest::MakeLine(0, 0, 1, 0, layerC);
    const Line2dFeature onB = docfeaturetest::MakeLine(0, 0, 1, 0, layerB);
    // The first definition lies on layer C only, the second on B and C. Searching B must give the
    // second alone, and the group search must list the second once although it has two lines.
    const DrawComponent2dFeatureDefine first = grouptest::Define("first", {&onC});
    const DrawComponent2dFeatureDefine second = grouptest::Define("second", {&onB, &onC});
    const long firstID = doc.AddDrawComponentDefine(&first);
    const long secondID = doc.AddDrawComponentDefine(&second);

    CDWordArray ids;
    ids.Add(77); // not emptied
    // The result is the size of the array after the search, not the number found: the 77 already
    // there plus two definitions make 3. Callers who want a count have to pass an empty array.
    EXPECT_EQ(doc.FindComponentDefineIDUsingLayer(groupG, ids), 3);
    EXPECT_EQ(ids[1], static_cast<DWORD>(firstID));
    EXPECT_EQ(ids[2], static_cast<DWORD>(secondID));
    ids.RemoveAll();
    EXPECT_EQ(doc.FindComponentDefineIDUsingLayer(layerB, ids), 1);
    EXPECT_EQ(ids[0], static_cast<DWORD>(secondID));
    ids.RemoveAll();
    EXPECT_EQ(doc.FindComponentDefineIDUsingLayer(layerA, ids), 0);
}

TEST_F(DocumentComponents, ComponentRecordsCopyDeepAndReportRefusals)
{
    const FeatureAttribute templ = Items({FeatureAttributeItem("No", "", 1)});
    const long id = AddDefine("Part", templ);
    DrawComponentOperationInfo record;
    record.SetAttributeOperation(id, templ, FALSE);
    // The copy is a new object that the caller owns, hence the smart pointer. Its attribute must
    // be a separate object too, because two records sharing one would depend on each other's
    // lifetime.
    std::unique_ptr<OperationInfoBase> copy(record.CopyObject());
    const auto* copied = dynamic_cast<const DrawComponentOperationInfo*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->GetAttribute(), nullptr);
    EXPECT_NE(copied->GetAttribute(), record.GetAttribute());
    EXPECT_EQ(copied->GetAttribute()->GetAttributeCount(), 1);
    EXPECT_EQ(copied->GetAttributePrompt(), 0);
    EXPECT_EQ(copied->GetOperation(), DrawComponentOperationInfo::OperationAttributeSet);

    // A definition that cannot be restored (its id is taken) stays in the record.
    DrawComponentOperationInfo deleted;
    // The definition is still in the table, so undoing this deletion tries to add a second one
    // under the same id and gives 0. The record must keep its definition then, as the failed undo
    // handed it to nobody.
    deleted.SetDeleteOperation(Table().GetComponentDefine(id));
    EXPECT_EQ(deleted.Undo(&doc), 0);
    EXPECT_NE(deleted.GetDefine(), nullptr);
    // No definition has the id 999, so the undo fails here as well, and the record still holds the
    // name it was given.
    DrawComponentOperationInfo renamed;
    renamed.SetNameOperation(999, "X");
    EXPECT_EQ(renamed.Undo(&doc), 0);
    EXPECT_EQ(renamed.GetName(), CString("X"));
}
