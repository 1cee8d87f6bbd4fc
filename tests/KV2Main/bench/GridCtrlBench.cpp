// The grid control with many rows of two text columns: inserting them without redraw, one full
// paint (only the visible rows are drawn, so 10 and 10^4 rows should cost the same) and a Page
// Down with its repaint. Targets: 20 ms for the 10^4 inserts, 5 ms for a paint, one 16 ms frame
// for a Page Down.
#include "BenchDocument.h"
#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"

#include <benchmark/benchmark.h>

#include <QImage>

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

} // namespace
