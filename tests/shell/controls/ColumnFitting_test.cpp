/*
 * Checks three ways of sizing the columns of a tree view: fitting columns to their longest text,
 * letting one column fill the room that is left, and shrinking columns until the row fits the
 * view. Each group has a small struct that builds a model and a view at known design widths. The
 * tests then call the sizing function, show the view, run the event loop and compare header widths
 * with what the texts need. Two rules run through them: a width set from outside is kept, and a
 * column that was not named for fitting is left alone.
 */
#include "shell/controls/ColumnFitting.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// One column to be fitted: its header caption and the longest text its cells will hold, which the
// fitted width is measured against.
struct ColumnSample
{
    const char *caption;
    QString longest;
};

// The position in this table is also the column number in SampleView, so a new entry adds a fitted
// column and moves the "Kept" column one to the right.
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
    // The extra pixel matches the margin Qt's item delegates put beside text. With a metric of 2
    // the margin is 3, so a cell needs its text width plus 6.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// A view of the sample columns, each at a narrow design width, and a last
// column whose width the user stored.
struct SampleView
{
    // Every column starts at 40 pixels, too narrow for the sample texts, so a column that passes
    // the tests must have been widened. The header's last section must not stretch, or the "Kept"
    // column would take the spare room of the 1400 pixel view and lose its 40.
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
        // The first row holds "1" in the fitted columns and the second holds the longest texts, so
        // a fit that measured just the top row would come out too narrow.
        for (const QString &start : {QStringLiteral("1"), QStringLiteral("")}) {
            QList<QStandardItem *> row;
            for (const ColumnSample &sample : FittedColumnSamples)
                row.append(new QStandardItem(start.isEmpty() ? sample.longest : start));
            row.append(new QStandardItem(QStringLiteral("a text wider than its column")));
            model.appendRow(row);
        }
    }
    // Gives columns 0 to 4, one for each sample. Column 5, "Kept", is left out on purpose: its
    // text is wider than its 40 pixels, so fitting it by mistake would show.
    QList<int> SampleColumns() const
    {
        QList<int> columns;
        for (int column = 0; column < int(std::size(FittedColumnSamples)); ++column)
            columns.append(column);
        return columns;
    }

    // The model is declared before the view because members are destroyed in reverse order: the
    // view goes first and never outlives the model it shows.
    QStandardItemModel model;
    QTreeView view;
};

} // namespace

