// The module that links GIO: the desktop's applications for a file type
// and starting one with a file.

#include "platform/DesktopApplicationsModule.h"

#include <QCoreApplication>

#include <gio/gio.h>

#include <memory>

namespace Zandrel {

namespace {

struct TAppInfoListDeleter
{
    void operator()(GList *list) const { g_list_free_full(list, g_object_unref); }
};
using TAppInfoList = std::unique_ptr<GList, TAppInfoListDeleter>;

QString FromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

class TGioApplications : public IDesktopApplications
{
public:
    QList<TDesktopApplication> ApplicationsFor(const QString &mimeType) override
    {
        QList<TDesktopApplication> applications;
        const TAppInfoList list(g_app_info_get_all_for_type(mimeType.toUtf8().constData()));
        for (GList *item = list.get(); item; item = item->next) {
            GAppInfo *info = G_APP_INFO(item->data);
            applications.append({FromUtf8(g_app_info_get_id(info)), FromUtf8(g_app_info_get_display_name(info))});
        }
        return applications;
    }

    bool Launch(const QString &applicationId, const QString &filePath, QString &error) override
    {
        // Only an application installed on the desktop is started: the id
        // is looked up among all of them, never run as a command.
        const TAppInfoList all(g_app_info_get_all());
        GAppInfo *chosen = nullptr;
        for (GList *item = all.get(); item && !chosen; item = item->next)
            if (FromUtf8(g_app_info_get_id(G_APP_INFO(item->data))) == applicationId)
                chosen = G_APP_INFO(item->data);
        if (!chosen) {
            error = QCoreApplication::translate("DesktopApplications", "The application \"%1\" is not installed.")
                        .arg(applicationId);
            return false;
        }
        GFile *file = g_file_new_for_path(filePath.toUtf8().constData());
        GList files{file, nullptr, nullptr};
        GError *failure = nullptr;
        const bool started = g_app_info_launch(chosen, &files, nullptr, &failure);
        g_object_unref(file);
        if (!started) {
            error = failure ? FromUtf8(failure->message)
                            : QCoreApplication::translate("DesktopApplications", "The application did not start.");
            g_clear_error(&failure);
        }
        return started;
    }
};

} // namespace

} // namespace Zandrel

extern "C" Q_DECL_EXPORT Zandrel::IDesktopApplications *ZandrelDesktopApplications()
{
    static Zandrel::TGioApplications applications;
    return &applications;
}
