// Dialog data exchange: the framework's exchanges and checks, and the program's range,
// undefined-value and combo-box exchanges, over real controls.
#include "CDataExchange.h"

#include "CannedDialogService.h"
#include "Cp932.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

namespace {

// Each id doubles as the object name that Add gives a control. The radio ids run without a gap and
// the check box takes the next number, so ChecksRadiosIndexesAndTextsRoundTrip can show that a
// radio group ends at the first control that is no radio button.
enum : int {
    IdEdit = 1001,
    IdCombo = 1002,
    IdRadio = 1010, // 1010 to 1012
    IdCheck = 1013, // right after the radio buttons
    IdList = 1020,  // a combo box without an edit
};

// Every test gets its own window with fresh controls, so no text or selection passes from one test
// to the next. Within a test the recorded messages pile up, and a loop over cases must clear them
// before it looks at the latest one.
class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = Add<QLineEdit>(IdEdit);
        combo = Add<QComboBox>(IdCombo);
        combo->setEditable(true);
        // The order matters to the tests: "SΦ" is index 0, "m" is 1 and "mm" is 2. Two entries
        // share a beginning, which tells a search for an equal entry from a search by prefix.
        combo->addItems({QString::fromUtf8("SΦ"), QStringLiteral("m"), QStringLiteral("mm")});
        for (int i = 0; i < 3; ++i)
            radios[i] = Add<QRadioButton>(IdRadio + i);
        check = Add<QCheckBox>(IdCheck);
        list = Add<QComboBox>(IdList);
        list->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    }

    // The exchanges receive only the window and a number, so the decimal object name is what ties
    // an id to its control. The window is the parent and deletes the control; callers keep plain
    // pointers.
    template <class Control>
    Control* Add(int id)
    {
        auto* control = new Control(&window);
        control->setObjectName(QString::number(id));
        return control;
    }
    // Runs the callback in the direction from controls to variables. The result is FALSE when an
    // exchange or check inside the callback failed.
    BOOL Save(const std::function<void(CDataExchange*)>& exchange)
    {
        return UpdateDialogData(&window, TRUE, exchange);
    }
    // The opposite direction: the variables are written into the controls. An exchange may change
    // the variable here too, as the combo marker test shows.
    BOOL Load(const std::function<void(CDataExchange*)>& exchange)
    {
        return UpdateDialogData(&window, FALSE, exchange);
    }
    // Gives the latest message only. With none recorded it returns an empty string, so a
    // comparison with an expected message fails normally instead of calling back() on an empty
    // list.
    std::string Asked() const { return dialogs.asked.isEmpty() ? std::string() : dialogs.asked.back().toStdString(); }

    CannedDialogService dialogs;
    // Holds the address of dialogs, so it must be declared after it: members are destroyed in
    // reverse order, and the scope ends while the service still exists.
    ScopedDialogService scope {&dialogs};
    QWidget window;
    // These pointers are set in SetUp and belong to the window, which deletes its children when
    // the fixture goes.
    QLineEdit* edit;
    QComboBox* combo;
    QRadioButton* radios[3];
    QCheckBox* check;
    QComboBox* list;
};

