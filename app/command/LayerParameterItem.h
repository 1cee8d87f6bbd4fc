#pragma once

#include "ParameterItemBase.h"

class Draw2dDocument;

/// A layer id of a document. The document (not owned) lists the layers to the property list's
/// picker, which also reads the list mode; ids compare exactly.
class LayerParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(LayerParameterItem)

public:
    LayerParameterItem();
    LayerParameterItem(const LayerParameterItem& other);
    ~LayerParameterItem() override;

    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// 0 when empty, else 1 and the layer id.
    int GetLayerId(int& layerId) const;
    /// Stores the id and fills the item; 1.
    int SetLayerId(int layerId);

    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    WORD GetListMode() const { return m_listMode; }
    void SetListMode(WORD mode) { m_listMode = mode; }

private:
    Draw2dDocument* m_document;
    int m_layerId;
    WORD m_listMode;
};
