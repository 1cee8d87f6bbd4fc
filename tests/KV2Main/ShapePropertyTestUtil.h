// The real shape property objects in a property bar over a document with a drawing view: the
// bar hears every notice of the document, as the main frame relays them, and its command
// manager's active view decides the paper conversion of setting rows.
#pragma once

#include "DrawCommandTestUtil.h"
#include "PropertyListTestUtil.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "CFeaturePropertyListWnd.h"
#include "CPropertyBar.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeaturePropertyBase.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "NotifyInfo.h"
#include "PartDrawing2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <memory>
#include <utility>
#include <vector>

namespace shapepropertytest {

// Builds small 2D features, stores them in a document and drives a property bar over them. The
// Make functions give features in memory; Add stores one and yields its record id, which Show
// turns into property objects for the bar. Row and RowItem then read what the bar's list holds,
// while Edit and Type hand the bar notices as if its list had sent them. Notices of the document
// come back through Relay, which logs those about features before the bar hears them, so a test
// can check the stored feature, the rows and the log after one action.
inline TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d sequence;
    for (const gp_Pnt2d& point : points)
        sequence.Append(point);
    return sequence;
}

/// A polyline through the points.
inline Polyline2dFeature MakePolyline(std::initializer_list<gp_Pnt2d> points)
{
    Polyline2dFeature polyline;
    polyline.SetPointArray(Points(points));
    return polyline;
}

/// A quadratic B-spline on the poles, with open uniform knots.
inline BSplineCurve2dFeature MakeBSpline(std::initializer_list<gp_Pnt2d> poles)
{
    BSplineCurve2dFeature spline;
    spline.SetDegree(2);
    spline.SetPointArray(Points(poles));
    TColStd_SequenceOfReal weights;
    // One equal weight for each pole, so the curve is not rational and its shape depends on poles
    // and knots alone.
    for (size_t i = 0; i < poles.size(); ++i)
        weights.Append(1.0);
    spline.SetWeights(weights);
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger multiplicities;
    // The pole count must match the points set above: for degree 2 the multiplicities of an open
    // knot vector add up to the poles plus 3. The four poles used in MakeFeature need 3 + 1 + 3 =
    // 7.
    GeometryTool::CreateOpenUniformKnot(2, static_cast<int>(poles.size()), 0, knots, multiplicities);
    spline.SetKnots(knots, multiplicities);
    return spline;
}

/// A small valid feature of the type: 1 to 7, 9 to 13.
inline std::unique_ptr<Feature2dBase> MakeFeature(FeatureType type)
{
    switch (type) {
    case FeatureTypePointMarker: {
        auto marker = std::make_unique<PointMarker2dFeature>();
        marker->SetPoint(gp_Pnt2d(1, 2));
        marker->SetSize(2);
        return marker;
    }
    case FeatureTypeLine: {
        auto line = std::make_unique<Line2dFeature>();
        line->SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        return line;
    }
    case FeatureTypePolyline:
        return std::make_unique<Polyline2dFeature>(MakePolyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}));
    case FeatureTypeCircle: {
        auto circle = std::make_unique<Circle2dFeature>();
        circle->SetRadius(5);
        return circle;
    }
    case FeatureTypeArc: {
        auto arc = std::make_unique<Arc2dFeature>();
        arc->SetRadius(5);
        arc->SetAngle(0, 90);
        return arc;
    }
    case FeatureTypeEllipse: {
        auto ellipse = std::make_unique<Ellipse2dFeature>();
        // Unequal radii, so that swapping the two would show.
        ellipse->SetRadius(10, 5);
        return ellipse;
    }
    case FeatureTypeEllipseArc: {
        auto arc = std::make_unique<EllipseArc2dFeature>();
        arc->SetRadius(10, 5);
        arc->SetStartEndAngle(0, 90);
        return arc;
    }
    case FeatureTypeBSplineCurve:
        return std::make_unique<BSplineCurve2dFeature>(MakeBSpline({gp_Pnt2d(0, 0), gp_Pnt2d(5, 5), gp_Pnt2d(10, 0), gp_Pnt2d(15, 5)}));
    case FeatureTypeText: {
        auto text = std::make_unique<Text2dFeature>();
        text->SetText(CString("A"));
        return text;
    }
    case FeatureTypeInfiniteLine:
        // This type and the next two are returned as constructed; a test that depends on their
        // position or direction must set it itself.
        return std::make_unique<InfiniteLine2dFeature>();
    case FeatureTypeSemiInfiniteLine:
        return std::make_unique<SemiInfiniteLine2dFeature>();
    case FeatureTypeArrow:
        return std::make_unique<Arrow2dFeature>();
    // Type 8 and unknown values end here; AddFeature reports the null as a failure and returns -1.
    default:
        return nullptr;
    }
}

