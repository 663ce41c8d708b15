#pragma once
// Single cell values through the clipboard, a command group over the
// contacts window's contexts: the copy puts the focused cell's value on the
// clipboard as text (the picture cell's as a picture); the paste puts
// clipboard text into the focused cell's in-place editor, leaving the
// clipboard as it was, or a picture into the picture cell. Whole contacts
// go through TPhonebookContactClipboard.

#include <QtGlobal>

class IPhonebookCellContext;
class IPhonebookContext;

class TPhonebookCellClipboard
{
public:
    TPhonebookCellClipboard(IPhonebookContext &context, IPhonebookCellContext &cells);

    void CopyCellItemClick();
    void PasteCellItemClick();
    // A pasted picture larger than this as JPEG is not taken.
    static constexpr qsizetype MaxPastedPictureBytes = 0x18000;

private:
    IPhonebookContext &context_;
    IPhonebookCellContext &cells_;
};
