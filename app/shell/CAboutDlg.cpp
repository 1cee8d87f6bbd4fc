/*
 * Builds the about box in two stages. The constructor creates the controls, the layout and the
 * connections, but leaves the icon, product name, version and link blank; OnInitDialog fills them,
 * called by the first showEvent or directly before it. The version and link address must be set
 * before that, since the setters change only the members and not the labels. A click on the link
 * reaches the stored opener through OnLinkClicked.
 */
#include "CAboutDlg.h"

#include "DialogHelp.h"
#include "KV2ProductInfo.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The program icon (resource 110).
const char kProgramIcon[] = ":/kv2/KV2Main.png";
const int kIconSize = 48;

const char kCaption[] = "KV!! のバージョン情報";
const char kProductName[] = "KV!!";
const char kLinkTip[] = "KV!! の Web ページへ";
const char kNotice[] = "Copyright © VARNEL. All rights reserved.";
const char kTrademark[] = "KV!! および Kelvaro は VARNEL の登録商標です。";
const char kAcknowledgement[] =
    "このプログラムは Qt、Open CASCADE Technology、libgsf および GNU libiconv を使用しています。";

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QLabel* MakeLabel(QWidget* parent, UINT id, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    // An id of 0 leaves the label without an object name, as for the three notice lines.
    if (id != 0)
        label->setObjectName(QString::number(id));
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_linkAddress(QString::fromLatin1(KV2ProductInfo::kHomePageUrl)),
      m_linkOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8(kCaption));

    m_icon = MakeLabel(this, IdIcon);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_productName = MakeLabel(this, IdProductName);
    m_version = MakeLabel(this, IdVersion);
    m_link = MakeLabel(this, IdLink);
    m_link->setTextFormat(Qt::RichText);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated only while it does not open links itself; with true here, the
    // opener would be bypassed.
    m_link->setOpenExternalLinks(false);
    connect(m_link, &QLabel::linkActivated, this, [this](const QString&) { OnLinkClicked(); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_productName);
    texts->addWidget(m_version);
    texts->addSpacing(8);
    for (const char* line : {kNotice, kTrademark, kAcknowledgement}) {
        QLabel* label = MakeLabel(this, 0, Utf8(line));
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    texts->addSpacing(8);
    texts->addWidget(m_link);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setObjectName(QString::number(IdHelp));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenDialogHelp(IDD); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0, Qt::AlignTop);
    layout->addLayout(texts, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // Keeps the dialog at the layout's size hint: the user cannot resize it, yet it still grows
    // when OnInitDialog sets the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::SetProductVersion(const KV2ProductVersion& version)
{
    m_productVersion = version;
}

BOOL CAboutDlg::OnInitDialog()
{
    // Makes showEvent skip the filling after a direct call. The flag is not tested here, so a
    // second direct call fills the controls again.
    m_initialized = true;
    m_icon->setPixmap(QIcon(QString::fromLatin1(kProgramIcon)).pixmap(kIconSize, kIconSize));

    QFont bold = font();
    bold.setBold(true);
    m_productName->setFont(bold);
    m_version->setFont(bold);

    m_productName->setText(Utf8(kProductName) + QStringLiteral(" (R)") + QStringLiteral(" Kelvaro"));
    // The minor number is padded to two digits: major 3 and minor 5 give "Version 3.05", minor 12
    // gives "Version 3.12".
    m_version->setText(QStringLiteral("Version %1.%2")
                           .arg(static_cast<int>(m_productVersion.GetMajorVersion()))
                           .arg(static_cast<int>(m_productVersion.GetMinorVersion()), 2, 10, QLatin1Char('0')));

    // Escaping keeps characters such as & or a quote from breaking the markup. Both values go into
    // one arg call, so a percent sequence inside the address is not taken for a placeholder.
    m_link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(m_linkAddress.toHtmlEscaped(), m_linkAddress.toHtmlEscaped()));
    m_link->setToolTip(Utf8(kLinkTip));
    return TRUE;
}

void CAboutDlg::OnLinkClicked()
{
    // The member is used, not the address in the label, so a later SetLinkAddress changes the
    // target but not the text. An invalid address or an empty opener does nothing.
    const QUrl url(m_linkAddress);
    if (url.isValid() && m_linkOpener)
        m_linkOpener(url);
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
