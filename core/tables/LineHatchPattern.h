#pragma once

#include "HatchPatternBase.h"
#include "LineHatchPatternLineItem.h"

// A hatch pattern of up to 32 families of parallel lines (kind 0). Index errors of the item
// accessors raise CInvalidArgException.
class LineHatchPattern : public HatchPatternBase {
    DECLARE_DYNCREATE(LineHatchPattern)
public:
    enum : int {
        MaxLineItemCount = 32
    };

    LineHatchPattern();
    LineHatchPattern(const LineHatchPattern& other);
    LineHatchPattern& operator=(const LineHatchPattern& other);
    ~LineHatchPattern() override;

    int GetUserDefinedType() const override;
    HatchPatternBase* CopyObject() const override;
    // Id, name and items of another line pattern; only id and name of another kind.
    void Copy(const HatchPatternBase* other) override;
    // The base part, an int32 item count, the items. Loading replaces the items.
    void Serialize(CArchive& ar, DWORD version) override;
    int IsLineTypeNoUsed(short lineTypeNo) const override;

    // The new item's index, or -1 when the pattern holds 32 items.
    int AddLineItem(const LineHatchPatternLineItem& item);
    int SetLineItem(int index, const LineHatchPatternLineItem& item);
    void DeleteLineItem(int index);
    void DeleteAllLineItems();
    const LineHatchPatternLineItem* GetLineItem(int index) const;
    LineHatchPatternLineItem* GetLineItem(int index);
    int GetLineItemCount() const { return static_cast<int>(m_lineItems.GetSize()); }

    short GetLineColorNo(int index) const;
    int SetLineColorNo(int index, short colorNo);
    short GetLineTypeNo(int index) const;
    int SetLineTypeNo(int index, short lineTypeNo);
    short GetLineWidthNo(int index) const;
    int SetLineWidthNo(int index, short lineWidthNo);
    gp_Pnt2d GetLinePoint(int index) const;
    int SetLinePoint(int index, const gp_Pnt2d& point);
    double GetLineAngle(int index) const;
    int SetLineAngle(int index, double angle);
    double GetLineSpace(int index) const;
    int SetLineSpace(int index, double space);

private:
    CArray<LineHatchPatternLineItem, const LineHatchPatternLineItem&> m_lineItems;
};
