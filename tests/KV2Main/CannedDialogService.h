// A dialog service that answers from a queue and records what was asked.
#pragma once

#include "DialogService.h"

#include <QStringList>

#include <deque>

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

private:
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