TEST(ColumnFitting, ColumnsShowTheirLongestTextWholeOnceShownWithRows)
{
    // Rows may be there before the view is first shown or arrive afterwards, and the columns must
    // be fitted in both cases. A new SampleView for each pass keeps the first fit from helping the
    // second.
    for (const bool rowsFirst : {true, false}) {
        SCOPED_TRACE(rowsFirst ? "rows before the first show" : "rows after the first show");
        SampleView sample;
        if (rowsFirst)
            sample.AddRows();
        FitColumnsWhenShown(&sample.view, sample.SampleColumns());
        sample.view.show();
        // Runs the pending events, so that fitting which waits for the show has happened before
        // the rows are added or the widths are read.
        QApplication::processEvents();
        if (!rowsFirst) {
            sample.AddRows();
            QApplication::processEvents();
        }
        for (int column = 0; column < int(std::size(FittedColumnSamples)); ++column) {
            const ColumnSample &row = FittedColumnSamples[column];
            SCOPED_TRACE(row.caption);
            // The column may be wider than the text needs, for its caption may be longer, so this
            // is a lower bound and not an equality.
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
    // Set before the fit and far wider than "+44770090000" needs, so fitting to the text alone
    // would make the column narrower.
    sample.view.header()->resizeSection(0, 500);
    FitColumnsWhenShown(&sample.view, sample.SampleColumns());
    sample.view.show();
    QApplication::processEvents();
    EXPECT_EQ(sample.view.header()->sectionSize(0), 500);

    // The width after the first fit is the reference. The row added next has a longer date text,
    // and the column must not follow it: fitting happens once, not with every new row.
    const int date = sample.view.header()->sectionSize(1);
    sample.model.appendRow({new QStandardItem(QStringLiteral("1")),
                            new QStandardItem(QStringLiteral("a much longer date text than any date"))});
    QApplication::processEvents();
    EXPECT_EQ(sample.view.header()->sectionSize(1), date);
}

TEST(ColumnFitting, ALaterCallNamesTheColumnsThatAreStillUnsized)
{
    // The window named every column, then applied a stored layout that
    // sized the first: only the columns named last are fitted.
    SampleView sample;
    sample.AddRows();
    FitColumnsWhenShown(&sample.view, sample.SampleColumns());
    QList<int> unsized = sample.SampleColumns();
    unsized.removeFirst();
    // The second call replaces the columns named by the first instead of adding to them. Column 0
    // therefore stays at its 40 pixels, while column 1 is still fitted.
    FitColumnsWhenShown(&sample.view, unsized);
    sample.view.show();
    QApplication::processEvents();
    EXPECT_EQ(sample.view.header()->sectionSize(0), 40);
    EXPECT_LE(CellNeeds(sample.view, FittedColumnSamples[1].longest), sample.view.header()->sectionSize(1));
}

// After a switch of language the texts and captions a column was fitted to
// are others: a column still at the width it was fitted to takes the new
// ones whole; one the user sized since, or never fitted, keeps its width.
TEST(ColumnFitting, AChangeOfLanguageFitsTheFittedColumnsToTheirNewTexts)
{
    SampleView sample;
    sample.AddRows();
    FitColumnsWhenShown(&sample.view, sample.SampleColumns());
    sample.view.show();
    QApplication::processEvents();
    QHeaderView *header = sample.view.header();
    // Three pixels more than the fitted width is enough to mark the column as sized by the user.
    // The later change of language must tell it from a column still at its fitted width.
    const int userWidth = header->sectionSize(1) + 3;
    header->resizeSection(1, userWidth);

    // The new language's texts: a longer cell in the first column, a longer
    // caption in the third, a longer date the user's width may cut.
    const QString longer = FittedColumnSamples[0].longest + QStringLiteral(" (Mobiltelefon)");
    // Row 1 is the row that holds the longest texts, so these changes raise what columns 0 and 1
    // need.
    sample.model.item(1, 0)->setText(longer);
    sample.model.item(1, 1)->setText(FittedColumnSamples[1].longest + QStringLiteral(" Uhr"));
    sample.model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Erinnerung an den Termin"));
    // Sent directly to the view, as Qt does when a translator is installed or removed. The event
    // loop runs afterwards so that work put off by the handler is done before the widths are
    // checked.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&sample.view, &change);
    QApplication::processEvents();

    EXPECT_LE(CellNeeds(sample.view, longer), header->sectionSize(0));
    // Here the caption grew and not a cell, so the header's own size hint is the measure.
    EXPECT_LE(header->sectionSizeHint(2), header->sectionSize(2));
    EXPECT_EQ(header->sectionSize(1), userWidth) << "the user's width";
    EXPECT_EQ(header->sectionSize(int(std::size(FittedColumnSamples))), 40) << "a stored width is the user's";
}

namespace {

// The last enumerator is the number of columns and sizes the array of design widths, so new
// columns go before it.
enum FillerColumn { fcKind, fcText, fcSize, fcDate, fcState, FillerColumnCount };

// A message list's shape: pictures, the text a row is about, numbers, and a
// short last column; every column at a wide design width.
struct FillerView
{
    // The design widths add up to 24 + 350 + 70 + 150 + 293 = 887. A view of 640 is therefore too
    // narrow for them and one of 1400 leaves room, which is what the cases below rely on.
    explicit FillerView(bool stretchLast)
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Description"), QStringLiteral("Size"),
                                         QStringLiteral("Date/Time"), QStringLiteral("State")});
        for (int row = 0; row < 3; ++row) {
            model.appendRow({new QStandardItem(QStringLiteral("S")), new QStandardItem(QStringLiteral("On my way")),
                             new QStandardItem(QStringLiteral("20")),
                             new QStandardItem(QStringLiteral("1 Jun 2007 09:00:00")),
                             new QStandardItem(QStringLiteral("Not applicable"))});
        }
        view.setModel(&model);
        view.header()->setStretchLastSection(stretchLast);
        const int design[FillerColumnCount] = {24, 350, 70, 150, 293};
        for (int column = 0; column < FillerColumnCount; ++column)
            view.header()->resizeSection(column, design[column]);
    }
    // The result is in viewport coordinates and one past the last pixel, so it equals the viewport
    // width when the row ends exactly at the right border.
    int RightEdgeOfLastColumn() const
    {
        const QHeaderView *header = view.header();
        return header->sectionViewportPosition(fcState) + header->sectionSize(fcState);
    }

    QStandardItemModel model;
    QTreeView view;
};

} // namespace

