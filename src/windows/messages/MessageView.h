#pragma once
// TMessageView, the lower half of the messages window's list page: the
// focused message's header lines, the list of its parts (or the information
// panel of short and smart messages), and the content pane that shows the
// body or the focused part as text, HTML, picture, animation or sound, with
// its bar for reading, playing and stopping. Smart messages show through
// the decoders of SmartMessages. Everything from the phone is shown without
// reaching anything beyond it: the HTML view loads no resource and follows
// no link, and a played part is handed to the desktop as a temporary copy.

#include "windows/messages/MessageContentRules.h"
#include "windows/messages/MessagePartContent.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class IPhone;
class IWavOutput;
class QAction;
class QMenu;
class QMovie;
class QTemporaryFile;
class QToolBar;
class T7650Messages;
class TFileTypeIcons;
class TMessageData;
class TMessageHTMLViewer;
class TMessagePartsModel;
class TMessageReadCommands;
class TActionTable;
class TWavPlayer;
struct TMessagesLayout;
class QTreeView;
namespace Ui {
class TMessageView;
}

class TMessageView : public QWidget
{
    Q_OBJECT
public:
    // `icons` and `commands` must outlive the view.
    TMessageView(TFileTypeIcons &icons, TMessageReadCommands &commands, QWidget *parent = nullptr);
    ~TMessageView() override;

    void SetSource(IPhone *phone, T7650Messages *messages);
    // A warning box of the window's (no sound device).
    std::function<void(const QString &text)> Warn;
    // Whether the system can play sounds at all; by default the sound
    // module's answer.
    std::function<bool()> HasSoundOutput;

    // The focused message of the list, shown whole; `listHasRows` false
    // when the list shows no row.
    void ShowMessage(TMessageData *entry, bool listHasRows);
    void ShowHeaderLines(const TMessageData *entry);
    void ShowParts(TMessageData *entry);
    void ShowInfoPanel(const TMessageData &entry);
    // A part of the parts list, on the page its kind and bytes call for.
    void ShowPart(TMessageData *part);
    // The focused part, else the first, shown again.
    void ShowFocusedPart();
    void UpdateContentButtons();
    // Whether the content bar offers to save what is shown.
    bool SaveContentEnabled() const;
    // The content bar's hidden delete button would be enabled: parts are
    // selected.
    bool PartsDeletable() const { return partsDeletable_; }
    // The main window's font for the parts list, the texts and the HTML.
    void ApplyFont(const QFont &font);
    // The parts list's column widths and the width beside the content, as
    // kept between runs (the registry section "Messaging").
    void ApplyLayout(const TMessagesLayout &layout);
    void StoreLayout(TMessagesLayout &layout) const;

    // The content bar's play and stop.
    void PlayClick();
    void StopPlayClick();
    // The text views' menu: the plain text's selection copied, all of it
    // selected.
    void CopyTextItemClick();
    void SelectAllItemClick();
    // The picture view's stretch mode by the IVMenu item's tag.
    void SetStretchModeByTag(int tag);

    // The sound output the WAVE parts play on (tests put a stand-in here).
    void SetWavOutput(std::unique_ptr<IWavOutput> output);

    // The reads of the parts the content bar and the parts list offer.
    TMessageReadCommands &ReadCommands() const { return commands_; }
    // The shown message, while the tree still holds it.
    TMessageData *ShownMessage() const { return ShownStillListed() ? message_ : nullptr; }
    TMessagePartsModel &Parts() const { return *parts_; }
    QTreeView *PartsGrid() const;
    QList<TMessageData *> SelectedParts() const;
    TMessageData *FocusedPart() const;
    // The part the content bar works on: the focused part row when rows
    // are selected, the first row when none is, else the message.
    TMessageData *CurrentEntry() const;
    void RepaintPart(const TMessageData *part);

    int ContentPage() const;
    int GridTextPage() const;
    QString UnknownCaption() const;
    QString PlainText() const;
    QString FromToCcText() const;
    QString SubjectText() const;
    QImage ShownPicture() const;
    QImage ContactPhoto() const;
    bool Animating() const;
    bool Playing() const;
    TMessageHTMLViewer *HTMLViewer() const;
    QAction *Action(const char *name) const;
    QMenu *Menu(const char *name) const;

    // Modest, so that the message list above keeps the larger share.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The content's save, delete and restore work on the window's folders
    // and files: the window that holds the view answers them.
    void SaveContentRequested();
    void DeleteContentRequested();
    void RestoreContentRequested();

private:
    // The details' width with their captions and the widest size and date
    // beside them, scroll bar and all.
    int InfoPanelWidth() const;

    TWavPlayer &WavPlayer();
    // A page; the unknown page says `unknownCaption` (a source text) when
    // one is given, else what it said before.
    void ShowPage(TContentPage page, const char *unknownCaption = nullptr);
    void ShowSmartMessage(const TMessageData &entry);
    void AdjustHeaderHeight();
    void PartsGridFocusChanged();
    void PlayStarted();
    void PlayStopped();
    void FollowPlaying(bool playing);
    void PlayOnDesktop(const TMessageData &part, const QByteArray &bytes);
    void ContentMenuPopup(const QPoint &at);
    void FilesPopupMenuPopup(const QPoint &at);
    void IVMenuPopup(const QPoint &at);
    TContentSnapshot ContentSnapshot() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    std::unique_ptr<Ui::TMessageView> ui;
    TMessageReadCommands &commands_;
    QToolBar *ContentTextToolBar = nullptr;
    std::unique_ptr<TActionTable> actions_;
    TMessagePartsModel *parts_ = nullptr;
    IPhone *phone_ = nullptr;
    T7650Messages *messages_ = nullptr;
    TMessageData *message_ = nullptr;
    // Whether the tree still holds `message_` (a connection settling what a
    // cut left may let it go, and its next read free it): nothing of a
    // message the tree let go, nor of its parts, is read.
    bool ShownStillListed() const;
    bool listHasRows_ = false;
    // What the unknown page says, as its source text.
    const char *unknownCaption_ = QT_TRANSLATE_NOOP("TMessagesForm", "Unknown format");
    bool partsDeletable_ = false;
    QImage photo_;
    std::unique_ptr<QMovie> movie_;
    // Made on the first sound played (or given by SetWavOutput).
    std::unique_ptr<TWavPlayer> wavPlayer_;
    // The copies handed to the desktop's player; removed with the view.
    std::vector<std::unique_ptr<QTemporaryFile>> playedCopies_;
};
