// The drawing-component bar over two documents: the combo of documents, the list and its
// images, and the commands on the selected definition.
#include "DrawCommandTestUtil.h"

#include "CDrawComponentBar.h"
#include "CDrawComponentListCtrl.h"
#include "CFlatComboBox.h"
#include "CannedDialogService.h"
#include "CommandRouter.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawComponentParameterItem.h"
#include "FeatureAttribute.h"
#include "NotifyInfo.h"
#include "TreeTestUtil.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

using namespace drawcommandtest;

namespace {

using treetest::Pump;

// Shows a CDrawComponentBar over two documents and drives it through the entry points the program
// uses. Document changes reach OnDocumentNotice through a hook, toolbar commands go in through
// OnCommand, and a canned service answers the dialogs. Defining a component changes the document,
// and the list learns of it from the notice. The tests read the outcome back from the combo, the
// list model, the undo history and the command manager. On the way out the hooks come off first,
// then the bar goes, while the documents and the manager it was given are still alive.
class DrawComponentBarTest : public DrawCommandTest {
protected:
    DrawComponentBarTest()
        : dialogScope(&dialogs)
    {
        bar = std::make_unique<CDrawComponentBar>(QStringLiteral("作図部品"));
        bar->SetCommandManager(manager.get());
        bar->resize(260, 420);
        // The documents get the addresses of these entries as their callback data, so the hooks
        // must stay in place until the callbacks are cleared.
        hooks[0] = {this, &doc};
        hooks[1] = {this, &other};
        for (Hook& hook : hooks)
            hook.document->SetNotifyFunction(&DrawComponentBarTest::Notify, &hook);
        // The combo's first entry stands for the active document, so one is made active before the
        // entries are added.
        Activate(&doc);
        bar->AddDocument(&doc, CString("one"));
        bar->AddDocument(&other, CString("two"));
        bar->show();
        Pump();
    }
    ~DrawComponentBarTest() override
    {
        // doc belongs to the base fixture and outlives the hooks, so a callback left on it would
        // point at a destroyed Hook.
        for (DrawTestDocument* document : {&doc, &other})
            document->SetNotifyFunction(nullptr, nullptr);
        bar.reset();
    }
    /// The notices of a document reach the bar with the document filled in, as the
    /// program's document callback gives them.
    struct Hook {
        DrawComponentBarTest* self = nullptr;
        Draw2dDocument* document = nullptr;
    };
    static int Notify(NotifyInfoBase* notice, void* user)
    {
        auto* hook = static_cast<Hook*>(user);
        notice->m_document = hook->document;
        // The notice goes to the bar synchronously, inside the document's own change, so a test
        // can read the list right after the call that changed it.
        if (hook->self->bar)
            hook->self->bar->OnDocumentNotice(nullptr, notice);
        return 1;
    }
    /// The kind-1 notice of the program switching to the document.
    void Activate(Draw2dDocument* document)
    {
        UpdatedDocumentInfo notice;
        notice.m_document = document;
        notice.m_code = 1;
        bar->OnDocumentNotice(nullptr, &notice);
    }
    // The definition gets one line so that its image has something to show. The result is the id
    // in that document's table, which is also what the list selects by.
    static long Define(Draw2dDocument& document, const char* name)
    {
        DrawComponent2dFeatureDefine define;
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 5));
        define.AddFeature(&line);
        define.SetComponentName(CStringFromUtf8(name));
        return document.AddDrawComponentDefine(&define);
    }
    CDrawComponentListCtrl* List() const { return bar->GetList(); }
    // Reads the rows in model order, so comparing the result checks the sorting as well as the
    // content.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const DrawComponentListModel* model = List()->GetModel();
        for (int row = 0; row < model->GetCount(); ++row)
            names.push_back(model->index(row).data().toString().toStdString());
        return names;
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < bar->GetDocumentCombo()->count(); ++i)
            entries.push_back(bar->GetDocumentCombo()->itemText(i).toStdString());
        return entries;
    }
    std::string SelectedName() const
    {
        const long id = List()->GetSelectedId();
        const Draw2dDocument* shown = bar->GetDocument();
        // An id has a meaning only in its own document's table, so it is looked up in the document
        // the bar shows. No selection and no document both give an empty name.
        return id < 0 || shown == nullptr ? "" : CStringToUtf8(shown->GetComponentDefineTable()->GetComponentDefineName(id));
    }
    void Choose(int entry)
    {
        // Setting the index from code does not emit the combo's activated signal, so the choice is
        // applied by a direct call.
        bar->GetDocumentCombo()->setCurrentIndex(entry);
        bar->ApplyDocumentChoice();
    }
    void Paint()
    {
        // Pending events are handled first, then repaint draws the visible list at once, so the
        // render count is settled when this returns.
        Pump();
        List()->viewport()->repaint();
    }
    bool Checked(UINT id) const { return bar->GetToolBar()->GetButton(id)->isChecked(); }

    CannedDialogService dialogs;
    ScopedDialogService dialogScope;
    DrawTestDocument other;
    Hook hooks[2];
    // Hides the FakeBar of the same name in the base fixture, which the base constructor gave the
    // manager as its command bar sink.
    std::unique_ptr<CDrawComponentBar> bar;
};

