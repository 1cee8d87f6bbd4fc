// The attribute command replayed over a document, its dialog worked through the grid's own
// editing calls, and the dialog's component modes.
#include "CannedDialogService.h"
#include "DrawCommandTestUtil.h"

#include "CAttributeDialog.h"
#include "CGridCtrl.h"
#include "CGridRow.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureAttribute.h"
#include "Line2dFeature.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace drawcommandtest;

namespace {

// Both Run and the mixed-selection test hand this number to Start, so they reach the same command.
constexpr UINT kAttributeId = 33632;

// For literals compared with what Qt shows, such as window titles and messages; the source text is
// read as UTF-8 whatever the local code page is.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The counterpart of U for calls that take a CString, such as attribute names and component names.
CString C(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The list keeps the order of the pairs, and PairsOf reads it back in that order, so a comparison
// of the two also checks the order of the attributes.
FeatureAttribute ListOf(const Pairs& pairs)
{
    FeatureAttribute list;
    // FALSE is passed for plain feature attributes; the definition lists in these tests pass TRUE,
    // which has ids issued for their names.
    for (const auto& [name, value] : pairs)
        list.AddAttribute(C(name.c_str()), C(value.c_str()), FALSE);
    return list;
}

// The inverse of ListOf. Ids are dropped here, so a test that cares about them must read the list
// itself or go through ValuesOf.
Pairs PairsOf(const FeatureAttribute& list)
{
    Pairs pairs;
    for (int i = 0; i < list.GetAttributeCount(); ++i)
        pairs.emplace_back(ToQString(list.GetAttributeName(i)).toStdString(), ToQString(list.GetAttributeValue(i)).toStdString());
    return pairs;
}

// What the grid shows: name and value of each row.
Pairs GridRows(CGridCtrl& grid)
{
    Pairs rows;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        // Declared inside the loop, so text from one row cannot be carried into the next when a
        // cell is empty.
        QString name;
        QString value;
        grid.GetRow(row)->GetText(row, CAttributeDialog::ColumnName, name);
        grid.GetRow(row)->GetText(row, CAttributeDialog::ColumnValue, value);
        rows.emplace_back(name.toStdString(), value.toStdString());
    }
    return rows;
}

// Types the text into the cell as the user does: the in-place editor opens, takes the text
// and commits. 0 when the cell has no editor or the commit was refused.
int Type(CGridCtrl& grid, int row, int column, const char* text)
{
    // This is where a locked cell shows itself: the name cells of a component refuse to open, so
    // typing into one returns 0 and nothing is changed.
    if (!grid.BeginEdit(row, column))
        return 0;
    auto* editor = qobject_cast<QLineEdit*>(grid.GetEditor());
    if (editor == nullptr)
        return 0;
    editor->setText(U(text));
    // The first TRUE commits the text. The hidden-attribute test passes FALSE there to drop an
    // edit instead. The result is handed on, so a caller can expect 1 for a cell that took the
    // text.
    return grid.EndEdit(TRUE, TRUE);
}

// Fixture for the command run against a real document. AddLineWith and Place put features in and
// return their ids, Run starts the command on those ids and works the dialog, and AttributesOf and
// ValuesOf read the result back from the document, not from the dialog.
class AttributeCommandTest : public EditCommandFixture<DrawCommandTest> {
protected:
    int AddLineWith(const Pairs& pairs)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        line.SetLayerID(layer);
        // With no pairs SetAttribute is not called at all, so the line goes in with whatever a new
        // feature has.
        if (!pairs.empty())
            line.SetAttribute(ListOf(pairs));
        // The line is a local that ends here; tests keep the returned id and look the feature up
        // in the document afterwards.
        return doc.AddFeature(&line, paper, 0);
    }
    // The id must belong to a feature in the document, since the lookup is dereferenced without a
    // test for null.
    Pairs AttributesOf(int id) const
    {
        FeatureAttribute list;
        doc.GetFeature(id)->GetAttribute(list);
        return PairsOf(list);
    }
    // A definition declaring the names (with issued ids) and a component placed from it with
    // the values by id.
    long DefineWith(std::initializer_list<const char*> names)
    {
        DrawComponent2dFeatureDefine define;
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(5, 5));
        // A short line gives the definition something to draw; its shape plays no part in the
        // attribute checks.
        define.AddFeature(&line);
        define.SetComponentName(C("部品"));
        // The definition goes in first because the attributes are then set on it by the id
        // returned here.
        const long id = doc.AddDrawComponentDefine(&define);
        FeatureAttribute declared;
        for (const char* name : names)
            declared.AddAttribute(C(name), "", TRUE);
        EXPECT_EQ(doc.SetDrawComponentDefineAttribute(id, declared, FALSE), 1);
        return id;
    }
    // Values are tied to the definition by attribute id alone, so the ids must be those read from
    // the definition's list after DefineWith. An id left out of the values means that the
    // attribute is blank for this component.
    int Place(long define, const std::vector<std::pair<LONG, const char*>>& values)
    {
        DrawComponent2dFeature component;
        EXPECT_EQ(component.SetDefineID(define), 1);
        component.SetOrigin(gp_Pnt2d(50, 50));
        FeatureAttribute list;
        for (const auto& [id, value] : values)
            list.AddAttribute(id, C(value));
        // An empty list is not set, which leaves the component without values of its own, as in
        // the mixed-selection test.
        if (!values.empty()) {
            EXPECT_EQ(component.SetDrawComponentAttribute(list), 1);
        }
        component.SetLayerID(layer);
        return doc.AddFeature(&component, paper, 0);
    }
    std::vector<std::pair<LONG, std::string>> ValuesOf(int component) const
    {
        // The cast gives null both for a missing feature and for one that is not a component. The
        // function then returns an empty list, and the caller's comparison fails instead of the
        // test crashing.
        const auto* placed = dynamic_cast<const DrawComponent2dFeature*>(doc.GetFeature(component));
        std::vector<std::pair<LONG, std::string>> values;
        if (placed == nullptr)
            return values;
        const FeatureAttribute& list = placed->GetDrawComponentAttribute();
        for (int i = 0; i < list.GetAttributeCount(); ++i) {
            // A component stores ids and values; the names stay with its definition. A name found
            // here would mean that the command had copied it into the component.
            EXPECT_TRUE(list.GetAttributeName(i).IsEmpty()) << i;
            values.emplace_back(list.GetAttributeId(i), ToQString(list.GetAttributeValue(i)).toStdString());
        }
        return values;
    }

    /// Runs the command on the features; the dialog opens and `work` drives it. `ok` presses
    /// OK at the end (the dialog's answer is what it closed with).
    void Run(std::initializer_list<int> ids, const std::function<void(CAttributeDialog&)>& work, bool ok = true)
    {
        // Reset for each run, so a test that calls Run twice counts the dialogs of the latest run.
        opened = 0;
        // The callback is stored in the dialog service and outlives this call, so work and ok are
        // captured by value and not by reference.
        dialogs.onModal = [this, work, ok](QDialog* shown) {
            auto* dialog = dynamic_cast<CAttributeDialog*>(shown);
            // A dialog of another class is answered with 0 and not counted, so it shows up as
            // opened staying 0.
            if (dialog == nullptr)
                return 0;
            ++opened;
            // The dialog has to be visible before the work starts, because visibility is what
            // later tells a closed dialog from one that refused OK.
            dialog->show();
            work(*dialog);
            if (ok)
                dialog->accept();
            // A dialog that is still visible was either not answered or would not accept, and
            // counts as cancelled. With ok false and no accept in the work, the answer is
            // therefore IDCANCEL.
            const int result = dialog->isVisible() ? IDCANCEL : dialog->result();
            // Hiding comes after the answer is taken; done earlier, it would make a refused dialog
            // look closed.
            dialog->hide();
            return result;
        };
        Start(kAttributeId);
        // A failed ASSERT returns from Run alone, and the test body goes on with its own checks.
        ASSERT_EQ(Choose(ids), 1);
    }

    // Tests compare this with 1 to prove that the callback ran, as the expectations inside it
    // count for nothing otherwise.
    int opened = 0;
};

