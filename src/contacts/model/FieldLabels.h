#pragma once
// The field labels a phone reports for kinds and locations, kept by its
// contacts service and cached in the phone folder's "DefLabels.dat"; a label
// the phone did not report falls back to the built-in one.

#include "contacts/model/FieldKinds.h"

#include <QIODevice>
#include <QList>
#include <QString>

struct TFieldLabelData
{
    TFieldKind Kind = 0;
    quint8 Location = 0;
    QString Label;
};

class TFieldLabelList
{
public:
    // Location 3 gives the empty text; else the first label the phone
    // reported for the pair, else the built-in one.
    QString GetFieldLabel(TFieldKind kind, int location) const;

    QList<TFieldLabelData> Labels;
};

// "DefLabels.dat": a line per label, "kind<TAB>location<TAB>hex label<TAB>"
// and CR LF. The path form creates missing folders and replaces the file
// atomically; both forms return false when a byte could not be written.
bool SaveFieldLabels(const TFieldLabelList &list, QIODevice &device);
bool SaveFieldLabels(const TFieldLabelList &list, const QString &path);
// Empties the list first; false when the file does not exist or cannot be
// read. Lines end in CR LF, LF or CR; a line whose kind or location is not a
// decimal number from 0 to 255 is skipped, the others are still read.
// `whole` (when given) tells whether every line that is not empty was read.
bool LoadFieldLabels(TFieldLabelList &list, QIODevice &device, bool *whole = nullptr);
bool LoadFieldLabels(TFieldLabelList &list, const QString &path, bool *whole = nullptr);
