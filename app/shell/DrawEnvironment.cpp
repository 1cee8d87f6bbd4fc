/*
 * Owns the three default style tables; InitializeDefaults may run again, but pointers handed out
 * before are then invalid.
 */
#include "DrawEnvironment.h"

#include "ColorFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"

IMPLEMENT_DYNCREATE(DrawEnvironment, CObject)

DrawEnvironment::~DrawEnvironment()
{
    delete m_colorTable;
    delete m_lineTypeTable;
    delete m_lineWidthTable;
}

void DrawEnvironment::InitializeDefaults()
{
    delete m_colorTable;
    // Null while the new table is made, so an exception there cannot lead the destructor to delete
    // the old one twice.
    m_colorTable = nullptr;
    m_colorTable = new ColorFeatureTable;
    m_colorTable->InitializeColors();

    delete m_lineTypeTable;
    m_lineTypeTable = nullptr;
    m_lineTypeTable = new LineTypeFeatureTable;
    m_lineTypeTable->InitializeLineTypes();

    delete m_lineWidthTable;
    m_lineWidthTable = nullptr;
    m_lineWidthTable = new LineWidthFeatureTable;
    m_lineWidthTable->InitializeLineWidths();
}
