// The paper: the one drawing of a document whose coordinates are millimetres on the sheet.
#pragma once

#include "DrawingFeatureBase.h"

class Draw2dDocument;

// The standard sheet sizes and the user-defined one.
enum PaperSizeType : int32_t {
    PaperSizeA0 = 0,
    PaperSizeA1 = 1,
    PaperSizeA2 = 2,
    PaperSizeA3 = 3,
    PaperSizeA4 = 4,
    PaperSizeUser = 5,
};

// Portrait keeps the width not above the height, landscape not below.
enum PaperOrientType : int32_t {
    PaperOrientPortrait = 0,
    PaperOrientLandscape = 1,
};

/// The paper drawing (type 1): its size type, orientation, width and height in millimetres.
/// A new paper is A3 landscape, 420 x 297. Its conversions are the identity. The document
/// alone changes the paper through the protected setters.
class Paper2dFeature : public DrawingFeatureBase {
    DECLARE_DYNCREATE(Paper2dFeature)
    friend class Draw2dDocument;

public:
    Paper2dFeature();
    ~Paper2dFeature() override;

    PaperSizeType GetPaperSizeType() const { return m_sizeType; }
    PaperOrientType GetOrientType() const { return m_orientType; }
    void GetPaperSize(double& width, double& height) const;
    /// The standard size of types 0 to 4 in the orientation; 0 (and 0 x 0) for any other
    /// type or orientation.
    static int GetPaperSize(PaperSizeType type, PaperOrientType orient, double& width, double& height);

    void CopyDrawingFeatureSetting(const DrawingFeatureBase* source) override;
    void SerializeDrawingFeature(CArchive& ar, DWORD version) override;

protected:
    /// Types 0 to 4 take their standard size in the current orientation; 5 keeps the size.
    int SetPaperSizeType(PaperSizeType type);
    /// Swaps width and height when they disagree with the new orientation.
    int SetOrientType(PaperOrientType orient);
    /// Both in (0, 1e15); the orientation follows the sides and the type becomes 5.
    int SetPaperSize(double width, double height);

private:
    PaperSizeType m_sizeType;
    PaperOrientType m_orientType;
    double m_width;
    double m_height;
};