TEST_F(AttributeCommandTest, ARowIsANameEveryFeatureHasAndAValueShowsOnlyWhereAllAgree)
{
    // A and S are in both lists, while B and C are in one each and get no row. A is 1 here and 3
    // in the other line, so its value shows blank; S agrees and shows. The second list has S
    // first, yet the rows come in the order of the first.
    const int a = AddLineWith({{"A", "1"}, {"B", "2"}, {"S", "same"}});
    const int b = AddLineWith({{"S", "same"}, {"A", "3"}, {"C", "4"}});
    Pairs shown;
    QString caption;
    Run({a, b}, [&](CAttributeDialog& dialog) {
        shown = GridRows(*dialog.GetGrid());
        caption = dialog.windowTitle();
        EXPECT_FALSE(dialog.GetPromptBox()->isVisible());
        // The first row's value cell is current.
        EXPECT_EQ(dialog.GetGrid()->GetCurrentRow(), 0);
        EXPECT_EQ(dialog.GetGrid()->GetCurrentColumn(), CAttributeDialog::ColumnValue);
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, (Pairs{{"A", ""}, {"S", "same"}}));
    EXPECT_EQ(caption, U("図形の属性"));
}

TEST_F(AttributeCommandTest, ATypedValueReachesEveryFeatureInOneUndoStep)
{
    const int a = AddLineWith({{"A", "1"}, {"B", "2"}});
    const int b = AddLineWith({{"A", "3"}, {"C", "4"}});
    // Taken after the lines are added, so the difference at the end is the command's own step.
    const int steps = UndoSteps();
    // Row 0 is A, the one name both lines have; its value cell starts blank because 1 and 3
    // differ.
    Run({a, b}, [](CAttributeDialog& dialog) { EXPECT_EQ(Type(*dialog.GetGrid(), 0, CAttributeDialog::ColumnValue, "5"), 1); });

    EXPECT_EQ(AttributesOf(a), (Pairs{{"A", "5"}, {"B", "2"}}));
    EXPECT_EQ(AttributesOf(b), (Pairs{{"A", "5"}, {"C", "4"}}));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(manager->GetLastStepResult(), CommandStepRepeat);
    // One undo must bring back both old values, 1 and 3, which shows that the two features were
    // changed within a single step.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(AttributesOf(a), (Pairs{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(AttributesOf(b), (Pairs{{"A", "3"}, {"C", "4"}}));
}

TEST_F(AttributeCommandTest, RenamingARowKeepsEachFeaturesOwnValue)
{
    const int a = AddLineWith({{"A", "1"}, {"B", "2"}});
    const int b = AddLineWith({{"A", "3"}, {"C", "4"}});
    // The value cell of this row is blank as 1 and 3 differ. Only the name is typed, so that blank
    // must not be written over the values of the two lines.
    Run({a, b}, [](CAttributeDialog& dialog) { EXPECT_EQ(Type(*dialog.GetGrid(), 0, CAttributeDialog::ColumnName, "D"), 1); });
    EXPECT_EQ(AttributesOf(a), (Pairs{{"D", "1"}, {"B", "2"}}));
    EXPECT_EQ(AttributesOf(b), (Pairs{{"D", "3"}, {"C", "4"}}));

    // Two rows swapping their names: each list's own items are renamed, not the first match.
    const int c = AddLineWith({{"X", "x"}, {"Y", "y"}});
    // After the first typing both rows read Y; the second typing makes the names distinct again
    // before OK.
    Run({c}, [](CAttributeDialog& dialog) {
        Type(*dialog.GetGrid(), 0, CAttributeDialog::ColumnName, "Y");
        Type(*dialog.GetGrid(), 1, CAttributeDialog::ColumnName, "X");
    });
    // Looking the names up one after the other would go wrong: X to Y gives Y, Y, and then Y to X
    // hits the first item again, leaving X=x, Y=y as at the start.
    EXPECT_EQ(AttributesOf(c), (Pairs{{"Y", "x"}, {"X", "y"}}));
}

TEST_F(AttributeCommandTest, UntouchedOrCancelledChangesNothing)
{
    const int a = AddLineWith({{"A", "1"}});
    const int b = AddLineWith({{"A", "3"}});
    struct Case {
        const char* what;
        bool type;
        bool ok;
    };
    // In the first case OK is pressed with the blank shared cell left as it is, and the blank must
    // not replace 1 or 3. In the second a 9 is typed but OK is not pressed, so Run answers
    // IDCANCEL.
    for (const Case c : {Case{"untouched", false, true}, Case{"cancelled", true, false}}) {
        Run(
            {a, b}, [&](CAttributeDialog& dialog) {
                if (c.type)
                    Type(*dialog.GetGrid(), 0, CAttributeDialog::ColumnValue, "9");
            },
            c.ok);
        EXPECT_EQ(AttributesOf(a), (Pairs{{"A", "1"}})) << c.what;
        EXPECT_EQ(AttributesOf(b), (Pairs{{"A", "3"}})) << c.what;
        EXPECT_EQ(manager->GetLastStepResult(), CommandStepRepeat) << c.what;
    }
}

TEST_F(AttributeCommandTest, AddingProposesTheFirstFreeNameAndDeletingRemovesTheRow)
{
    // The names numbered 1 and 2 are taken, so the button must propose number 3. Z takes up a row
    // without taking a number.
    const int a = AddLineWith({{"属性 1", "x"}, {"属性 2", "y"}, {"Z", "z"}});
    Pairs shown;
    Run({a}, [&](CAttributeDialog& dialog) {
        CGridCtrl& grid = *dialog.GetGrid();
        // Rows 0 to 2 are in use, so the new one is row 3 and its name cell opens straight away.
        dialog.GetButton(CAttributeDialog::IdAdd)->click();
        // The name cell of the new row is being edited.
        EXPECT_EQ(grid.GetEditRow(), 3);
        EXPECT_EQ(grid.GetEditColumn(), CAttributeDialog::ColumnName);
        // Commits the proposed name unchanged. A failed ASSERT in here leaves only the lambda, and
        // Run still presses OK.
        ASSERT_EQ(grid.EndEdit(TRUE, TRUE), 1);
        shown = GridRows(grid);
        EXPECT_EQ(Type(grid, 3, CAttributeDialog::ColumnValue, "w"), 1);
        // Deleting works on the current row, so the first row is made current after the new row
        // has been filled in.
        ASSERT_EQ(grid.SetCurrentCell(0, CAttributeDialog::ColumnName), 1);
        EXPECT_TRUE(dialog.GetButton(CAttributeDialog::IdDelete)->isEnabled());
        dialog.GetButton(CAttributeDialog::IdDelete)->click();
        EXPECT_EQ(grid.GetRowCount(), 3);
    });
    ASSERT_EQ(shown.size(), 4u);
    // The rows were copied before "w" was typed, so the value is still empty here.
    EXPECT_EQ(shown[3], (std::pair<std::string, std::string>{"属性 3", ""}));
    EXPECT_EQ(AttributesOf(a), (Pairs{{"属性 2", "y"}, {"Z", "z"}, {"属性 3", "w"}}));
}

TEST_F(AttributeCommandTest, ANameTypedIntoAnAddedRowThenTabAndAValueMakeTheAttribute)
{
    const int a = AddLineWith({{"A", "1"}});
    Run({a}, [&](CAttributeDialog& dialog) {
        CGridCtrl& grid = *dialog.GetGrid();
        // The characters further down are sent to the application's focus widget, and Qt has one
        // only while a window of the application is active.
        QApplication::setActiveWindow(&dialog);
        dialog.GetButton(CAttributeDialog::IdAdd)->click();
        ASSERT_NE(grid.GetEditor(), nullptr);
        // The editor opens holding the proposed name. The result is "colour" alone, so typing
        // replaces that proposal and does not add to it.
        QTest::keyClicks(grid.GetEditor(), QStringLiteral("colour"));
        QTest::keyClick(grid.GetEditor(), Qt::Key_Tab);
        // The name stays, and the value cell of its row is next.
        EXPECT_EQ(GridRows(grid).back(), (std::pair<std::string, std::string>{"colour", ""}));
        EXPECT_EQ(grid.GetCurrentRow(), 1);
        EXPECT_EQ(grid.GetCurrentColumn(), CAttributeDialog::ColumnValue);
        // Typed on the grid: the first character opens the cell's editor.
        for (const char c : {'r', 'e', 'd'})
            QTest::keyClick(QApplication::focusWidget(), c);
        // Commits the value. The focus widget was looked up again for each character because it
        // changes on the way: the grid takes the r, and the editor that it opens takes the rest.
        QTest::keyClick(grid.GetEditor(), Qt::Key_Return);
    });
    EXPECT_EQ(AttributesOf(a), (Pairs{{"A", "1"}, {"colour", "red"}}));
}

TEST_F(AttributeCommandTest, ADuplicateNameWarnsAtOnceAndBlocksOk)
{
    // The test types "b" over X while B exists, so it also fixes that names differing in case
    // alone count as the same.
    const int a = AddLineWith({{"B", "1"}, {"X", "2"}});
    const int steps = UndoSteps();
    // Two answers are needed, one for the warning during typing and one for the warning when OK is
    // pressed.
    dialogs.messageAnswers = {IDOK, IDOK};
    bool open = false;
    Run(
        {a}, [&](CAttributeDialog& dialog) {
            // The name is taken all the same.
            EXPECT_EQ(Type(*dialog.GetGrid(), 1, CAttributeDialog::ColumnName, "b"), 1);
            ASSERT_EQ(dialogs.asked.size(), 1);
            // OK is pressed by the work itself, and Run gets false so that it does not press it
            // again and raise a third warning.
            dialog.accept();
            open = dialog.isVisible();
        },
        false);
    EXPECT_TRUE(open);
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0], U("指定された属性名はすでに存在します。別の属性名を入力してください。"));
    // The second message names the attribute as B, in the spelling already there, not as the typed
    // "b". The first message carries no name.
    EXPECT_EQ(dialogs.asked[1], U("属性名 B はすでに存在します。別の属性名を入力してください。"));
    // The mask leaves the icon bits of the message box type, so the buttons do not affect the
    // comparison.
    EXPECT_EQ(dialogs.askedTypes[1] & 0xF0, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(AttributesOf(a), (Pairs{{"B", "1"}, {"X", "2"}}));
    EXPECT_EQ(UndoSteps(), steps);
}

