#pragma once

#include "Feature2dBase.h"
#include "Region2dFeature.h"

#include <gp_Pnt2d.hxx>

class HatchFormatBase;
class PatternHatchFormat;
class SolidHatchFormat;
class UserDefinedHatchFormat;

// A fill (type 32) of the area inside its outer region and outside its inner regions (the
// holes), solid, with a built-in style or with a user-defined pattern. The hatch owns its
// format, always of the class its hatch type names, and its regions. Its common colour, line
// type and width are those of the fill; the boundaries keep theirs in the regions.
class Hatch2dFeature : public Feature2dBase {
public:
    Hatch2dFeature();
    Hatch2dFeature(const Hatch2dFeature& other);
    Hatch2dFeature& operator=(const Hatch2dFeature& other);
    ~Hatch2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // int32 hatch type; from version 0x10050 the format record and the point, below it the old
    // format fields; the outer region's record, int32 inner count, the inner regions' records.
    // A hatch type outside 0 to 2 is a bad record.
    void Serialize(CArchive& ar, DWORD version) override;

    HatchFeatureType GetHatchType() const { return m_hatchType; }
    // A new type gets a new default format; the current type keeps the format and its values.
    int SetHatchType(HatchFeatureType type);
    // The format when the hatch is of that type, else null.
    SolidHatchFormat* GetSolidHatchFormat();
    const SolidHatchFormat* GetSolidHatchFormat() const;
    PatternHatchFormat* GetPatternHatchFormat();
    const PatternHatchFormat* GetPatternHatchFormat() const;
    UserDefinedHatchFormat* GetUserDefinedHatchFormat();
    const UserDefinedHatchFormat* GetUserDefinedHatchFormat() const;
    const HatchFormatBase* GetHatchFormat() const { return m_format; }

    Region2dFeature& GetOuterRegion() { return m_outerRegion; }
    const Region2dFeature& GetOuterRegion() const { return m_outerRegion; }
    // The region setters refuse (0) a region without edges and store copies.
    int SetOuterRegion(const Region2dFeature* region);
    int GetInnerRegionCount() const { return static_cast<int>(m_innerRegions.GetSize()); }
    // An index outside the inner regions raises CInvalidArgException.
    const Region2dFeature* GetInnerRegion(int index) const;
    int AddInnerRegions(const Region2dFeature* region);
    int SetInnerRegions(int index, const Region2dFeature* region);
    void RemoveAllInnerRegions();

    // The point inside the boundary from which the hatch was found.
    const gp_Pnt2d& GetPoint() const { return m_point; }
    int SetPoint(const gp_Pnt2d& point);

    // Over the outer and every inner region: the outer region's value, or 2 (display) or
    // 0x7FFF (numbers) when an inner region's differs. The setters check the value by the rule
    // of the common setters and store it in every region.
    int GetRegionDisplayMode() const;
    int SetRegionDisplayMode(int display);
    short GetRegionColorNo() const;
    int SetRegionColorNo(short colorNo);
    short GetRegionLineTypeNo() const;
    int SetRegionLineTypeNo(short lineTypeNo);
    short GetRegionLineWidthNo() const;
    int SetRegionLineWidthNo(short lineWidthNo);

    // 1 when the outer and every inner region pass IsValidConnection.
    int IsValidRegion() const;

private:
    static HatchFormatBase* CreateFormat(HatchFeatureType type);
    Region2dFeature* InnerAt(int index) const;
    void ReadOldFormatFields(CArchive& ar, DWORD version);
    template <class Get>
    short CommonRegionNumber(Get get) const;

    HatchFeatureType m_hatchType;
    HatchFormatBase* m_format;
    Region2dFeature m_outerRegion;
    CPtrArray m_innerRegions;
    gp_Pnt2d m_point;
};
