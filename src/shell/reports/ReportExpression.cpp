// The expressions of report cells: the smallest grammar the definitions
// need, parsed once per load.
//   template   := { literal | "[" expression "]" }
//   expression := comparison { "and" comparison } [ "#" format ]
//   comparison := join [ ("=" | "<>" | ">" | "<") join ]
//   join       := primary { "+" primary }
//   primary    := 'text' | "text" | number | field | "<" field ">"
//               | name "(" [ expression { "," expression } ] ")" | name | "(" expression ")"
//   field      := dataset "." "\"" field name "\""

#include "shell/reports/ReportDefinition.h"

#include "exchange/reports/FastExportFunctions.h"
#include "shell/reports/ReportDataset.h"

#include <QDateTime>
#include <QLocale>

// Kind decides which members count. A field has its dataset in Name and its column in Field, a
// comparison its operator in Name, a format its pattern there. Comparisons and "and" nodes have
// exactly two children and a format one, which EvaluateNode relies on when it uses at(). Copies of
// an expression share the tree, so it must not change after parsing.
struct TReportExpression::TNode
{
    enum TKind { NLiteral, NField, NCall, NVariable, NJoin, NCompare, NAnd, NFormat };
    TKind Kind = NLiteral;
    QVariant Value;  // Literal
    QString Name;    // dataset, function, variable, operator or format
    QString Field;
    QList<std::shared_ptr<TNode>> Children;
};

namespace {

using TNodePtr = std::shared_ptr<TReportExpression::TNode>;
using TExprNode = TReportExpression::TNode;

// Day zero of the phone's clock stands for "no date" (folders, drives, a
// contact without a birthday).
const QDate PhoneDayZero(1899, 12, 30);

// The one text form for joins, text comparisons and printed cells. Dates and times follow the
// default locale's short form; an invalid value gives empty text.
QString ValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return QLocale().toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// A recursive descent parser with a method for each level of the grammar, the loosest binding
// outermost. pos_ moves only forward. After an error the methods still return a node, but it is
// only a filler: the caller must look at Error before using the tree, and at AtEnd for text left
// over.
class TExpressionParser
{
public:
    explicit TExpressionParser(const QString &source) : s_(source) {}

    TNodePtr Expression()
    {
        TNodePtr left = Comparison();
        // Chains lean left: "a and b and c" becomes ((a and b) and c), so each node keeps two
        // children.
        while (TakeWord(QLatin1String("and"))) {
            auto node = std::make_shared<TExprNode>();
            node->Kind = TExprNode::NAnd;
            node->Children = {left, Comparison()};
            left = node;
        }
        SkipBlanks();
        // Everything after the "#" is the pattern, brackets and commas included, so a format can
        // only stand at the very end of the source.
        if (pos_ < s_.size() && s_.at(pos_) == QLatin1Char('#')) {
            auto node = std::make_shared<TExprNode>();
            node->Kind = TExprNode::NFormat;
            node->Name = s_.mid(pos_ + 1).trimmed();
            node->Children = {left};
            pos_ = s_.size();
            left = node;
        }
        return left;
    }

    TNodePtr Comparison()
    {
        TNodePtr left = JoinOf();
        SkipBlanks();
        // "<>" is tried before "<"; otherwise its "<" would match alone and the ">" would be taken
        // for the start of a value. One comparison is read at a time, so in "a = b = c" the second
        // "=" is left over and refused as unexpected text.
        for (const char *op : {"<>", "=", ">", "<"}) {
            const QLatin1String name(op);
            if (s_.mid(pos_).startsWith(name)) {
                pos_ += name.size();
                auto node = std::make_shared<TExprNode>();
                node->Kind = TExprNode::NCompare;
                node->Name = name;
                node->Children = {left, JoinOf()};
                left = node;
                break;
            }
        }
        return left;
    }

