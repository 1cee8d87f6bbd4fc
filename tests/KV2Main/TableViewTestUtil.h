// Steps the layer and drawing table view fixtures share.
#pragma once

#include "CommandRouter.h"
#include "Cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tableviewtest {

/// The names of the list's rows, in order.
template <class List>
std::vector<std::string> RowNames(const List& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetRowCount(); ++i)
        names.push_back(CStringToUtf8(list.GetRow(i)->m_name));
    return names;
}

/// The names of the list's selected rows, in order.
template <class List>
std::vector<std::string> SelectedNames(const List& list)
{
    std::vector<std::string> names;
    for (int row : list.GetSelectedRows())
        names.push_back(CStringToUtf8(list.GetRow(row)->m_name));
    return names;
}

/// What the view's update handler says of the command; it must know the command.
template <class View>
CCmdUI UpdateOf(const View& view, UINT id)
{
    CCmdUI cmdUI;
    cmdUI.m_nID = id;
    EXPECT_TRUE(view.OnUpdateCommand(cmdUI)) << id;
    return cmdUI;
}

} // namespace tableviewtest
