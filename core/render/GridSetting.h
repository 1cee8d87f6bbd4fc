// The grid of one drawing: saved inside the drawing's record.
#pragma once

#include "Mfc.h"

#include <cstdint>

// How a grid is drawn; any other value draws nothing.
enum GridDrawType : int32_t {
    GridDrawTypeLine = 0,
    GridDrawTypePoint = 1,
};

/// A drawing's grid: shown or not, lines or points, origin, two steps and two angles, the
/// colours and transparencies of minor and major lines, the major interval, and the rectangle
/// it covers unless it fills the whole window. Setters that check a range return 1 when they
/// store and 0 (nothing changed) when they refuse.
class GridSetting : public CObject {
    DECLARE_DYNAMIC(GridSetting)
public:
    GridSetting();
    GridSetting(const GridSetting& other);
    ~GridSetting() override;
    GridSetting& operator=(const GridSetting& other);

    /// Stores the current form; loads the form of the file version given.
    void Serialize(CArchive& ar, DWORD version);
    void Serialize(CArchive&) override { }

    /// Exactly 1 shows the grid; any other value hides it.
    void ShowGrid(int show) { m_show = (show == 1); }
    int IsShowGrid() const { return m_show ? 1 : 0; }

    GridDrawType GetType() const { return m_type; }
    void SetType(const GridDrawType& type) { m_type = type; }

    void GetOrigin(double& x, double& y) const;
    void SetOrigin(double x, double y);
    void GetStep(double& x, double& y) const;
    /// Both steps in (0, 1e15).
    int SetStep(double x, double y);
    void GetAngle(double& angle1, double& angle2) const;
    /// Both angles in (-90, 90) degrees.
    int SetAngle(double angle1, double angle2);

    COLORREF GetColorRef1() const { return m_color1; }
    void SetColorRef1(COLORREF color) { m_color1 = color; }
    float GetTransparency1() const { return m_transparency1; }
    /// In [0, 1].
    int SetTransparency1(float transparency);
    short GetNGridCount() const { return m_nGridCount; }
    /// Every n-th line or point is major; n in [2, 100].
    int SetNGridCount(short count);
    COLORREF GetColorRef2() const { return m_color2; }
    void SetColorRef2(COLORREF color) { m_color2 = color; }
    float GetTransparency2() const { return m_transparency2; }
    int SetTransparency2(float transparency);

    /// Exactly 1 lets the grid fill the visible area instead of its rectangle.
    void SetGridAllWindow(int allWindow) { m_allWindow = (allWindow == 1); }
    int GetGridAllWindow() const { return m_allWindow ? 1 : 0; }
    void GetMinGridPnt(double& x, double& y) const;
    void SetMinGridPnt(double x, double y);
    void GetMaxGridPnt(double& x, double& y) const;
    void SetMaxGridPnt(double x, double y);

private:
    bool m_show;
    GridDrawType m_type;
    double m_originX;
    double m_originY;
    double m_stepX;
    double m_stepY;
    double m_angle1;
    double m_angle2;
    COLORREF m_color1;
    float m_transparency1;
    short m_nGridCount;
    COLORREF m_color2;
    float m_transparency2;
    bool m_allWindow;
    double m_minX;
    double m_minY;
    double m_maxX;
    double m_maxY;
};
