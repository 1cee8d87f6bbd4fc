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
constexpr FaceSubstitute kSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

// The reference-size metrics of one face and weight.
struct FaceMetrics {
    explicit FaceMetrics(const QFont& f)
        : font(f), metrics(font)
    {
        cellHeight = metrics.height();
        lineSpacing = metrics.lineSpacing();
        ascent = metrics.ascent();
        descent = metrics.descent();
        const QRawFont raw = QRawFont::fromFont(font);
        designEm = raw.isValid() ? static_cast<int>(std::lround(raw.unitsPerEm())) : 2048;
    }

    double Advance(char16_t c) const
    {
        auto it = advances.constFind(c);
        if (it != advances.constEnd())
            return *it;
        const double advance = metrics.horizontalAdvance(QChar(c));
        advances.insert(c, advance);
        return advance;
    }

    QFont font;
    QFontMetricsF metrics;
    double cellHeight = 0.0;
    double lineSpacing = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    int designEm = 2048;
    mutable QHash<char16_t, double> advances;
};

// Cached per face name (as stored) and weight, for the one GUI application alive.
struct FaceCache {
    const QCoreApplication* app = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FaceMetrics>> faces;
};

FaceCache& Cache()
{
    static FaceCache cache;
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
        height = m_face->cellHeight * m_scale;
        return 1;
    }
    double GetLineHeight() const override { return m_face->lineSpacing * m_scale; }
    double GetCellAscent() const override { return m_face->ascent * m_scale; }
    double GetCellDescent() const override { return m_face->descent * m_scale; }
    int GetDesignEmHeight() const override { return m_face->designEm; }

private:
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
    if (face.IsEmpty() || !HasGuiApplication())
        return QString();
    QString family = InstalledFamily(ToQString(face));
    if (family.isEmpty())
        family = InstalledFamily(QString::fromUtf8(FallbackFace()));
    return family;
}

void QtTextMeasurer::ClearCache()
{
    FaceCache& cache = Cache();
    cache.faces.clear();
    cache.app = nullptr;
}

std::unique_ptr<TextMeasureFont> QtTextMeasurer::CreateFont(const CString& face, double emHeight, int bold)
{
    if (face.IsEmpty() || !std::isfinite(emHeight) || emHeight <= 0.0 || !HasGuiApplication())
        return nullptr;
    FaceCache& cache = Cache();
    if (cache.app != QCoreApplication::instance()) {
        cache.faces.clear();
        cache.app = QCoreApplication::instance();
        qAddPostRoutine(ClearCacheAtExit);
    }
    const auto key = std::make_pair(face.str(), bold ? 1 : 0);
    auto it = cache.faces.find(key);
    if (it == cache.faces.end()) {
        const QString family = ResolveFamily(face);
        if (family.isEmpty())
            return nullptr;
        QFont font;
        font.setFamilies({family});
        font.setPixelSize(kReferencePixelSize);
        font.setBold(bold != 0);
        font.setHintingPreference(QFont::PreferNoHinting);
        it = cache.faces.emplace(key, std::make_shared<const FaceMetrics>(font)).first;
    }
    return std::make_unique<QtMeasureFont>(it->second, emHeight);
}
