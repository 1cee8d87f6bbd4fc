// A real document with a fixed-transform view and a command manager, for the drawing-command
// tests: commands start from their table ids and take values through the manager's setters.
#pragma once

#include "CommandTestUtil.h"

#include "CannedDialogService.h"
#include "Circle2dFeature.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "DeviceContext.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTypes.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "OperationHistoryManager.h"
#include "Paper2dFeature.h"
#include "SelectionManager.h"

#include <QImage>
#include <QPoint>
#include "ParameterItemBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace drawcommandtest {

using commandtest::FakeBar;
using commandtest::FakeDocument;
using commandtest::FakeDrawView;
using commandtest::FakeTabView;
using commandtest::FakeWindow;

// The undo history opened too.
class DrawTestDocument : public commandtest::TestDocument {
public:
    using Draw2dDocument::GetOperationHistoryManager;
};

// A window whose front buffer records what the feedback draws over the view.
class RecordingWindow : public FakeWindow {
public:
    RecordingWindow()
        : front(400, 300, QImage::Format_ARGB32_Premultiplied), dc(&front)
    {
        front.fill(Qt::white);
    }
    HDC GetDC() override { return &dc; }
    // The pixels drawn since the last call, which wipes the buffer.
    std::vector<QPoint> TakeDrawn()
    {
        std::vector<QPoint> drawn;
        for (int y = 0; y < front.height(); ++y)
            for (int x = 0; x < front.width(); ++x)
                if (front.pixel(x, y) != QColor(Qt::white).rgb())
                    drawn.emplace_back(x, y);
        front.fill(Qt::white);
        return drawn;
    }

    QImage front;
    DeviceContext dc;
};

// The cursor points set directly, as the pointer input sets them.
class PreviewCommandManager : public CommandManager {
public:
    using CommandManager::SetCursorPoints;
};

class DrawCommandTest : public ::testing::Test {
protected:
    DrawCommandTest()
    {
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        paper = doc.GetPaperFeature();
        documentSite.document = &doc;
        manager = std::make_unique<PreviewCommandManager>();
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~DrawCommandTest() override { manager.reset(); }

    CommandBase* Top() const { return manager->GetRunningCommand(); }
    int Point(int index, double x, double y) { return manager->SetPointParameter(index, gp_Pnt2d(x, y), 0, 0); }
    int Text(int index, const char* utf8) { return manager->SetParameterText(index, CStringFromUtf8(utf8)); }

    // The record ids of the live features of the drawing, in order.
    std::vector<int> FeatureIds(const DrawingFeatureBase* drawing = nullptr) const
    {
        if (drawing == nullptr)
            drawing = doc.GetActiveDrawingFeature();
        std::vector<int> ids;
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
            ids.push_back(drawing->GetFeatureRecordID(pos));
        return ids;
    }
    const Feature2dBase* OnlyFeature() const
    {
        const std::vector<int> ids = FeatureIds();
        return ids.size() == 1 ? doc.GetFeature(ids.front()) : nullptr;
    }
    int UndoSteps() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names);
    }
    // The name of the next step to undo.
    CString LastUndoName() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names) > 0 ? names[0] : CString("?");
    }
    int AddLine(const gp_Pnt2d& a, const gp_Pnt2d& b, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(a, b);
        line.SetLayerID(layer);
        return doc.AddFeature(&line, drawing ? drawing : doc.GetActiveDrawingFeature(), 0);
    }
    int AddCircle(const gp_Pnt2d& centre, double radius, const DrawingFeatureBase* drawing = nullptr)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(centre);
        circle.SetRadius(radius);
        circle.SetLayerID(layer);
        return doc.AddFeature(&circle, drawing ? drawing : doc.GetActiveDrawingFeature(), 0);
    }
    // The running command's preview with the cursor at the local point (and over the feature),
    // inside the view's feedback bracket: the pixels it drew.
    std::vector<QPoint> Preview(const gp_Pnt2d& cursor, int featureUnderCursor = -1)
    {
        gp_Pnt2d world;
        manager->ConvertPointLocalToWorld(cursor, world);
        manager->SetCursorPoints(world, cursor, featureUnderCursor);
        CPoint client;
        manager->ConvertPointWorldToClient(world, client);
        window.TakeDrawn();
        EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
        Top()->DrawPreview(client, world, cursor, 0);
        view->EndDrawTemporaryFeature();
        return window.TakeDrawn();
    }
    QPoint Client(const gp_Pnt2d& local) const
    {
        gp_Pnt2d world;
        manager->ConvertPointLocalToWorld(local, world);
        CPoint client;
        manager->ConvertPointWorldToClient(world, client);
        return QPoint(client.x, client.y);
    }
    // The drawn pixels run along the client segment from a to b and reach both ends.
    void ExpectSegment(const std::vector<QPoint>& drawn, const gp_Pnt2d& a, const gp_Pnt2d& b) const
    {
        ASSERT_FALSE(drawn.empty());
        const QPointF p(Client(a)), q(Client(b));
        const QPointF d = q - p;
        const double length = std::hypot(d.x(), d.y());
        ASSERT_GT(length, 2.0);
        double nearA = 1e9, nearB = 1e9;
        for (const QPoint& pixel : drawn) {
            const QPointF v = QPointF(pixel) - p;
            const double t = (v.x() * d.x() + v.y() * d.y()) / (length * length);
            const double off = std::abs(v.x() * d.y() - v.y() * d.x()) / length;
            EXPECT_LE(off, 2.0) << pixel.x() << ", " << pixel.y();
            EXPECT_GE(t * length, -2.0) << pixel.x() << ", " << pixel.y();
            EXPECT_LE(t * length, length + 2.0) << pixel.x() << ", " << pixel.y();
            nearA = std::min(nearA, std::hypot(pixel.x() - p.x(), pixel.y() - p.y()));
            nearB = std::min(nearB, std::hypot(pixel.x() - q.x(), pixel.y() - q.y()));
        }
        EXPECT_LE(nearA, 2.0);
        EXPECT_LE(nearB, 2.0);
    }
    int IsParameterEmpty(int index) const { return Top()->IsParameterEmpty(index); }
    int ItemId(int index) const { return Top()->GetParameterItemId(index); }

    DrawTestDocument doc;
    long layer = -1;
    const DrawingFeatureBase* paper = nullptr;
    FakeDocument documentSite;
    FakeBar bar;
    FakeTabView tab;
    FakeDrawView drawView;
    RecordingWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<PreviewCommandManager> manager;
};

