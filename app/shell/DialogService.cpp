#include "DialogService.h"

#include "Cp932.h"
#include "FeatureSettingBase.h"
#include "ImageSetting.h"
#include "OleObjectSetting.h"

#include <QApplication>
#include <QMessageBox>

namespace {

DialogService* g_current = nullptr;

QWidget* DialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

DialogService::~DialogService() = default;

DialogService& DialogService::Current()
{
    static QtDialogService fallback;
    return g_current != nullptr ? *g_current : fallback;
}

void DialogService::SetCurrent(DialogService* service)
{
    g_current = service;
}

int QtDialogService::ShowMessage(const CString& text)
{
    QMessageBox::warning(DialogParent(), QApplication::applicationDisplayName(), ToQString(text), QMessageBox::Ok);
    return IDOK;
}

int QtDialogService::EditMultiLineText(CString&, int)
{
    return IDCANCEL;
}

int QtDialogService::EditFeatureSetting(Draw2dDocument*, const FeatureSettingBase&, FeatureSettingBase&)
{
    return IDCANCEL;
}

int QtDialogService::EditOleObjectSetting(const ColorFeatureTable*, const OleObjectSetting&, OleObjectSetting&)
{
    return IDCANCEL;
}

int QtDialogService::EditImageSetting(const ImageSetting&, int, ImageSetting&)
{
    return IDCANCEL;
}

int CannedDialogService::Answer(const char* dialog, FeatureSettingBase* edited)
{
    asked.emplace_back(dialog);
    if ((result == IDOK || result == 100) && edited != nullptr && editSetting)
        editSetting(*edited);
    return result;
}

int CannedDialogService::ShowMessage(const CString& message)
{
    messages.push_back(message);
    return IDOK;
}

int CannedDialogService::EditMultiLineText(CString& value, int)
{
    const int answer = Answer("MultiLineText", nullptr);
    if (answer == IDOK)
        value = text;
    return answer;
}

int CannedDialogService::EditFeatureSetting(Draw2dDocument*, const FeatureSettingBase&, FeatureSettingBase& edited)
{
    return Answer("FeatureSetting", &edited);
}

int CannedDialogService::EditOleObjectSetting(const ColorFeatureTable*, const OleObjectSetting&, OleObjectSetting& edited)
{
    return Answer("OleObjectSetting", &edited);
}

int CannedDialogService::EditImageSetting(const ImageSetting&, int, ImageSetting& edited)
{
    return Answer("ImageSetting", &edited);
}

ScopedDialogService::ScopedDialogService(DialogService* service)
    : m_previous(g_current)
{
    g_current = service;
}

ScopedDialogService::~ScopedDialogService()
{
    g_current = m_previous;
}
