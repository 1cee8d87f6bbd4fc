/*
 * Gives hatch formats empty defaults, so a format without fields can inherit them unchanged.
 */
#include "HatchFormatBase.h"

IMPLEMENT_DYNCREATE(HatchFormatBase, CObject)

HatchFormatBase::HatchFormatBase() = default;

HatchFormatBase::~HatchFormatBase() = default;

void HatchFormatBase::Copy(const HatchFormatBase* /*other*/)
{
}

void HatchFormatBase::Serialize(CArchive& /*ar*/, DWORD /*version*/)
{
}
