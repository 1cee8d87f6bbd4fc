#include "OleObject2dFeature.h"

#include "CKV2OleClientItem.h"
#include "FeatureFrame.h"
#include "GeometryTool.h"

OleObject2dFeature::OleObject2dFeature()
    : Feature2dBase(FeatureTypeOleObject),
      m_point(0, 0),
      m_alignment(LocateBottomLeft),
      m_width(0.0),
      m_height(0.0),
      m_angle(0.0),
      m_backgroundMode(0),
      m_backColorNo(1),
      m_backColor(0),
      m_containerItem(nullptr) {}

OleObject2dFeature::OleObject2dFeature(const OleObject2dFeature& other) = default;

OleObject2dFeature& OleObject2dFeature::operator=(const OleObject2dFeature& other) {
  Feature2dBase::operator=(other);
  m_point = other.m_point;
  m_alignment = other.m_alignment;
  m_width = other.m_width;
  m_height = other.m_height;
  m_angle = other.m_angle;
  m_backgroundMode = other.m_backgroundMode;
  m_backColorNo = other.m_backColorNo;
  m_backColor = other.m_backColor;
  m_containerItem = other.m_containerItem;
  return *this;
}

OleObject2dFeature::~OleObject2dFeature() = default;

Feature2dBase* OleObject2dFeature::CopyObject(WORD flags) const {
  OleObject2dFeature* copy = new OleObject2dFeature;
  copy->Copy(this, flags);
  return copy;
}

void OleObject2dFeature::Copy(const Feature2dBase* source, WORD flags) {
  Feature2dBase::Copy(source, flags);
  const auto* ole = dynamic_cast<const OleObject2dFeature*>(source);
  if (ole && ole != this && (flags & CopyShape)) {
    m_point = ole->m_point;
    m_alignment = ole->m_alignment;
    m_width = ole->m_width;
    m_height = ole->m_height;
    m_angle = ole->m_angle;
    m_backgroundMode = ole->m_backgroundMode;
    m_backColorNo = ole->m_backColorNo;
    m_backColor = ole->m_backColor;
    m_containerItem = ole->m_containerItem;
  }
}

void OleObject2dFeature::Serialize(CArchive& ar, DWORD version) {
  Feature2dBase::Serialize(ar, version);
  if (ar.IsStoring()) {
    ar << m_point.X() << m_point.Y() << static_cast<int32_t>(m_alignment) << m_width << m_height << m_angle
       << m_backgroundMode << static_cast<WORD>(m_backColorNo) << static_cast<DWORD>(m_backColor);
    ar.WriteObject(m_containerItem);
    return;
  }
  double x, y;
  int32_t alignment;
  WORD colorNo;
  DWORD color;
  ar >> x >> y >> alignment >> m_width >> m_height >> m_angle >> m_backgroundMode >> colorNo >> color;
  m_point.SetCoord(x, y);
  m_alignment = static_cast<LocateAlignment>(alignment);
  m_backColorNo = static_cast<short>(colorNo);
  m_backColor = color;
  // An item read before (by another feature) comes back as the same object.
  m_containerItem = static_cast<CKV2OleClientItem*>(ar.ReadObject(RUNTIME_CLASS(CKV2OleClientItem)));
}

int OleObject2dFeature::SetPoint(const gp_Pnt2d& point) {
  m_point = point;
  return 1;
}

int OleObject2dFeature::SetAlignment(LocateAlignment alignment) {
  if (!IsFrameAlignment(alignment))
    return 0;
  m_alignment = alignment;
  return 1;
}

int OleObject2dFeature::SetWidth(double width) {
  if (!IsFrameSize(width))
    return 0;
  m_width = width;
  return 1;
}

int OleObject2dFeature::SetHeight(double height) {
  if (!IsFrameSize(height))
    return 0;
  m_height = height;
  return 1;
}

int OleObject2dFeature::SetAngle(double angle) {
  m_angle = GeometryTool::CorrectAngle(angle);
  return 1;
}

int OleObject2dFeature::GetBounds(TColgp_SequenceOfPnt2d& outline) const {
  GetFrameOutline(m_point, m_alignment, m_width, m_height, m_angle, outline);
  return 1;
}

int OleObject2dFeature::SetBackgroundMode(int mode) {
  m_backgroundMode = mode != 0 ? 1 : 0;
  return 1;
}

int OleObject2dFeature::SetBackColorNo(short colorNo) {
  if (colorNo > 256)
    return 0;
  m_backColorNo = colorNo;
  return 1;
}

int OleObject2dFeature::SetBackColor(COLORREF color) {
  m_backColor = color;
  return 1;
}

int OleObject2dFeature::SetContainerItem(CKV2OleClientItem* item) {
  m_containerItem = item;
  return 1;
}

int OleObject2dFeature::DeleteContainerItem() {
  if (!m_containerItem)
    return 0;
  m_containerItem->Delete(TRUE);
  m_containerItem = nullptr;
  return 1;
}
