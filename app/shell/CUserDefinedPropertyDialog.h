// The dialog of one user-defined document property, and the texts of property values.
#pragma once

#include "DocumentSummaryInfo.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

/// The kinds a user gives a user-defined property, in the order of the kind box.
enum DocumentPropertyType : int {
    DocumentPropertyTypeText = 0,
    DocumentPropertyTypeNumber = 1,
    DocumentPropertyTypeDate = 2,
};

/// "ユーザ定義プロパティ": the name, kind and value of one property. OK takes the value text
/// by the kind chosen; a text that is no number or no date is answered with a message and
/// the dialog stays open.
class CUserDefinedPropertyDialog : public QDialog {
public:
    enum : UINT {
        IDD = 613,
        IdName = 1014,
        IdValue = 1015,
        IdKind = 1016,
    };

    explicit CUserDefinedPropertyDialog(QWidget* parent = nullptr);
    ~CUserDefinedPropertyDialog() override;

    /// Fills the controls from the property: its name, its kind and its value's text.
    void SetProperty(const UserDefinedProperty& property);
    /// The property as OK took it.
    const UserDefinedProperty& GetProperty() const { return m_property; }

    QLineEdit* GetNameEdit() const { return m_name; }
    QComboBox* GetKindBox() const { return m_kind; }
    QLineEdit* GetValueEdit() const { return m_value; }

    /// Takes the name as typed and the value by its kind; stays open on a value it cannot take.
    void accept() override;

    /// The kind a value is shown as; -1 for a value that no list row shows.
    static int GetPropertyType(const PropVariant& value);
    /// "文字列", "数値" or "日付".
    static QString GetTypeName(int type);
    /// The value as the property list shows it: numbers and dates in the user's locale.
    static QString FormatValue(const PropVariant& value);
    /// The value box's text: a text as it is, an integer in decimal, a real with 15
    /// significant digits, a date as the list shows it.
    static QString FormatEditValue(const PropVariant& value);
    /// A 32-bit integer when the whole text is one; else a real when the text begins with a
    /// real number; the integer 0 for an empty text. FALSE for any other text.
    static bool ParseNumber(const QString& text, PropVariant& value);
    /// A date (with its time, when given) in the user's short date format. FALSE for any
    /// other text.
    static bool ParseDate(const QString& text, PropVariant& value);
    /// A date value (days from 30 December 1899) as its text: the user's short date, and
    /// the time when it is not midnight.
    static QString FormatDate(double value);

private:
    QLineEdit* m_name;
    QComboBox* m_kind;
    QLineEdit* m_value;
    UserDefinedProperty m_property;
};
