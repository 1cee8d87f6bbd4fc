/*
 * Holds the sheet's size type, orientation and sides, and keeps them in step when one of them is
 * set. A standard type looks its sides up in a table, a new orientation may swap the sides, and
 * free sides decide both orientation and type. Copying and archiving move the four values as they
 * are, without deriving any of them again.
 */
#include "Paper2dFeature.h"

#include "Tolerance.h"

#include <utility>

IMPLEMENT_DYNCREATE(Paper2dFeature, DrawingFeatureBase)

namespace {

// One row of the table below. The rows are indexed by PaperSizeType, so their order must match the
// enum values 0 to 4.
struct SheetSize {
    double longSide;
    double shortSide;
};

// A0 to A4 in millimetres.
constexpr SheetSize kSheetSizes[] = {{1189.0, 841.0}, {841.0, 594.0}, {594.0, 420.0}, {420.0, 297.0}, {297.0, 210.0}};

} // namespace

Paper2dFeature::Paper2dFeature()
    : DrawingFeatureBase(DrawingTypePaper),
      m_sizeType(PaperSizeA3),
      m_orientType(PaperOrientLandscape),
      m_width(420.0),
      m_height(297.0)
{
}

Paper2dFeature::~Paper2dFeature() = default;

void Paper2dFeature::GetPaperSize(double& width, double& height) const
{
    width = m_width;
    height = m_height;
}

int Paper2dFeature::GetPaperSize(PaperSizeType type, PaperOrientType orient, double& width, double& height)
{
    // Cleared first so that the failing returns leave 0 x 0. The range check below also keeps
    // PaperSizeUser, 5, from indexing past the five rows.
    width = 0.0;
    height = 0.0;
    if (type < PaperSizeA0 || type > PaperSizeA4)
        return 0;
    const SheetSize& size = kSheetSizes[type];
    if (orient == PaperOrientPortrait) {
        width = size.shortSide;
        height = size.longSide;
    } else if (orient == PaperOrientLandscape) {
        width = size.longSide;
        height = size.shortSide;
    } else {
        return 0;
    }
    return 1;
}

int Paper2dFeature::SetPaperSizeType(PaperSizeType type)
{
    if (type < PaperSizeA0 || type > PaperSizeUser)
        return 0;
    m_sizeType = type;
    // The lookup writes straight into the members: A4 in portrait gives 297 x 210 turned to 210 x
    // 297.
    if (type != PaperSizeUser)
        GetPaperSize(type, m_orientType, m_width, m_height);
    return 1;
}

int Paper2dFeature::SetOrientType(PaperOrientType orient)
{
    if (orient != PaperOrientPortrait && orient != PaperOrientLandscape)
        return 0;
    m_orientType = orient;
    // Strict comparisons leave a square sheet alone. A 420 x 297 sheet set to portrait becomes 297
    // x 420, and setting portrait again changes nothing.
    if ((orient == PaperOrientPortrait && m_width > m_height) || (orient == PaperOrientLandscape && m_height > m_width))
        std::swap(m_width, m_height);
    return 1;
}

int Paper2dFeature::SetPaperSize(double width, double height)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(width > 0.0 && width < MAX_LENGTH && height > 0.0 && height < MAX_LENGTH))
        return 0;
    m_width = width;
    m_height = height;
    // Equal sides keep the current orientation; 500 x 700 on a landscape sheet turns it to
    // portrait.
    if (m_orientType == PaperOrientPortrait && width > height)
        m_orientType = PaperOrientLandscape;
    else if (m_orientType == PaperOrientLandscape && height > width)
        m_orientType = PaperOrientPortrait;
    // Sides that match a standard sheet, such as 420 x 297, are also marked as user-defined.
    m_sizeType = PaperSizeUser;
    return 1;
}

void Paper2dFeature::CopyDrawingFeatureSetting(const DrawingFeatureBase* source)
{
    if (source == nullptr || source == this)
        return;
    DrawingFeatureBase::CopyDrawingFeatureSetting(source);
    if (const auto* paper = dynamic_cast<const Paper2dFeature*>(source)) {
        m_sizeType = paper->m_sizeType;
        m_orientType = paper->m_orientType;
        m_width = paper->m_width;
        m_height = paper->m_height;
    }
}

void Paper2dFeature::SerializeDrawingFeature(CArchive& ar, DWORD version)
{
    DrawingFeatureBase::SerializeDrawingFeature(ar, version);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_sizeType) << static_cast<int>(m_orientType) << m_width << m_height;
        return;
    }
    int sizeType = 0;
    int orientType = 0;
    ar >> sizeType >> orientType >> m_width >> m_height;
    m_sizeType = static_cast<PaperSizeType>(sizeType);
    m_orientType = static_cast<PaperOrientType>(orientType);
}
