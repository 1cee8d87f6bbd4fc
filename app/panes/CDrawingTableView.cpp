#include "CDrawingTableView.h"

#include <QLabel>
#include <QVBoxLayout>

CDrawingTableView::CDrawingTableView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("部分図一覧"), this), 0, Qt::AlignCenter);
}

CDrawingTableView::~CDrawingTableView() = default;
