#pragma once
// IServiceCentres: the phone's SMS centres as its messages service reads
// them, found through IPhone::Service<T>(). The phone asks right after it
// handed out a new link and keeps the answer with its identity.

#include <QStringList>

class IServiceCentres
{
public:
    virtual ~IServiceCentres() = default;

    // The centres' numbers and names, index for index, and the index of the
    // default one; false when the phone did not tell them.
    virtual bool ReadServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex) = 0;
    // The answer of the last read that succeeded, without asking the phone
    // again (the editor lists them at every show); false before one.
    virtual bool KnownServiceCentres(QStringList &numbers, QStringList &names, qint32 &defaultIndex) const
    {
        (void)numbers;
        (void)names;
        (void)defaultIndex;
        return false;
    }
};
