/*
 * Sorts an exception into silence, an error box or a crash report, and prepares what such a report
 * contains. ClassifyException only gives the verdict and shows nothing itself.
 * CrashCustomDataLines makes text lines from an environment its caller has filled in, and
 * SaveCallLoggerFile writes the global trace log to a file. None of the three calls another, so
 * their order is up to the caller.
 */
#include "shell/CrashReportData.h"

#include "contacts/exchange/DesktopContactExchange.h"
#include "link/core/StrmPrcs.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "link/transport/ComReader.h"
#include "platform/Abort.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopCalendar.h"
#include "platform/NotesSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <new>

TExceptionVerdict ClassifyException(const std::exception_ptr &error)
{
    try {
        // Throwing the stored exception again lets the catch clauses sort it by type. The pointer
        // must not be null. The first clause that fits wins, so the specific types stand before
        // the general ones: std::bad_alloc is a std::exception and further down would end as a
        // crash report.
        std::rethrow_exception(error);
    } catch (const Zandrel::EAbort &) {
        return {TExceptionHandling::Silent, {}};
    } catch (const EFCreateError &e) {
        // The advice is only marked for translation where it is declared; it is looked up here,
        // under the same context name.
        return {TExceptionHandling::ErrorBox,
                e.Message() + QLatin1Char('\r') + QCoreApplication::translate("CrashReportData", FileCreateAdvice)};
    } catch (const std::bad_alloc &) {
        return {TExceptionHandling::ErrorBox, QCoreApplication::translate("CrashReportData", "Out of memory")};
    } catch (const Zandrel::ENotesAutomationError &e) {
        // The desktop programs' own errors: the user can act on their message,
        // and a report would only repeat it.
        return {TExceptionHandling::ErrorBox, e.Message()};
    } catch (const EDesktopContactsError &e) {
        return {TExceptionHandling::ErrorBox, e.Message()};
    } catch (const EDesktopCalendarValue &e) {
        return {TExceptionHandling::ErrorBox, e.Message()};
    } catch (const Zandrel::Exception &e) {
        return {TExceptionHandling::CrashReport, e.Message()};
    } catch (const std::exception &e) {
        // what() gives plain bytes, which are read in the system's local encoding.
        return {TExceptionHandling::CrashReport, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {TExceptionHandling::CrashReport, QStringLiteral("Unknown exception")};
    }
}

int MemoryLoadPercent(const QByteArray &memInfo)
{
    // -1 means "line not found", which keeps a missing value apart from a real 0 for the available
    // memory.
    qint64 total = -1;
    qint64 available = -1;
    for (const QByteArray &line : memInfo.split('\n')) {
        // simplified() reduces the padding to single blanks, so "MemTotal:    16000 kB" splits
        // into "MemTotal:", "16000" and "kB". Without it the second part would be empty.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            total = parts[1].toLongLong();
        else if (parts[0] == "MemAvailable:")
            available = parts[1].toLongLong();
    }
    // A total of 0 would divide by zero, and more available than total would give a negative
    // percentage.
    if (total <= 0 || available < 0 || available > total)
        return -1;
    // Multiplied before dividing, since the integer quotient alone would nearly always be 0. With
    // 16000 in total and 4000 available this is 12000 * 100 / 16000 = 75; fractions are dropped.
    return int((total - available) * 100 / total);
}

namespace {

// The serial link a phone uses, named as the phone page names it; a link
// already closed can no longer tell its device.
QString SerialConnectionName(IPhone &phone)
{
    const IPhoneSystemView *view = phone.SystemView();
    // Null both without a view and when the link is of another class. The kind then counts as
    // Unknown, and the port number is all that SerialLinkNameOf has to go by.
    const auto *serial = view ? dynamic_cast<const TComReader *>(view->Link()) : nullptr;
    const int port = phone.PortNumber();
    switch (SerialLinkNameOf(port, serial ? serial->LinkKind : Zandrel::SerialLinkKind::Unknown)) {
    case TSerialLinkName::Usb:
        return QStringLiteral("USB");
    case TSerialLinkName::ComPort:
        return QStringLiteral("COM%1").arg(port);
    case TSerialLinkName::BluetoothPort:
        break;
    }
    // Reached by the break above; port 5 gives "Bluetooth (COM5)".
    return QStringLiteral("Bluetooth (COM%1)").arg(port);
}

} // namespace

QStringList CrashCustomDataLines(const TCrashEnvironment &environment)
{
    QStringList lines;
    IPhone *phone = environment.Phone;
    lines.append(QStringLiteral("Phone = ") + (phone ? phone->GetPhoneModel() : QStringLiteral("NIL")));
    // Without a phone the connection lines are left out altogether, not written empty.
    if (phone) {
        QString connection = QStringLiteral("UNKNOWN");
        if (phone->LinkKind() == IPhone::TLinkKind::IrDA)
            connection = QStringLiteral("IrDA");
        else if (phone->LinkKind() == IPhone::TLinkKind::Serial)
            connection = SerialConnectionName(*phone);
        lines.append(QStringLiteral("Connection = ") + connection);
        lines.append(QStringLiteral("Connection Info:"));
        lines.append(QString::fromLatin1(environment.ConnectionStatusText));
    }
    QString language = QStringLiteral("Language = ") + environment.LanguageFile;
    // The brackets open only with an English name, so version and build are dropped without one.
    // With all three the line ends like " (German, version 2, build 7)".
    if (!environment.LanguageEnglishName.isEmpty()) {
        language += QStringLiteral(" (") + environment.LanguageEnglishName;
        if (!environment.LanguageVersion.isEmpty())
            language += QStringLiteral(", version ") + environment.LanguageVersion;
        if (!environment.LanguageBuild.isEmpty())
            language += QStringLiteral(", build ") + environment.LanguageBuild;
        language += QLatin1Char(')');
    }
    lines.append(language);
    if (!environment.MemInfoPath.isEmpty()) {
        QFile memInfo(environment.MemInfoPath);
        // A file that cannot be opened and a text without usable totals both give -1. The line
        // then stands with an empty value, whereas an empty path leaves it out.
        const int load = memInfo.open(QIODevice::ReadOnly) ? MemoryLoadPercent(memInfo.readAll()) : -1;
        lines.append(QStringLiteral("Memory load = ")
                     + (load >= 0 ? QString::number(load) + QLatin1Char('%') : QString()));
    }
    // Null when no screen is connected; the line is then kept without a value. Otherwise it reads
    // like "1920x1080x24", the last number being the colour depth.
    const QScreen *screen = QGuiApplication::primaryScreen();
    lines.append(QStringLiteral("Display = ")
                 + (screen ? QStringLiteral("%1x%2x%3")
                                 .arg(screen->size().width())
                                 .arg(screen->size().height())
                                 .arg(screen->depth())
                           : QString()));
    return lines;
}

bool SaveCallLoggerFile(const QString &path, QString *error)
{
    // The whole text is put together first; the lambda below holds only a reference to it, which
    // is valid because the save finishes within this function.
    QByteArray text;
    for (const QByteArray &line : CallLogger.Lines())
        text += line + "\r\n";
    return Zandrel::SaveFileAtomically(path, [&text](QIODevice &file, QString *why) {
               return Zandrel::WriteAllTo(file, text, why);
           }, error) == Zandrel::SaveResult::Saved;
}
