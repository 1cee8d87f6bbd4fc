/*
 * Measures a font once into two pixel bases, from which the header's inline converters scale
 * template coordinates; DialogFont supplies the usual font.
 */
#include "DialogUnits.h"

#include "Cp932.h"
#include "QtTextMeasurer.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {

const char kDialogFace[] = "ＭＳ Ｐゴシック";
const int kDialogPointSize = 9;

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Dividing by 26 keeps a half step for the rounding: an advance of 338 gives 13, then (13 + 1)
    // / 2 = 7 for an average of 6.5.
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The platform's rounding of the average width of the 52 letters.
    m_baseX = std::max(1, (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2);
    m_baseY = std::max(1, metrics.height());
}

QFont DialogUnits::DialogFont(const QFont& base)
{
    QFont face = base;
    const QString family = QtTextMeasurer::ResolveFamily(CStringFromUtf8(kDialogFace));
    if (!family.isEmpty())
        face.setFamily(family);
    face.setPointSize(kDialogPointSize);
    return face;
}