TEST_F(DataExchangeTest, DoubleRangeRefusesExactlyItsOwnBoundsWithItsOwnMessage)
{
    const char* both = "25 から 100 までの数字を入力してください。";
    const char* minimumOnly = "25 以上 100 未満の数字を入力してください。";
    const char* maximumOnly = "25 より大きく 100 以下の数字を入力してください。";
    const char* neither = "25 より大きく 100 未満の数字を入力してください。";
    // Both bounds are tried under the four combinations of the include flags, with values just
    // outside when both are included. The message depends on the flags alone: 24.9 and 100.0001
    // get the same text.
    const struct {
        const char* text;
        BOOL minimumIncluded, maximumIncluded;
        const char* message; // null: accepted
    } cases[] = {
        {"25", TRUE, TRUE, nullptr},
        {"100", TRUE, TRUE, nullptr},
        {"24.9", TRUE, TRUE, both},
        {"100.0001", TRUE, TRUE, both},
        {"25", TRUE, FALSE, nullptr},
        {"100", TRUE, FALSE, minimumOnly},
        {"25", FALSE, TRUE, maximumOnly},
        {"100", FALSE, TRUE, nullptr},
        {"25", FALSE, FALSE, neither},
        {"100", FALSE, FALSE, neither},
        {"50", FALSE, FALSE, nullptr},
    };
    for (const auto& c : cases) {
        // Both lists are cleared for each case, because the size check below expects exactly one
        // entry from this Save.
        dialogs.asked.clear();
        dialogs.askedTypes.clear();
        edit->setText(QString::fromLatin1(c.text));
        // A start value outside 25 to 100 proves that an accepted case really wrote the variable.
        double value = -1.0;
        const BOOL saved = Save([&](CDataExchange* pDX) {
            DDX_DoubleRange(pDX, IdEdit, value, 25, 100, c.minimumIncluded, c.maximumIncluded, FALSE);
        });
        // Names the case in a failure: the text "100" with only the minimum included becomes "100
        // 10".
        const std::string label = std::string(c.text) + " " + std::to_string(c.minimumIncluded) + std::to_string(c.maximumIncluded);
        if (c.message == nullptr) {
            EXPECT_TRUE(saved) << label;
            EXPECT_DOUBLE_EQ(value, std::stod(c.text)) << label;
            EXPECT_TRUE(dialogs.asked.isEmpty()) << label;
        } else {
            EXPECT_FALSE(saved) << label;
            EXPECT_EQ(Asked(), c.message) << label;
            // A refusal asks exactly once. The assertion also protects the back() call that
            // follows.
            ASSERT_EQ(dialogs.askedTypes.size(), 1u);
            // The mask 0xF0 keeps the icon bits of the message box type, so the choice of buttons
            // does not affect the comparison.
            EXPECT_EQ(dialogs.askedTypes.back() & 0xF0u, static_cast<UINT>(MB_ICONWARNING)) << label;
        }
    }
}

TEST_F(DataExchangeTest, NumbersAreReadAsTheFrameworkReadsThem)
{
    const char* notANumber = "数字を入力してください。";
    // The accepted texts show what the reader allows: blanks around the number, a sign, a missing
    // digit before or after the point, and d as an exponent letter, so "1.5d2" is 1.5 times 100.
    // Words such as nan, hexadecimal, trailing letters and an unfinished exponent are refused.
    const struct {
        const char* text;
        double value; // when accepted
        const char* message;
    } cases[] = {
        {"1.5d2", 150.0, nullptr},
        {" -2.5E1 ", -25.0, nullptr},
        {"+.5", 0.5, nullptr},
        {"7.", 7.0, nullptr},
        // The whole text counts, however long: cut after 31 characters it would read 1e29.
        {"1000000000000000000000000000000e-28", 100.0, nullptr},
        {"abc", 0, notANumber},
        {"nan", 0, notANumber},
        {"inf", 0, notANumber},
        {"0x10", 0, notANumber},
        {"1e999", 0, notANumber},
        {"1.5x", 0, notANumber},
        {"", 0, notANumber},
        {"1e", 0, notANumber},
    };
    for (const auto& c : cases) {
        dialogs.asked.clear();
        edit->setText(QString::fromLatin1(c.text));
        double value = -1.0;
        const BOOL saved = Save([&](CDataExchange* pDX) {
            // The range is wide enough that no case fails on it. 1e999 is too large for a double
            // and therefore gets the message for text that is no number, not the one that names
            // the bounds.
            DDX_DoubleRange(pDX, IdEdit, value, -1e300, 1e300, TRUE, TRUE, FALSE);
        });
        if (c.message == nullptr) {
            EXPECT_TRUE(saved) << c.text;
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        } else {
            EXPECT_FALSE(saved) << c.text;
            EXPECT_EQ(Asked(), c.message) << c.text;
        }
    }
}

