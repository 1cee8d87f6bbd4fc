// The drawing setting command: the paper and the line display modes edited in the dialog,
// written through the command.
#include "DrawCommandTestUtil.h"

#include "CDrawSettingDialog.h"
#include "File.h"
#include "OleServerDoc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using drawcommandtest::DrawCommandTest;
using drawcommandtest::EditCommandFixture;

// Runs the drawing setting command with its real dialog and checks what OK or Cancel leaves in the
// document. RunDialog installs a handler that the canned dialog service calls in place of a modal
// loop; a test's function works the controls there, and the command then writes the accepted
// values. Some tests first pass a document through an archive, to get stored values that the
// dialog's lists do not offer. Undo is expected to cover the paper's size and orientation but not
// the line display modes.
constexpr UINT kDrawSettingId = 34643;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A document whose display modes are set as a drawing file may hold them.
class StoredModesDocument : public drawcommandtest::DrawTestDocument {
public:
    // Writes the members directly and casts without a range check, so a mode can hold a number
    // that has no enumerator.
    void SetStoredModes(int pitch, int width, int cap, int join)
    {
        m_linePitchDisplayMode = static_cast<LinePitchDisplayMode>(pitch);
        m_lineWidthDisplayMode = static_cast<LineWidthDisplayMode>(width);
        m_lineCapMode = static_cast<LineCapMode>(cap);
        m_lineJoinMode = static_cast<LineJoinMode>(join);
    }
};

class DrawSettingCommandTest : public EditCommandFixture<DrawCommandTest> {
protected:
    // Runs the command: `work` acts on the shown dialog, then OK is pressed unless `pressOk`
    // is false. The dialog's result.
    int RunDialog(const std::function<void(CDrawSettingDialog&)>& work, bool pressOk = true)
    {
        // Stays -1 if the command never shows a dialog, which matches neither Accepted nor
        // Rejected.
        int result = -1;
        // The handler captures this call's locals by reference, so it is valid only while Start
        // runs below. The next RunDialog replaces it.
        dialogs.onModal = [&](QDialog* shown) {
            auto* dialog = qobject_cast<CDrawSettingDialog*>(shown);
            EXPECT_NE(dialog, nullptr);
            if (dialog == nullptr)
                return 0;
            dialog->show();
            // Keyboard focus needs an active window, and one test checks which control has the
            // focus.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            work(*dialog);
            // Control 1 is the OK button and control 2 Cancel, the values of IDOK and IDCANCEL.
            if (pressOk)
                qobject_cast<QPushButton*>(dialog->GetControl(1))->click();
            result = dialog->result();
            dialog->hide();
            return result;
        };
        // The handler runs inside this call, so the result is set when it returns, and the command
        // must have ended by itself.
        Start(kDrawSettingId);
        EXPECT_EQ(Top(), nullptr);
        return result;
    }
    static QComboBox* Combo(const CDrawSettingDialog& dialog, int id)
    {
        return qobject_cast<QComboBox*>(dialog.GetControl(id));
    }
    static QLineEdit* Edit(const CDrawSettingDialog& dialog, int id)
    {
        return qobject_cast<QLineEdit*>(dialog.GetControl(id));
    }
    // The user's choice in a drop-down list.
    static void Choose(const CDrawSettingDialog& dialog, int id, int index)
    {
        QComboBox* combo = Combo(dialog, id);
        combo->setCurrentIndex(index);
        // Changing the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted here.
        emit combo->activated(index);
    }
    static void Type(const CDrawSettingDialog& dialog, int id, const char* text)
    {
        QLineEdit* edit = Edit(dialog, id);
        edit->setText(U(text));
        // setText emits textChanged but not textEdited, so the signal of real typing is added by
        // hand.
        emit edit->textEdited(edit->text());
    }
    static std::pair<QString, QString> Sizes(const CDrawSettingDialog& dialog)
    {
        return {Edit(dialog, CDrawSettingDialog::IdWidth)->text(), Edit(dialog, CDrawSettingDialog::IdHeight)->text()};
    }
    static bool Checked(const CDrawSettingDialog& dialog, int id)
    {
        return qobject_cast<QAbstractButton*>(dialog.GetControl(id))->isChecked();
    }
    std::pair<double, double> PaperSize() const
    {
        double width = 0, height = 0;
        doc.GetPaperFeature()->GetPaperSize(width, height);
        return {width, height};
    }
    // Saves the source and loads the bytes into the fixture's document.
    void LoadFrom(Draw2dDocument& source)
    {
        const std::vector<BYTE> bytes = Save(source);
        Load(bytes, doc);
        // The pointer taken before the load need not be the document's paper any more, so the
        // fixture and the view get the current one.
        paper = doc.GetPaperFeature();
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
    }
    static std::vector<BYTE> Save(Draw2dDocument& source)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(source.SaveToArchive(ar, nullptr), 1);
        // The archive buffers its output; closing it flushes the rest into the file before the
        // length is read.
        ar.Close();
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        // Writing left the position at the end, so reading has to go back to the start. Load does
        // the same after its write.
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    static void Load(const std::vector<BYTE>& bytes, Draw2dDocument& target)
    {
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ASSERT_EQ(target.LoadFromArchive(ar, nullptr), 1);
    }
    // The bytes with the new paper's A3 landscape record holding the type and orientation.
    static void PatchPaper(std::vector<BYTE>& bytes, int32_t type, int32_t orient)
    {
        // The record is searched for as 24 bytes: type and orientation of 4 each, then width and
        // height of 8 each. Matching all four values together makes a chance hit elsewhere
        // unlikely.
        BYTE record[24];
        const int32_t a3 = PaperSizeA3, landscape = PaperOrientLandscape;
        const double width = 420.0, height = 297.0;
        std::memcpy(record, &a3, 4);
        std::memcpy(record + 4, &landscape, 4);
        std::memcpy(record + 8, &width, 8);
        std::memcpy(record + 16, &height, 8);
        const auto found = std::search(bytes.begin(), bytes.end(), std::begin(record), std::end(record));
        // The search finds nothing unless the saved paper is still A3 landscape of 420 by 297.
        ASSERT_NE(found, bytes.end());
        // Only the first 8 bytes change, so the sides stay 420 and 297 beside a type and
        // orientation that no longer describe them.
        std::memcpy(&*found, &type, 4);
        std::memcpy(&*found + 4, &orient, 4);
    }
};

