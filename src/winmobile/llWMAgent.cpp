/*
 * Carries typed requests to functions of a library on the device and decodes their answers. A
 * wrapper turns its request into a fixed-size record, Call hands that to Invoke, and the wrapper's
 * result type reads the returned record; a call without an answer decodes as a record of zeros.
 * Invoke needs a connection that is already up and never opens one, while GetGeneralInfo brings it
 * up and down itself and keeps the first whole answer. The two file copies pass by Invoke and go
 * to WinCEFiles.
 */
#include "winmobile/llWMAgent.h"

#include "winmobile/WinCEFileCopy.h"

#include <memory>

namespace {

// Lends the text's own zero-terminated buffer, so the QString must stay alive and unchanged while
// the pointer is in use. Invoke passes LibraryPath and its own parameter, which both outlast the
// remote call.
const char16_t *AgentText(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// Gives an answer's buffer back to the remote-access library on every way out.
struct TAnswerBuffer
{
    // Filled by CeRapiInvoke through its address. Whatever is needed from the buffer must be
    // copied out before this object leaves its scope.
    std::uint8_t *Data = nullptr;
    ~TAnswerBuffer() { WMRemote::RapiFreeBuffer(Data); }
};

} // namespace

std::optional<QByteArray> TWinCEAgent::Invoke(const QByteArray &input, int inputKind, const QString &function,
                                              int resultKind)
{
    // An unknown input kind (-1) is raised to 0 and so sent as no input, whereas an unknown result
    // kind stops the call below.
    const qsizetype inputSize = std::max<qsizetype>(CERecordSize(inputKind), 0);
    const qsizetype resultSize = CERecordSize(resultKind);
    if (!Connected() || resultSize < 0)
        return std::nullopt;
    // The device side gets exactly the size of the kind: longer input is cut, and 12 bytes given
    // as an item request would be followed by 1024 zeros to make 1036.
    QByteArray record = input.left(inputSize);
    record.append(inputSize - record.size(), '\0');
    // Starts at 0, like the null Data pointer, so that a call which never reached the library is
    // recognised afterwards by its untouched outputs.
    std::uint32_t answerSize = 0;
    TAnswerBuffer answer;
    const RapiResult result = WMRemote::CeRapiInvoke(
        AgentText(LibraryPath), AgentText(function), std::uint32_t(inputSize),
        inputSize > 0 ? reinterpret_cast<const std::uint8_t *>(record.constData()) : nullptr, &answerSize,
        &answer.Data, nullptr, 0);
    // The library's functions answer a value other than 0 when they did
    // their work.
    if (result == 0 || answerSize == 0 || !answer.Data)
        return std::nullopt;
    // A deep copy, because the library's buffer is given back when this function returns.
    const QByteArray bytes(reinterpret_cast<const char *>(answer.Data), qsizetype(answerSize));
    // This kind has no fixed size. It must leave before the cut below, where its size of 0 would
    // empty it.
    if (resultKind == CERecordKind::GeneralInfo)
        return bytes;
    QByteArray output = bytes.left(resultSize);
    output.append(resultSize - output.size(), '\0');
    return output;
}

// Hides the difference between no answer and an answer of zeros. A caller that must tell them
// apart uses Invoke, as fGetDeviceInfo does.
QByteArray TWinCEAgent::Call(const QByteArray &input, int inputKind, const char *function, int resultKind)
{
    return Invoke(input, inputKind, QString::fromLatin1(function), resultKind)
        .value_or(QByteArray(CERecordSize(resultKind), '\0'));
}

// Only the kind is sent; the count comes back in ItemNumber. A result of 0 can mean no items or a
// failed call.
std::uint32_t TWinCEAgent::fGetItemsCount(std::uint8_t itemKind)
{
    CEItemRequest request;
    request.ItemKind = itemKind;
    return CEItemRequest::FromBytes(
               Call(request.ToBytes(), CERecordKind::ItemRequest, "fGetItemsCount", CERecordKind::ItemRequest))
        .ItemNumber;
}

CEContactData TWinCEAgent::fGetContactData(const CEItemRequest &request)
{
    return CEContactData::FromBytes(
        Call(request.ToBytes(), CERecordKind::ItemRequest, "fGetContactData", CERecordKind::ContactData));
}

CEItemRequest TWinCEAgent::fSetContactData(const CEContactData &data)
{
    return CEItemRequest::FromBytes(
        Call(data.ToBytes(), CERecordKind::ContactData, "fSetContactData", CERecordKind::ItemRequest));
}

CEContactStrings TWinCEAgent::fGetContactStrings(const CEItemRequest &request)
{
    return CEContactStrings::FromBytes(
        Call(request.ToBytes(), CERecordKind::ItemRequest, "fGetContactStrings", CERecordKind::ContactStrings));
}

CEItemRequest TWinCEAgent::fSetContactStrings(const CEContactStrings &strings)
{
    return CEItemRequest::FromBytes(
        Call(strings.ToBytes(), CERecordKind::ContactStrings, "fSetContactStrings", CERecordKind::ItemRequest));
}

// Neither record holds picture bytes, only the path of a device file.
CEItemRequest TWinCEAgent::fGetContactPicture(const CEPictureRequest &request)
{
    return CEItemRequest::FromBytes(
        Call(request.ToBytes(), CERecordKind::PictureRequest, "fGetContactPicture", CERecordKind::ItemRequest));
}

CEItemRequest TWinCEAgent::fSetContactPicture(const CEPictureRequest &request)
{
    return CEItemRequest::FromBytes(
        Call(request.ToBytes(), CERecordKind::PictureRequest, "fSetContactPicture", CERecordKind::ItemRequest));
}

// The same record goes both ways. After a failed call the list still has MaxIds entries, all 0, so
// its length says nothing about success.
CEContactIdList TWinCEAgent::fGetContactIDs(const CEContactIdList &request)
{
    return CEContactIdList::FromBytes(
        Call(request.ToBytes(), CERecordKind::ContactIdList, "fGetContactIDs", CERecordKind::ContactIdList));
}

CESpeedDialRecord TWinCEAgent::fGetSpeedDial(const CEPictureRequest &request)
{
    return CESpeedDialRecord::FromBytes(
        Call(request.ToBytes(), CERecordKind::PictureRequest, "fGetSpeedDial", CERecordKind::SpeedDialRecord));
}

CESpeedDialRecord TWinCEAgent::fSetSpeedDial(const CESpeedDialRecord &record)
{
    return CESpeedDialRecord::FromBytes(
        Call(record.ToBytes(), CERecordKind::SpeedDialRecord, "fSetSpeedDial", CERecordKind::SpeedDialRecord));
}

QByteArray TWinCEAgent::fDeleteSpeedDial(const CESpeedDialDeleteList &list)
{
    // Call gives exactly 400 bytes here, which replace the first 400 of 1036, so the record keeps
    // its size.
    QByteArray record(CERecordSize(CERecordKind::ItemRequest), '\0');
    record.replace(0, CERecordSize(CERecordKind::SpeedDialDeleteList),
                   Call(list.ToBytes(), CERecordKind::SpeedDialDeleteList, "fDeleteSpeedDial",
                        CERecordKind::SpeedDialDeleteList));
    return record;
}

void TWinCEAgent::fGetDeviceInfo()
{
    if (!Connected())
        return;
    ReadCEInfo(*this, true);
    // Uses Invoke directly, since the general information has no zero record to fall back on.
    const std::optional<QByteArray> answer =
        Invoke(QByteArray(), CERecordKind::NoInput, QStringLiteral("fGetDeviceInfo"), CERecordKind::GeneralInfo);
    // A failed read clears what an earlier partial one left.
    GeneralInfo = answer ? TCEGeneralInfo::Split(TCEGeneralInfo::TextOf(*answer)) : TCEGeneralInfo();
    // Once whole, kept for the life of the object.
    if (!GeneralInfo.Identity.isEmpty() && !GeneralInfo.Part5.isEmpty())
        GeneralInfoValid = true;
}

void TWinCEAgent::GetGeneralInfo(TCEGeneralInfo &info)
{
    if (GeneralInfoValid) {
        info = GeneralInfo;
        return;
    }
    if (!Connection)
        return;
    // A failed Connect is followed by Disconnect too, so each attempt is closed.
    if (!Connection->Connect()) {
        Connection->Disconnect();
        return;
    }
    fGetDeviceInfo();
    Connection->Disconnect();
    // Also runs after a failed or partial read: the caller then gets empty or partial fields, and
    // the next call asks the device again.
    info = GeneralInfo;
}

// A path of 259 characters is tried; one of 260 is refused before any transfer begins.
int TWinCEAgent::CopyFileFromDevice(const QString &deviceName, const QString &localName)
{
    if (deviceName.size() > MaxDevicePath)
        return WinCEFiles::NotOpened;
    return WinCEFiles::CopyFromDevice(deviceName, localName, TransferSize);
}

int TWinCEAgent::CopyFileToDevice(const QString &localName, const QString &deviceName, bool failIfExists)
{
    if (deviceName.size() > MaxDevicePath)
        return WinCEFiles::NotOpened;
    return WinCEFiles::CopyToDevice(localName, deviceName, failIfExists, TransferSize);
}