TEST_F(DataExchangeTest, BoundsInTheMessageHaveTheirTypesDigits)
{
    // The bound 1e15 has sixteen digits, one more than the fifteen significant digits used for a
    // double, so the message shows it as 1e+15.
    edit->setText(QStringLiteral("2e15"));
    double value = 0;
    EXPECT_FALSE(Save([&](CDataExchange* pDX) { DDX_DoubleRange(pDX, IdEdit, value, 0, 1e15, TRUE, TRUE, FALSE); }));
    EXPECT_EQ(Asked(), "0 から 1e+15 までの数字を入力してください。");

    // 0.1f written with 15 digits would be 0.100000001490116.
    edit->setText(QStringLiteral("2e6"));
    float single = 0;
    EXPECT_FALSE(Save([&](CDataExchange* pDX) {
        // A float bound gets six significant digits: 1234567 has seven and is rounded to
        // 1.23457e+06. The excluded minimum and the included maximum also select the mixed
        // wording.
        DDX_FloatRange(pDX, IdEdit, single, 0.1f, 1234567.0f, FALSE, TRUE, FALSE);
    }));
    EXPECT_EQ(Asked(), "0.1 より大きく 1.23457e+06 以下の数字を入力してください。");

    // Loading writes 15 and 6 significant digits.
    value = 1.0 / 3.0;
    // The variable was set anew above, because the refused Save had already stored 2e15 in it.
    // Loading 1/3 must give fifteen threes.
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_DoubleRange(pDX, IdEdit, value, 0, 1, TRUE, TRUE, FALSE); }));
    EXPECT_EQ(edit->text(), QStringLiteral("0.333333333333333"));
    single = 1.0f / 3.0f;
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_FloatRange(pDX, IdEdit, single, 0, 1, TRUE, TRUE, FALSE); }));
    EXPECT_EQ(edit->text(), QStringLiteral("0.333333"));

    // A float field refuses what no float holds.
    edit->setText(QStringLiteral("1e39"));
    // FLT_MAX is about 3.4e38 and is included in the range, yet 1e39 does not get the range
    // message. The text is refused while it is read, before any bound is compared.
    EXPECT_FALSE(Save([&](CDataExchange* pDX) { DDX_FloatRange(pDX, IdEdit, single, 0, FLT_MAX, TRUE, TRUE, FALSE); }));
    EXPECT_EQ(Asked(), "数字を入力してください。");
}

TEST_F(DataExchangeTest, AnEmptyFieldIsTheUndefinedMarkerOnlyWithTheUndefinedFlag)
{
    edit->clear();
    double value = 50;
    // The last argument turns on undefined mode. DBL_MAX lies far above the maximum of 100, but
    // the empty field passes without a message, so the marker is exempt from the range check.
    EXPECT_TRUE(Save([&](CDataExchange* pDX) { DDX_DoubleRange(pDX, IdEdit, value, 25, 100, TRUE, TRUE, TRUE); }));
    EXPECT_EQ(value, DBL_MAX);
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // The stale text "60" makes the next check meaningful: the field can be empty only if Load
    // cleared it. The variable still holds the marker from the Save above.
    edit->setText(QStringLiteral("60"));
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_DoubleRange(pDX, IdEdit, value, 25, 100, TRUE, TRUE, TRUE); }));
    EXPECT_TRUE(edit->text().isEmpty());

    float single = 5;
    edit->clear();
    EXPECT_TRUE(Save([&](CDataExchange* pDX) { DDX_FloatRange(pDX, IdEdit, single, 1, 10, TRUE, TRUE, TRUE); }));
    // The float exchange has its own marker, FLT_MAX, and not the double's DBL_MAX converted to a
    // float.
    EXPECT_EQ(single, FLT_MAX);
    edit->setText(QStringLiteral("3"));
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_FloatRange(pDX, IdEdit, single, 1, 10, TRUE, TRUE, TRUE); }));
    EXPECT_TRUE(edit->text().isEmpty());

    // Without the flag an empty field is no number, and the marker is an ordinary value that the
    // range refuses when typed.
    edit->clear();
    EXPECT_FALSE(Save([&](CDataExchange* pDX) { DDX_DoubleRange(pDX, IdEdit, value, 25, 100, TRUE, TRUE, FALSE); }));
    EXPECT_EQ(Asked(), "数字を入力してください。");
    // This is DBL_MAX written with seventeen digits. It reads as a valid number, so this time the
    // refusal comes from the range and names the bounds.
    edit->setText(QStringLiteral("1.7976931348623157e308"));
    EXPECT_FALSE(Save([&](CDataExchange* pDX) { DDX_DoubleRange(pDX, IdEdit, value, 25, 100, TRUE, TRUE, FALSE); }));
    EXPECT_EQ(Asked(), "25 から 100 までの数字を入力してください。");
}

