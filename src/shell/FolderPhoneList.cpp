// Known phones read from their cache folders.

#include "FolderPhoneList.h"

#include "Converters.h"
#include "ModelTables.h"
#include "ProgramDir.h"

#include <QDir>
#include <QFile>

namespace {

// The values of the "BasicInfo" section of an INI file.
QHash<QString, QString> ReadBasicInfo(const QString &fileName)
{
    QHash<QString, QString> values;
    QFile file(fileName);
    // The file is a few hundred bytes; anything far larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return values;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QStringLiteral("[BasicInfo]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals > 0)
            values.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1));
    }
    return values;
}

} // namespace

TFolderPhone::TFolderPhone(const QString &imei, const QString &folder) : imei_(imei)
{
    const QHash<QString, QString> values = ReadBasicInfo(folder + QStringLiteral("/BasicInfo.dat"));
    model_ = values.value(QStringLiteral("model"), QStringLiteral("NHL-8"));
    sw_ = values.value(QStringLiteral("sw"));
    swDate_ = values.value(QStringLiteral("swdate"));
    alias_ = HexToWideStr(QStringView(values.value(QStringLiteral("alias"))));
    if (alias_.isEmpty())
        alias_ = imei_;
}

QString TFolderPhone::GetPhoneModel() const
{
    const QString name = ProductCodeToDisplayName(model_);
    return name.isEmpty() ? model_ : name;
}

bool TFolderPhoneList::IsValidIMEI(const QString &name)
{
    if (name.isEmpty() || name.size() > 15)
        return false;
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

IMainPhone *TFolderPhoneList::GetPhone(int index) const
{
    return index >= 0 && index < phones_.size() ? phones_.at(index).get() : nullptr;
}

void TFolderPhoneList::LoadPhones(bool, const TLoadProgress &progress)
{
    phones_.clear();
    const QDir root(Zandrel::ProgramPath(QStringLiteral("Data/Phones/Symbian")));
    QStringList folders;
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        if (IsValidIMEI(name) && QFile::exists(root.filePath(name + QStringLiteral("/BasicInfo.dat"))))
            folders.append(name);
    }
    const int count = int(folders.size());
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count);
        phones_.append(std::make_shared<TFolderPhone>(folders.at(i), root.filePath(folders.at(i))));
    }
    if (progress)
        progress(count, count);
}
