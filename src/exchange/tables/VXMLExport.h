#pragma once
// The XML data packet: a DATAPACKET element with the field definitions
// (METADATA) and one empty ROW element per row whose attributes are the
// cells. One element or tag per line, lines ended by CR LF.
//
// The file follows the text files' encoding rule (Windows-1252 while every
// character fits, else UTF-8 behind a mark) and its declaration always names
// the bytes written; an Encoding that names anything else is traced and not
// written. Every attribute value is escaped, so a parser reads back what
// the table held: CR, LF and TAB as character references (a parser would
// read them as blanks), and the control characters XML cannot carry left
// out.

#include "exchange/tables/ExportStream.h"
#include "exchange/tables/VBaseExport.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace Zandrel {

class TXMLOptions
{
public:
    QString Version() const { return version_; }
    void SetVersion(const QString &version) { version_ = version; }
    // The encoding the caller asks for; the file's own is written.
    QString Encoding() const { return encoding_; }
    void SetEncoding(const QString &encoding) { encoding_ = encoding; }
    bool StandAlone() const { return standAlone_; }
    void SetStandAlone(bool standAlone) { standAlone_ = standAlone; }
    void Assign(const TXMLOptions &other) { *this = other; }

private:
    QString version_ = QStringLiteral("1.0");
    QString encoding_;
    bool standAlone_ = true;
};

// The packet's lines: start and end tags and empty elements.
class TXMLFile : public TVExportStream
{
public:
    using TAttributes = QList<std::pair<QString, QString>>;

    using TVExportStream::TVExportStream;

    // Values are written as given: escaped by the caller.
    void StartTag(const QString &name, const TAttributes &attributes = {});
    void EndTag(const QString &name);
    void EmptyElement(const QString &name, const TAttributes &attributes);

private:
    static QString AttributeText(const TAttributes &attributes);
};

class TVXMLExport : public TVExport
{
public:
    TVXMLExport();
    ~TVXMLExport() override;

    TXMLOptions &XMLOptions() { return options_; }
    void SetXMLOptions(const TXMLOptions &options) { options_.Assign(options); }

    // Quote, "&", "<" and ">" as entities; CR, LF and TAB as character
    // references; other control characters left out.
    QString EncodeText(const QString &text) const override;

protected:
    bool WriteExport(QIODevice &device) override;
    void DoStopExport() override;

private:
    void WriteClosing();

    TXMLOptions options_;
    std::unique_ptr<TXMLFile> file_;
};

} // namespace Zandrel
