// The numeric edit, the up-down control and the floating-point up-down, driven as a user
// drives them: typed keys and clicks on the arrows.
#include "CDoubleSpinButtonCtrl.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class NumericEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = new CNumericEdit(&window);
        spin = new CSpinButtonCtrl(&window);
        window.show();
    }
    // The owner's handling of the up-down's notification, as a page wires it.
    void PairWithSpin()
    {
        spin->SetBuddy(edit);
        QObject::connect(spin, &CSpinButtonCtrl::deltaPos, edit, [this](NMUPDOWN* record, int*) { edit->StepValue(record); });
    }

    QWidget window;
    CNumericEdit* edit;
    CSpinButtonCtrl* spin;
};

TEST_F(NumericEditTest, TypedCharactersOutsideANumberPutThePreviousTextBack)
{
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1.5e-3"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5e-3"));
    for (const char* key : {"x", "a", " ", ","}) {
        QTest::keyClicks(edit, QString::fromLatin1(key));
        EXPECT_EQ(edit->text(), QStringLiteral("1.5e-3")) << key;
    }
    QTest::keyClicks(edit, QStringLiteral("dD+E"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5e-3dD+E"));

    // A program's text that fails gets the last accepted one back; the refused key left the
    // undo history alone.
    edit->setText(QStringLiteral("12"));
    edit->setText(QStringLiteral("12a"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->GetAcceptedText(), QStringLiteral("12"));
    QTest::keyClicks(edit, QStringLiteral("3"));
    QTest::keyClicks(edit, QStringLiteral("q"));
    edit->undo();
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
}

TEST_F(NumericEditTest, StepValueAddsForTheUpArrowAndStopsAtZeroUnlessNegativesAreAllowed)
{
    const struct {
        const char* text;
        double step;
        BOOL negatives;
        int delta;
        const char* expected;
    } cases[] = {
        {"0.3", 0.5, FALSE, 1, "0"},
        {"0.3", 0.5, TRUE, 1, "-0.2"},
        {"0.3", 0.5, FALSE, -1, "0.8"},
        {"", 1.0, FALSE, -1, "1"},
        {"", 1.0, FALSE, 1, "0"},
        {"2.5e1", 0.1, FALSE, -1, "25.1"},
        {"1.5d2", 1.0, FALSE, -1, "151"}, // d starts an exponent, as e does
        {"3-1", 1.0, FALSE, -1, "4"},     // the reading stops where the number ends
    };
    for (const auto& c : cases) {
        edit->setText(QString::fromLatin1(c.text));
        edit->SetStep(c.step);
        edit->SetNegativeAllowed(c.negatives);
        NMUPDOWN record;
        record.iDelta = c.delta;
        EXPECT_TRUE(edit->StepValue(&record));
        EXPECT_EQ(edit->text().toStdString(), c.expected) << c.text << " " << c.delta;
    }
}

TEST_F(NumericEditTest, SetValueWritesFifteenSignificantDigits)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {{0.1, "0.1"}, {2.5, "2.5"}, {1.0 / 3.0, "0.333333333333333"}, {1e20, "1e+20"}, {-0.0005, "-0.0005"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(edit->SetValue(c.value));
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        EXPECT_NEAR(edit->GetValue(), c.value, std::abs(c.value) * 1e-14);
    }
}

TEST_F(NumericEditTest, TheUpArrowOfASpinAtTheDefaultRangeStepsTheEditUp)
{
    PairWithSpin();
    edit->SetValue(2);
    edit->SetStep(0.5);
    QTest::mouseClick(spin->GetUpButton(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("2.5"));
    QTest::mouseClick(spin->GetDownButton(), Qt::LeftButton);
    QTest::mouseClick(spin->GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    // The Up and Down keys of the buddy click the arrows.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
}

TEST_F(NumericEditTest, SpinReportsEachClicksDeltaBeforeItMoves)
{
    std::vector<std::pair<int, int>> reported; // position, delta
    int answer = 0;
    QObject::connect(spin, &CSpinButtonCtrl::deltaPos, spin, [&](NMUPDOWN* record, int* result) {
        reported.emplace_back(record->iPos, record->iDelta);
        *result = answer;
    });
    int lower = 0;
    int upper = 0;
    spin->GetRange(lower, upper);
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    spin->SetPos(50);
    spin->Click(true);
    spin->Click(false);
    spin->Click(false);
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>> {{50, -1}, {49, 1}, {50, 1}}));
    EXPECT_EQ(spin->GetPos(), 51);

    // A rising range turns the up arrow's delta; the position stops at the range's end, but the
    // click is still reported.
    reported.clear();
    spin->SetRange(0, 2);
    EXPECT_EQ(spin->GetPos(), 2);
    spin->Click(true);
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>> {{2, 1}}));
    EXPECT_EQ(spin->GetPos(), 2);
    // A non-zero answer keeps the position.
    answer = 1;
    spin->Click(false);
    EXPECT_EQ(spin->GetPos(), 2);
}

