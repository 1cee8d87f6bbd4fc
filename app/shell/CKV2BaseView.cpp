#include "CKV2BaseView.h"

CKV2BaseView::CKV2BaseView(QWidget* parent)
    : QWidget(parent)
{
}

CKV2BaseView::~CKV2BaseView() = default;

CKV2TabView* CKV2BaseView::GetTabView() const
{
    // No document window holds its pages in a tab view yet.
    return nullptr;
}
