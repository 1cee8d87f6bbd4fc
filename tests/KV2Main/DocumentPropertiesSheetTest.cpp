// The document properties sheet: its pages, what OK and Cancel do to the record, the file
// page's texts, the user-defined list and the property dialog's reading of values.
#include "ShellTestUtil.h"

#include "CDocumentPropertiesPropertySheet.h"
#include "CKV2Doc.h"
#include "CUserDefinedPropertyDialog.h"
#include "DialogService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// The sources are UTF-8, so decoding the literals explicitly keeps the Japanese texts intact
// whatever the locale of the machine.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

UserDefinedProperty Property(const char* name, const PropVariant& value)
{
    UserDefinedProperty property;
    property.name = CStringFromUtf8(name);
    property.value = value;
    return property;
}

// A 16-bit integer has no factory call here, so type and value are set by hand. The user page does
// not list a VT_I2 value, which makes this the record's example of a value that is hidden from the
// user.
PropVariant ShortValue()
{
    PropVariant value;
    value.vt = VT_I2;
    value.integer = 7;
    return value;
}

// The row texts of the user-defined list.
QStringList Row(const QTableWidget* list, int row)
{
    QStringList texts;
    // A cell without an item gives an empty string, so the result has one text per column and a
    // missing cell shows up as a failed comparison rather than a null access.
    for (int column = 0; column < list->columnCount(); ++column)
        texts << (list->item(row, column) ? list->item(row, column)->text() : QString());
    return texts;
}

// Gives each test a fresh document with seven user properties and a canned dialog service. The
// properties at indexes 1 ("short") and 3 ("empty") are of kinds the user page does not list, so
// row numbers of the list and indexes of the record differ: row 1 of the list is index 2 of the
// record.
class DocumentPropertiesSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last active page is static and outlives a sheet, so a test that ran before could
        // decide the first page of this one. With -1 the sheet opens on its second page.
        CDocumentPropertiesPropertySheet::SetLastActivePage(-1);
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetTitle("drawing.kvc");
        DocumentSummaryInfo& properties = doc.GetProperties();
        properties.SetTitle(CStringFromUtf8("題名"));
        properties.SetComments(CStringFromUtf8("一行目\n二行目"));
        // The order of these calls matters: the tests address the properties by index and expect
        // the list to keep this order.
        properties.AddUserProperty(Property("文字", PropVariant::Text(CStringFromUtf8("値"))));
        properties.AddUserProperty(Property("short", ShortValue()));
        properties.AddUserProperty(Property("整数", PropVariant::Int(42)));
        properties.AddUserProperty(Property("empty", PropVariant()));
        properties.AddUserProperty(Property("実数", PropVariant::Real(2.5)));
        // Too large for 32 bits, so it exercises the Int64 type next to the plain integer above.
        properties.AddUserProperty(Property("big", PropVariant::Int64(5000000000LL)));
        // A date is a count of days from 30 December 1899; 45000 is 15 March 2023, without a time
        // of day.
        properties.AddUserProperty(Property("日付", PropVariant::Date(45000.0)));
    }
    void TearDown() override { CDocumentPropertiesPropertySheet::SetLastActivePage(-1); }

    // Property dialogs opened from the user page are answered by this.
    std::function<void(CUserDefinedPropertyDialog&)> onPropertyDialog;

    // Declared before the scoped service that holds its address, and therefore destroyed after it.
    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
    CKV2Doc doc;

    // Answers modal dialogs the way a user pressing OK would: the test's callback fills in the
    // fields, then the dialog's own accept() reads them. Dialogs of another type are rejected. Set
    // onPropertyDialog before the page opens a dialog; without it the dialog is accepted with its
    // initial contents.
    void AnswerPropertyDialogs()
    {
        dialogs.onModal = [this](QDialog* dialog) {
            auto* property = dynamic_cast<CUserDefinedPropertyDialog*>(dialog);
            if (property == nullptr)
                return static_cast<int>(QDialog::Rejected);
            if (onPropertyDialog)
                onPropertyDialog(*property);
            // The result comes from the dialog instead of a fixed Accepted, because accept() can
            // refuse a value and leave the dialog unaccepted.
            property->accept();
            return property->result();
        };
    }
};

} // namespace

