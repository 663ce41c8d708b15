#pragma once
// A report definition: the page, the named styles and the bands of one
// report, read from the program's own small XML files (share/reports), and
// the expressions its cells hold. An expression is parsed once per load;
// evaluation reads the module's datasets, the report functions and the
// script variables, and nothing else.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>

class IReportRows;
class TFunctions;

// What expressions read while a report is prepared.
struct TReportScope
{
    QHash<QString, IReportRows *> Datasets; // by dataset name
    TFunctions *Functions = nullptr;
    QHash<QString, QVariant> Variables; // script variables, "Line#" among them
};

// One parsed expression: a tree of literals, fields, calls, joins and
// comparisons.
class TReportExpression
{
public:
    struct TNode;

    // A cell's text template: literal text with [expressions]. False, with
    // the reason, for a template that does not parse.
    bool ParseTemplate(const QString &source, QString *error);
    // A bare expression (conditions, colour rules).
    bool ParseExpression(const QString &source, QString *error);
    bool IsEmpty() const;

    QVariant Evaluate(TReportScope &scope) const;
    QString Text(TReportScope &scope) const;
    bool IsTrue(TReportScope &scope) const;

private:
    std::shared_ptr<TNode> root_;
};

struct TReportStyle
{
    QFont Font;
    bool Framed = false;
    QColor FrameColour = Qt::black;
    QColor Ground; // invalid: none
};

struct TReportColourRule
{
    TReportExpression When;
    QColor Colour;
};

struct TReportCell
{
    QRectF Rect; // mm inside the band
    QString Style;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    bool WordWrap = false;
    TReportExpression Text;
    TReportExpression Visible; // empty: always
    QList<TReportColourRule> Colours;
};

struct TReportBand
{
    // Detail data repeats inside its parent's row; a heading prints once
    // before its parent's first row.
    enum TKind { ReportTitle, PageHeader, MasterData, Child, DetailData, Heading, PageFooter };
    TKind Kind = MasterData;
    qreal Height = 0; // mm, the least height
    qreal Left = 0;   // mm, where a band beside another starts
    QString Dataset;
    // Rows of the dataset that belong to the parent's row; empty: all.
    TReportExpression Filter;
    // Rows laid side by side, this many to a line.
    int Columns = 1;
    // A band without a dataset printed this many times, its number (from 0)
    // in the variable "Cell#".
    int Repeat = 0;
    // Where the bands of a row laid side by side start inside it (mm).
    qreal ChildTop = 0;
    // Run before each row is laid out (a script procedure).
    TReportExpression Before;
    bool PrintOnlyWithRows = false;
    // Laid out beside the band before it, not below it.
    bool Beside = false;
    QList<TReportCell> Cells;
    // What is printed for each row: child, detail and heading bands.
    QList<TReportBand> Bands;
};

class TReportDefinition
{
public:
    QString Name;
    QSizeF PageSize{210, 297}; // mm, orientation applied
    QMarginsF Margins{5, 5, 5, 5};
    QHash<QString, TReportStyle> Styles;
    // The script variables' starting values.
    QHash<QString, TReportExpression> Variables;
    QList<TReportBand> Bands;

    // False, with the reason, when the file is not a definition this
    // program can prepare.
    bool Load(QIODevice &device, QString *error);
    bool Load(const QString &fileName, QString *error);
};

// The file of a report's definition among the program's shipped ones.
QString ReportDefinitionFile(const QString &reportName);

// Delphi-style date and time pattern ("HH:mm dd mmmm yyyy") in Qt's form.
QString ReportDateFormat(const QString &pattern);
