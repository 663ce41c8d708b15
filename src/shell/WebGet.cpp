// Loading the web module and making its getters.

#include "shell/WebGet.h"

#include "platform/ProgramModule.h"

#include <QPointer>
#include <QTimer>

namespace {

using TMakeWebGet = IWebGet *(*)(const TWebProxy &);
constexpr char MakeWebGetSymbol[] = "ZandrelMakeWebGet";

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
    // Loaded on first use; the getters it made run its code.
    static const TProgramModule module(QStringLiteral("zandrel_web"), {MakeWebGetSymbol});
    if (const auto make = module.Function<TMakeWebGet>(MakeWebGetSymbol))
        return std::unique_ptr<IWebGet>(make(proxy));
    return std::make_unique<TMissingWebGet>(module.Error());
}
