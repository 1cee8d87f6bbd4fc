#include "CLayerTableView.h"

#include <QLabel>
#include <QVBoxLayout>

CLayerTableView::CLayerTableView(QWidget* parent)
    : CKV2BaseView(parent)
{
    SetViewType(ViewTypeLayerList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("レイヤ一覧"), this), 0, Qt::AlignCenter);
}

CLayerTableView::~CLayerTableView() = default;

int CLayerTableView::SetThumbnailBackColor(COLORREF color)
{
    m_thumbnailBackColor = color;
    return 1;
}
