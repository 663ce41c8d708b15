#pragma once
// Editing one field value in the contacts grid itself: TTreeEdit tells the
// grid's in-place editor what the focused cell takes (editor, characters,
// length) and stores the typed value straight into the contact in memory,
// adding a field when the focused line is a new, empty one. The grid pane's
// handlers of the grid's edit events (when an edit may start, what follows
// it, "Add item") live beside it in PhonebookCellEdit.cpp.

#include "contacts/model/FieldKinds.h"
#include "shell/controls/TreeEdit.h"

#include <QPointer>

class TPhonebookGridPane;
class TPhonebookGrid;
class TSymbianPhoneNumber;
struct TPhonebookRow;

// What a column's cells take when edited in place.
struct TCellEditRule
{
    TEditorClass EditorClass = TEditorClass::None;
    // Empty: every character.
    QString ValidChars;
    // 0: no limit.
    int MaxLength = 0;
    // The kind of the field a value typed into an empty line becomes.
    TFieldKind NewKind = FieldKind::Unknown;
};

// The characters a telephone, mobile or fax number may hold.
inline constexpr char NumberChars[] = "+1234567890*#pPwW -()";

// The rule of a column by its tag; a column not edited in place gets
// TEditorClass::None. The web-call column makes internet-call fields where
// the model keeps them anywhere, else video-call fields.
TCellEditRule CellEditRule(int tag, int modelNumber);
// Where a new field of the kind goes: general, home or business, the first
// of them the model keeps the kind in; -1 when it keeps it in none.
int NewFieldLocation(TFieldKind kind, int modelNumber);

// One edit of the focused cell of `grid`, the window's contacts grid;
// `field` is the field on the focused line, null when the edit adds a field.
class TTreeEdit : public ITreeEdit
{
public:
    TTreeEdit(TPhonebookGridPane *pane, TPhonebookGrid *grid, TSymbianPhoneNumber *field);

    TEditorClass GetEditorClass() override;
    QByteArray GetEditMask() override;
    QVariant GetValue() override;
    // A failure leaves the contact as it was.
    void SetValue(const QVariant &value) override;
    // Says, once the edit is over, what a date is typed like.
    void RefuseValue(const QString &typed) override;
    QStringList GetPickList() override;
    QRect AdjustEditBounds(const QRect &proposed) override;
    QString GetValidChars() override;
    int GetMaxLength() override;

    QPointer<TPhonebookGridPane> Pane;
    QPointer<TPhonebookGrid> Grid;
    TSymbianPhoneNumber *Field = nullptr;

private:
    // The focused cell's column tag (the name column's for the columns in
    // front of it) and row; -1 and null without a focused row.
    int FocusedTag() const;
    TPhonebookRow *FocusedRow() const;
    TCellEditRule Rule() const;
    void StoreValue(const QVariant &value);
};
