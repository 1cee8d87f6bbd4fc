/*
 * Checks what the program keeps between two runs: options, layer table view state, window layout,
 * recent files and single profile values. The helpers build the archived bytes of a view state and
 * put them into the registry directly, so a test can offer the loader records the program itself
 * would not write. Tests of a single function create the application without starting it and must
 * set the registry key and profile name first, since no section has a path before that. Tests of a
 * restart use StartApp, change something, and call EndApp and StartApp again, with the registry as
 * the only link between the two runs.
 */
#include "CLayerListCtrl.h"
#include "CLayerTableView.h"
#include "CMainFrame.h"
#include "LayerTableViewState.h"
#include "OptionSettings.h"
#include "Registry.h"
#include "RegistryProfile.h"
#include "ShellTestUtil.h"

#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include <cstring>
#include <vector>

namespace {

// Lets the tests reach the stored values directly, past the application's own reading and writing.
const char kAppKey[] = "Software\\VARNEL\\KV!! Kelvaro\\2.0";

// The archived record of the layer table view state.
std::vector<BYTE> StateBlob(const char* name, int major, int minor, const LayerTableViewState& state)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The name and version come first, because the loader decides by them whether to read the
        // rest at all.
        ar << CString(name) << major << minor;
        // Serialize serves both directions and so is not const; with a storing archive it is used
        // here only to write the state out.
        const_cast<LayerTableViewState&>(state).Serialize(ar);
        // The archive buffers its output. Without closing it first, the bytes taken from the file
        // below could be incomplete.
        ar.Close();
    }
    // The buffer belongs to the file object, so the bytes are copied out before that is destroyed.
    const BYTE* bytes = file.GetBufferPtr();
    return std::vector<BYTE>(bytes, bytes + file.GetLength());
}

// Replaces the stored record. An empty blob stores a value of length 0, which is not the same as
// having no value.
void WriteStateBlob(const std::vector<BYTE>& blob)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(CString(kAppKey) + "\\LayerTableView"));
    ASSERT_TRUE(key.SetBinary("LayerTableView", blob.data(), blob.size()));
}

// Every field differs from zero, one is negative and one entry has its top bit set, so a lost sign
// or a dropped field shows. Archived with its header, the state takes 43 bytes: 15 + 8 + 8 for
// name, version and ints, 4 for the count and 2 * 4 for the entries.
LayerTableViewState SampleState()
{
    LayerTableViewState state;
    state.m_value1 = 3;
    state.m_value2 = -4;
    state.m_values.Add(0xAABBCCDD);
    state.m_values.Add(7);
    return state;
}

// The sizes are compared first, which keeps the index in the loop valid for both arrays.
bool SameState(const LayerTableViewState& a, const LayerTableViewState& b)
{
    if (a.m_value1 != b.m_value1 || a.m_value2 != b.m_value2 || a.m_values.GetSize() != b.m_values.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.m_values.GetSize(); ++i) {
        if (a.m_values[i] != b.m_values[i])
            return false;
    }
    return true;
}

} // namespace

TEST_F(ShellTest, RegistryPathNamesTheSectionBelowKeyAndProfile)
{
    MakeApp();
    EXPECT_EQ(m_app->GetRegistryPath("Options"), "");
    m_app->SetRegistryKey("VARNEL");
    // The registry key alone gives no path; the profile name is required. Further down, an empty
    // registry key only drops its own level from the path.
    EXPECT_EQ(m_app->GetRegistryPath("Options"), "");
    m_app->SetProfileName("KV!! Kelvaro\\2.0");
    EXPECT_EQ(m_app->GetRegistryPath("Options"), "SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\Options\\");
    m_app->SetRegistryKey("");
    EXPECT_EQ(m_app->GetRegistryPath("Options"), "SOFTWARE\\KV!! Kelvaro\\2.0\\Options\\");
    m_app->SetRegistryKey("VARNEL");
}

