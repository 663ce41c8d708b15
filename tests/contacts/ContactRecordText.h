#pragma once
// A saved contact record made readable for a golden file: its comma text,
// then each field record of its "Numbers" item on a line of its own, after
// the label the file names those records by.

#include "link/core/Base64.h"
#include "link/core/RecordText.h"

#include <QByteArray>

inline QByteArray ReadableRecord(const QByteArray &record, const QByteArray &fieldLabel)
{
    const QByteArray commaText = Base64Decode(record);
    QByteArray text = commaText + '\n';
    for (const QByteArray &field : TRecordText::FromCommaText(commaText).Value("Numbers").split(',')) {
        if (!field.isEmpty())
            text += "  " + fieldLabel + ": " + Base64Decode(field) + '\n';
    }
    return text;
}
