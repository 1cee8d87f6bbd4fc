// The property object of a layer or a layer group.
#pragma once

#include "FeaturePropertyBase.h"

class LayerFeatureTable;

/// The rows of one layer or layer group of a document's layer table (kind 2), bound by id (-1
/// the root group). A layer shows its name, state, colour, line type, line width, hidden and
/// print flags and display order; a group its name (not the root) and, while any layer lies
/// below it, the values all those layers share, left empty where they differ. An edit of a
/// group reaches every layer below it through the document's setters.
class LayerFeatureProperty : public FeaturePropertyBase {
    DECLARE_DYNCREATE(LayerFeatureProperty)

public:
    enum : WORD {
        RowLayerName = 89,
        RowGroupName = 90,
        RowState = 91,
        RowColor = 92,
        RowLineType = 93,
        RowLineWidth = 94,
        RowHide = 95,
        RowPrint = 96,
        RowDisplayOrder = 97,
    };

    /// Unbound: layer id -1, no document.
    LayerFeatureProperty();
    LayerFeatureProperty(Draw2dDocument* document, long layerId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    int IsShapeProperty() const override { return 0; }
    /// Another layer object of the same document and layer id.
    int IsSameTarget(const FeaturePropertyBase* other) const override;
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;
    int CheckNotify(const NotifyInfoBase* notice) override;

    Draw2dDocument* GetDocument() const { return m_document; }
    long GetLayerID() const { return m_layerID; }

private:
    /// The table when the bound layer or group is in it, else null.
    const LayerFeatureTable* GetTable() const;
    /// Whether the bound layer or group has the row now.
    int HasRow(const LayerFeatureTable& table, WORD rowId) const;

    Draw2dDocument* m_document;
    long m_layerID;
};
