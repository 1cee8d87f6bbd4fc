// A dialog service that answers from a queue and records what was asked.
#pragma once

#include "DialogService.h"

#include "FeatureSettingBase.h"
#include "ImageSetting.h"
#include "OleObjectSetting.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CannedDialogService : public DialogService {
public:
    std::deque<int> messageAnswers; // IDOK, IDYES …; IDCANCEL once empty
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<UINT> popupAnswers;
    std::deque<int> dialogAnswers;
    QStringList asked; // the texts of the message boxes, in order

    int MessageBox(QWidget*, const QString& text, const QString&, UINT) override
    {
        asked << text;
        return Next(messageAnswers, static_cast<int>(IDCANCEL));
    }
    QStringList GetOpenFileNames(QWidget*, const QString&, const QString&, const QString&, QString*, bool) override
    {
        return Next(openAnswers, QStringList());
    }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return Next(saveAnswers, QString());
    }
    UINT TrackPopupMenu(QMenu*, const QPoint&) override { return Next(popupAnswers, 0u); }
    int DoModal(QDialog*) override { return Next(dialogAnswers, 0); }

    // The program's own dialogs answer `result` and note their names in `dialogsAsked`; one
    // answering IDOK (or 100) gives `text` or lets `editSetting` change the edited setting.
    int result = IDCANCEL;
    CString text;
    std::function<void(FeatureSettingBase&)> editSetting;
    std::vector<std::string> dialogsAsked;
    std::vector<CString> messages;

    int ShowMessage(const CString& message) override
    {
        messages.push_back(message);
        return IDOK;
    }
    int EditMultiLineText(CString& value, int) override
    {
        const int answer = Answer("MultiLineText", nullptr);
        if (answer == IDOK)
            value = text;
        return answer;
    }
    int EditFeatureSetting(Draw2dDocument*, const FeatureSettingBase&, FeatureSettingBase& edited) override
    {
        return Answer("FeatureSetting", &edited);
    }
    int EditOleObjectSetting(const ColorFeatureTable*, const OleObjectSetting&, OleObjectSetting& edited) override
    {
        return Answer("OleObjectSetting", &edited);
    }
    int EditImageSetting(const ImageSetting&, int, ImageSetting& edited) override
    {
        return Answer("ImageSetting", &edited);
    }

private:
    int Answer(const char* dialog, FeatureSettingBase* edited)
    {
        dialogsAsked.emplace_back(dialog);
        if ((result == IDOK || result == 100) && edited != nullptr && editSetting)
            editSetting(*edited);
        return result;
    }
    template <class T>
    static T Next(std::deque<T>& answers, T otherwise)
    {
        if (answers.empty())
            return otherwise;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