TEST_F(ShellTest, AppDataFolderLiesInTheDataFolderAndIsNotCreated)
{
    const QString folder = GetAppDataFolder();
    EXPECT_EQ(folder, profileFolders.DataFolder() + "/Varnel/KV!! Kelvaro 2/");
    // Asking for the folder only builds its path; whoever writes there has to create it.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(ShellTest, LayerTableViewStateIsSavedAsTheArchivedRecord)
{
    StartApp();
    *m_app->GetLayerTableViewState() = SampleState();
    ASSERT_EQ(m_app->SaveLayerTableViewState(), 1);
    RegistryKey key;
    ASSERT_TRUE(key.Open(CString(kAppKey) + "\\LayerTableView"));
    std::vector<BYTE> stored;
    ASSERT_TRUE(key.QueryBinary("LayerTableView", stored));
    // Compares the whole record byte by byte, so a changed field order or version number fails
    // here.
    EXPECT_EQ(stored, StateBlob("LayerTableView", 2, 15, SampleState()));
    // The archive string: a one-byte length, then the characters.
    ASSERT_GE(stored.size(), 15u);
    EXPECT_EQ(stored[0], 14);
    EXPECT_EQ(std::memcmp(stored.data() + 1, "LayerTableView", 14), 0);
}

TEST_F(ShellTest, LayerTableViewStateLoadsOnlyTheSameNameUpToTheOwnVersion)
{
    MakeApp();
    m_app->SetRegistryKey("VARNEL");
    m_app->SetProfileName("KV!! Kelvaro\\2.0");
    struct Case {
        const char* name;
        int major;
        int minor;
        bool loads;
    };
    // The name must match exactly, including case. The version may not exceed 2.15, with the major
    // number deciding first: 1.99 loads although 99 is above 15, and 3.0 is refused although 0 is
    // below it.
    const Case cases[] = {
        {"LayerTableView", 2, 15, true},
        {"LayerTableView", 2, 0, true},
        {"LayerTableView", 1, 99, true},
        {"LayerTableView", 2, 16, false},
        {"LayerTableView", 3, 0, false},
        {"LayerTableViewX", 2, 15, false},
        {"layertableview", 2, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.major << "." << c.minor);
        *m_app->GetLayerTableViewState() = LayerTableViewState();
        WriteStateBlob(StateBlob(c.name, c.major, c.minor, SampleState()));
        EXPECT_EQ(m_app->LoadLayerTableViewState(), c.loads ? 1 : 0);
        // After a refusal the state must still be the default one, so no part of a refused record
        // may reach it.
        EXPECT_EQ(SameState(*m_app->GetLayerTableViewState(), c.loads ? SampleState() : LayerTableViewState()), true);
    }
}

TEST_F(ShellTest, LayerTableViewStateCutAtAnyByteKeepsTheDefaults)
{
    MakeApp();
    m_app->SetRegistryKey("VARNEL");
    m_app->SetProfileName("KV!! Kelvaro\\2.0");
    const std::vector<BYTE> blob = StateBlob("LayerTableView", 2, 15, SampleState());
    // Tries each length from 0 up to one byte short of the full record. With 40 of 43 bytes the
    // name, the version and both ints are readable, yet nothing of them may be taken over.
    for (size_t length = 0; length < blob.size(); ++length) {
        SCOPED_TRACE(length);
        *m_app->GetLayerTableViewState() = LayerTableViewState();
        WriteStateBlob(std::vector<BYTE>(blob.begin(), blob.begin() + length));
        EXPECT_EQ(m_app->LoadLayerTableViewState(), 0);
        EXPECT_TRUE(SameState(*m_app->GetLayerTableViewState(), LayerTableViewState()));
    }
    // A count far beyond what the value holds.
    std::vector<BYTE> huge = blob;
    // The name (15 bytes), the version (8) and the two ints (8), then the count.
    huge[31] = 0xFE;
    // The count now reads 0x0000FFFE, 65534 entries, while only two follow.
    huge[32] = 0xFF;
    WriteStateBlob(huge);
    EXPECT_EQ(m_app->LoadLayerTableViewState(), 0);
    EXPECT_TRUE(SameState(*m_app->GetLayerTableViewState(), LayerTableViewState()));
}

TEST_F(ShellTest, LayerTableViewStateBlobHoldsA32BitCount)
{
    LayerTableViewState none;
    none.SetViewType(2);
    none.SetThumbnailRange(1);
    const std::vector<BYTE> empty = StateBlob("LayerTableView", 2, 15, none);
    // 15 bytes for the name, 8 for the version, 8 for the two ints and 4 for a count of zero.
    ASSERT_EQ(empty.size(), 35u);
    // Starts at offset 23, behind the name and version: view type 2, thumbnail range 1 and count
    // 0, each as four little-endian bytes.
    const BYTE tail[] = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(empty.data() + 23, tail, sizeof tail), 0);

    LayerTableViewState eight = none;
    CDWordArray widths;
    for (DWORD w = 1; w <= 8; ++w)
        widths.Add(w * 0x01010101u);
    eight.SetColumnWidths(widths);
    const std::vector<BYTE> full = StateBlob("LayerTableView", 2, 15, eight);
    // The 35 bytes from above plus 8 * 4 for the widths. Each width repeats one byte, so the first
    // byte of the data is 1 and the last is 8.
    ASSERT_EQ(full.size(), 67u);
    EXPECT_EQ(full[31], 8);
    // The three upper bytes of the count exist and are zero; a 16-bit count would put the first
    // width there.
    EXPECT_EQ(full[32] | full[33] | full[34], 0);
    EXPECT_EQ(full[35], 1);
    EXPECT_EQ(full[66], 8);

    // The file works directly on the vector's memory without copying it, so the vector must
    // outlive the archive.
    CMemFile file(const_cast<BYTE*>(full.data()), static_cast<UINT>(full.size()));
    CArchive ar(&file, CArchive::load);
    CString name;
    int major = 0, minor = 0;
    // Serialize covers the state alone, so the name and version have to be read off first.
    ar >> name >> major >> minor;
    LayerTableViewState back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetViewType(), 2);
    EXPECT_EQ(back.GetThumbnailRange(), 1);
    CDWordArray read;
    back.GetColumnWidths(read);
    ASSERT_EQ(read.GetSize(), 8);
    EXPECT_EQ(read[7], 0x08080808u);
}

