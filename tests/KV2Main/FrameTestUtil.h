// A command manager that plays a running command and records what the frame and the document
// ask of it, and a fixture that starts the program with it.
#pragma once

#include "ShellTestUtil.h"

#include "NotifyInfo.h"

#include <QString>
#include <QStringList>

class FeatureTrackerBase;
class ParameterItemBase;

/// Answers from its public fields and notes each call in `calls`, one text each.
class PlayingCommandManager : public RecordingCommandManager {
public:
    // The first list goes to the base class and the second is written by Note. The caller keeps
    // ownership of `calls`; only its pointer is stored.
    PlayingCommandManager(QStringList* log, QStringList* calls)
        : RecordingCommandManager(log),
          m_calls(calls) { }

    // A test sets these fields to the state it wants reported. The methods below change none of
    // them except lastNotice, so StartCommand, for one, leaves `running` at 0.
    int running = 0;
    int kind = 0;
    int commandIdOfKind = -1;
    CString prompt;
    FeatureTrackerBase* tracker = nullptr;
    int tracking = 0;
    ParameterItemBase* inputItem = nullptr;

    // Answers 1 whatever the id, so the caller goes on as after a command that was taken.
    int ExecuteCommand(UINT id) override { return Note(QStringLiteral("ExecuteCommand(%1)").arg(id), 1); }
    int ExecuteNestedCommand(UINT id) override { return Note(QStringLiteral("ExecuteNestedCommand(%1)").arg(id), 1); }
    int StartCommand(int commandKind) override { return Note(QStringLiteral("StartCommand(%1)").arg(commandKind), 1); }
    void AddToHistory(UINT id) override { Note(QStringLiteral("AddToHistory(%1)").arg(id), 0); }
    void CancelAllCommands() override { Note(QStringLiteral("CancelAllCommands"), 0); }
    int HasRunningCommand() const override { return running; }
    // The kind is reported only while a command runs: kind 3 with running 0 gives 0.
    int GetRunningCommandKind() const override { return running ? kind : 0; }
    // Unlike the running kind, this does not depend on `running`; another kind than the one set
    // gives -1.
    int GetCommandIdOfKind(int commandKind) const override { return commandKind == kind ? commandIdOfKind : -1; }
    ParameterItemBase* GetCurrentInputItem() const override { return inputItem; }
    CString GetStatusPrompt() const override { return prompt; }
    FeatureTrackerBase* GetActiveTracker() const override { return tracker; }
    int IsTracking() const override { return tracking; }
    void OnDocumentNotify(NotifyInfoBase* notice) override
    {
        Note(QStringLiteral("manager(%1)").arg(notice->m_kind), 0);
        // Only the pointer is kept, so it can be followed only as long as the sender's notice
        // exists.
        lastNotice = notice;
    }
    int OnKeyDown(UINT key, UINT, UINT) override { return Note(QStringLiteral("OnKeyDown(%1)").arg(key), 1); }
    int OnSetCursor(QWidget*, UINT hitTest, UINT) override { return Note(QStringLiteral("OnSetCursor(%1)").arg(hitTest), 1); }

    NotifyInfoBase* lastNotice = nullptr;

private:
    // Writes through a pointer, so a const method can note its call too.
    int Note(const QString& call, int result) const
    {
        *m_calls << call;
        return result;
    }
    QStringList* m_calls;
};

/// The program started with a PlayingCommandManager.
class FrameTest : public ShellTest {
protected:
    void MakePlayingApp()
    {
        // The program is made but not initialised, which lets a test set the fields of Manager()
        // before it calls InitInstance.
        CKV2App::Services services;
        services.commandManager = std::make_unique<PlayingCommandManager>(&log, &calls);
        services.dialogs = &dialogs;
        // A fixed work area keeps the result independent of the screen the test runs on.
        services.workArea = [] { return QRect(0, 0, 1920, 1040); };
        services.printers = printers;
        m_app = std::make_unique<CKV2App>(std::move(services));
    }
    void StartPlayingApp()
    {
        MakePlayingApp();
        ASSERT_TRUE(m_app->InitInstance());
        ProcessEvents();
        // Cleared after the pending events have run, so a test finds only the calls it caused
        // itself.
        calls.clear();
    }
    PlayingCommandManager* Manager() const
    {
        // The cast is unchecked and holds only for a program made by MakePlayingApp.
        return static_cast<PlayingCommandManager*>(m_app->GetCommandManager());
    }

    QStringList calls;
};
