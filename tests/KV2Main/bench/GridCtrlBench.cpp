// The grid control with many rows of two text columns: inserting them without redraw, one full
// paint (only the visible rows are drawn, so 10 and 10^4 rows should cost the same) and a Page
// Down with its repaint. Targets: 20 ms for the 10^4 inserts, 5 ms for a paint, one 16 ms frame
// for a Page Down.
//
// The user's actions over 10^4 rows: fitting a column to its cells (50 ms), a Shift-click in
// the row header that selects every row and a click on the corner that selects or clears them
// all (each with its repaint within one 16 ms frame), and a check-box click that spreads to
// every selected row (100 ms).
#include "BenchDocument.h"
#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QMouseEvent>

#include <memory>

namespace {

std::unique_ptr<CGridCtrl> MakeGrid()
{
    EnsureGuiApplication();
    auto grid = std::make_unique<CGridCtrl>();
    grid->setFrameShape(QFrame::NoFrame);
    for (int column = 0; column < 2; ++column) {
        CGridColumn record;
        record.SetKind(GridKindEdit);
        record.SetWidth(200);
        record.SetCaption(column == 0 ? QStringLiteral("名前") : QStringLiteral("値"));
        grid->InsertColumn(column, record);
    }
    grid->resize(460, 600);
    grid->show();
    QCoreApplication::processEvents();
    return grid;
}

void InsertRows(CGridCtrl& grid, int count)
{
    CGridRow row;
    for (int i = 0; i < count; ++i) {
        row.SetValue(0, QStringLiteral("属性 %1").arg(i));
        row.SetValue(1, QStringLiteral("値 %1").arg(i * 7));
        grid.InsertRow(grid.GetRowCount(), row, FALSE);
    }
    grid.UpdateScrollBars();
}

void Paint(CGridCtrl& grid, QImage& image)
{
    grid.viewport()->render(&image);
}

void BM_GridInsertRows(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CGridCtrl> grid = MakeGrid();
        state.ResumeTiming();
        InsertRows(*grid, count);
        benchmark::DoNotOptimize(grid->GetRowCount());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GridInsertRows)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridPaint(benchmark::State& state)
{
    std::unique_ptr<CGridCtrl> grid = MakeGrid();
    InsertRows(*grid, static_cast<int>(state.range(0)));
    grid->SetRowSelected(3, TRUE);
    grid->SetCurrentCell(5, 1);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        Paint(*grid, image);
    state.SetItemsProcessed(state.iterations() * (grid->GetLastVisibleRow() - grid->GetTopRow() + 1));
}
BENCHMARK(BM_GridPaint)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridPageDown(benchmark::State& state)
{
    std::unique_ptr<CGridCtrl> grid = MakeGrid();
    InsertRows(*grid, static_cast<int>(state.range(0)));
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (grid->GetLastVisibleRow() == grid->GetRowCount() - 1)
            grid->SetTopLeft(0, 0);
        grid->VScroll(GridScrollPageDown);
        Paint(*grid, image);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridPageDown)->Arg(10000)->Unit(benchmark::kMillisecond);

// Counts the notices, as an owner that reacts to each would hear them.
class CountingSink : public GridNotifySink {
public:
    int OnGridNotify(CGridCtrl& /*grid*/, NMGRID& /*notice*/) override
    {
        ++notices;
        return 0;
    }
    long notices = 0;
};

void Click(CGridCtrl& grid, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* viewport = grid.viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(viewport, &release);
}

void BM_GridAutoFitColumn(benchmark::State& state)
{
    std::unique_ptr<CGridCtrl> grid = MakeGrid();
    InsertRows(*grid, static_cast<int>(state.range(0)));
    for (auto _ : state)
        grid->AutoFitColumn(1);
    state.SetItemsProcessed(state.iterations() * grid->GetRowCount());
}
BENCHMARK(BM_GridAutoFitColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridShiftClickSelectsAll(benchmark::State& state)
{
    std::unique_ptr<CGridCtrl> grid = MakeGrid();
    CountingSink sink;
    grid->SetOwner(&sink);
    InsertRows(*grid, static_cast<int>(state.range(0)));
    const int last = grid->GetRowCount() - 1;
    grid->SetTopLeft(last, 0);
    QRect header;
    grid->GetRowHeaderRect(last, header);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        grid->SelectAllRows(FALSE);
        grid->SetCurrentCell(0, 0);
        state.ResumeTiming();
        Click(*grid, header.center(), Qt::ShiftModifier);
        Paint(*grid, image);
    }
    if (grid->GetSelectedRowCount() != grid->GetRowCount())
        state.SkipWithError("not every row was selected");
    state.SetItemsProcessed(state.iterations() * grid->GetRowCount());
}
BENCHMARK(BM_GridShiftClickSelectsAll)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridCornerTogglesAll(benchmark::State& state)
{
    std::unique_ptr<CGridCtrl> grid = MakeGrid();
    CountingSink sink;
    grid->SetOwner(&sink);
    InsertRows(*grid, static_cast<int>(state.range(0)));
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Click(*grid, QPoint(2, 2));
        Paint(*grid, image);
    }
    state.SetItemsProcessed(state.iterations() * grid->GetRowCount());
}
BENCHMARK(BM_GridCornerTogglesAll)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridCheckBoxSpreads(benchmark::State& state)
{
    std::unique_ptr<CGridCtrl> grid = MakeGrid();
    CountingSink sink;
    grid->SetOwner(&sink);
    CGridColumn check;
    check.SetKind(GridKindCheckBox);
    check.SetWidth(40);
    grid->InsertColumn(2, check);
    grid->resize(600, 600); // the check boxes in view
    const int count = static_cast<int>(state.range(0));
    CGridRow row;
    row.SetValue(0, QStringLiteral("属性"));
    row.SetValue(2, false);
    for (int i = 0; i < count; ++i)
        grid->InsertRow(i, row, FALSE);
    grid->UpdateScrollBars();
    grid->SelectAllRows(TRUE);
    grid->SetCurrentCell(0, 2);
    QRect cell;
    grid->GetCellRect(0, 2, cell);
    for (auto _ : state)
        Click(*grid, cell.center());
    if (sink.notices < static_cast<long>(count) * static_cast<long>(state.iterations()))
        state.SkipWithError("the click did not reach every selected row");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GridCheckBoxSpreads)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