// A name that one list holds but the grid does not show is caught after the additions.
TEST_F(AttributeCommandTest, AnAddedNameThatAHiddenAttributeHoldsBlocksOk)
{
    // Z is in one line only, so the grid has the single row A and the user cannot see that the
    // name is taken.
    const int a = AddLineWith({{"A", "1"}, {"Z", "z"}});
    const int b = AddLineWith({{"A", "3"}});
    bool open = false;
    Run(
        {a, b}, [&](CAttributeDialog& dialog) {
            dialog.GetButton(CAttributeDialog::IdAdd)->click();
            CGridCtrl& grid = *dialog.GetGrid();
            // The added row stays, but its open name edit is dropped so that Type can open the
            // cell afresh.
            grid.EndEdit(FALSE, TRUE);
            EXPECT_EQ(Type(grid, 1, CAttributeDialog::ColumnName, "z"), 1);
            // Typing "z" raises no warning, because the check made at that moment finds no such
            // name among the rows shown.
            EXPECT_TRUE(dialogs.asked.isEmpty());
            dialog.accept();
            open = dialog.isVisible();
        },
        false);
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.asked, QStringList{U("属性名 Z はすでに存在します。別の属性名を入力してください。")});
    // Both lines stay as they were, including the second one, which had no Z to clash with.
    EXPECT_EQ(AttributesOf(a), (Pairs{{"A", "1"}, {"Z", "z"}}));
    EXPECT_EQ(AttributesOf(b), (Pairs{{"A", "3"}}));
}

