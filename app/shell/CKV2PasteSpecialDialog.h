// The chooser of a clipboard format to paste.
#pragma once

#include "Mfc.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QListWidget;
class QMimeData;
class QRadioButton;

/// "形式を選択して貼り付け": lists the formats the paste command added, in the order added,
/// that the clipboard data offer, each under its name with its result text; paste is chosen
/// and no link can be. The paste command fills it (AddFormat, AddStandardFormats), runs it
/// through the dialog service and reads the chosen MIME type back.
class CKV2PasteSpecialDialog : public QDialog {
public:
    /// No data and no parent: the clipboard's data are shown unless others are set.
    CKV2PasteSpecialDialog();
    ~CKV2PasteSpecialDialog() override;

    /// The data to choose from (not owned); null for the clipboard's.
    void SetDataObject(const QMimeData* data) { m_data = data; }
    /// Adds a format by its MIME type with the name the list shows and the result text; a
    /// type added before keeps its first entry.
    void AddFormat(const QString& mimeType, const QString& name, const QString& result);
    /// The pictures a container makes an object of that the data of this program carry: the
    /// bitmap (PNG). The vector picture is the caller's, as the enhanced metafile.
    void AddStandardFormats();

    /// Lists the added formats the data offer and selects the first (also done when shown).
    BOOL OnInitDialog();
    /// The listed formats' MIME types in list order.
    QStringList GetListedFormats() const;
    /// Selects a listed format by its row.
    void SetSelection(int row);
    /// The chosen format's MIME type; empty when nothing is listed.
    QString GetSelectedFormat() const;
    /// Never a link.
    BOOL GetPasteLink() const { return FALSE; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Format {
        QString mimeType;
        QString name;
        QString result;
    };
    void ShowResult();

    const QMimeData* m_data = nullptr;
    std::vector<Format> m_formats;
    std::vector<int> m_listed; // m_formats index per row
    QListWidget* m_list;
    QRadioButton* m_paste;
    QLabel* m_result;
};
