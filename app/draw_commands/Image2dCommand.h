#pragma once

#include "CommandBase.h"

/// Places a raster image chosen from a file, fitted into a range spanned by two points
/// (command kind 190). The file is asked for at the start; the command ends after one
/// placement.
class Image2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Image2dCommand)

public:
    /// The range's rubber-band rectangle.
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    /// The file dialog: 0 (the command ends) when cancelled or for a file of an unsupported
    /// type, after a message.
    int Begin() override;
    int Execute(int index) override;

private:
    CString m_path; // the chosen image file
};
