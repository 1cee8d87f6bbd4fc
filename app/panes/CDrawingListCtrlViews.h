// The model, the delegate and the two views inside CDrawingListCtrl (used by its sources only).
#pragma once

#include "CDrawingListCtrl.h"
#include "DrawingListOwner.h"
#include "PaneListViews.h"

/// The rows of the list as an seven-column table; the list owns the rows.
class CDrawingListCtrl::Model : public pane::ListModel<CDrawingListCtrl> {
public:
    using ListModel::ListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class CDrawingListCtrl::Delegate : public pane::ListDelegate<CDrawingListCtrl> {
public:
    using ListDelegate::ListDelegate;
};

class CDrawingListCtrl::ReportView : public pane::ListReportView<CDrawingListCtrl> {
public:
    using ListReportView::ListReportView;
};

class CDrawingListCtrl::IconView : public pane::ListIconView<CDrawingListCtrl> {
public:
    using ListIconView::ListIconView;
};

template <class Call>
void CDrawingListCtrl::Post(int drawingId, Call call)
{
    pane::PostToOwner(this, drawingId, call);
}

template <class Call>
void CDrawingListCtrl::PostWithoutRow(Call call)
{
    pane::PostToOwnerWithoutRow(this, call);
}
