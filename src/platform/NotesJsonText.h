#pragma once
// The text of a Notes database file, written as it is made. A mail database
// of thousands of appointments built as a JSON document first cost seconds
// of copying while it grew; written straight out it costs one pass. The
// layout is the one QJsonDocument's indented form has (four spaces a level,
// members in the order the caller gives them, which for files read back by
// QJsonDocument is its key order), so that a file looks the same whichever
// wrote it.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace Zandrel {

class TNotesJsonText
{
public:
    void OpenObject() { Open('{'); }
    void CloseObject() { Close('}'); }
    void OpenArray() { Open('['); }
    void CloseArray() { Close(']'); }

    // The next member of the open object; `name` is plain ASCII.
    void Key(const char *name);

    void Text(const QString &text);
    void Integer(qint64 value);
    // Whole numbers as integers, others in their shortest exact form, and
    // what JSON cannot hold (infinities, NaN) as null.
    void Number(double value);
    void Boolean(bool value);

    // The text, once the outermost value is closed.
    QByteArray Take() { return std::move(out_); }

private:
    void Open(char bracket);
    void Close(char bracket);
    // Separates a value from the one before it in an array.
    void BeginValue();
    void Indent(size_t levels);

    QByteArray out_;
    // Whether each open container holds a member yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

} // namespace Zandrel
