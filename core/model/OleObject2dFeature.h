#pragma once

#include "Feature2dBase.h"
#include "FeatureFrame.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

class CKV2OleClientItem;

// An embedded object placed in a frame (type 90), shown through its client item, optionally
// on a filled background. The feature points to its item but does not own it: copies share
// it, and the document and its undo history release it (or DeleteContainerItem does).
class OleObject2dFeature : public Feature2dBase {
public:
    OleObject2dFeature();
    OleObject2dFeature(const OleObject2dFeature& other);
    OleObject2dFeature& operator=(const OleObject2dFeature& other);
    ~OleObject2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // x, y, int32 alignment, width, height, angle, byte background mode, WORD back colour
    // number, int32 back colour, then the item as a serialised object. An item of a class not
    // derived from CKV2OleClientItem raises CArchiveException.
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetPoint() const { return m_frame.point; }
    int SetPoint(const gp_Pnt2d& point);
    LocateAlignment GetAlignment() const { return m_frame.alignment; }
    // Refuses a value outside 0 to 8.
    int SetAlignment(LocateAlignment alignment);
    double GetWidth() const { return m_frame.width; }
    double GetHeight() const { return m_frame.height; }
    // Refuse sizes below 1e-7.
    int SetWidth(double width);
    int SetHeight(double height);
    double GetAngle() const { return m_frame.angle; }
    // Stores the angle brought into [0, 360).
    int SetAngle(double angle);
    // The frame's outline: five points from the lower-left corner round and back.
    int GetBounds(TColgp_SequenceOfPnt2d& outline) const;

    int GetBackgroundMode() const { return m_backgroundMode; }
    // Stores 1 for any value but 0.
    int SetBackgroundMode(int mode);
    short GetBackColorNo() const { return m_backColorNo; }
    // Refuses a number above 256.
    int SetBackColorNo(short colorNo);
    COLORREF GetBackColor() const { return m_backColor; }
    int SetBackColor(COLORREF color);

    CKV2OleClientItem* GetContainerItem() const { return m_containerItem; }
    int SetContainerItem(CKV2OleClientItem* item);
    // Deletes the item (unlisted from its document and freed); 0 without an item.
    int DeleteContainerItem();

private:
    FeatureFrame m_frame;
    BYTE m_backgroundMode;
    short m_backColorNo;
    COLORREF m_backColor;
    CKV2OleClientItem* m_containerItem;
};