TEST_F(AttributeCommandTest, AComponentShowsItsDefinitionsNamesAndKeepsOnlyValues)
{
    const long define = DefineWith({"品番", "材質"});
    // The ids are issued when the definition is filled, so the test reads them back from the
    // document instead of assuming values.
    const FeatureAttribute& declared = doc.GetComponentDefineTable()->GetComponentDefine(define)->GetAttribute();
    ASSERT_EQ(declared.GetAttributeCount(), 2);
    const LONG first = declared.GetAttributeId(0);
    const LONG second = declared.GetAttributeId(1);
    // Only the first name gets a value, which leaves the second row to show as blank.
    const int component = Place(define, {{first, "M10"}});
    Pairs shown;
    Run({component}, [&](CAttributeDialog& dialog) {
        CGridCtrl& grid = *dialog.GetGrid();
        shown = GridRows(grid);
        EXPECT_EQ(dialog.windowTitle(), U("作図部品の属性"));
        EXPECT_FALSE(dialog.GetButton(CAttributeDialog::IdAdd)->isEnabled());
        EXPECT_FALSE(dialog.GetButton(CAttributeDialog::IdDelete)->isEnabled());
        // The names are locked.
        EXPECT_EQ(Type(grid, 0, CAttributeDialog::ColumnName, "X"), 0);
        EXPECT_EQ(Type(grid, 1, CAttributeDialog::ColumnValue, "SS400"), 1);
    });
    EXPECT_EQ(shown, (Pairs{{"品番", "M10"}, {"材質", ""}}));
    // Typing into the blank row adds an entry under the definition's id for that row, behind the
    // one already there.
    EXPECT_EQ(ValuesOf(component), (std::vector<std::pair<LONG, std::string>>{{first, "M10"}, {second, "SS400"}}));

    // Emptying a value removes its entry from the component altogether; an entry with an empty
    // text is not kept.
    Run({component}, [](CAttributeDialog& dialog) { EXPECT_EQ(Type(*dialog.GetGrid(), 0, CAttributeDialog::ColumnValue, ""), 1); });
    EXPECT_EQ(ValuesOf(component), (std::vector<std::pair<LONG, std::string>>{{second, "SS400"}}));
}

