#include "CKV2Doc.h"

#include "CKV2App.h"
#include "ColorFeatureTable.h"
#include "Draw2dDocument.h"
#include "DrawEnvironment.h"
#include "LayerFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"

IMPLEMENT_DYNCREATE(CKV2Doc, COleServerDoc)

CKV2Doc::CKV2Doc()
    : m_drawingModel(std::make_unique<Draw2dDocument>(this))
{
}

CKV2Doc::~CKV2Doc()
{
    m_drawingModel->SetNotifyFunction(nullptr, nullptr);
}

const DrawEnvironment* CKV2Doc::GetDrawEnvironment()
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetDrawEnvironment() : nullptr;
}

BOOL CKV2Doc::OnNewDocument()
{
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    Draw2dDocument* model = m_drawingModel.get();
    model->SetNotifyFunction(nullptr, nullptr);
    model->InitDocument();
    ApplyDefaultTables();

    const int partID = model->AddPartDrawingFeature(nullptr);
    if (const DrawingFeatureBase* part = model->GetDrawingFeatureByID(partID))
        model->ActivateDrawingFeature(part, 0);
    const long layerID = model->AddLayer(-1, nullptr, LayerFeatureStateEditable);
    model->SetCurrentLayerID(layerID, 1);

    SetModifiedFlag(FALSE);
    model->SetNotifyFunction(&CKV2Doc::NotifyCallback, this);

    m_viewInfo.DeleteAllViewInfo();
    m_viewInfo.AddViewInfo(ViewTypePaper, model->GetPaperFeatureID());
    m_viewInfo.AddViewInfo(ViewTypePartDrawing, partID);
    m_viewInfo.AddViewInfo(ViewTypeLayerList, -1);
    m_viewInfo.SetCurrentView(0);
    return TRUE;
}

void CKV2Doc::ApplyDefaultTables()
{
    Draw2dDocument* model = m_drawingModel.get();
    if (const DrawEnvironment* environment = GetDrawEnvironment()) {
        if (environment->GetColorTable())
            model->SetColorFeatureTable(environment->GetColorTable(), 1);
        if (environment->GetLineTypeTable())
            model->SetLineTypeFeatureTable(environment->GetLineTypeTable(), 1);
        if (environment->GetLineWidthTable())
            model->SetLineWidthFeatureTable(environment->GetLineWidthTable(), 1);
    }
    model->SetCurrentColorNo(0);
    model->SetCurrentLineTypeNo(0);
    model->SetCurrentLineWidthNo(0);
    if (const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID()))
        model->ActivateDrawingFeature(paper, 1);
}

void CKV2Doc::SetModifiedFlag(BOOL bModified)
{
    COleServerDoc::SetModifiedFlag(bModified);
    m_recoveryNeeded = bModified ? 1 : 0;
}

BOOL CKV2Doc::IsModified()
{
    return COleServerDoc::IsModified();
}

int CKV2Doc::GetTabViews(CPtrArray& tabViews) const
{
    // The document window shows a plain page until the tab view exists, so none is listed.
    tabViews.RemoveAll();
    return 0;
}

BOOL CKV2Doc::SaveRecoveryCopy()
{
    return FALSE;
}

BOOL CKV2Doc::SetRecoveryOrigin(const CString&, const CString&, const CString&)
{
    return FALSE;
}

void CKV2Doc::ApplyViewOptions(const ViewOptionChanges&)
{
    // The document window has no tab view yet, so no view takes them.
}

int CKV2Doc::NotifyCallback(NotifyInfoBase*, void*)
{
    return 0;
}