TEST_F(DrawSettingCommandTest, AStandardSizeFillsItsSidesAndTheOrientationSwapsThem)
{
    // Starts from A3 portrait, 297 by 420, so that both the size and the orientation change. The
    // history is cleared next, leaving the command's step as the one counted.
    ASSERT_EQ(doc.SetPaperOrientType(PaperOrientPortrait, 0), 1);
    doc.GetOperationHistoryManager()->ClearHistory();
    const int result = RunDialog([](CDrawSettingDialog& dialog) {
        EXPECT_EQ(Combo(dialog, CDrawSettingDialog::IdPaperSizeType)->count(), 6);
        EXPECT_EQ(Combo(dialog, CDrawSettingDialog::IdPaperSizeType)->itemText(5), U("サイズを指定"));
        // The list runs from A0 at index 0 to A4 at index 4, with the free size last at 5. Index 3
        // is therefore A3.
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 3);
        EXPECT_EQ(Sizes(dialog), std::make_pair(QStringLiteral("297"), QStringLiteral("420")));
        EXPECT_FALSE(dialog.GetControl(CDrawSettingDialog::IdWidth)->isEnabled());
        EXPECT_FALSE(dialog.GetControl(CDrawSettingDialog::IdHeight)->isEnabled());
        qobject_cast<QAbstractButton*>(dialog.GetControl(CDrawSettingDialog::IdLandscape))->click();
        EXPECT_EQ(Sizes(dialog), std::make_pair(QStringLiteral("420"), QStringLiteral("297")));
        // The landscape choice holds for the new size too, so A4 shows 297 by 210 and not 210 by
        // 297.
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 4);
        EXPECT_EQ(Sizes(dialog), std::make_pair(QStringLiteral("297"), QStringLiteral("210")));
        // The free size takes over the sides shown last and opens the fields for typing.
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 5);
        EXPECT_TRUE(dialog.GetControl(CDrawSettingDialog::IdWidth)->isEnabled());
        EXPECT_EQ(Sizes(dialog), std::make_pair(QStringLiteral("297"), QStringLiteral("210")));
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 4);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(doc.GetPaperFeature()->GetPaperSizeType(), PaperSizeA4);
    EXPECT_EQ(doc.GetPaperFeature()->GetOrientType(), PaperOrientLandscape);
    EXPECT_EQ(PaperSize(), std::make_pair(297.0, 210.0));
    // Size and orientation go into one step, so the single undo below restores both.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoName(), CString());

    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetPaperFeature()->GetPaperSizeType(), PaperSizeA3);
    EXPECT_EQ(doc.GetPaperFeature()->GetOrientType(), PaperOrientPortrait);
    EXPECT_EQ(PaperSize(), std::make_pair(297.0, 420.0));
}

