// Printing from the drawing view: the printer check, one sheet of the shown drawing as a PDF
// file, and the print dialog's buttons.
#include "PrintTestUtil.h"

#include "DocumentName.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "PrinterRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cmath>

namespace {

// The plot setting's fields, for comparing settings.
std::vector<double> Fields(const PlotSetting& s)
{
    // GetOffset fills both variables through its parameters. Enums and flags become doubles too,
    // so a single comparison of two vectors covers the whole setting, and it is an exact one.
    double x = 0, y = 0;
    s.GetOffset(x, y);
    return {double(s.GetPaperType()), double(s.GetOrientType()), x, y, double(s.GetScaleMode()), s.GetScale(),
        double(s.GetRangeMode()), double(s.GetConvertColorMode()), double(s.IsLineWidthPrintable()),
        double(s.IsPointMarkerPrintable())};
}

class PrintTest : public PrintCommandTest {
protected:
    // A3 landscape in the plot setting.
    void SetA3Landscape()
    {
        // Works on a copy and hands it back through SetPlotSetting. A failed ASSERT leaves this
        // helper only, before the model is touched; the calling test runs on.
        PlotSetting setting(*model->GetPlotSetting());
        ASSERT_EQ(setting.SetPaperType(DMPAPER_A3), 1);
        ASSERT_EQ(setting.SetOrientType(PaperOrientLandscape), 1);
        model->SetPlotSetting(setting);
    }
    void AddLines(int count)
    {
        for (int i = 0; i < count; ++i) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(10 + i, 10), gp_Pnt2d(200 - i, 150 + i));
            line.SetLayerID(model->GetCurrentLayerID());
            ASSERT_GT(model->AddFeature(&line, view->GetDrawingFeature(), 0), 0);
        }
    }
};

} // namespace

TEST_F(PrintTest, WithoutPrinterEachCommandWarnsAfterEndingTheCommandsAndDoesNothingMore)
{
    catalog.installed = false;
    // Print, page setup and print preview, in this order.
    for (UINT id : {57607u, 57605u, 57609u}) {
        SCOPED_TRACE(id);
        // The recorders are emptied for each command, because the checks below compare whole lists
        // and would otherwise see the previous pass as well.
        calls.clear();
        dialogs.asked.clear();
        dialogs.askedTypes.clear();
        Run(id);
        EXPECT_EQ(calls, QStringList{"CancelAllCommands"});
        ASSERT_EQ(dialogs.asked, QStringList{QString::fromUtf8("プリンタがインストールされていません。")});
        // The mask 0xF0 keeps the icon bits of the message box type, so the check does not depend
        // on which buttons the box has.
        EXPECT_EQ(dialogs.askedTypes.front() & 0xF0u, static_cast<UINT>(MB_ICONWARNING));
    }
    EXPECT_TRUE(opened.empty());
    // The refused commands must not have given the document a default printer on the way.
    EXPECT_EQ(document->GetPlotDevice()->IsEmptyDevice(), 1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintTest, OkPrintsOnePageOfThePlotPaperAndLeavesTheSettingAlone)
{
    SetA3Landscape();
    // Taken after A3 landscape is stored, so the comparison at the end is against a setting that
    // already has its paper.
    const std::vector<double> before = Fields(*model->GetPlotSetting());
    // The action's enabled state is brought up to date before it is read.
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(Frame()->GetCommandAction(57607)->isEnabled());
    // The answer has to be queued before Run, since the dialog is opened and answered while the
    // command is still running.
    answers.push_back(Press(1));
    Run(57607);

    EXPECT_EQ(opened, std::vector<std::string>{"print"});
    EXPECT_EQ(frameShown, std::vector<int>{1});
    EXPECT_EQ(view->GetDraw2dView()->IsPrintRangeVisible(), 0);
    const PdfSummary pdf = ReadPdf(DefaultPdf());
    ASSERT_EQ(pdf.pages, 1);
    // Guards the access to sizes[0] below.
    ASSERT_EQ(pdf.sizes.size(), 1u);
    // A3 landscape is 420 by 297 mm. The half millimetre allows for sizes held in whole PDF
    // points, one of which is 25.4 / 72 = 0.35 mm.
    EXPECT_NEAR(pdf.sizes[0].width(), 420.0, 0.5);
    EXPECT_NEAR(pdf.sizes[0].height(), 297.0, 0.5);
    EXPECT_EQ(Fields(*model->GetPlotSetting()), before);
    // The device keeps the printer chosen.
    EXPECT_EQ(document->GetPlotDevice()->GetDriverName(), PrinterRecord::kPdfDriverName);
    EXPECT_EQ(ToQString(document->GetPlotDevice()->GetPortName()), DefaultPdf());
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(DefaultPdf()).fileName()});
}

