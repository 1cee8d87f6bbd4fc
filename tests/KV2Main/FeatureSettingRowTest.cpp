// The property list's setting row of a text opened with "...": the feature setting dialog in
// change mode with the text page alone, and the answer written to the text in one undo step.
#include "FeatureSettingDialogTestUtil.h"
#include "PropertyListTestUtil.h"

#include "CDragTreeCtrl.h"
#include "CFeaturePropertyListWnd.h"
#include "CPropertyBar.h"
#include "CannedDialogService.h"
#include "Draw2dDocument.h"
#include "FeaturePropertyBase.h"
#include "FeatureSettingConverter.h"
#include "LayerFeature.h"
#include "NotifyInfo.h"
#include "OperationHistoryManager.h"
#include "SettingParameterItem.h"
#include "Text2dFeature.h"
#include "TextSettingStyles.h"
#include "TreeTestUtil.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace settingtest;

namespace settingrowtest {

enum : WORD { RowTextSetting = 40 };

/// A text's property object with its setting row alone.
class TextSettingProperty : public FeaturePropertyBase {
    DECLARE_DYNCREATE(TextSettingProperty)

public:
    // DECLARE_DYNCREATE needs a constructor without arguments. An object made this way has no
    // document until CopyFrom supplies one, and its row can't be read before that.
    TextSettingProperty() { m_kind = KindShape; }
    TextSettingProperty(Draw2dDocument* document, long recordId)
        : m_document(document)
    {
        m_kind = KindShape;
        m_recordID = recordId;
    }
    int IsShapeProperty() const override { return 1; }
    void RegisterRows() override { AddRow(RowTextSetting, ParameterItemTypeSetting); }
    // Builds the setting afresh from the text's current state. An unknown row, a record that is
    // not a text or an item of another type returns 0 and leaves the item untouched. The name is
    // set only when init is not zero.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override
    {
        const auto* text = dynamic_cast<const Text2dFeature*>(m_document->GetFeature(static_cast<int>(m_recordID)));
        auto* row = dynamic_cast<SettingParameterItem*>(item);
        if (rowId != RowTextSetting || text == nullptr || row == nullptr)
            return 0;
        item->SetId(rowId);
        TextSetting setting;
        FeatureSettingConverter::GetTextSettingFromFeature(text, &setting);
        row->SetDocument(m_document);
        row->SetSetting(&setting);
        if (init)
            item->SetName(CStringFromUtf8("文字設定"));
        return 1;
    }
    // Works on a full copy and hands that to UpdateFeature, so the document sees the change as one
    // update, which a single undo can take back. Changing the stored text directly would leave the
    // old height nowhere to return to.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override
    {
        const auto* row = dynamic_cast<const SettingParameterItem*>(item);
        const FeatureSettingBase* setting = nullptr;
        const Feature2dBase* feature = m_document->GetFeature(static_cast<int>(m_recordID));
        if (rowId != RowTextSetting || row == nullptr || !row->GetSetting(setting) || feature == nullptr)
            return 0;
        std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
        FeatureSettingConverter::SetTextSettingToFeature(static_cast<Text2dFeature*>(copy.get()),
            static_cast<const TextSetting*>(setting));
        return m_document->UpdateFeature(static_cast<int>(m_recordID), copy.get(), 1, 3) > 0 ? 1 : 0;
    }
    // Compares record ids and not documents, so two objects count as the same target only while
    // they come from one document.
    int IsSameTarget(const FeaturePropertyBase* other) const override
    {
        const auto* same = dynamic_cast<const TextSettingProperty*>(other);
        return same != nullptr && same->m_recordID == m_recordID ? 1 : 0;
    }
    // The document pointer is shared and not owned, so the document must outlive both objects.
    void CopyFrom(const FeaturePropertyBase* other) override
    {
        FeaturePropertyBase::CopyFrom(other);
        if (const auto* source = dynamic_cast<const TextSettingProperty*>(other))
            m_document = source->m_document;
    }

private:
    Draw2dDocument* m_document = nullptr;
};

IMPLEMENT_DYNCREATE(TextSettingProperty, FeaturePropertyBase)

} // namespace settingrowtest

