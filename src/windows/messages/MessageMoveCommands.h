#pragma once
// TMessageMoveCommands: moving the selected messages into another folder,
// chosen in the move dialog or by a drop onto a folder of the phone tree.
// Which folders a message may go to follows the folder kinds' rule.

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <functional>

class IMessageRowsContext;
class T7650Messages;
class TMessageData;
class TMoveMsgForm;

class TMessageMoveCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageMoveCommands(IMessageRowsContext &context);

    static bool CanMoveToFolder(const T7650Messages &messages, const TMessageData &folder,
                                const TMessageData &message);
    // The dialog's tree: every folder of the phone `message` may go to, under
    // the nearest such folder above it.
    static void FillMoveTargets(TMoveMsgForm &dialog, const T7650Messages &messages, const TMessageData &message);

    // Asks for the folder and for a go-ahead, then moves with progress and
    // tells how many moved.
    void MoveButtonClick();
    // A drop onto a folder: no question and no count.
    void MoveSelectedToFolder(qint32 targetId);

private:
    // What a run of moves came to.
    struct TMoveTally
    {
        QList<qint32> Moved;
        // Copied, but left in their folder too.
        int Copied = 0;
        // Their move cut off by the link before the phone's answer.
        int InDoubt = 0;
    };
    // Moves the messages `ids` one by one into `targetId`, telling `step`
    // after each. A failure ends the run (what moved stays moved) and leaves
    // a line in the trace log under `where`.
    static TMoveTally MoveEach(T7650Messages &messages, const QList<qint32> &ids, qint32 targetId,
                               const std::function<void(const TMoveTally &done, int processed)> &step,
                               const char *where);
    // The warnings of a run: messages copied only, and moves left unsure.
    static QStringList MoveWarnings(const TMoveTally &tally, const QString &targetName);
    // What the user is told of messages the phone copied but could not move.
    static QString CopiedNotMovedText(int copied, const QString &targetName);
    // ... and of messages whose copy the link cut off before the answer.
    static QString MayHaveMovedText(int inDoubt, const QString &targetName);

    IMessageRowsContext &context_;
};