TEST_F(DataExchangeTest, UnsignedAndIntegerExchanges)
{
    // A refusal has two messages. A whole number outside 1 to 120, such as 0 or 121, gets the one
    // with the bounds; text that is no unsigned number gets the other. 4294967296 is one more than
    // a UINT holds and is refused as text instead of wrapping round to 0. The value column is
    // compared for accepted cases only.
    const struct {
        const char* text;
        BOOL undefined;
        UINT value;
        const char* message;
    } cases[] = {
        {"120", FALSE, 120, nullptr},
        {" +1 ", FALSE, 1, nullptr},
        {"121", FALSE, 0, "1 から 120 までの整数を入力してください。"},
        {"0", FALSE, 0, "1 から 120 までの整数を入力してください。"},
        {"x", FALSE, 0, "正の整数を入力してください。"},
        {"-1", FALSE, 0, "正の整数を入力してください。"},
        {"1.5", FALSE, 0, "正の整数を入力してください。"},
        {"4294967296", FALSE, 0, "正の整数を入力してください。"},
        {"", FALSE, 0, "正の整数を入力してください。"},
        {"", TRUE, 0xFFFFFFFFu, nullptr},
    };
    for (const auto& c : cases) {
        dialogs.asked.clear();
        edit->setText(QString::fromLatin1(c.text));
        // 7 lies in the range and is not the result of any case, so a variable left untouched
        // would show.
        UINT value = 7;
        const BOOL saved = Save([&](CDataExchange* pDX) { DDX_UIntRange(pDX, IdEdit, value, 1, 120, c.undefined); });
        if (c.message == nullptr) {
            EXPECT_TRUE(saved) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_TRUE(dialogs.asked.isEmpty()) << c.text;
        } else {
            EXPECT_FALSE(saved) << c.text;
            EXPECT_EQ(Asked(), c.message) << c.text;
        }
    }
    UINT undefined = 0xFFFFFFFFu;
    edit->setText(QStringLiteral("5"));
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_UIntRange(pDX, IdEdit, undefined, 1, 120, TRUE); }));
    EXPECT_TRUE(edit->text().isEmpty());
    // Without the flag the marker is written out like any other number. Load succeeds although
    // 4294967295 is far above 120, so the range is not enforced in this direction.
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_UIntRange(pDX, IdEdit, undefined, 1, 120, FALSE); }));
    EXPECT_EQ(edit->text(), QStringLiteral("4294967295"));

    // Plain signed integers have no range of their own here, only the limits of the type:
    // 2147483647 is the largest int, and one more is refused with the integer message.
    const struct {
        const char* text;
        bool accepted;
        int value;
    } integers[] = {
        {" -7 ", true, -7}, {"2147483647", true, 2147483647}, {"1.5", false, 0}, {"2147483648", false, 0}, {"", false, 0},
    };
    for (const auto& c : integers) {
        dialogs.asked.clear();
        edit->setText(QString::fromLatin1(c.text));
        int value = 3;
        // The type of the variable selects the overload of DDX_Text; an int brings the integer
        // message checked below.
        const BOOL saved = Save([&](CDataExchange* pDX) { DDX_Text(pDX, IdEdit, value); });
        EXPECT_EQ(saved != FALSE, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(Asked(), "整数を入力してください。") << c.text;
        }
    }
}

