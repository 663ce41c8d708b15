#pragma once
// TMessagesFindForm, the "Find Message" window: searches the messages of
// the messages window's phone by sender, recipients, details, text, kind,
// received dates, attachments and folder, lists the hits and opens,
// answers or deletes them. The messages window runs it modally and frees
// it; its layout is kept in the registry section "Messaging\Find".

#include "services/messages/model/MessageSearch.h"

#include <QDialog>

#include <memory>

class IMessageOpenContext;
class IPhone;
class IShellHost;
class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QProgressBar;
class TFindResultModel;
class TActionTable;
namespace Ui {
class TMessagesFindForm;
}

// The message find's help topic.
inline constexpr int MessagesFindHelpContext = 46410;

class TMessagesFindForm : public QDialog
{
    Q_OBJECT
public:
    // `window` is the messages window that lists the phone's messages (it
    // is refilled after a delete); null for none. Both must outlive the
    // dialog.
    TMessagesFindForm(IShellHost &host, IMessageOpenContext *window, QWidget *parent = nullptr);
    ~TMessagesFindForm() override;

    void SetPhone(IPhone *phone);
    // The folder searched and its name shown under "Look in:".
    void SetScope(qint32 folderId, const QString &name);
    qint32 Scope() const { return scope_; }

    // The criteria as the controls hold them now.
    TMessageFindCriteria Criteria() const;
    void UpdateFindNow();

    void btnFindNowClick();
    void btnStopClick();
    void btnNewSearchClick();
    void btnBrowseClick();
    // The search into the hit list and the grid; the number of rows listed.
    int Search();

    // The focused hit in the short-message editor, read-only.
    void FindResultGridDblClick();
    // The selected hits marked deleted, on the phone's tree too.
    void DeleteItemClick();
    // A modal editor answering (or forwarding) the focused hit.
    void ReplyItemClick(bool forward);
    void FindPopupMenuPopup(const QPoint &position);
    // Which popup items are enabled for the focused hit now.
    void UpdatePopupItems();
    void FindResultGridHeaderClick(int column);

    const TFindList &Hits() const { return hits_; }
    TFindResultModel *Results() const { return results_; }
    QAction *Action(const char *name) const;
    QMenu *Menu(const char *name) const;
    int SortColumn() const { return sortColumn_; }
    int SortDirection() const { return sortDirection_; }
    bool Stopped() const { return stop_; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadSettings();
    void SaveSettings();
    void ShowResults();
    void ShowCount();
    TMessageData *FocusedHit() const;
    QList<TMessageData *> SelectedHits() const;
    T7650Messages *PhoneTree() const;

    IShellHost &host_;
    IMessageOpenContext *window_;
    std::unique_ptr<Ui::TMessagesFindForm> ui;
    std::unique_ptr<TActionTable> actions_;
    QLabel *TextPanel = nullptr;
    QProgressBar *ProgressPanel = nullptr;
    TFindResultModel *results_ = nullptr;
    IPhone *phone_ = nullptr;
    TFindList hits_;
    qint32 scope_ = msgLocalServiceId;
    // The window's height once the grid shows (kept between runs).
    int expandedHeight_ = 520;
    int sortColumn_ = 3;
    int sortDirection_ = 0;
    bool stop_ = false;
    bool searching_ = false;
};

// The messages window's Find button: the search over its phone, scoped to
// the folder it shows, run modally.
void FindButtonClick(IShellHost &host, IMessageOpenContext &window, qint32 folderId, const QString &folderName);
