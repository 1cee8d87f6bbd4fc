#pragma once

#include "Graphic2dBase.h"
#include "Graphic2dDataList.h"

/// A closed outline: its edge primitives in boundary order and whether the outline itself is
/// drawn. A region is drawn only as part of a hatch; on its own it draws nothing.
class Graphic2dRegion : public Graphic2dBase {
public:
    Graphic2dRegion();
    Graphic2dRegion(const Graphic2dRegion&) = delete;
    Graphic2dRegion& operator=(const Graphic2dRegion&) = delete;
    ~Graphic2dRegion() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataRegion; }
    using Graphic2dBase::Copy;
    /// Replaces the edges by copies of the source's; copies the display flag.
    void Copy(const Graphic2dRegion* source);

    /// Raises CInvalidArgException for an index outside the edges.
    Graphic2dBase* GetAt(int index) const { return m_edges.GetAt(index); }
    int GetSize() const { return m_edges.GetSize(); }

    Graphic2dDataList m_edges;
    bool m_display;
};
