// Loading the web module and making its getters.

#include "shell/WebGet.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPointer>
#include <QTimer>

namespace {

// The module stays loaded to the end: the getters it made run its code.
const TProgramModule &WebModule()
{
    static const TProgramModule loaded = [] {
#ifdef ZANDREL_WEB_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_WEB_MODULE);
#else
        const QString buildPlace;
#endif
        TProgramModule module = LoadProgramModule(QStringLiteral("zandrel_web"), buildPlace, "ZandrelMakeWebGet");
        if (!module.Library)
            CallLogger.Log(QStringLiteral("WebModule - not loaded:") + module.Error);
        return module;
    }();
    return loaded;
}

// What asks the web when the module is missing: every request fails, from
// the event loop as a real one would.
class TMissingWebGet : public IWebGet
{
public:
    explicit TMissingWebGet(QString reason) : reason_(std::move(reason)) {}
    ~TMissingWebGet() override { Abort(false); }

    void Start(const TWebRequest &, TProgress, TFinished finished) override
    {
        Abort(false);
        timer_ = new QTimer;
        timer_->setSingleShot(true);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this, finished = std::move(finished)] {
            timer_->deleteLater();
            timer_ = nullptr;
            TWebReply reply;
            reply.Outcome = TWebReply::Failed;
            reply.ErrorText = reason_;
            finished(reply);
        });
        timer_->start(0);
    }

    void Abort(bool) override
    {
        delete timer_.data();
    }

    bool Running() const override { return timer_; }

private:
    QString reason_;
    QPointer<QTimer> timer_;
};

} // namespace

std::unique_ptr<IWebGet> MakeWebGet(const TWebProxy &proxy)
{
    const TProgramModule &module = WebModule();
    if (module.Library) {
        using TMake = IWebGet *(*)(const TWebProxy &);
        const auto make = reinterpret_cast<TMake>(module.Library->resolve("ZandrelMakeWebGet"));
        return std::unique_ptr<IWebGet>(make(proxy));
    }
    return std::make_unique<TMissingWebGet>(
        QCoreApplication::translate("WebGet", "The web module zandrel_web could not be loaded:%1").arg(module.Error));
}