TEST_F(NumericEditTest, SpinWithAnIntegerBuddyReadsAndWritesIt)
{
    auto* buddy = new QLineEdit(&window);
    buddy->setGeometry(10, 10, 60, 20);
    spin->setGeometry(0, 0, 16, 20);
    spin->SetBuddy(buddy, true);
    EXPECT_EQ(spin->geometry(), QRect(54, 10, 16, 20));
    EXPECT_EQ(buddy->width(), 44);
    spin->SetBuddyInt(true);
    spin->SetRange(1, 120);
    buddy->setText(QStringLiteral("119"));
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("120"));
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("120"));
    buddy->setText(QStringLiteral("7"));
    QTest::mouseClick(spin->GetDownButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("6"));
    EXPECT_EQ(spin->GetPos(), 6);
}

class DoubleSpinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        buddy = new QLineEdit(&window);
        spin = new CDoubleSpinButtonCtrl(&window);
        spin->SetBuddy(buddy);
        window.show();
    }
    QString Step(const char* text, bool up)
    {
        buddy->setText(QString::fromUtf8(text));
        QTest::mouseClick(up ? spin->GetUpButton() : spin->GetDownButton(), Qt::LeftButton);
        return buddy->text();
    }

    QWidget window;
    QLineEdit* buddy;
    CDoubleSpinButtonCtrl* spin;
};

TEST_F(DoubleSpinTest, StepsTheBuddysNumberWithinItsBounds)
{
    spin->SetRange(1, 10);
    const struct {
        const char* text;
        bool up;
        const char* expected;
    } cases[] = {
        {"10", true, "10"},
        {"4", true, "5"},
        {"4", false, "3"},
        {"1", false, "1"},
        {"-5", true, "1"}, // below the minimum: raised to it
        {"abc", true, "abc"},
        {"2*3", true, "7"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Step(c.text, c.up).toStdString(), c.expected) << c.text << (c.up ? " up" : " down");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7.0);
}

TEST_F(DoubleSpinTest, DefaultRangeAndStepWriteFourteenDigits)
{
    EXPECT_EQ(spin->GetMinimum(), 0.0);
    EXPECT_EQ(spin->GetMaximum(), 1e15);
    int lower = -1;
    int upper = -1;
    spin->GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    spin->SetStep(0.1);
    EXPECT_EQ(Step("0.2", true), QStringLiteral("0.3"));
    EXPECT_EQ(Step("0.05", false), QStringLiteral("0"));
    // The integer position moves too, and past its end the clicks still step the number.
    spin->SetPos(100);
    EXPECT_EQ(Step("5", true), QStringLiteral("5.1"));

    // A falling range turns the integer range, so that the up arrow moves towards the maximum.
    spin->SetRange(10, 1);
    spin->GetRange(lower, upper);
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
}

} // namespace
