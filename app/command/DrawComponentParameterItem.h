#pragma once

#include "ParameterItemBase.h"

class DrawComponent2dFeatureDefineTable;

/// A drawing-component definition id of a definition table (not owned).
class DrawComponentParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(DrawComponentParameterItem)

public:
    DrawComponentParameterItem();
    DrawComponentParameterItem(const DrawComponentParameterItem& other);
    ~DrawComponentParameterItem() override;

    /// Takes the other's definition table always, and its id: an empty item or one whose id
    /// is -1 empties this one (its own id stays).
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Same id and same table.
    int IsEqual(const ParameterItemBase* other) const override;

    /// Id -1 empties the item (the stored id stays); any other id is stored and fills it. 1.
    int SetDefineId(int defineId);
    /// 0 when empty, else 1 and the definition id.
    int GetDefineId(int& defineId) const;

    const DrawComponent2dFeatureDefineTable* GetDefineTable() const { return m_defineTable; }
    void SetDefineTable(const DrawComponent2dFeatureDefineTable* table) { m_defineTable = table; }

private:
    int m_defineId;
    const DrawComponent2dFeatureDefineTable* m_defineTable;
};