TEST(ColumnFilling, TheRowFitsTheViewAndTheTextColumnKeepsAtLeastItsCaption)
{
    const struct
    {
        const char *name;
        int viewWidth;
        bool stretchLast;
        int widenedDate; // 0: left at its design width
    } cases[] = {
        {"narrower than the design", 640, true, 0},
        {"wider than the design", 1400, true, 0},
        {"last column not stretched", 640, false, 0},
        {"another column widened later", 700, true, 320},
        {"too narrow for the rest", 300, true, 0},
    };
    // Each case gets its own view, because the filling and any widened column leave state behind
    // in the header.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FillerView sample(c.stretchLast);
        sample.view.resize(c.viewWidth, 300);
        FillViewWithColumn(&sample.view, fcText);
        sample.view.show();
        QApplication::processEvents();
        // The date column is widened after the first layout, so the text column has to give way in
        // answer to a header change and not to a resize of the view.
        if (c.widenedDate > 0) {
            sample.view.header()->resizeSection(fcDate, c.widenedDate);
            QApplication::processEvents();
        }
        const QHeaderView *header = sample.view.header();
        const int caption = header->sectionSizeHint(fcText);
        EXPECT_GE(header->sectionSize(fcText), caption);
        EXPECT_TRUE(ColumnFillsView(&sample.view, fcText));
        // What the other columns take, without the filling column and the last one. At the design
        // widths that is 24 + 70 + 150 = 244, and with the date widened to 320 it is 414.
        const int others = header->length() - header->sectionSize(fcText) - header->sectionSize(fcState);
        // The last column counts with its size hint and not its present width, since it may be
        // stretched or cut down. There is room if the caption of the text column and the hint of
        // the last column both fit beside the others.
        const bool room = sample.view.viewport()->width() >= others + caption + header->sectionSizeHint(fcState);
        if (room) {
            EXPECT_LE(sample.RightEdgeOfLastColumn(), sample.view.viewport()->width());
            EXPECT_GE(header->sectionSize(fcState), header->sectionSizeHint(fcState));
            // The text column takes the room: nothing is left over on the right.
            EXPECT_GE(sample.RightEdgeOfLastColumn(), sample.view.viewport()->width() - 1);
        } else {
            // Without room the text column stops at its caption, and the row is allowed to run
            // past the right border.
            EXPECT_EQ(header->sectionSize(fcText), caption);
        }
        if (c.widenedDate > 0) {
            EXPECT_EQ(header->sectionSize(fcDate), c.widenedDate);
        }
    }
}

TEST(ColumnFilling, AWidthSetByAnyoneElseStays)
{
    FillerView sample(true);
    sample.view.resize(640, 300);
    FillViewWithColumn(&sample.view, fcText);
    sample.view.show();
    QApplication::processEvents();
    // A resize from outside ends the filling: ColumnFillsView turns false, and the view growing
    // from 640 to 900 no longer touches the 123 pixels.
    sample.view.header()->resizeSection(fcText, 123);
    EXPECT_FALSE(ColumnFillsView(&sample.view, fcText));
    sample.view.resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(sample.view.header()->sectionSize(fcText), 123);
}

