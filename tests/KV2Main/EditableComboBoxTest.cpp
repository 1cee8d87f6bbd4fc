// The angle combo box of the snap options, typed into and left as a user does.
#include "CEditableComboBox.h"

#include "KeyTestUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The page that hosts the combo box: it records the notifications.
class AngleOwner : public QWidget, public EditableComboBoxOwner {
public:
    int OnEditableComboNotify(CEditableComboBox*, UINT code) override
    {
        // Kept in order of arrival, so a test can demand one exact sequence and notice an extra
        // code.
        codes.push_back(code);
        return answer;
    }
    std::vector<UINT> codes;
    int answer = 1;
};

// Puts the combo box beside a plain line edit in a shown window, since leaving the box is part of
// what is tested and the focus needs somewhere to go.
class EditableComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&owner);
        // Both widgets are children of owner, which deletes them; the raw pointers need no
        // cleanup.
        combo = new CAngularSnapComboBox(&owner);
        other = new QLineEdit(&owner);
        layout->addWidget(combo);
        layout->addWidget(other);
        owner.show();
        // Qt gives keyboard focus only within the active window, so this comes before the focus
        // checks, and processEvents lets the change take effect.
        QApplication::setActiveWindow(&owner);
        combo->setFocus();
        QApplication::processEvents();
    }
    // Replaces the text but does not commit it. Each test then ends the entry in its own way, by
    // Enter, Escape or a change of focus.
    void Type(const QString& text)
    {
        combo->lineEdit()->clear();
        keytest::TypeText(combo, text);
    }

    AngleOwner owner;
    CAngularSnapComboBox* combo;
    QLineEdit* other;
};

TEST_F(EditableComboBoxTest, TypedAnglesAreNormalisedAndShownWithTheDegreeSign)
{
    // Angles end up from 0 up to but not including 360: -30 becomes 330 and 360 becomes 0.
    // Full-width digits and the degree sign are accepted, and arithmetic is worked out, 10 * 3 +
    // 15 = 45.
    const struct {
        const char* typed;
        double angle;
        const char* shown;
    } cases[] = {
        {"22.5", 22.5, "22.5°"},
        {"22.5°", 22.5, "22.5°"},
        {"-30", 330.0, "330°"},
        {"360", 0.0, "0°"},
        {"２２．５", 22.5, "22.5°"},
        {"10*3+15", 45.0, "45°"},
    };
    for (const auto& c : cases) {
        // No case expects 90, so an entry that was ignored cannot pass by leaving the old angle in
        // place.
        combo->SetAngle(90.0);
        // Cleared after SetAngle, so that only codes caused by the typing and the key are
        // compared.
        owner.codes.clear();
        Type(QString::fromUtf8(c.typed));
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(combo->GetAngle(), c.angle) << c.typed;
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(owner.codes, std::vector<UINT>{CEditableComboBox::NotifyEnter}) << c.typed;
        // The owner's answer selects the text for the next entry.
        EXPECT_EQ(combo->lineEdit()->selectedText(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // 45 typed is the list's 45.
    EXPECT_EQ(combo->GetSelectedItem(), 2);
}

TEST_F(EditableComboBoxTest, AnUnreadableTextIsSelectedAndSignalsNothing)
{
    combo->SetAngle(60.0);
    owner.codes.clear();
    // The plus has no second operand, so the text gives no angle.
    Type(QStringLiteral("12+"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(owner.codes.empty());
    EXPECT_EQ(combo->currentText(), QStringLiteral("12+"));
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("12+"));
    // Leaving the edit shows the stored angle again, and says so.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("60°"));
    EXPECT_EQ(owner.codes, std::vector<UINT>{CEditableComboBox::NotifyEnd});
    EXPECT_EQ(combo->GetAngle(), 60.0);
}

// Escape brings back the stored angle's text and reports the end of the entry, not an Enter.
TEST_F(EditableComboBoxTest, EscapeDropsWhatWasTyped)
{
    combo->SetAngle(15.0);
    owner.codes.clear();
    Type(QStringLiteral("77"));
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("15°"));
    EXPECT_EQ(owner.codes, std::vector<UINT>{CEditableComboBox::NotifyEnd});
    EXPECT_EQ(combo->GetAngle(), 15.0);
}

TEST_F(EditableComboBoxTest, WithoutTheKillFocusNoticeLeavingKeepsTheTypedText)
{
    // With this off, losing the focus neither reports anything nor puts the stored angle back into
    // the edit, unlike in the unreadable-text test above.
    combo->SetNotifyOnKillFocus(FALSE);
    combo->SetAngle(30.0);
    owner.codes.clear();
    Type(QStringLiteral("77"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(owner.codes.empty());
    EXPECT_EQ(combo->currentText(), QStringLiteral("77"));
}

TEST_F(EditableComboBoxTest, ListAnglesAreItemsAndOthersText)
{
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(0), QString::fromUtf8("15°"));
    EXPECT_EQ(combo->itemText(4), QString::fromUtf8("90°"));

    combo->SetAngle(30.0);
    EXPECT_EQ(combo->GetSelectedItem(), 1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("30°"));

    // The comparison with the items is exact; the text has 8 significant digits.
    combo->SetAngle(30.0000001);
    // 30.0000001 rounds to 30.000000 at eight digits, so the text looks like the list's 30
    // although no item is selected.
    EXPECT_EQ(combo->GetSelectedItem(), -1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("30°"));
    combo->SetAngle(45.7);
    EXPECT_EQ(combo->GetSelectedItem(), -1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("45.7°"));

    // Choosing the list's 45 gives 45 without reading any text.
    combo->lineEdit()->setText(QStringLiteral("junk"));
    combo->setCurrentIndex(2);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit combo->activated(2);
    EXPECT_EQ(combo->GetSelectedItem(), 2);
    EXPECT_EQ(combo->GetAngle(), 45.0);
}

} // namespace
