// The default colour, line-type and line-width tables of new drawings.
#pragma once

#include "Mfc.h"

class ColorFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;

/// The built-in style tables that every new document takes over. Empty (null tables) until
/// InitializeDefaults; the application fills it once at start-up.
class DrawEnvironment : public CObject {
    DECLARE_DYNCREATE(DrawEnvironment)
public:
    DrawEnvironment() = default;
    ~DrawEnvironment() override;
    DrawEnvironment(const DrawEnvironment&) = delete;
    DrawEnvironment& operator=(const DrawEnvironment&) = delete;

    /// Replaces the three tables, in the order colour, line type, line width, by new ones
    /// filled with the built-ins.
    void InitializeDefaults();

    const ColorFeatureTable* GetColorTable() const { return m_colorTable; }
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_lineTypeTable; }
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_lineWidthTable; }

private:
    ColorFeatureTable* m_colorTable = nullptr;
    LineTypeFeatureTable* m_lineTypeTable = nullptr;
    LineWidthFeatureTable* m_lineWidthTable = nullptr;
};
