// Opening SFC and P21 files through the loaded SXF converter: dialog 602, the messages and what
// the document keeps.
#include "ShellTestUtil.h"

#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CSxfLoadSettingDialog.h"
#include "ConverterLibrary.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "RegistryProfile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// A feature-comment file: one displayed layer, black, a line on the sheet, and a line in
// white.
const char* const kSfc = R"SFC(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');
FILE_NAME('a.sfc','2023-06-01T09:00:00',('a'),('b'),'OTHER_CAD_API$$3.0','Other CAD','');
FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));
ENDSEC;
DATA;
/*SXF
#1 = layer_feature('\'L1\'','1')
SXF*/
/*SXF
#2 = pre_defined_colour_feature('\'black\'')
SXF*/
/*SXF
#3 = pre_defined_colour_feature('\'white\'')
SXF*/
/*SXF
#4 = pre_defined_font_feature('\'continuous\'')
SXF*/
/*SXF
#5 = width_feature('0.13')
SXF*/
/*SXF
#10 = line_feature('1','1','1','1','0.0','0.0','10.0','0.0')
SXF*/
/*SXF
#11 = line_feature('1','8','1','1','0.0','5.0','10.0','5.0')
SXF*/
/*SXF
#20 = drawing_sheet_feature('\'sheet\'','3','1','420','297')
SXF*/
ENDSEC;
END-ISO-10303-21;
)SFC";

class SxfExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CKV2App::Services services;
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        app->SetRegistryKey("VARNEL");
        app->SetProfileName("KV!! Kelvaro\\2.0");
        ConverterLibrary::SetFolder(QStringLiteral(KV2_CONVERTER_DIR));
    }
    void TearDown() override
    {
        ConverterLibrary::SetFolder(QString());
        app.reset();
    }

    QString Write(const char* name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Dialog 602 with its check box set as given, then OK; or Cancel.
    void AnswerDialog(int whiteToBlack, bool ok = true)
    {
        dialogs.onModal = [whiteToBlack, ok](QDialog* dialog) {
            auto* load = dynamic_cast<CSxfLoadSettingDialog*>(dialog);
            if (!load || !ok)
                return int(QDialog::Rejected);
            load->OnInitDialog();
            load->GetDlgItem<QCheckBox>(CSxfLoadSettingDialog::IdWhiteToBlack)->setChecked(whiteToBlack != 0);
            return load->OnOK() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    std::unique_ptr<CKV2Doc> Open(const QString& path)
    {
        auto doc = std::make_unique<CKV2Doc>();
        if (!doc->OnOpenDocument(path.toStdString().c_str()))
            return nullptr;
        return doc;
    }

    // The colour numbers of the paper's features, in order.
    static std::vector<int> PaperColours(const CKV2Doc& doc)
    {
        const Draw2dDocument* model = doc.GetDrawDocument();
        const DrawingFeatureBase* paper = model->GetDrawingFeatureByID(model->GetPaperFeatureID());
        std::vector<int> colours;
        for (int id = model->GetNextFeatureRecordID(paper, -1); id > 0; id = model->GetNextFeatureRecordID(paper, id))
            colours.push_back(model->GetFeature(id)->GetColorNo());
        return colours;
    }

    TempProfileFolders profile;
    CannedDialogService dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
};

} // namespace

TEST_F(SxfExchangeTest, TheCheckBoxDecidesWhiteAndIsRemembered)
{
    const QString path = Write("a.sfc", kSfc);
    for (int whiteToBlack : {0, 1}) {
        SCOPED_TRACE(whiteToBlack);
        AnswerDialog(whiteToBlack);
        auto doc = Open(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(PaperColours(*doc), (std::vector<int>{1, whiteToBlack ? 1 : 8}));
        EXPECT_EQ(RegistryProfile().ReadInteger("SxfLoad", "WhiteIsChagedKVBlack", -1), whiteToBlack);
    }
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(SxfExchangeTest, CancelImportsNothing)
{
    AnswerDialog(1, false);
    EXPECT_FALSE(Open(Write("a.sfc", kSfc)));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(RegistryProfile().ReadInteger("SxfLoad", "WhiteIsChagedKVBlack", -1), -1);
}

TEST_F(SxfExchangeTest, ADamagedOrTruncatedFileFailsWithTheLibrarysMessage)
{
    const std::string whole = kSfc;
    for (size_t cut : {size_t(0), whole.size() / 2, whole.size() - 20}) {
        SCOPED_TRACE(cut);
        dialogs.asked.clear();
        AnswerDialog(1);
        EXPECT_FALSE(Open(Write("cut.p21", whole.substr(0, cut))));
        ASSERT_EQ(dialogs.asked.size(), 1);
        const QString prefix = QString::fromUtf8("ファイルの読み込みに失敗しました。エラー番号：-1\n");
        EXPECT_TRUE(dialogs.asked[0].startsWith(prefix)) << dialogs.asked[0].toStdString();
        EXPECT_GT(dialogs.asked[0].size(), prefix.size());
    }
}