TEST_F(DrawComponentBarTest, TheComboChoosesWhoseDefinitionsAreShown)
{
    Define(doc, "Nut");
    Define(other, "bolt");
    Define(other, "Axle");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"現在の図面", "one", "two"}));
    EXPECT_EQ(bar->GetDocument(), &doc);
    EXPECT_EQ(Names(), std::vector<std::string>{"Nut"});

    Choose(2);
    EXPECT_EQ(bar->GetDocument(), &other);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Axle", "bolt"}));
    // The bar hands its choice on to the manager: 0 means that a chosen document is the source, 1
    // that the source follows the active one, as after the closing below.
    EXPECT_EQ(manager->IsComponentSourceActive(), 0);
    EXPECT_EQ(manager->GetComponentSourceDocument(), &other);
    // Another active document leaves the chosen one's list alone.
    DrawTestDocument third;
    Activate(&third);
    EXPECT_EQ(bar->GetDocument(), &other);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Axle", "bolt"}));
    // The first entry follows the active document, so doc has to be active again for the fallback
    // checked below.
    Activate(&doc);

    // A new title keeps the choice; a document without an entry gets one.
    bar->RenameDocument(&other, CString("two.kvc"));
    bar->RenameDocument(&third, CString("three"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"現在の図面", "one", "two.kvc", "three"}));
    EXPECT_EQ(bar->GetDocumentCombo()->currentIndex(), 2);

    // Closing the chosen document goes back to the active one's definitions.
    bar->RemoveDocument(&other);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"現在の図面", "one", "three"}));
    EXPECT_EQ(bar->GetDocumentCombo()->currentIndex(), 0);
    EXPECT_EQ(bar->GetDocument(), &doc);
    EXPECT_EQ(Names(), std::vector<std::string>{"Nut"});
    EXPECT_EQ(manager->IsComponentSourceActive(), 1);
    // third is a local that is destroyed before the bar, so its entry is taken out first.
    bar->RemoveDocument(&third);

    // The register command's calls choose the document and the item.
    const long washer = Define(other, "Washer");
    // Closing other above removed its entry, so it needs a new one before it can be chosen.
    bar->AddDocument(&other, CString("two"));
    bar->SelectDocument(&other);
    bar->SelectComponent(washer);
    EXPECT_EQ(bar->GetDocument(), &other);
    EXPECT_EQ(SelectedName(), "Washer");
}

