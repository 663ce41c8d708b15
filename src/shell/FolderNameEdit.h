#pragma once
// The rule of the folder name edits: the phone keeps at most 20 characters
// of a folder's name. Typing stops at the limit; a longer name that arrived
// otherwise (a paste) is cut when the edit loses the focus.

#include <QObject>

class QLineEdit;

inline constexpr int FolderNameLimit = 20;

class TFolderNameLimit : public QObject
{
    Q_OBJECT
public:
    // Watches `edit`; owned by it.
    explicit TFolderNameLimit(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit_;
};
