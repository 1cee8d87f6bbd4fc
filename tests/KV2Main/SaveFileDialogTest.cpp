// The save dialog's OK and type change run the program's rules before the dialog closes.
#include "ShellTestUtil.h"

#include "CKV2FileDialog.h"
#include "SaveFileDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A SaveFileDialog is built in a temporary folder with its filters and save rules both taken from
// one CKV2FileDialog, and a canned dialog service answers the questions it would put to the user.
// The tests put a name in the field, then call accept() or change the type, and check the result,
// the accepted path and the name left in the field. The canned service also records the questions,
// so a test can show that none was asked.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class SaveFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A dialog in the folder offering kvc and kvt, with the filter of the type chosen.
    std::unique_ptr<SaveFileDialog> Dialog(DWORD chosenType)
    {
        // Has to come before the filter is selected below, because GetDefaultFilterIndex() is read
        // from the same object.
        types.SetDefaultFilter(chosenType);
        auto dialog = std::make_unique<SaveFileDialog>(nullptr, Text("名前を付けて保存"), dir.path(),
            types.GetQtFilter(), types.MakeSaveRules());
        // The types stand in one string parted by ";;", so the index picks one of the pieces. An
        // index outside the list gives an empty string here, not a failure.
        dialog->selectNameFilter(types.GetQtFilter().split(QStringLiteral(";;")).value(types.GetDefaultFilterIndex()));
        return dialog;
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    CannedDialogService dialogs;
    // Declared after the service it points to, so it is destroyed first and the pointer stays
    // valid for its whole life.
    ScopedDialogService scoped{&dialogs};
    CKV2FileDialog types{FALSE, 0x3060C};
};

} // namespace

TEST_F(SaveFileDialogTest, OkAppendsTheTypeExtensionBeforeClosing)
{
    struct Case {
        const char* typed;
        // The name expected once the type's rule has run. A foreign extension is kept and gets
        // .kvt after it, while .KVT counts as the type's own whatever its case.
        const char* accepted;
    } cases[] = {{"plan", "plan.kvt"}, {"plan.txt", "plan.txt.kvt"}, {"plan.KVT", "plan.KVT"}};
    for (const Case& c : cases) {
        auto dialog = Dialog(0x8);
        dialog->SetNameFieldText(Text(c.typed));
        dialog->accept();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog->GetAcceptedPath(), Path(c.accepted)) << c.typed;
    }
    // The folder holds no files, so no question about replacing one may have come up.
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(SaveFileDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    {
        // The inner block closes the file, so its content is on disk before the dialog looks for
        // it.
        QFile file(Path("plan.kvt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    auto dialog = Dialog(0x8);
    dialog->SetNameFieldText(QStringLiteral("plan"));
    dialogs.messageAnswers = {IDNO};
    dialog->accept();
    EXPECT_EQ(dialogs.asked, QStringList{Text("ファイル 'plan.kvt' は既に存在します。既存のファイルを置き換えますか？")});
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->GetAcceptedPath().isEmpty());
    EXPECT_EQ(dialog->GetNameFieldText(), QStringLiteral("plan.kvt")); // open on the full name
    QFile file(Path("plan.kvt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));

    // The refusal left the dialog usable, so the same one is accepted again. Its field already
    // reads "plan.kvt", and the extension is not added a second time.
    dialogs.messageAnswers = {IDYES};
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetAcceptedPath(), Path("plan.kvt"));
}

TEST_F(SaveFileDialogTest, ATypeChangeGivesANameWithAnExtensionTheNewOne)
{
    CKV2FileDialog withDwg(FALSE, 0x3060C);
    SaveFileDialog dialog(nullptr, QString(), dir.path(), withDwg.GetQtFilter(), withDwg.MakeSaveRules());
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    const int dwg = combo->findText(Text("AutoCAD DWG ファイル (*.dwg)"));
    ASSERT_GE(dwg, 0);
    // Qt sends the activated signals for a user's choice and not for setCurrentIndex(), so they
    // are sent by hand after the index is set.
    auto choose = [&](int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    };
    struct Case {
        const char* before;
        // A name without an extension stays as typed on a type change; it would get one only on
        // OK.
        const char* after;
    } cases[] = {{"plan.kvc", "plan.dwg"}, {"plan", "plan"}};
    for (const Case& c : cases) {
        // Back to the first type before each name is set, so that choosing DWG is a real change in
        // every round.
        choose(0);
        dialog.SetNameFieldText(Text(c.before));
        choose(dwg);
        EXPECT_EQ(dialog.GetNameFieldText(), Text(c.after)) << c.before;
    }
}
