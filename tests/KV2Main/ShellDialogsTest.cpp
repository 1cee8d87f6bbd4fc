// The about box and the tab-order dialog.
#include "ShellTestUtil.h"

#include "CAboutDlg.h"
#include "CTabOrderDialog.h"
#include "CommandRouter.h"
#include "KV2ProductInfo.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

// Keeps what the dialogs it is given show.
class LookingDialogService : public CannedDialogService {
public:
    // Version texts in the order the about boxes were run; other dialogs add nothing.
    QStringList seen;
    int DoModal(QDialog* dialog) override
    {
        if (auto* about = dynamic_cast<CAboutDlg*>(dialog)) {
            // The version label is read before the base class handles the dialog, so the box has
            // to be initialised here by hand.
            about->OnInitDialog();
            seen << about->findChild<QLabel*>(QStringLiteral("2401"))->text();
        }
        return CannedDialogService::DoModal(dialog);
    }
};

// Tab source backed by a plain vector that a test can change between two initialisations. An index
// out of range throws from at() instead of reading past the end.
class FakeTabs : public TabOrderSource {
public:
    // The label first, then the view type.
    std::vector<std::pair<QString, int>> tabs;
    int GetTabCount() const override { return static_cast<int>(tabs.size()); }
    QString GetTabLabel(int index) const override { return tabs.at(static_cast<size_t>(index)).first; }
    int GetTabViewType(int index) const override { return tabs.at(static_cast<size_t>(index)).second; }
};

KV2ProductVersion Version(DWORD major, DWORD minor)
{
    KV2ProductVersion version;
    version.SetMajorVersion(major);
    version.SetMinorVersion(minor);
    return version;
}

// The controls carry their number as object name. The result is null if no label has that name,
// and callers use it unchecked.
QLabel* Control(QDialog& dialog, UINT id)
{
    return dialog.findChild<QLabel*>(QString::number(id));
}

TEST(AboutDlgTest, ShowsNameVersionIconAndLink)
{
    CAboutDlg dialog;
    dialog.SetProductVersion(Version(2, 15));
    QList<QUrl> opened;
    // Takes the place of the real opener: addresses are collected and reported as opened, so the
    // test starts no browser.
    dialog.SetLinkOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KV!! のバージョン情報"));
    EXPECT_EQ(Control(dialog, 2400)->text(), QStringLiteral("KV!! (R) Kelvaro"));
    EXPECT_EQ(Control(dialog, 2401)->text(), QStringLiteral("Version 2.15"));
    EXPECT_TRUE(Control(dialog, 2400)->font().bold());
    EXPECT_TRUE(Control(dialog, 2401)->font().bold());
    const QPixmap icon = Control(dialog, 2414)->pixmap();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(48, 48));

    QLabel* link = Control(dialog, 2402);
    EXPECT_EQ(link->toolTip(), QStringLiteral("KV!! の Web ページへ"));
    EXPECT_TRUE(link->text().contains(QString::fromLatin1(KV2ProductInfo::kHomePageUrl)));
    // Emitting the signal stands for a click on the link, without needing a shown window or a
    // mouse position.
    emit link->linkActivated(QString::fromLatin1(KV2ProductInfo::kHomePageUrl));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(KV2ProductInfo::kHomePageUrl)));

    // The minor number is padded to two digits: 5 gives 2.05 while 15 gives 2.15, so 2.5 cannot be
    // mistaken for a later version than 2.15.
    CAboutDlg older;
    older.SetProductVersion(Version(2, 5));
    older.OnInitDialog();
    EXPECT_EQ(Control(older, 2401)->text(), QStringLiteral("Version 2.05"));
}

// Fixture for the dialog over four fake tabs. The dialog is given a pointer to the tabs, which are
// declared before it and therefore outlive it.
class TabOrderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The labels of the last two differ from what the dialog lists: types 2 and -1 are shown
        // under fixed names, so "layers" and "list" should not appear.
        tabs.tabs = {{QStringLiteral("用紙"), 0}, {QStringLiteral("部分図 1"), 1}, {QStringLiteral("layers"), 2},
            {QStringLiteral("list"), -1}};
    }
    // Can be run again on the same dialog, which then lists the tabs afresh with the new
    // selection.
    void Init(int selected)
    {
        dialog.SetTabView(&tabs);
        dialog.SetSelectedIndex(selected);
        ASSERT_TRUE(dialog.OnInitDialog());
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 0; i < dialog.GetTabList()->count(); ++i)
            texts << dialog.GetTabList()->item(i)->text();
        return texts;
    }
    // Each value is the old index of the tab now at that place, so 3 in front means that the last
    // tab became the first.
    std::vector<DWORD> Order() const
    {
        const CDWordArray& order = dialog.GetTabOrder();
        std::vector<DWORD> values;
        for (INT_PTR i = 0; i < order.GetSize(); ++i)
            values.push_back(order[i]);
        return values;
    }
    // Whether moving up and moving down are enabled, in that order.
    std::pair<bool, bool> Buttons() const
    {
        return {dialog.GetMoveUpButton()->isEnabled(), dialog.GetMoveDownButton()->isEnabled()};
    }

    FakeTabs tabs;
    CTabOrderDialog dialog;
};

