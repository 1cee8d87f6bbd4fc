// One entry of the layer table: a layer or a layer group.
#pragma once

#include "Mfc.h"

/// The state value of a layer, computed from its state flags.
enum LayerFeatureState : int {
    LayerFeatureStateEditable = 0,    // "編集可能"
    LayerFeatureStateDisplayOnly = 1, // "表示のみ"
    LayerFeatureStateNotDisplay = 2,  // "表示しない"
    LayerFeatureStateNotUsed = 3,     // not displayed, bit 0 clear
};

/// A layer or a layer group of a `LayerFeatureTable`: id, parent, state flags, the colour,
/// line-type and line-width numbers that features on the layer inherit, display order, name
/// and, for a group, the ids of its children in their order.
class LayerFeature : public CObject {
    DECLARE_DYNCREATE(LayerFeature)
public:
    // State flag bits.
    enum : int {
        StateUsed = 0x01,
        StateDisplay = 0x02,
        StateEditable = 0x04,
        StatePrintable = 0x08,
        StateHide = 0x10,
    };

    LayerFeature();
    LayerFeature(const LayerFeature& other);
    LayerFeature& operator=(const LayerFeature& other);
    ~LayerFeature() override;

    long GetLayerID() const { return m_layerID; }
    void SetLayerID(long id) { m_layerID = id; }
    long GetParentID() const { return m_parentID; }
    const CString& GetLayerName() const { return m_name; }
    void SetLayerName(const CString& name) { m_name = name; }
    short GetColorNo() const { return m_colorNo; }
    void SetColorNo(short no) { m_colorNo = no; }
    short GetLineTypeNo() const { return m_lineTypeNo; }
    void SetLineTypeNo(short no) { m_lineTypeNo = no; }
    short GetLineWidthNo() const { return m_lineWidthNo; }
    void SetLineWidthNo(short no) { m_lineWidthNo = no; }
    BOOL IsGroup() const { return m_group; }
    void SetGroup(BOOL group) { m_group = group ? TRUE : FALSE; }
    int GetLayerStateFlags() const { return m_stateFlags; }
    void SetLayerStateFlags(int flags) { m_stateFlags = flags; }
    long GetDisplayOrder() const { return m_displayOrder; }
    int GetChildLayerCount() const { return static_cast<int>(m_children.GetSize()); }

    BOOL IsHide() const { return (m_stateFlags & StateHide) ? TRUE : FALSE; }
    BOOL IsPrintable() const { return (m_stateFlags & StatePrintable) ? TRUE : FALSE; }
    BOOL IsUsed() const { return (m_stateFlags & StateUsed) ? TRUE : FALSE; }
    /// Hidden entries are neither displayed nor editable, whatever their other bits say.
    BOOL IsDisplay() const { return (m_stateFlags & StateDisplay) && !(m_stateFlags & StateHide); }
    BOOL IsEditable() const { return (m_stateFlags & StateEditable) && !(m_stateFlags & StateHide); }
    void SetHide(BOOL hide);
    void SetPrintable(BOOL printable);

    LayerFeatureState GetLayerState() const;
    /// 1 when the state is one of the four values (3 only clears bit 0), else 0.
    int SetLayerState(LayerFeatureState state);

    void Serialize(CArchive& ar) override;

private:
    friend class LayerFeatureTable;
    friend CArchive& operator<<(CArchive& ar, const LayerFeature& layer);

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    long m_layerID;
    long m_parentID;
    BOOL m_group;
    int m_stateFlags;
    short m_colorNo;
    int m_reserved1; // stored and copied, never interpreted
    short m_lineTypeNo;
    short m_lineWidthNo;
    double m_reserved2; // stored and copied, never interpreted
    long m_displayOrder;
    CString m_name;
    CDWordArray m_children;
};

/// The layer record, as arrays of entries write and read their elements.
CArchive& operator<<(CArchive& ar, const LayerFeature& layer);
CArchive& operator>>(CArchive& ar, LayerFeature& layer);