TEST_F(DataExchangeTest, AFailedCheckFocusesTheFieldWithItsTextSelectedAndStopsTheExchange)
{
    // A second field takes the focus first, so that finding it on the edit afterwards can only be
    // the work of the failed check.
    auto* other = Add<QLineEdit>(1009);
    window.show();
    QApplication::setActiveWindow(&window);
    // hasFocus() is true only in the active window, so the test must wait for the activation
    // before it relies on the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    edit->setText(QStringLiteral("24.9"));
    double value = 50;
    bool after = false;
    EXPECT_FALSE(Save([&](CDataExchange* pDX) {
        DDX_DoubleRange(pDX, IdEdit, value, 25, 100, TRUE, TRUE, FALSE);
        // Reached only if the failing call returned to the callback. The flag stays false, so
        // exchanges listed after a failure are not run and their variables keep their values.
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(value, 24.9); // read before the check refused it, as the framework does
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("24.9"));

    // A control that is not there ends the exchange without a message.
    dialogs.asked.clear();
    // No control was added under 4242. Save still reports the failure, but there is no field to
    // point the user at and no message is recorded.
    EXPECT_FALSE(Save([&](CDataExchange* pDX) { DDX_Text(pDX, 4242, value); }));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // No window: nothing to exchange.
    EXPECT_TRUE(UpdateDialogData(nullptr, TRUE, [](CDataExchange* pDX) { pDX->Fail(); }));
}

TEST_F(DataExchangeTest, AQuietExchangeFailsWithoutAMessageAndLeavesTheFocusAlone)
{
    auto* other = Add<QLineEdit>(1009);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    edit->setText(QStringLiteral("0"));
    double value = 50;
    EXPECT_FALSE(Save([&](CDataExchange* pDX) {
        // The flag has to be set before the first exchange in the callback. The text 0 then fails
        // on the excluded minimum, with no message and no change of focus or selection.
        pDX->m_bQuiet = TRUE;
        DDX_DoubleRange(pDX, IdEdit, value, 0, 100, FALSE, TRUE, FALSE);
    }));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    // The first half failed in the range check; this text fails earlier, while the number is read.
    // The quiet flag must silence both.
    edit->setText(QStringLiteral("x"));
    EXPECT_FALSE(Save([&](CDataExchange* pDX) {
        pDX->m_bQuiet = TRUE;
        DDX_Text(pDX, IdEdit, value);
    }));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(DataExchangeTest, ComboTextInUndefinedModeCarriesTheBackslashNMarker)
{
    combo->setEditText(QString());
    CString value = "x";
    // The last two arguments are the undefined mode and whether an empty text counts as a value of
    // its own. With TRUE and FALSE an empty field is saved as the marker.
    ASSERT_TRUE(Save([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, value, 32, TRUE, FALSE); }));
    // The marker is two characters, a backslash and the letter n, and not a line break.
    ASSERT_EQ(value.GetLength(), 2);
    EXPECT_EQ(value[0], '\\');
    EXPECT_EQ(value[1], 'n');

    // Loading the marker shows an empty text and empties the variable.
    combo->setCurrentIndex(1);
    // The combo showed "m" before this call, so the empty text and the index -1 come from the
    // load. The variable is emptied as well: after a Load the marker is gone from it until the
    // next Save.
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, value, 32, TRUE, FALSE); }));
    EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(value.IsEmpty());

    // An empty text that is a value of its own stays empty; outside undefined mode too.
    for (const BOOL undefined : {TRUE, FALSE}) {
        value = "x";
        combo->setEditText(QString());
        ASSERT_TRUE(Save([&](CDataExchange* pDX) {
            // The loop value serves as both flags, which gives two combinations: undefined mode
            // with empty as a value, and neither. Both must leave the empty text alone.
            DDX_CBStringOrEmpty(pDX, IdCombo, value, 32, undefined, undefined);
        }));
        EXPECT_TRUE(value.IsEmpty()) << undefined;
    }
}