TEST_F(ShellTest, LayerTableViewStateVersionCountsTheLowWordsOnly)
{
    MakeApp();
    m_app->SetRegistryKey("VARNEL");
    m_app->SetProfileName("KV!! Kelvaro\\2.0");
    const struct {
        int major;
        int minor;
        bool loads;
    } cases[] = {{0x10002, 15, true}, {2, 0x10000 + 15, true}, {0x10002, 16, false}, {2, 16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.major << "." << c.minor);
        *m_app->GetLayerTableViewState() = LayerTableViewState();
        WriteStateBlob(StateBlob("LayerTableView", c.major, c.minor, SampleState()));
        EXPECT_EQ(m_app->LoadLayerTableViewState(), c.loads ? 1 : 0);
        EXPECT_EQ(SameState(*m_app->GetLayerTableViewState(), c.loads ? SampleState() : LayerTableViewState()), true);
    }
}

TEST_F(ShellTest, ANewLayerTableViewOpensAsTheLastOneWasLeftAfterARestart)
{
    // Looked up anew after each start, as the view of the first run is gone once the application
    // has ended.
    auto layerView = [this]() -> CLayerTableView* {
        const QList<CLayerTableView*> views = Frame()->findChildren<CLayerTableView*>();
        return views.isEmpty() ? nullptr : views.front();
    };
    StartApp();
    CLayerTableView* view = layerView();
    ASSERT_NE(view, nullptr);
    view->OnCommand(37267);
    CDWordArray widths;
    // Eight widths for eight columns; the first, 210, is the one looked for after the restart.
    for (DWORD w : {210u, 60u, 40u, 90u, 70u, 70u, 40u, 60u})
        widths.Add(w);
    ASSERT_EQ(view->GetList()->SetColumnWidths(widths), 1);
    view->OnLayerListColumnsResized();
    EndApp();

    StartApp();
    view = layerView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTableViewType(), 1);
    // The list comes back in the icon view. The second command is sent before the widths are read,
    // to show that they were kept as well.
    EXPECT_EQ(view->GetList()->GetViewKind(), CLayerListCtrl::ViewIcon);
    view->OnCommand(37266);
    CDWordArray shown;
    view->GetList()->GetColumnWidths(shown);
    ASSERT_EQ(shown.GetSize(), 8);
    EXPECT_EQ(shown[0], 210u);
}

