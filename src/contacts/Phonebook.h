#pragma once
// TSymbianPhonebook: every contact of one phone, the deleted ones waiting
// for the phone, the speed dials, the address format and "PB.dat".

#include <QString>

class TFieldLabelList;

class TSymbianPhonebook
{
public:
    TSymbianPhonebook();
    virtual ~TSymbianPhonebook();
    TSymbianPhonebook(const TSymbianPhonebook &) = delete;
    TSymbianPhonebook &operator=(const TSymbianPhonebook &) = delete;

    // The phone's model number; 0 while unknown.
    int ModelNumber() const { return Model; }
    void SetModelNumber(int model) { Model = model; }

    // How a postal address is composed into one line; taken from the
    // program-wide option when the container is made.
    const QString &AddressFormat() const { return Format; }

    // The cache file holds the current state.
    bool Saved() const { return SavedFlag; }
    void SetSaved(bool saved) { SavedFlag = saved; }

    // The labels the phone reported, held by its contacts service; null for
    // a container without one.
    const TFieldLabelList *FieldLabels() const { return Labels; }
    void SetFieldLabels(const TFieldLabelList *labels) { Labels = labels; }

private:
    int Model = 0;
    QString Format;
    bool SavedFlag = true;
    const TFieldLabelList *Labels = nullptr;
};