// The inner block destroys the first sheet before the second is built, so the page index can reach
// the second sheet only through the static state that SetUp resets.
TEST_F(DocumentPropertiesSheetTest, SheetShowsThreePagesAndReopensOnTheLastOne)
{
    {
        CDocumentPropertiesPropertySheet sheet(&doc);
        EXPECT_EQ(sheet.windowTitle(), Text("drawing.kvc プロパティ"));
        QTabWidget* tabs = sheet.GetTabs();
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), Text("ファイルの情報"));
        EXPECT_EQ(tabs->tabText(1), Text("ファイルの概要"));
        EXPECT_EQ(tabs->tabText(2), Text("ユーザー設定"));
        EXPECT_EQ(tabs->currentIndex(), 1);
        auto* buttons = sheet.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // QDialogButtonBox::button returns null for a standard button the box does not have, so
        // this asserts that there is no Apply.
        EXPECT_EQ(buttons->button(QDialogButtonBox::Apply), nullptr);
        EXPECT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
        EXPECT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        EXPECT_EQ(sheet.GetSummaryPage()->GetText(CSummaryInfoPropertyPage::IdTitle), Text("題名"));
        EXPECT_EQ(sheet.GetSummaryPage()->GetText(CSummaryInfoPropertyPage::IdComments), Text("一行目\n二行目"));
        // Leaves the sheet on a page other than the default one; otherwise reopening on index 1
        // would prove nothing.
        tabs->setCurrentIndex(2);
    }
    CDocumentPropertiesPropertySheet again(&doc);
    EXPECT_EQ(again.GetTabs()->currentIndex(), 2);
}

// Runs the sheet twice with the same edits, first answered Cancel, then OK, so the returned result
// is the one thing that can explain the difference in the record.
TEST_F(DocumentPropertiesSheetTest, OkTakesThePagesCancelNothingAndNeitherModifies)
{
    // A copy, not a reference: it has to keep the old state while Run works on the document's own
    // record.
    const DocumentSummaryInfo before = doc.GetProperties();
    dialogs.onModal = [](QDialog* dialog) {
        auto* sheet = dynamic_cast<CDocumentPropertiesPropertySheet*>(dialog);
        sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdTitle, Text("新しい題名"));
        sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdCompany, Text("会社"));
        sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdComments, Text("a\nb"));
        // Row 0 is the text property at index 0 of the record. Deleting it as well shows that
        // Cancel drops list changes along with edited texts.
        sheet->GetUserPage()->GetList()->selectRow(0);
        sheet->GetUserPage()->OnDelete();
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_EQ(CDocumentPropertiesPropertySheet::Run(&doc, nullptr, dialogs), QDialog::Rejected);
    EXPECT_TRUE(doc.GetProperties() == before);

    dialogs.onModal = [](QDialog* dialog) {
        auto* sheet = dynamic_cast<CDocumentPropertiesPropertySheet*>(dialog);
        sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdTitle, Text("新しい題名"));
        sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdCompany, Text("会社"));
        sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdComments, Text("a\nb"));
        sheet->GetUserPage()->GetList()->selectRow(0);
        sheet->GetUserPage()->OnDelete();
        return static_cast<int>(QDialog::Accepted);
    };
    EXPECT_EQ(CDocumentPropertiesPropertySheet::Run(&doc, nullptr, dialogs), QDialog::Accepted);
    // A reference is enough here, since nothing changes the record after the second run.
    const DocumentSummaryInfo& after = doc.GetProperties();
    EXPECT_EQ(ToQString(after.GetTitle()), Text("新しい題名"));
    EXPECT_EQ(ToQString(after.GetCompany()), Text("会社"));
    EXPECT_EQ(ToQString(after.GetComments()), Text("a\nb"));
    // The author was set neither in the record nor on the page, so taking the page must leave it
    // empty.
    EXPECT_TRUE(after.GetAuthor().IsEmpty());
    // The rows in their order, less the deleted one; values of no shown kind are gone.
    const std::vector<UserDefinedProperty> expected = {before.GetUserProperties()[2], before.GetUserProperties()[4],
        before.GetUserProperties()[5], before.GetUserProperties()[6]};
    // Seven properties less index 0, which was deleted, and less 1 and 3, which the page does not
    // list, leave 2, 4, 5 and 6. Pressing OK therefore drops unlisted values even when the user
    // did not touch them.
    EXPECT_EQ(after.GetUserProperties(), expected);
    // Holds after an accepted sheet too: changed properties alone do not mark the document as
    // modified.
    EXPECT_FALSE(doc.IsModified());
}

