#pragma once
// The texts of the messages window's status bars and caption: counts with
// their sizes in kilobytes, the focused row's place, the new messages
// waiting, and the caption's unread count.

// Sizes in kilobytes are rounded up (SizeInKB).

#include "link/core/FileSizeText.h"

#include <QString>

QString MessagesTotalText(int count, qint64 bytes);
QString MessagesUnreadText(int count, qint64 bytes);
// Empty without new messages.
QString NewMessagesText(int count);
// 1-based; 0 without a focused row.
QString MessagePositionText(int position, int visible);
// Empty without unread messages; the singular for exactly one.
QString UnreadMessagesCaption(int unread);
