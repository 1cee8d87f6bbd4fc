// Groups and placed components entering the document: links to its definitions, checks
// against its tables.
#include "Draw2dDocument.h"

#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawGroup2dFeatureTable.h"
#include "DrawGroupTool.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"

int Draw2dDocument::AddDrawComponentFeature(DrawComponent2dFeature* component)
{
    return component && m_componentDefineTable->LinkDrawComponentFeature(component) ? 1 : 0;
}

int Draw2dDocument::AddDrawGroupFeature(DrawGroup2dFeature* group)
{
    return DrawGroupTool::AddDrawGroupFeature(group, *m_componentDefineTable, *m_hatchPatternTable);
}

int Draw2dDocument::RemoveDrawGroupFeature(const DrawGroup2dFeature* group)
{
    return DrawGroupTool::RemoveDrawGroupFeature(group, *m_groupTable);
}

void Draw2dDocument::CheckDrawGroupFeatureLayer(DrawGroup2dFeature* group)
{
    DrawGroupTool::CheckDrawGroupFeatureLayer(group, *m_layerTable);
}