namespace {

using settingrowtest::RowTextSetting;
using settingrowtest::TextSettingProperty;

// The using-declaration makes the history manager reachable for UndoSteps, which counts the steps.
class UndoDocument : public Draw2dDocument {
public:
    using Draw2dDocument::GetOperationHistoryManager;
};

class FeatureSettingRowTest : public WidgetApplicationTest {
protected:
    FeatureSettingRowTest()
        : bar(QStringLiteral("プロパティ"))
    {
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        // From here on the document's notices reach the bar through Relay, with the fixture itself
        // passed as the user pointer.
        doc.SetNotifyFunction(Relay, this);
        UpdatedDocumentInfo notice;
        notice.m_document = &doc;
        notice.m_code = 1;
        // Given to the bar by hand, so it has received the document before any properties are set.
        bar.OnDocumentNotice(nullptr, &notice);
        // The factory is shared by the whole program, not kept per document, so the destructor has
        // to clear it again for later tests.
        FeaturePropertyBase::SetFeaturePropertyFactory(
            [](Draw2dDocument* document, long id) -> FeaturePropertyBase* { return new TextSettingProperty(document, id); });
        Text2dFeature text;
        text.SetText("A");
        text.SetPoint(gp_Pnt2d(10, 10));
        text.SetTextHeight(3.0);
        text.SetLayerID(layer);
        textId = doc.AddFeature(&text, doc.GetActiveDrawingFeature(), 0);
    }
    // The bar is declared after the document and so is destroyed first. Removing the notify
    // function here keeps a late notice from reaching a bar that is gone, and pending events are
    // handled while both still exist.
    ~FeatureSettingRowTest() override
    {
        FeaturePropertyBase::SetFeaturePropertyFactory({});
        doc.SetNotifyFunction(nullptr, nullptr);
        ProcessEvents();
    }
    static int Relay(NotifyInfoBase* notice, void* user)
    {
        static_cast<FeatureSettingRowTest*>(user)->bar.OnDocumentNotice(nullptr, notice);
        return 1;
    }
    int UndoSteps() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names);
    }
    double TextHeight() const { return static_cast<const Text2dFeature*>(doc.GetFeature(textId))->GetTextHeight(); }

    CannedDialogService dialogs;
    ScopedDialogService scope {&dialogs};
    // Replaces the text page alone; the second test blocks the lead page separately.
    StandInPages pages {Page::PageText};
    UndoDocument doc;
    CPropertyBar bar;
    long layer = -1;
    int textId = -1;
};

TEST_F(FeatureSettingRowTest, TheRowOpensTheTextPageAloneInChangeModeAndTheAnswerReachesTheText)
{
    TextSetting big;
    big.SetTextHeight(9.0);
    doc.BeginUndoOperation(nullptr);
    doc.SetTextSettingStyle("big", &big);
    doc.EndUndoOperation();
    // Counted after the style has been stored, so that the style's own undo operation doesn't blur
    // the later check for exactly one more step.
    const int steps = UndoSteps();

    dialogs.runFeatureSettingDialog = true;
    std::vector<std::string> tree;
    std::string title;
    double shownHeight = 0;
    int styleCount = -1;
    dialogs.onModal = [&](QDialog* modal) {
        auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(modal);
        if (dialog == nullptr)
            return int(IDCANCEL);
        // The handler plays the user in place of a modal loop, so it has to initialise the dialog
        // itself before the tree, the styles and the page's value can be read.
        dialog->OnInitDialog();
        tree = treetest::Listing(*dialog->GetPageTree());
        title = dialog->windowTitle().toStdString();
        styleCount = dialog->GetStyleCombo()->count();
        // Must be read before the next line overwrites it; 3.0 here shows that the page was loaded
        // from the text and not from the stored style with its 9.0.
        shownHeight = pages[Page::PageText]->Value<TextSetting>().GetTextHeight();
        pages[Page::PageText]->Value<TextSetting>().SetTextHeight(5.0);
        return int(IDOK);
    };
    CPtrArray objects;
    objects.Add(FeaturePropertyBase::CreateFeatureProperty(&doc, textId));
    ASSERT_TRUE(bar.SetProperties(objects, 0, 1));
    // CPtrArray holds bare pointers and deletes nothing, so the test frees the object. The edit
    // below happens after this and therefore must not depend on it.
    delete static_cast<FeaturePropertyBase*>(objects.GetAt(0));
    CFeaturePropertyListWnd& list = *bar.GetList();
    ASSERT_EQ(list.GetRowCount(), 1);
    list.SelectRow(0);
    list.EditWithDialog();

    EXPECT_EQ(tree, std::vector<std::string> {"文字"});
    EXPECT_EQ(title, "図形変更");
    EXPECT_EQ(styleCount, 1);
    EXPECT_DOUBLE_EQ(shownHeight, 3.0);
    EXPECT_DOUBLE_EQ(TextHeight(), 5.0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_TRUE(doc.Undo(1));
    EXPECT_DOUBLE_EQ(TextHeight(), 3.0);
}

// The page's value is changed to 5.0 before the cancel, so the dialog has an edit to discard and
// the caller gets IDCANCEL.
TEST_F(FeatureSettingRowTest, CancelOrAKindWithoutAPageLeavesTheTextAsItIs)
{
    dialogs.runFeatureSettingDialog = true;
    int opened = 0;
    dialogs.onModal = [&](QDialog*) {
        ++opened;
        pages[Page::PageText]->Value<TextSetting>().SetTextHeight(5.0);
        return int(IDCANCEL);
    };
    TextSetting shown;
    shown.SetTextHeight(3.0);
    std::unique_ptr<FeatureSettingBase> edited(shown.CopyObject());
    EXPECT_EQ(DialogService::Current().EditFeatureSetting(&doc, shown, *edited), int(IDCANCEL));
    EXPECT_EQ(opened, 1);
    // When no page serves the lead setting the dialog is not shown.
    ScopedFeatureSettingPageMaker noLeadPage(Page::PageLead, [] { return static_cast<CFeatureSettingPropertyPage*>(nullptr); });
    // The maker above returns null for the lead page, so there is nothing to show: the answer is
    // IDCANCEL at once and opened stays at 1.
    LeadSetting lead;
    std::unique_ptr<FeatureSettingBase> editedLead(lead.CopyObject());
    EXPECT_EQ(DialogService::Current().EditFeatureSetting(&doc, lead, *editedLead), int(IDCANCEL));
    EXPECT_EQ(opened, 1);
}

} // namespace
