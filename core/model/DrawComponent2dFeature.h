#pragma once

#include "Feature2dBase.h"
#include "FeatureAttribute.h"

#include <gp_Pnt2d.hxx>

class DrawComponent2dFeatureDefine;

// A placed drawing component (type 71): the members of the definition of its id, scaled by
// scale X and scale Y (negative values mirror), turned by its angle (degrees) and moved to
// its origin, with its own attribute values (template ids, empty names). The link to the
// definition points into the document's definition table; it is not owned and not saved,
// made when the component enters a document and copied with the feature.
class DrawComponent2dFeature : public Feature2dBase {
public:
    DrawComponent2dFeature();
    DrawComponent2dFeature(const DrawComponent2dFeature& other);
    DrawComponent2dFeature& operator=(const DrawComponent2dFeature& other);
    ~DrawComponent2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // The shape bit copies origin, angle, scales, definition id and link; the attribute bit
    // the attribute values.
    void Copy(const Feature2dBase* source, WORD flags) override;
    // int32 definition id, origin x, origin y, angle, scale X, scale Y; from version 0x20000
    // the attribute values.
    void Serialize(CArchive& ar, DWORD version) override;

    long GetDefineID() const { return m_defineId; }
    // Stores the id; the link is made when the component enters a document.
    int SetDefineID(long id);
    const gp_Pnt2d& GetOrigin() const { return m_origin; }
    // 0 for a coordinate that is not finite.
    int SetOrigin(const gp_Pnt2d& origin);
    double GetAngle() const { return m_angle; }
    // Stored as given; 0 for an angle that is not finite.
    int SetAngle(double angle);
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    void GetScale(double& scaleX, double& scaleY) const
    {
        scaleX = m_scaleX;
        scaleY = m_scaleY;
    }
    // 0, and no change, when either magnitude is below 1e-7, at least 1e15 or not finite.
    int SetScale(double scaleX, double scaleY);
    static int IsValidScale(double scale);

    // The linked definition, null when not linked.
    const DrawComponent2dFeatureDefine* GetComponentDefine() const { return m_define; }

    const FeatureAttribute& GetDrawComponentAttribute() const { return m_values; }
    // 0, and no change, when an item has a negative id or two items share an id. Otherwise
    // keeps the items that have a value, each with an empty name, 1.
    int SetDrawComponentAttribute(const FeatureAttribute& values);

private:
    // Only the definition table makes links.
    friend class DrawComponent2dFeatureDefineTable;
    void SetComponentDefine(const DrawComponent2dFeatureDefine* define) { m_define = define; }

    int32_t m_defineId;
    gp_Pnt2d m_origin;
    double m_angle;
    double m_scaleX;
    double m_scaleY;
    FeatureAttribute m_values;
    const DrawComponent2dFeatureDefine* m_define;
};