TEST_F(ShellTest, RegistryProfileReadsAndWritesValuesOfASection)
{
    MakeApp();
    RegistryProfile profile;
    // No profile name yet: nothing opens.
    EXPECT_EQ(profile.ReadInteger("Measure", "Mode", 42), 42);
    EXPECT_FALSE(profile.WriteInteger("Measure", "Mode", 1));
    m_app->SetRegistryKey("VARNEL");
    m_app->SetProfileName("KV!! Kelvaro\\2.0");

    EXPECT_EQ(profile.ReadInteger("DwgLoad", "PaperType", 3), 3);
    ASSERT_TRUE(profile.WriteInteger("DwgLoad", "PaperType", -5));
    // The value is held as a DWORD, so this checks that the sign survives the round trip.
    EXPECT_EQ(profile.ReadInteger("DwgLoad", "PaperType", 3), -5);
    EXPECT_EQ(profile.ReadInteger("DwgLoad", "Missing", 8), 8);
    EXPECT_EQ(profile.ReadInteger("NoSection", "PaperType", 9), 9);

    double value = 1.25;
    // A failed read leaves the caller's variable as it was, so a default can be put there
    // beforehand.
    EXPECT_FALSE(profile.ReadDouble("DwgLoad", "PaperSizeX", &value));
    EXPECT_EQ(value, 1.25);
    const double written = 420.000000001;
    ASSERT_TRUE(profile.WriteDouble("DwgLoad", "PaperSizeX", &written));
    ASSERT_TRUE(profile.ReadDouble("DwgLoad", "PaperSizeX", &value));
    // The comparison is by bits and not by value: the double must come back exactly, with no
    // rounding through text.
    EXPECT_EQ(std::memcmp(&value, &written, sizeof value), 0);
    // A DWORD is no double; a longer binary value does not fit.
    EXPECT_FALSE(profile.ReadDouble("DwgLoad", "PaperType", &value));
    RegistryKey key;
    ASSERT_TRUE(key.Open(CString(kAppKey) + "\\DwgLoad"));
    const BYTE twelve[12] = {};
    ASSERT_TRUE(key.SetBinary("Long", twelve, sizeof twelve));
    // A fresh value shows whether the refused read of 12 bytes into an 8-byte double wrote part of
    // them.
    value = 2.5;
    EXPECT_FALSE(profile.ReadDouble("DwgLoad", "Long", &value));
    EXPECT_EQ(value, 2.5);

    EXPECT_EQ(profile.ReadString("SxfSave", "Name", "default"), "default");
    ASSERT_TRUE(profile.WriteString("SxfSave", "Name", "図面 1"));
    EXPECT_EQ(profile.ReadString("SxfSave", "Name", "default"), "図面 1");
    // A value of another type counts as missing and gives the default.
    EXPECT_EQ(profile.ReadInteger("SxfSave", "Name", 4), 4);
    // A null text deletes the value, after which the default applies again.
    ASSERT_TRUE(profile.WriteString("SxfSave", "Name", nullptr));
    EXPECT_EQ(profile.ReadString("SxfSave", "Name", "default"), "default");

    // No name: the whole section goes; the others stay.
    ASSERT_TRUE(profile.WriteInteger("SxfSave", "KVBlackIsChagedWhite", 1));
    ASSERT_TRUE(profile.WriteString("SxfSave", nullptr, nullptr));
    EXPECT_FALSE(key.Open(CString(kAppKey) + "\\SxfSave"));
    EXPECT_EQ(profile.ReadInteger("SxfSave", "KVBlackIsChagedWhite", 0), 0);
    EXPECT_EQ(profile.ReadInteger("DwgLoad", "PaperType", 3), -5);
}

TEST_F(ShellTest, StartUpLoadsTheOptionsAndShutDownSavesThem)
{
    // Makes the registry path usable before any application exists, so that the values below are
    // already there at start-up.
    RegistryKey::SetProfile("VARNEL", "KV!! Kelvaro\\2.0");
    {
        // The inner block closes the key before the application starts.
        RegistryKey key;
        ASSERT_TRUE(key.Create(CString(kAppKey) + "\\Options"));
        ASSERT_TRUE(key.SetDWORD("SelectionShapeMode", 8));
        ASSERT_TRUE(key.SetDWORD("AutoRecoverTime", 0));
    }
    WriteStateBlob(StateBlob("LayerTableView", 2, 15, SampleState()));
    StartApp();
    EXPECT_EQ(m_app->GetOptions()->GetSelectionShapeMode(), 8);
    EXPECT_EQ(m_app->GetOptions()->GetAutoRecoverTime(), 0);
    EXPECT_TRUE(SameState(*m_app->GetLayerTableViewState(), SampleState()));

    EXPECT_EQ(m_app->SetSnapAngle(15.0), 1);
    // The value 4 is not taken: the call returns 0, and the mode 8 loaded at the start is what
    // gets saved below.
    EXPECT_EQ(m_app->SetSelectionShapeMode(4), 0);
    EXPECT_EQ(m_app->SetSnapType(0x6), 1);
    m_app->GetLayerTableViewState()->m_value1 = 11;
    EndApp();

    // A separate object reads the registry directly, so what EndApp wrote is checked apart from
    // the application's own loading.
    OptionSettings saved;
    ASSERT_EQ(saved.LoadFromRegistry("SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\Options\\"), 1);
    EXPECT_EQ(saved.GetSnapAngle(), 15.0);
    EXPECT_EQ(saved.GetSelectionShapeMode(), 8);
    EXPECT_EQ(saved.GetSnapType(), 0x6);
    StartApp();
    EXPECT_EQ(m_app->GetOptions()->GetSnapAngle(), 15.0);
    EXPECT_EQ(m_app->GetLayerTableViewState()->m_value1, 11);
}

