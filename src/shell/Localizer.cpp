// Language files through QTranslator, and the names the language menu shows.

#include "shell/Localizer.h"

#include "link/core/Locales.h"
#include "link/core/ProductInfo.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace {

// Lists the translation files of one folder and switches the application between them and its
// built-in English. Setting the folder only marks it unread; the first ask runs the fill step,
// then loads each file briefly to describe it. A switch loads the new translators before it
// removes the old ones, then records the language and tells the listener. The installed locale's
// name is shared by all localizers, because translators belong to the application.
TLanguageRecord NativeRecord()
{
    TLanguageRecord record;
    record.FileName = QString::fromLatin1(TLocalizer::NativeLanguageFile);
    record.LocalizedName = QStringLiteral("English");
    record.EnglishName = QStringLiteral("English");
    record.LocaleName = QStringLiteral("en");
    const QStringList version = GetExeVersion().split(QLatin1Char('.'));
    if (version.size() == 4) {
        record.Version = version.mid(0, 3).join(QLatin1Char('.'));
        record.Build = version.at(3);
    }
    record.Native = true;
    return record;
}

// The translators are the application's, and so is the language they speak.
QString InstalledLocaleName;

// Qt gives some languages' own names in lower case, such as "français"; the menu shows "Français".
QString Capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

TLocalizer::TLocalizer(QObject *parent) : QObject(parent)
{
    // folderRead_ starts true, so until a folder is set the list is just this record.
    languages_.append(NativeRecord());
}

TLocalizer::~TLocalizer()
{
    RemoveTranslators();
}

bool TLocalizer::IsNativeName(const QString &fileName)
{
    return fileName.toUpper().contains(QStringLiteral(".NTV.LNG"));
}

TLanguageRecord TLocalizer::DescribeFile(const QString &path, const QTranslator &translator)
{
    TLanguageRecord record;
    record.FileName = QFileInfo(path).fileName();
    // The translation declares its language; a file that does not is named
    // after it ("de.qm", "pt_BR.qm").
    QString name = translator.language();
    if (name.isEmpty())
        name = QFileInfo(path).completeBaseName();
    const QLocale locale(name);
    // QLocale turns a name it does not know into the C locale; the file's own name is then kept
    // rather than "C".
    record.LocaleName = locale == QLocale::c() ? name : locale.name();
    if (locale.language() == QLocale::C) {
        // Without a known language the file's base name serves as both names. A known one, say
        // "de.qm", gives "German" and "Deutsch".
        record.EnglishName = record.LocalizedName = QFileInfo(path).completeBaseName();
    } else {
        record.EnglishName = QLocale::languageToString(locale.language());
        record.LocalizedName = Capitalized(locale.nativeLanguageName());
    }
    record.Version = translator.translate("LanguageFile", "Version");
    record.Build = translator.translate("LanguageFile", "Build");
    return record;
}

QStringList LanguageFileNames(const QString &folder)
{
    // Picked by their ending rather than by a name filter, which would
    // compile a pattern (at start-up, the first one) for one look at a
    // short list.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive); });
    return names;
}

void TLocalizer::SetLanguageFolder(const QString &folder, std::function<void()> fill)
{
    folder_ = folder;
    // A fill step that was set earlier and has not run is replaced, by nothing if none is given.
    // The old list stays until the next ask.
    fill_ = std::move(fill);
    folderRead_ = false;
}

const QList<TLanguageRecord> &TLocalizer::Languages() const
{
    ReadFolder();
    return languages_;
}

void TLocalizer::ReadFolder() const
{
    if (folderRead_)
        return;
    // Marked before the fill step runs, so that a call from it back into Languages does not start
    // a second read.
    folderRead_ = true;
    // The exchange empties fill_, so the step cannot run twice for one folder.
    if (const auto fill = std::exchange(fill_, {}))
        fill();
    languages_.clear();
    languages_.append(NativeRecord());
    const QDir dir(folder_);
    for (const QString &file : LanguageFileNames(folder_)) {
        QTranslator probe;
        const QString path = dir.filePath(file);
        if (!probe.load(path))
            continue; // not a translation file: not offered
        languages_.append(DescribeFile(path, probe));
    }
}

// The result points into the list and is valid only until the folder is read anew.
const TLanguageRecord *TLocalizer::FindLanguage(const QString &fileName) const
{
    for (const TLanguageRecord &record : Languages()) {
        if (record.FileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &record;
    }
    return nullptr;
}

QString TLocalizer::InstalledLocale()
{
    return InstalledLocaleName.isEmpty() ? QStringLiteral("en") : InstalledLocaleName;
}

void TLocalizer::RemoveTranslators()
{
    // Only the localizer that installed a translation clears the shared name; one that speaks
    // English leaves another's in place.
    if (translator_)
        InstalledLocaleName.clear();
    // Going through the members' addresses lets the loop null them, so a repeated call does
    // nothing.
    for (QTranslator **translator : {&translator_, &qtTranslator_}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete *translator;
            *translator = nullptr;
        }
    }
}

void TLocalizer::LoadLanguage(const QString &path)
{
    // The path may name a file of the folder, which is filled first.
    ReadFolder();
    TLanguageRecord record;
    if (IsNativeName(QFileInfo(path).fileName())) {
        record = NativeRecord();
        RemoveTranslators();
        // English has no locale of its own here: the user's locale is used.
        SetLanguageLocale(UserLCID());
    } else {
        auto *translator = new QTranslator(this);
        // Loaded while the old translators are still installed, so a failure leaves the current
        // language untouched.
        if (!translator->load(path)) {
            delete translator;
            throw Zandrel::Exception(
                QCoreApplication::translate("Localizer", "Cannot load the language file \"%1\"").arg(path));
        }
        record = DescribeFile(path, *translator);
        // Qt's own dialogs and buttons in the same language, where the
        // system has Qt's translation of it.
        auto *qtTranslator = new QTranslator(this);
        // A missing Qt translation is no failure; Qt's own texts then stay untranslated.
        if (!qtTranslator->load(QLocale(record.LocaleName), QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete qtTranslator;
            qtTranslator = nullptr;
        }
        RemoveTranslators();
        translator_ = translator;
        qtTranslator_ = qtTranslator;
        // Qt asks the translator installed last first, so the program's own texts win over Qt's
        // where both translate one.
        if (qtTranslator_)
            QCoreApplication::installTranslator(qtTranslator_);
        QCoreApplication::installTranslator(translator_);
        // Set after RemoveTranslators, which clears the name of the language before.
        InstalledLocaleName = record.LocaleName;
        SetLanguageLocale(record.LocaleName.isEmpty() ? UserLCID() : QLocale(record.LocaleName));
    }
    // Stored before the callback, so that a listener asking for the current language gets the new
    // one.
    current_ = record;
    if (OnLanguageChanged)
        OnLanguageChanged(this, current_);
}
