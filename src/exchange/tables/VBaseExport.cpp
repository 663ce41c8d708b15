/*
 * Runs a table export from the first checks to the closing event and turns each field into cell
 * text. Both forms of Execute check the dataset, then Run resets the per-run state through
 * BeginRun and hands the device to the format's WriteExport, whose answer decides whether
 * OnEndExport fires. The path form puts an atomic save around this and may open the result
 * afterwards. A format may call ChooseTextEncoding before it writes; that pass stores its cell
 * texts in one shared buffer, which FirstPassText reads back by row number and column until the
 * run ends.
 */
#include "exchange/tables/VBaseExport.h"

#include "exchange/tables/PictureFormat.h"
#include "link/core/TraceLog.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopApplications.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QScopeGuard>

namespace Zandrel {

namespace {

// Dates and times are written in one form whatever the desktop's locale, as
// the decimal point is: the files are read by other programs.
const QString DefaultIntegerFormat = QStringLiteral("#,###,##0");
const QString DefaultFloatFormat = QStringLiteral("#,###,##0.00");
// Stands in when SetFloatFormat is given an empty text; a new TVFormats starts from
// DefaultFloatFormat instead.
const QString EmptyFloatFormat = QStringLiteral("#,###,###0.00");
const QString DefaultDateFormat = QStringLiteral("dd.MM.yyyy");
const QString DefaultTimeFormat = QStringLiteral("hh:mm");

// A function and not a constant, because the currency symbol comes from the default locale at the
// moment of the call.
QString DefaultCurrencyFormat()
{
    return QStringLiteral("00.00") + QLocale().currencySymbol();
}

// The trimmed texts before and after the first "=" of a line; nothing for a
// line without one.
bool SplitAssignment(const QString &line, QString &name, QString &value)
{
    // Only the first "=" splits, so a format may hold one itself: "Price=a=b" gives the name
    // "Price" and the value "a=b". Without one, name and value are left untouched.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    name = line.left(equals).trimmed();
    value = line.mid(equals + 1).trimmed();
    return true;
}

} // namespace

// A name that occurs on two lines gives two values, and "Width=" gives an empty one, so the result
// can be longer or shorter than `names` and its positions do not match it.
QStringList NamedValues(const QStringList &lines, const QStringList &names)
{
    QStringList values;
    for (const QString &line : lines) {
        QString name;
        QString value;
        if (SplitAssignment(line, name, value) && names.contains(name, Qt::CaseInsensitive))
            values.append(value);
    }
    return values;
}

TVFormats::TVFormats()
    : integer_(DefaultIntegerFormat), float_(DefaultFloatFormat), currency_(DefaultCurrencyFormat()),
      dateTime_(DefaultDateFormat + QLatin1Char(' ') + DefaultTimeFormat), date_(DefaultDateFormat),
      time_(DefaultTimeFormat), true_(QStringLiteral("True")), false_(QStringLiteral("False"))
{
}

void TVFormats::SetIntegerFormat(const QString &format)
{
    integer_ = format.isEmpty() ? DefaultIntegerFormat : format;
}

void TVFormats::SetFloatFormat(const QString &format)
{
    float_ = format.isEmpty() ? EmptyFloatFormat : format;
}

void TVFormats::SetCurrencyFormat(const QString &format)
{
    currency_ = format.isEmpty() ? DefaultCurrencyFormat() : format;
}

void TVFormats::SetDateTimeFormat(const QString &format)
{
    // The fallback is the date picture alone, while the constructor joins the date and time
    // pictures with a blank.
    dateTime_ = format.isEmpty() ? DefaultDateFormat : format;
}

void TVFormats::SetDateFormat(const QString &format)
{
    date_ = format.isEmpty() ? DefaultDateFormat : format;
}

void TVFormats::SetTimeFormat(const QString &format)
{
    time_ = format.isEmpty() ? DefaultTimeFormat : format;
}

// The setters replace an empty format by its fallback before storing it, so the formats read here
// are not empty and pass through unchanged. The Boolean texts may be empty and are copied that
// way.
void TVFormats::Assign(const TVFormats &other)
{
    SetIntegerFormat(other.integer_);
    SetFloatFormat(other.float_);
    SetCurrencyFormat(other.currency_);
    SetDateTimeFormat(other.dateTime_);
    SetDateFormat(other.date_);
    SetTimeFormat(other.time_);
    SetBooleanTrue(other.true_);
    SetBooleanFalse(other.false_);
}

TVExport::TVExport() = default;
TVExport::~TVExport() = default;

// The lines are split once here, so that GetFieldText does not parse them again for each cell. A
// line without "=" is still returned by UserFormats but has no effect on the export.
void TVExport::SetUserFormats(const QStringList &lines)
{
    userFormats_ = lines;
    parsedUserFormats_.clear();
    for (const QString &line : lines) {
        QString name;
        QString format;
        if (SplitAssignment(line, name, format))
            parsedUserFormats_.append({name, format});
    }
}

void TVExport::CheckDataset() const
{
    if (!dataset_)
        throw TExportError(QStringLiteral("Dataset not assigned!"));
    if (!dataset_->Active())
        throw TExportError(QStringLiteral("Dataset not active!"));
}

bool TVExport::Execute()
{
    if (fileName_.isEmpty())
        throw TExportError(QStringLiteral("Invalid file name!"));
    CheckDataset();
    // Runs on a normal return and when an exception leaves the function, so the first pass's texts
    // do not outlive the export.
    const auto forget = qScopeGuard([this] { ForgetFirstPass(); });
    // By now the save has ended, so the OnEndExport handler and the opened application find the
    // finished file in place. A stopped export skips both steps.
    if (WriteFiles()) {
        DoEndExport();
        OpenResultFile();
    }
    return true;
}

bool TVExport::WriteFiles()
{
    bool finished = false;
    // A device failure raises through the save, which then keeps the old
    // file; a stop returns normally, so the stopped file is committed.
    SaveExportFile(fileName_, [&](QIODevice &file) { finished = Run(file); });
    return finished;
}

void TVExport::SaveExportFile(const QString &fileName, const std::function<void(QIODevice &)> &write)
{
    QString reason;
    const SaveResult result = SaveFileAtomically(
        fileName,
        [&](QIODevice &file, QString *) {
            // Failures in `write` arrive as exceptions, so reaching the next line means success.
            write(file);
            return true;
        },
        &reason);
    if (result != SaveResult::Saved)
        throw TExportError(reason);
}

bool TVExport::Execute(QIODevice &device)
{
    CheckDataset();
    const auto forget = qScopeGuard([this] { ForgetFirstPass(); });
    if (Run(device))
        DoEndExport();
    return true;
}

bool TVExport::Run(QIODevice &device)
{
    BeginRun();
    return WriteExport(device);
}

// With zero columns FirstPassText answers false for each cell, and the format makes its texts
// itself.
void TVExport::ForgetFirstPass()
{
    firstPassTexts_ = QString();
    firstPassEnds_ = {};
    firstPassColumns_ = 0;
}

void TVExport::BeginRun()
{
    ForgetFirstPass();
    // Cleared before OnBeginExport fires: a request left from an earlier run is dropped, but one
    // made by that handler stays and is seen at the first stop test.
    stopRequested_ = false;
    unkeptTexts_ = 0;
    BuildColumnCaptions();
    if (goToFirstRecord_)
        dataset_->First();
    DoBeginExport();
}

// Captions are built for fields that are not exported too, so the list can be indexed by field
// number.
void TVExport::BuildColumnCaptions()
{
    columnCaptions_.clear();
    for (int i = 0; i < dataset_->FieldCount(); ++i) {
        QString caption = dataset_->Field(i).DisplayName();
        for (const QString &line : std::as_const(captions_)) {
            QString from;
            QString to;
            // Each line is compared with the caption as the lines before it left it: "A=B"
            // followed by "B=C" turns A into C, while the reverse order ends at B.
            if (SplitAssignment(line, from, to) && from.compare(caption, Qt::CaseInsensitive) == 0)
                caption = to;
        }
        columnCaptions_.append(caption);
    }
}

// The first matching line wins when a field is named twice. The pointer leads into
// parsedUserFormats_ and holds until SetUserFormats is called again.
const QString *TVExport::UserFormatFor(const IExportField &field) const
{
    for (const auto &[name, format] : parsedUserFormats_) {
        if (name.compare(field.DisplayName(), Qt::CaseInsensitive) == 0
            || name.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
            return &format;
        }
    }
    return nullptr;
}

QString TVExport::GetFieldText(const IExportField &field) const
{
    // Tested before the type, so a null Boolean gives an empty text and not the text for false.
    if (field.IsNull())
        return QString();
    const TFieldType type = field.DataType();
    // A line with nothing after its "=" still counts as a match, so the default format is not used
    // for that field. Types outside the cases below ignore the user format.
    if (const QString *format = UserFormatFor(field)) {
        switch (type) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftWord:
        case TFieldType::ftAutoInc:
            return FormatNumberPicture(field.AsInteger(), *format);
        case TFieldType::ftBoolean:
            // A Boolean's number: 1 for true, 0 for false.
            return FormatNumberPicture(qint64(field.AsBoolean() ? 1 : 0), *format);
        case TFieldType::ftFloat:
        case TFieldType::ftBCD:
            return FormatNumberPicture(field.AsFloat(), *format);
        case TFieldType::ftCurrency:
            return FormatNumberPicture(field.AsCurrency(), *format);
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime:
            return FormatDateTimePicture(field.AsDateTime(), *format);
        default:
            return field.AsString();
        }
    }
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
        return FormatNumberPicture(field.AsInteger(), formats_.IntegerFormat());
    case TFieldType::ftBoolean:
        return field.AsBoolean() ? formats_.BooleanTrue() : formats_.BooleanFalse();
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
        return FormatNumberPicture(field.AsFloat(), formats_.FloatFormat());
    case TFieldType::ftCurrency:
        return FormatNumberPicture(field.AsCurrency(), formats_.CurrencyFormat());
    case TFieldType::ftDate:
        return FormatDateTimePicture(field.AsDateTime(), formats_.DateFormat());
    case TFieldType::ftTime:
        return FormatDateTimePicture(field.AsDateTime(), formats_.TimeFormat());
    case TFieldType::ftDateTime:
        return FormatDateTimePicture(field.AsDateTime(), formats_.DateTimeFormat());
    default:
        return field.AsString();
    }
}

