// "属性" over 10^4 chosen lines with 20 attributes each, the dialog building its rows and
// answered with OK after one value edit (the lists written back in one undo step, undone
// between iterations); and the conditional selection sheet's colour, line-type and line-width
// pages filling their rows over 10^5 features. items_per_second counts features.
#include "CommandBenchSites.h"

#include "CAttributeDialog.h"
#include "CFeatureSelectionPropertySheet.h"
#include "CGridCtrl.h"
#include "CommandBase.h"
#include "FeatureAttribute.h"
#include "FeatureGroupParameterItem.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr UINT kAttributeId = 33632;

// Opens the attribute dialog, types a value into the first row and presses OK.
class AttributeDialogs : public commandbench::QuietDialogs {
public:
    // Plays the user without an event loop: it builds the rows, edits the first value and accepts.
    // Dialogs of another type are cancelled.
    int DoModal(QDialog* modal) override
    {
        auto* dialog = dynamic_cast<CAttributeDialog*>(modal);
        if (dialog == nullptr)
            return IDCANCEL;
        dialog->OnInitDialog();
        CGridCtrl& grid = *dialog->GetGrid();
        // If the edit cannot begin, the dialog is still accepted, without a change. Edited() then
        // turns that into a failed run.
        if (grid.BeginEdit(0, CAttributeDialog::ColumnValue)) {
            if (auto* editor = qobject_cast<QLineEdit*>(grid.GetEditor()))
                editor->setText(QStringLiteral("edited"));
            grid.EndEdit(TRUE, TRUE);
        }
        dialog->accept();
        return dialog->result();
    }
};

struct AttributeSetup {
    explicit AttributeSetup(int count)
    {
        Draw2dDocument& doc = b.document;
        FeatureAttribute list;
        // Gives NAME0 to NAME19 the values "0" to "19". Edited() looks for NAME0, so the first
        // grid row must be that attribute.
        for (int a = 0; a < 20; ++a)
            list.AddAttribute(QStringLiteral("NAME%1").arg(a).toLatin1().constData(), QStringLiteral("%1").arg(a).toLatin1().constData(), FALSE);
        Line2dFeature line;
        line.SetLayerID(b.layer);
        for (int i = 0; i < count; ++i) {
            const double x = (i % 100) * 20.0, y = (i / 100) * 20.0;
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y + 5));
            line.SetAttribute(list);
            const int id = doc.AddFeature(&line, b.paper, 0);
            if (id > 0)
                ids.Add(static_cast<DWORD>(id));
        }
        // Adding the lines must not stay in the history, where only the step's own entry should be
        // waiting for Undo(1).
        doc.ClearUndoRedoHistory();
        if (b.manager->ExecuteCommand(kAttributeId) != 1)
            return;
        command = b.manager->GetRunningCommand();
    }
    int Step()
    {
        // The selection is put in anew for each step, so a run does not depend on what the last
        // one left in the item.
        static_cast<FeatureGroupParameterItem*>(command->GetParameterItemById(0))->ReplaceIds(ids);
        return command->Execute(0);
    }
    // Looks at the last chosen feature only, as a sign that the write reached the end of the list.
    // Needs at least one id.
    bool Edited() const
    {
        CString value;
        const Feature2dBase* feature = b.document.GetFeature(static_cast<int>(ids[ids.GetSize() - 1]));
        return feature != nullptr && feature->GetAttribute() != nullptr &&
            feature->GetAttribute()->GetAttributeValue(CString("NAME0"), value) && value == CString("edited");
    }

    commandbench::Bench b{gp_Pnt2d(0, 0), gp_Pnt2d(4000, 3000)};
    AttributeDialogs dialogs;
    // Declared after dialogs, which it points to, so it is gone before them. As a member
    // initializer it is also in place before the constructor body starts the command.
    ScopedDialogService scope{&dialogs};
    CDWordArray ids;
    CommandBase* command = nullptr;
};

void AttributeEditOk(benchmark::State& state)
{
    AttributeSetup s(static_cast<int>(state.range(0)));
    if (s.command == nullptr) {
        state.SkipWithError("the command did not start");
        return;
    }
    for (auto _ : state) {
        // Edited() is timed along with the step, but it is a single lookup against thousands of
        // features.
        if (s.Step() != CommandStepRepeat || !s.Edited()) {
            state.SkipWithError("the edit failed");
            break;
        }
        state.PauseTiming();
        // Puts "0" back untimed, so the next Edited() can only succeed through a new edit.
        s.b.document.Undo(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * s.ids.GetSize());
}

struct SheetSetup {
    explicit SheetSetup(int count)
    {
        Line2dFeature line;
        line.SetLayerID(b.layer);
        for (int i = 0; i < count; ++i) {
            // For 10^5 lines this makes 334 rows of up to 300. The last row starts at y = 333 * 20
            // = 6660, within the bench's height of 7000.
            const double x = (i % 300) * 20.0, y = (i / 300) * 20.0;
            line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y + 5));
            line.SetColorNo(static_cast<short>(1 + i % 16));
            line.SetLineTypeNo(static_cast<short>(1 + i % 8));
            line.SetLineWidthNo(static_cast<short>(1 + i % 4));
            b.document.AddFeature(&line, b.paper, 0);
        }
        b.document.ClearUndoRedoHistory();
    }
    commandbench::Bench b{gp_Pnt2d(0, 0), gp_Pnt2d(6000, 7000)};
};

void SheetNumberPages(benchmark::State& state)
{
    SheetSetup s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new sheet each time, so the pages fill from nothing. Building and destroying it is
        // part of the measured time.
        CFeatureSelectionPropertySheet sheet(CString("F"), nullptr, 0);
        sheet.SetDocument(&s.b.document);
        sheet.SetSelectionFilter(*s.b.document.GetSelectionFilter());
        sheet.ColorPage().InitPage();
        sheet.LineTypePage().InitPage();
        sheet.LineWidthPage().InitPage();
        // One row for each colour in use. Only the colour page is checked; the other two are just
        // filled.
        if (sheet.ColorPage().GetList() == nullptr || sheet.ColorPage().GetRowData().size() != 16u) {
            state.SkipWithError("the colour rows are missing");
            break;
        }
        benchmark::DoNotOptimize(sheet.LineWidthPage().GetRowData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(AttributeEditOk)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetNumberPages)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
