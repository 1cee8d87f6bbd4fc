// The about box of the Help menu.
#pragma once

#include "KV2ProductVersion.h"
#include "Mfc.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QUrl;

/// "KV!! のバージョン情報": the program icon, the product name and version, and a link to the
/// product's home page.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 703,
        IdProductName = 2400,
        IdVersion = 2401,
        IdLink = 2402,
        IdIcon = 2414,
        IdHelp = 57670,
    };
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    /// The version shown: a copy of the application's.
    void SetProductVersion(const KV2ProductVersion& version);
    const KV2ProductVersion& GetProductVersion() const { return m_productVersion; }
    /// The link: the product's home page, as the Help menu's home-page command opens it.
    void SetLinkAddress(const QString& address) { m_linkAddress = address; }
    const QString& GetLinkAddress() const { return m_linkAddress; }
    /// Opens the link; the desktop's browser unless a test sets its own.
    void SetLinkOpener(std::function<bool(const QUrl&)> opener) { m_linkOpener = std::move(opener); }

    /// Fills the controls; runs once, when the dialog is first shown unless called before.
    BOOL OnInitDialog();
    /// The link was clicked: the home page opens.
    void OnLinkClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    KV2ProductVersion m_productVersion;
    QString m_linkAddress;
    std::function<bool(const QUrl&)> m_linkOpener;
    QLabel* m_icon;
    QLabel* m_productName;
    QLabel* m_version;
    QLabel* m_link;
    bool m_initialized = false;
};
