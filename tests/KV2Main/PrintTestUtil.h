// The print commands run in the program: printers of the test's own (the PDF printer writing
// into a temporary folder), dialogs answered one after another, and PDF files read back.
#pragma once

#include "FrameTestUtil.h"

#include "CKV2PageSetupDialog.h"
#include "CKV2PrintDialog.h"
#include "CKV2View.h"
#include "DocumentName.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "PlotDevice.h"
#include "PlotSetting.h"
#include "PrinterCatalog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <string>
#include <vector>

/// The system's printers as they are with no CUPS queue: the PDF printer is the default; with
/// `installed` cleared there is no printer at all.
class TestPrinters : public QtPrinterCatalog {
public:
    explicit TestPrinters(const QString& pdfFile)
        : QtPrinterCatalog(pdfFile) { }
    bool installed = true;
    int GetDefaults(HGLOBAL& devMode, HGLOBAL& devNames) const override
    {
        if (!installed) {
            devMode = nullptr;
            devNames = nullptr;
            return 0;
        }
        return QtPrinterCatalog::GetDefaults(devMode, devNames);
    }

protected:
    QStringList GetQueueNames() const override { return {}; }
};

/// What a PDF file holds: its pages, each page's size in millimetres, and the bytes of its
/// streams (the page content among them).
struct PdfSummary {
    int pages = 0;
    std::vector<QSizeF> sizes;
    qint64 streamBytes = 0;
};

inline PdfSummary ReadPdf(const QString& path)
{
    PdfSummary summary;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return summary;
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    summary.pages = static_cast<int>(text.count(page));
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const double points = 25.4 / 72.0;
        summary.sizes.emplace_back((m.captured(3).toDouble() - m.captured(1).toDouble()) * points,
            (m.captured(4).toDouble() - m.captured(2).toDouble()) * points);
    }
    // Each stream's bytes, whether its length is given directly or as an object.
    for (qsizetype at = text.indexOf(QStringLiteral("stream")); at >= 0; at = text.indexOf(QStringLiteral("stream"), at + 6)) {
        if (at >= 3 && text.mid(at - 3, 3) == QStringLiteral("end"))
            continue;
        const qsizetype end = text.indexOf(QStringLiteral("endstream"), at);
        if (end < 0)
            break;
        summary.streamBytes += end - at - 6;
        at = end + 3;
    }
    return summary;
}

/// The program started over the test printers with its first drawing window open; the dialogs
/// the commands open are answered in turn by `answers` (cancelled once they are used up) and
/// noted in `opened` ("print" or "setup"), with whether the view showed its print range frame
/// at that moment.
class PrintCommandTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        printers = &catalog;
        StartPlayingApp();
        view = Frame()->GetActiveKV2View();
        ASSERT_NE(view, nullptr);
        document = view->GetKV2Doc();
        ASSERT_NE(document, nullptr);
        model = document->GetDrawDocument();
        dialogs.onModal = [this](QDialog* dialog) { return Answer(dialog); };
    }

    using Answerer = std::function<int(QDialog*)>;

    int Answer(QDialog* dialog)
    {
        opened.push_back(dynamic_cast<CKV2PrintDialog*>(dialog) ? "print"
                : dynamic_cast<CKV2PageSetupDialog*>(dialog)   ? "setup"
                                                                : "other");
        frameShown.push_back(view->GetDraw2dView()->IsPrintRangeVisible());
        dialog->show();
        QApplication::processEvents();
        int result = QDialog::Rejected;
        if (answers.empty()) {
            dialog->reject();
            result = dialog->result();
        } else {
            const Answerer answer = answers.front();
            answers.pop_front();
            result = answer(dialog);
        }
        dialog->hide();
        return result;
    }

    /// Runs the command as its menu entry does.
    void Run(UINT id)
    {
        m_app->GetCommandRouter().Execute(id);
        ProcessEvents();
    }

    static void Click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        // Check boxes and radio buttons take clicks on their mark and text only.
        const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, marked ? QPoint(6, button->height() / 2) : button->rect().center());
    }
    static QPushButton* DialogButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
    {
        auto* box = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        return box ? box->button(which) : nullptr;
    }
    /// Presses the button of the id (or the dialog's own OK or Cancel) and gives the result.
    static Answerer Press(UINT id)
    {
        return [id](QDialog* dialog) {
            QAbstractButton* button = dialog->findChild<QAbstractButton*>(QString::number(id));
            if (dynamic_cast<CKV2PrintDialog*>(dialog) && (id == 1 || id == 2))
                button = DialogButton(dialog, id == 1 ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            Click(button);
            return dialog->result();
        };
    }
    /// Does something in the dialog first.
    static Answerer Then(std::function<void(QDialog*)> work, Answerer answer)
    {
        return [work, answer](QDialog* dialog) {
            work(dialog);
            return answer(dialog);
        };
    }

    /// The PDF file the document prints to by default.
    QString DefaultPdf() const { return folder.filePath(DocumentNameText(document->GetTitle()) + QStringLiteral(".pdf")); }

    QTemporaryDir folder;
    TestPrinters catalog{folder.filePath(QStringLiteral("print.pdf"))};
    CKV2View* view = nullptr;
    CKV2Doc* document = nullptr;
    Draw2dDocument* model = nullptr;
    std::deque<Answerer> answers;
    std::vector<std::string> opened;
    std::vector<int> frameShown;
};
