// The document's selection and what else names features by their record ids.
#include "Draw2dDocument.h"

#include "FeatureSpatialIndex.h"
#include "SelectionManager.h"

void Draw2dDocument::ResetRecordDependents()
{
    m_selectionManager->ResetSelection();
    m_spatialIndex->Clear();
}

void Draw2dDocument::BeginFeatureBulkLoad()
{
    m_spatialIndex->BeginBulkLoad();
}

void Draw2dDocument::EndFeatureBulkLoad()
{
    m_spatialIndex->EndBulkLoad();
}
