// A font family by its installed name.
#pragma once

#include "GdiplusTypes.h"

#include <QString>

namespace Gdiplus {

/// The family of faces that share one name. It keeps the name it was given; the caller has
/// resolved it against the installed fonts.
class FontFamily {
public:
    FontFamily() = default;
    explicit FontFamily(const QString& name)
        : m_name(name) { }
    FontFamily* Clone() const { return new FontFamily(*this); }

    /// FALSE for the family without a name.
    BOOL IsAvailable() const { return m_name.isEmpty() ? FALSE : TRUE; }
    const QString& GetFamilyName() const { return m_name; }
    Status GetLastStatus() const { return m_name.isEmpty() ? InvalidParameter : Ok; }

private:
    QString m_name;
};

} // namespace Gdiplus