TEST_F(DrawSettingCommandTest, TypedSidesSwitchTheOrientation)
{
    const int result = RunDialog([](CDrawSettingDialog& dialog) {
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 5);
        // The paper starts as A3 landscape; with the free size the orientation button swaps the
        // sides as well, from 420 by 297 to 297 by 420.
        qobject_cast<QAbstractButton*>(dialog.GetControl(CDrawSettingDialog::IdPortrait))->click();
        EXPECT_EQ(Sizes(dialog), std::make_pair(QStringLiteral("297"), QStringLiteral("420")));
        // Width 500 exceeds height 420, so the button changes to landscape, but the typed sides
        // stay as they are and are not swapped.
        Type(dialog, CDrawSettingDialog::IdWidth, "500");
        EXPECT_TRUE(Checked(dialog, CDrawSettingDialog::IdLandscape));
        EXPECT_EQ(Sizes(dialog), std::make_pair(QStringLiteral("500"), QStringLiteral("420")));
        // 600 exceeds the width of 500, which gives portrait again; 550 still does, so the next
        // entry changes nothing.
        Type(dialog, CDrawSettingDialog::IdHeight, "600");
        EXPECT_TRUE(Checked(dialog, CDrawSettingDialog::IdPortrait));
        Type(dialog, CDrawSettingDialog::IdHeight, "550");
        EXPECT_TRUE(Checked(dialog, CDrawSettingDialog::IdPortrait));
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(doc.GetPaperFeature()->GetPaperSizeType(), PaperSizeUser);
    EXPECT_EQ(doc.GetPaperFeature()->GetOrientType(), PaperOrientPortrait);
    EXPECT_EQ(PaperSize(), std::make_pair(500.0, 550.0));
}

TEST_F(DrawSettingCommandTest, ASizeThatIsNoNumberKeepsTheDialogOpen)
{
    const std::pair<double, double> before = PaperSize();
    const int result = RunDialog([this](CDrawSettingDialog& dialog) {
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 5);
        // Set without the textEdited signal, so the dialog first meets the unfinished number when
        // the size list is used.
        Edit(dialog, CDrawSettingDialog::IdHeight)->setText(QStringLiteral("1e"));
        // A0 would change the width, but the handling stops at the bad height with a message, and
        // the width keeps its 420.
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 0);
        EXPECT_EQ(Sizes(dialog).first, QStringLiteral("420")) << "the event ended at the bad size";
        // OK reads the sides again and brings the second message; the dialog stays open with the
        // focus on the height.
        qobject_cast<QPushButton*>(dialog.GetControl(1))->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialogs.asked, QStringList({U("数字を入力してください。"), U("数字を入力してください。")}));
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetControl(CDrawSettingDialog::IdHeight));
        // Cancel is the way out here, so RunDialog is told not to press OK afterwards.
        qobject_cast<QPushButton*>(dialog.GetControl(2))->click();
    },
        false);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(PaperSize(), before);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(DrawSettingCommandTest, ModesTheListsLackShowNoEntryAndStayAfterOk)
{
    StoredModesDocument stored;
    // Pitch 7, cap 4 and join 3 lie outside the lists, while the width mode is a listed one for
    // comparison.
    stored.SetStoredModes(7, LineWidthDisplayScreen, 4, 3);
    LoadFrom(stored);
    // Makes sure that loading keeps the unlisted numbers, or the checks after OK would prove
    // nothing.
    ASSERT_EQ(static_cast<int>(doc.GetLinePitchDisplayMode()), 7);
    ASSERT_EQ(static_cast<int>(doc.GetLineCapMode()), 4);

    const int result = RunDialog([](CDrawSettingDialog& dialog) {
        for (const int id : {CDrawSettingDialog::IdLinePitchMode, CDrawSettingDialog::IdLineCap, CDrawSettingDialog::IdLineJoin})
            EXPECT_EQ(Combo(dialog, id)->currentIndex(), -1) << id;
        EXPECT_EQ(Combo(dialog, CDrawSettingDialog::IdLineWidthMode)->currentIndex(), 1);
        EXPECT_EQ(Combo(dialog, CDrawSettingDialog::IdLineCap)->itemText(3), U("三角"));
        EXPECT_EQ(Combo(dialog, CDrawSettingDialog::IdLineJoin)->itemText(0), U("マイター結合"));
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // A list without a current entry must not be written back: neither its -1 nor a default may
    // replace the stored mode.
    EXPECT_EQ(static_cast<int>(doc.GetLinePitchDisplayMode()), 7);
    EXPECT_EQ(doc.GetLineWidthDisplayMode(), LineWidthDisplayScreen);
    EXPECT_EQ(static_cast<int>(doc.GetLineCapMode()), 4);
    EXPECT_EQ(static_cast<int>(doc.GetLineJoinMode()), 3);
}

TEST_F(DrawSettingCommandTest, UndoRestoresThePaperButNotTheDisplayModes)
{
    // Starts from a flat cap, so the triangle chosen below is a real change.
    ASSERT_EQ(doc.SetLineCapMode(LineCapModeFlat, 0), 1);
    const int result = RunDialog([](CDrawSettingDialog& dialog) {
        Choose(dialog, CDrawSettingDialog::IdPaperSizeType, 1);
        Choose(dialog, CDrawSettingDialog::IdLinePitchMode, 0);
        Choose(dialog, CDrawSettingDialog::IdLineWidthMode, 1);
        Choose(dialog, CDrawSettingDialog::IdLineCap, 3);
        Choose(dialog, CDrawSettingDialog::IdLineJoin, 1);
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(doc.GetPaperFeature()->GetPaperSizeType(), PaperSizeA1);
    EXPECT_EQ(PaperSize(), std::make_pair(841.0, 594.0));

    // The paper returns to A3, while the four modes keep the values from the dialog because the
    // step does not hold them.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetPaperFeature()->GetPaperSizeType(), PaperSizeA3);
    EXPECT_EQ(PaperSize(), std::make_pair(420.0, 297.0));
    EXPECT_EQ(doc.GetLinePitchDisplayMode(), LinePitchDisplaySolid);
    EXPECT_EQ(doc.GetLineWidthDisplayMode(), LineWidthDisplayScreen);
    EXPECT_EQ(doc.GetLineCapMode(), LineCapModeTriangle);
    EXPECT_EQ(doc.GetLineJoinMode(), LineJoinModeBevel);
}

// The paper's setters mark the document modified whenever they take a value; with a paper
// whose stored type and orientation they refuse, only the command marks it for a mode.
TEST_F(DrawSettingCommandTest, AChangeOfOnlyADisplayModeMarksTheDocumentModified)
{
    // The modified flag is kept by the owner, so the document is created with one to make the
    // marking visible.
    COleServerDoc owner;
    Draw2dDocument owned(&owner);
    std::vector<BYTE> bytes = Save(doc);
    // With 9 for both values the paper's setters refuse what the dialog passes back, which keeps
    // them from marking the document themselves.
    PatchPaper(bytes, 9, 9);
    Load(bytes, owned);
    ASSERT_EQ(static_cast<int>(owned.GetPaperFeature()->GetPaperSizeType()), 9);
    documentSite.document = &owned;
    // Picks the entry that is not current, so that choosing it is a change whatever the default
    // is.
    const int chosen = owned.GetLineWidthDisplayMode() == LineWidthDisplayThinnest ? 1 : 0;

    struct Case {
        const char* what;
        int widthMode;
        bool modified;
    };
    for (const Case& c : {Case{"unchanged", -1, false}, Case{"width mode", chosen, true}}) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a mark from loading or from the case before does not count.
        owner.SetModifiedFlag(FALSE);
        const int result = RunDialog([&c](CDrawSettingDialog& dialog) {
            EXPECT_EQ(Combo(dialog, CDrawSettingDialog::IdPaperSizeType)->currentIndex(), -1);
            EXPECT_FALSE(Checked(dialog, CDrawSettingDialog::IdPortrait));
            EXPECT_FALSE(Checked(dialog, CDrawSettingDialog::IdLandscape));
            if (c.widthMode >= 0)
                Choose(dialog, CDrawSettingDialog::IdLineWidthMode, c.widthMode);
        });
        ASSERT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(owner.IsModified() != FALSE, c.modified);
        EXPECT_EQ(static_cast<int>(owned.GetPaperFeature()->GetPaperSizeType()), 9);
    }
    EXPECT_EQ(static_cast<int>(owned.GetLineWidthDisplayMode()), chosen);
    // owned is destroyed when the test ends, while the fixture still cancels commands afterwards,
    // so the site goes back to doc.
    documentSite.document = &doc;
}

} // namespace
