// A dialog service that answers from a queue and records what was asked.
#pragma once

#include "DialogService.h"

#include "FeatureAttribute.h"
#include "FeatureSettingBase.h"
#include "ImageSetting.h"
#include "OleObjectSetting.h"
#include "ShapeHatchPattern.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CannedDialogService : public DialogService {
public:
    std::deque<int> messageAnswers; // IDOK, IDYES …; IDCANCEL once empty
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<UINT> popupAnswers;
    std::deque<int> dialogAnswers;
    QStringList asked;            // the texts of the message boxes, in order
    std::vector<UINT> askedTypes; // their button and icon flags

    int MessageBox(QWidget*, const QString& text, const QString&, UINT type) override
    {
        asked << text;
        askedTypes.push_back(type);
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
    /// When set, answers each popup instead of the queue (it may look at the menu's entries).
    std::function<UINT(QMenu*)> onPopup;
    UINT TrackPopupMenu(QMenu* menu, const QPoint&) override { return onPopup ? onPopup(menu) : Next(popupAnswers, 0u); }
    /// When set, runs each dialog instead of the queue (it may work the dialog's controls).
    std::function<int(QDialog*)> onModal;
    int DoModal(QDialog* dialog) override { return onModal ? onModal(dialog) : Next(dialogAnswers, 0); }

    // The program's own dialogs answer `result` and note their names in `dialogsAsked`; one
    // answering IDOK (or 100) gives `text` or lets `editSetting` change the edited setting.
    int result = IDCANCEL;
    CString text;
    std::function<void(FeatureSettingBase&)> editSetting;
    std::function<void(FeatureAttribute&)> editAttribute; // what the user types into the values
    std::vector<std::string> dialogsAsked;
    std::vector<CString> messages;

    int ShowMessage(const CString& message) override
    {
        messages.push_back(message);
        return IDOK;
    }
    std::vector<CString> textsAsked; // the texts the multi-line dialog was opened with
    std::function<void()> duringText; // what happens while that dialog is open
    int EditMultiLineText(CString& value, int) override
    {
        textsAsked.push_back(value);
        if (duringText)
            duringText();
        const int answer = Answer("MultiLineText", nullptr);
        if (answer == IDOK)
            value = text;
        return answer;
    }
    // With it set, the program's feature setting dialog runs (through DoModal, so onModal).
    bool runFeatureSettingDialog = false;
    int EditFeatureSetting(Draw2dDocument* document, const FeatureSettingBase& setting, FeatureSettingBase& edited) override
    {
        if (runFeatureSettingDialog) {
            dialogsAsked.emplace_back("FeatureSetting");
            return DialogService::EditFeatureSetting(document, setting, edited);
        }
        return Answer("FeatureSetting", &edited);
    }
    // The OLE-object dialog: the tables and the layer id it was last given.
    const ColorFeatureTable* objectColorsAsked = nullptr;
    const LayerFeatureTable* objectLayersAsked = nullptr;
    long objectLayerAsked = 0;
    int EditOleObjectSetting(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId,
        const OleObjectSetting&, OleObjectSetting& edited) override
    {
        objectColorsAsked = colors;
        objectLayersAsked = layers;
        objectLayerAsked = layerId;
        return Answer("OleObjectSetting", &edited);
    }
    int EditDrawComponentAttribute(FeatureAttribute& values) override
    {
        const int answer = Answer("ComponentAttribute", nullptr);
        if (answer == IDOK && editAttribute)
            editAttribute(values);
        return answer;
    }
    int EditDrawComponentDefineAttribute(FeatureAttribute& values, int&) override
    {
        return EditDrawComponentAttribute(values);
    }
    std::vector<const Gdiplus::Image*> previewsAsked; // the images the image dialog was given
    int EditImageSetting(const ImageSetting&, const Gdiplus::Image* preview, ImageSetting& edited) override
    {
        previewsAsked.push_back(preview);
        return Answer("ImageSetting", &edited);
    }
    // The layer move dialog: the ids it was asked for; on IDOK it gives the target and the
    // position below.
    std::vector<long> layerMoveIds;
    long layerMoveTarget = -1;
    int layerMovePosition = 0;
    int ChooseLayerMove(QWidget*, Draw2dDocument*, const CDWordArray& ids, long& target, int& position) override
    {
        layerMoveIds.clear();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            layerMoveIds.push_back(static_cast<long>(static_cast<LONG>(ids[i])));
        const int answer = Answer("LayerMove", nullptr);
        if (answer == IDOK) {
            target = layerMoveTarget;
            position = layerMovePosition;
        }
        return answer;
    }

    // The drawing order dialog: the row it starts at; on IDOK it gives `drawingOrder`, or with
    // `runDrawingOrderDialog` the program's dialog runs (through DoModal, so onModal).
    int drawingOrderRow = -2;
    std::vector<int> drawingOrder;
    bool runDrawingOrderDialog = false;
    int ChooseDrawingOrder(QWidget* owner, Draw2dDocument* document, int initialRow, CDWordArray& order) override
    {
        drawingOrderRow = initialRow;
        if (runDrawingOrderDialog) {
            dialogsAsked.emplace_back("DrawingOrder");
            return DialogService::ChooseDrawingOrder(owner, document, initialRow, order);
        }
        const int answer = Answer("DrawingOrder", nullptr);
        if (answer == IDOK) {
            order.RemoveAll();
            for (int id : drawingOrder)
                order.Add(static_cast<DWORD>(id));
        }
        return answer;
    }

    // The shape-pattern dialog: what it was shown, each time; answering IDOK it lets
    // `editHatchPattern` change the pattern.
    struct HatchPatternQuestion {
        Draw2dDocument* document = nullptr;
        int confirmOverwrite = 0;
        std::vector<CString> names;
        std::shared_ptr<ShapeHatchPattern> pattern;
    };
    std::vector<HatchPatternQuestion> hatchPatternsAsked;
    std::function<void(ShapeHatchPattern&)> editHatchPattern;

    int EditUserDefinedHatchPattern(Draw2dDocument* document, int confirmOverwrite, const CStringArray& names,
        ShapeHatchPattern& pattern) override
    {
        HatchPatternQuestion question;
        question.document = document;
        question.confirmOverwrite = confirmOverwrite;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            question.names.push_back(names[i]);
        question.pattern = std::make_shared<ShapeHatchPattern>(pattern);
        hatchPatternsAsked.push_back(std::move(question));
        const int answer = Answer("UserDefinedHatch", nullptr);
        if (answer == IDOK && editHatchPattern)
            editHatchPattern(pattern);
        return answer;
    }

    // The colour dialog: the colours it started at; it answers colorAnswer and, on IDOK, gives
    // chosenColor.
    std::vector<COLORREF> colorsAsked;
    int colorAnswer = IDCANCEL;
    COLORREF chosenColor = 0;
    int ChooseColor(QWidget*, COLORREF& color) override
    {
        colorsAsked.push_back(color);
        if (colorAnswer == IDOK)
            color = chosenColor;
        return colorAnswer;
    }

    // The progress dialog: what it was opened with, how often it was stepped and whether it
    // is open; the user cancels at the step `cancelAtStep` (counted from 1; 0 never).
    struct Progress {
        int opened = 0;
        int open = 0;
        int steps = 0;
        int cancelAtStep = 0;
        int cancelAtOnce = 0; // the user cancels before the first step
        CString title, text, cancelText;
        int low = 0, high = 0, step = 0;
        std::function<void()> onStep; // what the events handled inside a step do
        int freedInStep = 0;          // the dialog was deleted while its step ran
    };
    Progress progress;
    int refuseProgress = 0; // the dialog cannot be shown

    std::unique_ptr<ProgressWindow> OpenProgress(QWidget*, const CString& title, const CString& text,
        const CString& cancelText, int low, int high, int step) override
    {
        if (refuseProgress)
            return nullptr;
        ++progress.opened;
        progress.title = title;
        progress.text = text;
        progress.cancelText = cancelText;
        progress.low = low;
        progress.high = high;
        progress.step = step;
        return std::make_unique<CannedProgress>(progress);
    }

private:
    class CannedProgress : public ProgressWindow {
    public:
        explicit CannedProgress(Progress& progress)
            : m_progress(progress)
        {
            ++m_progress.open;
        }
        ~CannedProgress() override
        {
            --m_progress.open;
            if (m_stepping)
                m_progress.freedInStep = 1;
        }
        void StepIt() override
        {
            m_stepping = true;
            if (m_progress.onStep)
                m_progress.onStep();
            ++m_progress.steps;
            m_stepping = false;
        }
        int IsCancelled() const override
        {
            if (m_progress.cancelAtOnce)
                return 1;
            return m_progress.cancelAtStep > 0 && m_progress.steps >= m_progress.cancelAtStep ? 1 : 0;
        }

    private:
        Progress& m_progress;
        bool m_stepping = false;
    };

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
