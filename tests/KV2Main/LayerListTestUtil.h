// Shared pieces of the layer list tests: a recording owner, a list that counts what it renders
// and counts, mouse events with the button held, and the fixture over a small layer table.
#pragma once

#include "CLayerListCtrl.h"
#include "LayerListItem.h"
#include "LayerListOwner.h"
#include "TreeTestUtil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace layerlisttest {

/// Notes every call as a line: "current 0", "state 1 2", "color 2 5" …
class RecordingOwner : public LayerListOwner {
public:
    std::vector<std::string> calls;

    void OnLayerListCurrent(int row) override { Note("current", row); }
    void OnLayerListState(int row, int state) override { Note("state", row, state); }
    void OnLayerListHide(int row, int hide) override { Note("hide", row, hide); }
    void OnLayerListPrint(int row, int print) override { Note("print", row, print); }
    void OnLayerListSelectionChanged() override { calls.push_back("selection"); }
    void OnLayerListColor(int row, int colorNo) override { Note("color", row, colorNo); }
    void OnLayerListLineType(int row, int lineTypeNo) override { Note("linetype", row, lineTypeNo); }
    void OnLayerListLineWidth(int row, int lineWidthNo) override { Note("linewidth", row, lineWidthNo); }
    void OnLayerListDrop(int row, int position) override { Note("drop", row, position); }
    void OnLayerListColumnsResized() override { calls.push_back("columns"); }
    void OnLayerListEndLabelEdit(int row, const CString& text) override
    {
        calls.push_back("rename " + std::to_string(row) + " " + CStringToUtf8(text));
    }
    void OnLayerListDoubleClick(int row) override { Note("dblclick", row); }
    void OnLayerListFocus() override { calls.push_back("focus"); }

    /// The calls other than selection and focus reports, then forgets all.
    std::vector<std::string> Take()
    {
        std::vector<std::string> kept;
        for (const std::string& call : calls) {
            if (call != "selection" && call != "focus")
                kept.push_back(call);
        }
        calls.clear();
        return kept;
    }

private:
    void Note(const char* what, int row, int value) { calls.push_back(std::string(what) + " " + std::to_string(row) + " " + std::to_string(value)); }
    void Note(const char* what, int row) { calls.push_back(std::string(what) + " " + std::to_string(row)); }
};

/// A list that notes each layer image it is asked for (the ids, by range type) and each
/// layer it counts; images come back empty and counts as 10 + id.
class CountingList : public CLayerListCtrl {
public:
    using CLayerListCtrl::CLayerListCtrl;

    std::vector<std::vector<long>> images;
    std::vector<int> imageRanges;
    mutable std::vector<long> counted;

protected:
    QImage RenderLayerImage(const CDWordArray& layerIds, int rangeType, int, int) override
    {
        std::vector<long> ids;
        for (INT_PTR i = 0; i < layerIds.GetSize(); ++i)
            ids.push_back(static_cast<long>(layerIds[i]));
        images.push_back(ids);
        imageRanges.push_back(rangeType);
        return QImage();
    }
    int CountFeatures(long layerId) const override
    {
        counted.push_back(layerId);
        return 10 + static_cast<int>(layerId);
    }
};

/// A mouse event sent straight to the widget, with the buttons held that a user would hold.
inline void Mouse(QWidget* widget, QEvent::Type type, const QPoint& point, Qt::MouseButton button,
    Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

/// The layer table of treetest::LayerDocument, shown from the root group:
///   L1 (current), G1 { L2 (display only, colour 3, line type 2), G2 { L3 (hidden, colour 3) } },
///   L4 (not displayed, colour 5), G3 { G4 {} }
/// in a report list of 900 × 300 that has the keyboard focus.
class LayerListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g3 = doc.AddLayerGroup("G3", -1);
        g4 = doc.AddLayerGroup("G4", g3);
        doc.SetLayerColorNo(doc.l2, 3, 0);
        doc.SetLayerColorNo(doc.l3, 3, 0);
        doc.SetLayerLineTypeNo(doc.l2, 2, 0);
        doc.SetLayerColorNo(doc.l4, 5, 0);
        doc.ClearUndoRedoHistory();
        host = std::make_unique<QWidget>();
        host->resize(900, 300);
        list = new CountingList(host.get());
        list->setGeometry(0, 0, 900, 300);
        list->SetOwner(&owner);
        list->SetDocument(&doc);
        list->FillGroup(-1);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        list->setFocus();
        treetest::Pump();
        owner.calls.clear();
    }

    QWidget* Viewport() const { return list->GetView()->viewport(); }
    int RowOf(long id) const { return list->FindRow(id); }
    /// The centre of a row's part in the view shown.
    QPoint At(long id, int part) const { return list->GetPartRect(RowOf(id), part).center(); }

    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(Viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
        Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
        treetest::Pump();
    }
    /// Presses at from, moves past the drag distance to to and keeps the button down.
    void StartDrag(const QPoint& from, const QPoint& to)
    {
        Mouse(Viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(Viewport(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }
    void DragTo(const QPoint& point) { Mouse(Viewport(), QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton); }
    void Drop(const QPoint& point)
    {
        Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        treetest::Pump();
    }
    void SelectOnly(long id)
    {
        list->SelectOnly(id);
        treetest::Pump();
        owner.calls.clear();
    }

    treetest::LayerDocument doc;
    long g3 = -1, g4 = -1;
    RecordingOwner owner;
    std::unique_ptr<QWidget> host;
    CountingList* list = nullptr;
};

} // namespace layerlisttest