// Fixture that joins a bar to the document and command manager inherited from the base. The bar is
// a member of this class, so it is destroyed before the inherited document, and the destructor has
// to cut the link between them first.
class ShapePropertyTest : public drawcommandtest::DrawCommandTest {
protected:
    ShapePropertyTest()
        : bar(QStringLiteral("プロパティ"))
    {
        bar.SetCommandManager(manager.get());
        doc.SetNotifyFunction(Relay, this);
        // The bar is told of its document by a notice handed straight to it, not through Relay, so
        // this adds nothing to featureNotices.
        UpdatedDocumentInfo bind;
        bind.m_document = &doc;
        bar.OnDocumentNotice(nullptr, &bind);
    }
    ~ShapePropertyTest() override
    {
        // Unhooked first, because Relay holds a plain pointer to this object and later notices of
        // the document would reach a bar that is already gone. The bar is then emptied and pending
        // deletions run while the document still exists.
        doc.SetNotifyFunction(nullptr, nullptr);
        bar.SetProperty(nullptr, 0);
        WidgetProcessEvents();
    }

    static void WidgetProcessEvents()
    {
        // Without a running event loop processEvents leaves deferred deletions queued, so they are
        // sent explicitly. Handling them can post further events, hence several rounds; a chain
        // longer than three would stay pending.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The frame's relay: every notice goes to the bar; feature notices are noted (kind, code,
    // record).
    static int Relay(NotifyInfoBase* notice, void* user)
    {
        auto* test = static_cast<ShapePropertyTest*>(user);
        // The kind is tested before the cast because static_cast does not check the type at run
        // time.
        if (notice->m_kind == NotifyInfoKindFeature) {
            const auto* feature = static_cast<const UpdatedFeatureInfo*>(notice);
            test->featureNotices.emplace_back(feature->m_code, feature->m_recordID);
        }
        // Passed on after logging, so if the bar's reaction causes further notices, the log still
        // keeps the order in which they were sent. The bar's own answer is not returned.
        test->bar.OnDocumentNotice(nullptr, notice);
        return 1;
    }

    /// Stores the feature on the layer in the drawing (the active one by default).
    int Add(Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        // This changes the caller's feature: a layer it had before is overwritten.
        feature.SetLayerID(layer);
        const int id = doc.AddFeature(&feature, drawing != nullptr ? drawing : doc.GetActiveDrawingFeature(), 0);
        EXPECT_GT(id, 0);
        return id;
    }
    int AddFeature(FeatureType type, const DrawingFeatureBase* drawing = nullptr)
    {
        // The feature made here is freed on return; callers go on with the record id.
        std::unique_ptr<Feature2dBase> feature = MakeFeature(type);
        EXPECT_NE(feature, nullptr) << "type " << type;
        return feature != nullptr ? Add(*feature, drawing) : -1;
    }
    /// A part drawing of the scale numerator / denominator in X and Y.
    const DrawingFeatureBase* AddPart(const char* name, double denominatorX, double denominatorY)
    {
        const int id = doc.AddPartDrawingFeature(name);
        EXPECT_NE(id, -1);
        // The flag after the X denominator is 1 only when the denominators differ: 10 and 10 pass
        // 0, 10 and 20 pass 1.
        EXPECT_EQ(doc.SetPartDrawingScale(CString(name), 1, denominatorX, denominatorX != denominatorY ? 1 : 0, 1, denominatorY, 0), 1);
        return doc.GetDrawingFeatureByID(id);
    }

    /// Shows fresh objects of the records in the bar (the bar takes them over).
    int Show(std::initializer_list<int> ids)
    {
        CPtrArray objects;
        for (int id : ids) {
            FeaturePropertyBase* property = FeaturePropertyBase::CreateFeatureProperty(&doc, id);
            EXPECT_NE(property, nullptr) << "record " << id;
            // A record without a property object fails the test but is left out of the array, so
            // the others are still shown.
            if (property != nullptr)
                objects.Add(property);
        }
        const int result = bar.SetProperties(objects, 0, 0);
        // On 0 the bar has not taken the objects and they are deleted here; otherwise they must
        // not be touched again. The array holds untyped pointers, so the cast is needed for the
        // destructors to run.
        if (!result) {
            for (INT_PTR i = 0; i < objects.GetSize(); ++i)
                delete static_cast<FeaturePropertyBase*>(objects.GetAt(i));
        }
        return result;
    }

    CFeaturePropertyListWnd& List() { return *bar.GetList(); }
    // Reads the rows as they stand; unlike RowItem it does not carry out a pending refresh first.
    std::vector<int> RowIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < List().GetRowCount(); ++i)
            ids.push_back(List().GetRow(i)->GetItem()->GetId());
        return ids;
    }
    int RowIndex(int rowId)
    {
        for (int i = 0; i < List().GetRowCount(); ++i) {
            if (List().GetRow(i)->GetItem()->GetId() == rowId)
                return i;
        }
        return -1;
    }
    /// The shown item of the row (after the pending refresh), or null.
    const ParameterItemBase* RowItem(int rowId)
    {
        // The refresh comes before the search because it can change which rows exist and where
        // they are.
        List().OnIdleUpdate();
        const int index = RowIndex(rowId);
        return index < 0 ? nullptr : List().GetRow(index)->GetItem();
    }
    // Gives null both for a missing row and for an item of another type, but only the missing row
    // is reported here, so check the pointer before using it.
    template <class Item>
    const Item* Row(int rowId)
    {
        const ParameterItemBase* item = RowItem(rowId);
        EXPECT_NE(item, nullptr) << "row " << rowId;
        return dynamic_cast<const Item*>(item);
    }

    /// The list's new-value notice for the row with its item changed by `change`: the bar's
    /// answer (1 when every object took it).
    template <class Item, class Change>
    int Edit(int rowId, Change change)
    {
        const int index = RowIndex(rowId);
        EXPECT_GE(index, 0) << "row " << rowId;
        if (index < 0)
            return -1;
        // Row and item are both cloned, so the change never touches the list's own row; what the
        // list shows afterwards is the bar's doing.
        std::unique_ptr<PropertyListItem> copy(List().GetRow(index)->Clone());
        std::unique_ptr<ParameterItemBase> item(copy->GetItem()->Clone());
        auto* typed = dynamic_cast<Item*>(item.get());
        EXPECT_NE(typed, nullptr) << "row " << rowId;
        if (typed == nullptr)
            return -1;
        change(*typed);
        copy->SetItem(item.get());
        PropertyListNotifyInfo info;
        info.header = {&List(), CPropertyBar::ListId, PropertyListNotifyNewValue};
        info.rowIndex = index;
        // Points to the local clone, which lives only until this method returns.
        info.row = copy.get();
        return bar.OnPropertyListNotify(info);
    }
    /// Text typed into the row's editor.
    int Type(int rowId, const char* text)
    {
        PropertyListNotifyInfo info;
        info.header = {&List(), CPropertyBar::ListId, PropertyListNotifyTypedText};
        info.rowIndex = RowIndex(rowId);
        EXPECT_GE(info.rowIndex, 0) << "row " << rowId;
        if (info.rowIndex < 0)
            return -1;
        // Here the list's own row is passed, unchanged, and the typed text travels beside it, so
        // turning the text into a value is left to the receiver.
        info.row = List().GetRow(info.rowIndex);
        info.text = CStringFromUtf8(text);
        return bar.OnPropertyListNotify(info);
    }

    template <class F>
    const F& FeatureOf(int id)
    {
        // A missing record and a record of another type both end as null and give the same
        // failure.
        const auto* feature = dynamic_cast<const F*>(doc.GetFeature(id));
        EXPECT_NE(feature, nullptr);
        // Static because a reference to it is returned; a failed lookup lets the test continue on
        // a default feature instead of a null reference.
        static const F none;
        return feature != nullptr ? *feature : none;
    }

    CPropertyBar bar;
    // Nothing in the fixture clears this, so a test interested in one action clears it just
    // before.
    std::vector<std::pair<int, int>> featureNotices;
};

} // namespace shapepropertytest