// The text has the size in a chosen unit with one decimal, then the exact byte count, both with
// grouped digits. The next unit starts above 1024 of the smaller one, not at it, and MB is the
// largest, so huge files just get a larger MB number.
TEST(FileInfoPropertyPage, SizeTextsInBytesKilobytesAndMegabytes)
{
    // Worked values: 1024 is still shown in bytes and 1048576 still in KB. 1536000 / 1048576 is
    // 1.46, rounded to 1.5; one byte over 5 MB disappears in the rounding but stays visible in the
    // exact count.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0.0 バイト (0 バイト)"},
        {1024, "1,024.0 バイト (1,024 バイト)"},
        {2048, "2.0 KB (2,048 バイト)"},
        {1048576, "1,024.0 KB (1,048,576 バイト)"},
        {1536000, "1.5 MB (1,536,000 バイト)"},
        {5 * 1024 * 1024 + 1, "5.0 MB (5,242,881 バイト)"},
        {3LL * 1024 * 1024 * 1024 * 1024, "3,145,728.0 MB (3,298,534,883,328 バイト)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileInfoPropertyPage::FormatFileSize(c.bytes), Text(c.text)) << c.bytes;
}

// Walks one page through an unsaved document, two saved files, a change of permissions and a
// deleted file. Each state is followed by another SetDocument call, which makes the page read the
// file again.
TEST(FileInfoPropertyPage, ShowsTheSavedFileAndNothingForAnUnsavedDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CKV2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CFileInfoPropertyPage page;
    page.SetDocument(&doc);
    // The new document has no path yet, so there is no file to describe and each of these fields
    // must be blank.
    for (UINT id : {CFileInfoPropertyPage::IdName, CFileInfoPropertyPage::IdType, CFileInfoPropertyPage::IdLocation,
             CFileInfoPropertyPage::IdSize, CFileInfoPropertyPage::IdCreated, CFileInfoPropertyPage::IdModified,
             CFileInfoPropertyPage::IdAccessed})
        EXPECT_TRUE(page.GetFieldText(id).isEmpty()) << id;
    EXPECT_FALSE(page.IsChecked(CFileInfoPropertyPage::IdReadOnly));

    // The second name starts with a dot, which is what makes a file hidden on Unix; the Hidden
    // check at the end of the loop follows from the name's first character.
    for (const char* name : {"図面.kvc", ".hidden.kvc"}) {
        const QString path = dir.filePath(Text(name));
        {
            // The inner scope closes the file, so all 2048 bytes are on disk before the page reads
            // the size.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, 'x'));
        }
        // Without write permission for anyone, the page must show the file as read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        doc.SetPathName(path.toUtf8().constData(), FALSE);
        page.SetDocument(&doc);
        const QFileInfo info(path);
        EXPECT_EQ(page.GetFieldText(CFileInfoPropertyPage::IdName), Text(name));
        EXPECT_EQ(page.GetFieldText(CFileInfoPropertyPage::IdLocation), QDir::toNativeSeparators(info.absolutePath()));
        EXPECT_FALSE(page.GetFieldText(CFileInfoPropertyPage::IdLocation).endsWith(QLatin1Char('/')));
        EXPECT_FALSE(page.GetFieldText(CFileInfoPropertyPage::IdType).isEmpty());
        EXPECT_EQ(page.GetFieldText(CFileInfoPropertyPage::IdSize), Text("2.0 KB (2,048 バイト)"));
        // The expected text is built from the file's own time with the system locale, so the test
        // does not depend on the language of the machine.
        EXPECT_EQ(page.GetFieldText(CFileInfoPropertyPage::IdModified),
            QLocale::system().toString(info.lastModified(), QLocale::LongFormat));
        EXPECT_FALSE(page.GetFieldText(CFileInfoPropertyPage::IdAccessed).isEmpty());
        EXPECT_TRUE(page.IsChecked(CFileInfoPropertyPage::IdReadOnly));
        EXPECT_EQ(page.IsChecked(CFileInfoPropertyPage::IdHidden), name[0] == '.');
        EXPECT_FALSE(page.IsChecked(CFileInfoPropertyPage::IdArchive));
        EXPECT_FALSE(page.IsChecked(CFileInfoPropertyPage::IdSystem));
    }
    // The document still points at the hidden file from the loop's last round, which remains
    // read-only. Making the other file writable must not show until the path changes two lines
    // further on.
    QFile::setPermissions(dir.filePath(Text("図面.kvc")), QFile::ReadOwner | QFile::WriteOwner);
    page.SetDocument(&doc);
    EXPECT_TRUE(page.IsChecked(CFileInfoPropertyPage::IdReadOnly));
    doc.SetPathName(dir.filePath(Text("図面.kvc")).toUtf8().constData(), FALSE);
    page.SetDocument(&doc);
    EXPECT_FALSE(page.IsChecked(CFileInfoPropertyPage::IdReadOnly));

    // A file that went away leaves the page empty.
    QFile::remove(dir.filePath(Text("図面.kvc")));
    // The document keeps its path name; the missing file alone empties the page.
    page.SetDocument(&doc);
    EXPECT_TRUE(page.GetFieldText(CFileInfoPropertyPage::IdName).isEmpty());
}

// Fills the page directly, without a sheet, and compares whole rows of name, type and value.
// Integers and reals share one type text, since the user sees just text, number and date.
TEST_F(DocumentPropertiesSheetTest, UserPageListsTheShownKindsAndEnablesByTheSelection)
{
    CUserDefinedPropertiesPropertyPage page;
    page.SetProperties(doc.GetProperties().GetUserProperties());
    QTableWidget* list = page.GetList();
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), Text("名前"));
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), Text("タイプ"));
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), Text("値"));
    // Seven properties went in; the 16-bit one and the empty one are left out of the list but
    // cause no error.
    ASSERT_EQ(list->rowCount(), 5);
    EXPECT_EQ(Row(list, 0), (QStringList{Text("文字"), Text("文字列"), Text("値")}));
    EXPECT_EQ(Row(list, 1), (QStringList{Text("整数"), Text("数値"), "42"}));
    // Reals are written with up to 15 significant digits in the system locale, so the decimal sign
    // may differ between machines.
    EXPECT_EQ(Row(list, 2), (QStringList{Text("実数"), Text("数値"), QLocale::system().toString(2.5, 'g', 15)}));
    EXPECT_EQ(Row(list, 3), (QStringList{"big", Text("数値"), "5000000000"}));
    EXPECT_EQ(Row(list, 4), (QStringList{Text("日付"), Text("日付"), CUserDefinedPropertyDialog::FormatDate(45000.0)}));
    EXPECT_EQ(CUserDefinedPropertyDialog::FormatDate(45000.0), QLocale::system().toString(QDate(2023, 3, 15), QLocale::ShortFormat));

    // Filling the list selects a row by itself, which is why Change and Delete are enabled before
    // the test has selected anything.
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(page.GetButton(CUserDefinedPropertiesPropertyPage::IdChange)->isEnabled());
    EXPECT_TRUE(page.GetButton(CUserDefinedPropertiesPropertyPage::IdDelete)->isEnabled());
    list->clearSelection();
    EXPECT_FALSE(page.GetButton(CUserDefinedPropertiesPropertyPage::IdChange)->isEnabled());
    EXPECT_FALSE(page.GetButton(CUserDefinedPropertiesPropertyPage::IdDelete)->isEnabled());
    EXPECT_TRUE(page.GetButton(CUserDefinedPropertiesPropertyPage::IdAdd)->isEnabled());
    // Without a selection change and delete do nothing.
    page.OnDelete();
    EXPECT_EQ(list->rowCount(), 5);
}

