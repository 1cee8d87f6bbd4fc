#pragma once

#include "Mfc.h"

#include <functional>
#include <string>
#include <vector>

class ColorFeatureTable;
class Draw2dDocument;
class FeatureSettingBase;
class ImageSetting;
class OleObjectSetting;

/// The button results of the program's modal dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

/// Every modal question of the program goes through one object of this interface, so that
/// tests can give canned answers. The program installs a QtDialogService at start-up.
class DialogService {
public:
    virtual ~DialogService();

    /// A message with an OK button; IDOK.
    virtual int ShowMessage(const CString& text) = 0;
    /// The multi-line text input dialog: the text comes in and, on IDOK, goes out edited.
    virtual int EditMultiLineText(CString& text, int emptyTextAllowed) = 0;
    /// The feature-setting tree dialog of the document showing the setting; on IDOK or on its
    /// result 100 the edited setting (a copy of the shown one) holds what the user chose.
    virtual int EditFeatureSetting(Draw2dDocument* document, const FeatureSettingBase& setting, FeatureSettingBase& edited) = 0;
    /// The OLE object setting dialog over a colour table; edited as above (IDOK).
    virtual int EditOleObjectSetting(const ColorFeatureTable* colors, const OleObjectSetting& setting, OleObjectSetting& edited) = 0;
    /// The image setting dialog with the preview value of the image; edited as above (IDOK).
    virtual int EditImageSetting(const ImageSetting& setting, int previewValue, ImageSetting& edited) = 0;

    /// The installed service; a QtDialogService when none was installed.
    static DialogService& Current();
    /// Installs the service (not owned); null goes back to the default one.
    static void SetCurrent(DialogService* service);
};

/// The service of the running program: message boxes through QMessageBox; the dialogs that
/// are not built yet answer IDCANCEL.
class QtDialogService : public DialogService {
public:
    int ShowMessage(const CString& text) override;
    int EditMultiLineText(CString& text, int emptyTextAllowed) override;
    int EditFeatureSetting(Draw2dDocument* document, const FeatureSettingBase& setting, FeatureSettingBase& edited) override;
    int EditOleObjectSetting(const ColorFeatureTable* colors, const OleObjectSetting& setting, OleObjectSetting& edited) override;
    int EditImageSetting(const ImageSetting& setting, int previewValue, ImageSetting& edited) override;
};

/// Canned answers for tests: every dialog answers `result` and records its name in `asked`;
/// messages are recorded in `messages`. A dialog answering IDOK (or 100) gives `text` or lets
/// `editSetting` change the edited setting.
class CannedDialogService : public DialogService {
public:
    int ShowMessage(const CString& text) override;
    int EditMultiLineText(CString& text, int emptyTextAllowed) override;
    int EditFeatureSetting(Draw2dDocument* document, const FeatureSettingBase& setting, FeatureSettingBase& edited) override;
    int EditOleObjectSetting(const ColorFeatureTable* colors, const OleObjectSetting& setting, OleObjectSetting& edited) override;
    int EditImageSetting(const ImageSetting& setting, int previewValue, ImageSetting& edited) override;

    int result = IDCANCEL;
    CString text;
    std::function<void(FeatureSettingBase&)> editSetting;
    std::vector<std::string> asked;
    std::vector<CString> messages;

private:
    int Answer(const char* dialog, FeatureSettingBase* edited);
};

/// Installs a service for the lifetime of a scope and puts the previous one back.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService* service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* m_previous;
};
