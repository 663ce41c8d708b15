#pragma once
// TIntegerList: the ordered list of signed 32-bit integers in which the
// program keeps identifier lists (contact, message, folder and field-type
// ids), stored in cache files as comma text ("5,-2,17,").

#include "platform/Exception.h"

#include <QAnyStringView>
#include <QList>
#include <QString>

#include <functional>

// A bad index given to a list.
class EListError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

class TIntegerList
{
public:
    TIntegerList() = default;
    virtual ~TIntegerList() = default;
    // A list has an identity (its owner listens to OnChange): copy values with Assign.
    TIntegerList(const TIntegerList &) = delete;
    TIntegerList &operator=(const TIntegerList &) = delete;

    // Raise EListError for an index outside 0..Count-1.
    qint32 Get(int index) const;
    void Put(int index, qint32 value);
    void Delete(int index);

    int Count() const { return int(Items.size()); }
    // First index of the value, or -1.
    int IndexOf(qint32 value) const;
    // Appends (duplicates allowed); returns the new index.
    int Add(qint32 value);
    // Appends the value when it is not present; returns its index either way.
    int AddUnique(qint32 value);
    // Removes the first entry with the value when present.
    void Remove(qint32 value);
    void Clear();
    // Takes the values of another list; one change.
    void Assign(const TIntegerList &source);
    const QList<qint32> &Values() const { return Items; }

    // Every value in decimal followed by ","; an empty list gives "".
    QString GetCommaText() const;
    // Clears the list and adds the integer of every piece that is followed by
    // ","; pieces that are empty or not 32-bit integers are skipped (spaces
    // around a number are allowed); a last piece without a "," is ignored.
    // OnChange fires once, at the end.
    void SetCommaText(QAnyStringView text);

    std::function<void(TIntegerList *sender)> OnChange;

protected:
    void Changed();

private:
    void CheckIndex(int index) const;

    QList<qint32> Items;
};
