#include "CKV2BaseView.h"

#include "CKV2TabView.h"

CKV2BaseView::CKV2BaseView(QWidget* parent)
    : QWidget(parent)
{
}

CKV2BaseView::~CKV2BaseView() = default;

CKV2TabView* CKV2BaseView::GetTabView() const
{
    // A page stands in the tab window's page stack; the paper's drawing view one level deeper.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* tabView = qobject_cast<CKV2TabView*>(w))
            return tabView;
    }
    return nullptr;
}