TEST_F(PrintTest, ThePageHoldsTheShownDrawing)
{
    answers.push_back(Press(1));
    Run(57607);
    // The page printed without any added line is the measure for the second print, so the check
    // needs no fixed byte count for whatever an empty page contains.
    const qint64 empty = ReadPdf(DefaultPdf()).streamBytes;
    ASSERT_GT(empty, 0);

    AddLines(60);
    // Qt's dialog would ask before it lets the file be overwritten.
    ASSERT_TRUE(QFile::remove(DefaultPdf()));
    // Each dialog uses up one answer, so the second print needs its own.
    answers.push_back(Press(1));
    Run(57607);
    const PdfSummary drawn = ReadPdf(DefaultPdf());
    EXPECT_EQ(drawn.pages, 1);
    // Sixty lines take well over a hundred bytes more, even compressed.
    EXPECT_GT(drawn.streamBytes, empty + 100);
}

TEST_F(PrintTest, CancelPrintsNothingAndChangesNothing)
{
    SetA3Landscape();
    const std::vector<double> before = Fields(*model->GetPlotSetting());
    // Then runs the function on the open dialog and leaves the closing to Press(2), the cancel. A
    // path ending in "target.pdf" would become "target.pdf.other.pdf", so a print by mistake would
    // leave a file in the folder.
    answers.push_back(Then(
        [](QDialog* dialog) {
            // Another file typed into the dialog, then cancelled.
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                if (edit->isVisible() && edit->text().endsWith(QStringLiteral(".pdf")))
                    edit->setText(edit->text() + QStringLiteral(".other.pdf"));
        },
        Press(2)));
    Run(57607);
    EXPECT_EQ(opened, std::vector<std::string>{"print"});
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Fields(*model->GetPlotSetting()), before);
    // The port name holds the PDF path. It must still be the default one, not the path typed
    // before the cancel.
    EXPECT_EQ(ToQString(document->GetPlotDevice()->GetPortName()), DefaultPdf());
}

TEST_F(PrintTest, PreviewButtonStoresTheChosenPaperAndPostsThePreview)
{
    // No paper chosen yet: the dialog shows the printer's A4, turned as the setting says.
    ASSERT_EQ(model->GetPlotSetting()->GetPaperType(), -1);
    answers.push_back(Press(CKV2PrintDialog::IdPreview));
    Run(57607);
    EXPECT_EQ(opened, std::vector<std::string>{"print"});
    // The paper was -1 before, so A4 can only have come from the dialog by way of the preview
    // button.
    EXPECT_EQ(model->GetPlotSetting()->GetPaperType(), DMPAPER_A4);
    EXPECT_EQ(model->GetPlotSetting()->GetOrientType(), PaperOrientLandscape);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // The print, then the posted preview: each ends the running commands first.
    EXPECT_EQ(calls.count("CancelAllCommands"), 2);
}

