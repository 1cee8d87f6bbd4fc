// The model, the delegate and the two views inside CLayerListCtrl (used by its sources only).
#pragma once

#include "CLayerListCtrl.h"
#include "LayerListOwner.h"
#include "PaneListViews.h"

/// The rows of the list as an eight-column table; the list owns the rows.
class CLayerListCtrl::Model : public pane::ListModel<CLayerListCtrl> {
public:
    using ListModel::ListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class CLayerListCtrl::Delegate : public pane::ListDelegate<CLayerListCtrl> {
public:
    using ListDelegate::ListDelegate;
};

class CLayerListCtrl::ReportView : public pane::ListReportView<CLayerListCtrl> {
public:
    using ListReportView::ListReportView;
};

class CLayerListCtrl::IconView : public pane::ListIconView<CLayerListCtrl> {
public:
    using ListIconView::ListIconView;
};

template <class Call>
void CLayerListCtrl::Post(long layerId, Call call)
{
    pane::PostToOwner(this, layerId, call);
}

template <class Call>
void CLayerListCtrl::PostWithoutRow(Call call)
{
    pane::PostToOwnerWithoutRow(this, call);
}
