// The application's options as the command manager reads and the options dialog edits them.
#pragma once

#include "CommandSites.h"

class CKV2App;

/// Answers the command manager's option questions from the application's live OptionSettings
/// by their registry names, and passes a new option set on to CKV2App::ApplyOptions.
class AppCommandOptions : public CommandOptions, public CommandOptionStore {
public:
    explicit AppCommandOptions(CKV2App* app)
        : m_app(app) { }

    int GetOptionValue(const char* name, int fallback) const override;
    double GetOptionReal(const char* name, double fallback) const override;
    const OptionSettings* GetOptionSettings() const override;
    int ApplyOptions(const OptionSettings& options) override;

private:
    CKV2App* m_app;
};