bool TVExport::IsFieldExported(const IExportField &field) const
{
    // An explicit list overrides the default rule entirely: a hidden field or a blob is exported
    // when it is named.
    if (!exportedFields_.isEmpty()) {
        return exportedFields_.contains(field.FieldName(), Qt::CaseInsensitive)
               || exportedFields_.contains(field.DisplayName(), Qt::CaseInsensitive);
    }
    return field.Visible() && !field.IsBlob();
}

void TVExport::DoStopExport()
{
    if (OnStopExport)
        OnStopExport(*this);
}

// Problems are logged and not raised, because the export itself has already succeeded at this
// point.
void TVExport::OpenResultFile()
{
    if (showFile_) {
        // The program's own output, opened by the application the desktop
        // gives its type.
        IDesktopApplications &desktop = desktop_ ? *desktop_ : DesktopApplications();
        const QString path = QFileInfo(ResultFileName()).absoluteFilePath();
        const QString type = QMimeDatabase().mimeTypeForFile(path).name();
        const QList<TDesktopApplication> applications = desktop.ApplicationsFor(type);
        QString error;
        // An empty list has two causes, told apart by the text of Unavailable: the desktop's
        // registry cannot be used, or it knows no application for this type.
        if (applications.isEmpty() && !desktop.Unavailable().isEmpty())
            CallLogger.Log(QStringLiteral("Export: cannot open the file: %1").arg(desktop.Unavailable()));
        else if (applications.isEmpty())
            CallLogger.Log(QStringLiteral("Export: no application opens %1 files").arg(type));
        else if (!desktop.Launch(applications.first().Id, path, error))
            CallLogger.Log(QStringLiteral("Export: cannot open the file: %1").arg(error));
    }
    if (printFile_)
        CallLogger.Log(QByteArray("Export: printing a file through its application is not available"));
}

