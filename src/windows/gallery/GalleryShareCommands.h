#pragma once
// Sharing read gallery files: the clipboard (copy and paste), e-mail, help
// and web support.

class IGalleryContext;

class TGalleryShareCommands
{
public:
    explicit TGalleryShareCommands(IGalleryContext &context);

    // The focused read picture, whole, onto the clipboard; failures are
    // ignored.
    void CopyButtonClick();
    // The clipboard's picture written as a JPEG "Picture.jpg" (made unique
    // in the current folder) where the Add button writes.
    void PasteButtonClick();
    // The selected files' local copies, in view order, as attachments of
    // a new mail; nothing without one.
    void EmailItemClick();
    void HelpButtonClick();
    void SupportButtonClick();

private:
    IGalleryContext &context_;
};
