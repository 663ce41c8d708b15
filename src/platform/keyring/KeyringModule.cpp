// The module that links QtKeychain: one keyring request run to its end.

#include "platform/KeyringModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <optional>

#include <qt6keychain/keychain.h>

namespace {

using Zandrel::SecretStatus;

// Carries out one read, write or removal of a keyring secret and reports it as a SecretStatus. The
// exported function builds the job, runs it in a nested event loop with a deadline, then
// translates either the broken-off run or the job's own error. The outcome also settles ownership:
// after Finished the caller still holds the job, after the other two its pointer must not be used
// again.
enum class KeyringJobOutcome { Finished, TimedOut, NoEventLoop };

// Runs a keychain job to its end while serving the event queue, or until the
// deadline. A job still running at the deadline deletes itself later.
KeyringJobOutcome RunKeyringJob(QKeychain::Job *job, int timeoutMs)
{
    if (!QCoreApplication::instance()) {
        delete job;
        return KeyringJobOutcome::NoEventLoop;
    }
    // QtKeychain jobs delete themselves after finishing by default; the caller still has to read
    // the error and the text.
    job->setAutoDelete(false);
    // With no keyring at hand the job must fail rather than store the secret in plain text.
    job->setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // With the loop as its context, the timer is dropped if the job finishes first and the loop is
    // gone.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(). Its quit() would then come before exec() and be lost, and
    // the loop would wait out the whole deadline.
    if (!finished)
        loop.exec();
    if (!finished) {
        // The lambda refers to locals of this call, while the job lives on after the return.
        QObject::disconnect(done);
        job->setAutoDelete(true);
        return KeyringJobOutcome::TimedOut;
    }
    return KeyringJobOutcome::Finished;
}

// The status of a job that did not run to its end.
std::optional<SecretStatus> FailedKeyringRun(KeyringJobOutcome outcome)
{
    switch (outcome) {
    case KeyringJobOutcome::NoEventLoop:
        return SecretStatus::Unavailable;
    case KeyringJobOutcome::TimedOut:
        return SecretStatus::Failed;
    case KeyringJobOutcome::Finished:
        break;
    }
    return std::nullopt;
}

// Raises absent but never clears it, so the caller sets it to false beforehand.
SecretStatus StatusOfKeyringError(QKeychain::Error error, bool &absent)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStatus::Ok;
    case QKeychain::EntryNotFound:
        return SecretStatus::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        // No service answers on the desktop bus: no keyring on this desktop.
        absent = true;
        return SecretStatus::Unavailable;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    return SecretStatus::Failed;
}

QKeychain::Job *KeyringJobFor(Zandrel::KeyringOperation operation, const QString &service, const QString &key,
                              const QString &secret)
{
    QKeychain::Job *job = nullptr;
    switch (operation) {
    case Zandrel::KeyringOperation::Read:
        job = new QKeychain::ReadPasswordJob(service);
        break;
    case Zandrel::KeyringOperation::Write: {
        auto *write = new QKeychain::WritePasswordJob(service);
        write->setTextData(secret);
        job = write;
        break;
    }
    case Zandrel::KeyringOperation::Remove:
        job = new QKeychain::DeletePasswordJob(service);
        break;
    }
    job->setKey(key);
    return job;
}

} // namespace

extern "C" Q_DECL_EXPORT SecretStatus ZandrelKeyringRequest(Zandrel::KeyringOperation operation,
                                                            const QString &service, const QString &key,
                                                            QString &secret, int timeoutMs, bool &absent)
{
    QKeychain::Job *job = KeyringJobFor(operation, service, key, secret);
    if (const auto failed = FailedKeyringRun(RunKeyringJob(job, timeoutMs)))
        return *failed;
    // Taken over only now: after a failed run the job is already deleted or will delete itself,
    // and a second owner would free it twice.
    const std::unique_ptr<QKeychain::Job> finished(job);
    const SecretStatus status = StatusOfKeyringError(job->error(), absent);
    // The cast holds because KeyringJobFor makes a ReadPasswordJob for Read. In every other case
    // secret keeps what the caller put there.
    if (status == SecretStatus::Ok && operation == Zandrel::KeyringOperation::Read)
        secret = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
    return status;
}