TEST_F(AttributeCommandTest, ComponentsAndOtherFeaturesAreNeverMixed)
{
    const int component = Place(DefineWith({"品番"}), {});
    const int line = AddLineWith({{"A", "1"}});
    // Both orders are tried, so the refusal cannot depend on which kind of feature is chosen
    // first.
    for (const auto& order : {std::vector<int>{component, line}, std::vector<int>{line, component}}) {
        dialogs.asked.clear();
        opened = 0;
        // The refusal has to come before any dialog, so this callback just counts and the count
        // must stay 0.
        dialogs.onModal = [this](QDialog*) {
            ++opened;
            return 0;
        };
        Start(kAttributeId);
        CDWordArray ids;
        for (int id : order)
            ids.Add(static_cast<DWORD>(id));
        Choose(ids);
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(dialogs.asked, QStringList{U("作図部品とその他の図形の属性を同時に設定することはできません。")});
        EXPECT_EQ(dialogs.askedTypes.back() & 0xF0, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(manager->GetLastStepResult(), CommandStepReset);
        // Ends the command here, so that the second order begins without one left over from the
        // first.
        manager->CancelAllCommands();
    }
}

// The component pane's mode: added names get fresh ids, and the prompt flag goes both ways.
TEST(AttributeDialogTest, TheDefinitionModeIssuesIdsAndRoundTripsThePrompt)
{
    CannedDialogService dialogs;
    ScopedDialogService scoped(&dialogs);
    FeatureAttribute declared;
    declared.AddAttribute(CStringFromUtf8("品番"), "", TRUE);
    // The map is edited in place: the list under key 0 is read again after the call to see the
    // added name.
    std::map<long, FeatureAttribute> lists{{0, declared}};
    bool promptShown = false;
    bool promptChecked = false;
    dialogs.onModal = [&](QDialog* shown) {
        auto* dialog = dynamic_cast<CAttributeDialog*>(shown);
        if (dialog == nullptr)
            return 0;
        dialog->show();
        // Qt reports a child widget as visible only once its window is shown, so this is read
        // after show.
        promptShown = dialog->GetPromptBox()->isVisible();
        promptChecked = dialog->GetPromptBox()->isChecked();
        // The flag went in as 1 and showed as checked; unchecking it must bring prompt back as 0.
        dialog->GetPromptBox()->setChecked(false);
        dialog->OnAdd();
        // Commits the proposed name. The one existing name has no number, so the proposal is
        // number 1.
        dialog->GetGrid()->EndEdit(TRUE, TRUE);
        dialog->accept();
        // After accept the result is QDialog's Accepted, which has the same value, 1, as the IDOK
        // that is expected below.
        return dialog->result();
    };
    int prompt = 1;
    ASSERT_EQ(dialogs.EditFeatureAttributes(CAttributeDialog::ModeComponentDefine, lists, prompt), IDOK);
    EXPECT_TRUE(promptShown);
    EXPECT_TRUE(promptChecked);
    EXPECT_EQ(prompt, 0);
    const FeatureAttribute& edited = lists[0];
    ASSERT_EQ(edited.GetAttributeCount(), 2);
    EXPECT_EQ(ToQString(edited.GetAttributeName(1)), QString::fromUtf8("属性 1"));
    // The new id must lie above the existing one, so values already stored under the old id keep
    // their meaning.
    EXPECT_GT(edited.GetAttributeId(1), edited.GetAttributeId(0));
    EXPECT_EQ(edited.IsIdDuplicate(), 0);
}

// The program's own service opens the dialog for the component placing command (mode 2) and
// the component pane (mode 1).
TEST(AttributeDialogTest, TheProgramsServiceOpensTheComponentModes)
{
    // Overriding DoModal alone leaves the rest of QtDialogService at work, so building the dialog
    // and copying its results back are both under test.
    class DrivenService : public QtDialogService {
    public:
        int DoModal(QDialog* shown) override
        {
            auto* dialog = dynamic_cast<CAttributeDialog*>(shown);
            if (dialog == nullptr)
                return 0;
            // The dialog is not shown here, so its set-up is called by hand before the grid is
            // used.
            dialog->OnInitDialog();
            mode = dialog->GetMode();
            Type(*dialog->GetGrid(), 0, CAttributeDialog::ColumnValue, "M8");
            // Checked in both modes, but only the definition call has a prompt argument through
            // which the state comes back.
            dialog->GetPromptBox()->setChecked(true);
            dialog->accept();
            return dialog->result();
        }
        // Starts at -1 so that a call that reached no attribute dialog cannot pass for one of the
        // modes.
        int mode = -1;
    };
    DrivenService service;
    FeatureAttribute declared;
    declared.AddAttribute(CStringFromUtf8("品番"), "", TRUE);

    FeatureAttribute values = declared;
    ASSERT_EQ(service.EditDrawComponentAttribute(values), IDOK);
    EXPECT_EQ(service.mode, CAttributeDialog::ModeComponent);
    EXPECT_EQ(ToQString(values.GetAttributeValue(0)), QStringLiteral("M8"));
    // The id must survive the edit, since a component's value is found by it.
    EXPECT_EQ(values.GetAttributeId(0), declared.GetAttributeId(0));

    FeatureAttribute names = declared;
    // Goes from 0 to 1, the opposite way to the test before.
    int prompt = 0;
    ASSERT_EQ(service.EditDrawComponentDefineAttribute(names, prompt), IDOK);
    EXPECT_EQ(service.mode, CAttributeDialog::ModeComponentDefine);
    EXPECT_EQ(prompt, 1);
}

TEST(AttributeDialogTest, CopyPutsTheCurrentCellsTextOnTheClipboard)
{
    CAttributeDialog dialog(CAttributeDialog::ModeFeature);
    dialog.AddFeatureAttribute(ListOf({{"A", "値"}, {"B", ""}}), 7);
    // A key already present keeps its first list.
    dialog.AddFeatureAttribute(ListOf({{"Other", "kept"}}), 7);
    // The lists have to be added first, because this call fills the grid from them.
    dialog.OnInitDialog();
    ASSERT_NE(dialog.GetFeatureAttribute(7), nullptr);
    EXPECT_EQ(PairsOf(*dialog.GetFeatureAttribute(7)), (Pairs{{"A", "値"}, {"B", ""}}));
    // A known text is put there first, so a copy that did nothing would be noticed.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // No cell has been chosen yet; the current one is the value cell of the first row, where the
    // dialog starts.
    dialog.GetButton(CAttributeDialog::IdCopy)->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("値"));
    // An empty cell leaves the clipboard alone.
    ASSERT_EQ(dialog.GetGrid()->SetCurrentCell(1, CAttributeDialog::ColumnValue), 1);
    dialog.OnCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("値"));
    // The name column is copied just like the value column; only the text of the cell matters.
    ASSERT_EQ(dialog.GetGrid()->SetCurrentCell(1, CAttributeDialog::ColumnName), 1);
    dialog.OnCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("B"));
}

} // namespace
