// The record of a change of the document's layer table.
#pragma once

#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "OperationInfoBase.h"

/// Kinds 0 to 5 keep one layer's entry before its state, hidden flag, colour, line type,
/// line width or printable flag changed; kind 6 the whole table. Undo and redo exchange the
/// kept values with the document's through its layer setters.
class LayerTableOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(LayerTableOperationInfo)
public:
    enum : int {
        KindState = 0,
        KindHide = 1,
        KindColor = 2,
        KindLineType = 3,
        KindLineWidth = 4,
        KindPrintable = 5,
        KindTable = 6,
    };

    LayerTableOperationInfo();
    ~LayerTableOperationInfo() override;
    LayerTableOperationInfo& operator=(const LayerTableOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    /// Kinds 0 to 5: the entry as it was, which names the layer by its id.
    void SetLayerOperation(int kind, const LayerFeature& layer);
    void SetTableOperation(const LayerFeatureTable& table);

    /// 0, with the record unchanged, when the document refuses the kept value, and for a kind
    /// outside 0 to 6.
    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetKind() const { return m_kind; }
    const LayerFeatureTable& GetTable() const { return m_table; }
    const LayerFeature& GetLayer() const { return m_layer; }

protected:
    int Exchange(Draw2dDocument* document);
    int ExchangeLayer(Draw2dDocument* document);
    int ExchangeTable(Draw2dDocument* document);

    int m_kind;
    LayerFeatureTable m_table;
    LayerFeature m_layer;
};