    bool AtEnd()
    {
        SkipBlanks();
        return pos_ >= s_.size();
    }
    QString Error;

private:
    void SkipBlanks()
    {
        while (pos_ < s_.size() && s_.at(pos_).isSpace())
            ++pos_;
    }
    // Matches whole words in any case: "AND x" is taken, "android" is not. Blanks before the word
    // are skipped even when it does not match.
    bool TakeWord(QLatin1String word)
    {
        SkipBlanks();
        const qsizetype end = pos_ + word.size();
        if (s_.mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0
            || (end < s_.size() && (s_.at(end).isLetterOrNumber() || s_.at(end) == QLatin1Char('_'))))
            return false;
        pos_ = end;
        return true;
    }
    bool Take(QChar c)
    {
        SkipBlanks();
        if (pos_ < s_.size() && s_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Fail(const QString &what)
    {
        // Only the first message is kept, with the position where it arose. Moving to the end
        // stops the loops of the callers, whose follow-on complaints are then ignored.
        if (Error.isEmpty())
            Error = QStringLiteral("%1 at %2 in \"%3\"").arg(what).arg(pos_).arg(s_);
        pos_ = s_.size();
    }

    TNodePtr JoinOf()
    {
        TNodePtr first = Primary();
        // A lone value is returned without a join node, so a number stays a number and compares as
        // one; a join always yields text.
        if (!Take(QLatin1Char('+')))
            return first;
        auto node = std::make_shared<TExprNode>();
        node->Kind = TExprNode::NJoin;
        node->Children.append(first);
        do
            node->Children.append(Primary());
        while (Take(QLatin1Char('+')));
        return node;
    }

    // Starts just after the opening quote. A doubled quote stands for one: 'it''s' gives it's.
    QString Quoted(QChar quote)
    {
        QString text;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_++);
            if (c == quote) {
                if (pos_ < s_.size() && s_.at(pos_) == quote) {
                    text += quote;
                    ++pos_;
                    continue;
                }
                return text;
            }
            text += c;
        }
        Fail(QStringLiteral("unclosed text"));
        return text;
    }

    QString Name()
    {
        SkipBlanks();
        const qsizetype start = pos_;
        // "#" belongs to names because of variables such as "Line#". A format after a bare name
        // therefore needs a blank before its "#".
        while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == QLatin1Char('_')
                                    || s_.at(pos_) == QLatin1Char('#')))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    TNodePtr Primary()
    {
        auto node = std::make_shared<TExprNode>();
        SkipBlanks();
        if (pos_ >= s_.size()) {
            Fail(QStringLiteral("value expected"));
            return node;
        }
        const QChar c = s_.at(pos_);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++pos_;
            node->Value = Quoted(c);
            return node;
        }
        if (c.isDigit() || c == QLatin1Char('-')) {
            const qsizetype start = pos_++;
            while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            node->Value = s_.mid(start, pos_ - start).toDouble();
            return node;
        }
        if (c == QLatin1Char('(')) {
            ++pos_;
            TNodePtr inner = Expression();
            if (!Take(QLatin1Char(')')))
                Fail(QStringLiteral("\")\" expected"));
            return inner;
        }
        // Where a value is expected "<" opens an angled name; as an operator it has already been
        // consumed by Comparison.
        const bool angled = c == QLatin1Char('<');
        if (angled)
            ++pos_;
        const QString name = Name();
        if (name.isEmpty()) {
            Fail(QStringLiteral("name expected"));
            return node;
        }
        node->Name = name;
        // The dot and the quote must follow the name directly, without blanks. The dataset's name
        // stays in Name.
        if (pos_ < s_.size() && s_.at(pos_) == QLatin1Char('.')) {
            ++pos_;
            if (pos_ >= s_.size() || s_.at(pos_) != QLatin1Char('"')) {
                Fail(QStringLiteral("field name expected"));
                return node;
            }
            ++pos_;
            node->Kind = TExprNode::NField;
            node->Field = Quoted(QLatin1Char('"'));
        } else if (!angled && Take(QLatin1Char('('))) {
            node->Kind = TExprNode::NCall;
            // An empty argument list is tested first, since Expression would fail on the ")".
            if (!Take(QLatin1Char(')'))) {
                do
                    node->Children.append(Expression());
                while (Take(QLatin1Char(',')));
                if (!Take(QLatin1Char(')')))
                    Fail(QStringLiteral("\")\" expected"));
            }
        } else if (name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                   || name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            node->Kind = TExprNode::NLiteral;
            node->Value = name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else {
            node->Kind = TExprNode::NVariable;
        }
        if (angled && !Take(QLatin1Char('>')))
            Fail(QStringLiteral("\">\" expected"));
        return node;
    }

    QString s_;
    qsizetype pos_ = 0;
};

