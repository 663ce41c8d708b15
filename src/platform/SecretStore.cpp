// The keyring layer over QtKeychain and its in-memory stand-in.

#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <optional>

#include <qt6keychain/keychain.h>

namespace Zandrel {

SecretStore::~SecretStore() = default;

namespace {

enum class JobOutcome { Finished, TimedOut, NoEventLoop };

// Runs a keychain job to its end while serving the event queue, or until the
// deadline. A job still running at the deadline deletes itself later.
JobOutcome RunJob(QKeychain::Job *job, int timeoutMs)
{
    if (!QCoreApplication::instance()) {
        delete job;
        return JobOutcome::NoEventLoop;
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec();
    if (!finished) {
        QObject::disconnect(done);
        job->setAutoDelete(true);
        return JobOutcome::TimedOut;
    }
    return JobOutcome::Finished;
}

// The status of a job that did not run to its end.
std::optional<SecretStatus> FailedRun(JobOutcome outcome)
{
    switch (outcome) {
    case JobOutcome::NoEventLoop:
        return SecretStatus::Unavailable;
    case JobOutcome::TimedOut:
        return SecretStatus::Failed;
    case JobOutcome::Finished:
        break;
    }
    return std::nullopt;
}

SecretStatus StatusOf(QKeychain::Error error, bool &absent)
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

} // namespace

KeyringSecretStore::KeyringSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs)
{
}

SecretStatus KeyringSecretStore::Read(const QString &key, QString &secret)
{
    if (absent_)
        return SecretStatus::Unavailable;
    auto *job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    if (const auto failed = FailedRun(RunJob(job, timeoutMs_)))
        return *failed;
    const SecretStatus status = StatusOf(job->error(), absent_);
    if (status == SecretStatus::Ok)
        secret = job->textData();
    delete job;
    return status;
}

SecretStatus KeyringSecretStore::Write(const QString &key, const QString &secret)
{
    if (secret.isEmpty())
        return Remove(key);
    if (absent_)
        return SecretStatus::Unavailable;
    auto *job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(secret);
    if (const auto failed = FailedRun(RunJob(job, timeoutMs_)))
        return *failed;
    const SecretStatus status = StatusOf(job->error(), absent_);
    delete job;
    return status;
}

SecretStatus KeyringSecretStore::Remove(const QString &key)
{
    if (absent_)
        return SecretStatus::Unavailable;
    auto *job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    if (const auto failed = FailedRun(RunJob(job, timeoutMs_)))
        return *failed;
    SecretStatus status = StatusOf(job->error(), absent_);
    delete job;
    if (status == SecretStatus::NotFound)
        status = SecretStatus::Ok;
    return status;
}

SecretStatus MemorySecretStore::Read(const QString &key, QString &secret)
{
    if (!available_)
        return SecretStatus::Unavailable;
    const auto found = entries_.constFind(key);
    if (found == entries_.cend())
        return SecretStatus::NotFound;
    secret = *found;
    return SecretStatus::Ok;
}

SecretStatus MemorySecretStore::Write(const QString &key, const QString &secret)
{
    if (!available_)
        return SecretStatus::Unavailable;
    if (secret.isEmpty())
        entries_.remove(key);
    else
        entries_.insert(key, secret);
    return SecretStatus::Ok;
}

SecretStatus MemorySecretStore::Remove(const QString &key)
{
    if (!available_)
        return SecretStatus::Unavailable;
    entries_.remove(key);
    return SecretStatus::Ok;
}

SecretStore &DesktopKeyring()
{
    static KeyringSecretStore store(QStringLiteral("Zandrel II for Symbian phones"));
    return store;
}

} // namespace Zandrel
