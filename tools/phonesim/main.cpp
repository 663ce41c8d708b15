// phonesim: plays the phone-side agent on a pseudo-terminal so that the
// desktop program can be tried without a phone.

#include "phonesim/PhoneSim.h"
#include "phonesim/SimApplications.h"
#include "phonesim/SimFiles.h"
#include "platform/ProgramDir.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <optional>
#include <cstdio>
#include <pthread.h>

namespace {

// Parses the value of option `name` as a decimal number within min and max, both included. Text
// that is empty, not a number or too big for an int clears `ok` and ends the program with status
// 2, so callers get a usable value or do not return. main makes all its calls before sim.Start, so
// a bad option ends the run before the simulator has started.
int ReadNumber(const QCommandLineParser &parser, const QString &name, int min, int max)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < min || value > max) {
        std::fprintf(stderr, "phonesim: --%s wants a number from %d to %d\n", qPrintable(name), min, max);
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    // The signals are taken by sigwait below; block them before any thread
    // starts so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    // A signal that comes before the sigwait loop is reached stays pending and is taken there, so
    // an early SIGTERM still ends the program through sim.Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("phonesim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays the phone-side agent on a pseudo-terminal."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("phone"), QStringLiteral("Phone description: a JSON file or a data folder."),
         QStringLiteral("file|folder")},
        {QStringLiteral("com"), QStringLiteral("Link the terminal as <program folder>/ports/COM<n>."),
         QStringLiteral("n")},
        {QStringLiteral("home"), QStringLiteral("The program folder (else $ZANDREL_HOME or the default)."),
         QStringLiteral("dir")},
        {QStringLiteral("split"), QStringLiteral("Write every reply in pieces of <n> bytes."), QStringLiteral("n")},
        {QStringLiteral("split-pause"), QStringLiteral("Pause <ms> between the pieces of a split reply."),
         QStringLiteral("ms")},
        {QStringLiteral("filler"), QStringLiteral("Send filler bytes 0x88 before every reply.")},
        {QStringLiteral("baud"), QStringLiteral("Pace output at <n> baud (10 bits a byte)."), QStringLiteral("n")},
        {QStringLiteral("refuse-session"), QStringLiteral("Refuse every agent session (the handshake).")},
        {QStringLiteral("one-at-a-time"),
         QStringLiteral("Serve one request at a time, losing what arrives meanwhile.")},
        {QStringLiteral("test-applications"), QStringLiteral("Install the test applications with their files.")},
    });
    // Prints the help or reports an unknown option and exits by itself, so the code below sees
    // only known options.
    parser.process(app);

    // Has to come before sim.Start, since the COM link is placed under the program folder.
    if (parser.isSet(QStringLiteral("home")))
        Zandrel::SetProgramDirOverride(parser.value(QStringLiteral("home")));

    PhoneDescription phone;
    if (parser.isSet(QStringLiteral("phone"))) {
        try {
            phone = PhoneDescription::Load(parser.value(QStringLiteral("phone")));
        } catch (const EPhoneDescription &e) {
            std::fprintf(stderr, "phonesim: %s\n", e.what());
            return 1;
        }
    }

    // Added after loading, so that they join the described phone, and before the move below, which
    // hands the description to the simulator.
    if (parser.isSet(QStringLiteral("test-applications")))
        AddTestApplications(phone);
    PhoneSim sim(std::move(phone));
    if (parser.isSet(QStringLiteral("split"))) {
        // The pause is read only together with --split; without --split its value is not even
        // checked.
        const int pause = parser.isSet(QStringLiteral("split-pause"))
                              ? ReadNumber(parser, QStringLiteral("split-pause"), 0, 60000)
                              : 0;
        sim.SetSplit(ReadNumber(parser, QStringLiteral("split"), 1, 65536), pause);
    }
    if (parser.isSet(QStringLiteral("filler")))
        sim.SetFiller(5);
    // At 10 bits a byte, 9600 baud paces the output at 960 bytes a second.
    if (parser.isSet(QStringLiteral("baud")))
        sim.SetBaudRate(ReadNumber(parser, QStringLiteral("baud"), 1, 100000000));
    if (parser.isSet(QStringLiteral("refuse-session")))
        sim.SetRefuseSession(true);
    if (parser.isSet(QStringLiteral("one-at-a-time")))
        sim.SetOneRequestAtATime(true);
    // 0 stands for no link; the range starts at 1, so the user cannot ask for it.
    const int com = parser.isSet(QStringLiteral("com")) ? ReadNumber(parser, QStringLiteral("com"), 1, 255) : 0;

    if (!sim.Start(com)) {
        std::fprintf(stderr, "phonesim: %s\n", qPrintable(sim.LastError()));
        return 1;
    }
    std::printf("%s\n", qPrintable(sim.SlavePath()));
    if (com > 0)
        std::printf("COM%d: %s\n", com, qPrintable(sim.LinkPath()));
    // Stdout into a pipe is buffered in full, and the loop below blocks: without the flush a
    // program waiting for the terminal's path would not get it.
    std::fflush(stdout);

    // SIGUSR1 takes the memory card out, or puts it back in.
    std::optional<PhoneDrive> ejected;
    int signal = 0;
    // SIGINT, SIGTERM or a failing sigwait ends the loop. The signals are handled here as ordinary
    // code, not in a signal handler, so locking and printing are allowed.
    while (sigwait(&stopSignals, &signal) == 0 && signal == SIGUSR1) {
        if (ejected) {
            // The lambda's `phone` is the simulator's own description and hides the outer one,
            // which was moved from. The card is read through a reference to `ejected`, so the
            // reset must come after.
            sim.WithPhone([&](PhoneDescription &phone) { InsertMemoryCard(phone, *ejected); });
            ejected.reset();
            std::printf("memory card inserted\n");
        } else {
            // With a card, successive signals remove it, insert it and remove it again. Without
            // one `ejected` stays empty, so the next signal tries the removal anew.
            ejected = sim.WithPhone([](PhoneDescription &phone) { return EjectMemoryCard(phone); });
            std::printf(ejected ? "memory card removed\n" : "the phone has no memory card\n");
        }
        std::fflush(stdout);
    }
    sim.Stop();
    return 0;
}