namespace {

enum ShrinkColumn { scPicture, scAlias, scModel, scFirmware, scIMEI, ShrinkColumnCount };

// The widths add up to 668. A view of 1400 has room for them all, while at 520 the text columns
// must give up some of theirs.
const int ShrinkOwnWidths[ShrinkColumnCount] = {34, 184, 180, 150, 120};

// A known-phones list's shape: a picture, three text columns at wide design
// widths and the IMEI stretched at the end.
struct ShrinkView
{
    ShrinkView()
    {
        model.setHorizontalHeaderLabels(
            {QString(), QStringLiteral("Alias"), QStringLiteral("Model"), QStringLiteral("Firmware"),
             QStringLiteral("IMEI")});
        const QStringList rows[] = {
            {QStringLiteral("P"), QStringLiteral("Anna's phone"), QStringLiteral("Nokia 6600"),
             QStringLiteral("V 4.09.1"), QStringLiteral("350000000000001")},
            {QStringLiteral("P"), QStringLiteral("Office"), QStringLiteral("Nokia 7650"),
             QStringLiteral("V 3.16"), QStringLiteral("350000000000002")},
        };
        for (const QStringList &texts : rows) {
            QList<QStandardItem *> row;
            for (const QString &text : texts)
                row.append(new QStandardItem(text));
            model.appendRow(row);
        }
        // QTreeView stretches its last header section by default, which is why the IMEI column
        // needs no call of its own to take up spare room.
        view.setModel(&model);
        for (int column = 0; column < ShrinkColumnCount; ++column)
            view.header()->resizeSection(column, ShrinkOwnWidths[column]);
        view.header()->setSectionResizeMode(scPicture, QHeaderView::Fixed);
    }
    // The width the column needs to show its caption and every cell whole.
    int Needs(int column) const
    {
        // Starts from the caption's hint and grows with each cell, so a long caption over short
        // cells still sets the need.
        int needs = view.header()->sectionSizeHint(column);
        for (int row = 0; row < model.rowCount(); ++row)
            needs = qMax(needs, CellNeeds(view, model.item(row, column)->text()));
        return needs;
    }
    int RightEdge(int column) const
    {
        return view.header()->sectionViewportPosition(column) + view.header()->sectionSize(column);
    }
    // The event loop must run after the resize, or widths that are set later than the resize
    // itself would be read too early.
    void ResizeAndSettle(int width)
    {
        view.resize(width, 300);
        QApplication::processEvents();
    }

    QStandardItemModel model;
    QTreeView view;
};

const QList<int> ShrinkTextColumns{scAlias, scModel, scFirmware};

} // namespace

TEST(ColumnShrinking, EveryColumnShowsWithoutSidewaysScrollingAndTheOwnWidthsComeBack)
{
    // What the text columns should look like at a view width: their own widths, something between
    // need and own width, or less than the texts need.
    enum Expect { OwnWidths, NeedsKept, Elided };
    const struct
    {
        const char *name;
        int viewWidth;
        Expect expect;
    } cases[] = {
        {"room for every own width", 1400, OwnWidths},
        {"room for what the cells need", 520, NeedsKept},
        {"short even of the needs", 260, Elided},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShrinkView sample;
        sample.view.resize(c.viewWidth, 300);
        ShrinkColumnsToView(&sample.view, ShrinkTextColumns);
        sample.view.show();
        QApplication::processEvents();
        const QHeaderView *header = sample.view.header();
        const int viewport = sample.view.viewport()->width();
        // A maximum of 0 means there is nothing to scroll to sideways. It must hold even at 260,
        // where the texts no longer fit.
        EXPECT_EQ(sample.view.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(sample.RightEdge(scIMEI), viewport);
        EXPECT_EQ(header->sectionSize(scPicture), ShrinkOwnWidths[scPicture]);
        // When even the needs do not fit, the IMEI is not promised whole either.
        if (c.expect != Elided) {
            EXPECT_GE(header->sectionSize(scIMEI), sample.Needs(scIMEI));
        }
        for (int column : ShrinkTextColumns) {
            SCOPED_TRACE(column);
            EXPECT_LE(header->sectionSize(column), ShrinkOwnWidths[column]);
            // The width a column was given is remembered apart from the one shown. At 520 the
            // alias column is drawn narrower than 184, yet 184 is still reported, so a window that
            // stores widths does not store the shrunken ones.
            EXPECT_EQ(ChosenColumnWidth(&sample.view, column), ShrinkOwnWidths[column]) << "what a window stores";
            switch (c.expect) {
            case OwnWidths:
                EXPECT_EQ(header->sectionSize(column), ShrinkOwnWidths[column]);
                break;
            case NeedsKept:
                EXPECT_GE(header->sectionSize(column), sample.Needs(column));
                EXPECT_LT(header->sectionSize(column), ShrinkOwnWidths[column]);
                break;
            case Elided:
                EXPECT_LT(header->sectionSize(column), sample.Needs(column));
                // Even the tightest view leaves each text column the header's minimum, so no
                // column vanishes.
                EXPECT_GE(header->sectionSize(column), header->minimumSectionSize());
                break;
            }
        }
        if (c.expect == NeedsKept) {
            // The room is used, not left over on the right.
            EXPECT_GE(sample.RightEdge(scIMEI), viewport - 1);
        }

        // The room comes back: so do the widths the columns had.
        sample.ResizeAndSettle(1400);
        for (int column : ShrinkTextColumns)
            EXPECT_EQ(header->sectionSize(column), ShrinkOwnWidths[column]) << column;
        EXPECT_EQ(sample.RightEdge(scIMEI), sample.view.viewport()->width()) << "the stretched column fills the row";
    }
}

TEST(ColumnShrinking, AWidthTheUserDragsStaysAndTheOthersStillFit)
{
    ShrinkView sample;
    sample.view.resize(520, 300);
    ShrinkColumnsToView(&sample.view, ShrinkTextColumns);
    sample.view.show();
    QApplication::processEvents();
    QHeaderView *header = sample.view.header();
    // Stands for a drag by the user. From here on 150 is the alias column's own width in place of
    // 184, and the missing room has to come from the model and firmware columns.
    header->resizeSection(scAlias, 150);
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(scAlias), 150);
    EXPECT_EQ(ChosenColumnWidth(&sample.view, scAlias), 150);
    EXPECT_EQ(sample.view.horizontalScrollBar()->maximum(), 0) << "the others give up more";

    // With room again the model column returns to 180, but the alias column stays at 150.
    // Shrinking to 480 afterwards must spare it once more.
    sample.ResizeAndSettle(1400);
    EXPECT_EQ(header->sectionSize(scAlias), 150);
    EXPECT_EQ(header->sectionSize(scModel), ShrinkOwnWidths[scModel]);
    sample.ResizeAndSettle(480);
    EXPECT_EQ(header->sectionSize(scAlias), 150);
    EXPECT_EQ(sample.view.horizontalScrollBar()->maximum(), 0);
}