// Starts from an empty page without a document. The property dialogs are answered by callbacks,
// which check what the dialog proposes and then fill in the change.
TEST_F(DocumentPropertiesSheetTest, AddProposesTheSmallestFreeNumberAndChangeReplacesTheRow)
{
    AnswerPropertyDialogs();
    CUserDefinedPropertiesPropertyPage page;
    QStringList proposed;
    onPropertyDialog = [&](CUserDefinedPropertyDialog& dialog) {
        proposed << dialog.GetNameEdit()->text();
        EXPECT_EQ(dialog.GetKindBox()->currentIndex(), DocumentPropertyTypeText);
        EXPECT_TRUE(dialog.GetValueEdit()->text().isEmpty());
    };
    page.OnAdd();
    page.OnAdd();
    EXPECT_EQ(proposed, (QStringList{Text("プロパティ 1"), Text("プロパティ 2")}));
    ASSERT_EQ(page.GetList()->rowCount(), 2);
    // The added row becomes the selected one: row 1 after the second Add.
    EXPECT_EQ(page.GetList()->selectionModel()->selectedRows().value(0).row(), 1);

    // Removing the row named with number 1 frees that number while 2 stays taken. The next Add
    // must propose 1 again, yet its row goes to the end of the list.
    page.GetList()->selectRow(0);
    page.OnDelete();
    page.OnAdd();
    // value() yields an empty string for a missing index, so a dialog that did not open fails the
    // comparison instead of ending the test run.
    EXPECT_EQ(proposed.value(2), Text("プロパティ 1"));
    ASSERT_EQ(page.GetProperties().size(), 2u);
    EXPECT_EQ(ToQString(page.GetProperties()[1].name), Text("プロパティ 1"));

    // Names are compared without case.
    page.SetProperties({Property("Name 1", PropVariant::Int(1))});
    EXPECT_EQ(page.ProposeName(), Text("プロパティ 1"));
    // A gap is filled before the numbering goes on: with 1 and 3 taken the proposal is 2, not 4.
    page.SetProperties({Property("プロパティ 1", PropVariant::Int(1)), Property("プロパティ 3", PropVariant::Int(3))});
    EXPECT_EQ(page.ProposeName(), Text("プロパティ 2"));
    EXPECT_EQ(CUserDefinedPropertiesPropertyPage().ProposeName(), Text("プロパティ 1"));

    // Change: the dialog shows the first selected row and OK replaces it.
    onPropertyDialog = [](CUserDefinedPropertyDialog& dialog) {
        EXPECT_EQ(dialog.GetNameEdit()->text(), Text("プロパティ 3"));
        EXPECT_EQ(dialog.GetKindBox()->currentIndex(), DocumentPropertyTypeNumber);
        EXPECT_EQ(dialog.GetValueEdit()->text(), "3");
        dialog.GetNameEdit()->setText(Text("件数"));
        dialog.GetValueEdit()->setText("1.5");
    };
    // Selects the second of the two properties set above, the one whose name and value the
    // callback expects.
    page.GetList()->selectRow(1);
    page.OnChange();
    ASSERT_EQ(page.GetProperties().size(), 2u);
    EXPECT_EQ(ToQString(page.GetProperties()[1].name), Text("件数"));
    // The type follows the new text, not the old value: the integer 3 becomes a real because "1.5"
    // is not a whole number.
    EXPECT_TRUE(page.GetProperties()[1].value == PropVariant::Real(1.5));
    EXPECT_EQ(Row(page.GetList(), 1).value(0), Text("件数"));

    // A cancelled dialog changes nothing.
    dialogs.onModal = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    // The handler that called accept() has been replaced, so these two dialogs end as cancelled
    // without their fields being read.
    page.OnAdd();
    page.OnChange();
    EXPECT_EQ(page.GetList()->rowCount(), 2);
    EXPECT_EQ(ToQString(page.GetProperties()[1].name), Text("件数"));
}

