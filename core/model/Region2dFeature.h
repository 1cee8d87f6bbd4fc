#pragma once

#include "Feature2dBase.h"
#include "Feature2dList.h"

// A closed boundary (type 33): edges that run end to end and close, held as the region's own
// copies. Edges are lines, polylines, arcs, elliptic arcs and B-spline curves, or one circle
// or ellipse alone. Regions are the boundaries of hatches and never enter a drawing alone.
class Region2dFeature : public Feature2dBase {
public:
    Region2dFeature();
    // Copies the common part, the attributes, the edges and the display flag.
    Region2dFeature(const Region2dFeature& other);
    Region2dFeature& operator=(const Region2dFeature& other);
    ~Region2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // int32 edge count, each edge's int32 type code and record, then the display byte (from
    // version 0x10002). An edge that AddFeature refuses is a bad record.
    void Serialize(CArchive& ar, DWORD version) override;

    // Appends a copy without attributes and returns its index; -1 for a type the rule refuses.
    int AddFeature(const Feature2dBase* feature);
    int GetFeatureCount() const { return m_edges.GetFeatureSize(); }
    // An index outside the edges raises CInvalidArgException.
    const Feature2dBase* GetFeature(int index) const { return m_edges.GetFeature(index); }
    void DeleteAllFeatures() { m_edges.RemoveAllFeatures(); }

    int IsDisplay() const { return m_display; }
    // Stores 1 for any non-zero value.
    void SetDisplay(int display) { m_display = display ? 1 : 0; }

    // 1 when the edges form one closed loop that does not cross itself.
    int IsValidConnection() const;

private:
    Feature2dList m_edges;
    BYTE m_display;
};