TEST_F(PrintTest, PageSetupButtonStoresThePaperAndReturnsToThePrintDialog)
{
    std::vector<int> shown;
    answers.push_back(Press(CKV2PrintDialog::IdPageSetup));
    answers.push_back(Then(
        [&shown](QDialog* dialog) {
            // The dialog's controls are found by their object names, which are the control IDs in
            // decimal. 2288 and 2284 are the print and preview buttons, which page setup hides
            // when it is called from the print dialog.
            for (UINT id : {2288u, 2284u, 1026u})
                shown.push_back(dialog->findChild<QWidget*>(QString::number(id))->isVisible() ? 1 : 0);
        },
        Press(CKV2PageSetupDialog::IdOk)));
    // Answers the print dialog that comes back after page setup. Cancelling it keeps the folder
    // empty, while the paper stored by page setup must stay.
    answers.push_back(Press(2));
    Run(57607);
    EXPECT_EQ(opened, (std::vector<std::string>{"print", "setup", "print"}));
    EXPECT_EQ(frameShown, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(model->GetPlotSetting()->GetPaperType(), DMPAPER_A4);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintTest, PageSetupAskingForTheRangeEndsThePrintDialogAndStartsThePick)
{
    answers.push_back(Press(CKV2PrintDialog::IdPageSetup));
    // No third answer follows: picking the range must not lead back to the print dialog.
    answers.push_back(Press(CKV2PageSetupDialog::IdPickRange));
    Run(57607);
    EXPECT_EQ(opened, (std::vector<std::string>{"print", "setup"}));
    EXPECT_EQ(model->GetPlotSetting()->GetRangeMode(), PlotRangePrintRange);
    // Looks for the one call instead of comparing the list, since the print command records
    // others, such as CancelAllCommands.
    EXPECT_TRUE(calls.contains("ExecuteCommand(37316)"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintTest, APrinterNoLongerListedGivesWayToTheDefaultOnce)
{
    PlotDevice* device = document->GetPlotDevice();
    // The default device comes first, so that only the names have to be replaced to point at a
    // queue that is gone.
    ASSERT_EQ(device->CreateDefaultDevice(), 1);
    HGLOBAL names = PrinterRecord::CreateDevNamesBlock(PrinterRecord::kCupsDriverName, "kv2-queue-gone", "");
    device->SetDevNames(names);
    GlobalFree(names);
    CString driverSeen;
    // The driver name is read while the dialog is open: the change to the default printer has to
    // happen before the dialog shows, not when it closes.
    answers.push_back(Then([&](QDialog*) { driverSeen = device->GetDriverName(); }, Press(2)));
    Run(57607);
    EXPECT_EQ(opened, std::vector<std::string>{"print"});
    EXPECT_EQ(driverSeen, PrinterRecord::kPdfDriverName);
}

TEST_F(PrintTest, APdfTargetThatIsNoFileIsRefused)
{
    // A folder with the target's name: the path exists but cannot be opened for writing as a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("target.pdf")));
    const QString target = folder.filePath(QStringLiteral("target.pdf"));
    PlotDevice* device = document->GetPlotDevice();
    ASSERT_EQ(device->CreateDefaultDevice(), 1);
    // Driver and device stay those of the default printer. Only the third name, the port that
    // carries the PDF path, is changed.
    HGLOBAL names = PrinterRecord::CreateDevNamesBlock(device->GetDriverName(), device->GetDeviceName(), FromQString(target));
    device->SetDevNames(names);
    GlobalFree(names);
    // Confirmed past Qt's own check of the file field.
    answers.push_back([](QDialog* dialog) {
        dialog->accept();
        return dialog->result();
    });
    Run(57607);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.front().contains(target));
    EXPECT_TRUE(QFileInfo(target).isDir());
    // The folder target.pdf does not show up here, because QDir::Files lists no directories.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

namespace {

// The text of the PDF's document title: a literal string, in UTF-16 after a byte-order mark
// when it is not plain ASCII.
QString PdfTitle(const QString& path)
{
    // Failures come back as marker texts, not as an empty string, so a failed comparison shows
    // whether the file or the title was absent.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    const QByteArray bytes = file.readAll();
    qsizetype at = bytes.indexOf("/Title");
    if (at < 0)
        return QStringLiteral("<no title>");
    at = bytes.indexOf('(', at);
    QByteArray raw;
    // Ends at the first bracket that is not escaped. In "Plan \(2\).kvc" the backslash branch
    // steps over both inner brackets, so they are kept and do not end the text. Without an opening
    // bracket, at is -1 and the loop never starts.
    for (qsizetype i = at + 1; at >= 0 && i < bytes.size() && bytes[i] != ')'; ++i) {
        char c = bytes[i];
        if (c == '\\' && i + 1 < bytes.size()) {
            c = bytes[++i];
            if (c >= '0' && c <= '7') {
                int value = 0;
                // Reads up to three octal digits: \376 gives 3 * 64 + 7 * 8 + 6 = 254, the byte
                // 0xFE.
                for (int k = 0; k < 3 && i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '7'; ++k, ++i)
                    value = value * 8 + (bytes[i] - '0');
                // The digit loop stops one past the last digit; stepping back lets the outer
                // loop's ++i land on the next unread byte.
                --i;
                c = static_cast<char>(value);
            } else if (c == 'n') {
                c = '\n';
            } else if (c == 'r') {
                c = '\r';
            }
        }
        raw.append(c);
    }
    if (raw.startsWith("\xFE\xFF")) {
        QString text;
        // Starts behind the mark and joins two bytes at a time, high byte first: 0x90 and 0xE8
        // give U+90E8. The casts to uchar matter, as a negative char would fill the upper bits
        // with ones. A single byte left at the end is dropped.
        for (qsizetype i = 2; i + 1 < raw.size(); i += 2)
            text.append(QChar(static_cast<char16_t>((static_cast<uchar>(raw[i]) << 8) | static_cast<uchar>(raw[i + 1]))));
        return text;
    }
    return QString::fromLatin1(raw);
}

} // namespace

TEST_F(PrintTest, ThePdfIsTitledWithTheDocumentsName)
{
    // One name needs UTF-16, the other is plain ASCII with brackets that have to be escaped, so
    // both ways through PdfTitle are used.
    for (const char* name : {"部品図A1.kvc", "Plan (2).kvc"}) {
        SCOPED_TRACE(name);
        document->SetTitle(DocumentNameBytes(QString::fromUtf8(name)));
        // Without this the title could be read from the previous pass's file. In the first pass
        // there is nothing to remove, so the result is not looked at.
        QFile::remove(DefaultPdf());
        // The device keeps the printer of the last print; clearing it makes both passes start
        // alike.
        document->GetPlotDevice()->ClearDevice();
        answers.push_back(Press(1));
        Run(57607);
        ASSERT_EQ(ReadPdf(DefaultPdf()).pages, 1);
        EXPECT_EQ(PdfTitle(DefaultPdf()), QString::fromUtf8(name));
    }
}
