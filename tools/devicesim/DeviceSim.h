#pragma once
// The stand-in device library's own controls, beside the remote-access
// entry points it plays: tests and anyone trying the program take them by
// name (dlsym) from the same library the program loads.

#include <cstdint>

extern "C" {

// Plays the device described by the JSON file at `path` (see devices/ and
// README.md): present, answering, with no connection open. A null or empty
// path, or a file that cannot be read, leaves no device attached; 1 when the
// device was loaded, else 0. At load the library plays ZANDREL_DEVICE.
using DeviceSimLoadProc = std::int32_t (*)(const char *path);
// Attaches (1) or detaches (0) the device: a detached device has id 0 and
// no connection starts.
using DeviceSimSetPresentProc = void (*)(std::int32_t present);
// Whether an attached device answers a connection's start: one that does
// not never signals the start's event.
using DeviceSimSetAnsweringProc = void (*)(std::int32_t answering);
// Connections started and not yet ended, over all threads.
using DeviceSimOpenConnectionsProc = std::int32_t (*)();
// Device calls answered or refused since the device was loaded (every call
// that needs a connection, and closing handles): a test tells by it that an
// operation left the device alone.
using DeviceSimDeviceCallsProc = std::int32_t (*)();
// File reads and writes fail once `bytes` more have moved (-1: never), so
// that a copy can be made to fail half-way.
using DeviceSimFailFilesAfterProc = void (*)(std::int64_t bytes);
// File reads hand back at most `bytes` a call (0: as many as asked), as a
// device over a slow link does: a short read is no end of file.
using DeviceSimLimitFileReadsProc = void (*)(std::int32_t bytes);
// Whether the databases refuse new records (a full store): the write then
// answers object id 0.
using DeviceSimRefuseNewRecordsProc = void (*)(std::int32_t refuse);
// How the device library's answers come back: 0 as made; 1 unanswered (the
// call answers 0 yet hands a buffer); 2 empty (no bytes); 3 cut to `bytes`;
// 4 lengthened by `bytes` bytes of 0xEE.
using DeviceSimShapeAnswersProc = void (*)(std::int32_t shape, std::int32_t bytes);
// Answer buffers handed out by CeRapiInvoke, and given back through
// RapiFreeBuffer, since the library was loaded.
using DeviceSimHandedBuffersProc = std::int32_t (*)();
using DeviceSimFreedBuffersProc = std::int32_t (*)();

} // extern "C"