TEST_F(DataExchangeTest, ComboTextLoadsOnlyAnEqualEntry)
{
    // A text without an equal entry is shown as typed text with index -1. "M" does not select "m",
    // so the comparison heeds case.
    const struct {
        const char* value;
        int selected;
        const char* shown;
    } cases[] = {
        {"S", -1, "S"},     // not "SΦ"
        {"m", 1, "m"},      // not "mm"
        {"mm", 2, "mm"},
        {"SΦ", 0, "SΦ"},
        {"M", -1, "M"},
    };
    for (const auto& c : cases) {
        // Each case starts on "SΦ", so an index of -1, 1 or 2 must come from the load.
        combo->setCurrentIndex(0);
        CString value = CStringFromUtf8(c.value);
        ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, value, 32, FALSE, FALSE); }));
        EXPECT_EQ(combo->currentIndex(), c.selected) << c.value;
        EXPECT_EQ(combo->currentText().toStdString(), c.shown) << c.value;
        CString saved;
        // Saving into a fresh variable checks the way back: the shown text returns unchanged,
        // whether or not it is in the list.
        ASSERT_TRUE(Save([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, saved, 32, FALSE, FALSE); }));
        EXPECT_EQ(CStringToUtf8(saved), c.value);
    }
    // The framework's own combo exchange takes the first entry that begins with the text.
    CString prefix = "s";
    // The lower-case "s" finds "SΦ", so this search also ignores case, unlike the exchange above.
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_CBString(pDX, IdCombo, prefix); }));
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(DataExchangeTest, ComboTextLongerThanTheMaximumIsRefusedAndTheFieldIsLimited)
{
    // CP932 bytes: three kana are six.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"ABCD", true}, {"ABCDE", false}, {"あい", true}, {"あいう", false}};
    for (const auto& c : cases) {
        dialogs.asked.clear();
        combo->setEditText(QString::fromUtf8(c.text));
        CString value;
        // The maximum of 4 counts bytes, although the message speaks of characters: "あい" takes
        // four and passes, "あいう" takes six and is refused.
        const BOOL saved = Save([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, value, 4, FALSE, FALSE); });
        EXPECT_EQ(saved != FALSE, c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(Asked(), "4 文字以内で入力してください。") << c.text;
        }
    }

    CString value = "AB";
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, value, 4, FALSE, FALSE); }));
    // Moves the cursor to the end without selecting, so the typed keys are appended and do not
    // replace the text.
    combo->lineEdit()->end(false);
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("CDEF"));
    // Loading also limits typing: after "AB" the keys C and D fit into four bytes, E and F are
    // dropped.
    EXPECT_EQ(combo->currentText(), QStringLiteral("ABCD"));
    // Loading again keeps one limit, the new one.
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_CBStringOrEmpty(pDX, IdCombo, value, 6, FALSE, FALSE); }));
    combo->lineEdit()->end(false);
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("CDEFGH"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("ABCDEF"));
}

TEST_F(DataExchangeTest, ChecksRadiosIndexesAndTextsRoundTrip)
{
    int checked = 1;
    int radio = 2;
    int index = 1;
    CString text = CStringFromUtf8("寸法");
    CString listText = "Beta";
    // One callback serves both directions. It captures the variables by reference, so Load reads
    // the values set above and Save overwrites them.
    auto exchange = [&](CDataExchange* pDX) {
        DDX_Check(pDX, IdCheck, checked);
        DDX_Radio(pDX, IdRadio, radio);
        DDX_CBIndex(pDX, IdList, index);
        DDX_Text(pDX, IdEdit, text);
    };
    ASSERT_TRUE(Load(exchange));
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(radios[0]->isChecked());
    EXPECT_TRUE(radios[2]->isChecked());
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(edit->text(), QString::fromUtf8("寸法"));

    // The user changes everything; the check box after the radios is no part of their group.
    check->setCheckState(Qt::PartiallyChecked);
    // Checking this button unchecks radios[2], because sibling radio buttons exclude each other in
    // Qt. The saved value is the position in the group, counted from 0.
    radios[1]->setChecked(true);
    list->setCurrentIndex(0);
    edit->setText(QString::fromUtf8("文字"));
    ASSERT_TRUE(Save(exchange));
    // The partly checked state is saved as 2, next to 0 and 1 for the plain states.
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(radio, 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(CStringToUtf8(text), "文字");
    ASSERT_TRUE(Save([&](CDataExchange* pDX) { DDX_CBString(pDX, IdList, listText); }));
    EXPECT_EQ(listText, CString("Alpha"));

    // -1 clears the group.
    radio = -1;
    // Qt ignores a request to uncheck the checked button of an exclusive group, so clearing takes
    // more than setChecked(false) on each button. Saving the cleared group gives -1 again.
    ASSERT_TRUE(Load(exchange));
    for (QRadioButton* button : radios)
        EXPECT_FALSE(button->isChecked());
    ASSERT_TRUE(Save(exchange));
    EXPECT_EQ(radio, -1);

    // Buttons of a button group are one group wherever they stand.
    QButtonGroup group;
    auto* first = Add<QRadioButton>(1100);
    // The edit stands between the two buttons and would end a group found by neighbouring
    // controls. The button group joins them all the same, so the value 1 means the button 1102.
    Add<QLineEdit>(1101);
    auto* second = Add<QRadioButton>(1102);
    group.addButton(first);
    group.addButton(second);
    radio = 1;
    ASSERT_TRUE(Load([&](CDataExchange* pDX) { DDX_Radio(pDX, 1100, radio); }));
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
}

} // namespace
