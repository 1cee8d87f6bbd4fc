/*
 * Sets up the translations of Qt's own texts and the Japanese names of the paper sizes. The Qt
 * translations come from a qtbase file chosen by locale; the paper names come from one table,
 * which serves both direct lookup by id and a translator that answers Qt's requests. Qt asks the
 * translator installed last first, so InstallPaperSizeNames has to run after InstallQtTranslations
 * for its names to win. Both translators are children of the application and are destroyed with
 * it.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

// The C locale names no human language, so it is replaced by Japanese; any other locale passes
// through unchanged.
QLocale QtTranslationLocale(const QLocale& userLocale)
{
    if (userLocale.language() == QLocale::C)
        return QLocale(QLocale::Japanese, QLocale::Japan);
    return userLocale;
}

bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale, const QString& folder)
{
    // An empty folder selects the translations directory of the Qt installation in use.
    const QString path = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&application);
    // The order matters: only a translator that has loaded its file is installed. For a Japanese
    // locale, load looks for names such as qtbase_ja.qm in the folder.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), path) || !QCoreApplication::installTranslator(translator)) {
        // Deleting it also removes it from the application's children, so a failed call leaves
        // nothing behind.
        delete translator;
        return false;
    }
    return true;
}

namespace {

// One paper size with its two texts: the key that Qt's translation lookup sends and the name shown
// in its place.
struct PaperSizeName {
    QPageSize::PageSizeId id;
    const char* qtName; // the text Qt names the size by, which its translations look up; null
                        // for the sizes in inches that Qt names from a pattern
    const char* name;
};

// Each qtName must match Qt's source text character for character, or the lookup misses and Qt's
// text is shown. The names keep ISO and JIS sizes apart because the B series differ: B4 is 250 ×
// 353 mm in ISO and 257 × 364 mm in JIS. Rows with a null qtName serve GetPaperSizeName only. The
// file has to be compiled with UTF-8 string literals, as the names are decoded with fromUtf8.
const PaperSizeName kPaperSizeNames[] = {
    {QPageSize::Letter, "Letter / ANSI A", "レター"},
    {QPageSize::Legal, "Legal", "リーガル"},
    {QPageSize::Executive, "Executive (7.5 x 10 in)", "エグゼクティブ (7.5 × 10 インチ)"},
    {QPageSize::A0, "A0", "A0"},
    {QPageSize::A1, "A1", "A1"},
    {QPageSize::A2, "A2", "A2"},
    {QPageSize::A3, "A3", "A3"},
    {QPageSize::A4, "A4", "A4"},
    {QPageSize::A5, "A5", "A5"},
    {QPageSize::A6, "A6", "A6"},
    {QPageSize::A7, "A7", "A7"},
    {QPageSize::A8, "A8", "A8"},
    {QPageSize::A9, "A9", "A9"},
    {QPageSize::A10, "A10", "A10"},
    {QPageSize::B0, "B0", "B0 (ISO)"},
    {QPageSize::B1, "B1", "B1 (ISO)"},
    {QPageSize::B2, "B2", "B2 (ISO)"},
    {QPageSize::B3, "B3", "B3 (ISO)"},
    {QPageSize::B4, "B4", "B4 (ISO)"},
    {QPageSize::B5, "B5", "B5 (ISO)"},
    {QPageSize::B6, "B6", "B6 (ISO)"},
    {QPageSize::B7, "B7", "B7 (ISO)"},
    {QPageSize::B8, "B8", "B8 (ISO)"},
    {QPageSize::B9, "B9", "B9 (ISO)"},
    {QPageSize::B10, "B10", "B10 (ISO)"},
    {QPageSize::C5E, "Envelope C5", "C5 封筒"},
    {QPageSize::Comm10E, "Envelope US 10", "米国封筒 #10"},
    {QPageSize::DLE, "Envelope DL", "DL 封筒"},
    {QPageSize::Folio, "Folio (8.27 x 13 in)", "フォリオ (8.27 × 13 インチ)"},
    {QPageSize::Ledger, "Ledger / ANSI B", "レジャー"},
    {QPageSize::Tabloid, "Tabloid / ANSI B", "タブロイド"},
    {QPageSize::A3Extra, "A3 Extra", "A3 エクストラ"},
    {QPageSize::A4Extra, "A4 Extra", "A4 エクストラ"},
    {QPageSize::A4Plus, "A4 Plus", "A4 プラス"},
    {QPageSize::A4Small, "A4 Small", "A4 スモール"},
    {QPageSize::A5Extra, "A5 Extra", "A5 エクストラ"},
    {QPageSize::B5Extra, "B5 Extra", "B5 (ISO) エクストラ"},
    {QPageSize::JisB0, "JIS B0", "B0 (JIS)"},
    {QPageSize::JisB1, "JIS B1", "B1 (JIS)"},
    {QPageSize::JisB2, "JIS B2", "B2 (JIS)"},
    {QPageSize::JisB3, "JIS B3", "B3 (JIS)"},
    {QPageSize::JisB4, "JIS B4", "B4 (JIS)"},
    {QPageSize::JisB5, "JIS B5", "B5 (JIS)"},
    {QPageSize::JisB6, "JIS B6", "B6 (JIS)"},
    {QPageSize::JisB7, "JIS B7", "B7 (JIS)"},
    {QPageSize::JisB8, "JIS B8", "B8 (JIS)"},
    {QPageSize::JisB9, "JIS B9", "B9 (JIS)"},
    {QPageSize::JisB10, "JIS B10", "B10 (JIS)"},
    {QPageSize::AnsiC, "ANSI C", "ANSI C (17 × 22 インチ)"},
    {QPageSize::AnsiD, "ANSI D", "ANSI D (22 × 34 インチ)"},
    {QPageSize::AnsiE, "ANSI E", "ANSI E (34 × 44 インチ)"},
    {QPageSize::LegalExtra, "Legal Extra", "リーガル エクストラ"},
    {QPageSize::LetterExtra, "Letter Extra", "レター エクストラ"},
    {QPageSize::LetterPlus, "Letter Plus", "レター プラス"},
    {QPageSize::LetterSmall, "Letter Small", "レター スモール"},
    {QPageSize::TabloidExtra, "Tabloid Extra", "タブロイド エクストラ"},
    {QPageSize::ArchA, "Architect A", "建築用 A (9 × 12 インチ)"},
    {QPageSize::ArchB, "Architect B", "建築用 B (12 × 18 インチ)"},
    {QPageSize::ArchC, "Architect C", "建築用 C (18 × 24 インチ)"},
    {QPageSize::ArchD, "Architect D", "建築用 D (24 × 36 インチ)"},
    {QPageSize::ArchE, "Architect E", "建築用 E (36 × 48 インチ)"},
    {QPageSize::Imperial7x9, nullptr, "7 × 9 インチ"},
    {QPageSize::Imperial8x10, nullptr, "8 × 10 インチ"},
    {QPageSize::Imperial9x11, nullptr, "9 × 11 インチ"},
    {QPageSize::Imperial9x12, nullptr, "9 × 12 インチ"},
    {QPageSize::Imperial10x11, nullptr, "10 × 11 インチ"},
    {QPageSize::Imperial10x13, nullptr, "10 × 13 インチ"},
    {QPageSize::Imperial10x14, nullptr, "10 × 14 インチ"},
    {QPageSize::Imperial12x11, nullptr, "12 × 11 インチ"},
    {QPageSize::Imperial15x11, nullptr, "15 × 11 インチ"},
    {QPageSize::ExecutiveStandard, "Executive (7.25 x 10.5 in)", "エグゼクティブ (7.25 × 10.5 インチ)"},
    {QPageSize::Note, "Note", "ノート"},
    {QPageSize::Quarto, "Quarto", "クォート"},
    {QPageSize::Statement, "Statement", "ステートメント"},
    {QPageSize::SuperA, "Super A", "スーパー A"},
    {QPageSize::SuperB, "Super B", "スーパー B"},
    {QPageSize::Postcard, "Postcard", "はがき"},
    {QPageSize::DoublePostcard, "Double Postcard", "往復はがき"},
    {QPageSize::Prc16K, "PRC 16K", "中国 16K"},
    {QPageSize::Prc32K, "PRC 32K", "中国 32K"},
    {QPageSize::Prc32KBig, "PRC 32K Big", "中国 32K (大)"},
    {QPageSize::FanFoldUS, "Fan-fold US (14.875 x 11 in)", "米国標準ファンフォールド (14.875 × 11 インチ)"},
    {QPageSize::FanFoldGerman, "Fan-fold German (8.5 x 12 in)", "ドイツ標準ファンフォールド (8.5 × 12 インチ)"},
    {QPageSize::FanFoldGermanLegal, "Fan-fold German Legal (8.5 x 13 in)", "ドイツリーガル ファンフォールド (8.5 × 13 インチ)"},
    {QPageSize::EnvelopeB4, "Envelope B4", "B4 (ISO) 封筒"},
    {QPageSize::EnvelopeB5, "Envelope B5", "B5 (ISO) 封筒"},
    {QPageSize::EnvelopeB6, "Envelope B6", "B6 (ISO) 封筒"},
    {QPageSize::EnvelopeC0, "Envelope C0", "C0 封筒"},
    {QPageSize::EnvelopeC1, "Envelope C1", "C1 封筒"},
    {QPageSize::EnvelopeC2, "Envelope C2", "C2 封筒"},
    {QPageSize::EnvelopeC3, "Envelope C3", "C3 封筒"},
    {QPageSize::EnvelopeC4, "Envelope C4", "C4 封筒"},
    {QPageSize::EnvelopeC6, "Envelope C6", "C6 封筒"},
    {QPageSize::EnvelopeC65, "Envelope C65", "C65 封筒"},
    {QPageSize::EnvelopeC7, "Envelope C7", "C7 封筒"},
    {QPageSize::Envelope9, "Envelope US 9", "米国封筒 #9"},
    {QPageSize::Envelope11, "Envelope US 11", "米国封筒 #11"},
    {QPageSize::Envelope12, "Envelope US 12", "米国封筒 #12"},
    {QPageSize::Envelope14, "Envelope US 14", "米国封筒 #14"},
    {QPageSize::EnvelopeMonarch, "Envelope Monarch", "モナーク封筒"},
    {QPageSize::EnvelopePersonal, "Envelope Personal", "パーソナル封筒"},
    {QPageSize::EnvelopeChou3, "Envelope Chou 3", "長形3号封筒"},
    {QPageSize::EnvelopeChou4, "Envelope Chou 4", "長形4号封筒"},
    {QPageSize::EnvelopeInvite, "Envelope Invite", "招待状封筒"},
    {QPageSize::EnvelopeItalian, "Envelope Italian", "イタリア封筒"},
    {QPageSize::EnvelopeKaku2, "Envelope Kaku 2", "角形2号封筒"},
    {QPageSize::EnvelopeKaku3, "Envelope Kaku 3", "角形3号封筒"},
    {QPageSize::EnvelopePrc1, "Envelope PRC 1", "中国封筒 #1"},
    {QPageSize::EnvelopePrc2, "Envelope PRC 2", "中国封筒 #2"},
    {QPageSize::EnvelopePrc3, "Envelope PRC 3", "中国封筒 #3"},
    {QPageSize::EnvelopePrc4, "Envelope PRC 4", "中国封筒 #4"},
    {QPageSize::EnvelopePrc5, "Envelope PRC 5", "中国封筒 #5"},
    {QPageSize::EnvelopePrc6, "Envelope PRC 6", "中国封筒 #6"},
    {QPageSize::EnvelopePrc7, "Envelope PRC 7", "中国封筒 #7"},
    {QPageSize::EnvelopePrc8, "Envelope PRC 8", "中国封筒 #8"},
    {QPageSize::EnvelopePrc9, "Envelope PRC 9", "中国封筒 #9"},
    {QPageSize::EnvelopePrc10, "Envelope PRC 10", "中国封筒 #10"},
    {QPageSize::EnvelopeYou4, "Envelope You 4", "洋形4号封筒"},
};

/// Answers Qt's names of the paper sizes with the program's.
class PaperSizeNameTranslator : public QTranslator {
public:
    // Builds the whole lookup once, so a later request costs one hash search and not a walk
    // through the table.
    explicit PaperSizeNameTranslator(QObject* parent)
        : QTranslator(parent)
    {
        for (const PaperSizeName& entry : kPaperSizeNames) {
            // Sizes without a Qt text of their own have no key here; the pattern added after the
            // loop covers them.
            if (entry.qtName)
                m_names.insert(QString::fromLatin1(entry.qtName), QString::fromUtf8(entry.name));
        }
        // One entry serves all the inch sizes named from the pattern. The placeholders must stay
        // in the translation, since Qt fills in the numbers afterwards: 9 and 11 give "9 × 11
        // インチ", the same text as in the table.
        m_names.insert(QStringLiteral("%1 x %2 in"), QString::fromUtf8("%1 × %2 インチ"));
    }

    // Called by Qt for texts of every kind, not only paper sizes. A null string means that this
    // translator has no answer, and Qt then asks those installed before it.
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // The context test keeps short keys such as "Note" or "Legal" from replacing the same
        // words elsewhere in the user interface. The null tests come first because qstrcmp and the
        // lookup need real strings.
        if (context == nullptr || sourceText == nullptr || qstrcmp(context, "QPageSize") != 0)
            return QString();
        // For an unknown text, value returns a default-constructed QString, which is null and so
        // passes the request on.
        return m_names.value(QString::fromLatin1(sourceText));
    }
    // The base class reports itself empty while no translation file is loaded, and
    // installTranslator checks this. The names here come from memory, so the answer has to be
    // false.
    bool isEmpty() const override { return false; }

private:
    // Qt's English text to the Japanese name; filled in the constructor and only read afterwards.
    QHash<QString, QString> m_names;
};

} // namespace

// Searches by id and needs no installed translator, so it also works before InstallPaperSizeNames.
// Ids that Qt defines as aliases, such as AnsiA for Letter, find the same row.
QString GetPaperSizeName(QPageSize::PageSizeId id)
{
    for (const PaperSizeName& entry : kPaperSizeNames) {
        if (entry.id == id)
            return QString::fromUtf8(entry.name);
    }
    // Reached for an id with no row in the table, as with Custom.
    return QString();
}

void InstallPaperSizeNames(QCoreApplication& application)
{
    // The application as parent owns the translator, so no pointer is kept here. A second call
    // would add a second translator with the same names.
    QCoreApplication::installTranslator(new PaperSizeNameTranslator(&application));
}
