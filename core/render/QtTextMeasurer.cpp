/*
 * Measures characters and supplies glyph outlines through Qt. A face name is resolved to an
 * installed family, directly, by substitute or by the fallback face, and its metrics are taken
 * once at a large reference size. CreateFont wraps these shared metrics with a scale for the
 * wanted em height, while GetGlyphFont hands them out unscaled. The caches are tied to the running
 * GUI application and emptied when it ends; without one, no font is made.
 */
#include "QtTextMeasurer.h"

#include "Cp932.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace {

// Fonts are measured at this pixel size, unhinted, and scaled to the em height asked for.
constexpr int kReferencePixelSize = 1000;

// The Linux substitutes of the system's Japanese faces.
struct FaceSubstitute {
    const char* face; // UTF-8
    const char* family;
};
// Used when the named face itself is not installed. The names are compared whole, including their
// full-width letters and spaces.
constexpr FaceSubstitute kSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

// The reference-size metrics and outlines of one face and weight.
struct FaceMetrics : QtTextMeasurer::GlyphFont {
    explicit FaceMetrics(const QFont& f)
        : font(f), metrics(font)
    {
        cellHeight = metrics.height();
        lineSpacing = metrics.lineSpacing();
        ascent = metrics.ascent();
        descent = metrics.descent();
        raw = QRawFont::fromFont(font);
        // The fallback of 2048 applies when Qt gives no raw font for the face.
        designEm = raw.isValid() ? static_cast<int>(std::lround(raw.unitsPerEm())) : 2048;
    }

    double Advance(char16_t c) const
    {
        auto it = advances.constFind(c);
        if (it != advances.constEnd())
            return *it;
        // The character is measured alone, so kerning with its neighbours is not part of the
        // advance.
        const double advance = metrics.horizontalAdvance(QChar(c));
        advances.insert(c, advance);
        return advance;
    }

    double GetPixelSize() const override { return kReferencePixelSize; }
    double GetAscent() const override { return ascent; }
    QPainterPath GetGlyphPath(char16_t c) const override
    {
        auto it = glyphs.constFind(c);
        if (it != glyphs.constEnd())
            return *it;
        QPainterPath path;
        // The text is placed with its baseline at y 0. As y grows downwards in Qt, the parts above
        // the baseline have negative y.
        path.addText(QPointF(0.0, 0.0), font, QString(QChar(c)));
        // Winding fill keeps overlapping strokes of a glyph solid; the odd-even rule would leave
        // holes where they cross.
        path.setFillRule(Qt::WindingFill);
        glyphs.insert(c, path);
        return path;
    }
    const QRawFont& GetRawFont() const override { return raw; }
    quint32 GetGlyphIndex(char16_t c) const override
    {
        auto it = indexes.constFind(c);
        if (it != indexes.constEnd())
            return *it;
        quint32 index = 0;
        // On the way in count is the room in the index array, on the way out the number of glyphs
        // found. Index 0 is the font's glyph for missing characters.
        int count = 1;
        const QChar ch(c);
        if (!raw.isValid() || !raw.glyphIndexesForChars(&ch, 1, &index, &count) || count != 1)
            index = 0;
        indexes.insert(c, index);
        return index;
    }

    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    double cellHeight = 0.0;
    double lineSpacing = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    int designEm = 2048;
    // Filled from const methods, since the metrics are shared as const. There is no lock, so the
    // same face must not be used from two threads at once.
    mutable QHash<char16_t, double> advances;
    mutable QHash<char16_t, QPainterPath> glyphs;
    mutable QHash<char16_t, quint32> indexes;
};

// Cached per face name (as stored) and weight, for the one GUI application alive.
struct FaceCache {
    const QCoreApplication* app = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FaceMetrics>> faces;
    // The installed family of each face name asked for.
    std::map<std::string, QString> families;
};

void ClearCacheAtExit();

FaceCache& Storage()
{
    static FaceCache cache;
    return cache;
}

// The cache of the one GUI application alive, emptied when another one takes its place.
FaceCache& Cache()
{
    FaceCache& cache = Storage();
    if (cache.app != QCoreApplication::instance()) {
        cache.faces.clear();
        cache.families.clear();
        cache.app = QCoreApplication::instance();
        // Registered when the application changes, not on each call. Qt runs the routine as the
        // application is destroyed, so the cached fonts go before the font system they depend on.
        qAddPostRoutine(ClearCacheAtExit);
    }
    return cache;
}

void ClearCacheAtExit()
{
    QtTextMeasurer::ClearCache();
}

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString SubstituteOf(const QString& face)
{
    for (const FaceSubstitute& s : kSubstitutes) {
        if (face == QString::fromUtf8(s.face))
            return QString::fromUtf8(s.family);
    }
    return QString();
}