TEST_F(ShellTest, WindowPlacementToolbarsAndPanesComeBackAfterARestart)
{
    StartApp();
    Frame()->setGeometry(QRect(60, 50, 700, 480));
    // Two panes and one toolbar are hidden while others stay visible, so the checks after the
    // restart can tell restored states from everything being hidden or shown.
    Frame()->ActivateLayerBar(0);
    Frame()->ActivateCommandBar(0);
    QToolBar* view = Frame()->GetToolBar(CMainFrame::IdViewToolBar);
    ASSERT_NE(view, nullptr);
    view->hide();
    ProcessEvents();
    EndApp();

    StartApp();
    EXPECT_EQ(Frame()->geometry(), QRect(60, 50, 700, 480));
    EXPECT_TRUE(Frame()->GetLayerBar()->isHidden());
    EXPECT_TRUE(Frame()->GetCommandBar()->isHidden());
    EXPECT_FALSE(Frame()->GetPropertyBar()->isHidden());
    EXPECT_TRUE(Frame()->GetToolBar(CMainFrame::IdViewToolBar)->isHidden());
    EXPECT_FALSE(Frame()->GetToolBar(CMainFrame::IdStandardToolBar)->isHidden());
}

TEST_F(ShellTest, APlacementOffEveryScreenFallsBackToTheFirstPlacement)
{
    StartApp();
    Frame()->setGeometry(QRect(-20000, -20000, 700, 480));
    // The key stays open across EndApp and is used again after it.
    RegistryKey key;
    ASSERT_TRUE(key.Create(CString(kAppKey) + "\\Settings"));
    // Taken while the window still exists. EndApp saves its own placement, so the record is
    // written only afterwards.
    const QByteArray geometry = Frame()->saveGeometry();
    EndApp();
    // Written after the shut-down, as a different monitor set-up left it.
    ASSERT_TRUE(key.SetBinary("WindowGeometry", geometry.constData(), static_cast<size_t>(geometry.size())));
    StartApp();
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(Frame()->frameGeometry());
    // Touching the usable area of one screen is enough; the message gives the position for the
    // case that none is touched.
    EXPECT_TRUE(onScreen) << Frame()->geometry().x() << "," << Frame()->geometry().y();
}

TEST_F(ShellTest, RecentFilesKeepTheNewestEightAcrossARestart)
{
    StartApp();
    // Nine files are added to a list of eight, so plan 1 drops out and the order is 9 down to 2.
    for (int i = 1; i <= 9; ++i)
        m_app->AddToRecentFileList(QStringLiteral("/drawings/plan %1 é.kvc").arg(i));
    // Plan 5 is already listed and moves to the front. Were it added a second time, plan 2 would
    // be pushed out and 5 would appear twice.
    m_app->AddToRecentFileList(QStringLiteral("/drawings/plan 5 é.kvc"));
    const QStringList expected = {"/drawings/plan 5 é.kvc", "/drawings/plan 9 é.kvc", "/drawings/plan 8 é.kvc",
        "/drawings/plan 7 é.kvc", "/drawings/plan 6 é.kvc", "/drawings/plan 4 é.kvc", "/drawings/plan 3 é.kvc",
        "/drawings/plan 2 é.kvc"};
    EXPECT_EQ(m_app->GetRecentFiles(), expected);
    EndApp();

    StartApp();
    EXPECT_EQ(m_app->GetRecentFiles(), expected);
    RegistryKey key;
    ASSERT_TRUE(key.Open(CString(kAppKey) + "\\Settings"));
    QString first;
    EXPECT_TRUE(key.QueryString("File1", first));
    EXPECT_EQ(first, expected.front());
    // The newest file is stored as File1, and there is no ninth value.
    EXPECT_EQ(key.QueryKind("File9"), RegistryValueKind::None);
}