void TVExport::DoBeginExport()
{
    if (OnBeginExport)
        OnBeginExport(*this);
}

void TVExport::DoEndExport()
{
    if (OnEndExport)
        OnEndExport(*this);
}

void TVExport::DoRecordExported(int recordNumber)
{
    if (OnRecordExported)
        OnRecordExported(*this, recordNumber);
}

void TVExport::DoGetExportText(const IExportField &field, QString &text)
{
    if (OnGetExportText)
        OnGetExportText(*this, field, text);
}

// Reading clears the request, so one request causes one stop. A caller that uses this directly has
// to run DoStopExport itself.
bool TVExport::TakeStopRequest()
{
    const bool requested = stopRequested_;
    stopRequested_ = false;
    return requested;
}

bool TVExport::StopAfterRow()
{
    if (!TakeStopRequest())
        return false;
    DoStopExport();
    return true;
}

TTextEncoding TVExport::ChooseTextEncoding(const QStringList &texts,
                                           const std::function<QString(const IExportField &field)> &cellText)
{
    TTextEncodingChoice choice;
    for (const QString &text : texts)
        choice.Add(text);
    // The exported fields are picked once, which spares the name comparisons for each row and
    // fixes the column order that FirstPassText counts in.
    QList<const IExportField *> exported;
    for (int i = 0; i < dataset_->FieldCount(); ++i) {
        if (IsFieldExported(dataset_->Field(i)))
            exported.append(&dataset_->Field(i));
    }
    ForgetFirstPass();
    firstPassRow_ = dataset_->RecNo();
    firstPassColumns_ = int(exported.size());
    VisitRows([&] {
        for (const IExportField *field : std::as_const(exported)) {
            const QString text = cellText(*field);
            choice.Add(text);
            firstPassTexts_ += text;
            // Only end positions are stored: the cells "ab", "" and "c" give the text "abc" and
            // the ends 2, 2, 3, so an empty cell is an end equal to the one before.
            firstPassEnds_.push_back(firstPassTexts_.size());
        }
        // Once a character does not fit Windows-1252 the answer cannot change, so the remaining
        // rows are not read. The test comes after the whole row, which keeps the stored rows
        // complete.
        return choice.Encoding() == TTextEncoding::Windows1252;
    });
    return choice.Encoding();
}

