#include "shell/controls/ColumnFitting.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

struct ColumnSample
{
    const char *caption;
    QString longest;
};

const ColumnSample FittedColumnSamples[] = {
    {"Number", QStringLiteral("+44770090000")},
    {"Date", QStringLiteral("24.12.2026 23:59:58")},
    {"Alarm", QStringLiteral("24.12.2026 08:45")},
    {"Recurrence", QStringLiteral("Every 2 weeks until 31.12.2027")},
    {"File name", QStringLiteral("C_System_Data_Calendar.backup")},
};

// The width a cell needs to show `text` whole: the text and the item
// delegate's margin on each side.
int CellNeeds(const QTreeView &view, const QString &text)
{
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// A view of the sample columns, each at a narrow design width, and a last
// column whose width the user stored.
struct SampleView
{
    SampleView()
    {
        QStringList captions;
        for (const ColumnSample &sample : FittedColumnSamples)
            captions.append(QString::fromLatin1(sample.caption));
        captions.append(QStringLiteral("Kept"));
        model.setHorizontalHeaderLabels(captions);
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        for (int column = 0; column < model.columnCount(); ++column)
            view.header()->resizeSection(column, 40);
        view.resize(1400, 300);
    }
    void AddRows()
    {
        for (const QString &start : {QStringLiteral("1"), QStringLiteral("")}) {
            QList<QStandardItem *> row;
            for (const ColumnSample &sample : FittedColumnSamples)
                row.append(new QStandardItem(start.isEmpty() ? sample.longest : start));
            row.append(new QStandardItem(QStringLiteral("a text wider than its column")));
            model.appendRow(row);
        }
    }
    QList<int> SampleColumns() const
    {
        QList<int> columns;
        for (int column = 0; column < int(std::size(FittedColumnSamples)); ++column)
            columns.append(column);
        return columns;
    }

    QStandardItemModel model;
    QTreeView view;
};

} // namespace

TEST(ColumnFitting, ColumnsShowTheirLongestTextWholeOnceShownWithRows)
{
    for (const bool rowsFirst : {true, false}) {
        SCOPED_TRACE(rowsFirst ? "rows before the first show" : "rows after the first show");
        SampleView sample;
        if (rowsFirst)
            sample.AddRows();
        FitColumnsWhenShown(&sample.view, sample.SampleColumns());
        sample.view.show();
        QApplication::processEvents();
        if (!rowsFirst) {
            sample.AddRows();
            QApplication::processEvents();
        }
        for (int column = 0; column < int(std::size(FittedColumnSamples)); ++column) {
            const ColumnSample &row = FittedColumnSamples[column];
            SCOPED_TRACE(row.caption);
            EXPECT_LE(CellNeeds(sample.view, row.longest), sample.view.header()->sectionSize(column));
        }
        EXPECT_EQ(sample.view.header()->sectionSize(int(std::size(FittedColumnSamples))), 40)
            << "a stored width is the user's";
    }
}

TEST(ColumnFitting, AWideColumnIsNeverNarrowedAndLaterRowsLeaveTheWidths)
{
    SampleView sample;
    sample.AddRows();
    sample.view.header()->resizeSection(0, 500);
    FitColumnsWhenShown(&sample.view, sample.SampleColumns());
    sample.view.show();
    QApplication::processEvents();
    EXPECT_EQ(sample.view.header()->sectionSize(0), 500);

    const int date = sample.view.header()->sectionSize(1);
    sample.model.appendRow({new QStandardItem(QStringLiteral("1")),
                            new QStandardItem(QStringLiteral("a much longer date text than any date"))});
    QApplication::processEvents();
    EXPECT_EQ(sample.view.header()->sectionSize(1), date);
}