// First drives accept() with typed texts, then opens the dialog on given values, and at last sends
// dates through text and back. No dialog is shown on screen; fields are set and accept() is called
// directly.
TEST_F(DocumentPropertiesSheetTest, PropertyDialogReadsNumbersAndDatesByKind)
{
    // Formatted with the system locale, the format in which the dialog shows and reads dates, so
    // the typed text is valid on any machine.
    const QString shortDate = QLocale::system().toString(QDate(2024, 5, 17), QLocale::ShortFormat);
    // The difference of two Julian day numbers gives the day count from 30 December 1899: 45429
    // for 17 May 2024.
    const double day = static_cast<double>(QDate(2024, 5, 17).toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    // A text that is wholly an integer and fits 32 bits becomes Int; 4294967296 is too large and
    // becomes Real. Otherwise the leading number counts and the rest is ignored: "-.5e1x" gives
    // -5, and "0x10" gives 0 because reading stops at the x. An empty text is 0, while "abc" has
    // no leading number and is refused.
    const struct {
        int kind;
        QString text;
        bool taken;
        PropVariant value;
    } cases[] = {
        {DocumentPropertyTypeNumber, "42", true, PropVariant::Int(42)},
        {DocumentPropertyTypeNumber, "-2147483648", true, PropVariant::Int(-2147483647 - 1)},
        {DocumentPropertyTypeNumber, "4294967296", true, PropVariant::Real(4294967296.0)},
        {DocumentPropertyTypeNumber, "12abc", true, PropVariant::Real(12.0)},
        {DocumentPropertyTypeNumber, "-.5e1x", true, PropVariant::Real(-5.0)},
        {DocumentPropertyTypeNumber, "", true, PropVariant::Int(0)},
        {DocumentPropertyTypeNumber, "abc", false, {}},
        {DocumentPropertyTypeNumber, "0x10", true, PropVariant::Real(0.0)},
        {DocumentPropertyTypeDate, shortDate, true, PropVariant::Date(day)},
        {DocumentPropertyTypeDate, "no date", false, {}},
        {DocumentPropertyTypeText, "12", true, PropVariant::Text(CString("12"))},
    };
    for (const auto& c : cases) {
        // The messages collect over the whole test, so they are cleared to let each case see its
        // own.
        dialogs.asked.clear();
        CUserDefinedPropertyDialog dialog;
        // Comes before the kind and the text are set, because SetProperty fills both fields from
        // the value it gets.
        dialog.SetProperty(Property("名前", PropVariant::Text(CString())));
        dialog.GetKindBox()->setCurrentIndex(c.kind);
        dialog.GetValueEdit()->setText(c.text);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.taken) << c.text.toStdString();
        if (c.taken) {
            EXPECT_TRUE(dialog.GetProperty().value == c.value) << c.text.toStdString();
            EXPECT_EQ(ToQString(dialog.GetProperty().name), Text("名前"));
            EXPECT_TRUE(dialogs.asked.isEmpty());
            continue;
        }
        // A refused value brings exactly one message, worded for the chosen kind, and leaves the
        // dialog unaccepted.
        EXPECT_EQ(dialogs.asked,
            QStringList{c.kind == DocumentPropertyTypeNumber
                    ? Text("入力された値は数値ではありません。正しい数値を入力してください。")
                    : Text("入力された値は日付ではありません。正しい日付を入力してください。")})
            << c.text.toStdString();
    }

    // Opening: the kind and text of each value, a real with 15 significant digits.
    const struct {
        // Fifteen digits hide the binary rounding: 0.1 + 0.2 is stored as 0.30000000000000004 and
        // must be shown as 0.3.
        PropVariant value;
        int kind;
        QString text;
    } shown[] = {
        {PropVariant::Real(1.0 / 3.0), DocumentPropertyTypeNumber, "0.333333333333333"},
        {PropVariant::Real(0.1 + 0.2), DocumentPropertyTypeNumber, "0.3"},
        {PropVariant::Int64(-5000000000LL), DocumentPropertyTypeNumber, "-5000000000"},
        {PropVariant::Date(day), DocumentPropertyTypeDate, shortDate},
        {PropVariant::Text(CStringFromUtf8("文字")), DocumentPropertyTypeText, Text("文字")},
    };
    for (const auto& s : shown) {
        CUserDefinedPropertyDialog dialog;
        dialog.SetProperty(Property("x", s.value));
        EXPECT_EQ(dialog.GetKindBox()->currentIndex(), s.kind) << s.text.toStdString();
        EXPECT_EQ(dialog.GetValueEdit()->text(), s.text);
    }

    // A date with its time goes through its text and back.
    for (double value : {day + 0.75, -1.25, 0.5}) {
        // In such a date the fraction is the time of day and counts forward even for negative
        // days: -1.25 is 06:00 on 29 December 1899, and 0.5 is noon on the 30th.
        PropVariant parsed;
        ASSERT_TRUE(CUserDefinedPropertyDialog::ParseDate(CUserDefinedPropertyDialog::FormatDate(value), parsed))
            << CUserDefinedPropertyDialog::FormatDate(value).toStdString();
        EXPECT_EQ(parsed.vt, VT_DATE);
        // The tolerance is about a tenth of a millisecond, enough for rounding but not for a lost
        // time of day.
        EXPECT_NEAR(parsed.real, value, 1e-9) << CUserDefinedPropertyDialog::FormatDate(value).toStdString();
    }
}

