#pragma once
// "Open with": the desktop's applications that declare a file's type,
// offered in a small chooser; the chosen one is started with the file.

#include "platform/DesktopApplications.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TOpenWithDlg;
}

class TOpenWithDlg : public QDialog
{
    Q_OBJECT
public:
    TOpenWithDlg(const QString &fileName, const QList<Zandrel::TDesktopApplication> &applications,
                 QWidget *parent = nullptr);
    ~TOpenWithDlg() override;

    // The id of the chosen application, empty when none is selected.
    QString ChosenId() const;

private:
    std::unique_ptr<Ui::TOpenWithDlg> ui_;
    QList<Zandrel::TDesktopApplication> applications_;
};

// Offers the applications for the file's type and starts the chosen one
// with the file. False with `error` set when no application declares the
// type ("not available": the caller traces it) or the start failed; false
// with `error` empty when the user cancels.
bool OpenWithDialog(const QString &fileName, QWidget *parent, QString &error,
                    Zandrel::IDesktopApplications &applications = Zandrel::DesktopApplications());