TEST_F(DrawComponentBarTest, ADefinitionInUseIsKeptAndADeletionMovesTheSelection)
{
    const long used = Define(doc, "A");
    Define(doc, "B");
    Define(doc, "C");
    Define(doc, "D");
    DrawComponent2dFeature placed;
    // The placed feature refers to A's definition, which is what makes A count as in use.
    placed.SetDefineID(used);
    ASSERT_GT(doc.AddFeature(&placed, paper, 0), 0);
    // Defining and placing may leave steps of their own; clearing them lets UndoSteps count just
    // the bar's commands.
    doc.ClearUndoRedoHistory();

    List()->SelectDefine(used);
    bar->OnCommand(34429);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("使われている作図部品を削除することはできません。"));
    EXPECT_EQ(dialogs.askedTypes[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(UndoSteps(), 0);

    const struct {
        const char* what;
        const char* deleted;
        std::vector<std::string> left;
        const char* selected;
    } cases[] = {
        {"the last of several: the new last", "D", {"A", "B", "C"}, "C"},
        {"another: the one moving into its place", "B", {"A", "C"}, "C"},
    };
    // The cases build on each other: deleting D from A, B, C, D leaves no row in its place, so C
    // is selected; deleting B from A, B, C then moves C into row 1.
    for (const auto& k : cases) {
        List()->SelectDefine(doc.GetComponentDefineTable()->GetComponentDefineID(CString(k.deleted)));
        bar->OnCommand(34429);
        EXPECT_EQ(Names(), k.left) << k.what;
        EXPECT_EQ(SelectedName(), k.selected) << k.what;
    }
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_TRUE(LastUndoName().IsEmpty());
    // An undo brings the definition back, selected.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(SelectedName(), "B");
}

TEST_F(DrawComponentBarTest, ARefusedNameShowsTheDocumentsNameAtOnce)
{
    const long a = Define(doc, "Alpha");
    Define(doc, "Beta");
    doc.ClearUndoRedoHistory();
    List()->SelectDefine(a);
    bar->OnCommand(34430);
    auto* editor = qobject_cast<QLineEdit*>(List()->GetEditControl());
    ASSERT_NE(editor, nullptr);
    // Differs from the existing Beta only in case and is still refused.
    editor->setText(QStringLiteral("beta"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));

    List()->SelectDefine(a);
    bar->OnCommand(34430);
    // The first editor ended with its Return key, so the control is asked for again instead of
    // using the old pointer.
    editor = qobject_cast<QLineEdit*>(List()->GetEditControl());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Zeta"));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    // Sorted again under its new name, still selected.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Beta", "Zeta"}));
    EXPECT_EQ(SelectedName(), "Zeta");
    // The refused name left no step behind.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(DrawComponentBarTest, AttributesOnOkAreOneStep)
{
    const long a = Define(doc, "Alpha");
    FeatureAttribute values;
    values.AddAttribute(CString("No"), "1", TRUE);
    ASSERT_EQ(doc.SetDrawComponentDefineAttribute(a, values, TRUE), 1);
    doc.ClearUndoRedoHistory();
    List()->SelectDefine(a);

    // A cancelled dialog must leave the definition and the history untouched.
    dialogs.result = IDCANCEL;
    bar->OnCommand(34433);
    EXPECT_EQ(UndoSteps(), 0);

    dialogs.result = IDOK;
    // Stands in for the user's editing: it receives the attributes the dialog shows, here the one
    // named No, and adds a second.
    dialogs.editAttribute = [](FeatureAttribute& shown) {
        ASSERT_EQ(shown.GetAttributeCount(), 1);
        shown.AddAttribute(CString("Size"), "M8", TRUE);
    };
    bar->OnCommand(34433);
    EXPECT_EQ(dialogs.dialogsAsked, (std::vector<std::string>{"ComponentAttribute", "ComponentAttribute"}));
    const DrawComponent2dFeatureDefine* define = doc.GetComponentDefineTable()->GetComponentDefine(a);
    EXPECT_EQ(define->GetAttribute().GetAttributeCount(), 2);
    // The prompt flag was set to TRUE along with the first attribute and has to survive the edit.
    EXPECT_EQ(define->IsAttributePrompt(), 1);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(LastUndoName().IsEmpty());
}