// The end of the bracketed expression starting after `open`, quotes skipped.
qsizetype ClosingBracket(const QString &source, qsizetype open)
{
    QChar quote;
    int depth = 1;
    for (qsizetype i = open + 1; i < source.size(); ++i) {
        const QChar c = source.at(i);
        // A doubled quote closes and at once reopens the text, so the bracket in 'it''s]' is
        // skipped, in step with how Quoted reads it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

bool IsTrueValue(const QVariant &value)
{
    // Booleans go by their value, because ValueText would turn false into the non-empty "False".
    // Anything else is true when its text is not empty, so the number 0 is true.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return !ValueText(value).isEmpty();
}

int CompareValues(const QVariant &left, const QVariant &right)
{
    // When both sides read as numbers they are compared as numbers, so "10" is greater than "9"
    // even from text fields. Otherwise both go by their text, where "10" comes before "9a".
    bool leftNumber = false;
    bool rightNumber = false;
    const double l = left.toDouble(&leftNumber);
    const double r = right.toDouble(&rightNumber);
    if (leftNumber && rightNumber)
        return l < r ? -1 : (l > r ? 1 : 0);
    return ValueText(left).compare(ValueText(right));
}

QVariant EvaluateNode(const TExprNode *node, TReportScope &scope);

// The few script built-ins the layouts use beside the report functions;
// false when `name` is none of them.
bool CallBuiltIn(const QString &name, const QVariantList &arguments, QVariant &result)
{
    // value() gives an invalid variant for a missing argument, so a call with too few of them does
    // not read past the list.
    const QVariant first = arguments.value(0);
    if (name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
        // The condition goes by toBool, not by IsTrueValue: here the number 0 and the text "0" are
        // false. Both branches have been evaluated by then.
        result = first.toBool() ? arguments.value(1) : arguments.value(2);
        return true;
    }
    if (name.compare(QLatin1String("DateToStr"), Qt::CaseInsensitive) == 0) {
        const QDate date = first.typeId() == QMetaType::QDate ? first.toDate() : first.toDateTime().date();
        // Day zero and anything before it prints as empty text.
        result = date > PhoneDayZero ? QLocale().toString(date, QLocale::ShortFormat) : QString();
        return true;
    }
    if (name.compare(QLatin1String("FormatDateTime"), Qt::CaseInsensitive) == 0) {
        const QVariant value = arguments.value(1);
        const QString format = ReportDateFormat(first.toString());
        // A bare time does not convert to a date and time, so it is formatted on its own.
        if (value.typeId() == QMetaType::QTime)
            result = QLocale().toString(value.toTime(), format);
        else
            result = value.toDateTime().isValid() ? QLocale().toString(value.toDateTime(), format) : QString();
        return true;
    }
    if (name.compare(QLatin1String("TimeToStr"), Qt::CaseInsensitive) == 0) {
        const QTime time = first.typeId() == QMetaType::QTime ? first.toTime() : first.toDateTime().time();
        result = time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
        return true;
    }
    return false;
}

QVariant EvaluateNode(const TExprNode *node, TReportScope &scope)
{
    if (!node)
        return {};
    switch (node->Kind) {
    case TExprNode::NLiteral:
        return node->Value;
    case TExprNode::NField: {
        // An unknown dataset gives a null pointer and reads as empty text, not as an error.
        IReportRows *dataset = scope.Datasets.value(node->Name);
        return dataset ? dataset->DS_GetValue(node->Field) : QVariant(QString());
    }
    case TExprNode::NVariable:
        return scope.Variables.value(node->Name, QString());
    case TExprNode::NCall: {
        QVariantList arguments;
        for (const TNodePtr &child : node->Children)
            arguments.append(EvaluateNode(child.get(), scope));
        QVariant builtIn;
        // Built-ins come first, so a report function of the same name is not reached.
        if (CallBuiltIn(node->Name, arguments, builtIn))
            return builtIn;
        return scope.Functions ? scope.Functions->CallMethod(node->Name, arguments) : QVariant(QString());
    }
    case TExprNode::NJoin: {
        QString text;
        for (const TNodePtr &child : node->Children)
            text += ValueText(EvaluateNode(child.get(), scope));
        return text;
    }
    case TExprNode::NCompare: {
        const int order = CompareValues(EvaluateNode(node->Children.at(0).get(), scope),
                                        EvaluateNode(node->Children.at(1).get(), scope));
        if (node->Name == QLatin1String("="))
            return order == 0;
        if (node->Name == QLatin1String("<>"))
            return order != 0;
        if (node->Name == QLatin1String(">"))
            return order > 0;
        // The parser makes no other operator than the four, so what remains is "<".
        return order < 0;
    }
    case TExprNode::NAnd:
        // The right side is not evaluated when the left is false, so a function call there is then
        // not made.
        return IsTrueValue(EvaluateNode(node->Children.at(0).get(), scope))
               && IsTrueValue(EvaluateNode(node->Children.at(1).get(), scope));
    case TExprNode::NFormat: {
        const QVariant value = EvaluateNode(node->Children.at(0).get(), scope);
        const QString format = ReportDateFormat(node->Name);
        if (value.typeId() == QMetaType::QDate)
            return QLocale().toString(value.toDate(), format);
        if (value.typeId() == QMetaType::QTime)
            return QLocale().toString(value.toTime(), format);
        const QDateTime moment = value.toDateTime();
        // A moment on day zero prints nothing, even if the pattern asks only for the time.
        if (!moment.isValid() || moment.date() <= PhoneDayZero)
            return QString();
        return QLocale().toString(moment, format);
    }
    }
    return {};
}

} // namespace

bool TReportExpression::IsEmpty() const
{
    // True until a parse succeeds; a parsed empty template still has a root and is not empty in
    // this sense.
    return !root_;
}

bool TReportExpression::ParseExpression(const QString &source, QString *error)
{
    TExpressionParser parser(source);
    TNodePtr root = parser.Expression();
    // Text the grammar could not use, such as the "b" in "a b", is an error rather than silently
    // dropped.
    if (parser.Error.isEmpty() && !parser.AtEnd())
        parser.Error = QStringLiteral("unexpected text in \"%1\"").arg(source);
    if (!parser.Error.isEmpty()) {
        if (error)
            *error = parser.Error;
        return false;
    }
    // Reached only on success, so a failed parse keeps the former expression.
    root_ = root;
    return true;
}

// Cuts the source into literals and bracketed expressions under one join: "No. [Line#] of 5"
// becomes "No. ", the variable and " of 5". Empty source gives a join without children, which
// evaluates to empty text.
bool TReportExpression::ParseTemplate(const QString &source, QString *error)
{
    auto join = std::make_shared<TNode>();
    join->Kind = TNode::NJoin;
    QString literal;
    const auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        auto node = std::make_shared<TNode>();
        node->Value = literal;
        join->Children.append(node);
        literal.clear();
    };
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source.at(i) != QLatin1Char('[')) {
            literal += source.at(i);
            continue;
        }
        const qsizetype close = ClosingBracket(source, i);
        if (close < 0) {
            if (error)
                *error = QStringLiteral("unclosed \"[\" in \"%1\"").arg(source);
            return false;
        }
        TReportExpression inner;
        if (!inner.ParseExpression(source.mid(i + 1, close - i - 1), error))
            return false;
        // The literal before the bracket goes in first, to keep the parts in their written order.
        flushLiteral();
        join->Children.append(inner.root_);
        // The loop's own step then passes the closing bracket.
        i = close;
    }
    flushLiteral();
    // A single expression keeps its own value (a number stays a number).
    root_ = join->Children.size() == 1 ? join->Children.first() : join;
    return true;
}

