#pragma once

#include "CommandBase.h"

/// Adds a part drawing (command kind 170, id 34328) or deletes the part drawing that the
/// active drawing view shows (kind 171, started directly for id 34329). It asks for no input:
/// it acts once when started and ends.
class Drawing2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Drawing2dCommand)

public:
    enum : int {
        KindAdd = 170,
        KindDelete = 171,
    };

    ~Drawing2dCommand() override;
    /// Kind 170: 0 when a drawing was added, else 3. Kind 171: 4 without a drawing view, 3 on
    /// the paper or when nothing was deleted, 0 when deleted. Other kinds: 3.
    int Execute(int index) override;

private:
    int AddPartDrawing();
    int DeletePartDrawing();
};