// Goes through the command router of a started application rather than calling the sheet directly,
// so the link from the command to the sheet and the active document is covered as well.
TEST_F(ShellTest, PropertiesCommandOpensTheSheetOverTheActiveDocument)
{
    StartApp();
    CObArray documents;
    ASSERT_EQ(m_app->GetDocuments(documents), 1);
    auto* document = dynamic_cast<CKV2Doc*>(documents[0]);
    ASSERT_NE(document, nullptr);
    QString caption;
    // Notes the title before the cast, so that a wrong dialog would still be named in the failure.
    // Only the properties sheet is accepted.
    dialogs.onModal = [&](QDialog* dialog) {
        caption = dialog->windowTitle();
        auto* sheet = dynamic_cast<CDocumentPropertiesPropertySheet*>(dialog);
        if (sheet)
            sheet->GetSummaryPage()->SetText(CSummaryInfoPropertyPage::IdAuthor, Text("作成者"));
        return static_cast<int>(sheet ? QDialog::Accepted : QDialog::Rejected);
    };
    EXPECT_TRUE(m_app->GetCommandRouter().Execute(33202));
    EXPECT_EQ(caption, DocumentNameText(document->GetTitle()) + Text(" プロパティ"));
    EXPECT_EQ(ToQString(document->GetProperties().GetAuthor()), Text("作成者"));
    EXPECT_FALSE(document->IsModified());

    // The file menu offers it.
    bool listed = false;
    // Number and text have to match on the same action; an entry with the right text but another
    // command does not count.
    for (const QAction* action : Frame()->findChildren<QAction*>())
        listed = listed || (action->data().toUInt() == 33202 && action->text() == Text("プロパティ(&T)..."));
    EXPECT_TRUE(listed);
}