// The view points into firstPassTexts_ and must not be used after ForgetFirstPass.
bool TVExport::FirstPassText(int column, QStringView &text) const
{
    if (column < 0 || column >= firstPassColumns_ || dataset_->Eof() || dataset_->RecNo() < firstPassRow_)
        return false;
    // With a first row of 1 and three columns, column 1 of row 2 has the index (2 - 1) * 3 + 1 = 4
    // and lies between the ends 3 and 4. This needs row numbers that rise by one with each Next.
    const std::size_t at = std::size_t(dataset_->RecNo() - firstPassRow_) * std::size_t(firstPassColumns_)
                           + std::size_t(column);
    // The first pass ended before this row.
    if (at >= firstPassEnds_.size())
        return false;
    const qsizetype start = at == 0 ? 0 : firstPassEnds_[at - 1];
    text = QStringView(firstPassTexts_).sliced(start, firstPassEnds_[at] - start);
    return true;
}

// A row that answers false is still counted. The position is noted first and found again at the
// end by walking forward, so a call may step through the table twice.
int TVExport::VisitRows(const std::function<bool()> &row)
{
    const bool atEnd = dataset_->Eof();
    const int start = dataset_->RecNo();
    int visited = 0;
    while (!dataset_->Eof()) {
        ++visited;
        const bool more = row();
        dataset_->Next();
        if (!more)
            break;
    }
    // The table has no way back but its first row.
    dataset_->First();
    // A dataset that stood past its last row is brought back there by Eof, not by its row number.
    if (atEnd) {
        while (!dataset_->Eof())
            dataset_->Next();
    } else {
        // With rows numbered from 1, a start at row 3 takes two steps from the first row.
        while (!dataset_->Eof() && dataset_->RecNo() < start)
            dataset_->Next();
    }
    return visited;
}

} // namespace Zandrel