TEST_F(TabOrderDialogTest, ListsTheTabsInOrderWithTheListTabsNamed)
{
    Init(-1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("タブの並び替え"));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("用紙"), QStringLiteral("部分図 1"), QStringLiteral("レイヤ一覧"), QStringLiteral("部分図一覧")}));
    // The user data holds the tab's old index; it travels with the entry, and the resulting order
    // can be told from it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.GetTabList()->item(i)->data(Qt::UserRole).toInt(), i);
    const QFontMetrics metrics(dialog.GetTabList()->font());
    // The width follows the name shown, not the source's label. The height is multiplied before
    // the integer division: 17 gives 85 / 4 = 21.
    EXPECT_EQ(dialog.GetTabList()->item(3)->sizeHint(),
        QSize(metrics.horizontalAdvance(QStringLiteral("部分図一覧")) + 10, metrics.height() * 5 / 4));
    // Nothing selected: nothing moves.
    EXPECT_EQ(Buttons(), std::make_pair(false, false));
    // Called directly because the disabled buttons would swallow a click; the order checked below
    // shows that both did nothing.
    dialog.OnMoveUp();
    dialog.OnMoveDown();

    // OK without a move: the old indexes in order.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Order(), (std::vector<DWORD>{0, 1, 2, 3}));
    EXPECT_EQ(dialog.GetTabLabels(), Texts());
}

TEST_F(TabOrderDialogTest, ButtonsFollowTheSelection)
{
    struct Case {
        int selected;
        std::pair<bool, bool> buttons;
    };
    // With four tabs, 0 can only go down, 2 both ways and 3 only up. The values 4 and -7 are no
    // tab and leave nothing selected rather than being moved to the nearest end.
    for (const Case& c : {Case{0, {false, true}}, Case{2, {true, true}}, Case{3, {true, false}}, Case{4, {false, false}},
             Case{-7, {false, false}}}) {
        Init(c.selected);
        EXPECT_EQ(Buttons(), c.buttons) << c.selected;
        const bool inRange = c.selected >= 0 && c.selected < 4;
        EXPECT_EQ(dialog.GetTabList()->currentRow(), inRange ? c.selected : -1) << c.selected;
    }

    // A single tab is first and last at once, so neither button is enabled even though it is
    // selected.
    tabs.tabs.resize(1);
    Init(0);
    EXPECT_EQ(Buttons(), std::make_pair(false, false));
}

TEST_F(TabOrderDialogTest, MovesKeepTheEntryAndItsIndex)
{
    Init(3);
    dialog.OnMoveDown(); // the last cannot move down
    EXPECT_EQ(Texts().back(), QStringLiteral("部分図一覧"));
    // The selection has to follow the moved entry for three clicks to carry it to the top: 0 1 3
    // 2, then 0 3 1 2, then 3 0 1 2.
    dialog.GetMoveUpButton()->click();
    dialog.GetMoveUpButton()->click();
    dialog.GetMoveUpButton()->click();
    EXPECT_EQ(dialog.GetTabList()->currentRow(), 0);
    EXPECT_EQ(Buttons(), std::make_pair(false, true));
    dialog.OnMoveUp(); // nor the first up
    // Row 2 now holds old tab 1; moving it down swaps it with old tab 2, which gives 3 0 2 1.
    dialog.GetTabList()->setCurrentRow(2);
    dialog.GetMoveDownButton()->click();
    dialog.accept();
    EXPECT_EQ(Order(), (std::vector<DWORD>{3, 0, 2, 1}));
    EXPECT_EQ(dialog.GetTabLabels(), (QStringList{QStringLiteral("部分図一覧"), QStringLiteral("用紙"), QStringLiteral("レイヤ一覧"), QStringLiteral("部分図 1")}));
}

TEST_F(TabOrderDialogTest, CancelLeavesNoResult)
{
    Init(1);
    // Moves an entry first, so that cancelling has a change to discard.
    dialog.OnMoveDown();
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.GetTabLabels().isEmpty());
    EXPECT_EQ(dialog.GetTabOrder().GetSize(), 0);
}

class ShellDialogsTest : public ShellTest { };

TEST_F(ShellDialogsTest, TheAboutCommandShowsTheProgramVersion)
{
    StartApp();
    // Declared before the scope object, so the service still exists when that object is destroyed.
    LookingDialogService looking;
    ScopedDialogService scoped(&looking);
    ASSERT_TRUE(m_app->GetCommandRouter().Execute(57664));
    // The version comes from the running program, not from the test, so this text has to change
    // along with the program's version.
    EXPECT_EQ(looking.seen, QStringList{QStringLiteral("Version 2.15")});
}

TEST_F(ShellDialogsTest, HelpButtonsOpenTheDialogsPages)
{
    StartApp();
    QList<QUrl> opened;
    Frame()->SetHelpFolder(QStringLiteral(KV2_TEST_DATA "/../../app/resources/help"));
    Frame()->SetHelpOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // Neither dialog is initialised or shown here; the help button must exist as soon as the
    // dialog is constructed.
    CAboutDlg about;
    about.findChild<QPushButton*>(QStringLiteral("57670"))->click();
    CTabOrderDialog order;
    order.findChild<QPushButton*>(QStringLiteral("57670"))->click();
    ASSERT_EQ(opened.size(), 2);
    // Only the end of the path is compared, since the front depends on where the test data lies.
    // The two dialogs must lead to different pages.
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/000202bf.html"))) << opened[0].toString().toStdString();
    EXPECT_TRUE(opened[1].toLocalFile().endsWith(QStringLiteral("/00020232.html"))) << opened[1].toString().toStdString();
    // Both pages were found without a question or message to the user.
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

} // namespace