// The manager's options by name.
class ReplayOptions : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        const auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    }
    std::map<std::string, int> values;
};

// The view site with the pointer over the view.
class PointerViewSite : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    int IsPointerOverView() const override { return 1; }
    Draw2dView* view = nullptr;
};

// Clicks, moves and keys at model points through the manager's pointer input, snapping off
// unless a test turns it on.
class PointerReplayTest : public DrawCommandTest {
protected:
    PointerReplayTest()
    {
        options.values = {{"SnapEnabled", 0}, {"SnapAngularEnabled", 0}, {"GridSnapMode", 0}};
        manager->SetOptions(&options);
        site.view = view.get();
        tab.drawView = &site;
    }

    CPoint At(double x, double y) const
    {
        const QPoint client = Client(gp_Pnt2d(x, y));
        return CPoint(client.x(), client.y());
    }
    void Click(double x, double y)
    {
        manager->OnLButtonDown(kLeftButton, At(x, y));
        manager->OnLButtonUp(0, At(x, y));
    }
    void DoubleClick(double x, double y) { manager->OnLButtonDblClk(kLeftButton, At(x, y)); }
    int PressEnter() { return manager->OnKeyDown(kEnterKey, 1, 0); }
    // The pixels the feedback drew for a move to the point.
    std::vector<QPoint> Move(double x, double y)
    {
        window.TakeDrawn();
        manager->OnMouseMove(0, At(x, y));
        return window.TakeDrawn();
    }
    void Click(const gp_Pnt2d& local) { Click(local.X(), local.Y()); }
    std::vector<QPoint> Move(const gp_Pnt2d& local) { return Move(local.X(), local.Y()); }
    // Drops the pointer's cross and aperture box about the cursor.
    std::vector<QPoint> WithoutCursorMarks(std::vector<QPoint> drawn, double x, double y) const
    {
        const QPoint cursor = Client(gp_Pnt2d(x, y));
        std::erase_if(drawn, [cursor](const QPoint& p) {
            return std::abs(p.x() - cursor.x()) <= kMarkReach && std::abs(p.y() - cursor.y()) <= kMarkReach;
        });
        return drawn;
    }
    static constexpr int kMarkReach = 24;
    static constexpr UINT kLeftButton = 0x1;
    static constexpr UINT kEnterKey = 13;

    ReplayOptions options;
    PointerViewSite site;
};

// The edit commands' fixture over DrawCommandTest or PointerReplayTest: messages go to canned
// dialogs, Start runs a command by its table id, Choose gives item 0 the features as a finished
// pick would, and the end cancels the running command before the dialogs go.
template <class Base>
class EditCommandFixture : public Base {
protected:
    EditCommandFixture() { DialogService::SetCurrent(&dialogs); }
    ~EditCommandFixture() override
    {
        this->manager->CancelAllCommands();
        DialogService::SetCurrent(nullptr);
    }

    void Start(UINT id) { ASSERT_EQ(this->manager->ExecuteCommand(id), 1) << id; }
    int Choose(const CDWordArray& ids)
    {
        FeatureGroupParameterItem group;
        group.CopyFrom(this->Top()->GetParameterItem(0));
        group.ReplaceIds(ids);
        return this->manager->SetParameterValue(0, &group, 1);
    }
    int Choose(std::initializer_list<int> ids)
    {
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        return Choose(list);
    }

    CannedDialogService dialogs;
};

// Selection groups as a selection test's cases give them: a record id and how it was picked.
using SelectionGroups = std::vector<std::pair<int, FeatureSelectShapeMode>>;

// Replaces the document's selection by the groups, each picked at (1, 0).
inline void SelectGroups(Draw2dDocument& doc, const SelectionGroups& groups)
{
    doc.GetSelectionManager()->UnselectAll(0);
    for (const auto& [id, mode] : groups) {
        TColgp_SequenceOfPnt2d points;
        points.Append(gp_Pnt2d(1, 0));
        doc.GetSelectionManager()->SelectFeature(id, mode, points, 0, 0);
    }
}

inline void ExpectLine(const Feature2dBase* feature, const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeLine);
    const auto* line = static_cast<const Line2dFeature*>(feature);
    EXPECT_NEAR(line->GetStartPoint().X(), start.X(), 1e-9);
    EXPECT_NEAR(line->GetStartPoint().Y(), start.Y(), 1e-9);
    EXPECT_NEAR(line->GetEndPoint().X(), end.X(), 1e-9);
    EXPECT_NEAR(line->GetEndPoint().Y(), end.Y(), 1e-9);
}

} // namespace drawcommandtest
