#pragma once
// The caller of the device library: a small library on devices of operating
// system 5 whose functions the program calls by name through the
// remote-access layer, one fixed-size record in and one out. The agent also
// copies files to and from the device and keeps the device's general
// information once it was read whole. Every call runs over the connection
// its owner assigned and has up; without one, an operation's answer is zero.

#include "winmobile/llWMAgentRecords.h"
#include "winmobile/llWMRemote.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TWinCEAgent : public TWinCEInfo
{
public:
    // Device paths longer than this cannot be opened: the device's limit.
    static constexpr qsizetype MaxDevicePath = 259;
    static constexpr std::uint32_t TransferSize = 8192;

    // The general information, read once it is whole; asked for again while
    // it is not. Without a connection, `info` is left as it was.
    void GetGeneralInfo(TCEGeneralInfo &info);

    // 0 copied, 1 the device file cannot be opened (also for a path longer
    // than MaxDevicePath), 2 failed on the way. A copy from the device
    // leaves no local file unless it is whole.
    int CopyFileFromDevice(const QString &deviceName, const QString &localName);
    int CopyFileToDevice(const QString &localName, const QString &deviceName, bool failIfExists);

    // Calls `function` with `input` (sized to `inputKind`'s record). The
    // answer sized to `resultKind`'s record (cut when longer, zero-filled
    // when shorter); for the general information, the answer's bytes as
    // given. None when there is no connection or the library did not answer.
    std::optional<QByteArray> Invoke(const QByteArray &input, int inputKind, const QString &function,
                                     int resultKind);

    std::uint32_t fGetItemsCount(std::uint8_t itemKind);
    CEContactData fGetContactData(const CEItemRequest &request);
    CEItemRequest fSetContactData(const CEContactData &data);
    CEContactStrings fGetContactStrings(const CEItemRequest &request);
    CEItemRequest fSetContactStrings(const CEContactStrings &strings);
    CEItemRequest fGetContactPicture(const CEPictureRequest &request);
    CEItemRequest fSetContactPicture(const CEPictureRequest &request);
    CEContactIdList fGetContactIDs(const CEContactIdList &request);
    CESpeedDialRecord fGetSpeedDial(const CEPictureRequest &request);
    CESpeedDialRecord fSetSpeedDial(const CESpeedDialRecord &record);
    // A record of an item request's size whose first bytes are the delete
    // list's answer, the rest zero.
    QByteArray fDeleteSpeedDial(const CESpeedDialDeleteList &list);
    // Reads the device facts and the general information into this object.
    void fGetDeviceInfo();

    QString LibraryPath = QStringLiteral("\\Windows\\wceagent.dll");
    TCEGeneralInfo GeneralInfo;
    bool GeneralInfoValid = false;
    TRAPIConnection *Connection = nullptr; // not owned

private:
    bool Connected() const { return Connection && Connection->Connected; }
    // The answer of `function`, or a zero record of `resultKind`.
    QByteArray Call(const QByteArray &input, int inputKind, const char *function, int resultKind);
};
