// File names as the user meets them: the window title, the Window menu, the component pane,
// the questions and messages that name a drawing, through save, Save As, open, the recent
// files and recovery, for names in Japanese and in characters that CP932 lacks.
#include "ShellTestUtil.h"

#include "CChildFrame.h"
#include "CDrawComponentBar.h"
#include "CFlatComboBox.h"
#include "Draw2dDocument.h"
#include "Line2dFeature.h"
#include "OptionSettings.h"
#include "Paper2dFeature.h"
#include "RecoveryWriter.h"
#include "Registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gp_Pnt2d.hxx>

namespace {

const char kRecoverySection[] = "SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery\\";

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class FileNameTest : public ShellFileTest {
protected:
    void Change(CKV2Doc* doc)
    {
        Draw2dDocument* model = doc->GetDrawDocument();
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 5));
        model->BeginUndoOperation("line");
        model->AddFeature(&line, model->GetPaperFeature(), 0);
        model->EndUndoOperation();
    }
    // Every place the active drawing's name shows, "|" between them: the child window, the
    // main window, the Window menu's entry and the component pane's entry.
    QString NameShown()
    {
        CKV2Doc* doc = ActiveDocument();
        QStringList shown{Frame()->MDIGetActive()->windowTitle(), Frame()->windowTitle()};
        QMenu* menu = Frame()->GetWindowMenu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            // The entry without its number.
            if (action->data().toUInt() >= CMainFrame::IdFirstWindow && action->isChecked())
                shown << action->text().section(QLatin1Char(' '), 1, -1);
        }
        CFlatComboBox* combo = qobject_cast<CDrawComponentBar*>(Frame()->GetDrawComponentBar())->GetDocumentCombo();
        for (int i = 1; i < combo->count(); ++i) {
            if (combo->itemData(i).value<quintptr>() == reinterpret_cast<quintptr>(doc->GetDrawDocument()))
                shown << combo->itemText(i);
        }
        return shown.join(QLatin1Char('|'));
    }
    static QString Expected(const QString& title)
    {
        return QStringLiteral("%1|KV!! - [%1]|%2|%1").arg(title, QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    // Closes the active drawing, answering the question with No; the question asked.
    QString CloseAnsweringNo()
    {
        dialogs.asked.clear();
        dialogs.messageAnswers = {IDNO};
        Run(57602);
        return dialogs.asked.value(0);
    }
};

} // namespace

TEST_F(FileNameTest, EveryPlaceShowsTheFileSystemsNameWhateverItsCharacters)
{
    for (const char* utf8 : {"部品図A1", "é", "한", "R&D"}) {
        const QString name = Text(utf8);
        SCOPED_TRACE(name.toStdString());
        const QString drawing = name + QStringLiteral(".kvc");
        const QString copy = name + QStringLiteral(" 2.kvc");
        m_app->OnFileNew();
        ProcessEvents();

        // Save, then Save As.
        Change(ActiveDocument());
        dialogs.saveAnswers = {Path(drawing.toUtf8().constData())};
        Run(57603);
        EXPECT_EQ(NameShown().toStdString(), Expected(drawing).toStdString());
        dialogs.saveAnswers = {Path(copy.toUtf8().constData())};
        Run(57604);
        EXPECT_EQ(NameShown().toStdString(), Expected(copy).toStdString());
        Change(ActiveDocument());
        EXPECT_EQ(CloseAnsweringNo(), Text("%1 への変更を保存しますか?").arg(copy));

        // Open, and the recent files.
        ASSERT_NE(m_app->OpenDocumentFile(Path(drawing.toUtf8().constData())), nullptr);
        ProcessEvents();
        EXPECT_EQ(NameShown().toStdString(), Expected(drawing).toStdString());
        EXPECT_EQ(m_app->GetRecentFiles().value(0), Path(drawing.toUtf8().constData()));
        EXPECT_EQ(m_app->GetRecentFiles().value(1), Path(copy.toUtf8().constData()));
        QFile::remove(Path(copy.toUtf8().constData()));
        dialogs.asked.clear();
        QMenu* fileMenu = Frame()->GetFileMenu();
        emit fileMenu->aboutToShow();
        for (QAction* action : fileMenu->actions()) {
            if (action->data().toUInt() == CMainFrame::IdFirstRecentFile + 1) {
                EXPECT_TRUE(action->text().endsWith(QLatin1Char('/') + QString(copy).replace(QLatin1Char('&'), QStringLiteral("&&"))))
                    << action->text().toStdString();
                action->trigger();
            }
        }
        ProcessEvents();
        EXPECT_EQ(dialogs.asked, QStringList{Text("ファイル %1 が見つかりません。").arg(Path(copy.toUtf8().constData()))});

        // The recovery copy takes the name, and the drawing reopened from it shows it.
        CKV2Doc* doc = ActiveDocument();
        Change(doc);
        m_app->AutoBackupTimerProc();
        m_app->GetRecoveryWriter().Wait(doc);
        const QString recovery = GetAppDataFolder() + QLatin1Char('~') + name + QStringLiteral(".kvr");
        EXPECT_TRUE(QFile::exists(recovery));
        const QString kept = Path("kept.kvr");
        QFile::remove(kept);
        ASSERT_TRUE(QFile::copy(recovery, kept));
        EXPECT_EQ(CloseAnsweringNo(), Text("%1 への変更を保存しますか?").arg(drawing));
        {
            ASSERT_TRUE(QFile::rename(kept, recovery));
            RegistryKey key;
            ASSERT_TRUE(key.Create(CString(kRecoverySection) + "1"));
            key.SetString("RecoveryFilePath", recovery);
            key.SetString("OriginalFilePath", Path(drawing.toUtf8().constData()));
        }
        EndApp();
        dialogs.messageAnswers = {IDYES};
        StartApp();
        m_app->GetOptions()->SetPreviewSaveEnabled(0);
        const QString restored = drawing + Text(" [復旧図面]");
        EXPECT_EQ(NameShown().toStdString(), Expected(restored).toStdString());
        EXPECT_TRUE(CloseAnsweringNo().startsWith(Text("'%1' は、KV!! によって自動バックアップされたファイルです。").arg(restored)));

        // A type the program does not open is named as the file system names it.
        const QString image = name + QStringLiteral(".jwk");
        QFile other(Path(image.toUtf8().constData()));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();
        dialogs.asked.clear();
        EXPECT_EQ(m_app->OpenDocumentFile(Path(image.toUtf8().constData())), nullptr);
        EXPECT_EQ(dialogs.asked, QStringList{Text("%1 の種類のファイルは、KV!! では開けません。").arg(image)});
    }
}
