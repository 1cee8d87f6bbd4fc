// The grid's painting, against stored pictures of a 2-column, 3-row grid in a fixed palette and
// font: the selected row, the current cell's header highlights and inverted frame, a disabled
// grid, and the sort marks.
#include "GridTestUtil.h"

#include "GridBitmaps.h"

#include <QDir>

#include <cstdlib>

namespace {

// Set to a folder to write the pictures there (to renew the stored ones after a deliberate
// change of the painting).
constexpr const char* kWriteImagesVariable = "KV2_WRITE_GRID_IMAGES";

QRgb Inverted(QRgb pixel)
{
    return qRgb(255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel));
}

class GridCtrlPaintTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        grid->InsertColumn(0, MakeGridColumn(GridKindEdit, 60, "名前"));
        grid->InsertColumn(1, MakeGridColumn(GridKindEdit, 80, "値"));
        const char* const values[][2] = {{"幅", "10"}, {"高さ", "20"}, {"色", "赤"}};
        for (const auto& pair : values) {
            CGridRow row;
            row.SetValue(0, QString::fromUtf8(pair[0]));
            row.SetValue(1, QString::fromUtf8(pair[1]));
            grid->InsertRow(grid->GetRowCount(), row, TRUE);
        }
        Show(220, 100);
        ASSERT_EQ(grid->viewport()->size(), QSize(220, 100));
    }

    /// Compares with the stored picture; a few pixels may differ where a font renders apart.
    static void ExpectStoredPicture(const QImage& image, const QString& name)
    {
        if (const char* folder = std::getenv(kWriteImagesVariable))
            image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + ".png"));
        const QString path = QStringLiteral(KV2_TEST_DATA "/grid/") + name + ".png";
        const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(stored.isNull()) << path.toStdString();
        ASSERT_EQ(stored.size(), image.size());
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += stored.pixel(x, y) != image.pixel(x, y);
        EXPECT_LE(differing, image.width() * image.height() / 200)
            << name.toStdString() << ": " << differing << " pixels differ; set " << kWriteImagesVariable
            << " to write the pictures";
    }

    QRgb Color(QPalette::ColorRole role) const { return GridTestPalette().color(role).rgb(); }
};

TEST_F(GridCtrlPaintTest, SelectedRowAndCurrentCell)
{
    grid->SetRowSelected(1, TRUE);
    grid->SetCurrentCell(2, 1);
    const QImage painted = Render();
    ExpectStoredPicture(painted, "grid-current");

    QRect cell, columnHeader, rowHeader;
    grid->GetCellRect(2, 1, cell);
    grid->GetColumnHeaderRect(1, columnHeader);
    grid->GetRowHeaderRect(2, rowHeader);
    EXPECT_EQ(painted.pixel(columnHeader.center()), Color(QPalette::Highlight));
    EXPECT_EQ(painted.pixel(rowHeader.left() + 1, rowHeader.top() + 2), Color(QPalette::Highlight));
    QRect selectedHeader, selectedRow;
    grid->GetRowHeaderRect(1, selectedHeader);
    grid->GetRowRect(1, selectedRow);
    EXPECT_EQ(painted.pixel(selectedHeader.left() + 1, selectedHeader.top() + 2), qRgb(62, 45, 17));
    EXPECT_EQ(painted.pixel(selectedRow.right() - 2, selectedRow.top() + 2), Color(QPalette::Highlight));
    EXPECT_EQ(painted.pixel(columnHeader.left() - 10, columnHeader.center().y()), Color(QPalette::Button));

    // The frame inverts a 3-pixel band on the cell's edges; drawn again the pixels come back.
    QImage again = painted;
    {
        QPainter painter(&again);
        grid->DrawCurrentCellFrame(painter);
    }
    const int y = cell.top() + cell.height() / 2;
    const int x = cell.left() + cell.width() / 2;
    for (int dx : {-1, 0, 1})
        EXPECT_EQ(painted.pixel(cell.left() + dx, y), Inverted(again.pixel(cell.left() + dx, y))) << dx;
    for (int dx : {-2, 2})
        EXPECT_EQ(painted.pixel(cell.left() + dx, y), again.pixel(cell.left() + dx, y)) << dx;
    for (int dy : {-1, 0, 1})
        EXPECT_EQ(painted.pixel(x, cell.top() + dy), Inverted(again.pixel(x, cell.top() + dy))) << dy;
    EXPECT_EQ(painted.pixel(x, cell.top() + cell.height() + 1), Inverted(again.pixel(x, cell.top() + cell.height() + 1)));
    EXPECT_EQ(painted.pixel(x, y), again.pixel(x, y));
    {
        QPainter painter(&again);
        grid->DrawCurrentCellFrame(painter);
    }
    EXPECT_EQ(again, painted);
}

TEST_F(GridCtrlPaintTest, DisabledGridShowsNoCurrentCell)
{
    grid->SetRowSelected(1, TRUE);
    grid->SetCurrentCell(2, 1);
    const QImage enabled = Render();
    grid->setEnabled(false);
    const QImage disabled = Render();
    ExpectStoredPicture(disabled, "grid-disabled");
    grid->SetCurrentCell(-1, -1);
    EXPECT_EQ(Render(), disabled);
    EXPECT_NE(enabled, disabled);
    // The background right of the last column.
    EXPECT_EQ(disabled.pixel(210, 50), Color(QPalette::Button));
    EXPECT_EQ(enabled.pixel(210, 50), Color(QPalette::Base));
}

TEST_F(GridCtrlPaintTest, SortMarks)
{
    struct MarkCase {
        int direction;
        int emphasis;
        int image; // -1: no mark
    };
    const MarkCase cases[] = {{1, 1, 0}, {2, 2, 3}, {1, 0, -1}};
    const QRgb face = Color(QPalette::Button);
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << "," << c.emphasis);
        CGridColumn* column = grid->GetColumn(0);
        column->SetCaption(QString());
        column->SetSortMarkDirection(c.direction);
        column->SetSortMarkEmphasis(c.emphasis);
        const QImage painted = Render();
        QImage expected(kGridBitmapSize, kGridBitmapSize, QImage::Format_RGB32);
        expected.fill(face);
        if (c.image >= 0) {
            QPainter painter(&expected);
            painter.drawImage(0, 0, GridBitmapImage(IDB_GRID_SORTMARK, c.image));
        }
        // Without a caption the mark sits at x + 3, centred in the header.
        const QPoint at(grid->GetRowHeaderWidth() + 3, (grid->GetColumnHeaderHeight() - kGridBitmapSize) / 2);
        EXPECT_EQ(painted.copy(QRect(at, expected.size())), expected);
    }

    // Without a mark a long caption keeps the width a mark would take.
    CGridColumn* column = grid->GetColumn(0);
    column->SetCaption(QStringLiteral("WWWWWWWWWWWWWWWW"));
    auto captionPixelsRightOf = [&](int fromX) {
        const QImage painted = Render();
        int dark = 0;
        for (int y = 1; y < grid->GetColumnHeaderHeight() - 1; ++y)
            for (int x = fromX; x < grid->GetRowHeaderWidth() + 58; ++x)
                dark += painted.pixel(x, y) == Color(QPalette::Text);
        return dark;
    };
    const int markArea = grid->GetRowHeaderWidth() + 3 + 60 - 5 - 15;
    EXPECT_GT(captionPixelsRightOf(markArea), 0);
    column->SetSortMarkEmphasis(2);
    EXPECT_EQ(captionPixelsRightOf(markArea + kGridBitmapSize), 0);
}

} // namespace