// The installed family for a face name, its substitute, or empty.
QString InstalledFamily(const QString& face)
{
    if (face.isEmpty())
        return QString();
    // The exact name wins, so a machine that has the real face does not get the substitute.
    if (QFontDatabase::hasFamily(face))
        return face;
    const QString substitute = SubstituteOf(face);
    if (!substitute.isEmpty() && QFontDatabase::hasFamily(substitute))
        return substitute;
    return QString();
}

class QtMeasureFont : public TextMeasureFont {
public:
    QtMeasureFont(std::shared_ptr<const FaceMetrics> face, double emHeight)
        : m_face(std::move(face)), m_scale(emHeight / kReferencePixelSize) { }

    int MeasureCharacter(char16_t c, double& width, double& height) const override
    {
        width = m_face->Advance(c) * m_scale;
        // The height is that of the font's cell and the same for each character, not the height of
        // the drawn glyph.
        height = m_face->cellHeight * m_scale;
        return 1;
    }
    double GetLineHeight() const override { return m_face->lineSpacing * m_scale; }
    double GetCellAscent() const override { return m_face->ascent * m_scale; }
    double GetCellDescent() const override { return m_face->descent * m_scale; }
    int GetDesignEmHeight() const override { return m_face->designEm; }

private:
    // Shared ownership keeps the metrics alive for this font even after ClearCache has dropped
    // them from the cache.
    std::shared_ptr<const FaceMetrics> m_face;
    double m_scale;
};

} // namespace

const char* QtTextMeasurer::FallbackFace()
{
    return "ＭＳ ゴシック";
}

QString QtTextMeasurer::ResolveFamily(const CString& face)
{
    // This answer is not cached, so a call made before the application exists does not spoil later
    // ones.
    if (face.IsEmpty() || !HasGuiApplication())
        return QString();
    FaceCache& cache = Cache();
    auto it = cache.families.find(face.str());
    if (it != cache.families.end())
        return it->second;
    QString family = InstalledFamily(ToQString(face));
    if (family.isEmpty())
        family = InstalledFamily(QString::fromUtf8(FallbackFace()));
    // An empty result is stored too, so a face that failed is not searched for again until the
    // cache is cleared.
    cache.families.emplace(face.str(), family);
    return family;
}

void QtTextMeasurer::ClearCache()
{
    // Goes to Storage and not Cache, which could register the exit routine again while the
    // application is closing.
    FaceCache& cache = Storage();
    cache.faces.clear();
    cache.families.clear();
}

namespace {

// The cached metrics of the face and weight, made on first use; null when no family resolves.
std::shared_ptr<const FaceMetrics> CachedFace(const CString& face, int bold)
{
    if (face.IsEmpty() || !HasGuiApplication())
        return nullptr;
    FaceCache& cache = Cache();
    // Bold is reduced to 0 or 1, so different nonzero values share one entry.
    const auto key = std::make_pair(face.str(), bold ? 1 : 0);
    auto it = cache.faces.find(key);
    if (it == cache.faces.end()) {
        const QString family = QtTextMeasurer::ResolveFamily(face);
        // Returns before anything is added, so the map of faces holds no null entries.
        if (family.isEmpty())
            return nullptr;
        QFont font;
        font.setFamilies({family});
        font.setPixelSize(kReferencePixelSize);
        font.setBold(bold != 0);
        // Without hinting the advances are not fitted to the pixel grid, which lets the reference
        // measurements scale evenly to other sizes.
        font.setHintingPreference(QFont::PreferNoHinting);
        it = cache.faces.emplace(key, std::make_shared<const FaceMetrics>(font)).first;
    }
    return it->second;
}

} // namespace

std::unique_ptr<TextMeasureFont> QtTextMeasurer::CreateFont(const CString& face, double emHeight, int bold)
{
    // Refuses zero, negative, infinite and NaN heights before they can become a scale.
    if (!std::isfinite(emHeight) || emHeight <= 0.0)
        return nullptr;
    std::shared_ptr<const FaceMetrics> metrics = CachedFace(face, bold);
    if (!metrics)
        return nullptr;
    return std::make_unique<QtMeasureFont>(std::move(metrics), emHeight);
}

std::shared_ptr<const QtTextMeasurer::GlyphFont> QtTextMeasurer::GetGlyphFont(const CString& face, int bold)
{
    // The outlines are at the reference size; a caller scales them by its em height divided by
    // GetPixelSize().
    return CachedFace(face, bold);
}