TEST_F(DrawComponentBarTest, PlacingStartsThePlacementOnceAndHandsItTheDefinition)
{
    const long a = Define(doc, "Alpha");
    const long b = Define(doc, "Beta");
    List()->SelectDefine(a);
    bar->OnCommand(34434);
    ASSERT_EQ(manager->GetRunningCommandKind(), 181);
    // Kept to compare addresses: the double click below must reuse this command, not start another
    // one of the same kind.
    const CommandBase* started = manager->GetRunningCommand();
    const auto* item = dynamic_cast<const DrawComponentParameterItem*>(started->GetParameterItem(0));
    ASSERT_NE(item, nullptr);
    int id = -1;
    ASSERT_EQ(item->GetDefineId(id), 1);
    EXPECT_EQ(id, a);

    List()->SelectDefine(b);
    // Row 1 is Beta, since the list is sorted by name.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
        List()->visualRect(List()->GetModel()->index(1)).center());
    EXPECT_EQ(manager->GetRunningCommand(), started);
    // The item is fetched again because the command may hold the new definition in another item
    // object.
    item = dynamic_cast<const DrawComponentParameterItem*>(started->GetParameterItem(0));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetDefineId(id), 1);
    EXPECT_EQ(id, b);
}

TEST_F(DrawComponentBarTest, ImagesAreRenderedOnceUntilAViewSwitchOrATableChange)
{
    for (const char* name : {"A", "B", "C"})
        Define(doc, name);
    Paint();
    EXPECT_EQ(List()->GetRenderCount(), 3);
    Paint();
    // The second paint takes the three images already made, so the count stays at 3.
    EXPECT_EQ(List()->GetRenderCount(), 3);
    EXPECT_TRUE(Checked(34431));
    EXPECT_FALSE(Checked(34432));

    // A view switch drops the images, and going back to large icons does not find the earlier
    // ones: 3 + 3 = 6, then 9.
    bar->OnCommand(34432);
    EXPECT_FALSE(List()->IsLargeIcons());
    EXPECT_EQ(List()->iconSize(), QSize(16, 16));
    EXPECT_TRUE(Checked(34432));
    Paint();
    EXPECT_EQ(List()->GetRenderCount(), 6);
    bar->OnCommand(34431);
    Paint();
    EXPECT_EQ(List()->GetRenderCount(), 9);

    // A layer's colour change of the shown document, then a colour table change: again.
    UpdatedLayerInfo layer;
    layer.m_document = &doc;
    layer.m_code = 8;
    bar->OnDocumentNotice(nullptr, &layer);
    Paint();
    EXPECT_EQ(List()->GetRenderCount(), 12);
    UpdatedColorInfo colors;
    // The notice names the document that is not shown, and the images are still made again, unlike
    // with a layer notice.
    colors.m_document = &other;
    bar->OnDocumentNotice(nullptr, &colors);
    Paint();
    EXPECT_EQ(List()->GetRenderCount(), 15);
    // A layer notice of another document, or of a kind that changes no picture: nothing.
    layer.m_document = &other;
    bar->OnDocumentNotice(nullptr, &layer);
    layer.m_document = &doc;
    layer.m_code = 1;
    bar->OnDocumentNotice(nullptr, &layer);
    Paint();
    EXPECT_EQ(List()->GetRenderCount(), 15);
    // A new definition's item comes selected, with its own image only.
    Define(doc, "B2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "B2", "C"}));
    EXPECT_EQ(SelectedName(), "B2");
    Paint();
    // The three images in place are kept and one is made for B2: 15 + 1 = 16.
    EXPECT_EQ(List()->GetRenderCount(), 16);
}

} // namespace
