#pragma once

#include "FeatureAttribute.h"
#include "FeatureTypes.h"
#include "Mfc.h"

// The base of every drawing element: feature number, type, record id, colour, line type,
// line width, layer and the optional user attributes. A plain class owned through its
// virtual destructor. A component (type 71) never holds an attribute here.
class Feature2dBase {
public:
    // Copy flags of Copy and CopyObject.
    enum : WORD {
        CopyCommonPart = 1, // feature number, record id, colour, line type and width, layer
        CopyShape = 2,      // the class's own geometry and fields
        CopyAttributes = 4,
        CopyAllParts = 0xFFFF,
        CopyWithoutAttributes = 3,
    };

    virtual ~Feature2dBase();

    // A new object of the same class, filled by its Copy with this feature and the flags.
    virtual Feature2dBase* CopyObject(WORD flags) const = 0;
    // Copies what the flags select. Geometry is copied only from a source of the same class.
    virtual void Copy(const Feature2dBase* source, WORD flags);
    // Stores or loads the common record; overrides then store or load their own fields.
    virtual void Serialize(CArchive& ar, DWORD version);

    // A new default object of the class of the code; null for any code without a class.
    static Feature2dBase* CreateObject(FeatureType type);
    // Reads an int32 type code and the record of that feature; null for a storing archive.
    // An unknown code raises CArchiveException (generic).
    static Feature2dBase* CreateObject(CArchive& ar, DWORD version);

    int GetFeatureNo() const { return m_featureNo; }
    int SetFeatureNo(int featureNo);
    int GetRecordID() const { return m_recordID; }
    int SetRecordID(int recordID);
    FeatureType GetFeatureType() const { return m_featureType; }

    short GetColorNo() const { return m_colorNo; }
    int SetColorNo(short colorNo);
    COLORREF GetColor() const { return m_color; }
    int SetColor(COLORREF color);
    short GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(short lineTypeNo);
    short GetLineWidthNo() const { return m_lineWidthNo; }
    int SetLineWidthNo(short lineWidthNo);
    double GetLineWidth() const { return m_lineWidth; }
    int SetLineWidth(double lineWidth);
    int GetLayerID() const { return m_layerID; }
    int SetLayerID(int layerID);
    int IsLayerIDEmpty() const { return m_layerID == 0 ? 1 : 0; }
    void SetLayerIDEmpty() { m_layerID = 0; }

    int IsLayerColorNo() const { return m_colorNo == 0 ? 1 : 0; }
    int IsLayerLineTypeNo() const { return m_lineTypeNo == 0 ? 1 : 0; }
    int IsLayerLineWidthNo() const { return m_lineWidthNo == 0 ? 1 : 0; }
    int IsEqualColor(const Feature2dBase* other) const;
    int IsEqualLineWidth(const Feature2dBase* other) const;

    // Copies the common part, as copy flag 1.
    void CopyBase(const Feature2dBase* source);

    const FeatureAttribute* GetAttribute() const { return m_attribute; }
    int HasAttributes() const;
    int HasAttribute(const CString& name) const;
    // 0 without an attribute or with an empty one; else copies the items and the last issued
    // id into result.
    int GetAttribute(FeatureAttribute& result) const;
    // Refuses an empty name and two equal names (letter case counting); the stored items get
    // id -1.
    int SetAttribute(const FeatureAttribute& attribute);
    int CreateAttribute();
    int DeleteAttribute();
    // Makes this feature's attributes a copy of the source's (none when it has none).
    void CopyAttribute(const Feature2dBase* source);

protected:
    explicit Feature2dBase(FeatureType type);
    // Copies the common part and a deep copy of the attribute.
    Feature2dBase(const Feature2dBase& other);
    Feature2dBase& operator=(const Feature2dBase& other);

    int IsComponent() const { return m_featureType == FeatureTypeDrawComponent ? 1 : 0; }

private:
    int m_featureNo;
    FeatureType m_featureType;
    int m_recordID;
    short m_colorNo;
    COLORREF m_color;
    short m_lineTypeNo;
    short m_lineWidthNo;
    double m_lineWidth;
    int m_layerID;
    FeatureAttribute* m_attribute;
};