QVariant TReportExpression::Evaluate(TReportScope &scope) const
{
    // Without a parsed tree the result is an invalid value, which Text turns into an empty string.
    return EvaluateNode(root_.get(), scope);
}

QString TReportExpression::Text(TReportScope &scope) const
{
    return ValueText(Evaluate(scope));
}

bool TReportExpression::IsTrue(TReportScope &scope) const
{
    // A condition that was not given holds, so optional conditions need no check by the caller.
    return !root_ || IsTrueValue(Evaluate(scope));
}

// Works through runs of the same letter, whatever their case: "HH:mm dd mmmm yyyy" becomes "hh:mm
// dd MMMM yyyy". The first "mm" follows the hour and means minutes, which clears the flag, so
// "mmmm" is the month.
QString ReportDateFormat(const QString &pattern)
{
    // Delphi's "m" means minutes right after an hour, else the month; "nn"
    // is always minutes; "am/pm" is Qt's "AP".
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        // Tested before the letter cases, as "a" would otherwise be quoted as plain text and the
        // "m" converted.
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AP");
            i += 5;
            continue;
        }
        if (lower == QLatin1Char('h')) {
            out += QString(run, QLatin1Char('h'));
            afterHour = true;
        } else if (lower == QLatin1Char('n')) {
            out += QString(run, QLatin1Char('m'));
            afterHour = false;
        } else if (lower == QLatin1Char('m')) {
            // Separators leave the flag set, so the "mm" of "hh:mm" still counts as following the
            // hour. Three or more letters are a month's name even there.
            out += QString(run, afterHour && run <= 2 ? QLatin1Char('m') : QLatin1Char('M'));
            afterHour = false;
        } else if (lower == QLatin1Char('d') || lower == QLatin1Char('y') || lower == QLatin1Char('s')) {
            out += QString(run, lower);
            if (lower != QLatin1Char('s'))
                afterHour = false;
        } else if (c.isLetter()) {
            // Letters without a meaning in the pattern are quoted, since Qt would read some of
            // them, such as "z" or "t", as its own codes.
            out += QLatin1Char('\'') + pattern.mid(i, run) + QLatin1Char('\'');
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}
