#pragma once
// When each of a phone's services last read its data whole from the phone,
// kept in the phone's cache folder ("Reads.ini": the section "Reads", one
// key per service role, the time in UTC as ISO 8601) beside the caches that
// hold what was read. A time is written only together with its cache (after
// the cache was written), so a time on disk never claims more than its cache
// holds; a cache without a time is data of no known read.

#include <QString>

class IPhone;
class TPhoneService;

// Gives every service of the phone the time kept for it in `folder` (none
// when the file or its key is missing), after the services loaded their
// caches from there.
void LoadPhoneReadTimes(IPhone &phone, const QString &folder);
// Keeps the time of every service of the phone that has one. A phone none
// of whose services was ever read gets no file. False with the reason when
// the file could not be written (the old one then stays).
bool SavePhoneReadTimes(IPhone &phone, const QString &folder, QString *error = nullptr);
// Keeps the time of one service, the others' as they are on disk.
bool SaveServiceReadTime(const TPhoneService &service, const QString &folder, QString *error = nullptr);
