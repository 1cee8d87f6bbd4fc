#pragma once

// The grid control on the offscreen platform: a fixed font and palette, a parent window that
// records the notices, and builders of columns and rows.

#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"
#include "PropertyListTestUtil.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

/// A notice as the sink heard it.
struct HeardGridNotice {
    UINT code = 0;
    int row = -1;
    int column = -1;
    QVariant value;
    int controlId = 0;
};

/// Records every notice and gives `answer`, after running `during` when set.
class RecordingGridSink : public GridNotifySink {
public:
    int OnGridNotify(CGridCtrl& grid, NMGRID& notice) override
    {
        notices.push_back({notice.hdr.code, notice.row, notice.column, notice.value, notice.hdr.controlId});
        if (during)
            during(grid, notice);
        return answer;
    }
    /// The notices of one code.
    std::vector<HeardGridNotice> Heard(UINT code) const
    {
        std::vector<HeardGridNotice> heard;
        for (const HeardGridNotice& notice : notices)
            if (notice.code == code)
                heard.push_back(notice);
        return heard;
    }
    /// The codes heard, in order.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const HeardGridNotice& notice : notices)
            codes.push_back(notice.code);
        return codes;
    }

    int answer = 0;
    std::function<void(CGridCtrl&, const NMGRID&)> during;
    std::vector<HeardGridNotice> notices;
};

/// The window that holds a grid and hears its notices as its parent.
class GridParentWindow : public QWidget, public RecordingGridSink { };

/// The font the grid tests measure and paint with: a fixed pixel size, no antialiasing.
inline QFont GridTestFont()
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

/// A palette of fixed colours for every role the grid paints with.
inline QPalette GridTestPalette()
{
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, QColor(212, 208, 200));
        palette.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Window, QColor(212, 208, 200));
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Highlight, QColor(49, 106, 197));
        palette.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(141, 141, 141));
    return palette;
}

inline CGridColumn MakeGridColumn(int kind, int width = 60, const QString& caption = QString())
{
    CGridColumn column;
    column.SetKind(kind);
    column.SetWidth(width);
    column.SetCaption(caption);
    return column;
}

/// A grid in a recording parent window, with the test font and palette; shown, so that its
/// viewport has its size. Without frame the viewport is the grid's size less any scroll bar.
class GridTest : public WidgetApplicationTest {
protected:
    void SetUp() override
    {
        window = std::make_unique<GridParentWindow>();
        grid = new CGridCtrl(window.get());
        grid->setFrameShape(QFrame::NoFrame);
        grid->setFont(GridTestFont());
        grid->setPalette(GridTestPalette());
        grid->SetControlId(1004);
    }
    void TearDown() override
    {
        window.reset();
        ProcessEvents();
    }

    /// Sizes the grid and shows it.
    void Show(int width, int height)
    {
        window->resize(width + 20, height + 20);
        grid->setGeometry(0, 0, width, height);
        window->show();
        ProcessEvents();
    }
    /// Shows the grid in the active window with the focus on it.
    void ShowFocused(int width, int height)
    {
        Show(width, height);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        grid->setFocus();
        ProcessEvents();
    }
    QRect CellRect(int row, int column) const
    {
        QRect rect;
        grid->GetCellRect(row, column, rect);
        return rect;
    }
    QPoint CellCentre(int row, int column) const { return CellRect(row, column).center(); }
    /// A point in the row header on the row.
    QPoint RowHeaderPoint(int row) const
    {
        QRect rect;
        grid->GetRowHeaderRect(row, rect);
        return rect.center();
    }
    /// A press and release on the viewport.
    void Click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid->viewport(), button, modifiers, at);
    }
    /// A double click as the platform delivers it: press, release, double click, release.
    void DoubleClick(const QPoint& at)
    {
        Click(at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    /// The pointer moved over the viewport without a button held.
    void Hover(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    /// Appends rows of text cells "r,c" in every column.
    void AddTextRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            CGridRow row;
            for (int column = 0; column < grid->GetColumnCount(); ++column)
                row.SetValue(column, QStringLiteral("%1,%2").arg(i).arg(column));
            grid->InsertRow(grid->GetRowCount(), row, TRUE);
        }
    }
    /// The viewport as painted now.
    QImage Render() const
    {
        QImage image(grid->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        grid->viewport()->render(&image);
        return image;
    }

    std::unique_ptr<GridParentWindow> window;
    CGridCtrl* grid = nullptr;
};