TEST(ColumnShrinking, AFillingColumnYieldsFirstDownToWhatItShows)
{
    // A profiles grid's shape: the names fill, the tones shrink, nothing
    // stretches at the end.
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QString(), QStringLiteral("Profile"), QStringLiteral("Incoming call"),
                                     QStringLiteral("Message alert"), QStringLiteral("Keypad"),
                                     QStringLiteral("Warnings")});
    const QString name = QStringLiteral("Meeting room");
    model.appendRow({new QStandardItem(QStringLiteral("*")), new QStandardItem(name),
                     new QStandardItem(QStringLiteral("Ringing: tune.mid")), new QStandardItem(QStringLiteral("beep")),
                     new QStandardItem(QStringLiteral("2")), new QStandardItem(QStringLiteral("On"))});
    QTreeView view;
    view.setModel(&model);
    view.header()->setStretchLastSection(false);
    // Together 665 pixels against a view of 520, so the row is at least 145 too wide. The filling
    // column gives way first, but only until its name just fits; the two tone columns supply the
    // rest.
    const int own[] = {22, 130, 170, 170, 50, 123};
    for (int column = 0; column < model.columnCount(); ++column)
        view.header()->resizeSection(column, own[column]);
    const QList<int> tones{2, 3};
    const int last = model.columnCount() - 1;
    QHeaderView *header = view.header();
    view.resize(520, 300);
    // Both behaviours work on the same view and have to share the room: column 1 fills, columns 2
    // and 3 shrink.
    FillViewWithColumn(&view, 1);
    ShrinkColumnsToView(&view, tones);
    view.show();
    QApplication::processEvents();
    EXPECT_GE(header->sectionSize(1), CellNeeds(view, name)) << "the names show whole";
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), view.viewport()->width());
    for (int column : tones) {
        EXPECT_LT(header->sectionSize(column), own[column]) << column;
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }

    view.resize(1400, 300);
    QApplication::processEvents();
    for (int column : tones)
        EXPECT_EQ(header->sectionSize(column), own[column]) << column;
    // Once the tone columns are back at 170 each, what remains goes to the filling column. It ends
    // up above its 130, and the row closes at the right border.
    EXPECT_GT(header->sectionSize(1), own[1]) << "the names take the room";
    EXPECT_EQ(header->sectionViewportPosition(last) + header->sectionSize(last), view.viewport()->width());
}
