// Helpers of the Jw_cad import tests: files written into a temporary folder, a document as
// the import gets it, and a message box with canned answers.
#pragma once

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "JWConvert.h"
#include "JwTestFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jwtest {

/// A temporary folder for the files of one test.
class Folder {
public:
    /// The file written there; its path as the converter takes paths (the system's UTF-8 name).
    CString Write(const std::string& name, const std::string& bytes) const
    {
        QFile file(m_dir.filePath(QString::fromStdString(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return Path(name);
    }
    CString Path(const std::string& name) const { return CString(m_dir.filePath(QString::fromStdString(name)).toStdString().c_str()); }
    /// The folder with its trailing separator.
    CString Prefix() const { return CString((m_dir.path().toStdString() + "/").c_str()); }
    QString QPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

/// The features of a drawing in order.
inline std::vector<const Feature2dBase*> Features(const DrawingFeatureBase* drawing)
{
    std::vector<const Feature2dBase*> features;
    if (drawing == nullptr)
        return features;
    for (int p = drawing->GetFirstFeaturePosition(); p >= 0; p = drawing->GetNextFeaturePosition(p))
        features.push_back(drawing->GetFeature(p));
    return features;
}

/// The part drawing of that name (UTF-8).
inline const DrawingFeatureBase* Drawing(const Draw2dDocument& document, const char* name)
{
    return document.GetDrawingFeatureByName(CStringFromUtf8(name));
}

/// The answers the name-clash question gets, and how often it was asked.
struct CannedMessageBox {
    static inline int answer = JWConvert::kAnswerCancel;
    static inline int asked = 0;
    static inline std::string lastText;
    static inline unsigned int lastType = 0;

    static int Ask(const char* text, unsigned int type)
    {
        ++asked;
        lastText = text ? text : "";
        lastType = type;
        return answer;
    }

    explicit CannedMessageBox(int cannedAnswer)
    {
        answer = cannedAnswer;
        asked = 0;
        JWConvert::SetMessageBoxFunction(&Ask);
    }
    ~CannedMessageBox() { JWConvert::SetMessageBoxFunction(nullptr); }
};

} // namespace jwtest
